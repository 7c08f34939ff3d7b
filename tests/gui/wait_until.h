// Waiting in GUI tests for a condition, never for a time: events are processed until the
// condition holds or a bound far beyond any normal wait has passed, so a slow or loaded
// machine only makes the wait longer.
#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <functional>

namespace gui_test {

// Returns whether `podminka` came true within `ms`.
inline bool cekejNa(const std::function<bool()>& podminka, int ms = 30000) {
    const QDeadlineTimer konec(ms);
    while (!podminka()) {
        if (konec.hasExpired()) return podminka();
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

}  // namespace gui_test
