// The parameter-file editor's file roads: the kind test, the completion of a
// fixed-width header, the fixed-width writer and the XML writers of the PVZ tables,
// each read back by the readers the program already has.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>
#include <cstring>
#include <functional>

#include "TabulkyPVZUnit.h"
#include "TvorbaVPPDUnit.h"
#include "ZapisujPD2XmlUnit.h"
#include "ZapisujPDUnit.h"
#include "binary_io.h"
#include "errors.h"
#include "ole_date.h"
#include "pd_builder.h"
#include "pd_test_support.h"
#include "pvz_builder.h"
#include "vmdump_runner.h"

using namespace pdtest;

namespace {

template <size_t N>
QByteArray field(const char (&f)[N]) {
    return QByteArray(f, int(N));
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void resetEditor() {
    resetWorld();
    TvorbaVPPD = TvorbaVPPD_Rec{};
}

// Opens `bytes` as the editor does and saves it under a new name with the kind it was
// opened as; answers the saved bytes.
QByteArray openAndSave(TempFiles& tmp, const QByteArray& bytes) {
    nastavCestuVP(tmp.write(QStringLiteral("in.pd"), bytes));
    EXPECT_EQ(otevritSouborVPPD(), 1);
    nastavCestuVP(tmp.folder() + QStringLiteral("out.pd"));
    ZapisujVP1();
    return readAll(tmp.folder() + QStringLiteral("out.pd"));
}

// A PD file written byte by byte: no probe, one takt, one move.
QByteArray handPd() {
    QByteArray b;
    b += "0815";                   // 0   num_sken
    b += "3";                      // 4   orientace
    b += "BLOK A    ";             // 5   block (10)
    b += "  ";                     // 15  space1
    b += "POTRUBI      ";          // 17  part (13)
    b += " 300";                   // 30  radius
    b += " 4";                     // 34  step_length
    b += "2502281015";             // 36  year 25, month 02, day 28, hour 10, minute 15
    b += QByteArray(50, ' ');      // 46  five shift names
    b += "  -100";                 // 96  ZERX
    b += "1";                      // 102 num_moving_union_x
    b += "50000000";               // 103 scale_x
    b += "mm";                     // 111 size_x
    b += "    20";                 // 113 ZERY
    b += "2";                      // 119 num_moving_union_y
    b += "10000000";               // 120 scale_y
    b += "st";                     // 128 size_y
    b += char(0);                  // 130 num_probe = 0
    b += char(1);                  // 131 num_channels = 1
    b += "   ";                    // 132 space2
    b += " 25";                    // 135 thickness
    // 138: takt block (24)
    b += " 1";                     // probe number
    b += " 0";                     // DAC
    b += "  20";                   // gain
    b += " 80";                    // level
    b += " 10";                    // gate start
    b += " 50";                    // gate length
    b += " 2.5";                   // probe delay, written with a point
    b += "   ";                    // three further bytes
    // 162: start position, nine uint16 LE: 1, 2, 0 ... 0
    b += QByteArray("\x01\x00\x02\x00", 4) + QByteArray(14, '\0');
    // 180: one move: zero 0, y 0x0102 = 258, x 0x0304 = 772, trip direction 1
    b += QByteArray("\x00\x02\x01\x04\x03\x01", 6);
    return b;  // 186 bytes
}

}  // namespace

TEST(ParameterFileKind, FirstBytesDecide) {
    resetEditor();
    TempFiles tmp;
    const QByteArray pvzAt78 = QByteArray(78, 'x') + "PVZ";  // "PVZ" in bytes 78, 79, 80
    const struct {
        QByteArray bytes;
        bool ok;
        int kind;
    } cases[] = {
        {"0123 and later PVZ", true, 2},     // both tests pass: the last one wins
        {"0123", true, 1},
        {"012", false, 0},                   // fewer than 4 bytes is never kind 1
        {"<?xml?><data_PVZ>", true, 2},
        {pvzAt78, false, 0},                 // byte 80 is not read
        {QByteArray(77, 'x') + "PVZ", true, 2},
        {"", false, 0},
    };
    for (const auto& c : cases) {
        nastavCestuVP(tmp.write(QStringLiteral("k"), c.bytes));
        TvorbaVPPD.Druh = 7;
        EXPECT_EQ(ProverPVP(), c.ok) << c.bytes.constData();
        EXPECT_EQ(TvorbaVPPD.Druh, c.kind) << c.bytes.constData();
    }
    nastavCestuVP(tmp.folder() + QStringLiteral("missing"));
    EXPECT_FALSE(ProverPVP());
    EXPECT_EQ(TvorbaVPPD.Druh, 0);
}

TEST(ParameterFileKind, RefusedOrDamagedFileLeavesTheEditorAsItWas) {
    TempFiles tmp;
    QByteArray many = fx::pdFileBytes(fx::PdFile{});
    many[130] = char(40);  // more probes than a file may have
    const struct {
        const char* name;
        QByteArray bytes;
        bool refused;  // the information message and 0; otherwise the reader throws
    } cases[] = {
        {"x.txt", "hello", true},
        {"many.pd", many, false},
        {"broken.xml", "<?xml version=\"1.0\"?><data_PVZ><Scan num_scan=\"1\"><orientation>1</orie", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetEditor();
        // An opened PD file and an opened PVZ file's records.
        nastavCestuVP(tmp.write(QStringLiteral("a.pd"), fx::pdFileBytes(fx::PdFile{})));
        ASSERT_EQ(otevritSouborVPPD(), 1);
        PVP2_Data.assign(1, PVP2Record{});
        PVP2_Data[0].num_sken = QStringLiteral("S1");
        recordingUi().messages.clear();

        const QString path = tmp.write(QString::fromUtf8(c.name), c.bytes);
        if (c.refused) {
            EXPECT_EQ(otevritSouborVPPD(path), 0);
            ASSERT_EQ(recordingUi().messages.size(), 1u);
            EXPECT_EQ(recordingUi().messages[0].text, QStringLiteral("Tento soubor nemá strukturu dat parametrů."));
        } else {
            EXPECT_THROW(otevritSouborVPPD(path), ProgramError);
        }
        EXPECT_EQ(SOUB_VP.CeleJmeno_VP, QStringLiteral("a.pd"));
        EXPECT_EQ(cestaVP(), tmp.folder() + QStringLiteral("a.pd"));
        EXPECT_EQ(TvorbaVPPD.Druh, 1);
        EXPECT_TRUE(TvorbaVPPD.Pohyby);
        ASSERT_EQ(PVP1_Data.size(), 1u);
        EXPECT_EQ(field(PVP1_Data[0].num_sken), "1234");
        EXPECT_EQ(DVP1_Data.size(), 1u);
        ASSERT_EQ(PVP2_Data.size(), 1u);
        EXPECT_EQ(PVP2_Data[0].num_sken, QStringLiteral("S1"));
    }
    // A file that cannot be opened likewise.
    EXPECT_THROW(otevritSouborVPPD(tmp.folder() + QStringLiteral("missing")), ProgramError);
    EXPECT_EQ(SOUB_VP.CeleJmeno_VP, QStringLiteral("a.pd"));
    EXPECT_EQ(PVP1_Data.size(), 1u);
}

TEST(FixedWidthWriter, HandWrittenPdFileComesBackByteForByte) {
    resetEditor();
    TempFiles tmp;
    const QByteArray in = handPd();
    ASSERT_EQ(in.size(), 186);
    const QByteArray out = openAndSave(tmp, in);
    EXPECT_TRUE(TvorbaVPPD.Pohyby);
    // The probe delay keeps its point: showing it with a comma does not change the record.
    EXPECT_EQ(field(PVP1_Data[0].channels_parametres[0].Probe_Delay), " 2.5");
    EXPECT_EQ(out, in);
}

TEST(FixedWidthWriter, VpAndPdFilesKeepTheirBytesAndSizes) {
    resetEditor();
    const struct {
        int probes, takts, moves;
        bool pd;
        int size;
    } cases[] = {
        {1, 1, 0, false, 138 + 30 + 24},
        {3, 2, 0, false, 138 + 90 + 48},
        {0, 2, 5, true, 234},                  // 138 + 48 + 18 + 30
        {2, 3, 4, true, 138 + 60 + 72 + 18 + 24},
        {32, 32, 1, true, 138 + 960 + 768 + 18 + 6},
        {1, 1, 0, true, 138 + 30 + 24 + 18},   // ends after its start position: no move is made up
    };
    for (const auto& c : cases) {
        TempFiles tmp;
        fx::PdFile f;
        f.hasMotion = c.pd;
        f.probes.assign(size_t(c.probes), fx::PdProbe{});
        for (int p = 0; p < c.probes; ++p) f.probes[size_t(p)].Vyrobnicislo = "SN" + QByteArray::number(p);
        f.channels.assign(size_t(c.takts), fx::PdChannel{});
        for (int t = 0; t < c.takts; ++t) f.channels[size_t(t)].Probe_Delay = 0.5 * t;
        f.start_position = {11, 12, 13, 14, 15, 16, 17, 18, 19};
        f.moves.clear();
        for (int m = 0; m < c.moves; ++m) f.moves.push_back({0, uint16_t(100 + m), uint16_t(2000 + m), uint8_t(m & 1)});
        const QByteArray in = fx::pdFileBytes(f);
        ASSERT_EQ(in.size(), c.size);
        const QByteArray out = openAndSave(tmp, in);
        EXPECT_EQ(TvorbaVPPD.Pohyby, c.pd);
        EXPECT_EQ(out.size(), c.size) << c.probes << "/" << c.takts << "/" << c.moves;
        EXPECT_EQ(out, in) << c.probes << "/" << c.takts << "/" << c.moves;
    }
}

TEST(FixedWidthWriter, PartialMoveIsDroppedAndOnlyIt) {
    resetEditor();
    TempFiles tmp;
    fx::PdFile f;
    f.moves = {{0, 1, 2, 0}, {0, 3, 4, 1}};
    const QByteArray whole = fx::pdFileBytes(f);
    const QByteArray out = openAndSave(tmp, whole + QByteArray("\x00\x07\x00", 3));
    EXPECT_EQ(DVP1_Data.at(0).N_move_parametres, 2);
    EXPECT_EQ(out, whole);
    // Saved again, it stays as it is.
    EXPECT_EQ(openAndSave(tmp, out), whole);
}

TEST(FixedWidthWriter, MovesFlagBelongsToTheEditor) {
    resetEditor();
    TempFiles tmp;
    const QByteArray in = fx::pdFileBytes(fx::PdFile{});
    Stav_VM.Je_PD = false;
    nastavCestuVP(tmp.write(QStringLiteral("a.pd"), in));
    ASSERT_EQ(otevritSouborVPPD(), 1);
    EXPECT_TRUE(TvorbaVPPD.Pohyby);
    EXPECT_FALSE(Stav_VM.Je_PD.load());  // the main window's flag is left alone
    // The main window opens and closes a scan meanwhile.
    Stav_VM.Je_PD = true;
    Stav_VM.Je_PD = false;
    ZapisujVP1();
    EXPECT_EQ(readAll(tmp.folder() + QStringLiteral("a.pd")), in);

    // "Uložit jen jako VP": no start position, no moves.
    TvorbaVPPD.Pohyby = false;
    nastavCestuVP(tmp.folder() + QStringLiteral("b.vp"));
    ZapisujVP1();
    EXPECT_EQ(readAll(tmp.folder() + QStringLiteral("b.vp")), in.left(138 + 30 + 24));
    // Read back, it is a VP file.
    ASSERT_EQ(otevritSouborVPPD(), 1);
    EXPECT_FALSE(TvorbaVPPD.Pohyby);
    EXPECT_TRUE(DVP1_Data.empty());
}

TEST(FixedWidthWriter, MoreThan32ProbesOrTaktsIsRefused) {
    PVP1Record r;
    std::memset(&r, ' ', sizeof r);
    r.num_probe = 33;
    r.num_channels = 1;
    EXPECT_THROW(vp1Bytes(r, nullptr), FileFormatError);
    r.num_probe = 1;
    r.num_channels = 33;
    EXPECT_THROW(vp1Bytes(r, nullptr), FileFormatError);
    r.num_channels = 32;
    EXPECT_EQ(vp1Bytes(r, nullptr).size(), 138 + 30 + 24 * 32);
}

TEST(FixedWidthHeader, BlankBytesAreCompleted) {
    resetEditor();
    TempFiles tmp;
    fx::PdFile f;
    f.fill = '\0';
    f.block = "B";
    f.names_workshift = {"A", "", "", "", ""};
    f.num_moving_union_x = "";
    f.num_moving_union_y = "";
    f.scale_x = "5";
    f.scale_y = "";
    f.size_x = "";
    f.size_y = "s";
    f.space1 = "";
    f.hasMotion = false;
    nastavCestuVP(tmp.write(QStringLiteral("v.vp"), fx::pdFileBytes(f)));
    ASSERT_EQ(otevritSouborVPPD(), 1);
    const PVP1Record& r = PVP1_Data.at(0);
    EXPECT_EQ(field(r.block), "B         ");
    EXPECT_EQ(field(r.names_workshift[0]), "A         ");
    EXPECT_EQ(field(r.names_workshift[4]), "          ");
    EXPECT_EQ(field(r.num_moving_union_x), "1");
    EXPECT_EQ(field(r.num_moving_union_y), "2");
    EXPECT_EQ(field(r.scale_x), "50000000");
    EXPECT_EQ(field(r.scale_y), "00000000");
    EXPECT_EQ(field(r.size_x), "mm");
    EXPECT_EQ(field(r.size_y), "sm");
    // Spacers are not touched.
    EXPECT_EQ(field(r.space1), QByteArray(2, '\0'));
}

TEST(FixedWidthFields, EditedValuesAreCheckedAndAligned) {
    char f[6];
    vp1pole::text(f, 6, QStringLiteral("Žár"), QStringLiteral("Část"));
    EXPECT_EQ(QByteArray(f, 6), QByteArray("\x8e\xe1r   "));
    vp1pole::cele(f, 6, -40000, QStringLiteral("ZERX"));
    EXPECT_EQ(QByteArray(f, 6), "-40000");
    vp1pole::cele(f, 4, 12.5, QStringLiteral("Rádius"));  // halves to even
    EXPECT_EQ(QByteArray(f, 4), "  12");
    vp1pole::realne(f, 4, 1.5, 1, QLatin1Char(','), QStringLiteral("Probe Delay"));
    EXPECT_EQ(QByteArray(f, 4), " 1,5");
    vp1pole::realne(f, 4, 2.0, 1, QLatin1Char(','), QStringLiteral("Probe Delay"));
    EXPECT_EQ(QByteArray(f, 4), "   2");
    std::memcpy(f, "abcdef", 6);
    EXPECT_THROW(vp1pole::cele(f, 3, 1000, QStringLiteral("Stěna")), RefusedError);
    EXPECT_THROW(vp1pole::text(f, 3, QStringLiteral("ABCD"), QStringLiteral("Typ")), RefusedError);
    EXPECT_EQ(QByteArray(f, 6), "abcdef");  // a refused value leaves the field as it was
}

// ---------------------------------------------------------------- XML writers

namespace {

fx::PvzFile richPvz() {
    fx::PvzFile f;
    f.taktIdAttribute = QStringLiteral("Id_takt");
    fx::PvzScan a;
    a.num_scan = QStringLiteral("S-01");
    a.orientation = QStringLiteral("2");
    a.note_rep = QStringLiteral("opak. 1");
    a.remark_scan = QStringLiteral("poznámka <&>");
    a.block = QStringLiteral("B2");
    a.part = QStringLiteral("Část se jménem o čtyřiceti a více znacích!!");  // 43 characters
    a.radius = 12.5;
    a.thickness = 31.25;
    a.ZERX = -1500;
    a.ZERY = 250.75;
    a.num_moving_union_x = 2;
    a.num_moving_union_y = 4;
    a.vel_moving_union_x = 12.3;
    a.vel_moving_union_y = 4.5;
    a.step_length = 2.5;
    a.name_operator = QStringLiteral("Dvořák");
    a.test_date_start = QStringLiteral("01.02.2024");
    a.test_time_start = QStringLiteral("7:05:09");
    a.test_date_end = QStringLiteral("03.02.2024");
    a.test_time_end = QStringLiteral("23:59:58");
    for (int u = 0; u < 6; ++u) {
        a.units[size_t(u)].position = 100.5 * u;
        a.units[size_t(u)].moving_union = 0.25 * (u + 1);
        a.units[size_t(u)].offset_union = -u;
    }
    a.takts.clear();
    for (int t = 0; t < 12; ++t) {
        fx::PvzTakt k;
        k.Id = QString::number(t + 1);
        k.probe_ID = QStringLiteral("P%1").arg(t + 1);
        k.angle = 5 * t;
        k.offset_x = -t * 1.5;
        k.offset_y = t;
        k.material_velocity = 3200 + t;
        k.probe_direction = t % 5;
        k.probe_surface = t % 4;
        a.takts.push_back(k);
    }
    a.steps.clear();
    for (int s = 0; s < 3; ++s) {
        fx::PvzStep st;
        st.num_step = QString::number(s);
        st.coordinate_x = 10.25 * s;
        st.coordinate_y = -3.5 * s;
        st.temperature_UT = 20.5 + s;
        st.humidity_UT = 40 + s;
        a.steps.push_back(st);
    }
    fx::PvzScan b;  // defaults, without moves and without takts
    b.num_scan = QStringLiteral("S-02");
    b.takts.clear();
    b.steps.clear();
    f.scans = {a, b};
    return f;
}

void expectSameScan(const PVP2Record& x, const PVP2Record& y) {
    EXPECT_EQ(x.num_sken, y.num_sken);
    EXPECT_EQ(x.orientace, y.orientace);
    EXPECT_EQ(x.note_rep, y.note_rep);
    EXPECT_EQ(x.remark_scan, y.remark_scan);
    EXPECT_EQ(x.block, y.block);
    EXPECT_EQ(x.part, y.part);
    EXPECT_EQ(x.radius, y.radius);
    EXPECT_EQ(x.thickness, y.thickness);
    EXPECT_EQ(x.ZERX, y.ZERX);
    EXPECT_EQ(x.ZERY, y.ZERY);
    EXPECT_EQ(x.num_moving_union_x, y.num_moving_union_x);
    EXPECT_EQ(x.num_moving_union_y, y.num_moving_union_y);
    EXPECT_EQ(x.vel_moving_union_x, y.vel_moving_union_x);
    EXPECT_EQ(x.vel_moving_union_y, y.vel_moving_union_y);
    EXPECT_EQ(x.step_length, y.step_length);
    EXPECT_EQ(x.name_operator, y.name_operator);
    EXPECT_EQ(x.test_date_start, y.test_date_start);
    EXPECT_EQ(x.test_time_start, y.test_time_start);
    EXPECT_EQ(x.test_date_end, y.test_date_end);
    EXPECT_EQ(x.test_time_end, y.test_time_end);
    for (size_t u = 0; u < 6; ++u) {
        EXPECT_EQ(x.Start_positin_units[u].num_moving_union, y.Start_positin_units[u].num_moving_union);
        EXPECT_EQ(x.Start_positin_units[u].position, y.Start_positin_units[u].position);
        EXPECT_EQ(x.Start_positin_units[u].moving_union, y.Start_positin_units[u].moving_union);
        EXPECT_EQ(x.Start_positin_units[u].offset_union, y.Start_positin_units[u].offset_union);
    }
    ASSERT_EQ(x.Takts_parametres.size(), y.Takts_parametres.size());
    for (size_t t = 0; t < x.Takts_parametres.size(); ++t) {
        const auto &p = x.Takts_parametres[t], &q = y.Takts_parametres[t];
        EXPECT_EQ(p.ID_Takts, q.ID_Takts) << t;
        EXPECT_EQ(p.probe_id, q.probe_id) << t;
        EXPECT_EQ(p.angle, q.angle) << t;
        EXPECT_EQ(p.offset_x, q.offset_x) << t;
        EXPECT_EQ(p.offset_y, q.offset_y) << t;
        EXPECT_EQ(p.material_velocity, q.material_velocity) << t;
        EXPECT_EQ(p.probe_direction, q.probe_direction) << t;
        EXPECT_EQ(p.probe_surface, q.probe_surface) << t;
    }
    ASSERT_EQ(x.Move_parameters.size(), y.Move_parameters.size());
    for (size_t m = 0; m < x.Move_parameters.size(); ++m) {
        const auto &p = x.Move_parameters[m], &q = y.Move_parameters[m];
        EXPECT_EQ(p.ID_Step, q.ID_Step) << m;
        EXPECT_EQ(p.coordinate_x, q.coordinate_x) << m;
        EXPECT_EQ(p.coordinate_y, q.coordinate_y) << m;
        EXPECT_EQ(p.temperature_UT, q.temperature_UT) << m;
        EXPECT_EQ(p.humidity_UT, q.humidity_UT) << m;
    }
}

// The rich PVZ file opened as the editor opens it, into tables as its page fills them.
bool otevriBohatyPvz(TempFiles& tmp, TabulkyPVZ& tab) {
    resetEditor();
    nastavCestuVP(tmp.write(QStringLiteral("p.xml"), fx::pvzFileText(richPvz())));
    if (otevritSouborVPPD() != 2) return false;
    NaplnTabulkyPVZ(tab, PVP2_Data);
    return true;
}

}  // namespace

TEST(PvzTables, FillAsThePageShowsThem) {
    TempFiles tmp;
    TabulkyPVZ tab;
    ASSERT_TRUE(otevriBohatyPvz(tmp, tab));
    ASSERT_EQ(tab.Hlavicky.size(), 2u);
    EXPECT_EQ(popisSkenuPVZ(tab.Hlavicky[0]), QStringLiteral("S-01.2 - opak. 1"));
    EXPECT_EQ(tab.Jednotky.size(), 12u);
    const char* names[] = {"Sloup", "Portál", "Dráha A", "Dráha B", "T740 A", "T740 B"};
    // moving_union 0.25 (u + 1): the reciprocals 4, 2, 1.33, 1, 0.8, 0.67.
    const char* scales[] = {"4.00 mm / div", "2.00 st / div", "1.33 mm / div",
                            "1.00 mm / div", "0.80 st / div", "0.67 st / div"};
    for (int u = 0; u < 6; ++u) {
        EXPECT_EQ(tab.Jednotky[size_t(u)].SP_Num_moving_union, QString::fromUtf8(names[u]));
        EXPECT_EQ(tab.Jednotky[size_t(u)].SP_Moving_union, QString::fromUtf8(scales[u]));
    }
    // Unit 2: 100.5 div at 0.5 div per degree = 201 degrees.
    EXPECT_FLOAT_EQ(tab.Jednotky[1].SP_Position_union, 201.0f);
    // Three moves numbered 0, 1, 2: four rows, numbered 1 (start), 1, 2, 3.
    const std::vector<size_t> moves = radkyPohybu(tab, 0);
    ASSERT_EQ(moves.size(), 4u);
    const int steps[] = {1, 1, 2, 3};
    for (size_t m = 0; m < 4; ++m) EXPECT_EQ(tab.Pohyby[moves[m]].MP_ID_Step, steps[m]);
    // The start row: X from unit 2 (100.5 div, 201 degrees), Y from unit 4 (301.5 div at 1 div/mm).
    EXPECT_FLOAT_EQ(tab.Pohyby[moves[0]].MP_Coordinate_x_div, 100.5f);
    EXPECT_FLOAT_EQ(tab.Pohyby[moves[0]].MP_Coordinate_x_union, 201.0f);
    EXPECT_FLOAT_EQ(tab.Pohyby[moves[0]].MP_Coordinate_y_union, 301.5f);
    EXPECT_FLOAT_EQ(tab.Pohyby[moves[0]].MP_Temperature_UT, 20.5f);
    EXPECT_TRUE(radkyPohybu(tab, 1).empty());
    // Takts in file order, with the texts of their codes.
    const std::vector<size_t> takts = radkyTaktu(tab, 0);
    ASSERT_EQ(takts.size(), 12u);
    EXPECT_EQ(tab.Takty[takts[9]].TA_ID, QStringLiteral("10"));
    EXPECT_EQ(tab.Takty[takts[2]].TA_Smer, QStringLiteral("-y"));
    EXPECT_EQ(tab.Takty[takts[2]].TA_Povrch, QStringLiteral("Vnější"));
    EXPECT_EQ(tab.Takty[takts[3]].TA_Povrch, QStringLiteral("Vnitřní"));
}

TEST(PvzWriter, FileReadsBackWithEqualValues) {
    resetEditor();
    TempFiles tmp;
    nastavCestuVP(tmp.write(QStringLiteral("p.xml"), fx::pvzFileText(richPvz())));
    ASSERT_EQ(otevritSouborVPPD(), 2);
    const std::vector<PVP2Record> first = PVP2_Data;
    TabulkyPVZ tab;
    NaplnTabulkyPVZ(tab, PVP2_Data);
    nastavCestuVP(tmp.folder() + QStringLiteral("q.xml"));
    ZapisujVP2Xml(tab);
    const QByteArray text = readAll(tmp.folder() + QStringLiteral("q.xml"));
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><data_PVZ><Scan num_scan=\"S-01\">"))
        << text.left(120).constData();
    EXPECT_TRUE(text.contains("<radius>12.5</radius>"));
    EXPECT_TRUE(text.contains("<takt Id_takt=\"10\">"));
    EXPECT_TRUE(text.contains("<test_date_start>01.02.2024</test_date_start><test_time_start>7:05:09</test_time_start>"));
    EXPECT_FALSE(text.contains('\n'));

    ASSERT_EQ(otevritSouborVPPD(), 2);
    ASSERT_EQ(PVP2_Data.size(), 2u);
    expectSameScan(PVP2_Data[0], first[0]);
    expectSameScan(PVP2_Data[1], first[1]);
    // The synthetic start row is not a step; the steps keep their numbers.
    ASSERT_EQ(PVP2_Data[0].Move_parameters.size(), 3u);
    EXPECT_EQ(PVP2_Data[0].Move_parameters[2].ID_Step, 2);
    EXPECT_EQ(PVP2_Data[0].part.size(), 43);

    // The merge takes takts by position: with 12 takts, takt 10 stays the tenth.
    PPD2Record chosen;
    ASSERT_TRUE(readPd2Scan(text, QStringLiteral("q.xml"), QStringLiteral("S-01.2 - opak. 1"), chosen));
    ASSERT_EQ(chosen.Takts_parametres.size(), 12u);
    for (size_t t = 0; t < 12; ++t)
        EXPECT_EQ(chosen.Takts_parametres[t].probe_id, QStringLiteral("P%1").arg(t + 1));
}

TEST(PvzWriter, EditedTablesAreWhatIsWritten) {
    TempFiles tmp;
    TabulkyPVZ tab;
    ASSERT_TRUE(otevriBohatyPvz(tmp, tab));
    tab.Hlavicky[1].HL_Radius = 99.5f;
    // A new takt with nothing but its number, an unknown direction and surface.
    Takty_PVZ_Rec t;
    t.TA_ID_SCAN = 1;
    t.TA_ID_TAKT = 0;
    t.TA_ID = QStringLiteral("7");
    t.TA_Smer = QStringLiteral("??");
    tab.Takty.push_back(t);
    nastavCestuVP(tmp.folder() + QStringLiteral("q.xml"));
    ZapisujVP2Xml(tab);
    const QByteArray text = readAll(tmp.folder() + QStringLiteral("q.xml"));
    EXPECT_TRUE(text.contains("<takt Id_takt=\"7\"><probe_ID></probe_ID><angle></angle>")) << text.constData();
    EXPECT_TRUE(text.contains("<probe_direction>0</probe_direction><probe_surface>0</probe_surface>"));
    ASSERT_EQ(otevritSouborVPPD(), 2);
    ASSERT_EQ(PVP2_Data.size(), 2u);
    EXPECT_EQ(PVP2_Data[1].radius, 99.5f);
    ASSERT_EQ(PVP2_Data[1].Takts_parametres.size(), 1u);
    EXPECT_EQ(PVP2_Data[1].Takts_parametres[0].angle, 0.0f);

    // More than 32 takts in a scan is refused before anything is written.
    for (int k = 0; k < 32; ++k) tab.Takty.push_back(t);
    nastavCestuVP(tmp.folder() + QStringLiteral("q.xml"));
    EXPECT_THROW(ZapisujVP2Xml(tab), FileFormatError);
    EXPECT_EQ(readAll(tmp.folder() + QStringLiteral("q.xml")), text);
}

TEST(TaktFileWriter, TaktsReadBackInLoadOrder) {
    TempFiles tmp;
    TabulkyPVZ tab;
    ASSERT_TRUE(otevriBohatyPvz(tmp, tab));
    tab.Takty[2].TA_Uhel = 12.5f;
    nastavCestuTakty(tmp.folder() + QStringLiteral("t.xml"));
    ZapisujTaktyXml(tab, 0);
    const QByteArray text = readAll(tmp.folder() + QStringLiteral("t.xml"));
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><takts><takt Id_Takt=\"1\">"));
    EXPECT_TRUE(text.contains("<angle>12,5</angle>"));  // the takt file's decimal comma
    EXPECT_TRUE(JeSouborTakty());
    const std::vector<Takty_PVZ_Rec> rows = readTaktFile(text, QStringLiteral("t.xml"), 5);
    ASSERT_EQ(rows.size(), 12u);
    const std::vector<size_t> orig = radkyTaktu(tab, 0);
    for (size_t i = 0; i < 12; ++i) {
        const Takty_PVZ_Rec &r = rows[i], &o = tab.Takty[orig[i]];
        EXPECT_EQ(r.TA_ID_SCAN, 5);
        EXPECT_EQ(r.TA_ID_TAKT, i);
        EXPECT_EQ(r.TA_ID, o.TA_ID);
        EXPECT_EQ(r.TA_Sonda, o.TA_Sonda);
        EXPECT_EQ(r.TA_Uhel, o.TA_Uhel);
        EXPECT_EQ(r.TA_Offset_x, o.TA_Offset_x);
        EXPECT_EQ(r.TA_Offset_y, o.TA_Offset_y);
        EXPECT_EQ(r.TA_Rychlost, o.TA_Rychlost);
        EXPECT_EQ(r.TA_Smer, o.TA_Smer);
        EXPECT_EQ(r.TA_Povrch, o.TA_Povrch);
    }
    // Only the takts of the scan asked for.
    EXPECT_FALSE(taktyXml(tab, 1).contains("<takt "));
}

TEST(XmlReals, GeneralFormatWithSevenDigits) {
    const struct {
        double v;
        const char* dot;
    } cases[] = {
        {12.5, "12.5"},       {0, "0"},          {-0.0, "0"},           {1234567, "1234567"},
        {12345680, "1.234568E7"}, {0.0000015, "1.5E-6"}, {1.0 / 3, "0.3333333"}, {-250.75, "-250.75"},
        {double(0.1f), "0.1"},    {3230, "3230"},
    };
    for (const auto& c : cases) EXPECT_EQ(textRealuXml(c.v, QLatin1Char('.')), QString::fromLatin1(c.dot)) << c.v;
    EXPECT_EQ(textRealuXml(12.5, QLatin1Char(',')), QStringLiteral("12,5"));
    EXPECT_EQ(textRealuXml(std::nan(""), QLatin1Char('.')), QString());
}

TEST(VmdumpRoundtrips, FixedWidthAndPvz) {
    TempFiles tmp;
    fx::PdFile f;
    f.moves = {{0, 1, 2, 0}, {0, 3, 4, 1}, {0, 5, 6, 0}};
    const QByteArray pd = fx::pdFileBytes(f);
    const QString in = tmp.write(QStringLiteral("in.pd"), pd + QByteArray("\x01\x02", 2));
    const QString out = tmp.folder() + QStringLiteral("out.pd");
    VmdumpRun r = runVmdumpTool({QStringLiteral("pd-roundtrip"), in, out});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_EQ(r.json()[QStringLiteral("N_move_parametres")].toInt(), 3);
    EXPECT_TRUE(r.json()[QStringLiteral("Pohyby")].toBool());
    EXPECT_EQ(readAll(out), pd);

    // A PVZ file given to the fixed-width road is refused.
    const QString px = tmp.write(QStringLiteral("p.xml"), fx::pvzFileText(richPvz()));
    r = runVmdumpTool({QStringLiteral("pd-roundtrip"), px, out});
    EXPECT_EQ(r.exitCode, 2);

    // A file that is missing is named as given and said to be unreadable; one that is no
    // parameter file gets the editor's one message, not a second dialog after it.
    const QString chybi = tmp.folder() + QStringLiteral("chybi.pd");
    r = runVmdumpTool({QStringLiteral("pd-roundtrip"), chybi, out});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.json()[QStringLiteral("refused")].toString().startsWith(
        QStringLiteral("Soubor „%1“ nelze otevřít").arg(chybi)))
        << r.out.constData();
    const QString jiny = tmp.write(QStringLiteral("jiny.pd"), QByteArray("ab"));
    r = runVmdumpTool({QStringLiteral("pd-roundtrip"), jiny, out});
    EXPECT_EQ(r.exitCode, 2);
    const QJsonArray zpravy = r.json()[QStringLiteral("messages")].toArray();
    ASSERT_EQ(zpravy.size(), 1) << r.out.constData();
    EXPECT_EQ(zpravy[0].toObject()[QStringLiteral("text")].toString(),
              QStringLiteral("Tento soubor nemá strukturu dat parametrů."));

    fx::TaktFile tf;
    tf.takts.clear();
    for (int t = 0; t < 11; ++t) {
        fx::PvzTakt k;
        k.Id = QString::number(t + 1);
        k.probe_ID = QStringLiteral("T%1").arg(t + 1);
        k.angle = 45 + t * 0.5;
        tf.takts.push_back(k);
    }
    const QString tx = tmp.write(QStringLiteral("t.xml"), fx::taktFileText(tf));
    const QString po = tmp.folder() + QStringLiteral("po.xml");
    r = runVmdumpTool({QStringLiteral("pvz-roundtrip"), px, po, QStringLiteral("--takts"), tx});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData() << r.out.constData();
    EXPECT_EQ(r.json()[QStringLiteral("scans")].toInt(), 2);
    std::vector<PVP2Record> back;
    readPvzScans(readAll(po), QStringLiteral("po.xml"), back);
    ASSERT_EQ(back.size(), 2u);
    ASSERT_EQ(back[0].Takts_parametres.size(), 11u);
    for (size_t t = 0; t < 11; ++t) {
        EXPECT_EQ(back[0].Takts_parametres[t].probe_id, QStringLiteral("T%1").arg(t + 1));
        EXPECT_EQ(back[0].Takts_parametres[t].angle, float(45 + t * 0.5));
    }
    const std::vector<Takty_PVZ_Rec> rows =
        readTaktFile(readAll(po + QStringLiteral(".takts.xml")), QStringLiteral("x"), 0);
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows[10].TA_ID, QStringLiteral("11"));

    // A takt file without takts leaves the first scan with none: as "Uložit Takty" in the
    // editor, the message and no takt file; the parameter file is still written.
    fx::TaktFile prazdny;
    prazdny.takts.clear();
    const QString tp = tmp.write(QStringLiteral("t0.xml"), fx::taktFileText(prazdny));
    const QString po2 = tmp.folder() + QStringLiteral("po2.xml");
    r = runVmdumpTool({QStringLiteral("pvz-roundtrip"), px, po2, QStringLiteral("--takts"), tp});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData() << r.out.constData();
    const QJsonArray zpravy0 = r.json()[QStringLiteral("messages")].toArray();
    ASSERT_EQ(zpravy0.size(), 1) << r.out.constData();
    EXPECT_EQ(zpravy0[0].toObject()[QStringLiteral("kind")].toString(), QStringLiteral("information"));
    EXPECT_EQ(zpravy0[0].toObject()[QStringLiteral("text")].toString(),
              QStringLiteral("Nejsou žádné údaje o taktech k uložení."));
    EXPECT_FALSE(r.json().contains(QStringLiteral("takt_file"))) << r.out.constData();
    EXPECT_FALSE(QFile::exists(po2 + QStringLiteral(".takts.xml")));
    std::vector<PVP2Record> back0;
    readPvzScans(readAll(po2), QStringLiteral("po2.xml"), back0);
    ASSERT_EQ(back0.size(), 2u);
    EXPECT_TRUE(back0[0].Takts_parametres.empty());
}

// ------------------------------------------------- what the writers may write

namespace {

const QString kNelze = QStringLiteral("Soubor parametrů nelze uložit. ");
const QString kCislice = QStringLiteral(
    "Pole „Číslo skenu“ musí obsahovat čtyři číslice (například 0012), jinak program soubor nepozná jako soubor "
    "parametrů.");
const QString kCisloSkenu = kNelze + kCislice;
QString pvzV(const char* pole) {
    return QStringLiteral("Text „PVZ“ nesmí stát v prvních 80 bajtech souboru, jinak jej program čte jako soubor PVZ; "
                          "změňte pole %1.")
        .arg(QString::fromUtf8(pole));
}
QString kPvzV(const char* pole) { return kNelze + pvzV(pole); }

template <size_t N>
void setField(char (&f)[N], const char* text) {
    std::memset(f, ' ', N);
    std::memcpy(f, text, std::min(N, std::strlen(text)));
}

}  // namespace

// A header the kind test would not take back as a fixed-width file is written nowhere:
// neither over the file opened nor under a new name, and the message names the box.
// "PVZ" counts in the first 80 bytes only: in the fourth shift name (bytes 76..85) it
// counts from byte 77 on, not from byte 78.
TEST(FixedWidthWriter, WritesOnlyWhatTheKindTestTakesBack) {
    const struct {
        const char* jak;
        std::function<void(PVP1Record&)> zmena;
        QString zprava;  // empty: written
    } cases[] = {
        {"scan number 12", [](PVP1Record& r) { setField(r.num_sken, "12"); }, kCisloSkenu},
        {"scan number 12a", [](PVP1Record& r) { setField(r.num_sken, "12a4"); }, kCisloSkenu},
        {"scan number 0012", [](PVP1Record& r) { setField(r.num_sken, "0012"); }, QString()},
        {"part PVZ svar", [](PVP1Record& r) { setField(r.part, "PVZ svar"); }, kPvzV("„Část“")},
        {"block ends PVZ", [](PVP1Record& r) { setField(r.block, "1234567PVZ"); }, kPvzV("„Blok“")},
        {"third shift name", [](PVP1Record& r) { setField(r.names_workshift[2], "JAN PVZ"); }, kPvzV("„Směna“")},
        {"fourth shift name from byte 77",
         [](PVP1Record& r) { setField(r.names_workshift[3], " PVZ"); }, kPvzV("„Směna“")},
        {"fourth shift name from byte 78", [](PVP1Record& r) { setField(r.names_workshift[3], "  PVZ"); }, QString()},
        {"pvz in small letters", [](PVP1Record& r) { setField(r.part, "pvz svar"); }, QString()},
        {"both", [](PVP1Record& r) {
             setField(r.num_sken, "12");
             setField(r.part, "PVZ");
         },
         kNelze + kCislice + QStringLiteral(" ") + pvzV("„Část“")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.jak);
        resetEditor();
        TempFiles tmp;
        const QByteArray in = fx::pdFileBytes(fx::PdFile{});
        const QString pd = tmp.write(QStringLiteral("PD0101.A"), in);
        ASSERT_EQ(otevritSouborVPPD(pd), 1);
        PVP1Record r = PVP1_Data.at(0);
        c.zmena(r);
        const QString novy = tmp.folder() + QStringLiteral("novy.A");
        if (c.zprava.isEmpty()) {
            EXPECT_NO_THROW(ZapisujVP1(novy, r, &DVP1_Data.at(0)));
            uint16_t druh = 0;
            EXPECT_TRUE(ProverPD(novy, druh));
            EXPECT_EQ(druh, 1);
            continue;
        }
        for (const QString& cil : {pd, novy}) {
            try {
                ZapisujVP1(cil, r, &DVP1_Data.at(0));
                ADD_FAILURE() << "written";
            } catch (const RefusedError& e) {
                EXPECT_EQ(e.message(), c.zprava);
            }
        }
        // The editor's road, "Uložit" into the file opened, likewise.
        PVP1_Data[0] = r;
        EXPECT_THROW(ZapisujVP1(), RefusedError);
        EXPECT_EQ(readAll(pd), in);
        EXPECT_FALSE(QFile::exists(novy));
        EXPECT_EQ(QDir(tmp.folder()).entryList(QDir::Files), QStringList{QStringLiteral("PD0101.A")});
    }
}

// A takt added on the PVZ page has no probe number; the takt file's reader skips such a
// takt, so the takt file is refused, naming the takt and the box, before any file is
// touched. The PVZ file keeps such a takt (its reader takes it), and refuses a scan
// without an orientation, which its reader would skip.
TEST(XmlWriters, RefuseWhatTheirReadersWouldSkip) {
    TempFiles tmp;
    TabulkyPVZ tab;
    ASSERT_TRUE(otevriBohatyPvz(tmp, tab));
    Takty_PVZ_Rec plus;
    plus.TA_ID_SCAN = 0;
    plus.TA_ID_TAKT = 12;
    plus.TA_ID = QStringLiteral("13");
    tab.Takty.push_back(plus);

    const QString takty = tmp.write(QStringLiteral("takty.xml"), "puvodni");
    nastavCestuTakty(takty);
    try {
        ZapisujTaktyXml(tab, 0);
        ADD_FAILURE() << "written";
    } catch (const RefusedError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Takty nelze uložit: takt „Číslo“ 13 nemá vyplněné pole „Výrobní č.“ a ze "
                                              "souboru taktů by se nenačetl. Vyplňte u něj „Výrobní č.“."));
    }
    EXPECT_EQ(readAll(takty), "puvodni");
    // A takt without a number is named by its row.
    tab.Takty.back().TA_ID.clear();
    nastavCestuTakty(tmp.folder() + QStringLiteral("nove.xml"));
    try {
        ZapisujTaktyXml(tab, 0);
        ADD_FAILURE() << "written";
    } catch (const RefusedError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Takty nelze uložit: takt na řádku 13 (bez „Číslo“) nemá")))
            << e.message().toStdString();
    }
    EXPECT_FALSE(QFile::exists(tmp.folder() + QStringLiteral("nove.xml")));
    // With a probe number it is written, and all 13 read back.
    tab.Takty.back().TA_Sonda = QStringLiteral("P13");
    ZapisujTaktyXml(tab, 0);
    EXPECT_EQ(readTaktFile(readAll(tmp.folder() + QStringLiteral("nove.xml")), QStringLiteral("t"), 0).size(), 13u);

    // The PVZ file: a scan without an orientation.
    const QString pvz = tmp.write(QStringLiteral("q.xml"), "puvodni");
    tab.Hlavicky[1].HL_Orientace.clear();
    try {
        ZapisujVP2Xml(tab, pvz);
        ADD_FAILURE() << "written";
    } catch (const RefusedError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Soubor PVZ nelze uložit: sken „S-02“ nemá vyplněné pole „Orientace“ a ze "
                                              "souboru by se nenačetl."));
    }
    EXPECT_EQ(readAll(pvz), "puvodni");
}

// Texts of blanks only read back as written, in the PVZ file and in the takt file; a
// number, date or code of blanks only is still no value, as in files stored before.
TEST(XmlReaders, BlankTextsReadBackAsWritten) {
    TempFiles tmp;
    TabulkyPVZ tab;
    ASSERT_TRUE(otevriBohatyPvz(tmp, tab));
    Hlavicka_PVZ_Rec& h = tab.Hlavicky[0];
    h.HL_Remark_scan = QStringLiteral("   ");
    h.HL_Note_rep = QStringLiteral(" ");
    h.HL_Block = QStringLiteral("\t");
    h.HL_Part = QStringLiteral("  ");
    h.HL_Name_operator = QStringLiteral(" \n ");
    h.HL_Orientace = QStringLiteral(" ");
    tab.Takty[radkyTaktu(tab, 0)[1]].TA_Sonda = QStringLiteral("  ");
    nastavCestuVP(tmp.folder() + QStringLiteral("q.xml"));
    ZapisujVP2Xml(tab);
    ASSERT_EQ(otevritSouborVPPD(), 2);
    ASSERT_EQ(PVP2_Data.size(), 2u);
    const PVP2Record& r = PVP2_Data[0];
    EXPECT_EQ(r.remark_scan, QStringLiteral("   "));
    EXPECT_EQ(r.note_rep, QStringLiteral(" "));
    EXPECT_EQ(r.block, QStringLiteral("\t"));
    EXPECT_EQ(r.part, QStringLiteral("  "));
    EXPECT_EQ(r.name_operator, QStringLiteral(" \n "));
    EXPECT_EQ(r.orientace, QStringLiteral(" "));  // a scan with a blank orientation is read
    EXPECT_EQ(r.Takts_parametres.at(1).probe_id, QStringLiteral("  "));
    // The scan's text in the PD choice keeps them too.
    EXPECT_EQ(pvzScanTexts(readAll(tmp.folder() + QStringLiteral("q.xml")), QStringLiteral("q.xml")),
              (QStringList{QStringLiteral("S-01.  -  "), QStringLiteral("S-02.1")}));

    nastavCestuTakty(tmp.folder() + QStringLiteral("t.xml"));
    ZapisujTaktyXml(tab, 0);
    const std::vector<Takty_PVZ_Rec> rows = readTaktFile(readAll(tmp.folder() + QStringLiteral("t.xml")),
                                                         QStringLiteral("t.xml"), 0);
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[1].TA_Sonda, QStringLiteral("  "));

    // Blank numbers, dates and codes, and the white space of an indented file, as before.
    const QByteArray odsazeny =
        "<?xml version=\"1.0\"?>\n<data_PVZ>\n  <Scan num_scan=\"7\">\n    <orientation>A</orientation>\n"
        "    <note_rep/>\n    <remark_scan>  </remark_scan>\n    <block/>\n    <part/>\n"
        "    <radius> </radius>\n    <thickness>\n    </thickness>\n    <ZERX>1.5</ZERX>\n    <ZERY/>\n"
        "    <num_moving_union_x> </num_moving_union_x>\n    <num_moving_union_y>2</num_moving_union_y>\n"
        "    <vel_moving_union_x/>\n    <vel_moving_union_y/>\n    <step_length/>\n    <name_operator/>\n"
        "    <test_date_start> </test_date_start>\n    <test_time_start/>\n    <test_date_end/>\n"
        "    <test_time_end/>\n    <start_position_unit>\n"
        "      <union num_moving_union=\"1\">\n        <position> </position>\n        <moving_union/>\n"
        "        <offset_union/>\n      </union>\n"
        "      <union num_moving_union=\"2\"><position/><moving_union/><offset_union/></union>\n"
        "      <union num_moving_union=\"3\"><position/><moving_union/><offset_union/></union>\n"
        "      <union num_moving_union=\"4\"><position/><moving_union/><offset_union/></union>\n"
        "      <union num_moving_union=\"5\"><position/><moving_union/><offset_union/></union>\n"
        "      <union num_moving_union=\"6\"><position/><moving_union/><offset_union/></union>\n"
        "    </start_position_unit>\n    <takts>\n      <takt Id_takt=\"1\">\n        <probe_ID>S1</probe_ID>\n"
        "        <angle> </angle>\n        <offset_x/>\n        <offset_y/>\n        <material_velocity/>\n"
        "        <probe_direction> </probe_direction>\n        <probe_surface>2</probe_surface>\n      </takt>\n"
        "    </takts>\n    <move_parameters>\n    </move_parameters>\n  </Scan>\n</data_PVZ>\n";
    std::vector<PVP2Record> scans;
    readPvzScans(odsazeny, QStringLiteral("o.xml"), scans);
    ASSERT_EQ(scans.size(), 1u);
    const PVP2Record& s = scans[0];
    EXPECT_EQ(s.orientace, QStringLiteral("A"));
    EXPECT_EQ(s.remark_scan, QStringLiteral("  "));
    EXPECT_EQ(s.radius, 0.0f);
    EXPECT_EQ(s.thickness, 0.0f);
    EXPECT_EQ(s.ZERX, 1.5f);
    EXPECT_EQ(s.num_moving_union_x, 0);
    EXPECT_EQ(s.num_moving_union_y, 2);
    EXPECT_EQ(s.test_date_start, 0.0);
    EXPECT_EQ(s.Start_positin_units[0].position, 0.0f);
    ASSERT_EQ(s.Takts_parametres.size(), 1u);
    EXPECT_EQ(s.Takts_parametres[0].probe_id, QStringLiteral("S1"));
    EXPECT_EQ(s.Takts_parametres[0].angle, 0.0f);
    EXPECT_EQ(s.Takts_parametres[0].probe_direction, 0);
    EXPECT_EQ(s.Takts_parametres[0].probe_surface, 2);
    EXPECT_TRUE(s.Move_parameters.empty());
}

// Values that seven digits do not give back are written with the fewest digits that do:
// the single nearest 12345.678 is 12345.677734375; seven digits, 12345.68, read back as
// 12345.6796875, eight, 12345.678, as 12345.677734375 again. A PVZ file opened and saved
// unchanged keeps its values.
TEST(XmlReals, SinglesSevenDigitsDoNotGiveBackKeepTheirDigits) {
    const struct {
        double v;
        const char* text;
    } cases[] = {
        {double(12345.678f), "12345.678"},
        {double(-12345.678f), "-12345.678"},
        // 12345678 < 2^24 is a single; "1.234568E7" would read back as 12345680.
        {12345678, "12345678"},
        // 2^24 + 2, a single; seven digits give 16777220, its neighbour 2^24 + 4.
        {16777218, "16777218"},
        // The single nearest 1234567800 is 1234567808 (singles 128 apart there): seven
        // digits give 1234568000, 192 away; eight give 1234567800, 8 away.
        {double(1234567800.0f), "1.2345678E9"},
    };
    for (const auto& c : cases) EXPECT_EQ(textRealuXml(c.v, QLatin1Char('.')), QString::fromLatin1(c.text)) << c.v;
    EXPECT_EQ(textRealuXml(double(12345.678f), QLatin1Char(',')), QStringLiteral("12345,678"));

    resetEditor();
    TempFiles tmp;
    fx::PvzFile f = richPvz();
    // As a user's file holds them (the builder itself writes seven digits).
    f.scans[0].raw[QStringLiteral("ZERX")] = QStringLiteral("12345.678");
    f.scans[0].takts[3].raw[QStringLiteral("angle")] = QStringLiteral("12345.678");
    nastavCestuVP(tmp.write(QStringLiteral("p.xml"), fx::pvzFileText(f)));
    ASSERT_EQ(otevritSouborVPPD(), 2);
    ASSERT_EQ(PVP2_Data[0].ZERX, 12345.678f);
    TabulkyPVZ tab;
    NaplnTabulkyPVZ(tab, PVP2_Data);
    nastavCestuVP(tmp.folder() + QStringLiteral("q.xml"));
    ZapisujVP2Xml(tab);
    const QByteArray text = readAll(tmp.folder() + QStringLiteral("q.xml"));
    EXPECT_TRUE(text.contains("<ZERX>12345.678</ZERX>")) << text.constData();
    ASSERT_EQ(otevritSouborVPPD(), 2);
    EXPECT_EQ(PVP2_Data[0].ZERX, 12345.678f);
    EXPECT_EQ(PVP2_Data[0].Takts_parametres[3].angle, 12345.678f);
    nastavCestuTakty(tmp.folder() + QStringLiteral("t.xml"));
    ZapisujTaktyXml(tab, 0);
    EXPECT_TRUE(readAll(tmp.folder() + QStringLiteral("t.xml")).contains("<angle>12345,678</angle>"));
}
