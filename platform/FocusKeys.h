#pragma once
// What Tab does in every window: it moves between the controls. A memo takes no Tab as
// text (Tab and Shift+Tab go on to the next and previous control; a tab that comes by a
// paste stays the user's text), a grid's arrows move between its cells while Tab and
// Shift+Tab leave it, also from an editor open in a cell (which stores its value first).
class QAbstractButton;
class QWidget;

// Installs the rules for every control as it is polished. Once, after the application object.
void installFocusKeys();

// The rules for one control (the installed ones call it for each as it is polished).
void applyFocusKeys(QWidget* w);

// A button of a panel that works as a click for the keyboard too: focused, Return and Enter
// press it as Space does (a plain button of a window ignores them).
void pressedByReturn(QAbstractButton* b);
