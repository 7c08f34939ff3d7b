/* Preloaded into a child process: a sync of a file whose path contains SLOW_SYNC_NAME waits,
   as on a slow USB stick or share, until the file named in SLOW_SYNC_RELEASE exists. As it
   starts waiting it creates that name with ".sync" added, so that a test knows a save is
   under way in it. Other syncs go on at once. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static void mozna_cekej(int fd) {
    const char* jmeno = getenv("SLOW_SYNC_NAME");
    const char* uvolni = getenv("SLOW_SYNC_RELEASE");
    if (!jmeno || !*jmeno || !uvolni || !*uvolni) return;
    char odkaz[64], cesta[4096];
    snprintf(odkaz, sizeof odkaz, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(odkaz, cesta, sizeof cesta - 1);
    if (n <= 0) return;
    cesta[n] = '\0';
    if (!strstr(cesta, jmeno)) return;
    char zacato[4096];
    snprintf(zacato, sizeof zacato, "%s.sync", uvolni);
    const int z = open(zacato, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (z >= 0) close(z);
    const struct timespec krok = {0, 20000000};
    while (access(uvolni, F_OK) != 0) nanosleep(&krok, NULL);
}

int fsync(int fd) {
    static int (*skutecny)(int);
    if (!skutecny) skutecny = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    mozna_cekej(fd);
    return skutecny(fd);
}

int fdatasync(int fd) {
    static int (*skutecny)(int);
    if (!skutecny) skutecny = (int (*)(int))dlsym(RTLD_NEXT, "fdatasync");
    mozna_cekej(fd);
    return skutecny(fd);
}
