#pragma once
// Closing several windows at once, as the main window does when the program ends. A
// window that asks before its unsaved work is dropped registers that question here; the
// questions of all windows are then asked before any window closes, so a "Ne" in one of
// them leaves every window open as it was.
#include <QList>
#include <functional>

class QWidget;

// `window` asks `mayClose` before it closes: true when it holds nothing unsaved or the
// user agreed to drop it. The question goes with the window; a second call replaces it.
void setCloseQuery(QWidget* window, std::function<bool()> mayClose);

// For the window's own close: true while its question has already been answered yes for
// this close, so that it is not asked twice.
bool closeAgreed(const QWidget* window);

// The shown windows of the program other than `except`: windows and dialogs, not menus,
// tool tips, tool windows or splash screens.
QList<QWidget*> shownWindows(const QWidget* except);

// Asks the registered questions of `windows` in turn, each window brought to the front,
// and closes nothing: false at the first "no".
bool askCloseQueries(const QList<QWidget*>& windows);

// Closes `windows` through their own close. First every registered question is asked,
// its window brought to the front; the first "no" ends it with no window closed. Then
// the windows without a registered question are closed (they may still ask in their own
// close), and the others last. Returns false when a window stayed open; the windows
// closed before it stay closed. Without `ask`, no question is asked and every window's
// unsaved work is dropped: the windows are closed as if each question had been answered
// yes, and one that stays open anyway does not keep the others.
bool closeWindows(const QList<QWidget*>& windows, bool ask = true);
