#pragma once
// What the keyboard and the wheel do to the program's drop-down lists (every QComboBox).
//
// A closed list takes no choice from keys or the wheel: Qt's list makes the next item its
// choice on every arrow key, page key and wheel step (and on a typed letter when it is not
// editable), and a list whose choice acts at once would then act on every step of a user
// who only moves through it. Here a key that would move through the items opens the list
// instead (a typed letter then finds its item in it), and the wheel is left to the window
// under it. A choice is an item picked from the open list (click, or arrows and Return),
// a typed text confirmed, or an assistive tool's action.
//
// A read-only list shows its value and offers no choice by any road: it keeps the focus
// and its text for the keyboard and assistive tools, but opens no list and takes no key,
// wheel step or assistive tool's value.
class QComboBox;

// Installed once for the whole application.
void installListChoiceRule();

void setListReadOnly(QComboBox* list, bool readOnly = true);
bool isListReadOnly(const QComboBox* list);
