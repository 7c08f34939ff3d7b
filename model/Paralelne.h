#pragma once
// The program's one way to run work on threads: numbered jobs, taken in order by the
// threads that run them, and a return once every job has run. The threads live for one
// call only, so nothing of them outlasts the run that started them. A thread the system
// will not start (a limit on threads or processes, no memory for its stack) is no
// failure: the jobs run on the threads that did start, or on the calling thread.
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

// Threads started for one run, joined when it ends (also when it ends by an exception).
class Vlakna {
public:
    Vlakna() = default;
    Vlakna(const Vlakna&) = delete;
    Vlakna& operator=(const Vlakna&) = delete;
    ~Vlakna() { pripoj(); }
    // Starts up to n threads, each running prace() once; stops at the first thread the
    // system refuses. Returns how many started.
    size_t spust(size_t n, const std::function<void()>& prace) noexcept;
    void pripoj() noexcept;

private:
    std::vector<std::thread> v_;
};

// The jobs of one run and the first failure among them.
class Fronta {
public:
    explicit Fronta(size_t pocet) : pocet_(pocet) {}
    // Runs jobs until none is left or one has failed. Jobs are taken in order, so every
    // job before a failed one has been taken: the failure passed on is that of the
    // lowest job that fails, whichever thread met it first, as in a run on one thread.
    template <class F>
    void pracuj(F& f) {
        for (;;) {
            if (chyba_.load(std::memory_order_relaxed)) return;
            const size_t j = dalsi_.fetch_add(1, std::memory_order_relaxed);
            if (j >= pocet_) return;
            try {
                f(j);
            } catch (...) {
                zaznamenej(j, std::current_exception());
            }
        }
    }
    // Throws the failure, if any; call once the threads have stopped.
    void predejChybu() const {
        if (prvni_) std::rethrow_exception(prvni_);
    }

private:
    void zaznamenej(size_t j, std::exception_ptr e);
    const size_t pocet_;
    std::atomic<size_t> dalsi_{0};
    std::atomic<bool> chyba_{false};
    std::mutex m_;
    size_t prvniJob_ = 0;
    std::exception_ptr prvni_;
};

// Runs f(j) for j in 0..pocet-1, at most `vlakna` at a time, this thread among them. The
// first failure (by job number) is thrown again once all threads have stopped; the
// remaining jobs are then skipped.
template <class F>
void proKazdy(size_t pocet, F&& f, int vlakna = pocetVlaken()) {
    const size_t t = std::min<size_t>(size_t(std::max(vlakna, 1)), pocet);
    if (t <= 1) {
        for (size_t j = 0; j < pocet; ++j) f(j);
        return;
    }
    Fronta fronta(pocet);
    auto prace = [&] { fronta.pracuj(f); };
    {
        Vlakna vl;
        vl.spust(t - 1, prace);
        prace();
    }
    fronta.predejChybu();
}

// The same on up to `vlakna` other threads while this one only waits and calls prubeh()
// now and then (a splash stays alive). When no thread starts, this thread runs the jobs
// itself and calls prubeh() after each.
void proKazdySPrubehem(size_t pocet, const std::function<void(size_t)>& f, const std::function<void()>& prubeh,
                       int vlakna = pocetVlaken());

}  // namespace paralelne
