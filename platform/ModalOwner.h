#pragma once
// Where a modal dialog run from a function belongs.
class QWidget;

// A modal dialog run from a function (made on its stack, or freed by it) has no owner:
// a window closed and deleted while the dialog runs (one that closes as another window
// becomes active, or whose deferred delete the dialog's own event loop delivers) would
// free it once more. `over` only places the dialog and keeps it above that window: the
// dialog is its transient. A hidden window, or none, leaves the dialog to the screen.
void placeOver(QWidget* dialog, QWidget* over);
