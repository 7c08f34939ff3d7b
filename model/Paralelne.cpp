/*
 * Implements the thread count, the starting and joining of threads, the record of the first
 * failure and the run with progress calls. In that run the started threads take jobs from one
 * shared queue while the caller waits, and a failure is thrown only after the threads have been
 * joined.
 */
#include "Paralelne.h"

#include <chrono>
#include <condition_variable>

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

size_t Vlakna::spust(size_t n, const std::function<void()>& prace) noexcept {
    size_t spusteno = 0;
    try {
        // Room is made first, so adding a thread below does not reallocate; if this fails, no
        // thread is started and the result is 0.
        v_.reserve(v_.size() + n);
        for (; spusteno < n; ++spusteno) v_.emplace_back(prace);
    } catch (...) {
        // std::system_error (no thread to spare) or no memory for one: the threads that
        // started do the work.
    }
    return spusteno;
}

void Vlakna::pripoj() noexcept {
    for (auto& t : v_)
        if (t.joinable()) t.join();
    v_.clear();
}

void Fronta::zaznamenej(size_t j, std::exception_ptr e) {
    std::lock_guard<std::mutex> l(m_);
    // Failures can arrive out of order: when job 7 is recorded and job 3 fails afterwards, 3
    // replaces it.
    if (!prvni_ || j < prvniJob_) {
        prvni_ = std::move(e);
        prvniJob_ = j;
    }
    chyba_ = true;
}

void proKazdySPrubehem(size_t pocet, const std::function<void(size_t)>& f, const std::function<void()>& prubeh,
                       int vlakna) {
    if (pocet == 0) return;
    const size_t t = std::min<size_t>(size_t(std::max(vlakna, 1)), pocet);
    Fronta fronta(pocet);
    size_t spusteno = 0;
    if (t > 1) {
        std::mutex m;
        std::condition_variable cv;
        size_t skoncilo = 0;
        auto prace = [&] {
            fronta.pracuj(f);
            std::lock_guard<std::mutex> l(m);
            ++skoncilo;
            cv.notify_one();
        };
        // Declared after m, cv and skoncilo, so its threads are joined before those are destroyed,
        // also when prubeh throws.
        Vlakna vl;
        spusteno = vl.spust(t, prace);
        if (spusteno > 0) {
            std::unique_lock<std::mutex> l(m);
            while (skoncilo < spusteno) {
                // The 50 ms limit lets prubeh run while no job thread ends. The lock is released
                // around that call so that finishing threads can count themselves.
                cv.wait_for(l, std::chrono::milliseconds(50));
                l.unlock();
                prubeh();
                l.lock();
            }
        }
    }
    if (spusteno == 0) {
        // prubeh runs inside the job here, so an exception from it is recorded as that job's
        // failure.
        auto s = [&](size_t j) {
            f(j);
            prubeh();
        };
        fronta.pracuj(s);
    }
    fronta.predejChybu();
}

}  // namespace paralelne
