#include "GeneraceBodu.h"

#include <atomic>
#include <mutex>

namespace {
std::atomic<uint64_t> g_generace{1};
std::mutex g_mutex;
// Local changes of the current generation; g_lokalniOd numbers the first one kept.
std::vector<OblastZmeny> g_lokalni;
uint64_t g_lokalniOd = 0;
uint64_t g_pocetLokalnich = 0;
// More boxes than this and a whole redraw is cheaper.
constexpr size_t kMaxLokalnich = 256;
}  // namespace

uint64_t generaceBodu() { return g_generace.load(std::memory_order_acquire); }

void zmenaBodu() {
    std::lock_guard<std::mutex> l(g_mutex);
    g_generace.fetch_add(1, std::memory_order_acq_rel);
    g_lokalni.clear();
    g_lokalniOd = g_pocetLokalnich;
}

void zmenaBoduVOblasti(const OblastZmeny& o) {
    std::lock_guard<std::mutex> l(g_mutex);
    if (g_lokalni.size() >= kMaxLokalnich) {
        g_generace.fetch_add(1, std::memory_order_acq_rel);
        g_lokalni.clear();
        g_lokalniOd = g_pocetLokalnich + 1;
    } else {
        g_lokalni.push_back(o);
    }
    ++g_pocetLokalnich;
}

uint64_t pocetLokalnichZmen() {
    std::lock_guard<std::mutex> l(g_mutex);
    return g_pocetLokalnich;
}

bool lokalniZmeny(uint64_t od, std::vector<OblastZmeny>& out) {
    std::lock_guard<std::mutex> l(g_mutex);
    out.clear();
    if (od < g_lokalniOd || od > g_pocetLokalnich) return false;
    out.assign(g_lokalni.begin() + std::ptrdiff_t(od - g_lokalniOd), g_lokalni.end());
    return true;
}
