// Drawing data sets: header, combined header block and pulse-echo index; damaged files.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "CteVMSouborUnit.h"
#include "CteVMUnit.h"
#include "SouboryUnit.h"
#include "TypyUnit.h"
#include "byte_builder.h"
#include "drw_builder.h"
#include "errors.h"
#include "file_test_support.h"
#include "mp2_builder.h"
#include "vmdump_runner.h"

namespace {
using file_test::nacti;
using file_test::novaSada;
using file_test::vmdump;

// A short-form single-byte file string.
void text8(fx::Bytes& b, const QByteArray& s) {
    b.u8(uint8_t(s.size()));
    b.raw(s);
}

// Header, block 4 with two takts, block 8 whose takt blocks lie in reverse order.
fx::Bytes rucniSoubor() {
    fx::Bytes b;
    b.u16(5);                // 0 Version
    b.f64(45123.75);         // 2 Date_time
    text8(b, "S1.scn");      // 10 NAME_MP: 7
    text8(b, "PD\x9A");      // 17 NAME_PD: 4, 0x9A is "š" in Windows-1250
    text8(b, "");            // 21 NAME_GD
    text8(b, "v");           // 22 NAME_VD: 2
    b.u32(36);               // 24 Offset4
    b.u32(0);                // 28 Offset7
    b.u32(233);              // 32 Offset8
    // block 4 at 36
    text8(b, "N");           // 36 Name_npp
    text8(b, "1234");        // 38 Num_scan
    text8(b, "C");           // 43 Orientation
    text8(b, "");            // 45 Part
    text8(b, "");            // 46 Num_operator_ut
    text8(b, "");            // 47 Note_MP
    text8(b, "vm");          // 48 Note_VM
    text8(b, "A");           // 51 Name_staff[0]
    for (int i = 0; i < 5; ++i) text8(b, "");  // 53 Name_staff[1..5]
    b.f32(21.5f).f32(40);    // 58 Temperature_UT, Humidity_UT
    b.i32(2);                // 66 VM_Num_Channels
    text8(b, "P1");          // 70 takt 0: Probe_id
    b.f32(45).f32(3250).f32(1.5f).f32(100).f32(-10).f32(2.5f);  // 73 Angle .. Offset_Y
    b.u8(1).u8(2);           // 97 Probe_direction, Probe_surface
    text8(b, "");            // 99 takt 1
    b.f32(60).f32(3230).f32(0).f32(50).f32(0).f32(0);  // 100
    b.u8(4).u8(1);           // 124
    b.f32(1).f32(500);       // 126 ZERX, Radius_X
    b.u8(3);                 // 134 Size_X
    b.f32(0.5f).f32(2).f32(3).f32(0);  // 135 Scale_X, Coordinate_x, ZERY, Radius_Y
    b.u8(4);                 // 151 Size_Y
    b.f32(0.25f).f32(1).f32(1000).f32(360);  // 152 Scale_Y, Coordinate_y, Axial_Raster_Length, Circular_scan_Length
    b.i32(1).i32(2).i32(3).i32(4);     // 168 Scaling_factor
    b.i32(5).i32(6).i32(7).i32(8);     // 184 Enc_circum
    b.i32(9).i32(10).i32(11).i32(-12); // 200 CPR
    b.u8(1).u8(2).u8(0).u8(1).u8(1).u8(2).u8(0).u8(1).u8(3);  // 216 Fast_axes .. Dve_Osy_Typ
    b.f32(12.5f).f32(-7);    // 225 Dve_Osy_Draha, block 4 ends at 233
    // block 8 at 233
    b.f32(-1.5f).f32(2);     // 233 Scan_start_x, Scan_start_y
    b.u32(777);              // 241 Suma_Indication
    b.u32(258).u32(253);     // 245 Offset_Channel: takt 0 at 258, takt 1 at 253
    b.u8(0).u32(0);          // 253 takt 1: Ma_Data, Suma_chanel_All
    b.u8(1).u32(477);        // 258 takt 0, ends at 263
    return b;
}

void cti(const QByteArray& d, VM_Rec& vm) {
    cteVMHlavickuData(d.constData(), size_t(d.size()), vm);
    cteVMPulseEchoData(d.constData(), size_t(d.size()), vm);
}

void prepis32(QByteArray& d, int poz, uint32_t v) {
    for (int i = 0; i < 4; ++i) d[poz + i] = char(v >> (8 * i));
}
}  // namespace

TEST(DrwFile, HandWrittenFileReadsFieldForField) {
    const fx::Bytes b = rucniSoubor();
    ASSERT_EQ(b.size(), 263);
    novaSada();
    VM_Rec& vm = aktualniVM();
    vm.Offset4.Note_PD = "z PD";  // not stored in the file: kept
    cti(b.data(), vm);

    const VM_File_Header_Rec& h = vm.Offset0;
    EXPECT_TRUE(h.Data);
    EXPECT_EQ(h.Type_File, 2);
    EXPECT_EQ(h.Version, 5);
    EXPECT_EQ(h.Date_time, 45123.75);
    EXPECT_EQ(h.NAME_MP, "S1.scn");
    EXPECT_EQ(h.NAME_PD, QStringLiteral("PDš"));
    EXPECT_EQ(h.NAME_GD, "");
    EXPECT_EQ(h.NAME_VD, "v");
    EXPECT_EQ(h.Offset4, 36u);
    EXPECT_EQ(h.Offset8, 233u);

    const VM_Header_Rec& k = vm.Offset4;
    EXPECT_TRUE(k.Data);
    EXPECT_EQ(k.Name_npp, "N");
    EXPECT_EQ(k.Num_scan, "1234");
    EXPECT_EQ(k.Orientation, "C");
    EXPECT_EQ(k.Note_VM, "vm");
    EXPECT_EQ(k.Note_PD, "z PD");
    EXPECT_EQ(k.Name_staff[0], "A");
    EXPECT_EQ(k.Temperature_UT, 21.5f);
    EXPECT_EQ(k.Humidity_UT, 40.0f);
    ASSERT_EQ(k.VM_Num_Channels, 2);
    ASSERT_EQ(k.VM_Channels_Data_Block.size(), 2u);
    const VM_Channels_data_block_Rec& t0 = k.VM_Channels_Data_Block[0];
    EXPECT_EQ(t0.Probe_id, "P1");
    EXPECT_EQ(t0.Angle, 45.0f);
    EXPECT_EQ(t0.Material_velocity, 3250.0f);
    EXPECT_EQ(t0.Probe_dilay, 1.5f);
    EXPECT_EQ(t0.Digi_freq, 100.0f);
    EXPECT_EQ(t0.Offset_X, -10.0f);
    EXPECT_EQ(t0.Offset_Y, 2.5f);
    EXPECT_EQ(t0.Probe_direction, 1);
    EXPECT_EQ(t0.Probe_surface, 2);
    EXPECT_EQ(k.VM_Channels_Data_Block[1].Angle, 60.0f);
    EXPECT_EQ(k.VM_Channels_Data_Block[1].Probe_direction, 4);
    EXPECT_EQ(k.ZERX, 1.0f);
    EXPECT_EQ(k.Radius_X, 500.0f);
    EXPECT_EQ(k.Size_X, 3);
    EXPECT_EQ(k.Scale_X, 0.5f);
    EXPECT_EQ(k.Coordinate_x, 2.0f);
    EXPECT_EQ(k.ZERY, 3.0f);
    EXPECT_EQ(k.Size_Y, 4);
    EXPECT_EQ(k.Scale_Y, 0.25f);
    EXPECT_EQ(k.Coordinate_y, 1.0f);
    EXPECT_EQ(k.Axial_Raster_Length, 1000.0f);
    EXPECT_EQ(k.Circular_scan_Length, 360.0f);
    EXPECT_EQ(k.Scaling_factor, (std::array<int32_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(k.Enc_circum, (std::array<int32_t, 4>{5, 6, 7, 8}));
    EXPECT_EQ(k.CPR, (std::array<int32_t, 4>{9, 10, 11, -12}));
    EXPECT_EQ(k.Fast_axes, 1);
    EXPECT_EQ(k.Slow_axes, 2);
    EXPECT_EQ(k.Fast_axes_zobraz, 0);
    EXPECT_EQ(k.Slow_axes_zobraz, 1);
    EXPECT_TRUE(k.Scan_bidirect);
    EXPECT_EQ(k.Direct, 2);
    EXPECT_FALSE(k.Meandr);
    EXPECT_TRUE(k.Dve_Osy);
    EXPECT_EQ(k.Dve_Osy_Typ, 3);
    EXPECT_EQ(k.Dve_Osy_Draha[0], 12.5f);
    EXPECT_EQ(k.Dve_Osy_Draha[1], -7.0f);

    const Pulse_Echo_Data_Rec& pe = *vm.Offset8;
    EXPECT_TRUE(pe.Data);
    EXPECT_EQ(pe.Scan_start_x, -1.5f);
    EXPECT_EQ(pe.Scan_start_y, 2.0f);
    EXPECT_EQ(pe.Suma_Indication, 777u);
    EXPECT_EQ(pe.Offset_Channel, (std::vector<uint32_t>{258, 253}));
    ASSERT_EQ(pe.Peak_Channels.size(), 2u);
    // Each takt is read at its own position, whatever the order in the file.
    EXPECT_TRUE(pe.Peak_Channels[0].Ma_Data);
    EXPECT_EQ(pe.Peak_Channels[0].Suma_chanel_All, 477u);
    EXPECT_FALSE(pe.Peak_Channels[1].Ma_Data);
    EXPECT_EQ(pe.Peak_Channels[1].Suma_chanel_All, 0u);
    EXPECT_FALSE(pe.Peak_Channels[0].Ma_Nacteno);
    EXPECT_FALSE(pe.Peak_Channels[0].Ma_Ulozit);
    // Nothing else of the data set is filled.
    EXPECT_FALSE(vm.Offset2.Data);
    EXPECT_FALSE(vm.Offset5.Data);
    EXPECT_FALSE(vm.Offset6.Data);
}

TEST(DrwFile, LongNameWithEscapedLength) {
    fx::Bytes b;
    b.u16(1).f64(0);
    b.u8(255).u16(300);  // NAME_MP: 300 single-byte characters
    b.raw(QByteArray(300, 'm'));
    text8(b, "pd");
    text8(b, "");
    text8(b, "");
    b.u32(0).u32(0).u32(0);
    novaSada();
    cti(b.data(), aktualniVM());
    EXPECT_EQ(aktualniVM().Offset0.NAME_MP, QString(300, QLatin1Char('m')));
    EXPECT_EQ(aktualniVM().Offset0.NAME_PD, "pd");
}

TEST(DrwFile, AbsentBlocksLeaveOnlyNamesVersionAndDate) {
    QByteArray d = rucniSoubor().data().left(36);
    prepis32(d, 24, 0);
    prepis32(d, 32, 0);
    novaSada();
    cti(d, aktualniVM());
    const VM_Rec& vm = aktualniVM();
    EXPECT_EQ(vm.Offset0.Type_File, 2);
    EXPECT_EQ(vm.Offset0.Version, 5);
    EXPECT_EQ(vm.Offset0.NAME_MP, "S1.scn");
    EXPECT_FALSE(vm.Offset4.Data);
    EXPECT_EQ(vm.Offset4.VM_Num_Channels, 0);
    EXPECT_FALSE(vm.Offset8->Data);
    EXPECT_TRUE(vm.Offset8->Peak_Channels.empty());
}

TEST(DrwFile, FileEndingEarlyKeepsTheFieldsPastItsEnd) {
    // No block 8, cut after Coordinate_y (152..159): the lengths behind it keep their values.
    QByteArray d = rucniSoubor().data().left(160);
    prepis32(d, 32, 0);
    novaSada();
    aktualniVM().Offset4.Axial_Raster_Length = 11;
    aktualniVM().Offset4.Dve_Osy_Typ = 9;
    cti(d, aktualniVM());
    EXPECT_EQ(aktualniVM().Offset4.Coordinate_y, 1.0f);
    EXPECT_EQ(aktualniVM().Offset4.Axial_Raster_Length, 11.0f);
    EXPECT_EQ(aktualniVM().Offset4.Dve_Osy_Typ, 9);
    EXPECT_EQ(aktualniVM().Offset4.VM_Num_Channels, 2);
}

TEST(DrwFile, DamagedCountsAreRefusedAndTheDataSetStaysAsItWas) {
    struct Pripad {
        const char* co;
        int pozice;
        uint32_t hodnota;
    };
    const Pripad pripady[] = {
        {"negative takt count", 66, uint32_t(-3)},
        // 193 bytes follow the count, a takt needs 27 at least: 8 x 27 = 216
        {"8 takts in 193 bytes", 66, 8},
        {"huge takt count", 66, 0x7FFFFFFF},
        // block 8 at 258: 5 bytes left, the two takt positions need 8 after 12 bytes of start values
        {"block 8 near the end", 32, 258},
    };
    for (const Pripad& p : pripady) {
        QByteArray d = rucniSoubor().data();
        prepis32(d, p.pozice, p.hodnota);
        novaSada();
        aktualniVM().Offset0.NAME_MP = "pred";
        try {
            cti(d, aktualniVM());
            ADD_FAILURE() << p.co << " read";
        } catch (const FileFormatError& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Soubor pro vidometr je poškozený"))) << p.co;
        }
        const VM_Rec& vm = aktualniVM();
        EXPECT_EQ(vm.Offset0.NAME_MP, "pred") << p.co;
        EXPECT_EQ(vm.Offset0.Type_File, 0) << p.co;
        EXPECT_FALSE(vm.Offset4.Data) << p.co;
        EXPECT_TRUE(vm.Offset4.VM_Channels_Data_Block.empty()) << p.co;
        EXPECT_FALSE(vm.Offset8->Data) << p.co;
    }
}

// A drawing set has no mark of its own: a file is none when its header does not fit in it,
// when a block it names starts inside the header or past the end, or when it is a scan.
TEST(DrwFile, FilesThatAreNoDrawingSetAreRefusedAndTheDataSetStaysAsItWas) {
    const QString nejde = QStringLiteral("Nejde o soubor pro vidometr, nebo je poškozený: ");
    const QByteArray cely = rucniSoubor().data();  // 263 bytes, header 36
    auto s = [&](int poz, uint32_t v) {
        QByteArray d = cely;
        prepis32(d, poz, v);
        return d;
    };
    fx::mp2::Scan sken = fx::mp2::simpleScan(2);
    sken.szHeader = QByteArray("\xB5\x2B\x49\x49MICROPLUS II", 16);
    const struct {
        const char* co;
        QByteArray bajty;
        QString zprava;
    } pripady[] = {
        {"empty", QByteArray(), nejde + "soubor je prázdný (0 bajtů)."},
        // NAME_PD announces 3 characters at 18, the file ends after 2 of them.
        {"cut in the names", cely.left(20),
         nejde + "soubor má jen 20 bajtů a celá hlavička souboru pro vidometr se do něj nevejde."},
        {"cut in the block positions", cely.left(35),
         nejde + "soubor má jen 35 bajtů a celá hlavička souboru pro vidometr se do něj nevejde."},
        {"block 4 inside the header", s(24, 30), nejde + "pozice bloku 4 (30) leží uvnitř hlavičky souboru, která má 36 bajtů."},
        {"block 8 inside the header", s(32, 1), nejde + "pozice bloku 8 (1) leží uvnitř hlavičky souboru, která má 36 bajtů."},
        {"block 4 at the end", s(24, 263), nejde + "pozice bloku 4 (263) leží za koncem souboru, který má 263 bajtů."},
        {"block 7 past the end", s(28, 264), nejde + "pozice bloku 7 (264) leží za koncem souboru, který má 263 bajtů."},
        {"block 8 far past the end", s(32, 100000),
         nejde + "pozice bloku 8 (100000) leží za koncem souboru, který má 263 bajtů."},
        // Four names of 0xA7 = 167 bytes end at 10 + 4 x 168 = 682; block 4 at 0xA7A7A7A7.
        {"a file of one repeated byte", QByteArray(1000, '\xA7'),
         nejde + "pozice bloku 4 (2812782503) leží za koncem souboru, který má 1000 bajtů."},
        // Its header text gives no block positions at all: only its mark tells it.
        {"a MICROPLUS II scan", fx::mp2::build(sken),
         "Nejde o soubor pro vidometr, ale o záznam MICROPLUS II; otevřete jej jako soubor dat s příponou .scn."},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.co);
        novaSada();
        aktualniVM().Offset0.NAME_MP = "pred";
        try {
            cti(p.bajty, aktualniVM());
            ADD_FAILURE() << "read";
        } catch (const FileFormatError& e) {
            EXPECT_EQ(e.message(), p.zprava);
        }
        const VM_Rec& vm = aktualniVM();
        EXPECT_EQ(vm.Offset0.NAME_MP, "pred");
        EXPECT_FALSE(vm.Offset0.Data);
        EXPECT_EQ(vm.Offset0.Type_File, 0);
        EXPECT_FALSE(vm.Offset4.Data);
    }

    // An empty block 7 may end the file: nothing of it is read.
    novaSada();
    cti(s(28, 263), aktualniVM());
    EXPECT_EQ(aktualniVM().Offset0.Offset7, 263u);
    EXPECT_EQ(aktualniVM().Offset8->Peak_Channels.at(0).Suma_chanel_All, 477u);
}

TEST(DrwFile, ReadersTakeTheFileOfTheDrawingSetAndSavingWritesNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(rucniSoubor().save(dir.filePath("sada.drw")));
    SPUB_OBEC.CeleCesta = dir.path() + "/";
    SPUB_OBEC.CeleJmeno = "sada.drw";
    EXPECT_TRUE(JeSouborVM());
    SPUB_OBEC.CeleJmeno = "neni.drw";
    EXPECT_FALSE(JeSouborVM());
    SPUB_OBEC = SPUB_OBEC_Rec{};

    SOUB_VM.CeleCesta = dir.path() + "/";
    SOUB_VM.CeleJmeno = "sada.drw";
    novaSada();
    CteVMHlavicku();
    CteVMPulseEcho();
    EXPECT_EQ(aktualniVM().Offset4.Num_scan, "1234");
    EXPECT_EQ(aktualniVM().Offset8->Peak_Channels.at(0).Suma_chanel_All, 477u);
    ZapisujVM();
    EXPECT_EQ(nacti(dir.filePath("sada.drw")), rucniSoubor().data());

    // A damaged file names itself in the message.
    QByteArray d = rucniSoubor().data();
    prepis32(d, 66, 1000);
    fx::Bytes zly;
    zly.raw(d);
    ASSERT_TRUE(zly.save(dir.filePath("zly.drw")));
    SOUB_VM.CeleJmeno = "zly.drw";
    novaSada();
    try {
        CteVMHlavicku();
        FAIL();
    } catch (const FileFormatError& e) {
        EXPECT_TRUE(e.message().contains("zly.drw"));
    }
    SOUB_VM.CeleJmeno = "neni.drw";
    EXPECT_THROW(CteVMHlavicku(), FileIoError);
}

// ---------------------------------------------------------------- files of the builder

namespace {
fx::drw::File triTakty() {
    fx::drw::File f;
    f.Version = 4;
    f.NAME_MP = "MP1234.C";
    f.NAME_PD = "PD1234.C";
    f.NAME_GD = "d\xEDl.geo";  // "díl.geo" in Windows-1250
    f.NAME_VD = "";
    fx::drw::HeaderBlock h;
    h.Name_npp = "JE Temel\xEDn";
    h.Num_scan = "1234";
    h.Orientation = "C";
    h.Note_VM = "pozn\xE1mka";
    h.Name_staff[5] = "Nov\xE1k";
    h.Temperature_UT = 22;
    h.Humidity_UT = 55.5f;
    for (int i = 0; i < 3; ++i) {
        fx::drw::Takt t;
        t.Probe_id = QByteArray("S") + QByteArray::number(i + 1);
        t.Angle = 45.0f + float(i) * 15.0f;
        t.Material_velocity = 3250;
        t.Probe_direction = uint8_t(i + 1);
        t.Probe_surface = 1;
        h.takts.push_back(t);
    }
    h.Size_X = 2;
    h.Coordinate_y = -12.5f;
    h.CPR = {1000, 2000, 0, -1};
    h.Meandr = 1;
    h.Dve_Osy_Draha = {3.5f, 4.5f};
    f.block4 = h;
    f.block7 = QByteArray(17, '\x3C');
    fx::drw::PulseEcho p;
    p.Scan_start_x = 10;
    p.Scan_start_y = -20;
    p.Suma_Indication = 1500;
    p.takts = {{1, 1000, QByteArray(9, 'x')}, {0, 0, {}}, {1, 500, QByteArray(4, 'y')}};
    p.reverseOrder = true;
    f.block8 = p;
    return f;
}
}  // namespace

TEST(DrwBuilderFiles, ThreeTaktsReadFieldForFieldWhateverTheOrderOfTheirBlocks) {
    fx::drw::Layout lay;
    const QByteArray bytes = fx::drw::fileBytes(triTakty(), &lay);
    novaSada();
    cti(bytes, aktualniVM());
    const VM_Rec& vm = aktualniVM();
    EXPECT_EQ(vm.Offset0.Version, 4);
    EXPECT_EQ(vm.Offset0.Date_time, 44270.5);
    EXPECT_EQ(vm.Offset0.NAME_GD, QStringLiteral("díl.geo"));
    EXPECT_EQ(vm.Offset0.Offset7, lay.Offset7);
    EXPECT_EQ(vm.Offset4.Name_npp, QStringLiteral("JE Temelín"));
    EXPECT_EQ(vm.Offset4.Note_VM, QStringLiteral("poznámka"));
    EXPECT_EQ(vm.Offset4.Name_staff[5], QStringLiteral("Novák"));
    EXPECT_EQ(vm.Offset4.Humidity_UT, 55.5f);
    ASSERT_EQ(vm.Offset4.VM_Num_Channels, 3);
    EXPECT_EQ(vm.Offset4.VM_Channels_Data_Block[2].Probe_id, "S3");
    EXPECT_EQ(vm.Offset4.VM_Channels_Data_Block[2].Angle, 75.0f);
    EXPECT_EQ(vm.Offset4.VM_Channels_Data_Block[2].Probe_direction, 3);
    EXPECT_EQ(vm.Offset4.Size_X, 2);
    EXPECT_EQ(vm.Offset4.Coordinate_y, -12.5f);
    EXPECT_EQ(vm.Offset4.CPR, (std::array<int32_t, 4>{1000, 2000, 0, -1}));
    EXPECT_TRUE(vm.Offset4.Meandr);
    EXPECT_EQ(vm.Offset4.Dve_Osy_Draha[1], 4.5f);
    const Pulse_Echo_Data_Rec& pe = *vm.Offset8;
    EXPECT_EQ(pe.Scan_start_y, -20.0f);
    EXPECT_EQ(pe.Suma_Indication, 1500u);
    EXPECT_EQ(pe.Offset_Channel, lay.Offset_Channel);
    ASSERT_EQ(pe.Peak_Channels.size(), 3u);
    EXPECT_TRUE(pe.Peak_Channels[0].Ma_Data);
    EXPECT_EQ(pe.Peak_Channels[0].Suma_chanel_All, 1000u);
    EXPECT_FALSE(pe.Peak_Channels[1].Ma_Data);
    EXPECT_TRUE(pe.Peak_Channels[2].Ma_Data);
    EXPECT_EQ(pe.Peak_Channels[2].Suma_chanel_All, 500u);
    // With the last takt first, takt 0's block is the last one in the file.
    EXPECT_GT(pe.Offset_Channel[0], pe.Offset_Channel[2]);

    // The long text form everywhere reads the same.
    fx::drw::File f = triTakty();
    f.longStrings = true;
    novaSada();
    cti(fx::drw::fileBytes(f), aktualniVM());
    EXPECT_EQ(aktualniVM().Offset4.Name_staff[5], QStringLiteral("Novák"));
    EXPECT_EQ(aktualniVM().Offset8->Peak_Channels.at(2).Suma_chanel_All, 500u);

    // vmdump takes the open road of a drawing set and prints the same.
    QTemporaryDir dir;
    ASSERT_TRUE(fx::drw::saveFile(triTakty(), dir.filePath("VM1234.C.drw")));
    QByteArray json;
    ASSERT_EQ(vmdump({"drw", dir.filePath("VM1234.C.drw")}, &json), 0);
    EXPECT_TRUE(json.contains("\"Type_File\":2"));
    EXPECT_TRUE(json.contains("\"Suma_chanel_All\":500"));
    EXPECT_TRUE(json.contains(QStringLiteral("\"Name_npp\":\"JE Temelín\"").toUtf8()));
}

TEST(DrwBuilderFiles, DamagedFilesAreRefusedByTheToolWithItsMessage) {
    std::vector<std::pair<const char*, fx::drw::File>> pripady;
    {
        fx::drw::File f = triTakty();
        f.block4->VM_Num_Channels = 100;  // 100 x 27 bytes do not follow
        pripady.push_back({"takt count", f});
    }
    {
        fx::drw::File f = triTakty();
        f.block4->VM_Num_Channels = -1;
        pripady.push_back({"negative takt count", f});
    }
    {
        fx::drw::File f = triTakty();
        f.Offset8 = 0x7FFFFFF0u;  // the index lies past the end, three positions cannot be read
        pripady.push_back({"block 8 position", f});
    }
    QTemporaryDir dir;
    for (const auto& [co, f] : pripady) {
        novaSada();
        const QByteArray b = fx::drw::fileBytes(f);
        EXPECT_THROW(cti(b, aktualniVM()), FileFormatError) << co;
        EXPECT_FALSE(aktualniVM().Offset0.Data) << co;
        ASSERT_TRUE(fx::drw::saveFile(f, dir.filePath("zly.drw")));
        QByteArray json;
        EXPECT_EQ(vmdump({"drw", dir.filePath("zly.drw")}, &json), 2) << co;
        EXPECT_TRUE(json.contains("refused")) << co;
    }

    // Takt positions past the end only leave those takts as they were: a file that ends early.
    fx::drw::File f = triTakty();
    f.block8->Offset_Channel = std::vector<uint32_t>{0x10000000u, 0x10000000u, 0x10000000u};
    novaSada();
    cti(fx::drw::fileBytes(f), aktualniVM());
    ASSERT_EQ(aktualniVM().Offset8->Peak_Channels.size(), 3u);
    EXPECT_FALSE(aktualniVM().Offset8->Peak_Channels[0].Ma_Data);
    EXPECT_EQ(aktualniVM().Offset8->Peak_Channels[0].Suma_chanel_All, 0u);
}

// The tool opens a drawing set as the program does: what is no regular file is refused at
// once (a named pipe would hold an ordinary open until something writes into it), and a
// file that is no drawing set is refused with the reader's message naming it.
TEST(DrwTool, WhatIsNoDrawingSetIsRefusedAndAPipeIsNotWaitedOn) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString roura = dir.filePath("AB1234C.drw");
    ASSERT_EQ(::mkfifo(QFile::encodeName(roura).constData(), 0600), 0);
    const QString prazdny = dir.filePath("AB1235C.drw");
    ASSERT_TRUE(QFile(prazdny).open(QIODevice::WriteOnly));
    fx::mp2::Scan sken = fx::mp2::simpleScan(2);
    sken.szHeader = QByteArray("\xB5\x2B\x49\x49MICROPLUS II", 16);
    const QString mp2 = dir.filePath("AB1236C.drw");
    ASSERT_TRUE(fx::mp2::save(sken, mp2));

    const QString nejde = QStringLiteral("Nejde o soubor pro vidometr, nebo je poškozený: ");
    const struct {
        QString cesta, zprava;
    } pripady[] = {
        {roura, QStringLiteral("Chyba při otvírání souboru dat - VM: „%1“ – není běžný soubor (je to zařízení nebo "
                               "pojmenovaná roura).")
                    .arg(roura)},
        {QStringLiteral("/dev/zero"), QStringLiteral("Chyba při otvírání souboru dat - VM: „/dev/zero“ – není běžný "
                                                     "soubor (je to zařízení nebo pojmenovaná roura).")},
        {prazdny, QStringLiteral("Soubor „%1“: %2soubor je prázdný (0 bajtů).").arg(prazdny, nejde)},
        // The system gives its size as 0 and lets it be opened.
        {QStringLiteral("/proc/self/mem"),
         QStringLiteral("Soubor „/proc/self/mem“: %1soubor je prázdný (0 bajtů).").arg(nejde)},
        {mp2, QStringLiteral("Soubor „%1“: Nejde o soubor pro vidometr, ale o záznam MICROPLUS II; otevřete jej jako "
                             "soubor dat s příponou .scn.")
                  .arg(mp2)},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.cesta.toStdString());
        const VmdumpRun r = runVmdumpTool({QStringLiteral("drw"), p.cesta});
        ASSERT_EQ(r.exitCode, 2) << r.out.toStdString();
        EXPECT_EQ(r.json()[QStringLiteral("refused")].toString(), p.zprava);
    }
}
