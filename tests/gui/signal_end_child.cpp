// A child for the end by signal's deadline: takes the signals over with the deadline given
// in milliseconds, says "pripraven", then for four deadlines works as a long operation
// does, handling events now and then (a splash kept alive) but not yet the signals' pipe,
// and then enters its message loop. The end by signal prints "konec" and ends with 0; an end
// that came during the work ends with 3. With "uklada" as the second argument it instead
// holds a save under way (as a save to a slow disk does) for four deadlines without handling
// any event, says "ulozeno" and then hangs for good.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/SignalyKonce.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2 && argc != 3) return 4;
    const std::chrono::milliseconds lhuta(std::atoll(argv[1]));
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
        SignalyKonce::ukladani(true);
        std::puts("pripraven");
        std::fflush(stdout);
        QThread::msleep(4 * lhuta.count());
        SignalyKonce::ukladani(false);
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
