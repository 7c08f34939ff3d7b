#pragma once
// The recomputation request and its worker thread. One run at a time: a request made
// while a run is under way waits with its own copy of the request flags and runs
// after it (later requests are merged into that copy).
//
// The thread reports three ways (start, takt done, end). Each report runs on the main
// thread while the worker waits; how it gets there is the dispatcher's business: the
// GUI installs one that hands the call over by a blocking queued call, headless runs
// use the default, which runs the report in place under a lock.
#include <QString>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "PocitejDataUnit.h"

// What the reports do. The default does what the reports do to the data (takt flags,
// view ranges, the hidden axis's measuring tool); the main window derives from it,
// calls the base and adds its command and menu updates.
class PocitejReports {
public:
    virtual ~PocitejReports() = default;
    // Start: the requested takts are no longer drawable.
    virtual void start(bool vsechnyTakty, int takt);
    // Takt done: the takt is drawable again; the shown takt gets its view reset and its
    // point sizes and moving counts for the zoom that reset leaves.
    virtual void taktDone(int takt);
    // End (also after a failure): the shown takt's sizes are redone for the zoom in force
    // (the view may have zoomed after the run sized them). `zprava` is what went wrong,
    // empty when nothing did; the thread shows it after this call.
    virtual void end(const QString& zprava);
};
// The reports in force (the default until the program installs its own, not owned).
PocitejReports& pocitejReports();
void setPocitejReports(PocitejReports* r);

// Runs a report on the main thread and returns when it has run.
class PocitejDispatcher {
public:
    virtual ~PocitejDispatcher() = default;
    virtual void naHlavnimVlakne(const std::function<void()>& f) = 0;
};
// Headless: runs the call in place, one report at a time.
class PrimyDispatcher : public PocitejDispatcher {
public:
    void naHlavnimVlakne(const std::function<void()>& f) override;
};
// With a running Qt event loop: the call goes to the application's thread as an event,
// and the worker waits until it has run (a blocking queued call whose hand-over both
// ways the thread checker can follow). Create it on the main thread, with the
// application. Once the application is gone (or goes with a report still queued), a
// report from another thread is dropped: it never runs on the worker.
class FrontaDispatcher : public PocitejDispatcher {
public:
    FrontaDispatcher();
    ~FrontaDispatcher() override;
    FrontaDispatcher(const FrontaDispatcher&) = delete;
    FrontaDispatcher& operator=(const FrontaDispatcher&) = delete;
    void naHlavnimVlakne(const std::function<void()>& f) override;

private:
    std::mutex m_;
    QObject* prijemce_ = nullptr;  // lives on the main thread, a child of the application; runs the calls
    QThread* hlavni_ = nullptr;    // the thread whose own calls run in place
};
void setPocitejDispatcher(PocitejDispatcher* d);  // nullptr restores the headless one
// The dispatcher in force; the locating worker reports through it too.
PocitejDispatcher& pocitejDispatcher();

// The view reset of the takt-done report for the shown takt: view ranges by the layout
// of the settings, and the range of the measuring tool of the hidden axis.
void ObnovPohledPoVypoctu(VM_Rec& vm, int takt);

// One request: its flags and takt choice.
struct PozadavekVypoctu {
    PocitejFlags flags;
    bool vsechnyTakty = true;
    int takt = 0;
    bool nastavPocatek = false;
    // The zoom of the view when the request is made. The worker never reads the view's
    // zoom itself (the view keeps zooming on the main thread while it runs): it starts
    // from this copy and takes the zoom in force again inside each report's hand-over.
    float zoomH = 1.0f;
};

class TPocitejThreadClass : public QThread {
public:
    explicit TPocitejThreadClass(const PozadavekVypoctu& p);

    bool C_ALL_Takt() const { return FC_ALL_Takt; }
    int C_Takt() const { return FC_Takt; }
    bool C_Nastav_Pocatek() const { return FC_Nastav_Pocatek; }
    bool Z_Vypocet() const { return FZ_Vypocet; }
    uint8_t Z_Typ_Vypocet() const { return FZ_Typ_Vypocet; }
    int Z_Takt() const { return FZ_Takt; }

protected:
    void run() override;

private:
    void Execute(const PozadavekVypoctu& p);
    void HlaseniVypoctu();

    PozadavekVypoctu pozadavek_;
    bool FC_ALL_Takt = true;
    int FC_Takt = 0;  // takt numbers are not limited to 0..255
    bool FC_Nastav_Pocatek = false;
    bool FZ_Vypocet = false;
    uint8_t FZ_Typ_Vypocet = 0;  // 1 start, 0 takt done, 2 end
    int FZ_Takt = 0;
    QString zprava_;  // the end report's message
    // The zoom the next takt's point sizes and moving counts are for: the request's copy,
    // then after every report the view's zoom as that report left it.
    float zoomVypoctu_ = 1.0f;
};

// The message of a worker thread that the system refused to start (%1: what it would do).
extern const QString kVlaknoNespusteno;

// The recomputation request. The caller sets the four request flags of Stav_VM first.
// Refused with a warning when no data is loaded or the data set is a drawing set.
void SpustPocitejData(bool C_ALL_Takt, int C_Takt, bool C_Nastav_Pocatek);
// True from a request until its run (and any queued run) has sent its end report.
bool PocitejDataBezi();
// Waits until the runs have ended, processing events on the main thread meanwhile.
void CekejNaPocitejData();
// Drops a queued request, stops the running one after its current step and waits for
// it: the close road and the exit call it before the data set goes away.
void ZastavPocitejData();
