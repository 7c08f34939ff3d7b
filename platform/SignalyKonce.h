#pragma once
// The end the system asks for: SIGTERM (a shutdown, kill) and SIGINT (Ctrl+C in the
// terminal) would end the process at once, with nothing stored. While an object of this
// class lives, they are brought into the message loop instead, where the program ends as
// it chooses. The handler only writes a byte into a pipe (all a signal handler may do);
// the pipe's reading end wakes the loop.
#include <QObject>
#include <functional>

class QSocketNotifier;

class SignalyKonce : public QObject {
public:
    // `konec` runs in the message loop at each such signal.
    explicit SignalyKonce(std::function<void()> konec);
    // The signals end the process at once again, as before.
    ~SignalyKonce() override;
    // False when the signals could not be taken over (no pipe: too many open files); it
    // has been said on the error output.
    bool prevzato() const { return notifier_ != nullptr; }

private:
    std::function<void()> konec_;
    QSocketNotifier* notifier_ = nullptr;
};
