// What the noise window shows for a takt (grid texts, criteria colours, chart ranges)
// and the corrections of a takt's mean and record count.
#include <gtest/gtest.h>

#include "CteNastaveniUnit.h"
#include "CteSUMUnit.h"
#include "SumVyhodnoceniUnit.h"

namespace {

// Fills both means and the record count of one takt. The corrections keep their defaults, which
// the colour tests below need to be zero: a nonzero correction would turn cells blue.
Stat_chanel_Rec takt(float dB, float proc, uint32_t zaznamy) {
    Stat_chanel_Rec t;
    t.Average_Amplitud_Deci = dB;
    t.Average_Amplitud_Proc = proc;
    // The current and the measured count start equal, so a test can change one of them and see
    // which one the code reads.
    t.Suma_Peak_chanel = t.Suma_Peak_chanel_Nemen = zaznamy;
    return t;
}

// Builds a record with one takt per file. The first element becomes file 0, the reference that the
// other files are compared with.
SUMRecord tri(std::vector<Stat_chanel_Rec> k) {
    SUMRecord s = novySUMRecord(1);
    s.num_chanel = 1;
    for (size_t i = 0; i < k.size(); ++i) {
        Data_FileMP_Rec f;
        f.neme_FileMP = QStringLiteral("F%1.SCN").arg(i + 1);
        f.Stat_chanel = {k[i]};
        s.Data_FileMP.push_back(f);
    }
    // The file count is a field of its own and does not follow the vector, so it is set once all
    // files are in.
    s.num_FileMP = uint16_t(k.size());
    return s;
}

// Arguments after the record are takt, file, column and dB mode. Mean deviation is reference minus
// file: 10 - 12.5 = -2.5 dB. Record deviation is relative to the reference: (1300 - 1000) / 1000 =
// 30 %.
TEST(SumMrizka, GainCriterionColoursAndTexts) {
    SUMRecord s = tri({takt(10.0f, 40, 1000), takt(12.5f, 45, 1300), takt(11.0f, 42, 1100)});
    // File 1 is off by 2.5 dB and breaks this limit, file 2 by 1 dB and does not. The gain
    // criterion is never switched on here, so the test relies on a new record having it on.
    s.kr_deci = 2.0f;
    s.p_kr_zaz = true;
    s.kr_zazn = 20.0f;
    EXPECT_EQ(hlavickaMrizky(3, true), "Průměrné zesílení");
    EXPECT_EQ(textBunky(s, 0, 0, 0, true), "F1.SCN");
    EXPECT_EQ(textBunky(s, 0, 0, 2, true), "---");
    EXPECT_EQ(textBunky(s, 0, 0, 4, true), "---");
    EXPECT_EQ(textBunky(s, 0, 1, 1, true), "1300");
    EXPECT_EQ(textBunky(s, 0, 1, 2, true), "30.0 %");
    EXPECT_EQ(textBunky(s, 0, 1, 3, true), "12.50 dB");
    EXPECT_EQ(textBunky(s, 0, 1, 4, true), "-2.5 dB");
    EXPECT_EQ(textBunky(s, 0, 2, 2, true), "10.0 %");
    for (int c : {3, 4}) {
        EXPECT_EQ(barvaBunky(s, 0, 1, c, true), BarvaBunky::Cervena);
        EXPECT_EQ(barvaBunky(s, 0, 2, c, true), BarvaBunky::Zadna);
        EXPECT_EQ(barvaBunky(s, 0, 0, c, true), BarvaBunky::Zadna);
    }
    for (int c : {1, 2}) {
        EXPECT_EQ(barvaBunky(s, 0, 1, c, true), BarvaBunky::Zelena);
        EXPECT_EQ(barvaBunky(s, 0, 2, c, true), BarvaBunky::Zadna);
    }
    EXPECT_EQ(barvaBunky(s, 0, 1, 0, true), BarvaBunky::Zadna);

    // Corrected values are sky blue even where they break the criterion.
    s.Data_FileMP[1].Stat_chanel[0].Korekce_Deci = 0.5f;
    // Only the correction fields change; the mean and count still break their criteria, so blue
    // has to win over red and green.
    s.Data_FileMP[1].Stat_chanel[0].Korekce_Zaznam = 1.0f;
    for (int c = 1; c <= 4; ++c) EXPECT_EQ(barvaBunky(s, 0, 1, c, true), BarvaBunky::Modra) << c;

    // Criteria switched off: no colours.
    s.p_kr_zes = s.p_kr_zaz = false;
    // The corrections are still set here, so a disabled criterion suppresses blue as well.
    for (int c = 1; c <= 4; ++c) EXPECT_EQ(barvaBunky(s, 0, 1, c, true), BarvaBunky::Zadna) << c;
}

TEST(SumMrizka, PercentModeUsesItsOwnCriterionAndUnit) {
    SUMRecord s = tri({takt(10.0f, 40, 1000), takt(12.5f, 46, 1000)});
    // The deviation is 40 - 46 = -6, so its size 6 exceeds 5.
    s.kr_proc = 5.0f;
    EXPECT_EQ(hlavickaMrizky(3, false), "Průměrná amplituda");
    EXPECT_EQ(textBunky(s, 0, 1, 3, false), "46.00 %");
    EXPECT_EQ(textBunky(s, 0, 1, 4, false), "-6.0 %");
    EXPECT_EQ(barvaBunky(s, 0, 1, 3, false), BarvaBunky::Cervena);
    s.kr_proc = 6.0f;  // equal is not beyond
    EXPECT_EQ(barvaBunky(s, 0, 1, 3, false), BarvaBunky::Zadna);
}

TEST(SumMrizka, ReferenceWithoutRecordsSkipsTheRecordCriterion) {
    SUMRecord s = tri({takt(10, 40, 0), takt(10, 40, 500)});
    // Switched on so that the missing colour comes from the zero reference count, which allows no
    // percentage, and not from a disabled criterion.
    s.p_kr_zaz = true;
    EXPECT_EQ(textBunky(s, 0, 1, 2, true), "---");
    EXPECT_EQ(barvaBunky(s, 0, 1, 1, true), BarvaBunky::Zadna);
    EXPECT_EQ(barvaBunky(s, 0, 1, 2, true), BarvaBunky::Zadna);
    // Out of range file or takt: nothing, never a read outside the arrays.
    EXPECT_EQ(textBunky(s, 3, 1, 1, true), QString());
    EXPECT_EQ(textBunky(s, 0, 5, 1, true), QString());
}

TEST(SumGraf, FrameLinesAroundTheMeansAndCriteria) {
    SUMRecord s = tri({takt(7, 30, 100), takt(7, 30, 200)});
    s.p_kr_zes = false;
    MezeGrafu m = mezeGrafu(s, 0, true);
    // Without the gain criterion the frame is the mean 7 with 1 dB on either side; the top for
    // records is the largest count plus a tenth, 200 * 1.1 = 220.
    EXPECT_DOUBLE_EQ(m.a, 6.0);
    EXPECT_DOUBLE_EQ(m.b, 8.0);
    EXPECT_DOUBLE_EQ(m.c, 220.0);
    s.p_kr_zes = true;
    s.kr_deci = 2.0f;
    s.p_kr_zaz = true;
    s.kr_zazn = 150.0f;  // R = 250 lies above 220: c = 275
    m = mezeGrafu(s, 0, true);
    // The criterion lines lie at 7 - 2 = 5 and 7 + 2 = 9, and the 1 dB margin goes outside them.
    // For records, 100 * (1 + 150 / 100) = 250, plus a tenth.
    EXPECT_DOUBLE_EQ(m.a, 4.0);
    EXPECT_DOUBLE_EQ(m.b, 10.0);
    EXPECT_DOUBLE_EQ(m.c, 275.0);
}

TEST(SumKorekce, RecordCountCorrections) {
    struct P {
        uint32_t zmereno;
        double procent;
        uint32_t vysledek;
    };
    // The expected values fit an increment rounded half to even before it is added: 5 + 2 (from
    // 2.5) = 7 and 7 + 4 (from 3.5) = 11. Rounding the sum instead would give 8 and 10.
    // Percentages beyond ±100 are clamped, so 250 doubles the count.
    for (const P& p : {P{1000, 10, 1100}, {1000, 0, 1000}, {5, 50, 7}, {7, 50, 11}, {1000, -100, 0},
                       {1000, -150, 0}, {1000, 250, 2000}}) {
        Stat_chanel_Rec t = takt(0, 0, p.zmereno);
        t.Suma_Peak_chanel = 1;  // a previous correction does not accumulate
        korigujZaznamy(t, p.procent);
        EXPECT_EQ(t.Suma_Peak_chanel, p.vysledek) << p.zmereno << " " << p.procent;
        EXPECT_LE(std::abs(t.Korekce_Zaznam), 100.0f);
    }
}

// Replaces the global level table with a straight line, 0.5 dB per percent, so expected values can
// be worked out by hand. The original is copied when the fixture is built, before SetUp, and put
// back afterwards for other tests.
struct PolovicniUrovne : ::testing::Test {
    Urovne_Rec puvodni = Urovne;
    void SetUp() override {
        // Index k - 1 holds the level of k %, so the table ends at 50 dB for 100 %.
        for (int k = 1; k <= 100; ++k) Urovne.dB[size_t(k - 1)] = 0.5f * float(k);
    }
    void TearDown() override { Urovne = puvodni; }
};

TEST_F(PolovicniUrovne, MeanCorrectionsNeverAccumulate) {
    Stat_chanel_Rec t = takt(25, 50, 10);
    korigujPrumer(t, 10, false);  // % mode
    EXPECT_FLOAT_EQ(t.Average_Amplitud_Proc, 60);
    EXPECT_FLOAT_EQ(t.Average_Amplitud_Deci, 30);
    EXPECT_FLOAT_EQ(t.Korekce_Deci, 5);
    // Starts again from the measured 50 %: 50 + 4 = 54, not 60 + 4.
    korigujPrumer(t, 4, false);
    EXPECT_FLOAT_EQ(t.Average_Amplitud_Proc, 54);
    EXPECT_FLOAT_EQ(t.Average_Amplitud_Deci, 27);
    korigujPrumer(t, 0, false);
    EXPECT_FLOAT_EQ(t.Average_Amplitud_Proc, 50);
    EXPECT_FLOAT_EQ(t.Average_Amplitud_Deci, 25);
    EXPECT_FLOAT_EQ(t.Korekce_Proc, 0);
    EXPECT_FLOAT_EQ(t.Korekce_Deci, 0);

    korigujPrumer(t, 2, true);  // dB mode: 27 dB lies at 54 %
    EXPECT_FLOAT_EQ(t.Average_Amplitud_Deci, 27);
    EXPECT_FLOAT_EQ(t.Average_Amplitud_Proc, 54);
    EXPECT_FLOAT_EQ(t.Korekce_Proc, 4);
    // The % mean falls back to the measured 50, not to the 54 left by the previous correction.
    korigujPrumer(t, 30, true);  // 55 dB is beyond the table: the % mean stays
    EXPECT_FLOAT_EQ(t.Average_Amplitud_Deci, 55);
    EXPECT_FLOAT_EQ(t.Average_Amplitud_Proc, 50);
    EXPECT_FLOAT_EQ(t.Korekce_Proc, 0);
}

TEST_F(PolovicniUrovne, MeanAtOrAboveTheLastLevelTakesItsDbAndCorrectionsAreClamped) {
    Stat_chanel_Rec t = takt(47.5f, 95, 10);
    korigujPrumer(t, 10, false);  // 105 %
    EXPECT_FLOAT_EQ(t.Average_Amplitud_Deci, 50);
    // The clamp limits the correction, not the corrected mean, which may pass 100 %: 95 + 100 =
    // 195.
    korigujPrumer(t, 500, false);  // clamped to 100
    EXPECT_FLOAT_EQ(t.Korekce_Proc, 100);
    EXPECT_FLOAT_EQ(t.Average_Amplitud_Proc, 195);
    korigujPrumer(t, std::nan(""), false);  // not a number reads as the minimum
    EXPECT_FLOAT_EQ(t.Korekce_Proc, -100);
}

}  // namespace
