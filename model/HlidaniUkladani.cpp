#include "HlidaniUkladani.h"

#include <atomic>

namespace {
std::atomic<HlasUkladani> g_hlas{nullptr};
}  // namespace

void nastavHlasUkladani(HlasUkladani hlas) { g_hlas.store(hlas); }

// The end goes to the watcher the start went to.
UkladaniProbiha::UkladaniProbiha() : hlas_(g_hlas.load()) {
    if (hlas_) hlas_(true);
}

UkladaniProbiha::~UkladaniProbiha() {
    if (hlas_) hlas_(false);
}
