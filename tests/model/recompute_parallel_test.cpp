// The recomputation shares its work out among the cores; whatever the number of
// threads, every output must come out the same to the bit.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <random>

#include "Paralelne.h"
#include "PocitejDataUnit.h"
#include "recompute_fixture.h"

namespace {

struct Vystup {
    std::vector<std::vector<Position>> polohy;
    std::vector<std::vector<uint8_t>> amplitudy;
    std::vector<std::vector<float>> velikosti;
    std::vector<std::vector<Oblasti_Rec>> oblasti;
    std::vector<std::array<float, 6>> meze;
    std::vector<uint32_t> redukce;
    ProblemyVypoctu problemy;
};

// Three takts of some 200 000 peaks: several blocks each, peaks on tile faces and at
// ±0, and peaks without a position (a NaN input, a position beyond 10 km).
void naplnData() {
    rfx::vychoziNastaveni();
    rfx::urovneLog();
    Nastaveni.Zavislost_Na_Zoomu = 1;
    for (size_t a = 0; a <= 100; ++a) Nastaveni.Velikost_Bodu[a] = 1 + float(a) / 25;
    Nastaveni.Redukce = {true, true};
    Nastaveni.Redukce_Hodnoty = {1, 20, 20, 20000};
    VM_Rec& vm = rfx::novyVM(3, 2);
    std::mt19937 rng(7);
    for (int k = 0; k < 3; ++k) {
        vm.Offset4.VM_Channels_Data_Block[size_t(k)].Probe_direction = uint8_t(1 + k);
        Peak_Channels_rec& tk = rfx::takt(k);
        const uint32_t n = 150000 + 40000 * uint32_t(k);
        for (uint32_t i = 0; i < n; ++i) {
            double x = double(int(rng() % 801) - 400);
            double y = double(int(rng() % 601) - 300) / 2;
            double z = double(500 + rng() % 20000);
            const uint32_t r = rng() % 1000;
            if (r == 0) x = std::numeric_limits<double>::quiet_NaN();
            else if (r == 1) y = 2.0e9;
            else if (r == 2) x = -0.0;
            // Runs of peaks in one place, as a real scan has them.
            if (i % 5000 < 2000) x = double(i % 7), y = double(i % 3);
            rfx::pridejBod(tk, x, y, z, uint8_t(rng() % 101), uint8_t(rng() % 2), uint16_t(i / 1000));
        }
        tk.ZapnutaDAC = true;
        tk.OR_DAC.DAC_Data = true;
        tk.OR_DAC.DR_DAC_Data = {{10, 4}, {50, 9}, {110, 15}};
        tk.OR_DAC.NON_Point = 3;
        tk.RE_DAC = tk.OR_DAC;
        for (auto& p : tk.RE_DAC.DR_DAC_Data) p.Gain += 2;
        tk.Difference_gain = 3;
    }
}

Vystup spocti(int vlakna) {
    paralelne::setPocetVlaken(vlakna);
    VM_Rec& vm = aktualniVM();
    const PocitejFlags f{true, true, true, true};
    Vystup v;
    for (int k = 0; k < 3; ++k) pripravTakt(rfx::takt(k), f);
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(pocitejTakt(vm, k, f, 2, vm.Offset1.ZoomH, v.problemy));
    paralelne::setPocetVlaken(0);
    for (int k = 0; k < 3; ++k) {
        const Peak_Channels_rec& tk = rfx::takt(k);
        v.polohy.push_back(tk.RE_Position);
        v.amplitudy.push_back(tk.RE_Amplitude);
        v.velikosti.push_back(tk.VE_Bodu);
        v.oblasti.push_back(tk.Oblasti);
        v.meze.push_back({tk.aMinX, tk.aMaxX, tk.aMinY, tk.aMaxY, tk.aMinZ, tk.aMaxZ});
        v.redukce.push_back(tk.Suma_chanel_Red);
    }
    return v;
}

bool stejneBity(const void* a, const void* b, size_t n) { return n == 0 || std::memcmp(a, b, n) == 0; }

void porovnej(const Vystup& v, const Vystup& jedno) {
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        ASSERT_EQ(v.polohy[k].size(), jedno.polohy[k].size());
        EXPECT_TRUE(stejneBity(v.polohy[k].data(), jedno.polohy[k].data(), v.polohy[k].size() * sizeof(Position)));
        EXPECT_EQ(v.amplitudy[k], jedno.amplitudy[k]);
        ASSERT_EQ(v.velikosti[k].size(), jedno.velikosti[k].size());
        EXPECT_TRUE(stejneBity(v.velikosti[k].data(), jedno.velikosti[k].data(), v.velikosti[k].size() * 4));
        EXPECT_TRUE(stejneBity(v.meze[k].data(), jedno.meze[k].data(), sizeof(float) * 6));
        EXPECT_EQ(v.redukce[k], jedno.redukce[k]);
        ASSERT_EQ(v.oblasti[k].size(), jedno.oblasti[k].size());
        for (size_t t = 0; t < v.oblasti[k].size(); ++t) {
            const Oblasti_Rec& a = v.oblasti[k][t];
            const Oblasti_Rec& b = jedno.oblasti[k][t];
            ASSERT_TRUE(a.O_MINX == b.O_MINX && a.O_MINY == b.O_MINY && a.O_MINZ == b.O_MINZ) << t;
            ASSERT_TRUE(a.O_MAXX == b.O_MAXX && a.O_MAXY == b.O_MAXY && a.O_MAXZ == b.O_MAXZ) << t;
            ASSERT_EQ(a.NON_Data, b.NON_Data) << t;
            ASSERT_EQ(a.N_Data, b.N_Data) << t;
            ASSERT_EQ(a.NON_Data_Redukce, b.NON_Data_Redukce) << t;
            ASSERT_EQ(a.N_Data_Redukce, b.N_Data_Redukce) << t;
            ASSERT_EQ(a.NON_Data_Pohyb, b.NON_Data_Pohyb) << t;
        }
    }
    ASSERT_EQ(v.problemy.polohy.size(), jedno.problemy.polohy.size());
    for (size_t j = 0; j < v.problemy.polohy.size(); ++j) {
        EXPECT_EQ(v.problemy.polohy[j].takt, jedno.problemy.polohy[j].takt);
        EXPECT_EQ(v.problemy.polohy[j].pricina, jedno.problemy.polohy[j].pricina);
        EXPECT_EQ(v.problemy.polohy[j].pocet, jedno.problemy.polohy[j].pocet);
    }
    EXPECT_EQ(v.problemy.zprava(), jedno.problemy.zprava());
}

}  // namespace

TEST(RecomputeParallel, ManyThreadsGiveExactlyWhatOneThreadGives) {
    naplnData();
    const Vystup jedno = spocti(1);
    // Sanity of the fixture: it does reach the cases it is built for.
    ASSERT_FALSE(jedno.problemy.polohy.empty());
    ASSERT_GT(jedno.oblasti[0].size(), 20u);
    for (int vlakna : {2, 3, 8}) {
        SCOPED_TRACE(vlakna);
        naplnData();
        const Vystup v = spocti(vlakna);
        porovnej(v, jedno);
    }
}

TEST(RecomputeParallel, ARunOverThePreviousTilesGivesWhatAFreshRunGives) {
    // The filing reuses the memory of the previous run's lists; whatever changed in
    // between, everything must come out as from a data set computed once.
    struct Zmena {
        const char* nazev;
        std::function<void(Peak_Channels_rec&)> proved;
    } zmeny[] = {
        {"nothing", [](Peak_Channels_rec&) {}},
        {"levels", [](Peak_Channels_rec& tk) {
             for (auto& a : tk.OR_Amplitude) a = uint8_t((a * 7 + 3) % 101);
         }},
        {"positions", [](Peak_Channels_rec& tk) {
             for (auto& p : tk.OR_Position) p.X += 150;
         }},
        {"fewer peaks", [](Peak_Channels_rec& tk) {
             const uint32_t n = tk.Suma_chanel_All / 2;
             tk.OR_Position.resize(n);
             tk.OR_Amplitude.resize(n);
             tk.Step.resize(n);
             tk.N_Step.resize(n);
             tk.Suma_chanel_All = n;
         }},
    };
    for (const Zmena& z : zmeny) {
        SCOPED_TRACE(z.nazev);
        naplnData();
        for (int k = 0; k < 3; ++k) z.proved(rfx::takt(k));
        const Vystup jednou = spocti(8);
        naplnData();
        spocti(8);
        for (int k = 0; k < 3; ++k) z.proved(rfx::takt(k));
        const Vystup znovu = spocti(8);
        porovnej(znovu, jednou);
        for (int k = 0; k < 3; ++k) EXPECT_TRUE(rfx::takt(k).Oblasti_Rezerva.empty());
    }
}

TEST(RecomputeParallel, BoundsJoinedFromBlocksMatchWideningPeakByPeak) {
    // The bound is a float32 widened peak by peak, so with signed zeros the order of
    // the peaks decides it. Block one (peaks 0..65535) lies at X = +0, block two at
    // X = -1e-50: peak by peak, -1e-50 < +0 moves the minimum to float(-1e-50) = -0,
    // and +0 stays the maximum. Joining the blocks' minima as floats would keep +0.
    rfx::vychoziNastaveni();
    VM_Rec& vm = rfx::novyVM(1, 2);
    Peak_Channels_rec& tk = rfx::takt(0);
    for (uint32_t i = 0; i < 65536; ++i) rfx::pridejBod(tk, 0.0, 5, 1000);
    for (uint32_t i = 0; i < 100; ++i) rfx::pridejBod(tk, -1e-50, 5, 1000);
    const PocitejFlags f{true, false, false, false};
    for (int vlakna : {1, 4}) {
        SCOPED_TRACE(vlakna);
        paralelne::setPocetVlaken(vlakna);
        pripravTakt(tk, f);
        ProblemyVypoctu p;
        ASSERT_TRUE(pocitejTakt(vm, 0, f, 2, vm.Offset1.ZoomH, p));
        paralelne::setPocetVlaken(0);
        EXPECT_EQ(tk.aMinX, 0.0f);
        EXPECT_TRUE(std::signbit(tk.aMinX));
        EXPECT_EQ(tk.aMaxX, 0.0f);
        EXPECT_FALSE(std::signbit(tk.aMaxX));
        EXPECT_EQ(tk.aMinY, 5.0f);
        EXPECT_EQ(tk.aMaxY, 5.0f);
    }
}
