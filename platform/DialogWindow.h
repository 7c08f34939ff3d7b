#pragma once
// The base of the program's secondary windows that have the dialog border: a dialog to
// the desktop and to screen readers, which announce it as such with its caption, while
// the keyboard stays that of a plain window: Esc does not close it and Enter is left to
// the control that has the focus, never pressing a button of its own accord.
#include <QDialog>

class TDialogWindow : public QDialog {
    Q_OBJECT
public:
    explicit TDialogWindow(QWidget* parent = nullptr, Qt::WindowFlags f = {});

    void setVisible(bool visible) override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void clearAutoDefault();
    void watch(QWidget* w);
};
