#pragma once
// Small builders of the fixed-position controls of the MICROPLUS viewers: labels and
// value boxes in a given Arial font, push buttons, and the read-only grids with their
// yellow (or button-face) header row.
#include <QFont>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTableView;
class QWidget;

namespace mpview {

QFont arial(int size, bool bold);
QLabel* label(QWidget* parent, int x, int y, const QString& text, int size = 9, bool bold = true);
// A one-line value box (read-only, as the viewers write nothing back).
QLineEdit* box(QWidget* parent, int x, int y, int w, const QString& text, int size = 8, bool bold = true);
QPushButton* button(QWidget* parent, int x, int y, int w, const QString& text, bool bold = false);

// A grid with one header row, no editing, whole-row selection, fixed-height rows.
// headerColour: the colour of the header cells.
void setupGrid(QTableView* g, int fontSize, int rowHeight, const QString& headerColour);
QTableWidget* grid(QWidget* parent, int x, int y, int w, int h, const QStringList& headers,
                   const QList<int>& widths, int fontSize = 7, const QString& headerColour = QStringLiteral("yellow"));
void setCell(QTableWidget* g, int row, int column, const QString& text);

}  // namespace mpview
