/* Preloaded into a child process: once the file named in HANG_MAIN_THREAD_FILE exists, the
   process's main thread stops for good in its next wait for events (poll, ppoll), as a
   thread stuck in a library's wait for an answer that never comes. It then creates that
   name with ".visi" added, so that a test knows the hang has begun. Signals are still
   taken (by whichever thread); the main thread goes back to its stop after each. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

static const char* spoustec(void) {
    if (syscall(SYS_gettid) != getpid()) return NULL;
    return getenv("HANG_MAIN_THREAD_FILE");
}

static void mozna_zastav(const char* f) {
    if (access(f, F_OK) != 0) return;
    char hotovo[4096];
    snprintf(hotovo, sizeof hotovo, "%s.visi", f);
    const int fd = open(hotovo, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) close(fd);
    for (;;) pause();
}

/* The wait in slices, so that a hang asked for while the thread waits begins soon. */
int poll(struct pollfd* fds, nfds_t n, int timeout) {
    static int (*skutecny)(struct pollfd*, nfds_t, int);
    if (!skutecny) skutecny = (int (*)(struct pollfd*, nfds_t, int))dlsym(RTLD_NEXT, "poll");
    const char* f = spoustec();
    if (!f) return skutecny(fds, n, timeout);
    for (;;) {
        mozna_zastav(f);
        const int dil = timeout < 0 || timeout > 50 ? 50 : timeout;
        const int r = skutecny(fds, n, dil);
        if (r != 0 || dil == timeout) return r;
        if (timeout > 0) timeout -= dil;
    }
}

int ppoll(struct pollfd* fds, nfds_t n, const struct timespec* t, const sigset_t* maska) {
    static int (*skutecny)(struct pollfd*, nfds_t, const struct timespec*, const sigset_t*);
    if (!skutecny)
        skutecny = (int (*)(struct pollfd*, nfds_t, const struct timespec*, const sigset_t*))dlsym(RTLD_NEXT, "ppoll");
    const char* f = spoustec();
    if (!f) return skutecny(fds, n, t, maska);
    long long zbyva = t ? (long long)t->tv_sec * 1000 + t->tv_nsec / 1000000 : -1;
    for (;;) {
        mozna_zastav(f);
        const long long dil = zbyva < 0 || zbyva > 50 ? 50 : zbyva;
        const struct timespec d = {(time_t)(dil / 1000), (long)(dil % 1000) * 1000000};
        const int r = skutecny(fds, n, &d, maska);
        if (r != 0 || dil == zbyva) return r;
        if (zbyva > 0) zbyva -= dil;
    }
}
