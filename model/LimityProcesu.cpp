#include "LimityProcesu.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <sched.h>
#include <sys/resource.h>

namespace {
// The address space the program needs with its main window shown: on one processor, what
// each further processor adds (the libraries' pools of threads, the C library's arenas),
// and what each thread of the software OpenGL renderer adds (its stack and arena, reserved
// rather than used). Measured under Xvfb with the main window shown and ended by a signal,
// the processors set by `taskset`, the threads by LP_NUM_THREADS: 1 processor worked from
// 1024 MB (crashed at 1000), 2 with 2 threads at 1400, 4 with 4 at 2000 (crashed at 1800),
// 8 with 2 threads at 1700 (hung at 1500), 8 with 8 at 2800 (crashed at 2200 to 2600).
constexpr long long kZakladAdresnihoProstoruMB = 1024;
constexpr long long kNaProcesorMB = 40;
constexpr long long kNaVlaknoKresleniMB = 170;
}  // namespace

void pripravLimityProcesu() {
    struct sigaction ignoruj {};
    ignoruj.sa_handler = SIG_IGN;
    sigemptyset(&ignoruj.sa_mask);
    ::sigaction(SIGXFSZ, &ignoruj, nullptr);

    rlimit r{};
    if (::getrlimit(RLIMIT_NOFILE, &r) != 0) return;
    // Far more than the program ever opens, and no table of a library sized by the limit
    // grows huge where the hard limit is vast.
    constexpr rlim_t kStrop = 65536;
    const rlim_t cil = std::min<rlim_t>(r.rlim_max, kStrop);
    if (r.rlim_cur >= cil) return;
    r.rlim_cur = cil;
    ::setrlimit(RLIMIT_NOFILE, &r);
}

long long volnychDeskriptoru() {
    rlimit r{};
    if (::getrlimit(RLIMIT_NOFILE, &r) != 0) return -1;
    if (r.rlim_cur == RLIM_INFINITY) return -1;
    DIR* d = ::opendir("/proc/self/fd");
    if (!d) return -1;
    const int vlastni = ::dirfd(d);
    long long otevreno = 0;
    while (const dirent* e = ::readdir(d)) {
        if (e->d_name[0] == '.') continue;
        const long long fd = std::atoll(e->d_name);
        if (fd != vlastni && fd >= 0 && rlim_t(fd) < r.rlim_cur) ++otevreno;
    }
    ::closedir(d);
    return (long long)(r.rlim_cur) - otevreno;
}

long long limitAdresnihoProstoru() {
    rlimit r{};
    if (::getrlimit(RLIMIT_AS, &r) != 0 || r.rlim_cur == RLIM_INFINITY) return -1;
    return (long long)(r.rlim_cur);
}

int procesoruProcesu() {
    cpu_set_t mnozina;
    CPU_ZERO(&mnozina);
    const int n = ::sched_getaffinity(0, sizeof mnozina, &mnozina) == 0 ? CPU_COUNT(&mnozina) : 0;
    return n > 0 ? n : 1;
}

int vlakenKresleni(int procesoru) {
    // The renderer reads the variable as a number; one it cannot read counts as unset.
    if (const char* v = std::getenv("LP_NUM_THREADS"); v && *v) {
        char* konec = nullptr;
        const long n = std::strtol(v, &konec, 10);
        if (konec && *konec == '\0' && n >= 0) return int(std::min<long>(n, kNejvyseVlakenKresleni));
    }
    // A single processor: the renderer draws on the calling thread and starts none.
    if (procesoru <= 1) return 0;
    return std::min(procesoru, kNejvyseVlakenKresleni);
}

long long potrebaAdresnihoProstoruMB(int procesoru, int vlaken) {
    return kZakladAdresnihoProstoruMB + (long long)(std::max(procesoru, 1) - 1) * kNaProcesorMB +
           (long long)(std::max(vlaken, 0)) * kNaVlaknoKresleniMB;
}

int vlakenKresleniDoMeze(long long mezMB, int procesoru, int chtenych) {
    const long long bezVlaken = potrebaAdresnihoProstoruMB(procesoru, 0);
    if (mezMB < bezVlaken) return -1;
    return int(std::min<long long>(std::max(chtenych, 0), (mezMB - bezVlaken) / kNaVlaknoKresleniMB));
}
