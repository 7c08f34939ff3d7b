#include "DialogWindow.h"

#include <QKeyEvent>
#include <QPushButton>

TDialogWindow::TDialogWindow(QWidget* parent, Qt::WindowFlags f) : QDialog(parent, f) {}

void TDialogWindow::setVisible(bool visible) {
    // A dialog makes its first button the default one as it shows; these windows were
    // built without one, so their buttons stay plain (before the show for the buttons
    // built already, after it for those the window builds as it shows).
    if (visible) clearAutoDefault();
    QDialog::setVisible(visible);
    if (visible) clearAutoDefault();
}

void TDialogWindow::clearAutoDefault() {
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b->window() == this && b->autoDefault()) {
            b->setAutoDefault(false);
            b->setDefault(false);
        }
}

void TDialogWindow::keyPressEvent(QKeyEvent* e) {
    // Not the dialog's Esc (reject) and Enter (default button): a plain window's keys.
    QWidget::keyPressEvent(e);
}
