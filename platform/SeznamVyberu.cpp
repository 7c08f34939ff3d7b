/*
 * Wraps a single-selection list in the calls of a drop-down: an index outside the items clears
 * both current row and selection, and an empty choice survives focus.
 */
#include "SeznamVyberu.h"

#include <QSignalBlocker>

TSeznamVyberu::TSeznamVyberu(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    connect(this, &QListWidget::currentRowChanged, this, &TSeznamVyberu::currentIndexChanged);
}

void TSeznamVyberu::setCurrentIndex(int i) {
    if (i < 0 || i >= count()) {
        setCurrentRow(-1);
        clearSelection();
        return;
    }
    setCurrentRow(i);
}

QString TSeznamVyberu::currentText() const {
    const QListWidgetItem* it = currentItem();
    return it ? it->text() : QString();
}

void TSeznamVyberu::focusInEvent(QFocusEvent* e) {
    if (currentRow() >= 0) {
        QListWidget::focusInEvent(e);
        return;
    }
    // With the selection model silenced, the base handler's step to an item and the reset below
    // raise no currentIndexChanged.
    const QSignalBlocker b(selectionModel());
    QListWidget::focusInEvent(e);
    selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}
