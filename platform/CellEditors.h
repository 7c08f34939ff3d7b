#pragma once
// How every grid of the program edits its cells, whoever makes the editor (the grid's item
// delegate, or a box the window lays over the cell):
//  - moving (the arrows, Page Up/Down, Home/End, Tab, a click) never opens an editor and
//    never changes a value;
//  - the editor of the current cell opens on a typed character (which begins the entry,
//    over the cell's value), F2, Return or Enter, and a double click;
//  - inside an open editor, Return and Enter end the entry as leaving the editor does and
//    give the keyboard back to the grid (never to the dialog's default button);
//  - inside an open editor, Up, Down, Page Up and Page Down end the entry as leaving the
//    editor does (the value is stored) and move to the neighbouring cell, as a spreadsheet
//    does; Left, Right, Home and End do so too in an editor without a text to move through
//    (a closed list) and move the cursor in one with text;
//  - inside an open box the window lays over a cell, Escape puts back what the box showed
//    as the entry began and ends the entry (it never reaches the dialog);
//  - the wheel over an open editor changes nothing (a number box steps no value, a list
//    chooses no other item).
#include <QAbstractItemView>
#include <functional>

struct CellEditorRoads {
    // Whether the user can edit cell (row, column); a read-only one answers false.
    std::function<bool(int row, int column)> editable;
    // Opens the editor of cell (row, column) and gives it, or null where none came up (a
    // cell edited by a dialog gives null once the dialog is done). `typed`: asked for by a
    // typed key, which a cell with other means of editing (a colour choice) does not take.
    std::function<QWidget*(int row, int column, bool typed)> open;
    // The editors are the grid's item delegate's (and so write the cell through it).
    bool itemDelegate = false;
};

void opensCellEditors(QAbstractItemView* grid, CellEditorRoads roads);

// Gives an editor that is open over a cell of `grid` the keys above (the wheel, the arrows
// that end the entry). opensCellEditors does it for every editor its `open` gives.
void keepsCellEditorKeys(QAbstractItemView* grid, QWidget* editor);

// How the user edits cell (row, column) of `grid`: NotTold for a grid whose editors do not
// open by opensCellEditors (Qt's own triggers and the cell's flags say it then).
enum class CellEditing { NotTold, ReadOnly, WindowBox, ItemDelegate };
CellEditing cellEditing(const QAbstractItemView* grid, int row, int column);
