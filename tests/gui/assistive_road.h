#pragma once
// An assistive tool's text (a speech-input or automation tool) while the box does not have
// the focus: set whole, or put over the box's text through the editable-text interface.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>

namespace gui_test {

enum class Zpristupneni { Nastav, Nahrad };

inline const char* jmeno(Zpristupneni z) { return z == Zpristupneni::Nastav ? "nastavení textu" : "nahrazení textu"; }

// Moves the focus to `jinam` (or away from the box) and puts `text` into `box` by road `z`.
inline void bezFokusu(QLineEdit* box, const QString& text, Zpristupneni z, QWidget* jinam = nullptr) {
    if (jinam)
        jinam->setFocus();
    else
        box->clearFocus();
    ASSERT_FALSE(box->hasFocus());
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(box);
    ASSERT_NE(a, nullptr);
    if (z == Zpristupneni::Nastav) {
        a->setText(QAccessible::Value, text);
    } else {
        QAccessibleEditableTextInterface* e = a->editableTextInterface();
        ASSERT_NE(e, nullptr);
        e->replaceText(0, int(box->text().size()), text);
    }
    // The tool's call came from the event loop and returns to it.
    QApplication::processEvents();
}

}  // namespace gui_test
