// Every field a PD merge writes into the PD header (Offset3) and the combined header
// (Offset4), for one fixed-width and one XML file built with the fixture builders, and
// the fields of the combined header that a merge must leave as the scan import set them.
// Expected values are worked out by hand from the builder inputs below; the scan start
// the recomputation derives from the merged axes closes each case in millimetres.
#include <gtest/gtest.h>

#include <cmath>

#include "PocitejDataUnit.h"
#include "pd_builder.h"
#include "pd_test_support.h"
#include "pvz_builder.h"

using namespace pdtest;

namespace {

const QString kTaktWarning = QStringLiteral(
    "V souboru MP je jiný počet taktů než v souboru PD.Parametry budou změněny pro takty uvedené v souboru PD.");

// Fields of the combined header that only the scan import fills; a merge keeps them.
void setImportOnlyFields(VM_Header_Rec& h) {
    h.Name_npp = QStringLiteral("EDU 2");
    h.Num_operator_ut = QStringLiteral("op 7");
    h.Note_VM = QStringLiteral("poznámka VM");
    h.Axial_Raster_Length = 120.5f;
    h.Circular_scan_Length = 33.0f;
    h.Scaling_factor = {1, 2, 3, 4};
    h.Enc_circum = {5, 6, 7, 8};
    h.CPR = {9, 10, 11, 12};
    h.Fast_axes_zobraz = 1;
    h.Slow_axes_zobraz = 0;
    h.Scan_bidirect = true;
    h.Direct = 1;
    h.Meandr = false;
    h.Dve_Osy = true;
    h.Dve_Osy_Typ = 1;
    h.Dve_Osy_Draha = {2.5f, 4.0f};
}

void expectImportOnlyFieldsKept(const VM_Header_Rec& h) {
    EXPECT_EQ(h.Name_npp, QStringLiteral("EDU 2"));
    EXPECT_EQ(h.Num_operator_ut, QStringLiteral("op 7"));
    EXPECT_EQ(h.Note_MP, QStringLiteral("poznámka MP"));
    EXPECT_EQ(h.Note_VM, QStringLiteral("poznámka VM"));
    EXPECT_EQ(h.Axial_Raster_Length, 120.5f);
    EXPECT_EQ(h.Circular_scan_Length, 33.0f);
    EXPECT_EQ(h.Scaling_factor, (std::array<int32_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(h.Enc_circum, (std::array<int32_t, 4>{5, 6, 7, 8}));
    EXPECT_EQ(h.CPR, (std::array<int32_t, 4>{9, 10, 11, 12}));
    EXPECT_EQ(h.Fast_axes_zobraz, 1);
    EXPECT_EQ(h.Slow_axes_zobraz, 0);
    EXPECT_TRUE(h.Scan_bidirect);
    EXPECT_EQ(h.Direct, 1);
    EXPECT_FALSE(h.Meandr);
    EXPECT_TRUE(h.Dve_Osy);
    EXPECT_EQ(h.Dve_Osy_Typ, 1);
    EXPECT_EQ(h.Dve_Osy_Draha[0], 2.5f);
    EXPECT_EQ(h.Dve_Osy_Draha[1], 4.0f);
    EXPECT_EQ(h.Name_staff[5], QStringLiteral("šestý"));  // the PD header has five names only
}

struct Channel {
    const char* id;
    float angle, velocity, delay, offsetX, offsetY;
    int direction, surface;
};

template <typename Block>
void expectChannel(const Block& b, const Channel& e, size_t t, const char* where) {
    EXPECT_EQ(b.Probe_id, QString::fromUtf8(e.id)) << where << " takt " << t;
    EXPECT_EQ(b.Angle, e.angle) << where << " takt " << t;
    EXPECT_EQ(b.Material_velocity, e.velocity) << where << " takt " << t;
    EXPECT_EQ(b.Probe_dilay, e.delay) << where << " takt " << t;
    EXPECT_EQ(b.Offset_X, e.offsetX) << where << " takt " << t;
    EXPECT_EQ(b.Offset_Y, e.offsetY) << where << " takt " << t;
    EXPECT_EQ(b.Probe_direction, e.direction) << where << " takt " << t;
    EXPECT_EQ(b.Probe_surface, e.surface) << where << " takt " << t;
}

struct Axes {
    float zerX, radiusX;
    int sizeX;
    float scaleX, coordX, zerY, radiusY;
    int sizeY;
    float scaleY, coordY;
    int fast, slow;
};

template <typename Header>
void expectAxes(const Header& h, const Axes& e, const char* where) {
    EXPECT_EQ(h.ZERX, e.zerX) << where;
    EXPECT_EQ(h.Radius_X, e.radiusX) << where;
    EXPECT_EQ(h.Size_X, e.sizeX) << where;
    EXPECT_EQ(h.Scale_X, e.scaleX) << where;
    EXPECT_EQ(h.Coordinate_x, e.coordX) << where;
    EXPECT_EQ(h.ZERY, e.zerY) << where;
    EXPECT_EQ(h.Radius_Y, e.radiusY) << where;
    EXPECT_EQ(h.Size_Y, e.sizeY) << where;
    EXPECT_EQ(h.Scale_Y, e.scaleY) << where;
    EXPECT_EQ(h.Coordinate_y, e.coordY) << where;
    EXPECT_EQ(h.Fast_axes, e.fast) << where;
    EXPECT_EQ(h.Slow_axes, e.slow) << where;
}

}  // namespace

TEST(PdMergeReview, FixedWidthFileIntoMicroplusIScan) {
    fx::PdFile f;
    f.num_sken = "0815";
    f.orientace = "B";
    f.part = "KOLENO 7";                 // 13 wide: 8 characters and 5 blanks
    f.radius = "250";
    f.names_workshift = {"NOVAK", "SVOBODA", "DVORAK", "", "CERNY"};
    f.ZERX = "-12,5";                    // " -12,5"
    f.num_moving_union_x = "2";          // Fast_axes 2 - 1 = 1
    f.scale_x = "02500000";              // "0,02500000" = 0.025
    f.size_x = "st";                     // degrees
    f.ZERY = "40";
    f.num_moving_union_y = "3";          // Slow_axes 3 - 1 = 2
    f.scale_y = "20000000";              // 0.2
    f.size_y = "mm";
    fx::PdProbe p1;
    p1.Uhel = "60";
    p1.xs = "-15";
    p1.ys = "5";
    p1.c = "3240";
    p1.Smer = "3";
    p1.Povrch = "2";
    p1.Vyrobnicislo = "AB1234";
    fx::PdProbe p2;
    p2.Uhel = "0";
    p2.xs = "0";
    p2.ys = "-8";
    p2.c = "5900";
    p2.Smer = "2";                       // dropped: the angle is 0
    p2.Povrch = "3";
    p2.Vyrobnicislo = "ZZ9";
    f.probes = {p1, p2};
    fx::PdChannel c0;
    c0.Sonda = "2";
    c0.Probe_Delay = 2.5;                // " 2,5"
    fx::PdChannel c1;
    c1.Sonda = "1";
    c1.Probe_Delay_text = "0.75";        // a point: read as 0,75
    fx::PdChannel c2;
    c2.Sonda = "1";
    c2.Probe_Delay = 12.5;               // "12,5"
    f.channels = {c0, c1, c2};
    // The start position is not the scan start: the first move record is.
    f.start_position = {500, 600, 700, 800, 900, 1000, 1100, 1200, 1300};
    f.moves = {fx::PdMove{0, 123, 3000, 0}, fx::PdMove{0, 7, 8, 1}};

    resetWorld();
    VM_Rec& vm = importedScan(1, 3);
    setImportOnlyFields(vm.Offset4);
    vm.Offset4.Note_PD = QStringLiteral("stará");
    vm.Offset4.Temperature_UT = 22;
    vm.Offset4.Humidity_UT = 55;
    vm.Offset3.Note = QStringLiteral("stará");
    vm.Offset3.Temperature_UT = 22;
    vm.Offset3.Humidity_UT = 55;
    vm.Offset3.Radius_Y = 9;

    TempFiles tmp;
    ASSERT_FALSE(tmp.write(QStringLiteral("PD0815"), fx::pdFileBytes(f)).isEmpty());
    choosePd(tmp, QStringLiteral("PD0815"));
    NactiPD1();
    EXPECT_TRUE(recordingUi().messages.empty());  // 3 takts in the scan and in the file

    EXPECT_TRUE(vm.Offset0.Data);
    EXPECT_EQ(vm.Offset0.NAME_PD, QStringLiteral("PD0815"));

    const QString blank10(10, QLatin1Char(' '));
    const QString names[5] = {QStringLiteral("NOVAK     "), QStringLiteral("SVOBODA   "), QStringLiteral("DVORAK    "),
                              blank10, QStringLiteral("CERNY     ")};
    // Takt 0 uses probe 2, takts 1 and 2 probe 1, each with its own delay.
    const Channel channels[3] = {
        {"ZZ9       ", 0, 5900, 2.5f, 0, -8, 0, 3},
        {"AB1234    ", 60, 3240, 0.75f, -15, 5, 3, 2},
        {"AB1234    ", 60, 3240, 12.5f, -15, 5, 3, 2},
    };
    // 0.025 and 0.2 as float32; Radius_Y always 0.
    const Axes axes{-12.5f, 250, 1, 0.025f, 3000, 40, 0, 0, 0.2f, 123, 1, 2};

    const PD_File_Header_Rec& pd = vm.Offset3;
    EXPECT_TRUE(pd.Data);
    EXPECT_EQ(pd.Num_scan, QStringLiteral("0815"));
    EXPECT_EQ(pd.Orientation, QStringLiteral("B"));
    EXPECT_EQ(pd.Note, QString());
    EXPECT_EQ(pd.Part, QStringLiteral("KOLENO 7     "));
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(pd.Name_staff[i], names[i]) << i;
    EXPECT_EQ(pd.Temperature_UT, 0.0f);
    EXPECT_EQ(pd.Humidity_UT, 0.0f);
    EXPECT_EQ(pd.PD_Num_Channels, 3);
    ASSERT_EQ(pd.PD_Channels_Data_Block.size(), 3u);
    for (size_t t = 0; t < 3; ++t) expectChannel(pd.PD_Channels_Data_Block[t], channels[t], t, "Offset3");
    expectAxes(pd, axes, "Offset3");

    const VM_Header_Rec& h = vm.Offset4;
    EXPECT_TRUE(h.Data);
    EXPECT_EQ(h.Num_scan, QStringLiteral("0815"));
    EXPECT_EQ(h.Orientation, QStringLiteral("B"));
    EXPECT_EQ(h.Part, QStringLiteral("KOLENO 7     "));
    EXPECT_EQ(h.Note_PD, QString());
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(h.Name_staff[i], names[i]) << i;
    EXPECT_EQ(h.Temperature_UT, 0.0f);
    EXPECT_EQ(h.Humidity_UT, 0.0f);
    EXPECT_EQ(h.VM_Num_Channels, 3);
    ASSERT_EQ(h.VM_Channels_Data_Block.size(), 3u);
    for (size_t t = 0; t < 3; ++t) {
        // A MICROPLUS I scan takes the file's probe delays; its digitising rates stay.
        expectChannel(h.VM_Channels_Data_Block[t], channels[t], t, "Offset4");
        EXPECT_EQ(h.VM_Channels_Data_Block[t].Digi_freq, float(50 + t)) << t;
    }
    expectAxes(h, axes, "Offset4");
    expectImportOnlyFieldsKept(h);

    // The scan start in mm from the merged axes:
    // X in degrees: Round(pi * 0.025 * 250 / 180 * (3000 - (-12.5))) = Round(328.61) = 329;
    // Y in mm: Round((123 - 40) * 0.2) = Round(16.6) = 17.
    SpoctiPocatekSkenu(h, *vm.Offset8);
    EXPECT_EQ(vm.Offset8->Scan_start_x, 329.0f);
    EXPECT_EQ(vm.Offset8->Scan_start_y, 17.0f);
}

TEST(PdMergeReview, XmlScanIntoMicroplusIIScan) {
    fx::PvzFile f;
    f.taktIdAttribute = QStringLiteral("Id_takt");
    // A decoy first: same scan number, another orientation, other values throughout.
    fx::PvzScan decoy;
    decoy.num_scan = QStringLiteral("77");
    decoy.orientation = QStringLiteral("D");
    decoy.note_rep = QStringLiteral("opak.");
    decoy.remark_scan = QStringLiteral("jiný");
    decoy.radius = 999;
    decoy.ZERX = 99;
    decoy.num_moving_union_x = 2;
    decoy.takts.assign(5, fx::PvzTakt{});
    decoy.steps[0].temperature_UT = 99;

    fx::PvzScan s;
    s.num_scan = QStringLiteral("77");
    s.orientation = QStringLiteral("C");
    s.note_rep = QStringLiteral("opak.");
    s.remark_scan = QStringLiteral("po opravě svaru");
    s.block = QStringLiteral("B9");
    s.part = QStringLiteral("PŘÍRUBA-DN300");  // the merge keeps 10 characters
    s.radius = 162.5;
    s.thickness = 12;
    s.ZERX = 10;
    s.ZERY = -5;
    s.num_moving_union_x = 5;  // degrees; Fast_axes 5 - 1 = 4, which becomes 3
    s.num_moving_union_y = 1;  // mm; Slow_axes 0
    s.name_operator = QStringLiteral("Dvořák");
    // Unit k (from 1) at position 100 + k, 7 divisions per unit, but for the two used:
    for (int k = 0; k < 6; ++k) {
        s.units[size_t(k)].position = 100 + k + 1;
        s.units[size_t(k)].moving_union = 7;
    }
    s.units[0].position = 30;  // unit 1: the Y axis
    s.units[0].moving_union = 3;
    s.units[4].position = 45;  // unit 5: the X axis
    s.units[4].moving_union = 0.8;
    fx::PvzTakt t0;
    t0.probe_ID = QStringLiteral("SOND-A");
    t0.angle = 70;
    t0.offset_x = -3.5;
    t0.offset_y = 12;
    t0.material_velocity = 3230;
    t0.probe_direction = 4;
    t0.probe_surface = 2;
    fx::PvzTakt t1;
    t1.probe_ID = QStringLiteral("SOND-B");
    t1.angle = 0;
    t1.offset_x = 1.5;
    t1.offset_y = -2;
    t1.material_velocity = 5920;
    t1.probe_direction = 3;  // dropped: the angle is 0
    t1.probe_surface = 1;
    fx::PvzTakt t2;
    t2.probe_ID = QStringLiteral("SOND-C");
    t2.angle = 45;
    t2.offset_x = 0;
    t2.offset_y = 7.25;
    t2.material_velocity = 3250;
    t2.probe_direction = 1;
    t2.probe_surface = 3;
    s.takts = {t0, t1, t2};
    fx::PvzStep st0;
    st0.coordinate_x = 11;
    st0.coordinate_y = 22;
    st0.temperature_UT = 18.5;
    st0.humidity_UT = 65;
    fx::PvzStep st1;
    st1.num_step = QStringLiteral("1");
    st1.temperature_UT = 25;
    st1.humidity_UT = 30;
    s.steps = {st0, st1};
    f.scans = {decoy, s};
    ASSERT_EQ(fx::pvzScanText(s), QStringLiteral("77.C - opak."));

    resetWorld();
    VM_Rec& vm = importedScan(2, 2);  // two takts, probe delays 0.1 and 0.2
    setImportOnlyFields(vm.Offset4);
    // From an earlier merge: names 2 to 5 and one PD entry with a probe delay.
    for (size_t i = 1; i < 5; ++i) vm.Offset3.Name_staff[i] = QStringLiteral("dřívější %1").arg(i);
    vm.Offset3.PD_Channels_Data_Block.resize(1);
    vm.Offset3.PD_Channels_Data_Block[0].Probe_dilay = 4.5f;

    TempFiles tmp;
    ASSERT_FALSE(tmp.write(QStringLiteral("parametry.xml"), fx::pvzFileText(f)).isEmpty());
    choosePd(tmp, QStringLiteral("parametry.xml"), QStringLiteral("77.C - opak."));
    NactiPD2();
    // Three takts in the file, two in the scan.
    ASSERT_EQ(recordingUi().messages.size(), 1u);
    EXPECT_EQ(recordingUi().messages[0].text, kTaktWarning);
    EXPECT_EQ(recordingUi().messages[0].kind, MessageKind::Information);

    EXPECT_TRUE(vm.Offset0.Data);
    EXPECT_EQ(vm.Offset0.NAME_PD, QStringLiteral("parametry.xml"));

    const QString names[5] = {QStringLiteral("Dvořák"), QStringLiteral("dřívější 1"), QStringLiteral("dřívější 2"),
                              QStringLiteral("dřívější 3"), QStringLiteral("dřívější 4")};
    // The PD entries: no probe delay in this format, so entry 0 keeps its 4.5 and the
    // new entries 1 and 2 start from 0.
    const Channel pdChannels[3] = {
        {"SOND-A", 70, 3230, 4.5f, -3.5f, 12, 4, 2},
        {"SOND-B", 0, 5920, 0, 1.5f, -2, 0, 1},
        {"SOND-C", 45, 3250, 0, 0, 7.25f, 1, 3},
    };
    // Scale_X = 1 / 0.8 = 1.25; Scale_Y = 1 / 3, as float32 0.33333334; the coordinates
    // are the positions of units 5 and 1; Radius_Y always 0.
    const Axes axes{10, 162.5f, 1, 1.25f, 45, -5, 0, 0, 0.33333334f, 30, 3, 0};

    const PD_File_Header_Rec& pd = vm.Offset3;
    EXPECT_TRUE(pd.Data);
    EXPECT_EQ(pd.Num_scan, QStringLiteral("77"));
    EXPECT_EQ(pd.Orientation, QStringLiteral("C"));
    EXPECT_EQ(pd.Note, QStringLiteral("po opravě svaru"));  // remark_scan, not note_rep
    EXPECT_EQ(pd.Part, QStringLiteral("PŘÍRUBA-DN"));
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(pd.Name_staff[i], names[i]) << i;
    EXPECT_EQ(pd.Temperature_UT, 18.5f);  // the first step's
    EXPECT_EQ(pd.Humidity_UT, 65.0f);
    EXPECT_EQ(pd.PD_Num_Channels, 3);
    ASSERT_EQ(pd.PD_Channels_Data_Block.size(), 3u);
    for (size_t t = 0; t < 3; ++t) expectChannel(pd.PD_Channels_Data_Block[t], pdChannels[t], t, "Offset3");
    expectAxes(pd, axes, "Offset3");

    const VM_Header_Rec& h = vm.Offset4;
    EXPECT_TRUE(h.Data);
    EXPECT_EQ(h.Num_scan, QStringLiteral("77"));
    EXPECT_EQ(h.Orientation, QStringLiteral("C"));
    EXPECT_EQ(h.Part, QStringLiteral("PŘÍRUBA-DN"));
    EXPECT_EQ(h.Note_PD, QStringLiteral("po opravě svaru"));
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(h.Name_staff[i], names[i]) << i;
    EXPECT_EQ(h.Temperature_UT, 18.5f);
    EXPECT_EQ(h.Humidity_UT, 65.0f);
    EXPECT_EQ(h.VM_Num_Channels, 3);
    ASSERT_EQ(h.VM_Channels_Data_Block.size(), 3u);
    // A MICROPLUS II scan keeps its own delays and digitising rates; the new third
    // takt's start from 0.
    const float delays[3] = {0.1f, 0.2f, 0};
    const float rates[3] = {50, 51, 0};
    for (size_t t = 0; t < 3; ++t) {
        Channel e = pdChannels[t];
        e.delay = delays[t];
        expectChannel(h.VM_Channels_Data_Block[t], e, t, "Offset4");
        EXPECT_EQ(h.VM_Channels_Data_Block[t].Digi_freq, rates[t]) << t;
    }
    expectAxes(h, axes, "Offset4");
    expectImportOnlyFieldsKept(h);

    ASSERT_EQ(vm.Offset8->Peak_Channels.size(), 3u);
    EXPECT_TRUE(vm.Offset8->Peak_Channels[1].Ma_Data);
    EXPECT_FALSE(vm.Offset8->Peak_Channels[2].Ma_Data);
    EXPECT_EQ(vm.Offset1.Channel_Show, 1);  // the shown takt still exists

    // The scan start in mm from the merged axes:
    // X in degrees: Round(pi * 1.25 * 162.5 / 180 * (45 - 10)) = Round(124.08) = 124;
    // Y in mm: Round((30 - (-5)) * 0.33333334) = Round(11.67) = 12.
    SpoctiPocatekSkenu(h, *vm.Offset8);
    EXPECT_EQ(vm.Offset8->Scan_start_x, 124.0f);
    EXPECT_EQ(vm.Offset8->Scan_start_y, 12.0f);
}
