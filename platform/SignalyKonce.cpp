#include "SignalyKonce.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <mutex>
#include <pthread.h>
#include <semaphore.h>
#include <string>
#include <system_error>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kSignaly[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int kPocetSignalu = int(std::size(kSignaly));

int g_roura[2] = {-1, -1};
// Wakes the watching thread at a signal: a semaphore is what a handler may post.
sem_t g_probud;
std::once_flag g_probudZrizen;
// The first signal of the request: its number and when it came (CLOCK_MONOTONIC, in
// milliseconds), packed as time * 64 + number so that one atomic store makes it; 0 until one
// came. A desktop session's end sends SIGTERM and at once SIGHUP: that pair is one request.
std::atomic<long long> g_prvni{0};
// The one pairing signal of the request has come: any further one is a second request.
std::atomic<bool> g_sparovan{false};
static_assert(std::atomic<long long>::is_always_lock_free, "used in a signal handler");
static_assert(std::atomic<bool>::is_always_lock_free, "used in a signal handler");
constexpr long long kSpolecneMs = 1000;  // SIGTERM and SIGHUP within a second: one request

int cisloPrvniho() { return int(g_prvni.load() % 64); }

long long tedNs() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);  // async-signal-safe
    return (long long)(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// The window's thread and how many of its saves (and the building of the window) are under
// way; when the last one ended (CLOCK_MONOTONIC, in nanoseconds; 0: none).
std::atomic<pthread_t> g_vlaknoOkna{};
std::atomic<int> g_ukladani{0};
std::atomic<int> g_ukladaniSouboru{0};  // of them the saves (the building is no save)
std::atomic<long long> g_konecUkladani{0};
// What each of them waits for, the innermost last (said when the end waits for it).
std::mutex g_coMutex;
std::vector<QString> g_co;

void drzeni(bool zacina, const QString& co, bool soubor) {
    if (!::pthread_equal(::pthread_self(), g_vlaknoOkna.load())) return;
    if (zacina) {
        {
            std::lock_guard<std::mutex> l(g_coMutex);
            g_co.push_back(co);
        }
        if (soubor) g_ukladaniSouboru.fetch_add(1);
        g_ukladani.fetch_add(1);
        return;
    }
    g_konecUkladani.store(tedNs());
    g_ukladani.fetch_sub(1);
    if (soubor) g_ukladaniSouboru.fetch_sub(1);
    std::lock_guard<std::mutex> l(g_coMutex);
    if (!g_co.empty()) g_co.pop_back();
}

QString naCoCeka() {
    std::lock_guard<std::mutex> l(g_coMutex);
    return g_co.empty() ? QString() : g_co.back();
}

const char kDruhy[] = "Druhá žádost systému o ukončení: program ukončen okamžitě, bez uložení.\n";

void napis(const char* text, size_t delka) {
    while (delka > 0) {
        const ssize_t n = ::write(STDERR_FILENO, text, delka);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        text += n;
        delka -= size_t(n);
    }
}

// SIGTERM and SIGHUP, in either order, are one request when they come within a second of
// each other (a session's end); the same signal twice, SIGINT with either, or a pair more
// than a second apart is a second request.
bool jednaZadost(int prvni, int dalsi, long long odstup) {
    const bool par = (prvni == SIGTERM && dalsi == SIGHUP) || (prvni == SIGHUP && dalsi == SIGTERM);
    return par && odstup >= 0 && odstup <= kSpolecneMs;
}

void prijmiSignal(int signal) {
    const int e = errno;
    const long long ted = tedNs() / 1000000;
    long long prvni = 0;
    if (!g_prvni.compare_exchange_strong(prvni, ted * 64 + signal)) {
        // Its pair within a second is the same request, once; anything else asks again, and
        // whoever asks again will not wait for the end (nor may the handler).
        if (jednaZadost(int(prvni % 64), signal, ted - prvni / 64) && !g_sparovan.exchange(true)) {
            // The pair ends as SIGTERM alone, whichever of the two was taken first.
            g_prvni.store(prvni / 64 * 64 + SIGTERM);
            errno = e;
            return;
        }
        napis(kDruhy, sizeof kDruhy - 1);
        ::_exit(128 + signal);
    }
    const char c = static_cast<char>(signal);
    // Non-blocking: a full pipe holds a signal the loop has yet to read already.
    [[maybe_unused]] const ssize_t n = ::write(g_roura[1], &c, 1);
    ::sem_post(&g_probud);
    errno = e;
}

}  // namespace

// Waits for a signal, then for the window's thread to begin the end or at least show it
// is alive (an event handled) within the deadline; else ends the process.
class SignalyKonce::Hlidac {
public:
    explicit Hlidac(std::chrono::milliseconds lhuta) : lhuta_(lhuta), mez_(lhuta * kNasobekMeze) {
        vyprseni_ = QStringLiteral("Program do %1 s nezačal končit, jak systém žádal (neodpovídá): ukončen okamžitě, "
                                   "bez uložení.\n")
                        .arg(sekundy(lhuta_))
                        .toStdString();
        // Without a thread (a limit on processes) the end has no deadline; a second
        // signal still ends it at once.
        try {
            vlakno_ = std::thread([this] { hlidej(); });
        } catch (const std::system_error&) {
        }
    }
    ~Hlidac() {
        {
            std::lock_guard<std::mutex> l(m_);
            konci_ = true;
        }
        cv_.notify_all();
        ::sem_post(&g_probud);
        if (vlakno_.joinable()) vlakno_.join();
    }
    void zacato() {
        {
            std::lock_guard<std::mutex> l(m_);
            zacato_ = true;
        }
        cv_.notify_all();
    }
    void tep() { tep_.fetch_add(1, std::memory_order_relaxed); }

private:
    static long long sekundy(std::chrono::milliseconds t) { return (t.count() + 999) / 1000; }

    void hlidej() {
        while (::sem_wait(&g_probud) != 0 && errno == EINTR) {
        }
        std::unique_lock<std::mutex> l(m_);
        unsigned long long videno = tep_.load();
        const auto signal = std::chrono::steady_clock::now();
        auto lhutaDo = signal + lhuta_;
        QString receno;  // what the end was said to wait for
        for (;;) {
            if (cv_.wait_until(l, lhutaDo, [this] { return konci_; })) return;
            const auto ted = std::chrono::steady_clock::now();
            const unsigned long long tep = tep_.load();
            // A save under way (a slow disk or share) or the window being built holds the
            // deadline off, but not for ever: a sync that never returns would keep the
            // program past any shutdown. Once the end has begun, only a save does (the
            // settings'); the end itself is not cut.
            if ((zacato_ ? g_ukladaniSouboru.load() : g_ukladani.load()) > 0) {
                const QString co = naCoCeka();
                if (ted - signal >= mez_) {
                    const std::string text =
                        QStringLiteral("Program do %1 s od žádosti systému o ukončení neskončil (čekal na dokončení %2): "
                                       "ukončen okamžitě, bez uložení.\n")
                            .arg(sekundy(mez_))
                            .arg(co)
                            .toStdString();
                    napis(text.data(), text.size());
                    ::_exit(128 + cisloPrvniho());
                }
                if (co != receno) {
                    receno = co;
                    const std::string text =
                        QStringLiteral("Konec programu, jak systém žádal, čeká na dokončení %1 (nejvýše %2 s).\n")
                            .arg(co)
                            .arg(sekundy(mez_))
                            .toStdString();
                    napis(text.data(), text.size());
                }
                videno = tep;
                lhutaDo = std::min(ted + lhuta_, signal + mez_);
                continue;
            }
            // The end under way is no longer this thread's to cut, but for a save it waits for.
            if (zacato_) {
                lhutaDo = ted + lhuta_;
                continue;
            }
            // An event handled since the last look: the thread is alive.
            if (tep != videno) {
                videno = tep;
                lhutaDo = ted + lhuta_;
                continue;
            }
            // The deadline counts from a save's end.
            const long long konecUkladani = g_konecUkladani.load();
            const std::chrono::nanoseconds odKonceUkladani(tedNs() - konecUkladani);
            if (konecUkladani != 0 && odKonceUkladani < lhuta_) {
                lhutaDo = ted + (lhuta_ - odKonceUkladani);
                continue;
            }
            napis(vyprseni_.data(), vyprseni_.size());
            ::_exit(128 + cisloPrvniho());
        }
    }

    const std::chrono::milliseconds lhuta_;
    const std::chrono::milliseconds mez_;
    std::string vyprseni_;
    std::mutex m_;
    std::condition_variable cv_;
    bool zacato_ = false;
    bool konci_ = false;
    std::atomic<unsigned long long> tep_{0};
    std::thread vlakno_;
};

void SignalyKonce::ukladani(bool zacina, const QString& soubor) {
    drzeni(zacina, QStringLiteral("ukládání souboru „%1“").arg(soubor), true);
}

void SignalyKonce::stavbaOkna(bool zacina) { drzeni(zacina, QStringLiteral("stavby hlavního okna"), false); }

SignalyKonce::SignalyKonce(std::function<void()> konec, std::chrono::milliseconds lhuta) : konec_(std::move(konec)) {
    // Made once: a handler still in place while another object takes over must find it.
    if (g_roura[0] < 0 && ::pipe2(g_roura, O_CLOEXEC | O_NONBLOCK) != 0) {
        // The signals keep ending the process at once: the settings of this run are not
        // written, and the lock of a process that is gone counts for nobody.
        const int e = errno;
        std::fprintf(stderr, "%s\n",
                     QStringLiteral("Ukončení programu systémem (SIGTERM, SIGINT, SIGHUP) nelze převzít: %1. Při "
                                    "takovém ukončení se nastavení programu neuloží.")
                         .arg(e == EMFILE || e == ENFILE ? QStringLiteral("je otevřeno příliš mnoho souborů")
                                                         : QString::fromLocal8Bit(std::strerror(e)))
                         .toUtf8()
                         .constData());
        std::fflush(stderr);
        return;
    }
    std::call_once(g_probudZrizen, [] { ::sem_init(&g_probud, 0, 0); });
    char c;
    while (::read(g_roura[0], &c, 1) > 0) {
    }
    while (::sem_trywait(&g_probud) == 0) {
    }
    g_prvni = 0;
    g_sparovan = false;
    g_vlaknoOkna = ::pthread_self();
    hlidac_ = std::make_unique<Hlidac>(lhuta);
    // The window's thread is alive while its loop turns, in the program's loop or in a
    // long operation's own handling of events.
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance(thread())) {
        Hlidac* h = hlidac_.get();
        connect(d, &QAbstractEventDispatcher::awake, this, [h] { h->tep(); }, Qt::DirectConnection);
        connect(d, &QAbstractEventDispatcher::aboutToBlock, this, [h] { h->tep(); }, Qt::DirectConnection);
    }
    notifier_ = new QSocketNotifier(g_roura[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char b[16];
        bool prislo = false;
        while (::read(g_roura[0], b, sizeof b) > 0) prislo = true;
        if (!prislo) return;
        hlidac_->zacato();
        if (konec_) konec_();
    });
    struct sigaction sa {};
    sa.sa_handler = prijmiSignal;
    sigemptyset(&sa.sa_mask);
    // One handler at a time: the count of signals is the handler's alone.
    for (const int s : kSignaly) sigaddset(&sa.sa_mask, s);
    sa.sa_flags = SA_RESTART;
    for (int i = 0; i < kPocetSignalu; ++i) {
        struct sigaction predtim {};
        ::sigaction(kSignaly[i], nullptr, &predtim);
        // A signal ignored by whoever started the program (Ctrl+C for a program started
        // in the background, SIGHUP under nohup) stays ignored.
        if (predtim.sa_handler != SIG_IGN) ::sigaction(kSignaly[i], &sa, nullptr);
    }
}

SignalyKonce::~SignalyKonce() {
    if (!notifier_) return;
    // The handlers stay: the process is ending, and a signal now must not end it otherwise.
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance(thread())) d->disconnect(this);
    // A signal whose byte the loop never read came when the end was under way already.
    hlidac_.reset();
}
