// The recomputation request and its worker thread: refusals, the order of the
// reports, the request flags, what each report does to the data, one run at a time
// with a queued request, failures and stopping.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <atomic>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include "KonecUnit.h"
#include "PocitejThread.h"
#include "TypyUnit.h"
#include "errors.h"
#include "recompute_fixture.h"
#include "ui_callbacks.h"

namespace {

// Records the reports; can hold the worker in its start report.
class ZaznamHlaseni : public PocitejReports {
public:
    void start(bool vsechny, int takt) override {
        std::unique_lock<std::mutex> l(m);
        zaznam.push_back(QStringLiteral("start %1 %2").arg(vsechny).arg(takt));
        vypocetPriStartu = Stav_VM.Vypocet;
        flagyPriStartu = QStringLiteral("%1%2%3%4")
                             .arg(int(Stav_VM.Pocitej_Polohy))
                             .arg(int(Stav_VM.Pocitej_Amplitudy))
                             .arg(int(Stav_VM.Pocitej_Body))
                             .arg(int(Stav_VM.Pocitej_Oblasti));
        vsechnyFlagy << flagyPriStartu;
        vStartu = true;
        cv.notify_all();
        cv.wait(l, [this] { return !drzet; });
        l.unlock();
        PocitejReports::start(vsechny, takt);
    }
    void taktDone(int takt) override {
        PocitejReports::taktDone(takt);
        std::lock_guard<std::mutex> l(m);
        zaznam.push_back(QStringLiteral("takt %1").arg(takt));
        vypocetPoTaktu = Stav_VM.Vypocet;
        if (hodit) throw FileFormatError(QStringLiteral("chyba v hlášení"));
    }
    void end(const QString& zprava) override {
        PocitejReports::end(zprava);
        std::lock_guard<std::mutex> l(m);
        zaznam.push_back(QStringLiteral("end"));
        koncovaZprava = zprava;
    }
    void pust() {
        std::lock_guard<std::mutex> l(m);
        drzet = false;
        cv.notify_all();
    }
    void cekejNaStart() {
        std::unique_lock<std::mutex> l(m);
        cv.wait(l, [this] { return vStartu; });
    }

    std::mutex m;
    std::condition_variable cv;
    bool drzet = false;
    bool vStartu = false;
    bool hodit = false;
    QStringList zaznam;
    QStringList vsechnyFlagy;
    QString flagyPriStartu;
    QString koncovaZprava;
    bool vypocetPriStartu = false;
    bool vypocetPoTaktu = false;
};

class RecomputeThread : public ::testing::Test {
protected:
    void SetUp() override {
        rfx::vychoziNastaveni();
        rfx::urovneLog();
        recordingUi().messages.clear();
        setPocitejReports(&hlaseni);
        Ovladani_2 = Promene_Ovladani_2_Rec{};
    }
    void TearDown() override {
        ZastavPocitejData();
        setPocitejReports(nullptr);
        setPocitejDispatcher(nullptr);
    }
    // Three takts, takt 1 without data.
    VM_Rec& tritakty() {
        VM_Rec& vm = rfx::novyVM(3);
        rfx::pridejBod(rfx::takt(0), 10, 20, 3000, 60);
        rfx::pridejBod(rfx::takt(0), 30, 40, 5000, 70);
        rfx::pridejBod(rfx::takt(2), 110, 20, 1000, 80);
        return vm;
    }
    void vsechnyFlagy(bool v = true) {
        Stav_VM.Pocitej_Polohy = v;
        Stav_VM.Pocitej_Amplitudy = v;
        Stav_VM.Pocitej_Body = v;
        Stav_VM.Pocitej_Oblasti = v;
    }
    QStringList zpravy() {
        QStringList z;
        for (const auto& m : recordingUi().messages) z << m.text;
        return z;
    }
    ZaznamHlaseni hlaseni;
};

}  // namespace

TEST_F(RecomputeThread, RefusalsStartNoThread) {
    struct {
        const char* nazev;
        std::function<void(VM_Rec&)> pokazit;
        const char* zprava;
    } pripady[] = {
        {"view part not valid", [](VM_Rec& vm) { vm.Offset1.Data = false; },
         "Nejsou načtena žádná data pro provedení výpočtů."},
        {"header not valid", [](VM_Rec& vm) { vm.Offset4.Data = false; },
         "Nejsou načtena žádná data pro provedení výpočtů."},
        {"no pulse-echo data", [](VM_Rec& vm) { vm.Offset8->Data = false; },
         "Nejsou načtena žádná data pro provedení výpočtů."},
        {"no shown takt", [](VM_Rec& vm) { vm.Offset1.Channel_Show = -1; },
         "Nejsou načtena žádná data pro provedení výpočtů."},
        {"drawing set, no data wins", [](VM_Rec& vm) { vm.Offset0.Type_File = 2, vm.Offset1.Channel_Show = -1; },
         "Nejsou načtena žádná data pro provedení výpočtů."},
        {"drawing set", [](VM_Rec& vm) { vm.Offset0.Type_File = 2; },
         "Pracujete se souborem typu .drw. Pro tento typ souboru není možno přepočítat data."},
    };
    for (const auto& c : pripady) {
        SCOPED_TRACE(c.nazev);
        recordingUi().messages.clear();
        VM_Rec& vm = tritakty();
        c.pokazit(vm);
        vsechnyFlagy();
        SpustPocitejData(true, 0, true);
        EXPECT_FALSE(PocitejDataBezi());
        CekejNaPocitejData();
        ASSERT_EQ(recordingUi().messages.size(), 1u);
        EXPECT_EQ(recordingUi().messages[0].kind, MessageKind::Warning);
        EXPECT_EQ(recordingUi().messages[0].text, QString::fromUtf8(c.zprava));
        EXPECT_TRUE(hlaseni.zaznam.isEmpty());
        EXPECT_TRUE(rfx::takt(0).RE_Position.empty());
    }
}

TEST_F(RecomputeThread, FullRunReportsInOrderAndClearsTheFlags) {
    tritakty();
    vsechnyFlagy();
    SpustPocitejData(true, 0, true);
    CekejNaPocitejData();
    EXPECT_EQ(hlaseni.zaznam, (QStringList{"start 1 0", "takt 0", "takt 1", "takt 2", "end"}));
    EXPECT_EQ(hlaseni.flagyPriStartu, "1111");
    EXPECT_FALSE(hlaseni.vypocetPriStartu);  // Vypocet follows the report, set after it
    EXPECT_TRUE(hlaseni.vypocetPoTaktu);
    EXPECT_FALSE(Stav_VM.Vypocet);
    EXPECT_FALSE(Stav_VM.Pocitej_Polohy || Stav_VM.Pocitej_Amplitudy || Stav_VM.Pocitej_Body ||
                 Stav_VM.Pocitej_Oblasti);
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(rfx::takt(k).Spoctena_Data) << k;
    // Takt 0: (10, 20, 30) and (30, 40, 50); takt 1 has no data and no arrays.
    ASSERT_EQ(rfx::takt(0).RE_Position.size(), 2u);
    EXPECT_EQ(rfx::takt(0).RE_Position[1].Z, 50);
    EXPECT_EQ(rfx::takt(0).RE_Amplitude[1], 70);
    EXPECT_EQ(rfx::takt(0).VE_Bodu[1], 1.0f);  // size 2 / 2
    EXPECT_EQ(rfx::takt(0).NON_Oblasti, 1u);
    EXPECT_TRUE(rfx::takt(1).RE_Position.empty());
    EXPECT_EQ(rfx::takt(1).NON_Oblasti, 0u);
    EXPECT_EQ(rfx::takt(2).aMinX, 110.0f);
    EXPECT_TRUE(zpravy().isEmpty());
    EXPECT_EQ(hlaseni.koncovaZprava, QString());
}

TEST_F(RecomputeThread, SingleTaktWithoutDataOnlyReports) {
    tritakty();
    for (int k = 0; k < 3; ++k) rfx::takt(k).Spoctena_Data = true;
    vsechnyFlagy();
    SpustPocitejData(false, 1, false);
    CekejNaPocitejData();
    EXPECT_EQ(hlaseni.zaznam, (QStringList{"start 0 1", "takt 1", "end"}));
    EXPECT_TRUE(rfx::takt(0).RE_Position.empty());
    EXPECT_TRUE(rfx::takt(1).Spoctena_Data);
}

TEST_F(RecomputeThread, StartReportClearsOnlyTheRequestedTakts) {
    tritakty();
    for (int k = 0; k < 3; ++k) rfx::takt(k).Spoctena_Data = true;
    hlaseni.drzet = true;
    vsechnyFlagy();
    SpustPocitejData(false, 2, false);
    hlaseni.cekejNaStart();
    // The base start report runs after the hold; check right after it.
    hlaseni.pust();
    CekejNaPocitejData();
    EXPECT_TRUE(rfx::takt(0).Spoctena_Data);
    EXPECT_TRUE(rfx::takt(2).Spoctena_Data);
    EXPECT_EQ(hlaseni.zaznam, (QStringList{"start 0 2", "takt 2", "end"}));

    PocitejReports base;
    base.start(false, 2);
    EXPECT_TRUE(rfx::takt(0).Spoctena_Data);
    EXPECT_TRUE(rfx::takt(1).Spoctena_Data);
    EXPECT_FALSE(rfx::takt(2).Spoctena_Data);
    base.start(true, 0);
    EXPECT_FALSE(rfx::takt(0).Spoctena_Data);
    EXPECT_FALSE(rfx::takt(1).Spoctena_Data);
}

TEST_F(RecomputeThread, NoFlagsStillRebuildsDepthTablesAndReports) {
    tritakty();
    vsechnyFlagy();
    SpustPocitejData(true, 0, true);
    CekejNaPocitejData();
    auto& tk = rfx::takt(0);
    const Position pred = tk.RE_Position[0];
    tk.OR_Position[0] = Position{999, 999, 999};
    tk.OR_DAC.DAC_Data = true;
    tk.OR_DAC.DR_DAC_Data = {{10, 3}};
    tk.OR_DAC.NON_Point = 1;
    vsechnyFlagy(false);
    hlaseni.zaznam.clear();
    SpustPocitejData(true, 0, false);
    CekejNaPocitejData();
    EXPECT_EQ(hlaseni.zaznam, (QStringList{"start 1 0", "takt 0", "takt 1", "takt 2", "end"}));
    EXPECT_EQ(hlaseni.flagyPriStartu, "0000");
    EXPECT_EQ(tk.RE_Position[0].X, pred.X);  // positions not requested: kept
    EXPECT_EQ(tk.aMaxX, 30.0f);
    ASSERT_EQ(tk.OR_DAC.HL_DAC_Data.size(), 1u);
    EXPECT_EQ(tk.OR_DAC.HL_DAC_Data[0].Hloubka, 10.0f);
}

TEST_F(RecomputeThread, NoTaktsGivesStartAndEnd) {
    VM_Rec& vm = rfx::novyVM(0);
    vm.Offset4.Coordinate_x = 12;
    vsechnyFlagy();
    SpustPocitejData(true, 0, true);
    CekejNaPocitejData();
    EXPECT_EQ(hlaseni.zaznam, (QStringList{"start 1 0", "end"}));
    EXPECT_EQ(vm.Offset8->Scan_start_x, 12.0f);  // the scan start is computed on every run
}

TEST_F(RecomputeThread, ShownTaktGetsItsViewReset) {
    VM_Rec& vm = tritakty();
    vm.Offset1.Channel_Show = 2;
    vm.Offset1.Viewport = {{{400, 300}, {400, 200}, {200, 300}}};
    vm.Offset1.MINX = -1;
    Nastaveni.Typ_Zobrazeni = 2;
    Nastaveni.Vychozi_Zoom = 0.5f;
    vsechnyFlagy();
    SpustPocitejData(false, 0, false);  // takt 0 is not shown: no view change
    CekejNaPocitejData();
    EXPECT_EQ(vm.Offset1.MINX, -1.0f);
    EXPECT_EQ(vm.Offset1.ZoomH, 1.0f);
    EXPECT_FALSE(Ovladani_2.Mereni_Y);

    vsechnyFlagy();
    SpustPocitejData(false, 2, false);
    CekejNaPocitejData();
    // Takt 2: one peak at (110, 20, 10); layout 2 (B): X from the scan start 0 to
    // Bw * Z = 400 * 0.5 = 200; Y the takt's bounds 20..20; Z from 0 to Bh * Z = 100.
    EXPECT_EQ(vm.Offset1.ZoomH, 0.5f);
    EXPECT_EQ(vm.Offset1.MINX, 0.0f);
    EXPECT_EQ(vm.Offset1.MAXX, 200.0f);
    EXPECT_EQ(vm.Offset1.MINY, 20.0f);
    EXPECT_EQ(vm.Offset1.MAXY, 20.0f);
    EXPECT_EQ(vm.Offset1.MINZ, 0.0f);
    EXPECT_EQ(vm.Offset1.MAXZ, 100.0f);
    EXPECT_TRUE(Ovladani_2.Mereni_Y);
    EXPECT_FALSE(Ovladani_2.Mereni_Y1 || Ovladani_2.Mereni_Y2);
    EXPECT_EQ(Ovladani_2.Mereni_SY1, 20.0f);
    EXPECT_EQ(Ovladani_2.Mereni_SY2, 20.0f);
}

TEST_F(RecomputeThread, ViewResetByLayout) {
    VM_Rec& vm = tritakty();
    vm.Offset8->Scan_start_x = 10;
    vm.Offset8->Scan_start_y = 5;
    auto& tk = rfx::takt(0);
    tk.aMinX = 1.5f, tk.aMaxX = 80.4f, tk.aMinY = -3.5f, tk.aMaxY = 7.5f, tk.aMinZ = 2.5f, tk.aMaxZ = 40.6f;
    vm.Offset1.Viewport = {{{401, 301}, {402, 202}, {203, 303}}};
    Nastaveni.Vychozi_Zoom = 0.5f;
    struct {
        uint8_t typ;
        float minx, maxx, miny, maxy, minz, maxz;
    } pripady[] = {
        // 1: X 10 .. 401*0.5 + 10 = 210.5 -> 210; Y 5 - 301*0.5/4 = -32.625 -> -33,
        //    -32.625 + 150.5 = 117.875 -> 118; Z 0 .. 203*0.5 = 101.5 -> 102.
        {1, 10, 210, -33, 118, 0, 102},
        // 2: X 10 .. 402*0.5 + 10 = 211; Y bounds -3.5 -> -4, 7.5 -> 8; Z 0 .. 202*0.5 = 101.
        {2, 10, 211, -4, 8, 0, 101},
        // 3: as 1 for X and Y; Z bounds 2.5 -> 2, 40.6 -> 41.
        {3, 10, 210, -33, 118, 2, 41},
        // 4: X bounds 1.5 -> 2, 80.4 -> 80; Y 5 - 303*0.5/4 = -32.875 -> -33, +151.5 = 118.625 -> 119;
        //    Z from the bound 2.5 -> 2 to the D width 203 (not scaled).
        {4, 2, 80, -33, 119, 2, 203},
    };
    for (const auto& c : pripady) {
        SCOPED_TRACE(int(c.typ));
        Nastaveni.Typ_Zobrazeni = c.typ;
        Ovladani_2 = Promene_Ovladani_2_Rec{};
        ObnovPohledPoVypoctu(vm, 0);
        const auto& w = vm.Offset1;
        EXPECT_EQ(w.MINX, c.minx);
        EXPECT_EQ(w.MAXX, c.maxx);
        EXPECT_EQ(w.MINY, c.miny);
        EXPECT_EQ(w.MAXY, c.maxy);
        EXPECT_EQ(w.MINZ, c.minz);
        EXPECT_EQ(w.MAXZ, c.maxz);
        EXPECT_EQ(Ovladani_2.Mereni_Y, c.typ == 2);
        EXPECT_EQ(Ovladani_2.Mereni_Z, c.typ == 3);
        EXPECT_EQ(Ovladani_2.Mereni_X, c.typ == 4);
        if (c.typ == 3) {
            EXPECT_EQ(Ovladani_2.Mereni_SZ2, 41.0f);
        }
        if (c.typ == 4) {
            EXPECT_EQ(Ovladani_2.Mereni_SX1, 2.0f);
        }
    }
    // Another layout leaves the view as it is.
    Nastaveni.Typ_Zobrazeni = 5;
    vm.Offset1.ZoomH = 3;
    ObnovPohledPoVypoctu(vm, 0);
    EXPECT_EQ(vm.Offset1.ZoomH, 3.0f);
}

TEST_F(RecomputeThread, RequestDuringARunIsQueuedAndMerged) {
    tritakty();
    hlaseni.drzet = true;
    Stav_VM.Pocitej_Polohy = true;
    SpustPocitejData(false, 0, false);
    hlaseni.cekejNaStart();
    EXPECT_TRUE(PocitejDataBezi());
    // Two requests while the first run is held: one run follows with both merged.
    Stav_VM.Pocitej_Polohy = false;
    Stav_VM.Pocitej_Amplitudy = true;
    SpustPocitejData(false, 0, false);
    Stav_VM.Pocitej_Amplitudy = false;
    Stav_VM.Pocitej_Oblasti = true;
    SpustPocitejData(false, 2, false);
    EXPECT_TRUE(zpravy().isEmpty());
    hlaseni.pust();
    CekejNaPocitejData();
    EXPECT_EQ(hlaseni.zaznam, (QStringList{"start 0 0", "takt 0", "end", "start 1 0", "takt 0", "takt 1", "takt 2",
                                           "end"}));
    EXPECT_EQ(hlaseni.vsechnyFlagy, (QStringList{"1000", "0101"}));
    EXPECT_FALSE(Stav_VM.Pocitej_Oblasti);
    EXPECT_FALSE(Stav_VM.Vypocet);
}

// Once the program's end has begun, no run starts: neither a new one nor one queued behind
// a run under way. The run under way ends as it would; nothing is said and no data changes.
TEST_F(RecomputeThread, NoRunStartsOnceTheEndHasBegun) {
    struct KonecZrusen {
        ~KonecZrusen() { ZrusKonec(); }
    } zrus;
    for (const bool behem : {false, true}) {
        SCOPED_TRACE(behem ? "a run under way" : "no run");
        hlaseni.zaznam.clear();
        hlaseni.vStartu = false;
        recordingUi().messages.clear();
        ZrusKonec();
        tritakty();
        vsechnyFlagy();
        if (behem) {
            hlaseni.drzet = true;
            SpustPocitejData(false, 2, false);
            hlaseni.cekejNaStart();
            ASSERT_TRUE(PocitejDataBezi());
        }
        ZacniKonec();
        vsechnyFlagy();
        SpustPocitejData(true, 0, true);
        if (!behem) EXPECT_FALSE(PocitejDataBezi());
        hlaseni.pust();
        CekejNaPocitejData();
        EXPECT_FALSE(PocitejDataBezi());
        if (behem) {
            EXPECT_EQ(hlaseni.zaznam, (QStringList{"start 0 2", "takt 2", "end"}));
        } else {
            EXPECT_EQ(hlaseni.zaznam, QStringList());
        }
        EXPECT_TRUE(zpravy().isEmpty());
        // Takt 0 was in no run: its arrays were never made.
        EXPECT_TRUE(rfx::takt(0).RE_Position.empty());
        EXPECT_FALSE(rfx::takt(0).Spoctena_Data);
    }
}

TEST_F(RecomputeThread, StopDropsTheQueuedRequest) {
    tritakty();
    hlaseni.drzet = true;
    vsechnyFlagy();
    SpustPocitejData(true, 0, false);
    hlaseni.cekejNaStart();
    vsechnyFlagy();
    SpustPocitejData(true, 0, false);
    // The start report is let go from the events the stop serves while it waits, so after
    // the stop has dropped the queued request and raised its flag.
    int argc = 1;
    char nazev[] = "recompute_thread_test";
    char* argv[] = {nazev, nullptr};
    QCoreApplication app(argc, argv);
    QMetaObject::invokeMethod(&app, [this] { hlaseni.pust(); }, Qt::QueuedConnection);
    ZastavPocitejData();
    EXPECT_FALSE(PocitejDataBezi());
    // One run only; stopped before its first takt, it still ends with its end report.
    EXPECT_EQ(hlaseni.zaznam, (QStringList{"start 1 0", "end"}));
    EXPECT_FALSE(Stav_VM.Vypocet);
}

TEST_F(RecomputeThread, FaultsAreReportedOnceAtTheEnd) {
    VM_Rec& vm = tritakty();
    vm.Offset4.VM_Channels_Data_Block[0].Digi_freq = 0;
    vm.Offset4.VM_Channels_Data_Block[2].Digi_freq = 0;
    rfx::takt(2).N_Step.clear();  // shorter than its peaks
    vsechnyFlagy();
    SpustPocitejData(true, 0, false);
    CekejNaPocitejData();
    EXPECT_EQ(hlaseni.zaznam.last(), "end");
    const QStringList z = zpravy();
    ASSERT_EQ(z.size(), 1);
    EXPECT_TRUE(z[0].contains(QStringLiteral("Takt 1: 2 bodů bez polohy – vzorkovací frekvence sondy je 0")));
    EXPECT_TRUE(z[0].contains(QStringLiteral("Takt 3: data bodů jsou neúplná")));
    EXPECT_EQ(hlaseni.koncovaZprava, z[0]);
    EXPECT_TRUE(rfx::takt(0).Spoctena_Data);
    EXPECT_EQ(rfx::takt(0).NON_Oblasti, 0u);  // no positions, no tiles
}

TEST_F(RecomputeThread, AReportThatThrowsDoesNotStopTheRun) {
    tritakty();
    hlaseni.hodit = true;
    vsechnyFlagy();
    SpustPocitejData(true, 0, false);
    CekejNaPocitejData();
    EXPECT_EQ(hlaseni.zaznam, (QStringList{"start 1 0", "takt 0", "takt 1", "takt 2", "end"}));
    EXPECT_EQ(zpravy().count(QStringLiteral("chyba v hlášení")), 3);
    EXPECT_FALSE(Stav_VM.Vypocet);
}

TEST_F(RecomputeThread, BlockingQueuedReportsRunOnTheMainThread) {
    int argc = 1;
    char nazev[] = "recompute_thread_test";
    char* argv[] = {nazev, nullptr};
    QCoreApplication app(argc, argv);
    FrontaDispatcher fronta;
    setPocitejDispatcher(&fronta);

    class VlaknoHlaseni : public PocitejReports {
    public:
        void start(bool, int) override { hlavni &= QThread::currentThread() == QCoreApplication::instance()->thread(); }
        void taktDone(int t) override {
            PocitejReports::taktDone(t);
            hlavni &= QThread::currentThread() == QCoreApplication::instance()->thread();
            ++takty;
        }
        void end(const QString&) override { hlavni &= QThread::currentThread() == QCoreApplication::instance()->thread(); }
        bool hlavni = true;
        int takty = 0;
    } h;
    setPocitejReports(&h);
    tritakty();
    vsechnyFlagy();
    SpustPocitejData(true, 0, false);
    CekejNaPocitejData();  // pumps the events that carry the reports
    EXPECT_TRUE(h.hlavni);
    EXPECT_EQ(h.takty, 3);
    EXPECT_TRUE(rfx::takt(2).Spoctena_Data);
    setPocitejDispatcher(nullptr);
    setPocitejReports(&hlaseni);
}

// Each takt of a run is sized for the zoom in force when its turn comes: the shown takt's
// report resets the zoom to the settings' default and a zoom step between two reports
// changes it, and the takts after that get their point sizes and moving counts for the
// new zoom, not for the zoom of the request. Both ways of handing the reports over.
TEST_F(RecomputeThread, LaterTaktsAreSizedForTheZoomInForce) {
    // Sizes by zoom linearly: half edge = 2 / 100 x (zoom x 100) / 2, i.e. the zoom itself.
    // Moving counts: "Min. zoom:" 20, "Max. ampl.:" 20, "Min. bodů:" 0 (K = 100, M = 280000).
    Nastaveni.Zavislost_Na_Zoomu = 1;
    Nastaveni.Redukce = {false, true};
    Nastaveni.Redukce_Hodnoty = {1, 20, 20, 0};
    Nastaveni.Vychozi_Zoom = 0.5f;
    // 20 peaks of level 10 in one tile per takt, n = 20: the count part of the factor is
    // 0.3 - 20 x 0.3 / 280000 = 0.2999786, so c = 0.1 + zoom part + 0.2999786 and the
    // moving count of level 10 is Round(20 c):
    //   zoom 1   (Zp 100, not below K):        c = 0.3999786, 7.9996 -> 8
    //   zoom 0.5 (Zp 50): 0.6 - 0.6/80 x 30 = 0.375,   c = 0.7749786, 15.4996 -> 15
    //   zoom 0.8 (Zp 80): 0.6 - 0.6/80 x 60 = 0.15,    c = 0.5499786, 10.9996 -> 11
    struct Ocekavani {
        float velikost;
        uint32_t pohyb;
    };
    const Ocekavani z1{1.0f, 8}, z05{0.5f, 15}, z08{0.8f, 11};
    const struct {
        const char* nazev;
        int zobrazeny;
        int zoomPoTaktu;  // the takt whose report is followed by a zoom step to 0.8 (-1 none)
        Ocekavani takty[3];
    } pripady[] = {
        // Takt 0 before the shown takt keeps the request's zoom 1; the shown takt 1 is reset
        // to 0.5 and so is takt 2 after it.
        {"shown takt 1", 1, -1, {z1, z05, z05}},
        // The shown takt 0 resets to 0.5, takt 1 follows it; a zoom step to 0.8 after takt
        // 1's report reaches takt 2, and the end report brings the shown takt to it too.
        {"shown takt 0, zoom step after takt 1", 0, 1, {z08, z05, z08}},
    };

    class ZoomPoTaktu : public PocitejReports {
    public:
        void taktDone(int t) override {
            PocitejReports::taktDone(t);
            if (t == takt) aktualniVM().Offset1.ZoomH = 0.8f;  // as a zoom step would
        }
        int takt = -1;
    } hlaseniZoomu;
    setPocitejReports(&hlaseniZoomu);

    int argc = 1;
    char nazev[] = "recompute_thread_test";
    char* argv[] = {nazev, nullptr};
    QCoreApplication app(argc, argv);
    FrontaDispatcher fronta;
    for (bool frontou : {false, true}) {
        setPocitejDispatcher(frontou ? &fronta : nullptr);
        for (const auto& c : pripady) {
            SCOPED_TRACE(std::string(c.nazev) + (frontou ? ", queued reports" : ", direct reports"));
            VM_Rec& vm = rfx::novyVM(3);
            for (int k = 0; k < 3; ++k)
                for (int i = 0; i < 20; ++i) rfx::pridejBod(rfx::takt(k), 10, 20, 1000, 10);
            vm.Offset1.Channel_Show = c.zobrazeny;
            vm.Offset1.ZoomH = 1.0f;
            hlaseniZoomu.takt = c.zoomPoTaktu;
            vsechnyFlagy();
            SpustPocitejData(true, 0, true);
            CekejNaPocitejData();
            for (int k = 0; k < 3; ++k) {
                SCOPED_TRACE(k);
                const Peak_Channels_rec& t = rfx::takt(k);
                ASSERT_EQ(t.VE_Bodu.size(), 20u);
                ASSERT_EQ(t.RE_Amplitude[0], 10);
                ASSERT_EQ(t.NON_Oblasti, 1u);
                ASSERT_EQ(t.Oblasti[0].NON_Data[10], 20u);
                for (float v : t.VE_Bodu) EXPECT_FLOAT_EQ(v, c.takty[k].velikost);
                EXPECT_EQ(t.Oblasti[0].NON_Data_Pohyb[10], c.takty[k].pohyb);
            }
        }
    }
    setPocitejDispatcher(nullptr);
    setPocitejReports(&hlaseni);
}

// A report handed to the main thread when no main thread's loop will run it: queued while
// the application still stands and then dropped with it, or handed over once it is gone.
// Either way it never runs (not on the worker's own thread either) and the worker goes on.
// Whichever comes first, the worker's hand-over or the application's end, the outcome is
// the same. (The bound on the worker's return only keeps a hang from stopping the run.)
TEST_F(RecomputeThread, AReportNoMainThreadWillRunIsDroppedAndItsWorkerGoesOn) {
    for (bool predKoncem : {true, false}) {
        SCOPED_TRACE(predKoncem ? "handed over while the application stands" : "handed over after it");
        int argc = 1;
        char nazev[] = "recompute_thread_test";
        char* argv[] = {nazev, nullptr};
        auto app = std::make_unique<QCoreApplication>(argc, argv);
        FrontaDispatcher fronta;
        std::atomic<bool> bezelo{false};
        std::promise<void> vraceno;
        std::future<void> hotovo = vraceno.get_future();
        auto predej = [&] {
            fronta.naHlavnimVlakne([&bezelo] { bezelo = true; });
            vraceno.set_value();
        };
        std::thread pracovnik;
        if (predKoncem) pracovnik = std::thread(predej);
        app.reset();
        if (!predKoncem) pracovnik = std::thread(predej);
        if (hotovo.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
            pracovnik.detach();
            FAIL() << "the worker waits for ever for a report nobody runs";
        }
        pracovnik.join();
        EXPECT_FALSE(bezelo);
    }
}
