#pragma once
// The three one-shot requests of the scan view: redraw (50 ms), point sizes (100 ms) and
// the movement state (300 ms). A request made while its timer is pending does not restart
// the count, so every request within one period is served by the one expiry that follows
// the first of them. The pending state is kept here, not read from the timer: a QTimer
// restarts when started again and is no longer active inside its own tick.
#include <cstdint>
#include <functional>
#include <memory>

// What runs the count; the program uses a QTimer, tests a fake clock.
class CasovacZaklad {
public:
    virtual ~CasovacZaklad() = default;
    virtual void spust(int ms) = 0;
    virtual void zastav() = 0;
    std::function<void()> tick;
};
using TovarnaCasovacu = std::function<std::unique_ptr<CasovacZaklad>()>;
// Replaces the timer factory (nullptr restores QTimer); requests made later use it.
void nastavTovarnuCasovacu(TovarnaCasovacu t);

class JednorazovyPozadavek {
public:
    JednorazovyPozadavek(int ms, std::function<void()> obsluha);
    ~JednorazovyPozadavek();
    // Arms the request unless it is pending already.
    void vytvor();
    // Drops a pending request; returns whether one was pending.
    bool zrus();
    bool ceka() const { return ceka_; }
    // Drops the request and frees its timer object.
    void uvolni();
    int interval() const { return ms_; }

private:
    void vyprsel();
    int ms_;
    std::function<void()> obsluha_;
    std::unique_ptr<CasovacZaklad> casovac_;
    bool ceka_ = false;
    int generace_ = -1;
    uint64_t spusteni_ = 0;
};

// The three requests of the view.
JednorazovyPozadavek& Casovac_GL();
JednorazovyPozadavek& Casovac_Bodu();
JednorazovyPozadavek& Casovac_Pohybu();

void VytvorCasovacGL();
void ZrusCasovacGL();
void VytvorCasovacVelikostBodu();
void ZrusCasovacVelikostBodu();
void VytvorCasovacPohybu();
void ZrusCasovacPohybu();
void CasovacPohybuTick();
// Drops every pending request without running it.
void zrusVsechnyCasovace();
// Drops them and frees their timers (before the application object goes).
void uvolniCasovace();
