#include "LimityProcesu.h"

#include <algorithm>
#include <csignal>
#include <sys/resource.h>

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
