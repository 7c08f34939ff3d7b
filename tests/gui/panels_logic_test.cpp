// The arithmetic of the amplitude legend, the information texts, the checks of typed
// values, the write of corrections into takts and the rows of the point-size table,
// without a window. Expected values are the worked figures of the panels' layout tables.
#include <gtest/gtest.h>

#include <QLocale>
#include <memory>

#include "model/CteNastaveniUnit.h"
#include "model/CteVMUnit.h"
#include "viewtools/AmplitudaUnit.h"
#include "viewtools/InformaceUnit.h"
#include "viewtools/KorekceTaktuUnit.h"

namespace {

TEST(LegendaAmplitudy, BarsPerScale) {
    struct Pripad {
        int s;
        size_t pocet;
        ProuzekLegendy prvni, druhy, posledni;
    };
    const Pripad pripady[] = {
        {1, 100, {1, 376, 3, 15}, {2, 373, 3, 9}, {100, 79, 3, 15}},
        {2, 51, {1, 378, 6, 15}, {2, 372, 6, 9}, {100, 78, 6, 15}},
        {4, 26, {1, 375, 12, 15}, {4, 362, 13, 9}, {100, 51, 12, 15}},
        {5, 21, {1, 371, 15, 15}, {5, 355, 16, 12}, {100, 52, 15, 15}},
        {10, 11, {1, 360, 30, 15}, {10, 329, 31, 15}, {100, 51, 30, 15}},
        {20, 6, {1, 346, 40, 15}, {20, 283, 63, 15}, {100, 54, 40, 15}},
        {25, 5, {1, 336, 50, 15}, {25, 258, 78, 12}, {100, 52, 50, 15}},
        {50, 3, {1, 286, 100, 15}, {50, 153, 133, 15}, {100, 53, 100, 15}},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.s);
        const auto v = prouzkyLegendy(p.s);
        ASSERT_EQ(v.size(), p.pocet);
        for (auto [a, b] : {std::pair{v.front(), p.prvni}, std::pair{v[1], p.druhy}, std::pair{v.back(), p.posledni}}) {
            EXPECT_EQ(a.uroven, b.uroven);
            EXPECT_EQ(a.top, b.top);
            EXPECT_EQ(a.vyska, b.vyska);
            EXPECT_EQ(a.sirka, b.sirka);
        }
    }
    // Widths of the middle bars: multiples of 10 wide, of 5 middling, others narrow.
    const auto v2 = prouzkyLegendy(2);
    EXPECT_EQ(v2[3].uroven, 6);
    EXPECT_EQ(v2[3].sirka, 9);
    EXPECT_EQ(v2[5].uroven, 10);
    EXPECT_EQ(v2[5].sirka, 15);
    EXPECT_EQ(prouzkyLegendy(5)[3].sirka, 12);  // level 15
}

TEST(LegendaAmplitudy, TickLabels) {
    auto levels = [](int s) {
        std::vector<int> u, t;
        for (const auto& p : popiskyLegendy(s)) u.push_back(p.uroven), t.push_back(p.top);
        return std::pair{u, t};
    };
    EXPECT_EQ(levels(1).first, (std::vector<int>{1, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    EXPECT_EQ(levels(1).second, (std::vector<int>{373, 343, 313, 283, 253, 223, 193, 163, 133, 103, 73}));
    EXPECT_EQ(levels(5).second, (std::vector<int>{376, 344, 311, 278, 246, 214, 181, 148, 116, 84, 51}));
    EXPECT_EQ(levels(10).second, levels(5).second);
    EXPECT_EQ(levels(20).first, (std::vector<int>{1, 20, 40, 60, 80, 100}));
    EXPECT_EQ(levels(20).second, (std::vector<int>{376, 311, 246, 181, 116, 51}));
    EXPECT_EQ(levels(4).second, (std::vector<int>{377, 312, 247, 182, 117, 52}));
    EXPECT_EQ(levels(25).first, (std::vector<int>{1, 25, 50, 75, 100}));
    EXPECT_EQ(levels(50).first, (std::vector<int>{1, 50, 100}));
    EXPECT_EQ(levels(50).second, (std::vector<int>{376, 215, 54}));
}

TEST(LegendaAmplitudy, TrackBarMarkerAndScaleSteps) {
    EXPECT_EQ(rozvrzeniLegendy(1).rozsahMin, 1);
    EXPECT_EQ(rozvrzeniLegendy(1).rozsahMax, 100);
    EXPECT_EQ(rozvrzeniLegendy(5).rozsahMax, 20);
    EXPECT_EQ(poziceZMinima(1, 1), 100);
    // Minimum 23 at scale 1: position 78, marker at 299.
    EXPECT_EQ(minimumZPozice(1, 78), 23);
    EXPECT_EQ(poziceZMinima(1, 23), 78);
    EXPECT_EQ(topZnacky(1, 23), 299);
    // Scale 1 -> 5: 23 becomes 20 (position 16); 3 becomes 1 (position 20).
    EXPECT_EQ(poziceZMinima(5, 23), 16);
    EXPECT_EQ(minimumZPozice(5, 16), 20);
    EXPECT_EQ(poziceZMinima(5, 3), 20);
    EXPECT_EQ(minimumZPozice(5, 20), 1);
    // The bottom of the bar at scale 10 gives 0, kept as 1.
    EXPECT_EQ(minimumZPozice(10, 10), 1);
    EXPECT_EQ(topZnacky(5, 23), 295);
    EXPECT_EQ(topZnacky(2, 1), 368);
    EXPECT_EQ(topZnacky(50, 100), 44);  // 368 - 99 x 3.27 = 44.27

    EXPECT_EQ(vetsiMeritko(25), 50);
    EXPECT_EQ(vetsiMeritko(50), 50);
    EXPECT_EQ(vetsiMeritko(5), 10);
    EXPECT_EQ(mensiMeritko(2), 1);
    EXPECT_EQ(mensiMeritko(1), 1);
    EXPECT_EQ(mensiMeritko(4), 2);
    EXPECT_EQ(mensiMeritko(50), 25);
    EXPECT_EQ(dalsiJednotka(1), 2);
    EXPECT_EQ(dalsiJednotka(2), 3);
    EXPECT_EQ(dalsiJednotka(3), 1);
    EXPECT_EQ(textJednotky(1), QStringLiteral("[%]"));
    EXPECT_EQ(textJednotky(2), QStringLiteral("[dB]"));
    EXPECT_EQ(textJednotky(3), QStringLiteral("[Dn]"));
}

TEST(LegendaAmplitudy, LabelTextsInEachUnit) {
    QLocale::setDefault(QLocale::c());
    Urovne.dB[22] = -7.24f;  // level 23
    Urovne.Dn[22] = 1.5f;
    EXPECT_EQ(textUrovneLegendy(23, 1), QStringLiteral("23"));
    EXPECT_EQ(textUrovneLegendy(23, 2), QStringLiteral("-7.2"));
    EXPECT_EQ(textUrovneLegendy(23, 3), QStringLiteral("1.5"));
}

// A data set with a header and three takts; peaks on takts 0 and 2.
struct Fixture {
    VM_Rec vm;
    Fixture() {
        vm.Offset4.Data = true;
        vm.Offset4.Name_npp = QStringLiteral("EDU 3");
        vm.Offset4.Num_scan = QStringLiteral("12");
        vm.Offset4.Orientation = QStringLiteral("A");
        vm.Offset4.VM_Num_Channels = 3;
        vm.Offset4.VM_Channels_Data_Block.resize(3);
        auto& b = vm.Offset4.VM_Channels_Data_Block;
        b[0] = {QStringLiteral("S-101"), 45.0f};
        b[0].Probe_direction = 3;
        b[1].Angle = 70.3f;
        b[1].Probe_direction = 0;
        b[2].Probe_direction = 5;
        vm.Offset8 = std::make_unique<Pulse_Echo_Data_Rec>();
        vm.Offset8->Data = true;
        vm.Offset8->Peak_Channels.resize(3);
        vm.Offset8->Peak_Channels[0].Ma_Data = true;
        vm.Offset8->Peak_Channels[2].Ma_Data = true;
        vm.Offset1.Channel_Show = 0;
    }
};

TEST(InformaceTexty, ShownTaktHeaderAndCorrections) {
    Fixture f;
    auto& t0 = f.vm.Offset8->Peak_Channels[0];
    t0.Coordation_x = 5;
    t0.Coordation_y = -5;
    t0.Composition_falsity = 0;
    t0.Difference_gain = 2.5f;
    auto t = textyInformace(f.vm);
    EXPECT_EQ(t, (std::array<QString, 10>{"EDU 3", "12", "A", "45°", "+x", "S-101", "+5", "-5", "0", "+  2.5"}));
    t0.Difference_gain = -1.5f;
    EXPECT_EQ(textyInformace(f.vm)[9], QStringLiteral(" -1.5"));
    t0.Difference_gain = 0;
    EXPECT_EQ(textyInformace(f.vm)[9], QStringLiteral("  0.0"));

    // Direction codes without a text; the angle nearest to 70.3 in full.
    f.vm.Offset1.Channel_Show = 1;
    t = textyInformace(f.vm);
    EXPECT_EQ(t[3], QStringLiteral("70.3000030517578°"));
    EXPECT_EQ(t[4], QStringLiteral("---"));
    f.vm.Offset1.Channel_Show = 2;
    EXPECT_EQ(textyInformace(f.vm)[4], QStringLiteral("---"));

    // No takt shown: the header stays, the takt values are placeholders.
    f.vm.Offset1.Channel_Show = -1;
    t = textyInformace(f.vm);
    EXPECT_EQ(t, (std::array<QString, 10>{"EDU 3", "12", "A", "--", "--", "---", "--", "--", "--", "--"}));
}

TEST(InformaceTexty, NothingLoaded) {
    VM_Rec vm;
    vm.Offset1.Channel_Show = -1;
    EXPECT_EQ(textyInformace(vm), (std::array<QString, 10>{"---", "---", "--", "--", "--", "---", "--", "--", "--", "--"}));
}

TEST(ZapisKorekce, OnlyTaktsWithData) {
    Fixture f;
    auto zapis = [](Peak_Channels_rec& t) { t.Coordation_x = 7; };
    EXPECT_EQ(zapisDoTaktu(f.vm, true, zapis), (std::vector<int>{0, 2}));
    EXPECT_EQ(f.vm.Offset8->Peak_Channels[1].Coordation_x, 0);
    EXPECT_EQ(f.vm.Offset8->Peak_Channels[2].Coordation_x, 7);
    f.vm.Offset1.Channel_Show = 1;
    EXPECT_TRUE(zapisDoTaktu(f.vm, false, [](Peak_Channels_rec& t) { t.Coordation_x = 9; }).empty());
    EXPECT_EQ(f.vm.Offset8->Peak_Channels[1].Coordation_x, 0);
    f.vm.Offset1.Channel_Show = 2;
    EXPECT_EQ(zapisDoTaktu(f.vm, false, [](Peak_Channels_rec& t) { t.Coordation_x = 9; }), (std::vector<int>{2}));
    EXPECT_EQ(f.vm.Offset8->Peak_Channels[0].Coordation_x, 7);
    // A header that claims more takts than the array holds stops at the array.
    f.vm.Offset4.VM_Num_Channels = 9;
    EXPECT_EQ(zapisDoTaktu(f.vm, true, zapis), (std::vector<int>{0, 2}));
}

// dB tables of n distinct values: value 4 has the levels 10, 11 and 12, every other one level.
Window_Data_Rec tabulkaDB(int n) {
    Window_Data_Rec w;
    w.N_Pole_dB = uint8_t(n);
    for (int j = 0; j < n; ++j) {
        w.A_Pole_dB.push_back(-0.5f * float(j));
        std::vector<uint8_t> u;
        if (j < 4) u = {uint8_t(j + 1)};
        else if (j == 4) u = {10, 11, 12};
        else u = {uint8_t(std::min(9 + j, 100))};
        w.N_Pole_Am_dB.push_back(uint8_t(u.size()));
        w.A_Pole_Am_dB.push_back(u);
    }
    return w;
}

TEST(TabulkaVelikosti, RowsAndWidths) {
    std::array<float, 101> vel{};
    for (size_t L = 0; L <= 100; ++L) vel[L] = float(L) / 10.0f;
    const Window_Data_Rec w = tabulkaDB(60);
    // In %: 25 rows per grid; row 3 of grid 2 is level 28.
    auto g = radkyVelikosti(1, w, vel);
    for (const auto& r : g) ASSERT_EQ(r.size(), 25u);
    EXPECT_EQ(g[1][2].urovne, (std::vector<int>{28}));
    EXPECT_FLOAT_EQ(g[1][2].velikost, 2.8f);
    EXPECT_EQ(sirkaPaneluVelikosti(1, w), 410);
    nastavVelikostRadku(g[1][2], 4.5f, vel);
    EXPECT_FLOAT_EQ(vel[28], 4.5f);
    EXPECT_FLOAT_EQ(vel[27], 2.7f);
    EXPECT_FLOAT_EQ(vel[29], 2.9f);

    // In dB: grid 1 holds 26 rows, the others 25, the rest in the last.
    g = radkyVelikosti(2, w, vel);
    EXPECT_EQ(g[0].size(), 26u);
    EXPECT_EQ(g[1].size(), 25u);
    EXPECT_EQ(g[2].size(), 9u);
    EXPECT_TRUE(g[3].empty());
    // Row 5 of grid 1 (j = 4) stands for levels 10, 11 and 12 together.
    EXPECT_EQ(g[0][4].urovne, (std::vector<int>{10, 11, 12}));
    nastavVelikostRadku(g[0][4], 6.0f, vel);
    EXPECT_FLOAT_EQ(vel[10], 6.0f);
    EXPECT_FLOAT_EQ(vel[11], 6.0f);
    EXPECT_FLOAT_EQ(vel[12], 6.0f);
    EXPECT_FLOAT_EQ(vel[13], 1.3f);
    EXPECT_FLOAT_EQ(vel[9], 0.9f);

    for (auto [n, sirka] : {std::pair{10, 210}, {49, 210}, {50, 310}, {74, 310}, {75, 410}, {90, 410}})
        EXPECT_EQ(sirkaPaneluVelikosti(2, tabulkaDB(n)), sirka) << n;
    EXPECT_EQ(radkyVelikosti(2, tabulkaDB(90), vel)[3].size(), 14u);
    // Counts that claim more than the tables hold stop at the tables.
    Window_Data_Rec kratka = tabulkaDB(5);
    kratka.N_Pole_dB = 40;
    const auto k = radkyVelikosti(2, kratka, vel);
    EXPECT_EQ(k[0].size(), 5u);
    EXPECT_TRUE(radkyVelikosti(4, w, vel)[0].empty());
}

}  // namespace
