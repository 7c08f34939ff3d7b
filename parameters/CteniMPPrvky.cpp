/*
 * Creates the viewers' labels, boxes, buttons and grids at fixed pixel positions, all in Arial.
 * Each new control belongs to the parent passed in, which deletes it, so callers may keep the
 * returned pointer only while that parent lives. A grid is styled by setupGrid before its columns
 * exist, and its cells get their items later through setCell.
 */
#include "CteniMPPrvky.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace mpview {

QFont arial(int size, bool bold) {
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(size);
    f.setBold(bold);
    return f;
}

QLabel* label(QWidget* parent, int x, int y, const QString& text, int size, bool bold) {
    auto* l = new QLabel(text, parent);
    l->setFont(arial(size, bold));
    l->move(x, y);
    // Comes after the font and the text, as the size is worked out from both.
    l->adjustSize();
    return l;
}

QLineEdit* box(QWidget* parent, int x, int y, int w, const QString& text, int size, bool bold) {
    auto* e = new QLineEdit(text, parent);
    e->setFont(arial(size, bold));
    e->setReadOnly(true);
    e->setGeometry(x, y, w, 21);
    // Shows the start of a text that is longer than the box.
    e->setCursorPosition(0);
    return e;
}

QPushButton* button(QWidget* parent, int x, int y, int w, const QString& text, bool bold) {
    auto* b = new QPushButton(text, parent);
    b->setFont(arial(8, bold));
    b->setGeometry(x, y, w, 25);
    return b;
}

// Takes the base class QTableView, so it also serves grids that read from a model.
void setupGrid(QTableView* g, int fontSize, int rowHeight, const QString& headerColour) {
    g->setFont(arial(fontSize, true));
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::ContiguousSelection);
    g->setShowGrid(true);
    g->setWordWrap(false);
    g->setTextElideMode(Qt::ElideNone);
    g->verticalHeader()->hide();
    g->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The minimum is set along with the default, because the style's own minimum can be higher
    // than these low rows.
    g->verticalHeader()->setMinimumSectionSize(rowHeight);
    g->verticalHeader()->setDefaultSectionSize(rowHeight);
    g->horizontalHeader()->setFont(arial(fontSize, true));
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    g->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    g->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: %1; "
                                                        "border: 1px solid gray; padding: 0px 2px; }")
                                             .arg(headerColour));
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

QTableWidget* grid(QWidget* parent, int x, int y, int w, int h, const QStringList& headers,
                   const QList<int>& widths, int fontSize, const QString& headerColour) {
    auto* g = new QTableWidget(parent);
    g->setGeometry(x, y, w, h);
    setupGrid(g, fontSize, 16, headerColour);
    g->setColumnCount(int(headers.size()));
    g->setHorizontalHeaderLabels(headers);
    // Columns must exist before they get a width; those beyond the end of widths keep the default.
    for (int i = 0; i < widths.size(); ++i) g->setColumnWidth(i, widths[i]);
    return g;
}

// The item is created at the first write and reused afterwards. Its flags leave out editing, and
// the grid takes ownership of it. The row and column must already exist.
void setCell(QTableWidget* g, int row, int column, const QString& text) {
    QTableWidgetItem* it = g->item(row, column);
    if (!it) {
        it = new QTableWidgetItem;
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        g->setItem(row, column, it);
    }
    it->setText(text);
}

}  // namespace mpview
