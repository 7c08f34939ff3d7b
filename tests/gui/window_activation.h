// Showing a window and making it the active one on the shared test display. The tests run
// in parallel under one X server without a window manager, where another test's window
// can take the activation at any moment: the request is made again a few times.
#pragma once

#include <QTest>
#include <QWidget>

namespace gui_test {

inline bool ukazAktivni(QWidget& w) {
    w.show();
    for (int i = 0; i < 5; ++i) {
        w.raise();
        w.activateWindow();
        if (QTest::qWaitForWindowActive(&w, 2000)) return true;
    }
    return false;
}

}  // namespace gui_test
