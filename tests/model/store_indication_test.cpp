// Storing a located indication into the attached results file, and marking a takt as
// without indications. The written file is read back by a small reader of this test.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstring>

#include "CteVDUnit.h"
#include "CteVMUnit.h"
#include "SouboryUnit.h"
#include "TypyUnit.h"
#include "UlozeniZamereniUnit.h"
#include "errors.h"
#include "file_test_support.h"
#include "otp_builder.h"
#include "ui_callbacks.h"

namespace {

using file_test::nacti;

// ------------------------------------------------------------ the test's own reader

struct Cteni {
    // The buffer is never changed; the position alone moves, so reads have to follow the file's
    // field order exactly. Callers ask only for bytes the file really holds.
    QByteArray b;
    int pos = 0;
    // Copies the bytes instead of casting the pointer, because packed fields start at odd offsets
    // where a float or uint32_t may not be aligned. The value is taken in the host's byte order.
    template <typename T>
    T cti() {
        T v{};
        std::memcpy(&v, b.constData() + pos, sizeof(T));
        pos += int(sizeof(T));
        return v;
    }
    // The length is one byte, with 255 as the escape for a 16-bit length that follows. Characters
    // are two bytes each, so a two-letter name takes 1 + 4 = 5 bytes. Skipping a text still means
    // calling this, since its size is known only from its length.
    QString text() {
        int n = cti<uint8_t>();
        if (n == 255) n = cti<uint16_t>();
        QString s;
        for (int i = 0; i < n; ++i) s.append(QChar(cti<uint16_t>()));
        return s;
    }
};

struct Ind {
    // Kept as one array so that a whole record can be compared at once; the file holds the 15
    // floats back to back in this order.
    std::array<float, 15> f{};  // Ax Ay Az Ap Ad Dn dx dy dz x1 x2 y1 y2 z1 z2
    QString note;
    // When image is 1, da is the zero-based position of the image in Soubor::obrazy.
    int image = 0, da = 0;
};
struct Tk {
    int stav = 0, channel = 0;
    std::vector<Ind> ind;
};
struct Sk {
    QString jmeno;
    std::vector<Tk> takty;
};
struct Soubor {
    std::vector<Sk> skeny;
    std::vector<std::vector<std::array<float, 6>>> obrazy;
};

// Follows two offsets from the head of the file, at byte 8 to the scans and at byte 16 to the
// images. Nothing is validated, so a wrongly written field shows up as shifted values in
// everything read after it.
Soubor precti(const QByteArray& bytes) {
    Soubor s;
    Cteni c{bytes};
    c.pos = 8;
    // The read moves pos to 12 first, then the assignment replaces it with the offset just read.
    c.pos = int(c.cti<uint32_t>());  // offset2
    const int skenu = c.cti<uint16_t>();
    for (int i = 0; i < skenu; ++i) {
        Sk k;
        k.jmeno = c.text();
        // The four texts are not compared, but have to be consumed to reach the takt count.
        for (int j = 0; j < 4; ++j) c.text();
        const int taktu = c.cti<uint16_t>();
        for (int t = 0; t < taktu; ++t) {
            Tk tk;
            tk.stav = c.cti<uint8_t>();
            tk.channel = c.cti<int32_t>();
            // Three more texts read only for their length, so that the indication count is found
            // behind them.
            c.text();
            c.text();
            c.text();
            const int n = c.cti<uint16_t>();
            for (int x = 0; x < n; ++x) {
                Ind d;
                for (float& f : d.f) f = c.cti<float>();
                d.note = c.text();
                d.image = c.cti<uint8_t>();
                d.da = c.cti<uint16_t>();
                tk.ind.push_back(d);
            }
            k.takty.push_back(tk);
        }
        s.skeny.push_back(k);
    }
    // A second reader with its own position, so the images are found by their offset and not by
    // where the scan loop happened to stop.
    Cteni o{bytes};
    o.pos = 16;
    o.pos = int(o.cti<uint32_t>());  // offset4
    const int obrazu = o.cti<uint16_t>();
    for (int i = 0; i < obrazu; ++i) {
        // The 32-bit point count sizes the body up front; each point is then six floats, colour
        // first and position after it.
        std::vector<std::array<float, 6>> body(o.cti<uint32_t>());
        for (auto& b : body)
            for (float& f : b) f = o.cti<float>();
        s.obrazy.push_back(body);
    }
    return s;
}

// ------------------------------------------------------------ the data set and the file

fx::otp::File vysledek() {
    // Three scans: S0 with one takt, an unnamed separator, and S1 with a takt that already has an
    // indication and one that has none. The separator counts as a scan, so S1 is at index 2. Tests
    // also compare the file with the bytes of a fresh copy of this data to prove that nothing was
    // written.
    fx::otp::File f;
    fx::otp::Scan s0;
    s0.Scan = QStringLiteral("S0");
    fx::otp::Takt t;
    t.Stav = 2;
    s0.takts.push_back(t);
    f.scans.push_back(s0);
    fx::otp::Scan sep;
    fx::otp::Takt t0;
    t0.Stav = 0;
    t0.channel = 0;
    sep.takts.push_back(t0);
    f.scans.push_back(sep);
    fx::otp::Scan s1;
    s1.Scan = QStringLiteral("S1");
    fx::otp::Takt a;
    a.Stav = 4;
    a.channel = 1;
    fx::otp::Indication i;
    i.Ax = 1;
    i.Image = 1;
    // Points at the first image, which is added below; a newly stored image must come after it and
    // leave this index valid.
    i.Data_Image = 0;
    a.indications.push_back(i);
    s1.takts.push_back(a);
    fx::otp::Takt b;
    b.Stav = 2;
    b.channel = 2;
    s1.takts.push_back(b);
    f.scans.push_back(s1);
    fx::otp::Image im;
    im.points.push_back({0, 0, 1, 5, 6, 7});
    f.images.push_back(im);
    return f;
}

// Five points, each there to be kept or dropped for one reason. Points 0 and 1 belong in the
// stored image. Point 2 at x 23.5 is just past the widened edge, point 3 has amplitude 30, below
// the threshold of 40, and point 4 lies far away in the second area.
Peak_Channels_rec taktSBody() {
    Peak_Channels_rec t;
    t.Ma_Data = t.Spoctena_Data = true;
    t.RE_Position = {{15, 30, 40}, {23, 30, 40}, {23.5, 30, 40}, {15, 30, 40}, {100, 100, 100}};
    t.RE_Amplitude = {73, 50, 50, 30, 80};
    t.NON_Oblasti = 2;
    t.Oblasti.resize(2);
    Oblasti_Rec& a = t.Oblasti[0];
    a.O_MINX = 10, a.O_MAXX = 24, a.O_MINY = 25, a.O_MAXY = 35, a.O_MINZ = 35, a.O_MAXZ = 45;
    // N_Data is indexed by amplitude and lists positions in RE_Position; NON_Data holds the length
    // of that list and has to agree with it.
    a.N_Data[73] = {0};
    a.NON_Data[73] = 1;
    a.N_Data[50] = {1, 2};
    a.NON_Data[50] = 2;
    a.N_Data[30] = {3};
    a.NON_Data[30] = 1;
    Oblasti_Rec& b = t.Oblasti[1];
    b.O_MINX = 90, b.O_MAXX = 110, b.O_MINY = 90, b.O_MAXY = 110, b.O_MINZ = 90, b.O_MAXZ = 110;
    b.N_Data[80] = {4};
    b.NON_Data[80] = 1;
    return t;
}

class StoreIndication : public ::testing::Test {
protected:
    // A failed ASSERT here ends the setup and the test body is not run. The view is rebuilt before
    // aktualniVM() is called, because the reference has to belong to the new list.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        setUi(&ui_);
        VM_Data.clear();
        VytvorVM();
        Stav_VM.Aktualni_VM = 0;
        VM_Rec& vm = aktualniVM();
        vm.Offset4.VM_Num_Channels = 2;
        vm.Offset8 = std::make_unique<Pulse_Echo_Data_Rec>();
        vm.Offset8->Data = true;
        vm.Offset8->Peak_Channels.resize(2);
        vm.Offset8->Peak_Channels[1] = taktSBody();
        // Selects the second takt, index 1 both in Peak_Channels and in the file's scan S1.
        vm.Offset1.Channel_Show = 1;
        vm.Offset1.MINAMPLITUDA = 40;
        // Unit of the amplitude readout: 1 is percent, 2 is dB, as in the table of units tested
        // below.
        vm.Offset1.Co_Zobraz = 1;

        // Four levels: 70 (-3.1 dB, Dn 1.1), 73 (-2.46 dB, 1.5), 74 (-2.2 dB, 1.6), 100 (0 dB, 4).
        Prevody = Promene_Prevody_Rec{};
        Prevody.N_Am = Prevody.N_dB = Prevody.N_Dn = 4;
        Prevody.A_Am = {70, 73, 74, 100};
        // Entry i belongs to key i of A_Am. Level 73 has a second value, -9, so a result of -2.46
        // shows that the first member was taken.
        Prevody.P_Am_dB = {{-3.1f}, {-2.46f, -9.f}, {-2.2f}, {0.0f}};
        Prevody.P_Am_Dn = {{1.1f}, {1.5f}, {1.6f}, {4.0f}};
        Prevody.A_dB = {-3.1f, -2.46f, -2.2f, 0.0f};
        Prevody.P_dB_Am = {{70}, {73, 99}, {74}, {100}};
        Prevody.P_dB_Dn = {{1.1f}, {1.5f}, {1.6f}, {4.0f}};
        Prevody.A_Dn = {1.1f, 1.5f, 1.6f, 4.0f};
        Prevody.P_Dn_Am = {{70}, {73}, {74}, {100}};
        Prevody.P_Dn_dB = {{-3.1f}, {-2.46f}, {-2.2f}, {0.0f}};
        // Colours are looked up at 9 + level. These two come back as the first three floats of the
        // stored image points.
        Barvy_GL[9 + 50] = {0, 1, 0};
        Barvy_GL[9 + 73] = {0.5f, 0.25f, 1};

        Ovladani_2 = Promene_Ovladani_2_Rec{};
        Ovladani_2.Mereni_Amp = true;
        Ovladani_2.Mereni_Amp_A = 73;
        Ovladani_2.Mereni_Amp_X = 15.5f;
        Ovladani_2.Mereni_Amp_Y = 30.4f;
        Ovladani_2.Mereni_Amp_Z = 40.5f;
        Ovladani_2.Mereni_X = Ovladani_2.Mereni_Y = Ovladani_2.Mereni_Z = true;
        // X measured right to left.
        Ovladani_2.Mereni_SX1 = 20.5f;
        Ovladani_2.Mereni_SX2 = 12.5f;
        Ovladani_2.Mereni_SY1 = 28;
        Ovladani_2.Mereni_SY2 = 32;
        Ovladani_2.Mereni_SZ1 = 38.5f;
        Ovladani_2.Mereni_SZ2 = 42;
        // What the panel shows for that state: whole millimetres, halves to even.
        odecty_.bod = {QStringLiteral("16"), QStringLiteral("30"), QStringLiteral("40")};
        odecty_.amplituda = QStringLiteral("73 %");
        odecty_.zacatek = {QStringLiteral("20"), QStringLiteral("28"), QStringLiteral("38")};
        odecty_.konec = {QStringLiteral("12"), QStringLiteral("32"), QStringLiteral("42")};
        odecty_.delka = {QStringLiteral("8"), QStringLiteral("4"), QStringLiteral("4")};

        cesta_ = dir_.filePath(QStringLiteral("V.OTP"));
        ASSERT_TRUE(fx::otp::saveFile(vysledek(), cesta_));
        // The directory carries its own trailing slash; joined with the name it gives the same
        // path as cesta_, which the tests read back.
        SOUB_VD.CeleCesta = dir_.path() + QLatin1Char('/');
        SOUB_VD.CeleJmeno = QStringLiteral("V.OTP");
        Hodnoceni = Promene_Hodnoceni_Rec{};
        Hodnoceni.ScenName = QStringLiteral("S1");
    }
    void TearDown() override {
        // The callbacks are held by pointer and ui_ dies with the fixture, so they are detached
        // first. The remaining lines reset globals that the next test would otherwise inherit.
        setUi(nullptr);
        VM_Data.clear();
        VytvorVM();
        SOUB_VD = SOUB_VD_Rec{};
        Ovladani_2 = Promene_Ovladani_2_Rec{};
        Hodnoceni = Promene_Hodnoceni_Rec{};
    }
    QTemporaryDir dir_;
    QString cesta_;
    RecordingUi ui_;
    OdectyZamereni odecty_;
};

TEST_F(StoreIndication, FrozenPointWithItsBoxAndImage) {
    const std::optional<VysledekUlozeni> v = UlozZamereni(odecty_);
    ASSERT_TRUE(v);
    // S0 (1 row), separator (1), takt 1 of S1 (1), then the new indication.
    EXPECT_EQ(v->radek, 4);
    EXPECT_TRUE(ui_.questions.isEmpty());
    const Soubor s = precti(nacti(cesta_));
    ASSERT_EQ(s.skeny.size(), 3u);
    // Index 2 is S1, since the separator takes index 1; takt 1 is the one shown.
    const Tk& t = s.skeny[2].takty[1];
    EXPECT_EQ(t.stav, 4);
    ASSERT_EQ(t.ind.size(), 1u);
    // The readouts in file order: point 16, 30, 40, then 73 % with its -2.46 dB and 1.5, the
    // lengths 8, 4, 4 and the box. X was measured from 20 to 12 but is stored as 12, 20, lower end
    // first.
    const std::array<float, 15> ocekavano = {16, 30, 40, 73, -2.46f, 1.5f, 8, 4, 4, 12, 20, 28, 32, 38, 42};
    EXPECT_EQ(t.ind[0].f, ocekavano);
    EXPECT_EQ(t.ind[0].image, 1);
    // The new image is appended after the existing one, so its index is 1.
    EXPECT_EQ(t.ind[0].da, 1);
    // The other takt and its image are untouched.
    EXPECT_EQ(s.skeny[2].takty[0].ind.size(), 1u);
    ASSERT_EQ(s.obrazy.size(), 2u);
    EXPECT_EQ(s.obrazy[0].size(), 1u);
    // Level by level upwards: the level-50 point on the widened edge, then the maximum.
    const std::vector<std::array<float, 6>> body = {{0, 1, 0, 23, 30, 40}, {0.5f, 0.25f, 1, 15, 30, 40}};
    // The box ends at x 20 and the edge point lies at 23, so the point at 23.5 stays out. It would
    // fall inside if the same margin of 3 were added to the raw 20.5.
    EXPECT_EQ(s.obrazy[1], body);
    // The view shows the stored indications of the scan.
    const VD_File_Rec& vd = aktualniVM().Offset6;
    ASSERT_TRUE(vd.Data);
    // One entry for each takt of S1, the second now holding the new indication.
    ASSERT_EQ(vd.Indik_Chanel.size(), 2u);
    EXPECT_EQ(vd.Indik_Chanel[1].N_Indik_Chanel, 1);

    // A second indication in the same takt takes the next row.
    const std::optional<VysledekUlozeni> w = UlozZamereni(odecty_);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->radek, 5);
    EXPECT_EQ(precti(nacti(cesta_)).skeny[2].takty[1].ind.size(), 2u);
}

TEST_F(StoreIndication, AmplitudeFromItsReadoutInEachUnit) {
    struct Pripad {
        uint8_t jednotka;
        const char* text;
        float ap, ad, dn;
    };
    // The unit's value is the text's number; the last key not above it whose next key is
    // not below it gives the other two; none: zeros.
    const Pripad pripady[] = {
        {1, "73 %", 73, -2.46f, 1.5f},
        {1, "100 %", 100, 0, 4},
        {1, "72 %", 72, -3.1f, 1.1f},
        {1, "60 %", 60, 0, 0},
        // Level 73 (-2.46 dB) reads "-2.5 dB": rounded below its key, the key below gives Ap, Dn.
        {2, "-2.5 dB", 70, -2.5f, 1.1f},
        {2, "-2,5 dB", 70, -2.5f, 1.1f},
        // On a key the later position wins; the first member of a key's list is taken.
        {2, "-2.2 dB", 74, -2.2f, 1.6f},
        {2, "0.0 dB", 100, 0, 4},
        {2, "-4.0 dB", 0, -4, 0},
        {3, "1.5 mm", 73, -2.46f, 1.5f},
        {3, "4.0 mm", 100, 0, 4},
        // Another unit: no amplitude.
        {0, "", 0, 0, 0},
    };
    // Exact float comparison works here because the expected values are the table's own members or
    // the number in the text. For "72 %" the keys 70 and 73 enclose the value, so key 70 gives
    // -3.1 and 1.1; "60 %" lies below the first key and gives zeros.
    for (const Pripad& p : pripady) {
        OdectyZamereni o = odecty_;
        o.amplituda = QString::fromUtf8(p.text);
        const std::optional<ZamereniVD> m = zamereniZOdectu(o, p.jednotka, false);
        ASSERT_TRUE(m) << p.text;
        EXPECT_EQ(m->ap, p.ap) << p.text;
        EXPECT_EQ(m->ad, p.ad) << p.text;
        EXPECT_EQ(m->dn, p.dn) << p.text;
        EXPECT_EQ(m->ax, 16);
        EXPECT_EQ(m->az, 40);
        // Without the three distances no extent or box is read.
        EXPECT_FALSE(m->rozmer);
        EXPECT_EQ(m->dx, 0);
        EXPECT_EQ(m->x2, 0);
    }
    // Readouts that are not numbers: nothing.
    struct Chybny {
        uint8_t jednotka;
        const char* amplituda;
        const char* bodX;
        const char* delkaZ;
    };
    // Each row spoils one readout: dashes, an empty text, a suffix missing or belonging to another
    // unit, trailing letters, a number too large, or nan.
    const Chybny chybne[] = {
        {2, "-- dB", "16", "4"}, {1, "-- %", "16", "4"},  {2, "73 %", "16", "4"}, {1, "73", "16", "4"},
        {1, "73 %", "--", "4"},  {1, "73 %", "", "4"},    {1, "73 %", "16", "--"}, {1, "73 %", "1e999", "4"},
        {1, "nan %", "16", "4"}, {1, "73 %", "16x", "4"},
    };
    for (const Chybny& c : chybne) {
        OdectyZamereni o = odecty_;
        o.amplituda = QString::fromUtf8(c.amplituda);
        o.bod[0] = QString::fromUtf8(c.bodX);
        o.delka[2] = QString::fromUtf8(c.delkaZ);
        QString text;
        // The distances are requested here, otherwise the row with a bad Z length would not be
        // rejected.
        EXPECT_FALSE(zamereniZOdectu(o, c.jednotka, true, &text)) << c.amplituda << c.bodX << c.delkaZ;
        EXPECT_FALSE(text.isNull());
    }
}

TEST_F(StoreIndication, StoredValuesAreTheReadoutsInTheDbUnit) {
    // The amplitude value of level 73 in dB, and no distance tools.
    aktualniVM().Offset1.Co_Zobraz = 2;
    // With the distance tools off, the dashes set below are not read; with them on, the same texts
    // would refuse the whole measurement.
    Ovladani_2.Mereni_X = Ovladani_2.Mereni_Y = Ovladani_2.Mereni_Z = false;
    odecty_.amplituda = QStringLiteral("-2.5 dB");
    for (auto* t : {&odecty_.zacatek, &odecty_.konec, &odecty_.delka}) t->fill(QStringLiteral("--"));
    const std::optional<VysledekUlozeni> v = UlozZamereni(odecty_);
    ASSERT_TRUE(v);
    const Soubor s = precti(nacti(cesta_));
    const Tk& t = s.skeny[2].takty[1];
    ASSERT_EQ(t.ind.size(), 1u);
    // The readout -2.5 lies between the keys -3.1 and -2.46, so the lower key supplies 70 and 1.1,
    // although the measured level is 73. Extents and box stay zero.
    const std::array<float, 15> ocekavano = {16, 30, 40, 70, -2.5f, 1.1f, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(t.ind[0].f, ocekavano);
    // Without a box there is nothing to cut an image from.
    EXPECT_EQ(t.ind[0].image, 0);

    // A readout without a number stores nothing and says why.
    odecty_.amplituda = QStringLiteral("-- dB");
    // The file already holds the indication stored above, so the snapshot is taken now instead of
    // comparing with the initial data.
    const QByteArray predtim = nacti(cesta_);
    EXPECT_FALSE(UlozZamereni(odecty_));
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].kind, MessageKind::Warning);
    EXPECT_TRUE(ui_.messages[0].text.contains(QStringLiteral("-- dB")));
    EXPECT_EQ(nacti(cesta_), predtim);
}

TEST_F(StoreIndication, TaktWithoutIndicationsAfterTheQuestion) {
    // Without a measured amplitude the same call takes the other path and marks the shown takt as
    // having no indications, after asking.
    Ovladani_2.Mereni_Amp = false;
    aktualniVM().Offset1.Channel_Show = 0;
    ui_.answer = false;
    EXPECT_FALSE(UlozZamereni(odecty_));
    EXPECT_EQ(ui_.questions.size(), 1);
    // A refused question leaves the file identical to the last byte.
    EXPECT_EQ(nacti(cesta_), fx::otp::fileBytes(vysledek()));

    // Takt 0 holds an indication with its image: one question, state 3, and the
    // indication and its image stay in the file.
    ui_.answer = true;
    ui_.questions.clear();
    const std::optional<VysledekUlozeni> v = UlozZamereni(odecty_);
    ASSERT_TRUE(v);
    ASSERT_EQ(ui_.questions.size(), 1);
    EXPECT_TRUE(ui_.questions[0].contains(QStringLiteral("Jste si jistý, že tento takt je bez indikací? ")));
    // S0 takes row 1, the separator row 2, and takt 0 of S1 follows as row 3.
    EXPECT_EQ(v->radek, 3);
    const Soubor s = precti(nacti(cesta_));
    EXPECT_EQ(s.skeny[2].takty[0].stav, 3);
    ASSERT_EQ(s.skeny[2].takty[0].ind.size(), 1u);
    EXPECT_EQ(s.skeny[2].takty[0].ind[0].f[0], 1);
    EXPECT_EQ(s.skeny[2].takty[0].ind[0].image, 1);
    EXPECT_EQ(s.skeny[2].takty[0].ind[0].da, 0);
    ASSERT_EQ(s.obrazy.size(), 1u);
    const std::vector<std::array<float, 6>> obraz = {{0, 0, 1, 5, 6, 7}};
    EXPECT_EQ(s.obrazy[0], obraz);

    // A takt in state 2: one question, state 3.
    aktualniVM().Offset1.Channel_Show = 1;
    ui_.questions.clear();
    const std::optional<VysledekUlozeni> w = UlozZamereni(odecty_);
    ASSERT_TRUE(w);
    EXPECT_EQ(ui_.questions.size(), 1);
    // Takt 0 still occupies one row with its kept indication, so takt 1 comes next as row 4.
    EXPECT_EQ(w->radek, 4);
    EXPECT_EQ(precti(nacti(cesta_)).skeny[2].takty[1].stav, 3);
}

TEST_F(StoreIndication, MissingScanWarnsAndWritesNothing) {
    // A name found in none of the file's scans; the warning has to quote it.
    Hodnoceni.ScenName = QStringLiteral("S9");
    EXPECT_FALSE(UlozZamereni(odecty_));
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].kind, MessageKind::Warning);
    EXPECT_TRUE(ui_.messages[0].text.contains(QStringLiteral("S9")));
    EXPECT_EQ(nacti(cesta_), fx::otp::fileBytes(vysledek()));
}

TEST_F(StoreIndication, TaktUnderRecomputationIsNotStored) {
    // The takt's data are present but not marked as computed, so storing stops with a warning
    // before the file is touched.
    aktualniVM().Offset8->Peak_Channels[1].Spoctena_Data = false;
    EXPECT_FALSE(UlozZamereni(odecty_));
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].kind, MessageKind::Warning);
    EXPECT_EQ(nacti(cesta_), fx::otp::fileBytes(vysledek()));
}

TEST_F(StoreIndication, NothingWithoutAttachedFileOrShownTakt) {
    // The two missing preconditions are tried one at a time, with the name restored before the
    // takt is set to -1. Both return empty without any message.
    SOUB_VD.CeleJmeno.clear();
    EXPECT_FALSE(UlozZamereni(odecty_));
    SOUB_VD.CeleJmeno = QStringLiteral("V.OTP");
    aktualniVM().Offset1.Channel_Show = -1;
    EXPECT_FALSE(UlozZamereni(odecty_));
    EXPECT_TRUE(ui_.messages.empty());
    EXPECT_EQ(nacti(cesta_), fx::otp::fileBytes(vysledek()));
    // A takt the scan does not have in the file is refused with a message.
    aktualniVM().Offset1.Channel_Show = 1;
    Hodnoceni.ScenName = QStringLiteral("S0");
    // S0 has a single takt, so index 1 does not exist there. Unlike the cases above, this one is
    // reported by an exception, and the file must still be unchanged afterwards.
    EXPECT_THROW(UlozZamereni(odecty_), RefusedError);
    EXPECT_EQ(nacti(cesta_), fx::otp::fileBytes(vysledek()));
}

}  // namespace
