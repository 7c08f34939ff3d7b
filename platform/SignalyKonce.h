#pragma once
// The end the system asks for: SIGTERM (a shutdown, kill), SIGINT (Ctrl+C in the
// terminal) and SIGHUP (the terminal closed) would end the process at once, with nothing
// stored. While an object of this class lives, they are brought into the message loop
// instead, where the program ends as it chooses. The handler only writes a byte into a
// pipe (all a signal handler may do); the pipe's reading end wakes the loop.
//
// That end has a deadline: a thread of its own watches for the window's thread to begin
// it. When that thread has neither begun it nor handled any event for `lhuta` (it hangs,
// in a library or a blocking call), or at a second request, the process ends at once with
// a line on the error output and status 128 + the signal's number. A save under way on the
// window's thread (a slow disk or share) and the building of the main window are signs of
// life: the deadline counts from their end. Every save is atomic, so no stored file is left
// half written. A thread that keeps handling events (a long import keeping its splash alive)
// is no hang: it is waited for. What is waited for past the deadline is said on the error
// output (the file of the save); the wait for it ends `kNasobekMeze` deadlines after the
// signal (a sync that never returns: a stalled share, a pulled USB stick), as the deadline
// would. The window's thread is the one held, so the window cannot say it.
//
// The handlers stay the program's until the process ends: a signal that comes while the
// window is being torn down, after this object, finds the end under way. The pair of a
// session's end is still one request; only a second request ends the process at once.
//
// A second request is the same signal again, SIGINT after another, or SIGTERM and SIGHUP
// more than a second apart. A desktop session's end sends SIGTERM and at once SIGHUP to each
// of its processes: SIGTERM and SIGHUP (in either order) within a second are one request.
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>

class QSocketNotifier;

class SignalyKonce : public QObject {
public:
    // `konec` runs in the message loop at the first such signal.
    explicit SignalyKonce(std::function<void()> konec,
                          std::chrono::milliseconds lhuta = std::chrono::seconds(10));
    ~SignalyKonce() override;
    // False when the signals could not be taken over (no pipe: too many open files); it
    // has been said on the error output.
    bool prevzato() const { return notifier_ != nullptr; }

    // Every save of `soubor` calls this at its start (true) and its end (false), from any
    // thread; only the saves of the window's thread (the one that took the signals over)
    // count.
    static void ukladani(bool zacina, const QString& soubor);
    // The building of the main window: its start (true) and end (false), on the window's
    // thread.
    static void stavbaOkna(bool zacina);
    // How many deadlines after the signal a save or the building is waited for at most.
    static constexpr int kNasobekMeze = 6;

    class Hlidac;

private:
    std::function<void()> konec_;
    QSocketNotifier* notifier_ = nullptr;
    std::unique_ptr<Hlidac> hlidac_;
};
