#pragma once
// Common behaviour of the MICROPLUS I detail windows: a modeless window with its own
// open-window flag that closes itself as soon as another window becomes active. A
// closed window is only hidden; the viewer creates a new one on the next request.
#include <QWidget>

#include "mainwindow/JeFormUnit.h"
#include "platform/DialogWindow.h"

class MP1DetailWindow : public TDialogWindow {
    Q_OBJECT
public:
    MP1DetailWindow(JeFormOkno flag, const QString& caption, QSize size);
    // Shows the window (first time) and gives it the focus.
    void present();

protected:
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // The data the window holds is let go when it closes.
    virtual void release() {}
    void addButtons(int okX, int y);

private:
    JeFormOkno flag_;
    bool wasActive_ = false;
};
