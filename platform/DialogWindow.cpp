#include "DialogWindow.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QPushButton>

TDialogWindow::TDialogWindow(QWidget* parent, Qt::WindowFlags f) : QDialog(parent, f) {
    // Buttons made or moved into the window later, after it has shown too, stay plain as
    // well: every widget of the window is watched for the children it gets.
    installEventFilter(this);
}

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

// Watches `w` and the widgets in it that belong to this window (not those of a dialog
// of its own) and makes their push buttons plain. A widget still being built is not yet
// a button; it is made plain when it is polished, before it first shows.
void TDialogWindow::watch(QWidget* w) {
    if (w->window() != this) return;
    w->installEventFilter(this);  // once only, however often it comes here
    if (auto* b = qobject_cast<QPushButton*>(w); b && b->autoDefault()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    for (QObject* c : w->children())
        if (c->isWidgetType()) watch(static_cast<QWidget*>(c));
}

bool TDialogWindow::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::ChildAdded || e->type() == QEvent::ChildPolished) {
        QObject* c = static_cast<QChildEvent*>(e)->child();
        if (c->isWidgetType()) watch(static_cast<QWidget*>(c));
    }
    return QDialog::eventFilter(o, e);
}

void TDialogWindow::keyPressEvent(QKeyEvent* e) {
    // Not the dialog's Esc (reject) and Enter (default button): a plain window's keys.
    QWidget::keyPressEvent(e);
}
