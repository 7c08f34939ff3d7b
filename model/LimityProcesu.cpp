#include "LimityProcesu.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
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
