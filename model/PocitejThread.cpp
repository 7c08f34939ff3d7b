#include "PocitejThread.h"

#include "FreeAZamerUnit.h"

#include <QCoreApplication>
#include <QEvent>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "CteNastaveniUnit.h"
#include "KonecUnit.h"
#include "SouboryUnit.h"
#include "TypyUnit.h"
#include "VelikostiBoduUnit.h"
#include "errors.h"
#include "numeric.h"
#include "ui_callbacks.h"

namespace {

PocitejReports g_vychoziHlaseni;
PocitejReports* g_hlaseni = &g_vychoziHlaseni;
PrimyDispatcher g_primy;
PocitejDispatcher* g_dispatcher = &g_primy;
std::mutex g_primyMutex;

// The worker and its queue.
std::mutex g_mutex;
TPocitejThreadClass* g_vlakno = nullptr;  // the most recent worker (owned here)
bool g_bezi = false;
std::optional<PozadavekVypoctu> g_fronta;
std::atomic<bool> g_zastav{false};

// Where two threads meet through Qt's event queue, which the thread checker cannot see.
#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);
void predej(const void* kde) { __tsan_release(const_cast<void*>(kde)); }
void prevezmi(const void* kde) { __tsan_acquire(const_cast<void*>(kde)); }
#else
void predej(const void*) {}
void prevezmi(const void*) {}
#endif

bool naHlavnimVlakne() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void slouc(PozadavekVypoctu& a, const PozadavekVypoctu& b) {
    a.flags.Polohy |= b.flags.Polohy;
    a.flags.Amplitudy |= b.flags.Amplitudy;
    a.flags.Body |= b.flags.Body;
    a.flags.Oblasti |= b.flags.Oblasti;
    if (a.vsechnyTakty || b.vsechnyTakty || a.takt != b.takt) a.vsechnyTakty = true;
    a.nastavPocatek = a.nastavPocatek || b.nastavPocatek;
    a.zoomH = b.zoomH;  // the latest view
}

void uklidVlakno() {
    // Called with g_mutex free and no run going on.
    TPocitejThreadClass* t = nullptr;
    {
        std::lock_guard<std::mutex> l(g_mutex);
        t = g_vlakno;
        g_vlakno = nullptr;
    }
    if (t) {
        t->wait();
        delete t;
    }
}

// At exit a worker that nobody stopped is stopped here (headless reports only).
struct KonecProgramu {
    ~KonecProgramu() {
        g_zastav = true;
        std::lock_guard<std::mutex> l(g_mutex);
        if (g_vlakno && g_vlakno->wait(5000)) delete g_vlakno;
        g_vlakno = nullptr;
    }
} g_konec;

}  // namespace

// ---------------------------------------------------------------- reports

const QString kVlaknoNespusteno = QStringLiteral(
    "%1 nelze spustit: systém nedovolil spustit další vlákno programu (nedostatek paměti nebo omezení počtu "
    "procesů). Zavřete jiné programy a zkuste to znovu.");

PocitejReports& pocitejReports() { return *g_hlaseni; }
void setPocitejReports(PocitejReports* r) { g_hlaseni = r ? r : &g_vychoziHlaseni; }

void PrimyDispatcher::naHlavnimVlakne(const std::function<void()>& f) {
    std::lock_guard<std::mutex> l(g_primyMutex);
    f();
}

namespace {

// A report for the main thread, and how its worker learns that it has run or never will.
struct CekaniNaHlaseni {
    std::mutex m;
    std::condition_variable cv;
    bool hotovo = false;
};
QEvent::Type typUdalostiHlaseni() {
    static const QEvent::Type t = QEvent::Type(QEvent::registerEventType());
    return t;
}
// The worker goes on when its event goes, whether it ran or was dropped unrun (its
// receiver, or the application with its queue, gone first).
struct UdalostHlaseni : QEvent {
    UdalostHlaseni(const std::function<void()>* f, CekaniNaHlaseni* c) : QEvent(typUdalostiHlaseni()), f(f), c(c) {}
    ~UdalostHlaseni() override {
        // Told under the lock: once it sees the flag the worker may leave, and `c` with it.
        std::lock_guard<std::mutex> l(c->m);
        c->hotovo = true;
        c->cv.notify_one();
    }
    const std::function<void()>* f;
    CekaniNaHlaseni* c;
};

class PrijemceHlaseni : public QObject {
public:
    bool event(QEvent* e) override {
        // The event crossed over through Qt's queue, which the thread checker cannot see:
        // take over what the worker wrote before it posted the event, before reading it.
        prevezmi(e);
        if (e->type() != typUdalostiHlaseni()) return QObject::event(e);
        (*static_cast<UdalostHlaseni*>(e)->f)();
        return true;
    }
};

}  // namespace

FrontaDispatcher::FrontaDispatcher() : prijemce_(new PrijemceHlaseni) {
    // The receiver goes with the application: no report outlives it, and none is then
    // run anywhere else.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        prijemce_->moveToThread(app->thread());
        prijemce_->setParent(app);
    }
    hlavni_ = prijemce_->thread();
    QObject::connect(prijemce_, &QObject::destroyed, [this] {
        std::lock_guard<std::mutex> l(m_);
        prijemce_ = nullptr;
    });
}

FrontaDispatcher::~FrontaDispatcher() {
    QObject* p = nullptr;
    {
        std::lock_guard<std::mutex> l(m_);
        p = prijemce_;
    }
    delete p;
}

void FrontaDispatcher::naHlavnimVlakne(const std::function<void()>& f) {
    if (QThread::currentThread() == hlavni_) {
        f();
        return;
    }
    CekaniNaHlaseni c;
    {
        std::lock_guard<std::mutex> l(m_);
        // The application has ended: no main thread will run it, and a report never runs
        // on the worker (it would touch the windows' objects from the wrong thread, or
        // after they are gone). Dropped.
        if (!prijemce_) return;
        auto* u = new UdalostHlaseni(&f, &c);
        // Everything the worker wrote so far goes over with the event.
        predej(u);
        QCoreApplication::postEvent(prijemce_, u);
    }
    std::unique_lock<std::mutex> l(c.m);
    c.cv.wait(l, [&c] { return c.hotovo; });
}

void setPocitejDispatcher(PocitejDispatcher* d) { g_dispatcher = d ? d : &g_primy; }
PocitejDispatcher& pocitejDispatcher() { return *g_dispatcher; }

void PocitejReports::start(bool vsechnyTakty, int takt) {
    if (VM_Data.empty()) return;
    VM_Rec& vm = aktualniVM();
    int prvni, posledni;
    rozsahTaktu(vm, vsechnyTakty, takt, prvni, posledni);
    for (int k = prvni; k <= posledni; ++k) vm.Offset8->Peak_Channels[size_t(k)].Spoctena_Data = false;
}

void PocitejReports::taktDone(int takt) {
    if (VM_Data.empty()) return;
    VM_Rec& vm = aktualniVM();
    if (!vm.Offset8 || takt < 0 || size_t(takt) >= vm.Offset8->Peak_Channels.size()) return;
    vm.Offset8->Peak_Channels[size_t(takt)].Spoctena_Data = true;
    if (vm.Offset1.Channel_Show == takt) {
        ObnovPohledPoVypoctu(vm, takt);
        spoctiVelikostiBodu(vm);
    }
}

void PocitejReports::end(const QString& zprava) {
    (void)zprava;
    if (VM_Data.empty()) return;
    spoctiVelikostiBodu(aktualniVM());
}

void ObnovPohledPoVypoctu(VM_Rec& vm, int takt) {
    Window_Data_Rec& w = vm.Offset1;
    const Peak_Channels_rec& tk = vm.Offset8->Peak_Channels.at(size_t(takt));
    const long double sx = vm.Offset8->Scan_start_x, sy = vm.Offset8->Scan_start_y;
    const long double Cw = w.Viewport[0][0], Ch = w.Viewport[0][1];
    const long double Bw = w.Viewport[1][0], Bh = w.Viewport[1][1];
    const long double Dw = w.Viewport[2][0], Dh = w.Viewport[2][1];
    auto R = [](long double v) { return float(num::Round<int64_t>(v)); };
    const uint8_t typ = Nastaveni.Typ_Zobrazeni;
    if (typ < 1 || typ > 4) return;
    w.ZoomH = Nastaveni.Vychozi_Zoom;
    const long double Z = w.ZoomH;
    switch (typ) {
        case 1:
            w.MINX = R(sx), w.MAXX = R(Cw * Z + sx);
            w.MINY = R(sy - Ch * Z / 4), w.MAXY = R(sy - Ch * Z / 4 + Ch * Z);
            w.MINZ = 0, w.MAXZ = R(Dw * Z);
            break;
        case 2:
            w.MINX = R(sx), w.MAXX = R(Bw * Z + sx);
            w.MINY = R(tk.aMinY), w.MAXY = R(tk.aMaxY);
            w.MINZ = 0, w.MAXZ = R(Bh * Z);
            break;
        case 3:
            w.MINX = R(sx), w.MAXX = R(Cw * Z + sx);
            w.MINY = R(sy - Ch * Z / 4), w.MAXY = R(sy - Ch * Z / 4 + Ch * Z);
            w.MINZ = R(tk.aMinZ), w.MAXZ = R(tk.aMaxZ);
            break;
        case 4:
            w.MINX = R(tk.aMinX), w.MAXX = R(tk.aMaxX);
            w.MINY = R(sy - Dh * Z / 4), w.MAXY = R(sy - Dh * Z / 4 + Dh * Z);
            // The D window's width itself, not scaled by the zoom.
            w.MINZ = R(tk.aMinZ), w.MAXZ = R(Dw);
            break;
    }
    Promene_Ovladani_2_Rec& o = Ovladani_2;
    switch (typ) {
        case 2:
            o.Mereni_Y = true, o.Mereni_Y1 = false, o.Mereni_Y2 = false;
            o.Mereni_SY1 = w.MINY, o.Mereni_SY2 = w.MAXY;
            break;
        case 3:
            o.Mereni_Z = true, o.Mereni_Z1 = false, o.Mereni_Z2 = false;
            o.Mereni_SZ1 = w.MINZ, o.Mereni_SZ2 = w.MAXZ;
            break;
        case 4:
            o.Mereni_X = true, o.Mereni_X1 = false, o.Mereni_X2 = false;
            o.Mereni_SX1 = w.MINX, o.Mereni_SX2 = w.MAXX;
            break;
        default: break;
    }
}

// ---------------------------------------------------------------- the thread

TPocitejThreadClass::TPocitejThreadClass(const PozadavekVypoctu& p)
    : pozadavek_(p), FC_ALL_Takt(p.vsechnyTakty), FC_Takt(p.takt), FC_Nastav_Pocatek(p.nastavPocatek) {}

void TPocitejThreadClass::HlaseniVypoctu() {
    g_dispatcher->naHlavnimVlakne([this] {
        // Nothing thrown by a report may reach the event loop.
        try {
            switch (FZ_Typ_Vypocet) {
                case 1: g_hlaseni->start(FC_ALL_Takt, FC_Takt); break;
                case 0: g_hlaseni->taktDone(FZ_Takt); break;
                case 2:
                    g_hlaseni->end(zprava_);
                    if (!zprava_.isEmpty()) ui().message(MessageKind::Warning, QString(), zprava_);
                    break;
                default: break;
            }
        } catch (const ProgramError& e) {
            ui().message(MessageKind::Error, QStringLiteral("Chyba"), e.message());
        } catch (const std::exception& e) {
            ui().message(MessageKind::Error, QStringLiteral("Chyba"), QString::fromLocal8Bit(e.what()));
        }
        Stav_VM.Vypocet = FZ_Vypocet;
        // The zoom the next takt is sized for: the one in force once this report has run
        // (the shown takt's report resets it, the view's steps change it meanwhile). Read
        // here, in the hand-over, while the worker waits, never by the worker itself.
        if (!VM_Data.empty()) zoomVypoctu_ = aktualniVM().Offset1.ZoomH;
    });
}

void TPocitejThreadClass::run() {
    for (;;) {
        Execute(pozadavek_);
        std::lock_guard<std::mutex> l(g_mutex);
        if (!g_fronta || g_zastav) {
            g_fronta.reset();
            g_bezi = false;
            return;
        }
        pozadavek_ = *g_fronta;
        g_fronta.reset();
        FC_ALL_Takt = pozadavek_.vsechnyTakty;
        FC_Takt = pozadavek_.takt;
        FC_Nastav_Pocatek = pozadavek_.nastavPocatek;
    }
}

void TPocitejThreadClass::Execute(const PozadavekVypoctu& p) {
    zprava_.clear();
    zoomVypoctu_ = p.zoomH;
    // The run's own flags stand in Stav_VM while it works.
    Stav_VM.Pocitej_Polohy = p.flags.Polohy;
    Stav_VM.Pocitej_Amplitudy = p.flags.Amplitudy;
    Stav_VM.Pocitej_Body = p.flags.Body;
    Stav_VM.Pocitej_Oblasti = p.flags.Oblasti;

    FZ_Vypocet = true;
    FZ_Typ_Vypocet = 1;
    HlaseniVypoctu();

    ProblemyVypoctu problemy;
    try {
        VM_Rec& vm = aktualniVM();
        if (!vm.Offset8) throw ProgramError(QStringLiteral("Nejsou načtena žádná data pro provedení výpočtů."));
        SpoctiPocatekSkenu(vm.Offset4, *vm.Offset8);
        FC_Nastav_Pocatek = false;
        int prvni, posledni;
        rozsahTaktu(vm, FC_ALL_Takt, FC_Takt, prvni, posledni);
        auto& takty = vm.Offset8->Peak_Channels;
        for (int k = prvni; k <= posledni; ++k)
            if (takty[size_t(k)].Ma_Data) pripravTakt(takty[size_t(k)], p.flags);
        const uint16_t mpVersion = SOUB_MP.MP_Version;
        for (int k = prvni; k <= posledni; ++k) {
            if (g_zastav) break;
            if (!pocitejTakt(vm, k, p.flags, mpVersion, zoomVypoctu_, problemy, &g_zastav)) break;
            FZ_Vypocet = true;
            FZ_Typ_Vypocet = 0;
            FZ_Takt = k;
            HlaseniVypoctu();
        }
        zprava_ = problemy.zprava();
    } catch (const std::bad_alloc&) {
        zprava_ = QStringLiteral("Přepočet dat byl přerušen: nedostatek paměti.");
    } catch (const ProgramError& e) {
        zprava_ = QStringLiteral("Přepočet dat byl přerušen: %1").arg(e.message());
    } catch (const std::exception& e) {
        zprava_ = QStringLiteral("Přepočet dat byl přerušen: %1").arg(QString::fromLocal8Bit(e.what()));
    }

    Stav_VM.Pocitej_Polohy = false;
    Stav_VM.Pocitej_Amplitudy = false;
    Stav_VM.Pocitej_Body = false;
    Stav_VM.Pocitej_Oblasti = false;
    FZ_Vypocet = false;
    FZ_Typ_Vypocet = 2;
    HlaseniVypoctu();
}

// ---------------------------------------------------------------- the request

void SpustPocitejData(bool C_ALL_Takt, int C_Takt, bool C_Nastav_Pocatek) {
    // Once the end has begun no run starts: its reports would come to windows that are
    // going, and the end would have to wait for it.
    if (KonecZacal()) return;
    if (VM_Data.empty()) {
        ui().message(MessageKind::Warning, QString(), QStringLiteral("Nejsou načtena žádná data pro provedení výpočtů."));
        return;
    }
    const VM_Rec& vm = aktualniVM();
    if (!vm.Offset1.Data || !vm.Offset4.Data || !vm.Offset8 || !vm.Offset8->Data || vm.Offset1.Channel_Show < 0) {
        ui().message(MessageKind::Warning, QString(), QStringLiteral("Nejsou načtena žádná data pro provedení výpočtů."));
        return;
    }
    if (vm.Offset0.Type_File != 1) {
        ui().message(MessageKind::Warning, QString(),
                     QStringLiteral("Pracujete se souborem typu .drw. Pro tento typ souboru není možno přepočítat data."));
        return;
    }

    // A locating run reads the arrays the recomputation rewrites.
    ZastavFreeAZamer();

    PozadavekVypoctu p;
    p.flags.Polohy = Stav_VM.Pocitej_Polohy;
    p.flags.Amplitudy = Stav_VM.Pocitej_Amplitudy;
    p.flags.Body = Stav_VM.Pocitej_Body;
    p.flags.Oblasti = Stav_VM.Pocitej_Oblasti;
    p.vsechnyTakty = C_ALL_Takt;
    p.takt = C_Takt;
    p.nastavPocatek = C_Nastav_Pocatek;
    p.zoomH = vm.Offset1.ZoomH;

    {
        std::lock_guard<std::mutex> l(g_mutex);
        if (g_bezi) {
            if (g_fronta) slouc(*g_fronta, p);
            else g_fronta = p;
            return;
        }
    }
    uklidVlakno();
    {
        std::lock_guard<std::mutex> l(g_mutex);
        g_zastav = false;
        g_bezi = true;
        g_vlakno = new TPocitejThreadClass(p);
        g_vlakno->start(QThread::LowPriority);
        // A thread the system refuses to start never runs and never reports: nothing
        // would end the run that waits for it.
        if (g_vlakno->isRunning() || g_vlakno->isFinished()) return;
        delete g_vlakno;
        g_vlakno = nullptr;
        g_bezi = false;
    }
    ui().message(MessageKind::Warning, QString(), kVlaknoNespusteno.arg(QStringLiteral("Přepočet dat")));
}

bool PocitejDataBezi() {
    std::lock_guard<std::mutex> l(g_mutex);
    return g_bezi;
}

void CekejNaPocitejData() {
    for (;;) {
        if (!PocitejDataBezi()) break;
        // A report waiting for the main thread runs from here.
        if (naHlavnimVlakne()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    uklidVlakno();
}

void ZastavPocitejData() {
    {
        std::lock_guard<std::mutex> l(g_mutex);
        g_fronta.reset();
        if (g_bezi) g_zastav = true;
    }
    CekejNaPocitejData();
    g_zastav = false;
}
