// Geometry files: reading, writing, loading into the data set, damaged files.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <random>

#include "CteGDUnit.h"
#include "CteVMUnit.h"
#include "SouboryUnit.h"
#include "TypyUnit.h"
#include "byte_builder.h"
#include "errors.h"
#include "file_test_support.h"
#include "geo_builder.h"
#include "sum_builder.h"
#include "ui_callbacks.h"
#include "vmdump_runner.h"

namespace {
using file_test::CommandUi;
using file_test::nacti;
using file_test::novaSada;
using file_test::vmdump;

// One plane with one line and two free lines, written byte by byte.
fx::Bytes rucniSoubor() {
    fx::Bytes b;
    b.u32(0);         //  0 offset0
    b.u32(30);        //  4 offset1: block 1 right after the 30-byte header
    b.u32(79);        //  8 offset2: 30 + 5 (JsouData, N_Lines, N_Planes) + 3 (plane) + 41 (line) = 79
    b.u16(3);         // 12 Version
    b.f64(45000.5);   // 14 created
    b.f64(45001.25);  // 22 saved
    b.u8(1);          // 30 JsouData
    b.u16(2);         // 31 N_Lines: two free lines, no bytes of theirs follow
    b.u16(1);         // 33 N_Planes
    b.u8(1);          // 35 JePlane
    b.u16(1);         // 36 N_Lines of the plane
    b.u8(1);          // 38 JeLines
    b.f32(0).f32(0).f32(1);  // 39 Barva: blue
    b.f32(2.5f);             // 51 Tloustka
    b.f32(10).f32(20).f32(30);        // 55 X1 Y1 Z1
    b.f32(-5.5f).f32(0.25f).f32(100); // 67 X2 Y2 Z2, ends at 79
    return b;
}
}  // namespace

TEST(GeoFile, HandWrittenFileReadsFieldForFieldAndWritesBackIdentical) {
    const fx::Bytes b = rucniSoubor();
    ASSERT_EQ(b.size(), 79);
    const PGDRecord g = cteGDData(b.data().constData(), size_t(b.size()));
    EXPECT_EQ(g.Offset0.offset0, 0u);
    EXPECT_EQ(g.Offset0.offset1, 30u);
    EXPECT_EQ(g.Offset0.offset2, 79u);
    EXPECT_EQ(g.Offset0.Version, 3);
    EXPECT_EQ(g.Offset0.date_time_zaloz, 45000.5);
    EXPECT_EQ(g.Offset0.date_time_uloz, 45001.25);
    const Data_Rec& d = g.Offset1;
    EXPECT_TRUE(d.JsouData);
    EXPECT_EQ(d.N_Lines, 2);
    ASSERT_EQ(d.Lines.size(), 2u);
    EXPECT_EQ(d.Lines[1].X2, 0.0f);  // free lines come back zero
    EXPECT_EQ(d.Lines[1].Tloustka, 0.0f);
    ASSERT_EQ(d.N_Planes, 1);
    ASSERT_EQ(d.Planes.size(), 1u);
    const GPlanesRecord& p = d.Planes[0];
    EXPECT_TRUE(p.JePlane);
    ASSERT_EQ(p.N_Lines, 1);
    EXPECT_TRUE(p.JeLines[0]);
    EXPECT_EQ(p.Barva[0][0], 0.0f);
    EXPECT_EQ(p.Barva[0][2], 1.0f);
    EXPECT_EQ(p.Tloustka[0], 2.5f);
    EXPECT_EQ(p.X1[0], 10.0f);
    EXPECT_EQ(p.Y1[0], 20.0f);
    EXPECT_EQ(p.Z1[0], 30.0f);
    EXPECT_EQ(p.X2[0], -5.5f);
    EXPECT_EQ(p.Y2[0], 0.25f);
    EXPECT_EQ(p.Z2[0], 100.0f);

    // Written with the same saved date, the bytes are the hand-written ones.
    EXPECT_EQ(zapisGDData(g, 45001.25), b.data());
}

TEST(GeoFile, EmptyGeometryIs35BytesAndEachPlaneAdds3Plus41PerLine) {
    PGDRecord g;
    g.Offset0.Version = 0;
    g.Offset0.date_time_zaloz = 1.0;
    const QByteArray prazdny = zapisGDData(g, 2.0);
    ASSERT_EQ(prazdny.size(), 35);
    fx::Bytes ocekavano;
    ocekavano.u32(0).u32(30).u32(35).u16(0).f64(1.0).f64(2.0);  // header: offset1 30, offset2 35
    ocekavano.u8(0).u16(0).u16(0);                                 // JsouData, N_Lines, N_Planes
    EXPECT_EQ(prazdny, ocekavano.data());

    // One plane with two lines: 35 + 3 + 2 * 41 = 120 bytes, offset2 = 120.
    g.Offset1.JsouData = true;
    g.Offset1.N_Planes = 1;
    GPlanesRecord p;
    p.JePlane = true;
    p.N_Lines = 2;
    p.JeLines = {true, false};
    p.Barva = {{1, 0, 0}, {0, 1, 0}};
    p.Tloustka = {1, 3};
    p.X1 = {1, 2};
    p.Y1 = {3, 4};
    p.Z1 = {5, 6};
    p.X2 = {7, 8};
    p.Y2 = {9, 10};
    p.Z2 = {11, 12};
    g.Offset1.Planes = {p};
    const QByteArray s = zapisGDData(g, 2.0);
    ASSERT_EQ(s.size(), 120);
    EXPECT_EQ(uint8_t(s[8]), 120);
    const PGDRecord zpet = cteGDData(s.constData(), size_t(s.size()));
    ASSERT_EQ(zpet.Offset1.Planes.size(), 1u);
    const GPlanesRecord& q = zpet.Offset1.Planes[0];
    EXPECT_EQ(q.JeLines, p.JeLines);
    EXPECT_EQ(q.Barva, p.Barva);
    EXPECT_EQ(q.Tloustka, p.Tloustka);
    EXPECT_EQ(q.X1, p.X1);
    EXPECT_EQ(q.Z2, p.Z2);
    EXPECT_EQ(zpet.Offset0.date_time_uloz, 2.0);
}

TEST(GeoFile, FreeLineCountSurvivesWithZeroLines) {
    PGDRecord g;
    g.Offset1.JsouData = true;
    g.Offset1.N_Lines = 3;
    g.Offset1.Lines.resize(3);
    g.Offset1.Lines[0].X1 = 99;  // not stored: only the count is
    const QByteArray s = zapisGDData(g, 0);
    EXPECT_EQ(s.size(), 35);
    const PGDRecord zpet = cteGDData(s.constData(), size_t(s.size()));
    EXPECT_EQ(zpet.Offset1.N_Lines, 3);
    ASSERT_EQ(zpet.Offset1.Lines.size(), 3u);
    EXPECT_EQ(zpet.Offset1.Lines[0].X1, 0.0f);
}

TEST(GeoFile, NoDataFlagStopsReading) {
    fx::Bytes b = rucniSoubor();
    QByteArray d = b.data();
    d[30] = 0;  // JsouData false: the counts and the plane after it are not read
    const PGDRecord g = cteGDData(d.constData(), size_t(d.size()));
    EXPECT_FALSE(g.Offset1.JsouData);
    EXPECT_EQ(g.Offset1.N_Lines, 0);
    EXPECT_EQ(g.Offset1.N_Planes, 0);
    EXPECT_TRUE(g.Offset1.Planes.empty());
}

TEST(GeoFile, FileEndingEarlyKeepsTheFieldsPastItsEnd) {
    const QByteArray cela = rucniSoubor().data();
    // Cut right after the header: block 1 starts at the end, its flag is not there.
    // (A file cut inside its header is refused: ForeignFilesAndFilesWithoutTheirHeaderAreRefused.)
    const QByteArray hlava = cela.left(30);
    const PGDRecord g = cteGDData(hlava.constData(), size_t(hlava.size()));
    EXPECT_EQ(g.Offset0.offset2, 79u);
    EXPECT_EQ(g.Offset0.date_time_zaloz, 45000.5);
    EXPECT_EQ(g.Offset0.date_time_uloz, 45001.25);
    EXPECT_FALSE(g.Offset1.JsouData);

    // Cut after the plane counts: the plane list is sized, the bytes of the
    // plane are missing, so its count (1 plane needs 3 bytes, 0 are left) is refused.
    const QByteArray poCtech = cela.left(35);
    EXPECT_THROW(cteGDData(poCtech.constData(), size_t(poCtech.size())), FileFormatError);

    // Cut inside the line's last coordinate: the line count (41 bytes) cannot be held.
    const QByteArray vCare = cela.left(77);
    EXPECT_THROW(cteGDData(vCare.constData(), size_t(vCare.size())), FileFormatError);
}

// Files that are no geometry: shorter than the 30-byte header, or with block 1 inside
// the header or past the end. Each is refused with a Czech message, by the reader, by
// CteGD and NactiGD (what was loaded stays) and by vmdump (exit 2).
TEST(GeoFile, ForeignFilesAndFilesWithoutTheirHeaderAreRefused) {
    const QByteArray cela = rucniSoubor().data();  // 79 bytes
    auto sBlokem = [](uint32_t pozice) {
        fx::Bytes b = rucniSoubor();
        b.putU32At(4, pozice);
        return b.data();
    };
    std::mt19937 nahoda(20000);  // fixed seed: the same bytes on every run
    QByteArray nahodne(20000, '\0');
    for (char& c : nahodne) c = char(nahoda() & 0xFF);
    fx::sum::Sum sum;
    sum.created = 44270.5;  // 0x40E5_9DD0_0000_0000: the high half, 1088789968, is read as block 1
    sum.taktCount = 1;
    fx::sum::File sf;
    sf.name = QStringLiteral("S1.MP");
    sf.takts.resize(1);
    sum.files = {sf};

    struct Pripad {
        const char* co;
        QByteArray bajty;
        QString zprava;
    };
    const Pripad pripady[] = {
        {"five bytes of text", QByteArray("hello"), QStringLiteral("má jen 5 bajtů, samotná hlavička souboru geometrie má 30 bajtů")},
        {"the header cut at 20 bytes", cela.left(20), QStringLiteral("má jen 20 bajtů")},
        {"the header one byte short", cela.left(29), QStringLiteral("má jen 29 bajtů")},
        {"20000 random bytes", nahodne, QStringLiteral("leží za koncem souboru, který má 20000 bajtů")},
        {"block 1 one byte past the end", sBlokem(80), QStringLiteral("pozice bloku 1 (80) leží za koncem souboru, který má 79 bajtů")},
        {"block 1 inside the header", sBlokem(29), QStringLiteral("pozice bloku 1 (29) leží uvnitř hlavičky souboru, která má 30 bajtů")},
        {"a noise evaluation file", fx::sum::build(sum), QStringLiteral("pozice bloku 1 (1088789968) leží za koncem souboru")},
    };
    QTemporaryDir dir;
    for (const Pripad& p : pripady) {
        try {
            cteGDData(p.bajty.constData(), size_t(p.bajty.size()));
            ADD_FAILURE() << p.co << ": read as a geometry";
        } catch (const FileFormatError& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Nejde o soubor geometrie, nebo je poškozený: ")))
                << p.co << ": " << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(p.zprava)) << p.co << ": " << e.message().toStdString();
        }
        fx::Bytes soubor;
        soubor.raw(p.bajty);
        ASSERT_TRUE(soubor.save(dir.filePath("cizi.GEO")));
        QByteArray json;
        EXPECT_EQ(vmdump({"geo", dir.filePath("cizi.GEO")}, &json), 2) << p.co;
        EXPECT_TRUE(QString::fromUtf8(json).contains(p.zprava)) << p.co << ": " << json.toStdString();
    }

    // The editor's reader and the main window's loading: what they held stays.
    PGD_Data.assign(1, PGDRecord{});
    PGD_Data[0].Offset0.Version = 77;
    Geometrie.Soubor_Editoru = true;
    SOUB_GD_ED.CeleCesta = SOUB_GD.CeleCesta = dir.path() + "/";
    SOUB_GD_ED.CeleJmeno = SOUB_GD.CeleJmeno = "cizi.GEO";  // the noise evaluation file
    try {
        CteGD();
        FAIL() << "a noise evaluation file read as a geometry";
    } catch (const FileFormatError& e) {
        EXPECT_TRUE(e.message().contains("cizi.GEO")) << e.message().toStdString();
    }
    ASSERT_EQ(PGD_Data.size(), 1u);
    EXPECT_EQ(PGD_Data[0].Offset0.Version, 77);
    CommandUi u;
    setUi(&u);
    novaSada();
    aktualniVM().Offset8->Data = true;
    EXPECT_THROW(NactiGD(), FileFormatError);
    EXPECT_FALSE(aktualniVM().Offset5.Data);
    EXPECT_FALSE(aktualniVM().Offset1.Zobraz_GD);
    EXPECT_TRUE(u.commands.empty());
    setUi(nullptr);
    NulujGD();

    // The smallest real file, the empty 35-byte geometry, still reads.
    const QByteArray b35 = fx::geo::fileBytes(fx::geo::File{});
    ASSERT_EQ(b35.size(), 35);
    const PGDRecord g = cteGDData(b35.constData(), size_t(b35.size()));
    EXPECT_TRUE(g.Offset1.JsouData);
    EXPECT_EQ(g.Offset1.N_Planes, 0);
    ASSERT_TRUE(fx::geo::saveFile(fx::geo::File{}, dir.filePath("prazdna.geo")));
    EXPECT_EQ(vmdump({"geo", dir.filePath("prazdna.geo")}), 0);
}

TEST(GeoFile, CountsThatTheFileCannotHoldAreRefused) {
    struct Pripad {
        const char* co;
        int pozice;
        uint16_t hodnota;
    };
    // N_Planes at 33 (44 bytes follow the counts, 3 per plane at least), the plane's
    // N_Lines at 36 (41 bytes follow, 41 per line).
    const Pripad pripady[] = {{"65535 planes", 33, 65535}, {"15 planes = 45 bytes", 33, 15}, {"2 lines = 82 bytes", 36, 2}};
    for (const Pripad& p : pripady) {
        QByteArray d = rucniSoubor().data();
        d[p.pozice] = char(p.hodnota & 0xFF);
        d[p.pozice + 1] = char(p.hodnota >> 8);
        EXPECT_THROW(cteGDData(d.constData(), size_t(d.size())), FileFormatError) << p.co;
    }

    // Two planes fit their 6 bytes; the file ends after the first one, so the second
    // keeps its fresh values.
    QByteArray d = rucniSoubor().data();
    d[33] = 2;
    const PGDRecord g = cteGDData(d.constData(), size_t(d.size()));
    ASSERT_EQ(g.Offset1.Planes.size(), 2u);
    EXPECT_FALSE(g.Offset1.Planes[1].JePlane);
    EXPECT_EQ(g.Offset1.Planes[1].N_Lines, 0);
}

TEST(GeoFile, RefusedFileLeavesTheGeometryInUseAndCzechMessageNamesFile) {
    QTemporaryDir dir;
    QByteArray d = rucniSoubor().data();
    d[33] = char(0xFF);
    d[34] = char(0xFF);  // 65535 planes in 44 bytes
    fx::Bytes zly;
    zly.raw(d);
    ASSERT_TRUE(zly.save(dir.filePath("zly.geo")));

    PGD_Data.assign(1, PGDRecord{});
    PGD_Data[0].Offset0.Version = 77;
    Geometrie.Soubor_Editoru = true;
    SOUB_GD_ED.CeleCesta = dir.path() + "/";
    SOUB_GD_ED.CeleJmeno = "zly.geo";
    try {
        CteGD();
        FAIL() << "refused file read";
    } catch (const FileFormatError& e) {
        EXPECT_TRUE(e.message().contains("zly.geo"));
        EXPECT_TRUE(e.message().contains("počet rovin"));
    }
    ASSERT_EQ(PGD_Data.size(), 1u);
    EXPECT_EQ(PGD_Data[0].Offset0.Version, 77);

    // A missing file: an I/O error, geometry still unchanged.
    SOUB_GD_ED.CeleJmeno = "neni.geo";
    EXPECT_THROW(CteGD(), FileIoError);
    EXPECT_EQ(PGD_Data[0].Offset0.Version, 77);
    NulujGD();
    EXPECT_TRUE(PGD_Data.empty());
    EXPECT_FALSE(Geometrie.Soubor_Editoru);
}

TEST(GeoFile, ReaderAndWriterTakeTheFileChosenByTheEditorFlag) {
    QTemporaryDir dir;
    ASSERT_TRUE(rucniSoubor().save(dir.filePath("hlavni.geo")));
    SOUB_GD.CeleCesta = dir.path() + "/";
    SOUB_GD.CeleJmeno = "hlavni.geo";
    SOUB_GD_ED.CeleCesta = dir.path() + "/";
    SOUB_GD_ED.CeleJmeno = "editor.geo";

    Geometrie.Soubor_Editoru = false;
    CteGD();
    ASSERT_EQ(PGD_Data.size(), 1u);
    EXPECT_EQ(PGD_Data[0].Offset1.N_Planes, 1);

    Geometrie.Soubor_Editoru = true;
    PGD_Data[0].Offset0.date_time_uloz = 5.0;
    ZapisujGD();
    const QByteArray ulozeno = nacti(dir.filePath("editor.geo"));
    ASSERT_EQ(ulozeno.size(), 79);
    // Everything but the saved date (22..29) equals the source file.
    const QByteArray zdroj = rucniSoubor().data();
    EXPECT_EQ(ulozeno.left(22), zdroj.left(22));
    EXPECT_EQ(ulozeno.mid(30), zdroj.mid(30));
    EXPECT_EQ(PGD_Data[0].Offset0.date_time_uloz, 5.0);  // memory keeps its own date

    // A count larger than its list is refused before the file is touched.
    PGD_Data[0].Offset1.N_Planes = 2;
    EXPECT_THROW(ZapisujGD(), FileFormatError);
    EXPECT_EQ(nacti(dir.filePath("editor.geo")), ulozeno);
    PGD_Data[0].Offset1.N_Planes = 1;
    PGD_Data[0].Offset1.Planes[0].N_Lines = 4;
    EXPECT_THROW(ZapisujGD(), FileFormatError);
    EXPECT_EQ(nacti(dir.filePath("editor.geo")), ulozeno);
    NulujGD();
}

TEST(GeoFile, LoadingIntoTheDataSetNeedsRecordedPeaksAndLeavesTheEditorAlone) {
    QTemporaryDir dir;
    ASSERT_TRUE(rucniSoubor().save(dir.filePath("dil.geo")));
    CommandUi u;
    setUi(&u);
    novaSada();
    SOUB_GD.CeleCesta = dir.path() + "/";
    SOUB_GD.CeleJmeno = "dil.geo";
    // The editor is open on another file with its own geometry.
    Geometrie.Soubor_Editoru = true;
    SOUB_GD_ED.CeleCesta = dir.path() + "/";
    SOUB_GD_ED.CeleJmeno = "jiny.geo";
    PGD_Data.assign(1, PGDRecord{});
    PGD_Data[0].Offset0.Version = 9;

    // No recorded peaks: nothing happens.
    NactiGD();
    EXPECT_FALSE(aktualniVM().Offset5.Data);
    EXPECT_FALSE(aktualniVM().Offset1.Zobraz_GD);
    EXPECT_TRUE(u.commands.empty());
    // "Zobraz geometrii" without geometry toggles nothing.
    ZobrazGeometriiClick();
    EXPECT_FALSE(aktualniVM().Offset1.Zobraz_GD);

    aktualniVM().Offset8->Data = true;
    NactiGD();
    const GEO_File_Rec& geo = aktualniVM().Offset5;
    EXPECT_TRUE(geo.Data);
    EXPECT_EQ(geo.N_Lines, 2);
    EXPECT_EQ(geo.Lines.size(), 2u);
    ASSERT_EQ(geo.N_Planes, 1);
    ASSERT_EQ(geo.Planes.size(), 1u);
    EXPECT_EQ(geo.Planes[0].X2[0], -5.5f);
    EXPECT_EQ(geo.Planes[0].Tloustka[0], 2.5f);
    EXPECT_TRUE(aktualniVM().Offset1.Zobraz_GD);
    ASSERT_EQ(u.commands.size(), 1u);
    EXPECT_EQ(u.commands[0].number, 34);
    EXPECT_TRUE(u.commands[0].enabled);
    EXPECT_TRUE(u.commands[0].checked);
    // The editor's geometry is untouched.
    ASSERT_EQ(PGD_Data.size(), 1u);
    EXPECT_EQ(PGD_Data[0].Offset0.Version, 9);

    ZobrazGeometriiClick();
    EXPECT_FALSE(aktualniVM().Offset1.Zobraz_GD);
    ASSERT_EQ(u.commands.size(), 2u);
    EXPECT_FALSE(u.commands[1].checked);

    // A refused file leaves the loaded geometry as it was.
    QByteArray d = rucniSoubor().data();
    d[36] = 9;  // nine lines in a plane that holds one
    fx::Bytes zly;
    zly.raw(d);
    ASSERT_TRUE(zly.save(dir.filePath("zly.geo")));
    SOUB_GD.CeleJmeno = "zly.geo";
    EXPECT_THROW(NactiGD(), FileFormatError);
    EXPECT_EQ(aktualniVM().Offset5.N_Planes, 1);
    EXPECT_FALSE(aktualniVM().Offset1.Zobraz_GD);

    setUi(nullptr);
    NulujGD();
}

TEST(GeoFile, OpenTestOfTheChosenFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(rucniSoubor().save(dir.filePath("a.geo")));
    SPUB_OBEC.CeleCesta = dir.path() + "/";
    SPUB_OBEC.CeleJmeno = "a.geo";
    EXPECT_TRUE(JeSouborGD());
    SPUB_OBEC.CeleJmeno = "b.geo";
    EXPECT_FALSE(JeSouborGD());
    SPUB_OBEC = SPUB_OBEC_Rec{};
}

// ---------------------------------------------------------------- files of the builder

namespace {
fx::geo::File dvaRoviny() {
    fx::geo::File f;
    f.Version = 2;
    f.N_Lines = 4;
    fx::geo::Plane a;
    fx::geo::Line l1;
    l1.Barva = {0, 0, 1};
    l1.Tloustka = 1;
    l1.X1 = 0, l1.Y1 = 0, l1.Z1 = 0, l1.X2 = 100, l1.Y2 = 0, l1.Z2 = 0;
    fx::geo::Line l2;
    l2.JeLines = 0;
    l2.Barva = {1, 0.5f, 0};
    l2.Tloustka = 3;
    l2.X1 = 100, l2.Y1 = 0, l2.Z1 = 0, l2.X2 = 100, l2.Y2 = -20.25f, l2.Z2 = 7;
    a.lines = {l1, l2};
    fx::geo::Plane b;
    b.JePlane = 0;  // an empty plane
    f.planes = {a, b};
    return f;
}
}  // namespace

TEST(GeoBuilderFiles, ReadFieldForFieldAndWrittenBackByteIdentical) {
    fx::geo::Layout lay;
    const QByteArray bytes = fx::geo::fileBytes(dvaRoviny(), &lay);
    // 35 + (3 + 2 * 41) + 3 = 123
    ASSERT_EQ(bytes.size(), 123);
    const PGDRecord g = cteGDData(bytes.constData(), size_t(bytes.size()));
    EXPECT_EQ(g.Offset0.Version, 2);
    EXPECT_EQ(g.Offset0.offset2, 123u);
    EXPECT_EQ(g.Offset0.date_time_zaloz, 44270.5);
    EXPECT_EQ(g.Offset0.date_time_uloz, 44271.75);
    EXPECT_EQ(g.Offset1.N_Lines, 4);
    EXPECT_EQ(g.Offset1.Lines.size(), 4u);
    ASSERT_EQ(g.Offset1.N_Planes, 2);
    const GPlanesRecord& a = g.Offset1.Planes[0];
    ASSERT_EQ(a.N_Lines, 2);
    EXPECT_EQ(a.JeLines, (std::vector<bool>{true, false}));
    EXPECT_EQ(a.Barva[1], (std::array<float, 3>{1, 0.5f, 0}));
    EXPECT_EQ(a.Tloustka[1], 3.0f);
    EXPECT_EQ(a.X2[0], 100.0f);
    EXPECT_EQ(a.Y2[1], -20.25f);
    EXPECT_EQ(a.Z2[1], 7.0f);
    EXPECT_FALSE(g.Offset1.Planes[1].JePlane);
    EXPECT_EQ(g.Offset1.Planes[1].N_Lines, 0);

    EXPECT_EQ(zapisGDData(g, g.Offset0.date_time_uloz), bytes);

    // The same through vmdump's round trip with the program's writer.
    QTemporaryDir dir;
    ASSERT_TRUE(fx::geo::saveFile(dvaRoviny(), dir.filePath("in.geo")));
    ASSERT_EQ(vmdump({"geo-roundtrip", dir.filePath("in.geo"), dir.filePath("out.geo")}), 0);
    EXPECT_EQ(nacti(dir.filePath("out.geo")), bytes);
    QByteArray json;
    ASSERT_EQ(vmdump({"geo", dir.filePath("in.geo")}, &json), 0);
    EXPECT_TRUE(json.contains("\"N_Planes\":2")) << json.toStdString();
    EXPECT_TRUE(json.contains("\"Y2\":[0,-20.25]")) << json.toStdString();
}

TEST(GeoBuilderFiles, BlockPositionIsFollowedAndDataFlagHonoured) {
    fx::geo::File f = dvaRoviny();
    f.gapBeforeBlock1 = QByteArray(7, '\x55');
    const QByteArray bytes = fx::geo::fileBytes(f);
    const PGDRecord g = cteGDData(bytes.constData(), size_t(bytes.size()));
    EXPECT_EQ(g.Offset0.offset1, 37u);
    ASSERT_EQ(g.Offset1.Planes.size(), 2u);
    EXPECT_EQ(g.Offset1.Planes[0].Tloustka[1], 3.0f);
    // Written again the block sits right after the header.
    const QByteArray znovu = zapisGDData(g, 0);
    EXPECT_EQ(znovu.size(), bytes.size() - 7);

    f = dvaRoviny();
    f.JsouData = 0;  // the planes are in the file but the flag says there is nothing
    const QByteArray bez = fx::geo::fileBytes(f);
    const PGDRecord h = cteGDData(bez.constData(), size_t(bez.size()));
    EXPECT_FALSE(h.Offset1.JsouData);
    EXPECT_TRUE(h.Offset1.Planes.empty());
    EXPECT_TRUE(h.Offset1.Lines.empty());
}

TEST(GeoBuilderFiles, DamagedFilesAreRefusedByTheToolWithItsMessage) {
    struct Pripad {
        const char* co;
        fx::geo::File f;
    };
    std::vector<Pripad> pripady;
    {
        fx::geo::File f = dvaRoviny();
        f.N_Planes = 40;  // 40 x 3 = 120 bytes, 88 follow the counts
        pripady.push_back({"planes", f});
    }
    {
        fx::geo::File f = dvaRoviny();
        f.planes[0].N_Lines = 3;  // 3 x 41 = 123 bytes, 85 follow
        pripady.push_back({"lines", f});
    }
    {
        fx::geo::File f = dvaRoviny();
        f.planes[1].N_Lines = 65535;  // the last plane: no byte follows its count
        pripady.push_back({"lines of the last plane", f});
    }
    QTemporaryDir dir;
    for (const Pripad& p : pripady) {
        const QByteArray b = fx::geo::fileBytes(p.f);
        EXPECT_THROW(cteGDData(b.constData(), size_t(b.size())), FileFormatError) << p.co;
        ASSERT_TRUE(fx::geo::saveFile(p.f, dir.filePath("zly.geo")));
        QByteArray json;
        EXPECT_EQ(vmdump({"geo", dir.filePath("zly.geo")}, &json), 2) << p.co;
        EXPECT_TRUE(json.contains("refused")) << p.co;
    }
}
