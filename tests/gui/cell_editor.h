#pragma once
// The editor of a grid's cell, opened as a double click opens it: the visible one of its
// kind in the grid's viewport, null when none came up.
#include <QApplication>
#include <QLineEdit>

#include "platform/RecordGrid.h"

namespace gui_test {

template <typename Editor = QLineEdit>
Editor* editorBunky(RecordGrid* g, int r, int c) {
    const QModelIndex i = g->model()->index(r, c);
    g->setCurrentIndex(i);
    g->edit(i);
    QApplication::processEvents();
    for (Editor* e : g->viewport()->template findChildren<Editor*>())
        if (e->isVisible()) return e;
    return nullptr;
}

}  // namespace gui_test
