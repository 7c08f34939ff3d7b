/*
 * Holds the flag as one atomic, so these functions need no lock.
 */
#include "KonecUnit.h"

#include <atomic>

namespace {
std::atomic<bool> g_konec{false};
}  // namespace

void ZacniKonec() { g_konec.store(true); }
void ZrusKonec() { g_konec.store(false); }
bool KonecZacal() { return g_konec.load(); }
