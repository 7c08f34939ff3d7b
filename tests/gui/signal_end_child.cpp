// A child for the end by signal's deadline: takes the signals over with the deadline given
// in milliseconds, says "pripraven", then for four deadlines works as a long operation
// does, handling events now and then (a splash kept alive) but not yet the signals' pipe,
// and then enters its message loop. The end by signal prints "konec" and ends with 0; an end
// that came during the work ends with 3. With "uklada" as the second argument it instead
// holds a save under way (as a save to a slow disk does) for four deadlines without handling
// any event, says "ulozeno" and then hangs for good. With "po-konci" and a signal's number
// as the third argument it raises SIGHUP when that number is SIGTERM's and SIGTERM else, ends by
// that request, and once the object that took the signals over is gone (the window being torn
// down) raises the signal given; it then says "dobehl" and ends with 0.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/SignalyKonce.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2 || argc > 4) return 4;
    const std::chrono::milliseconds lhuta(std::atoll(argv[1]));
    if (argc == 4 && std::string_view(argv[2]) == "po-konci") {
        const int druhy = std::atoi(argv[3]);
        const int prvni = druhy == SIGTERM ? SIGHUP : SIGTERM;
        {
            SignalyKonce signaly(
                [] {
                    std::puts("konec");
                    std::fflush(stdout);
                    QCoreApplication::exit(0);
                },
                lhuta);
            ::raise(prvni);
            if (QCoreApplication::exec() != 0) return 5;
        }
        ::raise(druhy);
        std::puts("dobehl");
        std::fflush(stdout);
        return 0;
    }
    bool pracuje = true;
    SignalyKonce signaly(
        [&pracuje] {
            if (pracuje) std::_Exit(3);
            std::puts("konec");
            std::fflush(stdout);
            QCoreApplication::exit(0);
        },
        lhuta);
    if (argc == 3 && std::string_view(argv[2]) == "uklada") {
        SignalyKonce::ukladani(true, QStringLiteral("/tmp/pomaly.dat"));
        std::puts("pripraven");
        std::fflush(stdout);
        QThread::msleep(4 * lhuta.count());
        SignalyKonce::ukladani(false, QStringLiteral("/tmp/pomaly.dat"));
        std::puts("ulozeno");
        std::fflush(stdout);
        for (;;) QThread::sleep(1);
    }
    std::puts("pripraven");
    std::fflush(stdout);
    // The end is not begun meanwhile: only the thread's life counts.
    QSocketNotifier* roura = signaly.findChild<QSocketNotifier*>();
    if (!roura) return 5;
    roura->setEnabled(false);
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 4 * lhuta.count()) {
        QThread::msleep(20);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    pracuje = false;
    roura->setEnabled(true);
    return QCoreApplication::exec();
}
