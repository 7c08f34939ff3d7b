// Showing a window and making it the active one. Each GUI test runs on an X server of its
// own without a window manager (tests/run_on_own_display.sh), where the activation arrives
// only after a round trip to the server, late on a loaded machine, and a window shown
// later by the test itself may take it: the request is made again a few times. Callers
// assert the result, since keys sent to an inactive window go nowhere.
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
