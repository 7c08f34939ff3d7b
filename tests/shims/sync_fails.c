/* Preloaded into a child process: every fsync and fdatasync fails, with the error number
   given in SYNC_FAILS_ERRNO (EIO when unset), as on a disk that takes the writes and then
   cannot put them down. */
#include <errno.h>
#include <stdlib.h>

static int chyba(void) {
    const char* e = getenv("SYNC_FAILS_ERRNO");
    errno = e && *e ? atoi(e) : EIO;
    return -1;
}

int fsync(int fd) {
    (void)fd;
    return chyba();
}

int fdatasync(int fd) {
    (void)fd;
    return chyba();
}
