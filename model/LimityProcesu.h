#pragma once
// What the process needs of the system before it writes or opens anything, for the
// program and for vmdump alike.

// A write past the file-size limit (ulimit -f) then fails with EFBIG, as one on a full
// disk fails, and gets the message of a failed write: by default SIGXFSZ would end the
// process there with the open work. The soft limit of open files is raised to the hard
// one (up to 65536): a low soft limit (ulimit -n) would otherwise end the process in the GUI library
// when a dialog opens, or leave it without its end by signal.
void pripravLimityProcesu();

// How many more files the process may open: the soft limit of open files less the
// descriptors below it that are open already (those its starter left open included).
// -1 when it cannot be told.
long long volnychDeskriptoru();

// The address space the process may take (ulimit -v, the soft limit), in bytes; -1 when it
// has no limit or it cannot be told.
long long limitAdresnihoProstoru();

// How many processors this process may run on (its affinity, as `taskset` sets it).
int procesoruProcesu();

// How many threads the software OpenGL renderer starts with `procesoru` processors:
// LP_NUM_THREADS where it is set, else one per processor (none on a single one), at most
// `kNejvyseVlakenKresleni`.
int vlakenKresleni(int procesoru);
constexpr int kNejvyseVlakenKresleni = 32;

// Under this address space (ulimit -v, MB) the program cannot show its window on any machine.
constexpr long long kNejmeneAdresnihoProstoruMB = 1000;

// The address space (ulimit -v) the program needs, in MB, with `procesoru` processors and
// `vlaken` renderer threads: an estimate, a little below where it was seen to work.
long long potrebaAdresnihoProstoruMB(int procesoru, int vlaken);

// The most renderer threads (at most `chtenych`) with which the program's need fits in
// `mezMB` on `procesoru` processors; -1 when it does not fit even with none.
int vlakenKresleniDoMeze(long long mezMB, int procesoru, int chtenych);
