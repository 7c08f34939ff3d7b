#include "SignalyKonce.h"

#include <QSocketNotifier>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kSignaly[] = {SIGTERM, SIGINT};

int g_roura[2] = {-1, -1};
struct sigaction g_predtim[2];

void prijmiSignal(int signal) {
    const int e = errno;
    const char c = static_cast<char>(signal);
    // Non-blocking: a full pipe holds a signal the loop has yet to read already.
    [[maybe_unused]] const ssize_t n = ::write(g_roura[1], &c, 1);
    errno = e;
}

}  // namespace

SignalyKonce::SignalyKonce(std::function<void()> konec) : konec_(std::move(konec)) {
    // Made once: a handler still in place while another object takes over must find it.
    if (g_roura[0] < 0 && ::pipe2(g_roura, O_CLOEXEC | O_NONBLOCK) != 0) {
        // The signals keep ending the process at once: the settings of this run are not
        // written, and the lock of a process that is gone counts for nobody.
        const int e = errno;
        std::fprintf(stderr, "%s\n",
                     QStringLiteral("Ukončení programu systémem (SIGTERM, SIGINT) nelze převzít: %1. Při takovém "
                                    "ukončení se nastavení programu neuloží.")
                         .arg(e == EMFILE || e == ENFILE ? QStringLiteral("je otevřeno příliš mnoho souborů")
                                                         : QString::fromLocal8Bit(std::strerror(e)))
                         .toUtf8()
                         .constData());
        std::fflush(stderr);
        return;
    }
    char c;
    while (::read(g_roura[0], &c, 1) > 0) {
    }
    notifier_ = new QSocketNotifier(g_roura[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char b[16];
        bool prislo = false;
        while (::read(g_roura[0], b, sizeof b) > 0) prislo = true;
        if (prislo && konec_) konec_();
    });
    struct sigaction sa {};
    sa.sa_handler = prijmiSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int i = 0; i < 2; ++i) {
        ::sigaction(kSignaly[i], nullptr, &g_predtim[i]);
        // A signal ignored by whoever started the program (Ctrl+C for a program started
        // in the background) stays ignored.
        if (g_predtim[i].sa_handler != SIG_IGN) ::sigaction(kSignaly[i], &sa, nullptr);
    }
}

SignalyKonce::~SignalyKonce() {
    if (!notifier_) return;
    for (int i = 0; i < 2; ++i) ::sigaction(kSignaly[i], &g_predtim[i], nullptr);
}
