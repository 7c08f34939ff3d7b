#include "Paralelne.h"

namespace paralelne {
namespace {
std::atomic<int> g_vlakna{0};
}

int pocetVlaken() {
    const int n = g_vlakna.load(std::memory_order_relaxed);
    if (n > 0) return n;
    const unsigned h = std::thread::hardware_concurrency();
    return h == 0 ? 1 : int(std::min(h, 64u));
}

void setPocetVlaken(int n) { g_vlakna.store(std::max(n, 0), std::memory_order_relaxed); }

}  // namespace paralelne
