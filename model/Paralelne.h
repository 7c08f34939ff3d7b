#pragma once
// A small fork-join helper for the recomputation: runs numbered jobs on the cores and
// returns when every job has run. The threads live for one call only, so nothing of
// them outlasts the run that started them.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace paralelne {

// Threads to use: the hardware's cores, or the count set by setPocetVlaken (tests
// compare a one-thread run with a many-thread one).
int pocetVlaken();
// 0 restores the hardware's count.
void setPocetVlaken(int n);

// Runs f(j) for j in 0..pocet-1, at most `vlakna` at a time (jobs are taken in order
// by whichever thread is free). The first exception a job throws is thrown again once
// all threads have stopped; the remaining jobs are then skipped.
template <class F>
void proKazdy(size_t pocet, F&& f, int vlakna = pocetVlaken()) {
    const size_t t = std::min<size_t>(size_t(std::max(vlakna, 1)), pocet);
    if (t <= 1) {
        for (size_t j = 0; j < pocet; ++j) f(j);
        return;
    }
    std::atomic<size_t> dalsi{0};
    std::atomic<bool> chyba{false};
    std::exception_ptr prvni;
    std::mutex m;
    auto prace = [&] {
        for (;;) {
            if (chyba.load(std::memory_order_relaxed)) return;
            const size_t j = dalsi.fetch_add(1, std::memory_order_relaxed);
            if (j >= pocet) return;
            try {
                f(j);
            } catch (...) {
                std::lock_guard<std::mutex> l(m);
                if (!prvni) prvni = std::current_exception();
                chyba = true;
            }
        }
    };
    std::vector<std::thread> vl;
    vl.reserve(t - 1);
    try {
        for (size_t i = 1; i < t; ++i) vl.emplace_back(prace);
    } catch (...) {
        // No thread to spare: the threads that started and this one do the work.
    }
    prace();
    for (auto& v : vl) v.join();
    if (prvni) std::rethrow_exception(prvni);
}

}  // namespace paralelne
