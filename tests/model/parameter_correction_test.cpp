// The parameter-correction dialog's fields without a window: loading from the working
// header, the two take-overs, apply, the scan start, and the DAC editor's point edits.
#include <gtest/gtest.h>

#include <QLocale>
#include <cmath>
#include <functional>

#include "DACUpravy.h"
#include "ParametryOprava.h"
#include "errors.h"

using namespace parametry;

namespace {

// The C locale unless a test sets another; restored after each test.
class Parametry : public ::testing::Test {
protected:
    // QLocale::setDefault acts on the whole process, so a test that installs a comma locale would
    // otherwise spoil the texts with a point, such as "21.3", that later tests expect. Setting it
    // here as well covers a locale left behind by code outside this fixture.
    void SetUp() override { QLocale::setDefault(QLocale::c()); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

// The texts come in the order scale, radius, zero, position, as typed into the edits, so bad or
// empty input can be passed too. Zobraz and Manipulator keep the defaults of OsaPole.
OsaPole osa(const char* s, const char* r, const char* z, const char* c, int jednotka) {
    OsaPole o;
    o.Meritko = QString::fromUtf8(s);
    o.Radius = QString::fromUtf8(r);
    o.Nula = QString::fromUtf8(z);
    o.Poloha = QString::fromUtf8(c);
    o.Jednotka = jednotka;
    return o;
}

// One filled header shared by the load, take-over and apply tests. Its values are chosen to expose
// mix-ups and rounding, so changing a number here changes expectations in several tests below.
VM_Header_Rec hlavicka() {
    VM_Header_Rec h;
    h.Data = true;
    h.Name_npp = QStringLiteral("EDU");
    h.Num_scan = QStringLiteral("0101");
    h.Orientation = QStringLiteral("A");
    h.Part = QStringLiteral("Svar 1");
    h.Num_operator_ut = QStringLiteral("Novák");
    h.Name_staff = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                    QStringLiteral("e"), QStringLiteral("f")};
    // Two decimals on purpose: the field shows 21.3, so the apply test can tell the stored 21.26
    // from a value read back out of the field.
    h.Temperature_UT = 21.26f;
    h.Humidity_UT = 40;
    h.Note_MP = QStringLiteral("mp");
    h.Note_PD = QStringLiteral("pd");
    h.Note_VM = QStringLiteral("vm1\nvm2");
    h.VM_Num_Channels = 2;
    h.VM_Channels_Data_Block.resize(2);
    // The braces fill the row by position; the last two numbers are the direction and surface
    // codes, here 1 for "+y" and 2 for "Vnější".
    h.VM_Channels_Data_Block[0] = {QStringLiteral("S1"), 45, 3230, 12.34f, 0, 10, -20, 1, 2};
    // Codes 9 and 7 lie beyond the known directions 0 to 4 and surfaces 1 to 3, to exercise the
    // loading of unknown codes.
    h.VM_Channels_Data_Block[1] = {QStringLiteral("S2"), 0, 5920, 0.5f, 0, 0, 0, 9, 7};
    // The X values give a scan start of (35 - 10) * 2 = 50. The Y values, in degrees at radius
    // 180, give pi * 180 / 180 = 3.14, rounded to 3.
    h.ZERX = 10;
    h.Radius_X = 0;
    h.Size_X = 0;
    h.Scale_X = 2;
    h.Coordinate_x = 35;
    h.ZERY = 0;
    h.Radius_Y = 180;
    h.Size_Y = 1;
    h.Scale_Y = 1;
    h.Coordinate_y = 1;
    h.Axial_Raster_Length = 400;
    h.Circular_scan_Length = 60.5f;
    // The twelve numbers in these three arrays all differ, so a swapped row or column of the axis
    // table shows up in a comparison.
    h.Scaling_factor = {1, 2, 3, 4};
    h.Enc_circum = {10, 20, 30, 40};
    h.CPR = {100, 200, 300, 400};
    // Manipulator axes count from 0, so 2 and 3 are the third and fourth axis.
    h.Fast_axes = 2;
    h.Slow_axes = 3;
    h.Fast_axes_zobraz = 0;
    h.Slow_axes_zobraz = 1;
    h.Direct = 1;
    h.Scan_bidirect = false;
    h.Meandr = true;
    h.Dve_Osy = true;
    h.Dve_Osy_Typ = 1;
    h.Dve_Osy_Draha = {250, 80};
    return h;
}

}  // namespace

TEST_F(Parametry, ScanStartFollowsTheRecomputationRule) {
    struct Pripad {
        OsaPole o;
        std::optional<long long> start;
    } pripady[] = {
        {osa("2", "0", "10", "35", 0), 50},     // (35 - 10) * 2
        {osa("1", "180", "0", "1", 1), 3},      // one degree of r = 180 is pi mm
        {osa("1", "0", "0", "2.5", 0), 2},      // halfway: to even
        {osa("1", "0", "0", "3.5", 0), 4},      // halfway: to even
        {osa("1", "0", "0", "-2.5", 0), -2},
        {osa("1.00000", "0", "0", "0", 0), 0},
        {osa("1", "", "0", "1", 0), std::nullopt},     // an empty field keeps "Start:"
        {osa("1", "0", "abc", "1", 0), std::nullopt},  // as does a text that is no number
    };
    // Comparing optionals keeps a start of 0 apart from no start at all. The halfway cases rule
    // out std::round, which would turn 2.5 into 3 and -2.5 into -3 where 2 and -2 are expected.
    for (const Pripad& p : pripady) EXPECT_EQ(SpoctiStart(p.o), p.start) << p.o.Poloha.toStdString();
}

TEST_F(Parametry, DirectionAndSurfaceTexts) {
    const char* smery[] = {"--", "+y", "-y", "+x", "-x"};
    // The loop index is both the code and its place in the table, so each of the five codes is
    // checked in both directions.
    for (uint8_t k = 0; k < 5; ++k) {
        EXPECT_EQ(textSmeru(k), QString::fromUtf8(smery[k]));
        EXPECT_EQ(kodSmeru(QString::fromUtf8(smery[k])), k);
    }
    EXPECT_EQ(textSmeru(5), QString());
    // An unknown text gives 0, the same code as "--", so the result alone doesn't tell a missing
    // direction from a wrong one.
    EXPECT_EQ(kodSmeru(QStringLiteral("+z")), 0);
    // Unlike direction 0, which shows "--", surface 0 has an empty text.
    EXPECT_EQ(textPovrchu(0), QString());
    EXPECT_EQ(textPovrchu(1), QStringLiteral("Rovný"));
    EXPECT_EQ(textPovrchu(2), QStringLiteral("Vnější"));
    EXPECT_EQ(textPovrchu(3), QStringLiteral("Vnitřní"));
    EXPECT_EQ(textPovrchu(4), QString());
    EXPECT_EQ(kodPovrchu(QStringLiteral("Vnitřní")), 3);
    EXPECT_EQ(kodPovrchu(QStringLiteral("rovný")), 0);  // exact comparison
}

TEST_F(Parametry, NumbersUseTheUsersDecimalSeparator) {
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    EXPECT_EQ(textCisla(12.5f), QStringLiteral("12,5"));
    EXPECT_EQ(textCisla(0.1f), QStringLiteral("0,1"));  // no binary noise of the Single
    // No group separator may appear, although the Czech locale groups thousands: ctiCislo refuses
    // a blank inside a number, so a grouped text couldn't be read back.
    EXPECT_EQ(textCisla(1500.0f), QStringLiteral("1500"));
    EXPECT_EQ(textDesetin(1.0, 5), QStringLiteral("1,00000"));
    EXPECT_EQ(ctiCislo(QStringLiteral("12,5")), 12.5);
    // A point is accepted beside the locale's comma, and blanks around the number are ignored.
    EXPECT_EQ(ctiCislo(QStringLiteral(" 12.5 ")), 12.5);
    EXPECT_EQ(ctiCislo(QStringLiteral("1 500")), std::nullopt);
    // Empty input is no value rather than 0; SpoctiStart's missing result for an empty radius
    // follows the same rule.
    EXPECT_EQ(ctiCislo(QString()), std::nullopt);
}

TEST_F(Parametry, FieldsLoadedFromTheWorkingHeader) {
    // The flag tells the instruments apart: true is MICROPLUS I, false MICROPLUS II.
    const PoleParametru p = poleZHlavicky(hlavicka(), true);
    EXPECT_EQ(p.Elektrarna, QStringLiteral("EDU"));
    EXPECT_EQ(p.Operator, QStringLiteral("Novák"));
    EXPECT_EQ(p.Teplota, QStringLiteral("21.3"));
    EXPECT_EQ(p.Vlhkost, QStringLiteral("40.0"));
    EXPECT_EQ(p.PoznamkyVM, QStringLiteral("vm1\nvm2"));
    ASSERT_EQ(p.Takty.size(), 2u);
    EXPECT_EQ(p.Takty[0].Takt, 1);
    // The number itself is rounded, not just its display, so applying untouched fields turns 12.34
    // into 12.3 in the header.
    EXPECT_EQ(p.Takty[0].ProbeDylay, 12.3f);  // one decimal kept
    EXPECT_EQ(p.Takty[0].Smer, QStringLiteral("+y"));
    EXPECT_EQ(p.Takty[0].Povrch, QStringLiteral("Vnější"));
    EXPECT_EQ(p.Takty[1].Smer, QString());  // unknown codes show nothing
    EXPECT_EQ(p.Takty[1].Povrch, QString());
    EXPECT_EQ(p.Osy[0].Meritko, QStringLiteral("2.00000"));
    EXPECT_EQ(p.Osy[0].Nula, QStringLiteral("10"));
    EXPECT_EQ(p.Osy[1].Jednotka, 1);
    EXPECT_EQ(SpoctiStart(p.Osy[0]), 50);
    EXPECT_EQ(SpoctiStart(p.Osy[1]), 3);
    EXPECT_EQ(p.Osy[0].Manipulator, 2);
    EXPECT_EQ(p.Osy[1].Manipulator, 3);
    // The table holds three cells per axis: Scaling_factor, Enc_circum, CPR. Index 3 is therefore
    // Scaling_factor[1] = 2, and index 11 is CPR[3] = 400.
    EXPECT_EQ(p.TabulkaOs[3], QStringLiteral("2"));
    EXPECT_EQ(p.TabulkaOs[11], QStringLiteral("400"));
    EXPECT_EQ(p.SirkaSkenu, QStringLiteral("60.5"));
    EXPECT_FALSE(p.Obousmerne);
    EXPECT_EQ(p.TypPohybu, 1);
    // With Dve_Osy_Typ 1 the header's two paths land in the last two of the four edits, and the
    // first pair shows 0.
    EXPECT_EQ(p.Drahy, (std::array<QString, 4>{"0", "0", "250", "80"}));
}

TEST_F(Parametry, EqualAxesAreShownApart) {
    VM_Header_Rec h = hlavicka();
    h.Fast_axes_zobraz = h.Slow_axes_zobraz = 0;
    // A clash is solved inside a pair of axes, 0 with 1 and 2 with 3, by moving the fast axis:
    // here 2 becomes 3. The PD take-over below shows the other direction, 1 becoming 0.
    h.Fast_axes = h.Slow_axes = 2;
    PoleParametru p = poleZHlavicky(h, true);
    EXPECT_EQ(p.Osy[0].Zobraz, 1);  // the fast axis moves to "Osu Y"
    EXPECT_EQ(p.Osy[1].Zobraz, 0);
    EXPECT_EQ(p.Osy[0].Manipulator, 3);  // axis 3 pairs with axis 4
    EXPECT_EQ(p.Osy[1].Manipulator, 2);
    // Two different values outside 0 and 1, so the rule for equal axes doesn't apply and the
    // defaults 0 and 1 are expected.
    h.Fast_axes_zobraz = 7;
    h.Slow_axes_zobraz = 9;
    p = poleZHlavicky(h, true);
    EXPECT_EQ(p.Osy[0].Zobraz, 0);
    EXPECT_EQ(p.Osy[1].Zobraz, 1);
}

TEST_F(Parametry, TakeOverFromTheMicroplusHeader) {
    MP_File_Header_Rec mp;
    mp.Data = true;
    mp.Name_npp = QStringLiteral("ETE");
    mp.Num_scan = QStringLiteral("0202");
    mp.Orientation = QStringLiteral("B");
    mp.Part = QStringLiteral("Potrubí");
    mp.Num_operator_ut = QStringLiteral("Op");
    mp.Note = QStringLiteral("pozn");
    mp.MP_Num_Channels = 1;
    mp.MP_Channels_Data_Block = {{QStringLiteral("M1"), 60, 3230, 7.77f, 25, 1, 2, 4}};
    mp.Size_X = 1;
    mp.Size_Y = 0;
    mp.Axial_Raster_Length = 300;
    mp.Circular_scan_Length = 50;
    // The 70 and 80 in the last two slots of these arrays are markers: they must not reach the
    // axis table, whose axes 3 and 4 keep their loaded values.
    mp.scaling_factor = {5, 6, 70, 80};
    mp.Enc_circum = {7, 8, 70, 80};
    mp.CPR = {9, 10, 70, 80};
    mp.Direct = 0;
    // Starting from filled fields lets the checks tell a field that was cleared from one that was
    // overwritten or left alone.
    PoleParametru p = poleZHlavicky(hlavicka(), true);
    prevezmiMP(p, mp, true);
    EXPECT_EQ(p.Elektrarna, QStringLiteral("ETE"));
    EXPECT_EQ(p.CisloSkenu, QStringLiteral("0202"));
    // Shift names and temperature of the earlier scan are emptied, so they can't be mistaken for
    // data of the scan taken over.
    EXPECT_EQ(p.Smena, (std::array<QString, 6>{}));
    EXPECT_EQ(p.Teplota, QString());
    EXPECT_EQ(p.PoznamkyMP, QStringLiteral("pozn"));
    EXPECT_EQ(p.PoznamkyPD, QString());
    EXPECT_EQ(p.PoznamkyVM, QStringLiteral("vm1\nvm2"));  // untouched
    ASSERT_EQ(p.Takty.size(), 1u);
    EXPECT_EQ(p.Takty[0].ProbeDylay, 7.8f);
    EXPECT_EQ(p.Takty[0].Digifreq, 25.0f);
    EXPECT_EQ(p.Takty[0].Smer, QStringLiteral("-x"));
    // The channel row above gives a direction code but no surface, and "Rovný" is what the
    // take-over shows then.
    EXPECT_EQ(p.Takty[0].Povrch, QStringLiteral("Rovný"));
    for (const OsaPole& o : p.Osy) {
        EXPECT_EQ(o.Meritko, QStringLiteral("1.00000"));
        EXPECT_EQ(o.Radius, QStringLiteral("0"));
        EXPECT_EQ(o.Poloha, QStringLiteral("0"));
    }
    EXPECT_EQ(p.Osy[0].Jednotka, 1);
    EXPECT_EQ(p.Osy[1].Jednotka, 0);
    EXPECT_EQ(p.Osy[0].Manipulator, 0);
    EXPECT_EQ(p.Osy[1].Manipulator, 1);
    // Axes 1 and 2 from the scan file, 3 and 4 as they were.
    EXPECT_EQ(p.TabulkaOs, (std::array<QString, 12>{"5", "7", "9", "6", "8", "10", "3", "30", "300", "4", "40", "400"}));
    // Direct is the inverse of the two-way setting: 0 here means scanning both ways, while the
    // loaded header had 1 and false.
    EXPECT_TRUE(p.Obousmerne);
    EXPECT_TRUE(p.Meandr);
    EXPECT_FALSE(p.DveOsy);
    EXPECT_EQ(p.Drahy, (std::array<QString, 4>{"0", "0", "0", "0"}));
}

TEST_F(Parametry, TakeOverFromThePdHeaderWarnsOnOtherTaktCounts) {
    MP_File_Header_Rec mp;
    // This count is the reference for the warning: it is larger than 3 takts ("větší"), smaller
    // than 7 ("menší"), and equal to 5, which gives an empty text.
    mp.MP_Num_Channels = 5;
    PD_File_Header_Rec pd;
    pd.Num_scan = QStringLiteral("0303");
    // Five names for six edits, so the sixth must be cleared of the "f" loaded from the working
    // header.
    pd.Name_staff = {QStringLiteral("p1"), QStringLiteral("p2"), QStringLiteral("p3"), QStringLiteral("p4"),
                     QStringLiteral("p5")};
    pd.Temperature_UT = 19.96f;
    pd.Scale_X = 0.5f;
    pd.ZERX = 3;
    pd.Fast_axes = 1;
    pd.Slow_axes = 1;
    // Sets the count and the rows together so they can't disagree. It captures pd by reference, so
    // each call changes the header that the next take-over reads.
    auto pdTakty = [&](int n) {
        pd.PD_Num_Channels = n;
        pd.PD_Channels_Data_Block.assign(size_t(n), {QStringLiteral("P"), 70, 3230, 9.96f, 1, 2, 3, 3});
    };

    pdTakty(3);
    PoleParametru p = poleZHlavicky(hlavicka(), false);  // MICROPLUS II: delay kept from the rows
    QString varovani = prevezmiPD(p, mp, pd, false);
    EXPECT_TRUE(varovani.contains(QStringLiteral("<B>větší</B>")));
    ASSERT_EQ(p.Takty.size(), 3u);
    // Delays are kept by row position: the first two rows retain 12.3 and 0.5, and the PD file's
    // 9.96 is ignored.
    EXPECT_EQ(p.Takty[0].ProbeDylay, 12.3f);
    EXPECT_EQ(p.Takty[1].ProbeDylay, 0.5f);
    EXPECT_EQ(p.Takty[2].ProbeDylay, 0.0f);  // no row to keep a delay from
    EXPECT_EQ(p.Takty[2].Povrch, QStringLiteral("Vnitřní"));
    EXPECT_EQ(p.Smena[4], QStringLiteral("p5"));
    EXPECT_EQ(p.Smena[5], QString());
    EXPECT_EQ(p.Teplota, QStringLiteral("20.0"));
    EXPECT_EQ(p.Osy[0].Meritko, QStringLiteral("0.50000"));
    EXPECT_EQ(p.Elektrarna, QStringLiteral("EDU"));  // the PD file has no plant

    pdTakty(7);
    // Reloaded because the previous take-over changed the rows and axes of p.
    p = poleZHlavicky(hlavicka(), true);
    varovani = prevezmiPD(p, mp, pd, true);
    EXPECT_TRUE(varovani.contains(QStringLiteral("<B>menší</B>")));
    ASSERT_EQ(p.Takty.size(), 7u);
    EXPECT_EQ(p.Takty[6].ProbeDylay, 10.0f);  // MICROPLUS I: from the PD file, one decimal
    EXPECT_EQ(p.Osy[0].Manipulator, 0);       // equal axes: the fast one moves to its partner
    EXPECT_EQ(p.Osy[1].Manipulator, 1);

    pdTakty(5);
    EXPECT_EQ(prevezmiPD(p, mp, pd, true), QString());
}

TEST_F(Parametry, ApplyRewritesTheHeader) {
    // The untouched header is passed along with the fields, because apply takes from it what the
    // dialog shows but doesn't store, such as the temperature.
    const VM_Header_Rec puvodni = hlavicka();
    PoleParametru p = poleZHlavicky(puvodni, true);
    p.Teplota = QStringLiteral("99");  // shown, never stored
    p.PoznamkyPD = QStringLiteral("x");
    // Unknown direction and surface texts are stored as code 0 instead of being refused, unlike
    // bad numbers in the edits.
    p.Takty[0].Smer = QStringLiteral("+z");
    p.Takty[0].Povrch = QStringLiteral("hrbolatý");
    p.Osy[0].Zobraz = 1;
    p.Osy[1].Zobraz = 0;
    // Index 4 is Enc_circum[1], hence {10, 0, 30, 40} below. An empty axis scale, by contrast, is
    // refused.
    p.TabulkaOs[4] = QString();  // an emptied axis-table edit is 0
    p.Obousmerne = true;
    VM_Header_Rec h = hlavickaZPoli(p, puvodni, true);
    EXPECT_EQ(h.Temperature_UT, 21.26f);
    EXPECT_EQ(h.Note_PD, QStringLiteral("pd"));
    EXPECT_EQ(h.Note_VM, QStringLiteral("vm1\nvm2"));
    EXPECT_EQ(h.VM_Num_Channels, 2);
    EXPECT_EQ(h.VM_Channels_Data_Block[0].Probe_direction, 0);
    EXPECT_EQ(h.VM_Channels_Data_Block[0].Probe_surface, 0);
    EXPECT_EQ(h.VM_Channels_Data_Block[0].Probe_dilay, 12.3f);
    EXPECT_EQ(h.VM_Channels_Data_Block[1].Material_velocity, 5920.0f);
    EXPECT_EQ(h.Scale_X, 2.0f);
    EXPECT_EQ(h.ZERX, 10.0f);
    EXPECT_EQ(h.Size_Y, 1);
    EXPECT_EQ(h.Circular_scan_Length, 60.5f);
    EXPECT_EQ(h.Enc_circum, (std::array<int32_t, 4>{10, 0, 30, 40}));
    EXPECT_EQ(h.Fast_axes, 2);
    EXPECT_EQ(h.Slow_axes, 3);
    EXPECT_EQ(h.Fast_axes_zobraz, 1);
    EXPECT_EQ(h.Slow_axes_zobraz, 0);
    EXPECT_TRUE(h.Scan_bidirect);
    EXPECT_EQ(h.Direct, 0);
    EXPECT_EQ(h.Dve_Osy_Typ, 1);
    EXPECT_EQ(h.Dve_Osy_Draha, (std::array<float, 2>{250, 80}));

    // MICROPLUS II: manipulator axes 1 and 2, no axis table.
    h = hlavickaZPoli(p, puvodni, false);
    // The fields still hold manipulators 2 and 3; for this instrument they are disregarded.
    EXPECT_EQ(h.Fast_axes, 0);
    EXPECT_EQ(h.Slow_axes, 1);
    EXPECT_EQ(h.CPR, (std::array<int32_t, 4>{}));

    // Without simultaneous motion the paths are 0 whatever the edits hold.
    p.DveOsy = false;
    // The edits still contain 250 and 80 at this point, so the zeros come from the switch and not
    // from empty fields.
    h = hlavickaZPoli(p, puvodni, true);
    EXPECT_FALSE(h.Dve_Osy);
    EXPECT_EQ(h.Dve_Osy_Draha, (std::array<float, 2>{0, 0}));
}

TEST_F(Parametry, ABadFieldIsNamedAndNothingIsWritten) {
    const VM_Header_Rec puvodni = hlavicka();
    // Each case spoils one field of a fresh set, so the message must name that field. "1e999"
    // exceeds the floating-point range, and 3000000000 exceeds the 2147483647 an int32_t CPR can
    // hold.
    struct Pripad {
        std::function<void(PoleParametru&)> zmen;
        const char* nazev;
    } pripady[] = {
        {[](PoleParametru& p) { p.Osy[1].Radius = QStringLiteral("1,2,3"); }, "Stepová osa (Slow) – Rádius:"},
        {[](PoleParametru& p) { p.Osy[0].Meritko.clear(); }, "Měřící osa (Fast) – Měřítko osy:"},
        {[](PoleParametru& p) { p.DelkaSkenu = QStringLiteral("1e999"); }, "Délka skenu [mm]:"},
        {[](PoleParametru& p) { p.TabulkaOs[5] = QStringLiteral("3000000000"); }, "Osa 2 – Počet pulzů:"},
        {[](PoleParametru& p) { p.Drahy[3] = QStringLiteral("x"); }, "Dráha tripové osy:"},
    };
    for (const Pripad& c : pripady) {
        PoleParametru p = poleZHlavicky(puvodni, true);
        c.zmen(p);
        try {
            hlavickaZPoli(p, puvodni, true);
            // Reached when nothing was thrown, which would mean the bad value was accepted.
            ADD_FAILURE() << c.nazev;
        } catch (const RefusedError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.nazev))) << e.message().toStdString();
        }
    }
}

// ---------------------------------------------------------------- DAC editor

namespace {

// Keeps the three parts of a curve in step: the points, their count NON_Point, and DAC_Data, which
// is true when there is at least one point.
Dac_Data_Rec krivka(std::initializer_list<std::pair<float, float>> b) {
    Dac_Data_Rec d;
    for (auto [h, g] : b) d.DR_DAC_Data.push_back({h, g});
    d.NON_Point = int32_t(d.DR_DAC_Data.size());
    d.DAC_Data = !d.DR_DAC_Data.empty();
    return d;
}

// Besides extracting the points it checks that NON_Point and DAC_Data agree with them, so each
// comparison made through it also tests that invariant after an edit.
std::vector<std::pair<float, float>> bodyKrivky(const Dac_Data_Rec& d) {
    std::vector<std::pair<float, float>> v;
    for (const auto& p : d.DR_DAC_Data) v.push_back({p.Hloubka, p.Gain});
    EXPECT_EQ(d.NON_Point, int32_t(v.size()));
    EXPECT_EQ(d.DAC_Data, !v.empty());
    return v;
}

using Body = std::vector<std::pair<float, float>>;

}  // namespace

TEST(DacEditor, AddAndDeletePoints) {
    Dac_Data_Rec d = krivka({{10, 1}, {20, 2}, {30, 3}});
    // Selections count from 0, and the result is the row to select next. The new point is {0, 0}
    // right after the selected one, even where that breaks the order by distance; sorting happens
    // on apply.
    int v = dac::pridejBod(d, 1);  // second selected
    EXPECT_EQ(v, 2);               // row 3
    EXPECT_EQ(bodyKrivky(d), (Body{{10, 1}, {20, 2}, {0, 0}, {30, 3}}));
    v = dac::odeberBod(d, v);
    EXPECT_EQ(v, 2);
    EXPECT_EQ(bodyKrivky(d), (Body{{10, 1}, {20, 2}, {30, 3}}));
    v = dac::odeberBod(d, 2);  // the last row: the one above is selected
    EXPECT_EQ(v, 1);
    v = dac::odeberBod(d, 7);  // a selection past the curve counts as its last point
    EXPECT_EQ(v, 0);
    EXPECT_EQ(bodyKrivky(d), (Body{{10, 1}}));
    // Deleting the only point still answers 0, so that result doesn't prove that a row exists.
    v = dac::odeberBod(d, 0);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(bodyKrivky(d), Body{});
    v = dac::pridejBod(d, 5);  // an empty curve gets its first point
    EXPECT_EQ(v, 0);
    EXPECT_EQ(bodyKrivky(d), (Body{{0, 0}}));
}

TEST(DacEditor, RestoreTheInstrumentsCurve) {
    Peak_Channels_rec t;
    t.RE_DAC = krivka({{1, 1}});
    t.OR_DAC = krivka({{5, -3}, {50, 6}});
    t.ZapnutaDAC = false;
    // The original curve replaces the working one and the DAC is switched on; the original itself
    // must stay unchanged.
    dac::obnovOriginal(t);
    EXPECT_TRUE(t.ZapnutaDAC);
    EXPECT_EQ(bodyKrivky(t.RE_DAC), (Body{{5, -3}, {50, 6}}));
    EXPECT_EQ(bodyKrivky(t.OR_DAC), (Body{{5, -3}, {50, 6}}));

    t.OR_DAC = krivka({});
    // Switched off again after the first restore turned it on, so that an empty original wrongly
    // switching it on would be noticed.
    t.ZapnutaDAC = false;
    dac::obnovOriginal(t);
    EXPECT_FALSE(t.ZapnutaDAC);
    EXPECT_EQ(bodyKrivky(t.RE_DAC), Body{});
}

TEST(DacEditor, ApplySortsByDistanceAndRefusesBadRows) {
    Peak_Channels_rec t;
    t.ZapnutaDAC = false;
    // Rows arrive as unsorted text. The two at distance 10 end up in their input order, -1.5
    // before 3.
    dac::provedZRadku(t, {{"40", "2"}, {"10", "-1.5"}, {"25", "0"}, {"10", "3"}});
    EXPECT_TRUE(t.ZapnutaDAC);
    EXPECT_EQ(bodyKrivky(t.RE_DAC), (Body{{10, -1.5f}, {10, 3}, {25, 0}, {40, 2}}));

    const Dac_Data_Rec pred = t.RE_DAC;
    try {
        // The first row is valid and the second isn't, which shows that a refusal leaves the whole
        // old curve in place instead of a partly replaced one. The message counts rows from 1.
        dac::provedZRadku(t, {{"40", "2"}, {"10", "x"}});
        ADD_FAILURE();
    } catch (const RefusedError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Bod 2:"))) << e.message().toStdString();
    }
    EXPECT_EQ(bodyKrivky(t.RE_DAC), bodyKrivky(pred));

    // No rows: an empty curve, the switch left as it was.
    t.ZapnutaDAC = false;
    dac::provedZRadku(t, {});
    EXPECT_FALSE(t.ZapnutaDAC);
    EXPECT_EQ(bodyKrivky(t.RE_DAC), Body{});
}

TEST(DacEditor, TypedValuesAreLimited) {
    EXPECT_EQ(dac::omezVzdalenost(1500), 1000);
    EXPECT_EQ(dac::omezVzdalenost(-3), 0);
    // NaN needs its own check because comparisons with it are false, so a plain test against both
    // limits would let it through.
    EXPECT_EQ(dac::omezVzdalenost(std::nan("")), 0);
    EXPECT_EQ(dac::omezVzdalenost(12.5), 12.5);
    EXPECT_EQ(dac::omezZesileni(-150), -100);
    EXPECT_EQ(dac::omezZesileni(100.5), 100);
    EXPECT_EQ(dac::omezZesileni(-7), -7);
}

TEST_F(Parametry, PreviewViewSpansTheProbes) {
    auto radky = [](std::initializer_list<std::pair<float, float>> o) {
        std::vector<RadekTaktu> r;
        // The offsets are the seventh and eighth members of RadekTaktu, filled by position, so a
        // change in the order of its members must be followed here.
        for (auto [x, y] : o) r.push_back({0, {}, 0, 0, 0, 0, x, y, {}, {}});
        return r;
    };
    struct Pripad {
        std::vector<RadekTaktu> r;
        float minx, maxx, miny, maxy;
    } pripady[] = {
        {{}, -30, 30, -50, 50},                            // empty table: the axis cross only
        {radky({{10, 0}, {30, 0}}), -20, 60, -60, 60},     // wider than high: centred on y = 0
        {radky({{0, 0}, {0, 100}}), -80, 80, -50, 150},    // higher than wide
        {radky({{-50, -20}}), -80, -20, -70, 30},          // one probe at negative offsets stays in view
        {radky({{-40, -40}, {-20, -20}}), -70, 10, -90, 30},  // centre of negative offsets
    };
    for (const Pripad& p : pripady) {
        // The expected views fit one rule: with s the larger of the probes' x and y extents, each
        // axis is centred on its extent and reaches 30 + s/2 in x and 50 + s/2 in y. For x 10 to
        // 30 and y 0, s = 20, giving 20 ± 40 = -20 to 60 and 0 ± 60.
        const RozsahNahledu v = rozsahNahledu(p.r);
        EXPECT_EQ(v.MINX, p.minx);
        EXPECT_EQ(v.MAXX, p.maxx);
        EXPECT_EQ(v.MINY, p.miny);
        EXPECT_EQ(v.MAXY, p.maxy);
    }
}
