#pragma once
// The editor of a grid's cell, opened as a double click opens it: the visible one of its
// kind in the grid's viewport, null when none came up.
#include <QApplication>
#include <QLineEdit>
#include <QTest>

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

// Opens the editor of cell (r, c) as F2 opens it in every grid of the program (moving to a
// cell opens none).
inline void otevriF2(QAbstractItemView* g, int r, int c) {
    g->setCurrentIndex(g->model()->index(r, c));
    QTest::keyClick(g, Qt::Key_F2);
}

// A double click as a user makes it: the press first (a double click alone is no click
// into the cell for Qt's view).
inline void dvojklik(QAbstractItemView* g, int r, int c) {
    const QPoint p = g->visualRect(g->model()->index(r, c)).center();
    QTest::mousePress(g->viewport(), Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseRelease(g->viewport(), Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, p);
}

}  // namespace gui_test
