#include "HlidaniUkladani.h"

#include <atomic>

namespace {
std::atomic<HlasUkladani> g_hlas{nullptr};
}  // namespace

void nastavHlasUkladani(HlasUkladani hlas) { g_hlas.store(hlas); }

// The end goes to the watcher the start went to.
UkladaniProbiha::UkladaniProbiha(const QString& soubor) : hlas_(g_hlas.load()), soubor_(soubor) {
    if (hlas_) hlas_(true, soubor_);
}

UkladaniProbiha::~UkladaniProbiha() {
    if (hlas_) hlas_(false, soubor_);
}
