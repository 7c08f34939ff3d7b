#include "ModalOwner.h"

#include <QWidget>
#include <QWindow>

void placeOver(QWidget* dialog, QWidget* over) {
    QWidget* w = over ? over->window() : nullptr;
    if (!w || !w->isVisible() || !w->windowHandle()) return;
    dialog->winId();  // the native window the transient link belongs to
    if (QWindow* h = dialog->windowHandle()) h->setTransientParent(w->windowHandle());
}
