// The automatic-locating worker: its start conditions, one report per run, one run at a
// time, and a cancel that drops the results and reports the cancel.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "FreeAZamerUnit.h"
#include "PocitejThread.h"
#include "errors.h"
#include "recompute_fixture.h"

namespace {

struct Hlaseni {
    std::mutex m;
    std::vector<std::pair<int, QString>> zaznam;
};

// Holds the worker's report until released.
class DrzenyDispatcher : public PocitejDispatcher {
public:
    void naHlavnimVlakne(const std::function<void()>& f) override {
        std::unique_lock<std::mutex> l(m_);
        ceka_ = true;
        cv_.notify_all();
        cv_.wait(l, [this] { return pusteno_; });
        l.unlock();
        f();
    }
    void cekejNaHlaseni() {
        std::unique_lock<std::mutex> l(m_);
        cv_.wait(l, [this] { return ceka_; });
    }
    void pust() {
        std::lock_guard<std::mutex> l(m_);
        pusteno_ = true;
        cv_.notify_all();
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool ceka_ = false, pusteno_ = false;
};

class LocateThread : public ::testing::Test {
protected:
    void SetUp() override {
        rfx::vychoziNastaveni();
        Nastaveni.AZ_Urovne = {50, 50};
        Nastaveni.AZ_Vzdalenost = {5, 6, 2};
        VM_Rec& vm = rfx::novyVM(2);
        vm.Offset4.VM_Channels_Data_Block[0].Angle = 45;
        Peak_Channels_rec& tk = rfx::takt(0);
        // Two strong points 6 mm apart in X (cells of 5 mm): two indications.
        tk.RE_Position = {{10, 10, 10}, {16, 10, 10}, {13, 10, 10}};
        tk.RE_Amplitude = {80, 70, 20};
        tk.Suma_chanel_All = 3;
        tk.aMinX = 10, tk.aMaxX = 16, tk.aMinY = tk.aMaxY = 10, tk.aMinZ = tk.aMaxZ = 10;
        tk.Spoctena_Data = tk.Ma_Data = true;
        setHlaseniAZ([this](int takt, const QString& z) {
            std::lock_guard<std::mutex> l(hlaseni.m);
            hlaseni.zaznam.push_back({takt, z});
        });
    }
    void TearDown() override {
        ZastavFreeAZamer();
        setHlaseniAZ(nullptr);
        setPocitejDispatcher(nullptr);
    }
    static void cekej() {
        for (int i = 0; i < 60000 && FreeAZamerBezi(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Hlaseni hlaseni;
};

}  // namespace

TEST_F(LocateThread, StartConditions) {
    struct {
        const char* proc;
        std::function<void(VM_Rec&)> pokazit;
        int takt;
    } pripady[] = {
        {"view without data", [](VM_Rec& vm) { vm.Offset1.Data = false; }, 0},
        {"header without data", [](VM_Rec& vm) { vm.Offset4.Data = false; }, 0},
        {"no pulse-echo data", [](VM_Rec& vm) { vm.Offset8->Data = false; }, 0},
        {"no shown takt", [](VM_Rec& vm) { vm.Offset1.Channel_Show = -1; }, 0},
        {"drawing data set", [](VM_Rec& vm) { vm.Offset0.Type_File = 2; }, 0},
        {"takt being recomputed", [](VM_Rec& vm) { vm.Offset8->Peak_Channels[0].Spoctena_Data = false; }, 0},
        {"takt beyond the data set", [](VM_Rec&) {}, 2},
    };
    for (const auto& c : pripady) {
        SetUp();
        c.pokazit(aktualniVM());
        EXPECT_FALSE(SpustFreeAZamer(c.takt)) << c.proc;
        EXPECT_FALSE(FreeAZamerBezi()) << c.proc;
        EXPECT_FALSE(rfx::takt(0).AZ_Zamereno) << c.proc;
    }
    // Cell sizes the grid cannot use: refused with the message, nothing started.
    SetUp();
    Nastaveni.AZ_Vzdalenost = {5, 0, 2};
    EXPECT_THROW(SpustFreeAZamer(0), RefusedError);
    EXPECT_FALSE(FreeAZamerBezi());
    EXPECT_TRUE(hlaseni.zaznam.empty());
}

TEST_F(LocateThread, ARunReportsOnceWithItsResults) {
    ASSERT_TRUE(SpustFreeAZamer(0));
    cekej();
    ASSERT_FALSE(FreeAZamerBezi());
    ZastavFreeAZamer();  // joins a finished run: no second report
    const Peak_Channels_rec& tk = rfx::takt(0);
    EXPECT_TRUE(tk.AZ_Zamereno);
    ASSERT_EQ(tk.AZ_N_Indikace, 2);
    EXPECT_EQ(tk.AZ_Indikace[0].AZ_Amp, 70);  // level 70 founds first
    EXPECT_EQ(tk.AZ_Indikace[0].AZ_X1, 16);
    EXPECT_EQ(tk.AZ_Indikace[1].AZ_Amp, 80);
    ASSERT_EQ(hlaseni.zaznam.size(), 1u);
    EXPECT_EQ(hlaseni.zaznam[0].first, 0);
    EXPECT_TRUE(hlaseni.zaznam[0].second.isEmpty());
    // A new run may start once the last one reported.
    EXPECT_TRUE(SpustFreeAZamer(0));
    cekej();
}

TEST_F(LocateThread, OneRunAtATimeAndACancelDropsTheResults) {
    DrzenyDispatcher d;
    setPocitejDispatcher(&d);
    ASSERT_TRUE(SpustFreeAZamer(0));
    d.cekejNaHlaseni();
    // The run has located and waits for its report: a second start is refused.
    EXPECT_TRUE(FreeAZamerBezi());
    EXPECT_FALSE(SpustFreeAZamer(0));
    EXPECT_FALSE(SpustFreeAZamer(1));
    // The cancel raises its flag before it waits: the report then stores nothing. The
    // report is let go from the events the cancel serves while it waits, so after the flag.
    int argc = 1;
    char nazev[] = "locate_thread_test";
    char* argv[] = {nazev, nullptr};
    QCoreApplication app(argc, argv);
    QMetaObject::invokeMethod(&app, [&d] { d.pust(); }, Qt::QueuedConnection);
    ZastavFreeAZamer();
    EXPECT_FALSE(FreeAZamerBezi());
    EXPECT_FALSE(rfx::takt(0).AZ_Zamereno);
    EXPECT_EQ(rfx::takt(0).AZ_N_Indikace, 0);
    ASSERT_EQ(hlaseni.zaznam.size(), 1u);
    EXPECT_EQ(hlaseni.zaznam[0].first, -1);
}
