// Amplitudes and DAC correction: depth tables of the curves, the gain of a curve at a
// depth, the level of a decibel value, and the recomputed level of a peak with the DAC
// on, off and edited, and with a gain change.
#include <gtest/gtest.h>

#include "PocitejDataUnit.h"
#include "recompute_fixture.h"

namespace {

Dac_Data_Rec krivka(std::initializer_list<DAC_Data_Point_Rec> body) {
    Dac_Data_Rec d;
    d.DAC_Data = true;
    d.DR_DAC_Data = body;
    d.NON_Point = int32_t(d.DR_DAC_Data.size());
    return d;
}

// Takt 0 with one peak of amplitude `a` at depth z (angle 0: depth = sound path).
Peak_Channels_rec& taktSBodem(uint8_t a, double z) {
    rfx::novyVM(1);
    auto& tk = rfx::takt(0);
    rfx::pridejBod(tk, 0, 0, z * 100, a);
    tk.RE_Position = {Position{0, 0, z}};
    return tk;
}

void hloubky(Peak_Channels_rec& tk) {
    const auto& b = aktualniVM().Offset4.VM_Channels_Data_Block[0];
    vytvorHloubkyDAC(tk.OR_DAC, b, aktualniVM().Offset4.Radius_X);
    vytvorHloubkyDAC(tk.RE_DAC, b, aktualniVM().Offset4.Radius_X);
}

}  // namespace

TEST(RecomputeAmplitude, GainOfACurveAtADepth) {
    const std::vector<DAC_Data_Point_Rec> rostouci = {{10, 6}, {30, 10}};
    const std::vector<DAC_Data_Point_Rec> klesajici = {{10, 10}, {30, 6}};
    const std::vector<DAC_Data_Point_Rec> jeden = {{10, 7}};
    struct {
        const std::vector<DAC_Data_Point_Rec>* h;
        double z;
        float g;
    } pripady[] = {
        {&rostouci, 20, 8},    // 6 + 10/20 * 4
        {&klesajici, 20, 12},  // 10 + 10/20 * |6 - 10|: the gain grows by the absolute difference
        {&rostouci, 10, 6},    // on the first point
        {&rostouci, 25, 9},    // 6 + 15/20 * 4
        {&rostouci, 30, 10},   // on the last point
        {&rostouci, 500, 10},  // deeper than the last point
        {&rostouci, 5, 6},     // shallower than the first point, not negative
        {&rostouci, 0, 6},
        {&rostouci, -1, 0},    // negative depth in front of the first point
        {&jeden, 0, 7},
        {&jeden, 99, 7},
        {&jeden, -0.5, 0},
    };
    for (const auto& c : pripady) {
        SCOPED_TRACE(c.z);
        EXPECT_EQ(zesileniDAC(*c.h, c.z), c.g);
    }
    EXPECT_EQ(zesileniDAC({}, 10), 0.0f);
    EXPECT_EQ(zesileniDAC(rostouci, std::nan("")), 0.0f);
}

TEST(RecomputeAmplitude, LevelOfADecibelValue) {
    rfx::urovneLog();
    // dB[39] = -8.1787, dB[40] = -7.9588, dB[1] = -40, dB[99] = -0.0873.
    EXPECT_EQ(urovenDB(-8.0f), 40);
    EXPECT_EQ(urovenDB(Urovne.dB[39]), 40);   // equal to dB[40]
    EXPECT_EQ(urovenDB(-40.0f), 0);           // v <= dB[1] gives 0, never 1
    EXPECT_EQ(urovenDB(-39.9f), 2);           // between dB[1] and dB[2]
    EXPECT_EQ(urovenDB(-0.05f), 100);         // above dB[99]
    EXPECT_EQ(urovenDB(Urovne.dB[98]), 99);   // equal to dB[99]
    EXPECT_EQ(urovenDB(-100.0f), 0);
}

TEST(RecomputeAmplitude, DacOnUneditedKeepsLevelsButLevelOne) {
    rfx::urovneLog();
    auto& tk = taktSBodem(1, 20);
    tk.OR_DAC = krivka({{10, 6}, {30, 10}});
    tk.RE_DAC = tk.OR_DAC;
    tk.ZapnutaDAC = true;
    hloubky(tk);
    for (int a = 1; a <= 100; ++a) {
        tk.OR_Amplitude[0] = uint8_t(a);
        // d = 8 - 8 = 0, v = dB[a]; the walk stops at level a, but at 0 for level 1.
        EXPECT_EQ(spoctiAmplitudu(tk, 0), a == 1 ? 0 : a) << a;
    }
}

TEST(RecomputeAmplitude, DacOffEditedAndGainChange) {
    rfx::urovneLog();
    struct {
        const char* nazev;
        bool zapnuta;
        bool upravena;
        float gain;
        uint8_t a;
        uint8_t vysledek;
    } pripady[] = {
        // Off: d = -8 at depth 20; v = dB[100] - 8 = -8 lies in (dB[39], dB[40]] -> 40.
        {"DAC off", false, false, 0, 100, 40},
        // Edited gains 10 and 14: 12 - 8 = +4; v = dB[50] + 4 = -2.0206 lies in
        // (dB[79] = -2.0475, dB[80] = -1.9382] -> 80.
        {"edited curve", true, true, 0, 50, 80},
        // Edited curve switched off: the recorded curve is taken away as with no edit.
        {"edited curve, DAC off", false, true, 0, 100, 40},
        // Gain +6: dB[50] + 6 = -0.0206 lies above dB[99] = -0.0873 -> 100.
        {"gain +6 from 50", true, false, 6, 50, 100},
        // dB[25] + 6 = -6.0412 lies in (dB[49] = -6.1961, dB[50] = -6.0206] -> 50.
        {"gain +6 from 25", true, false, 6, 25, 50},
        // Level 0 stays 0 through both steps.
        {"level 0 with DAC off and gain", false, false, 6, 0, 0},
        // DAC off then gain: 100 -> 40 -> dB[40] + 6 = -1.9588 in (dB[79], dB[80]] -> 80.
        {"DAC off then gain +6", false, false, 6, 100, 80},
        // A recorded value above 100 counts as 100.
        {"amplitude 200 clamped", true, false, 0, 200, 100},
    };
    for (const auto& c : pripady) {
        SCOPED_TRACE(c.nazev);
        auto& tk = taktSBodem(c.a, 20);
        tk.OR_DAC = krivka({{10, 6}, {30, 10}});
        tk.RE_DAC = c.upravena ? krivka({{10, 10}, {30, 14}}) : tk.OR_DAC;
        tk.ZapnutaDAC = c.zapnuta;
        tk.Difference_gain = c.gain;
        hloubky(tk);
        EXPECT_EQ(spoctiAmplitudu(tk, 0), c.vysledek);
    }
}

TEST(RecomputeAmplitude, WithoutCurvesOnlyTheGainChanges) {
    rfx::urovneLog();
    auto& tk = taktSBodem(37, 20);
    EXPECT_EQ(spoctiAmplitudu(tk, 0), 37);
    tk.Difference_gain = 6;
    // dB[37] + 6 = -8.636 + 6 = -2.636 lies in (dB[73] = -2.7335, dB[74] = -2.6153] -> 74.
    EXPECT_EQ(spoctiAmplitudu(tk, 0), 74);
}

TEST(RecomputeAmplitude, LevelWalkOnATableThatDoesNotRise) {
    // dB[j] = j except dB[5] = 1000: the walk stops at the first entry not below v.
    for (int j = 1; j <= 100; ++j) Urovne.dB[size_t(j - 1)] = float(j);
    Urovne.dB[4] = 1000;
    auto& tk = taktSBodem(10, 20);
    tk.Difference_gain = 5.5f;  // v = 10 + 5.5 = 15.5: dB[5] = 1000 is the first >= v
    EXPECT_EQ(spoctiAmplitudu(tk, 0), 5);
    EXPECT_EQ(urovenDB(15.5f), 5);
    tk.OR_Amplitude[0] = 3;
    tk.Difference_gain = 0.5f;  // v = 3.5: dB[4] = 4 -> level 4
    EXPECT_EQ(spoctiAmplitudu(tk, 0), 4);
}

TEST(RecomputeAmplitude, DepthTablesBySurface) {
    struct {
        const char* nazev;
        float angle;
        uint8_t surface;
        float sound;
        float depth;
    } pripady[] = {
        {"flat 60: 20 cos 60", 60, 1, 20, 10},
        // Outer, R 100, a 90, s 10: r = sqrt(100^2 + 10^2) = 100.498756; 100 - r.
        {"outer 90", 90, 2, 10, -0.498756409f},
        // Inner, a' = 90: the same r; r - 100.
        {"inner 90", 90, 3, 10, 0.498756409f},
        {"angle 0 keeps the sound path", 0, 2, 10, 10},
        {"unknown surface keeps the sound path", 45, 7, 10, 10},
    };
    for (const auto& c : pripady) {
        SCOPED_TRACE(c.nazev);
        VM_Channels_data_block_Rec b;
        b.Angle = c.angle;
        b.Probe_surface = c.surface;
        Dac_Data_Rec d = krivka({{c.sound, 4}, {c.sound, 5}});
        vytvorHloubkyDAC(d, b, 100);
        ASSERT_EQ(d.HL_DAC_Data.size(), 2u);
        EXPECT_FLOAT_EQ(d.HL_DAC_Data[0].Hloubka, c.depth);
        EXPECT_EQ(d.HL_DAC_Data[1].Gain, 5.0f);
        EXPECT_EQ(d.DR_DAC_Data[0].Hloubka, c.sound);  // the recorded curve is left alone
    }
    // A curve without DAC_Data is left alone; a point count beyond the points is cut.
    Dac_Data_Rec bez;
    bez.HL_DAC_Data = {{1, 1}};
    vytvorHloubkyDAC(bez, VM_Channels_data_block_Rec{}, 100);
    EXPECT_EQ(bez.HL_DAC_Data.size(), 1u);
    Dac_Data_Rec vice = krivka({{5, 1}});
    vice.NON_Point = 1000;
    vytvorHloubkyDAC(vice, VM_Channels_data_block_Rec{}, 100);
    EXPECT_EQ(vice.HL_DAC_Data.size(), 1u);
}

TEST(RecomputeAmplitude, DacOnAFlatAngledTaktUsesTheDepth) {
    // Angle 60, sound path 40 -> depth 20. Curve by sound path (20, 6), (60, 10) ->
    // depths (10, 6), (30, 10); a peak at depth 20 with the DAC off loses 8 dB.
    rfx::urovneLog();
    VM_Rec& vm = rfx::novyVM(1);
    vm.Offset4.VM_Channels_Data_Block[0].Angle = 60;
    vm.Offset4.VM_Channels_Data_Block[0].Probe_direction = 0;
    auto& tk = rfx::takt(0);
    rfx::pridejBod(tk, 0, 0, 4000, 100);
    tk.OR_DAC = krivka({{20, 6}, {60, 10}});
    tk.RE_DAC = tk.OR_DAC;
    tk.ZapnutaDAC = false;
    ProblemyVypoctu pr;
    PocitejFlags f{true, true, false, false};
    pripravTakt(tk, f);
    pocitejTakt(vm, 0, f, 2, vm.Offset1.ZoomH, pr);
    EXPECT_NEAR(tk.RE_Position[0].Z, 20, 1e-12);
    EXPECT_FLOAT_EQ(tk.OR_DAC.HL_DAC_Data[1].Hloubka, 30);
    EXPECT_EQ(tk.RE_Amplitude[0], 40);
}
