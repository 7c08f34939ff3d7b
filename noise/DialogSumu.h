#pragma once
// The small dialogs of the noise evaluation: modeless, with a fixed border, their
// open flag set while they exist, and closed as soon as another window of the program
// becomes active.
#include <QFont>
#include <QPointer>
#include <QWidget>

#include "mainwindow/JeFormUnit.h"
#include "platform/DialogWindow.h"

class QLabel;
class TFormVyhodnoceniSumu;

// Arial of `body` points; where Arial is missing a narrow face of similar width stands in,
// so the texts fit the fixed places of the dialogs.
QFont pismoArial(int body, bool tucne);

class DialogSumu : public TDialogWindow {
    Q_OBJECT
public:
    DialogSumu(JeFormOkno priznak, QRect misto, const QString& titulek);
    ~DialogSumu() override;

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // A label at (x, y): Arial of `body` points, bold or not, in `barva`.
    QLabel* popisek(int x, int y, const QString& text, int body, bool tucne, const QColor& barva);

private:
    JeFormOkno priznak_;
};
