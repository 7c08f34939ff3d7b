#pragma once
// The forms place their controls at fixed pixel positions measured for the Windows
// fonts. On this machine's fonts some texts are wider: a control whose text would be
// cut grows to its text, and the controls to its right on its row move along by as
// much as needed, so the rest of the layout keeps its places. A label's text keeps a
// space of its font clear of the next control.
#include <QList>
#include <QStringList>

class QLineEdit;
class QTableView;
class QWidget;

// The width `w` needs for its text, or for the longest of `texts` when they are given
// (the items or values it will show), measured with its own font and style: a label,
// button, check or radio box, tool button, combo box or group box, or an edit box for the
// `texts` the program puts into it. Never less than its width now; other widgets keep
// their width.
int widthForText(const QWidget* w, const QStringList& texts = {});

// The width edit box `e` needs to show each of `texts` whole: its frame, text margins (a
// spin edit's arrows) and the line edit's own margins around the text, and the pixel the
// line edit keeps after a text for its cursor. It may be less than the box's width now.
int editWidthForText(const QLineEdit* e, const QStringList& texts);

// The width column `column` of `v` needs for its title and, with `cells`, for the cell
// texts of its first `rows` rows (all rows when `rows` is negative), each measured with
// the font it is painted with: the model's font of that title or cell, else the header's
// or the view's own; margins, an icon or check box and the grid line included.
int columnWidthForText(const QTableView* v, int column, bool cells = true, int rows = -1);

// Grows `controls` (children of one parent, one control or a column of them) to the
// widest widthForText among them, then moves the other children of the parent that
// stand right of a control on its row, all by one amount, so none of them is run into.
// Returns that amount (0 when everything had room).
int growToText(const QList<QWidget*>& controls, const QStringList& texts = {});
inline int growToText(QWidget* control, const QStringList& texts = {}) {
    return growToText(QList<QWidget*>{control}, texts);
}

// Grows `container` (a group box or panel) so that its children keep `margin` pixels
// free at its right edge, moving the controls right of it on its row. Returns the growth.
int growToChildren(QWidget* container, int margin);

// Widens every shown column of `v` that is narrower than its header text or, with
// `cells`, than a cell text it holds now (as the view paints them, margins included).
void growColumnsToText(QTableView* v, bool cells = true);

// Widens `v` until its shown columns fit beside its row header and scroll bar, moving
// the controls right of it on its row. Returns the growth.
int growToColumns(QTableView* v);

// Lays out the rows of `parent`'s children (controls whose heights overlap form a row)
// so that no label or button text is cut and no label runs into the control after it:
// such a control grows to its text, and each control starts at its own place or, when
// the one before it now ends further right, just after that one (a label's width keeps
// its space). The last control of a row that is an edit box, spin box or combo box
// keeps its right edge and gives up width instead, while it keeps `minimum` pixels.
// Labels that start at one place move together. Where everything had room nothing
// moves.
void fitRows(QWidget* parent, int minimum = 40);
