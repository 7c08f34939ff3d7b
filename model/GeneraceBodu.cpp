/*
 * Counts whole-layer changes in an atomic generation and keeps the boxes of smaller changes made
 * since. A reader compares the generation first, then asks for the boxes after the count it last
 * saw. Writers hold the mutex, so generation, list and numbering move together.
 */
#include "GeneraceBodu.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "CteVMUnit.h"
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
        // The box that finds 256 kept is dropped with them, as the new generation forces a whole
        // redraw; numbering restarts just past it.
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
    // With first kept 10 and count 13, od 12 gives the last box, od 13 true with an empty list, od
    // 9 false.
    if (od < g_lokalniOd || od > g_pocetLokalnich) return false;
    out.assign(g_lokalni.begin() + std::ptrdiff_t(od - g_lokalniOd), g_lokalni.end());
    return true;
}

void zmenaVelikostiBodu(const Peak_Channels_rec& tk, uint32_t i, float stara) {
    if (i >= tk.RE_Position.size() || i >= tk.VE_Bodu.size()) return zmenaBodu();
    const Position& p = tk.RE_Position[i];
    // The larger half edge covers both squares: 1 grown to 3 at X 10 gives 7 to 13.
    const double h = std::max<double>(std::fabs(stara), std::fabs(tk.VE_Bodu[i]));
    if (!std::isfinite(p.X) || !std::isfinite(p.Y) || !std::isfinite(p.Z) || !std::isfinite(h)) return zmenaBodu();
    zmenaBoduVOblasti({p.X - h, p.X + h, p.Y - h, p.Y + h, p.Z - h, p.Z + h, &tk, int64_t(i), stara, tk.VE_Bodu[i]});
}
