// The whole road of a scan: a MICROPLUS II and a MICROPLUS I scan written by the scan
// builders, each with a fixed-width PD file, imported, merged, recomputed by the
// recomputation thread, and the positions and levels of a few peaks compared with
// values worked out from the builders' inputs. The same files through
// `vmdump scan --pd --recompute` must print the same numbers.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "CteMP1Unit.h"
#include "CteMP2Unit.h"
#include "CtePD2XmlUnit.h"
#include "CtePDUnit.h"
#include "CteVMUnit.h"
#include "InicializaceUnit.h"
#include "JeSouborMP.h"
#include "PocitejThread.h"
#include "SouboryUnit.h"
#include "TypyUnit.h"
#include "mp1_builder.h"
#include "mp2_builder.h"
#include "pd_builder.h"
#include "pvz_builder.h"
#include "ui_callbacks.h"
#include "vmdump_runner.h"

namespace {

namespace mp1 = fx::mp1;
namespace mp2 = fx::mp2;

QString slozka() {
    const QString d = QStringLiteral(TEST_OUTPUT_DIR) + QStringLiteral("/pipeline");
    QDir().mkpath(d);
    return d;
}

// One peak as the recomputation must leave it.
struct Ocekavani {
    const char* popis;
    int takt;
    int bod;  // index in the takt's arrays
    double x, y, z;
    int uroven;
};

// Positions carry float32 steps (beam shifts, r); 1e-9 mm still tells a value that
// skipped such a step (28.2842712474619 against 28.2842712402344) from the right one.
constexpr double kTol = 1e-9;

// ---------------------------------------------------------------- the files

// Header of both PD files: X zero 0, scale 0.5, Y zero 5, scale 0.1, radius 500; the
// first move stands at x = 301, y = 40. Scan start: X = Round((301 - 0) * 0.5 = 150.5)
// = 150 (half to even); Y = Round((40 - 5) * 0.1f = 3.5000000522) = 4.
fx::PdFile pdZaklad() {
    fx::PdFile pd;
    pd.num_sken = "0303";
    pd.radius = "500";
    pd.ZERX = "0";
    pd.scale_x = "50000000";
    pd.ZERY = "5";
    pd.scale_y = "10000000";
    pd.num_moving_union_x = "1";  // fast axis 0
    pd.num_moving_union_y = "2";
    pd.moves = {fx::PdMove{0, 40, 301, 0}, fx::PdMove{0, 41, 302, 0}};
    return pd;
}

fx::PdProbe sonda(const char* uhel, const char* xs, const char* ys, const char* c, const char* smer,
                  const char* povrch) {
    fx::PdProbe p;
    p.Uhel = uhel;
    p.xs = xs;
    p.ys = ys;
    p.c = c;
    p.Smer = smer;
    p.Povrch = povrch;
    return p;
}

fx::PdChannel kanal(const char* sonda, double zpozdeni) {
    fx::PdChannel c;
    c.Sonda = sonda;
    c.Probe_Delay = zpozdeni;
    return c;
}

mp2::Peak vrchol2(uint8_t takt, uint8_t amp, uint16_t range, float x, float y) {
    mp2::Peak p;
    p.nChanlD = uint8_t(takt + 1);
    p.bAmp = amp;
    p.wRange = range;
    p.rRawX = x;
    p.rRawY = y;
    return p;
}

// MICROPLUS II: three takts, digitising frequency 50, shoe delay 2.5 on every probe (the
// scan's delay stays: the PD file's 1.5 must not be used). Takt 1 has DAC curve 7 by
// sound path (20 mm, 6 dB), (100 mm, 10 dB).
//   takt 0: PD probe 1, 0°, offsets (10, 0), 6000 m/s;
//   takt 1: PD probe 2, 45° flat, direction 1 (+y), offsets (-4, 6), 3200 m/s;
//   takt 2: PD probe 3, 30° outer surface (R 500), direction 3 (+x), 4000 m/s.
// Raster 0 gives Step 1, raster 1 Step 0; the scan is a meander with one direction, so
// neither changes a position.
void pisMP2(const QString& scan, const QString& pdSoubor) {
    mp2::Scan s = mp2::simpleScan(3);
    s.szHeader = QByteArray("\xB5\x2B\x49\x49 MICROPLUS II");
    for (auto& p : s.probes->list) p.m_fShoeDelay = 2.5f;
    for (auto& c : s.channels->list) c.m_fDigFreq = 50.0f;
    s.channels->list[1].m_nDACCurvelID = 7;
    mp2::DacCurve d;
    d.m_nID = 7;
    d.points = {{20.0f, 6.0f}, {100.0f, 10.0f}};
    s.dacs->list = {d};
    s.pulseEcho->rasters = {
        {vrchol2(0, 64, 400, 12.5f, -3.0f), vrchol2(1, 100, 1375, 1.0f, 2.0f), vrchol2(2, 80, 2625, 20.0f, 30.0f)},
        {vrchol2(1, 50, 6375, 5.0f, 7.0f)},
    };
    ASSERT_TRUE(mp2::save(s, scan));

    fx::PdFile pd = pdZaklad();
    pd.probes = {sonda("0", "10", "0", "6000", "1", "1"), sonda("45", "-4", "6", "3200", "1", "1"),
                 sonda("30", "0", "0", "4000", "3", "2")};
    pd.channels = {kanal("1", 1.5), kanal("2", 1.5), kanal("3", 1.5)};
    ASSERT_TRUE(fx::savePdFile(pd, pdSoubor));
}

// The same three takts in an XML parameter file. The X axis runs on moving unit 2, an
// axis in degrees (Size_X 1), at position 90 with 2 divisions per degree (Scale_X
// 1 / 2) and zero 10; the Y axis on unit 3 (mm) at 40 with 10 divisions per mm (Scale_Y
// float(1 / 10) = 0.1f) and zero 5. The format carries no probe delay.
fx::PvzFile pvzSoubor() {
    fx::PvzScan sc;
    // "0306.C", the scan text the PD choice expects of PL0306C.SCN.
    sc.num_scan = QStringLiteral("0306");
    sc.orientation = QStringLiteral("C");
    sc.radius = 500;
    sc.ZERX = 10;
    sc.ZERY = 5;
    sc.num_moving_union_x = 2;
    sc.num_moving_union_y = 3;
    sc.units[1].position = 90;
    sc.units[1].moving_union = 2;
    sc.units[2].position = 40;
    sc.units[2].moving_union = 10;
    auto takt = [](double uhel, double x, double y, double c, int smer, int povrch) {
        fx::PvzTakt t;
        t.angle = uhel;
        t.offset_x = x;
        t.offset_y = y;
        t.material_velocity = c;
        t.probe_direction = smer;
        t.probe_surface = povrch;
        return t;
    };
    sc.takts = {takt(0, 10, 0, 6000, 1, 1), takt(45, -4, 6, 3200, 1, 1), takt(30, 0, 0, 4000, 3, 2)};
    fx::PvzFile f;
    f.scans = {sc};
    f.taktIdAttribute = QStringLiteral("Id_takt");
    return f;
}

// Expected after the run with the DAC of takt 1 switched off (amplitudes lose the
// recorded curve's gain at their depth). Levels: dB[j] = 20 log10(j / 100).
const std::vector<Ocekavani> kMP2 = {
    // Z = (400 / 50 - 2.5) * 6000 / 2 / 1000 = 16.5; X = 12.5 + 10 + 150; Y = -3 + 0 + 4.
    {"0° probe", 0, 0, 172.5, 1, 16.5, 64},
    // s = (1375 / 50 - 2.5) * 3200 / 2000 = 40; Z = 40 cos 45° = 28.284271247461902;
    // dy = float(40 sin 45°) = 28.284271240234375; X = 1 - 4 + 150 = 147;
    // Y = 2 + 6 + dy + 4 = 40.284271240234375.
    // Depth table: float(20 cos 45°) = 14.142135620117188, float(100 cos 45°) =
    // 70.71067810058594; at Z: 6 + (Z - 14.1421356) / 56.5685425 * 4 = 7 dB.
    // DAC off: v = dB[100] - 7 = -7 lies in (dB[44] = -7.1309, dB[45] = -6.9357] -> 45.
    {"45° flat probe, DAC off between two points", 1, 0, 147, 40.284271240234375, 28.284271247461902, 45},
    // s = (6375 / 50 - 2.5) * 1.6 = 200; Z = 141.4213562373095 lies beyond the last
    // point (70.71): 10 dB. dy = float(200 sin 45°) = 141.42135620117188;
    // X = 5 - 4 + 150 = 151; Y = 7 + 6 + dy + 4 = 158.42135620117188.
    // v = dB[50] - 10 = -16.0206 lies in (dB[15] = -16.4782, dB[16] = -15.9176] -> 16.
    {"45° flat probe, DAC off past the last point", 1, 1, 151, 158.42135620117188, 141.4213562373095, 16},
    // Outer surface, R 500, a 30°, s = (2625 / 50 - 2.5) * 4000 / 2000 = 100:
    // r = float(sqrt(500² + 100² - 2 * 100 * 500 cos 30°)) = 416.41021728515625;
    // beta = float(180 - asin(0.5 * 500 / r)) = 143.1036376953125;
    // gamma = float(180 - (30 + beta)) = 6.8963623046875;
    // dx = float(2 * 500 * pi * gamma / 360) = 60.18211364746094 (+x);
    // X = 20 + 0 + dx + 150 = 230.18211364746094; Y = 30 + 0 + 4 (Radius_Y is 0 and the
    // shift goes along X anyway); Z = 500 - r = 83.58978271484375. No DAC: level 80.
    {"30° probe on the outer surface", 2, 0, 230.18211364746094, 34, 83.58978271484375, 80},
};

mp1::Group skupina(uint32_t axial, std::vector<mp1::Peak> vrcholy) {
    mp1::Group g;
    g.axial = axial;
    g.peaks = std::move(vrcholy);
    return g;
}

// MICROPLUS I: two takts; the fast axis 0 has 4000 counts per revolution, encoder
// circumference 1000 and scaling factor 80000: q = 80000 * 1000 / 4000 / 40000 = 0.5.
// Channel 1 has DAC entry 1: (20 mm, 6 dB), (100 mm, 10 dB).
//   takt 0: PD probe 1, 0°, offsets (10, 0), 6400 m/s, delay 1.5;
//   takt 1: PD probe 2, 45° flat, direction 2 (-y), offsets (0, 3), 3200 m/s, delay 2.5.
// Line 0 at position 10: group at axial 100 with (ch 0, code 16 = 100 %, depth 1000) and
// (ch 1, code 8 = 50 %, depth 2340); line 1 at position 11: group at axial 300 with
// (ch 0, code 8 = 50 %, depth 1600). A takt's peaks are ordered by class, so takt 0
// holds the 50 % peak of line 1 first.
void pisMP1(const QString& scan, const QString& pdSoubor) {
    mp1::Scan s = mp1::simpleScan(2);
    s.file_id = "MICROPLUS V5.0";
    s.channels[0].dac_number = 0;
    s.channels[1].dac_number = 1;
    s.num_dacs = 2;
    s.dacs.resize(2);
    s.dacs[1].points = {{20, 6}, {100, 10}};
    s.axis[0].counts_per_rev = 4000;
    s.axis[0].enc_circum = 1000;
    s.axis[0].scaling_factor = 80000;
    mp1::Line l0;
    l0.position = 10;
    l0.groups = {skupina(100, {{0, 16, 1000}, {1, 8, 2340}})};
    mp1::Line l1;
    l1.position = 11;
    l1.groups = {skupina(300, {{0, 8, 1600}})};
    s.lines = {l0, l1};
    ASSERT_TRUE(mp1::save(s, scan));

    fx::PdFile pd = pdZaklad();
    pd.probes = {sonda("0", "10", "0", "6400", "1", "1"), sonda("45", "0", "3", "3200", "2", "1")};
    pd.channels = {kanal("1", 1.5), kanal("2", 2.5)};
    ASSERT_TRUE(fx::savePdFile(pd, pdSoubor));
}

// Expected after the run with an edited curve (20 mm, 10 dB), (100 mm, 18 dB) on takt 1.
const std::vector<Ocekavani> kMP1 = {
    // Line 1: X = 300 * 0.5 + 10 + 150 = 310; Y = 11 + 0 + 4 = 15;
    // Z = 6400 * 1600 / 64000 / 2 - 1.5 = 80 - 1.5 = 78.5.
    {"0° probe, 50 % peak of line 1", 0, 0, 310, 15, 78.5, 50},
    // Line 0: X = 100 * 0.5 + 10 + 150 = 210; Y = 10 + 4 = 14; Z = 50 - 1.5 = 48.5.
    {"0° probe, 100 % peak of line 0", 0, 1, 210, 14, 48.5, 100},
    // s = 3200 * 2340 / 64000 / 2 - 2.5 = 58.5 - 2.5 = 56; Z = 56 cos 45° =
    // 39.59797974644666; dy = float(56 sin 45°) = 39.59798049926758 towards -y;
    // X = 100 * 0.5 + 0 + 150 = 200; Y = 10 + 3 - dy + 4 = -22.597980499267578.
    // Depths of both curves: 14.142135620117188 and 70.71067810058594; Z lies at
    // (Z - 14.1421) / 56.5685 = 0.45 of the way: recorded 6 + 0.45 * 4 = 7.8 dB,
    // edited 10 + 0.45 * 8 = 13.6 dB; d = 5.8; v = dB[50] + 5.8 = -0.2206 lies in
    // (dB[97] = -0.2646, dB[98] = -0.1755] -> 98.
    {"45° flat probe, edited DAC curve", 1, 0, 200, -22.597980499267578, 39.59797974644666, 98},
};

// ---------------------------------------------------------------- the road in process

// The open road of a scan file: kind test, file names, close reset, import.
void otevri(const QString& cesta) {
    const QFileInfo fi(cesta);
    SPUB_OBEC.CeleCesta = fi.path();
    SPUB_OBEC.CeleJmeno = fi.fileName();
    SPUB_OBEC.CelePripona = QStringLiteral(".") + fi.suffix();
    NulujVM(aktualniVM());
    ASSERT_TRUE(JeSouborMP());
    SOUB_MP.CeleCesta = SPUB_OBEC.CeleCesta;
    SOUB_MP.CelePripona = SPUB_OBEC.CelePripona;
    SOUB_MP.CeleJmeno = SPUB_OBEC.CeleJmeno;
    SPUB_PROG.CeleSken = SOUB_MP.CeleJmeno.mid(2, 4);
    SPUB_PROG.CeleOrientace = SOUB_MP.CeleJmeno.mid(6, 1);
    if (SOUB_MP.MP_Version == 1) NactiMP1();
    else NactiMP2();
    ASSERT_TRUE(aktualniVM().Offset8 && aktualniVM().Offset8->Data);
}

void sloucitPD(const QString& cesta) {
    const QFileInfo fi(cesta);
    uint16_t druh = 0;
    ASSERT_TRUE(ProverPD(cesta, druh));
    ASSERT_EQ(druh, 1);
    SOUB_PD.CeleCesta = fi.path() + QLatin1Char('/');
    SOUB_PD.CelePripona = QStringLiteral(".") + fi.suffix();
    SOUB_PD.CeleJmeno = fi.fileName();
    SOUB_PD.PD_Version = druh;
    NactiPD1();
}

// The request of the open road: all four steps, all takts, through the thread.
void prepocitej() {
    aktualniVM().Offset1.Channel_Show = 0;
    Stav_VM.Pocitej_Polohy = Stav_VM.Pocitej_Amplitudy = Stav_VM.Pocitej_Body = Stav_VM.Pocitej_Oblasti = true;
    SpustPocitejData(true, 0, true);
    CekejNaPocitejData();
}

void porovnej(const std::vector<Ocekavani>& ocekavani) {
    const VM_Rec& vm = aktualniVM();
    for (const Ocekavani& o : ocekavani) {
        SCOPED_TRACE(o.popis);
        const Peak_Channels_rec& tk = vm.Offset8->Peak_Channels.at(size_t(o.takt));
        ASSERT_LT(size_t(o.bod), tk.RE_Position.size());
        EXPECT_TRUE(tk.Spoctena_Data);
        EXPECT_NEAR(tk.RE_Position[size_t(o.bod)].X, o.x, kTol);
        EXPECT_NEAR(tk.RE_Position[size_t(o.bod)].Y, o.y, kTol);
        EXPECT_NEAR(tk.RE_Position[size_t(o.bod)].Z, o.z, kTol);
        EXPECT_EQ(int(tk.RE_Amplitude.at(size_t(o.bod))), o.uroven);
    }
}

// ---------------------------------------------------------------- vmdump

QJsonObject vmdump(const QStringList& args) {
    const VmdumpRun r = runVmdumpTool(args);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return r.json();
}

void porovnejVmdump(const QJsonObject& j, const std::vector<Ocekavani>& ocekavani) {
    const QJsonObject pe = j[QStringLiteral("Offset8")].toObject();
    EXPECT_EQ(pe[QStringLiteral("Scan_start_x")].toDouble(), 150);
    EXPECT_EQ(pe[QStringLiteral("Scan_start_y")].toDouble(), 4);
    const QJsonArray takty = pe[QStringLiteral("Peak_Channels")].toArray();
    for (const Ocekavani& o : ocekavani) {
        SCOPED_TRACE(o.popis);
        const QJsonObject t = takty.at(o.takt).toObject();
        const QJsonArray p = t[QStringLiteral("RE_Position")].toArray().at(o.bod).toArray();
        ASSERT_EQ(p.size(), 3);
        EXPECT_NEAR(p[0].toDouble(), o.x, kTol);
        EXPECT_NEAR(p[1].toDouble(), o.y, kTol);
        EXPECT_NEAR(p[2].toDouble(), o.z, kTol);
        EXPECT_EQ(t[QStringLiteral("RE_Amplitude")].toArray().at(o.bod).toInt(), o.uroven);
    }
}

class Pipeline : public ::testing::Test {
protected:
    void SetUp() override {
        InicializujProgram(QString());  // built-in settings and levels, one data-set slot
        recordingUi().messages.clear();
    }
};

}  // namespace

TEST_F(Pipeline, MicroplusTwoScanWithItsPdFile) {
    const QString scan = slozka() + QStringLiteral("/PL0303C.SCN");
    const QString pd = slozka() + QStringLiteral("/PD0303.C");
    ASSERT_NO_FATAL_FAILURE(pisMP2(scan, pd));
    ASSERT_NO_FATAL_FAILURE(otevri(scan));
    ASSERT_NO_FATAL_FAILURE(sloucitPD(pd));
    ASSERT_EQ(SOUB_MP.MP_Version, 2);
    // The scan's own shoe delay stays; the PD file gives angle, surface and velocity.
    const VM_Header_Rec& h = aktualniVM().Offset4;
    ASSERT_EQ(h.VM_Channels_Data_Block.at(1).Probe_dilay, 2.5f);
    ASSERT_EQ(h.VM_Channels_Data_Block.at(2).Probe_surface, 2);
    ASSERT_TRUE(aktualniVM().Offset8->Peak_Channels.at(1).ZapnutaDAC);

    aktualniVM().Offset8->Peak_Channels[1].ZapnutaDAC = false;  // the DAC on/off command
    prepocitej();
    EXPECT_EQ(aktualniVM().Offset8->Scan_start_x, 150.0f);
    EXPECT_EQ(aktualniVM().Offset8->Scan_start_y, 4.0f);
    porovnej(kMP2);
    for (const auto& m : recordingUi().messages) ADD_FAILURE() << m.text.toStdString();
    // Built-in settings: zoom dependence 2, size 4, size at zoom 0.6, zoom 100 %; ZoomH 1:
    // VE_Bodu = ((4 - 0.6) / 100 * 100 + 0.6) / 2 = 2. The peak (172.5, 1, 16.5) of
    // takt 0 lies in the tile X 100..200, Y 0..100, Z 0..100, in the list of level 64.
    const Peak_Channels_rec& t0 = aktualniVM().Offset8->Peak_Channels.at(0);
    EXPECT_EQ(t0.VE_Bodu, (std::vector<float>{2.0f}));
    ASSERT_EQ(t0.Oblasti.size(), 1u);
    EXPECT_EQ(t0.Oblasti[0].O_MINX, 100.0f);
    EXPECT_EQ(t0.Oblasti[0].O_MAXX, 200.0f);
    EXPECT_EQ(t0.Oblasti[0].O_MINY, 0.0f);
    EXPECT_EQ(t0.Oblasti[0].O_MAXZ, 100.0f);
    EXPECT_EQ(t0.Oblasti[0].N_Data[64], (std::vector<uint32_t>{0}));

    // The same files through vmdump.
    porovnejVmdump(vmdump({QStringLiteral("scan"), scan, QStringLiteral("--pd"), pd, QStringLiteral("--recompute"),
                           QStringLiteral("--dac-off"), QStringLiteral("1")}),
                   kMP2);
}

TEST_F(Pipeline, MicroplusTwoScanWithAnXmlParameterFile) {
    const QString scan = slozka() + QStringLiteral("/PL0306C.SCN");
    const QString pd = slozka() + QStringLiteral("/PD0306C.xml");
    ASSERT_NO_FATAL_FAILURE(pisMP2(scan, slozka() + QStringLiteral("/PD0306.C")));
    const fx::PvzFile pvz = pvzSoubor();
    ASSERT_TRUE(fx::savePvzFile(pvz, pd));
    ASSERT_NO_FATAL_FAILURE(otevri(scan));
    const QFileInfo fi(pd);
    uint16_t druh = 0;
    ASSERT_TRUE(ProverPD(pd, druh));
    ASSERT_EQ(druh, 2);
    SOUB_PD.CeleCesta = fi.path() + QLatin1Char('/');
    SOUB_PD.CelePripona = QStringLiteral(".xml");
    SOUB_PD.CeleJmeno = fi.fileName();
    SOUB_PD.CeleSken = fx::pvzScanText(pvz.scans[0]);
    SOUB_PD.PD_Version = druh;
    NactiPD2();
    ASSERT_EQ(aktualniVM().Offset4.Size_X, 1);
    aktualniVM().Offset8->Peak_Channels[1].ZapnutaDAC = false;
    prepocitej();
    // Scan start in degrees: X = Round(pi * 0.5 * 500 / 180 * (90 - 10)) =
    // Round(349.0658504) = 349; Y = Round((40 - 5) * 0.1f = 3.5000000522) = 4.
    EXPECT_EQ(aktualniVM().Offset8->Scan_start_x, 349.0f);
    EXPECT_EQ(aktualniVM().Offset8->Scan_start_y, 4.0f);
    // Everything else as with the fixed-width file: X moves by 349 - 150 = 199.
    std::vector<Ocekavani> ocekavani = kMP2;
    for (Ocekavani& o : ocekavani) o.x += 199;
    porovnej(ocekavani);
    for (const auto& m : recordingUi().messages) ADD_FAILURE() << m.text.toStdString();

    const QJsonObject j = vmdump({QStringLiteral("scan"), scan, QStringLiteral("--pd"), pd,
                                  QStringLiteral("--recompute"), QStringLiteral("--dac-off"), QStringLiteral("1")});
    EXPECT_EQ(j[QStringLiteral("Offset8")][QStringLiteral("Scan_start_x")].toDouble(), 349);
    const QJsonArray p = j[QStringLiteral("Offset8")][QStringLiteral("Peak_Channels")][2][QStringLiteral("RE_Position")][0]
                             .toArray();
    ASSERT_EQ(p.size(), 3);
    EXPECT_NEAR(p[0].toDouble(), 230.18211364746094 + 199, kTol);
    EXPECT_NEAR(p[2].toDouble(), 83.58978271484375, kTol);
}

TEST_F(Pipeline, MicroplusTwoDacOnKeepsTheRecordedLevels) {
    // With the recorded curve switched on and unedited the correction is 0 dB: the
    // DAC takt keeps its recorded amplitudes 100 and 50.
    const QString scan = slozka() + QStringLiteral("/PL0304C.SCN");
    const QString pd = slozka() + QStringLiteral("/PD0304.C");
    ASSERT_NO_FATAL_FAILURE(pisMP2(scan, pd));
    ASSERT_NO_FATAL_FAILURE(otevri(scan));
    ASSERT_NO_FATAL_FAILURE(sloucitPD(pd));
    prepocitej();
    const Peak_Channels_rec& tk = aktualniVM().Offset8->Peak_Channels.at(1);
    EXPECT_EQ(tk.RE_Amplitude, (std::vector<uint8_t>{100, 50}));
}

TEST_F(Pipeline, MicroplusOneScanWithItsPdFile) {
    const QString scan = slozka() + QStringLiteral("/PL0305C.SCN");
    const QString pd = slozka() + QStringLiteral("/PD0305.C");
    ASSERT_NO_FATAL_FAILURE(pisMP1(scan, pd));
    ASSERT_NO_FATAL_FAILURE(otevri(scan));
    ASSERT_NO_FATAL_FAILURE(sloucitPD(pd));
    ASSERT_EQ(SOUB_MP.MP_Version, 1);
    // A MICROPLUS I data set takes the probe delays of the PD file.
    ASSERT_EQ(aktualniVM().Offset4.VM_Channels_Data_Block.at(1).Probe_dilay, 2.5f);

    Peak_Channels_rec& tk = aktualniVM().Offset8->Peak_Channels.at(1);
    ASSERT_TRUE(tk.ZapnutaDAC);
    // The DAC editor's edited curve, by sound path.
    tk.RE_DAC.DR_DAC_Data = {DAC_Data_Point_Rec{20, 10}, DAC_Data_Point_Rec{100, 18}};
    tk.RE_DAC.NON_Point = 2;
    tk.RE_DAC.DAC_Data = true;
    prepocitej();
    EXPECT_EQ(aktualniVM().Offset8->Scan_start_x, 150.0f);
    EXPECT_EQ(aktualniVM().Offset8->Scan_start_y, 4.0f);
    porovnej(kMP1);
    // Step follows the line: line 1 is odd, line 0 even.
    EXPECT_EQ(aktualniVM().Offset8->Peak_Channels.at(0).Step, (std::vector<uint8_t>{1, 0}));
    for (const auto& m : recordingUi().messages) ADD_FAILURE() << m.text.toStdString();

    porovnejVmdump(vmdump({QStringLiteral("scan"), scan, QStringLiteral("--pd"), pd, QStringLiteral("--recompute"),
                           QStringLiteral("--dac"), QStringLiteral("1:20,10;100,18")}),
                   kMP1);
}
