#pragma once
// What assistive tools (screen readers, desktop automation) get from the controls that
// paint their texts themselves: such a control implements PaintedTexts, and its
// accessible interface reports each painted text as a child with the text as its name
// and the place where it is painted. A control tells the tools when a text changes.
#include <QAccessible>
#include <QRect>
#include <QString>
#include <functional>

class QLabel;
class QWidget;

class PaintedTexts {
public:
    virtual ~PaintedTexts() = default;
    // The role of the control itself (a status bar, a window, ...).
    virtual QAccessible::Role paintedRole() const = 0;
    virtual int paintedTextCount() const = 0;
    virtual QString paintedText(int i) const = 0;
    // Where text i is painted, in the control's coordinates.
    virtual QRect paintedTextRect(int i) const = 0;
    // The role of text i: plain text unless the control says otherwise.
    virtual QAccessible::Role paintedTextRole(int) const { return QAccessible::StaticText; }
};

// A control that does one thing when pressed (a field that starts a key capture or opens a
// colour choice): tools see it as a button with the press action, which reaches it from the
// event loop (a tool's call returns before a dialog opens). A field with a label tied to it
// (a key field) is named by the label, and what it shows (the key) is its value; one
// without is named by what it shows (a colour field).
class PressableControl {
public:
    virtual ~PressableControl() = default;
    virtual void press() = 0;
};

// Installs the interface factory of such controls, of the number box (TFloatSpinEdit), whose
// text a tool edits by the box's own rule, and of every other text control and grid; and
// ties each control to its label as it is shown. Once, after the application object.
void installAccessibility();

// The factory installAccessibility installs. With it removed for a while
// (QAccessible::removeFactory) a control is read through Qt's own interface, as a test
// does beside the program's.
QAccessible::InterfaceFactory accessibilityFactory();
// Whether the program's interfaces are made for the controls asked about from now on (on
// since installAccessibility); off, Qt's own are made, which the tests read beside ours.
void useProgramInterfaces(bool on);

// The label that names control `w` (a line edit, number box, memo, list or spin box), tied to
// it as its buddy: the one tied already, or the one beside or over it. Every such control is
// tied so when first shown (installAccessibility), which names it for assistive tools and
// gives it the label's shortcut; null for a control without a label.
QLabel* labelFor(QWidget* w);

// The name of such a control as tools read it: its caption, told apart from the other
// controls of its window with the same caption by what a sighted user reads beside it.
QString boxName(QWidget* w);

// Tells the tools that painted text `i` of `w` (which implements PaintedTexts) changed.
void paintedTextChanged(QWidget* w, int i);

// Who else hears of each such change, whether or not a tool listens (the tools get
// their event only while one is active); an empty one, the default, hears nothing.
void setPaintedTextListener(std::function<void(QWidget* w, int i)> listener);
