// Results files: reading, writing, the indications shown for the data set, attaching
// the data set, damaged files.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <random>

#include "CteVDUnit.h"
#include "CteVMUnit.h"
#include "SouboryUnit.h"
#include "TypyUnit.h"
#include "byte_builder.h"
#include "errors.h"
#include "file_test_support.h"
#include "geo_builder.h"
#include "otp_builder.h"
#include "sum_builder.h"
#include "ui_callbacks.h"
#include "vmdump_runner.h"

namespace {
using file_test::CommandUi;
using file_test::nacti;
using file_test::novaSada;
using file_test::vmdump;

// A short-form UTF-16 file string: length byte, then 2 bytes per character.
void text16(fx::Bytes& b, const QString& s) {
    // This short form holds for texts up to 254 characters, because a length byte of 255 announces
    // the long form. "S1" becomes 02 53 00 31 00, five bytes.
    b.u8(uint8_t(s.size()));
    for (QChar c : s) b.u16(c.unicode());
}

// One scan with one takt holding one indication, and one image of one point.
fx::Bytes rucniSoubor() {
    // The positions in the header and in the notes on the right are counted by hand. Changing the
    // length of one text moves everything behind it, so offsets 3 and 4, the 181 bytes asserted by
    // the first test and the byte positions patched by the count test must change with it.
    fx::Bytes b;
    b.u32(0);          //   0 offset0
    // Blocks 1 and 2 start at the same byte, which is how an empty block 1 is expressed: it has no
    // count of its own.
    b.u32(38);         //   4 offset1: history, empty, right after the header
    b.u32(38);         //   8 offset2: scans
    b.u32(151);        //  12 offset3: end of the scans (see the positions below)
    b.u32(151);        //  16 offset4: images
    b.u16(1);          //  20 Version
    b.f64(44000.0);    //  22 created
    b.f64(44001.5);    //  30 saved
    b.u16(1);          //  38 NON_Scan
    text16(b, "S1");   //  40 Scan: 1 + 2*2 = 5
    text16(b, "a.scn");//  45 NAME_MP: 1 + 5*2 = 11
    text16(b, "");     //  56 NAME_VM
    text16(b, "PD1");  //  57 NAME_PD: 7
    text16(b, "");     //  64 NAME_GD
    b.u16(1);          //  65 NON_Chanel_Work
    b.u8(4);           //  67 Stav: with indications
    b.i32(3);          //  68 channel
    text16(b, "45");   //  72 Angle: 5
    text16(b, "+y");   //  77 probe_direction: 5
    text16(b, "");     //  82 CH_Note
    b.u16(1);          //  83 NON_Indik_Chanel
    // Fifteen floats of 4 bytes follow in a fixed order, 60 bytes in all, so the note begins at 85
    // + 60 = 145.
    b.f32(10).f32(20).f32(30);           //  85 Ax Ay Az
    b.f32(73).f32(-2.5f).f32(1.25f);     //  97 Ap Ad Dn
    b.f32(4).f32(5).f32(6);              // 109 dx dy dz
    b.f32(8).f32(12).f32(18).f32(23).f32(27).f32(33);  // 121 x1 x2 y1 y2 z1 z2
    text16(b, QStringLiteral("č"));      // 145 Note: 1 + 2
    b.u8(1);           // 148 Image
    b.u16(0);          // 149 Data_Image
    b.u16(1);          // 151 NON_Image
    // This count takes 4 bytes, while the other counts in the file take 2. One point is six
    // floats, 24 bytes, so the single point fills 157 to 181.
    b.u32(1);          // 153 NON_Peak
    b.f32(1).f32(0.5f).f32(0);           // 157 Color
    b.f32(10).f32(20.5f).f32(30);        // 169 Position, ends at 181
    return b;
}

// Every bound is set off from x by a different amount, so a field copied from the wrong place
// shows up. For x = 20 the centre is 20, 21, 22 and the bounds are 19 to 21, 18 to 22 and 17 to
// 23.
Indik_Chanel_VD_Rec indikace(float x, const QString& note) {
    Indik_Chanel_VD_Rec a;
    a.Ax = x;
    a.Ay = x + 1;
    a.Az = x + 2;
    a.x1 = x - 1;
    a.x2 = x + 1;
    a.y1 = x - 2;
    a.y2 = x + 2;
    a.z1 = x - 3;
    a.z2 = x + 3;
    a.Note = note;
    return a;
}

// Builds a takt whose state agrees with its content: 4 with indications, 2 without.
Chanel_Work_Rec takt(int cislo, std::vector<Indik_Chanel_VD_Rec> ind) {
    Chanel_Work_Rec t;
    t.Stav = ind.empty() ? 2 : 4;
    t.channel = cislo;
    // The count is taken before the vector is moved from. It has to equal the number of elements,
    // because the file stores the count ahead of them.
    t.NON_Indik_Chanel = uint16_t(ind.size());
    t.Indik_Chanel = std::move(ind);
    return t;
}

// Keeps NON_Chanel_Work equal to the number of takts handed over. The four NAME_ texts stay at
// their defaults unless a test sets them.
ListOfScan_Rec sken(const QString& jmeno, std::vector<Chanel_Work_Rec> takty) {
    ListOfScan_Rec s;
    s.Scan = jmeno;
    s.NON_Chanel_Work = uint16_t(takty.size());
    s.Chanel_Work = std::move(takty);
    return s;
}

// Scans are added through this helper so that NON_Scan follows the list after each addition.
void pridejSken(PVDRecord& v, ListOfScan_Rec s) {
    v.Offset2.ListOfScan.push_back(std::move(s));
    v.Offset2.NON_Scan = uint16_t(v.Offset2.ListOfScan.size());
}

// Points both global file records, the main window's and the evaluation window's, into a fresh
// temporary folder. The folder disappears with the object, so it has to outlive the calls that
// read or write through those records.
struct Slozka {
    QTemporaryDir dir;
    Slozka() {
        SOUB_VD.CeleCesta = dir.path() + "/";
        SOUB_VD.CeleJmeno = "hlavni.otp";
        SOUB_VD_ED.CeleCesta = dir.path() + "/";
        SOUB_VD_ED.CeleJmeno = "editor.otp";
    }
    QString cesta(const char* jmeno) const { return dir.filePath(jmeno); }
};
}  // namespace

// Checks the reader against bytes laid out independently of the program, then the writer against
// the same bytes. A mistake made alike in both directions would pass a plain round trip but not
// this test.
TEST(OtpFile, HandWrittenFileReadsFieldForFieldAndWritesBackIdentical) {
    const fx::Bytes b = rucniSoubor();
    // Guards the hand-counted layout first: if the builder's bytes were shifted, the field checks
    // below would blame the reader.
    ASSERT_EQ(b.size(), 181);
    const PVDRecord v = cteVDData(b.data().constData(), size_t(b.size()));
    const File_Header_VD_Rec& h = v.Offset0;
    EXPECT_EQ(h.offset1, 38u);
    EXPECT_EQ(h.offset3, 151u);
    EXPECT_EQ(h.offset4, 151u);
    EXPECT_EQ(h.Version, 1);
    EXPECT_EQ(h.date_time_zaloz, 44000.0);
    EXPECT_EQ(h.date_time_uloz, 44001.5);
    ASSERT_EQ(v.Offset2.NON_Scan, 1);
    ASSERT_EQ(v.Offset2.ListOfScan.size(), 1u);
    const ListOfScan_Rec& s = v.Offset2.ListOfScan[0];
    EXPECT_EQ(s.Scan, "S1");
    EXPECT_EQ(s.NAME_MP, "a.scn");
    EXPECT_EQ(s.NAME_VM, "");
    EXPECT_EQ(s.NAME_PD, "PD1");
    ASSERT_EQ(s.NON_Chanel_Work, 1);
    const Chanel_Work_Rec& t = s.Chanel_Work.at(0);
    EXPECT_EQ(t.Stav, 4);
    EXPECT_EQ(t.channel, 3);
    EXPECT_EQ(t.Angle, "45");
    EXPECT_EQ(t.probe_direction, "+y");
    ASSERT_EQ(t.NON_Indik_Chanel, 1);
    const Indik_Chanel_VD_Rec& a = t.Indik_Chanel.at(0);
    EXPECT_EQ(a.Ax, 10.0f);
    EXPECT_EQ(a.Az, 30.0f);
    EXPECT_EQ(a.Ap, 73.0f);
    EXPECT_EQ(a.Ad, -2.5f);
    EXPECT_EQ(a.Dn, 1.25f);
    EXPECT_EQ(a.dz, 6.0f);
    EXPECT_EQ(a.x1, 8.0f);
    EXPECT_EQ(a.x2, 12.0f);
    EXPECT_EQ(a.y2, 23.0f);
    EXPECT_EQ(a.z2, 33.0f);
    EXPECT_EQ(a.Note, QStringLiteral("č"));
    EXPECT_TRUE(a.Image);
    EXPECT_EQ(a.Data_Image, 0);
    ASSERT_EQ(v.Offset4.NON_Image, 1);
    const ListOfImage_Rec& o = v.Offset4.ListOfImage.at(0);
    ASSERT_EQ(o.NON_Peak, 1u);
    // Colours and positions are stored as 4-byte floats and held as doubles. 0.5 and 20.5 are
    // exact in both, so plain equality works.
    EXPECT_EQ(o.Color.at(0)[1], 0.5);
    EXPECT_EQ(o.Position.at(0)[1], 20.5);

    // The save time is an argument, not taken from the record. Only with the file's own 44001.5
    // can the eight bytes from position 30 match.
    EXPECT_EQ(zapisVDData(v, 44001.5), b.data());
}

TEST(OtpFile, EmptyResultsAre42Bytes) {
    PVDRecord v;
    v.Offset0.date_time_zaloz = 3.0;
    // Creation time comes from the record and save time from the argument. The values 3.0 and 4.0
    // differ so that swapping them would be noticed.
    const QByteArray s = zapisVDData(v, 4.0);
    fx::Bytes ocekavano;
    // offset0 0, offset1 = offset2 = 38, offset3 = offset4 = 38 + 2 (NON_Scan) = 40
    ocekavano.u32(0).u32(38).u32(38).u32(40).u32(40).u16(0).f64(3.0).f64(4.0);
    ocekavano.u16(0).u16(0);  // NON_Scan, NON_Image
    EXPECT_EQ(s.size(), 42);
    EXPECT_EQ(s, ocekavano.data());
}

// Covers both sides of the change of form, 254 and 255 characters, and then the first length that
// a uint16 cannot express.
TEST(OtpFile, LongTextsUseTheEscapedLengthAndTooLongIsRefused) {
    struct Pripad {
        int delka;
        QByteArray hlava;  // the bytes that announce the length
    };
    // The explicit byte lengths matter: without them the zero in the second case would end the
    // QByteArray after two bytes.
    const Pripad pripady[] = {
        {254, QByteArray("\xFE", 1)},          // short form up to 254
        {255, QByteArray("\xFF\xFF\x00", 3)},  // 255, then uint16 255
        {300, QByteArray("\xFF\x2C\x01", 3)},  // 255, then uint16 300 = 0x012C
    };
    for (const Pripad& p : pripady) {
        PVDRecord v;
        ListOfScan_Rec s = sken("S", {takt(1, {indikace(1, QString(p.delka, QLatin1Char('x')))})});
        pridejSken(v, s);
        const QByteArray bytes = zapisVDData(v, 0);
        // The note follows: header 38, NON_Scan 2, five strings "S",""... = 3+1+1+1+1,
        // NON_Chanel_Work 2, Stav 1, channel 4, three empty strings 3, NON_Indik 2, floats 60.
        const int poz = 38 + 2 + 7 + 2 + 1 + 4 + 3 + 2 + 60;
        // The sum gives byte 119. Comparing the bytes there checks the written form itself, which
        // reading back alone would not, since the reader also accepts the long form for short
        // texts.
        EXPECT_EQ(bytes.mid(poz, p.hlava.size()), p.hlava) << p.delka;
        const PVDRecord zpet = cteVDData(bytes.constData(), size_t(bytes.size()));
        EXPECT_EQ(zpet.Offset2.ListOfScan[0].Chanel_Work[0].Indik_Chanel[0].Note.size(), p.delka);
    }

    // 65536 characters cannot be counted by the file: the save is refused, naming the
    // field, and the file on disk stays as it was.
    Slozka sl;
    // A good file is put in place first, so that the comparison at the end can prove the refused
    // save did not touch it.
    ASSERT_TRUE(rucniSoubor().save(sl.cesta("hlavni.otp")));
    NulujVD();
    PVD_Data.resize(1);
    pridejSken(PVD_Data[0], sken("S", {takt(1, {indikace(1, QString(65536, QLatin1Char('x')))})}));
    // In edit mode the target is the evaluation window's record, so that record is given the name
    // of the prepared file.
    Hodnoceni.JeEditVD = true;
    SOUB_VD_ED.CeleJmeno = "hlavni.otp";
    try {
        ZapisujVD();
        FAIL() << "too long a note saved";
    } catch (const FileFormatError& e) {
        EXPECT_TRUE(e.message().contains("Note")) << e.message().toStdString();
    }
    EXPECT_EQ(nacti(sl.cesta("hlavni.otp")), rucniSoubor().data());
    NulujVD();
}

// A count is refused when its elements, at their smallest, could not fit in the bytes left. The
// least sizes are 7 for a scan (five empty texts and a count), 10 for a takt, 64 for an indication
// (15 floats, an empty note, Image, Data_Image), 4 for an image and 24 for a point.
TEST(OtpFile, CountsThatTheFileCannotHoldAreRefused) {
    struct Pripad {
        const char* co;
        int pozice;
        int sirka;
        uint32_t hodnota;
    };
    // Bytes left after each count in the 181-byte file, and the least each element needs:
    const Pripad pripady[] = {
        {"NON_Scan: 60000 x 7 > 141", 38, 2, 60000},
        {"NON_Chanel_Work: 12 x 10 > 114", 65, 2, 12},
        {"NON_Indik_Chanel: 2 x 64 > 96", 83, 2, 2},
        {"NON_Image: 8 x 4 > 28", 151, 2, 8},
        {"NON_Peak: 2 x 24 > 24", 153, 4, 2},
        {"NON_Peak: 4294967295", 153, 4, 0xFFFFFFFFu},
    };
    for (const Pripad& p : pripady) {
        QByteArray d = rucniSoubor().data();
        // Writes the count low byte first, as the file stores it: 60000 = 0xEA60 puts 60 at
        // position 38 and EA at 39.
        for (int i = 0; i < p.sirka; ++i) d[p.pozice + i] = char(p.hodnota >> (8 * i));
        EXPECT_THROW(cteVDData(d.constData(), size_t(d.size())), FileFormatError) << p.co;
    }

    // Refused through CteVD: the results in use stay, the message names the file.
    Slozka sl;
    QByteArray d = rucniSoubor().data();
    // Both bytes at 0xFF make NON_Scan 65535, the largest value the field can hold.
    d[38] = char(0xFF);
    d[39] = char(0xFF);
    fx::Bytes zly;
    zly.raw(d);
    ASSERT_TRUE(zly.save(sl.cesta("hlavni.otp")));
    NulujVD();
    PVD_Data.resize(1);
    // 55 is a marker: the file carries version 1, so finding 55 afterwards proves that the refused
    // reading replaced nothing.
    PVD_Data[0].Offset0.Version = 55;
    try {
        CteVD();
        FAIL();
    } catch (const FileFormatError& e) {
        EXPECT_TRUE(e.message().contains("hlavni.otp"));
        EXPECT_TRUE(e.message().contains("počet skenů"));
    }
    ASSERT_EQ(PVD_Data.size(), 1u);
    EXPECT_EQ(PVD_Data[0].Offset0.Version, 55);
    NulujVD();
}

// A block position equal to the file length is still accepted, and a count that is no longer there
// leaves its field at the default. Here offset 4 is 151 and so is the length.
TEST(OtpFile, FileEndingEarlyKeepsTheFieldsPastItsEnd) {
    const QByteArray cela = rucniSoubor().data();
    // Cut after the indication (151): the image block starts right at the end, so its
    // count is not there. (A file cut inside its header or before block 4 is refused:
    // ForeignFilesAndFilesWithoutTheirHeaderAreRefused.)
    const QByteArray bezObrazu = cela.left(151);
    const PVDRecord w = cteVDData(bezObrazu.constData(), size_t(bezObrazu.size()));
    // The note is the last text before the cut, so finding it whole shows that the shortened file
    // lost nothing of the scans.
    EXPECT_EQ(w.Offset2.ListOfScan.at(0).Chanel_Work.at(0).Indik_Chanel.at(0).Note, QStringLiteral("č"));
    EXPECT_EQ(w.Offset4.NON_Image, 0);
    EXPECT_TRUE(w.Offset4.ListOfImage.empty());
}

// Files that are no results file: shorter than the 38-byte header, or with a block
// position inside the header or past the end. Each is refused with a Czech message,
// by the reader, by CteVD (the results in use stay) and by vmdump (exit 2).
TEST(OtpFile, ForeignFilesAndFilesWithoutTheirHeaderAreRefused) {
    const QByteArray cela = rucniSoubor().data();  // 181 bytes
    // Overwrites one of the header's block positions, at bytes 4, 8, 12 or 16 for blocks 1 to 4,
    // and leaves the rest of the file valid, so the refusal can only come from that position.
    auto sPozici = [](int slot, uint32_t hodnota) {
        fx::Bytes b = rucniSoubor();
        b.putU32At(slot, hodnota);
        return b.data();
    };
    std::mt19937 nahoda(20000);  // fixed seed: the same bytes on every run
    QByteArray nahodne(20000, '\0');
    // The C++ standard fixes the sequence of mt19937, so with the low 8 bits taken the bytes are
    // the same with every standard library too.
    for (char& c : nahodne) c = char(nahoda() & 0xFF);
    fx::sum::Sum sum;
    sum.created = 44270.5;  // 0x40E5_9DD0_0000_0000: the high half, 1088789968, is read as block 1
    sum.taktCount = 1;
    fx::sum::File sf;
    sf.name = QStringLiteral("S1.MP");
    sf.takts.resize(1);
    sum.files = {sf};
    fx::geo::File geo;  // one plane of one line, 79 bytes: its block 1 at 30, inside this header
    geo.planes.resize(1);
    geo.planes[0].lines.resize(1);

    // One foreign or damaged content, with the part of the message that tells it from the other
    // cases.
    struct Pripad {
        const char* co;
        QByteArray bajty;
        QString zprava;
    };
    // The edges are 38 and the file length: 37 lies inside the header and 182 is past the end of
    // 181 bytes, while 38 and 181 themselves are allowed. In the file cut to 150 bytes blocks 3
    // and 4 both lie at 151, and the message names block 3, the first to fail.
    const Pripad pripady[] = {
        {"five bytes of text", QByteArray("hello"), QStringLiteral("má jen 5 bajtů, samotná hlavička souboru výsledků má 38 bajtů")},
        {"the header cut at 30 bytes", cela.left(30), QStringLiteral("má jen 30 bajtů")},
        {"the header one byte short", cela.left(37), QStringLiteral("má jen 37 bajtů")},
        {"an empty file", QByteArray(), QStringLiteral("má jen 0 bajtů")},
        {"20000 random bytes", nahodne, QStringLiteral("leží za koncem souboru, který má 20000 bajtů")},
        {"block 1 one byte past the end", sPozici(4, 182), QStringLiteral("pozice bloku 1 (182) leží za koncem souboru, který má 181 bajtů")},
        {"block 2 past the end", sPozici(8, 182), QStringLiteral("pozice bloku 2 (182)")},
        {"block 3 far past the end", sPozici(12, 0xFFFFFFFFu), QStringLiteral("pozice bloku 3 (4294967295)")},
        {"block 4 past the end", sPozici(16, 200), QStringLiteral("pozice bloku 4 (200)")},
        {"block 2 inside the header", sPozici(8, 37), QStringLiteral("pozice bloku 2 (37) leží uvnitř hlavičky souboru, která má 38 bajtů")},
        {"the whole file cut before block 4", cela.left(150), QStringLiteral("pozice bloku 3 (151)")},
        {"a noise evaluation file", fx::sum::build(sum), QStringLiteral("pozice bloku 1")},
        {"a geometry file", fx::geo::fileBytes(geo), QStringLiteral("pozice bloku 1 (30) leží uvnitř hlavičky")},
    };
    Slozka sl;
    // Each case goes through the reader directly and then, saved under one name that is
    // overwritten every round, through vmdump.
    for (const Pripad& p : pripady) {
        try {
            cteVDData(p.bajty.constData(), size_t(p.bajty.size()));
            // ADD_FAILURE does not leave the test, so the remaining cases still run after one was
            // wrongly read.
            ADD_FAILURE() << p.co << ": read as results";
        } catch (const FileFormatError& e) {
            // The opening sentence is common to all refusals of this kind; the next check looks
            // for the part that belongs to the case.
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Nejde o soubor výsledků zaměřování, nebo je poškozený: ")))
                << p.co << ": " << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(p.zprava)) << p.co << ": " << e.message().toStdString();
        }
        fx::Bytes soubor;
        soubor.raw(p.bajty);
        ASSERT_TRUE(soubor.save(sl.cesta("cizi.OTP")));
        QByteArray json;
        // The tool has to report the refusal twice: by exit code 2 and by the same message text in
        // its output.
        EXPECT_EQ(vmdump({"otp", sl.cesta("cizi.OTP")}, &json), 2) << p.co;
        EXPECT_TRUE(QString::fromUtf8(json).contains(p.zprava)) << p.co << ": " << json.toStdString();
    }

    // Through CteVD: the results in use stay, the message names the file.
    NulujVD();
    PVD_Data.resize(1);
    PVD_Data[0].Offset0.Version = 55;
    Hodnoceni.JeEditVD = true;
    SOUB_VD_ED.CeleJmeno = "cizi.OTP";  // the last case: the geometry file
    try {
        CteVD();
        FAIL() << "a geometry file read as results";
    } catch (const FileFormatError& e) {
        EXPECT_TRUE(e.message().contains("cizi.OTP")) << e.message().toStdString();
    }
    ASSERT_EQ(PVD_Data.size(), 1u);
    EXPECT_EQ(PVD_Data[0].Offset0.Version, 55);
    NulujVD();

    // The smallest real file, 42 bytes without scans or images, and one whose blocks
    // all start at the end of the file (38 bytes, both counts missing) still read.
    fx::otp::File prazdny;
    // An empty file is the 38-byte header and two counts of 2 bytes, so block 4 starts at 40,
    // behind NON_Scan.
    const QByteArray b42 = fx::otp::fileBytes(prazdny);
    ASSERT_EQ(b42.size(), 42);
    const PVDRecord v = cteVDData(b42.constData(), size_t(b42.size()));
    EXPECT_EQ(v.Offset0.offset4, 40u);
    EXPECT_EQ(v.Offset2.NON_Scan, 0);
    EXPECT_EQ(v.Offset4.NON_Image, 0);
    // With all four positions at 38, cutting the file to 38 bytes removes both counts and yet
    // leaves no position past the end. The scans and images are then simply empty.
    prazdny.offset1 = prazdny.offset2 = prazdny.offset3 = prazdny.offset4 = 38;
    const QByteArray b38 = fx::otp::fileBytes(prazdny).left(38);
    const PVDRecord w = cteVDData(b38.constData(), size_t(b38.size()));
    EXPECT_EQ(w.Offset0.date_time_uloz, 44271.75);
    EXPECT_TRUE(w.Offset2.ListOfScan.empty());
    // A new builder record is saved here because the positions in `prazdny` were changed above.
    ASSERT_TRUE(fx::otp::saveFile(fx::otp::File{}, sl.cesta("prazdny.otp")));
    EXPECT_EQ(vmdump({"otp", sl.cesta("prazdny.otp")}), 0);
}

// Outside edit mode a save does two things: it writes the main window's file and rebuilds Offset6
// of the current data set from the scan named in ScenName. The three parts change one condition
// each.
TEST(OtpFile, SavingRefreshesTheIndicationsShownForTheScan) {
    Slozka sl;
    CommandUi u;
    // The callbacks keep the address of a local object, so setUi(nullptr) has to come before the
    // test returns.
    setUi(&u);
    novaSada(2);
    NulujVD();
    PVD_Data.resize(1);
    PVDRecord& v = PVD_Data[0];
    // This older scan of the same name is a decoy: were the first match taken, the view would show
    // an indication at 100.
    pridejSken(v, sken("A", {takt(1, {indikace(100, "stary")})}));
    pridejSken(v, sken("B", {takt(1, {indikace(200, "b")})}));
    // The last scan of the name counts: three takts, two of them shown (2 takts in the data set).
    pridejSken(v, sken("A", {takt(1, {indikace(10, "prvni"), indikace(20, "druha")}), takt(2, {}), takt(3, {indikace(30, "")})}));
    Hodnoceni.ScenName = "A";
    Hodnoceni.JeEditVD = false;
    ZapisujVD();

    const VD_File_Rec& vd = aktualniVM().Offset6;
    EXPECT_TRUE(vd.Data);
    // The scan has three takts and the data set two, so the view stops at two.
    ASSERT_EQ(vd.Indik_Chanel.size(), 2u);
    ASSERT_EQ(vd.Indik_Chanel[0].N_Indik_Chanel, 2);
    ASSERT_EQ(vd.Indik_Chanel[0].Indik.size(), 2u);
    // The second indication was built with x = 20, which gives the nine values below.
    const Indik_Rec& r = vd.Indik_Chanel[0].Indik[1];
    EXPECT_EQ(r.X, 20.0f);
    EXPECT_EQ(r.Y, 21.0f);
    EXPECT_EQ(r.Z, 22.0f);
    EXPECT_EQ(r.X1, 19.0f);
    EXPECT_EQ(r.X2, 21.0f);
    EXPECT_EQ(r.Y1, 18.0f);
    EXPECT_EQ(r.Y2, 22.0f);
    EXPECT_EQ(r.Z1, 17.0f);
    EXPECT_EQ(r.Z2, 23.0f);
    // The number shown is the indication's order within its takt, counted from 1 and kept as text.
    EXPECT_EQ(r.Cislo, "2");
    EXPECT_EQ(r.Note, "druha");
    // A takt without indications keeps its entry with a count of zero, so the index still equals
    // the takt's index in the data set.
    EXPECT_EQ(vd.Indik_Chanel[1].N_Indik_Chanel, 0);
    // The main window's file was written and reads back to the same scans.
    const PVDRecord zpet = cteVDSoubor(sl.cesta("hlavni.otp"));
    // The limit of two takts concerns only the view: the file receives all three scans.
    ASSERT_EQ(zpet.Offset2.NON_Scan, 3);
    EXPECT_EQ(zpet.Offset2.ListOfScan[2].Chanel_Work[0].Indik_Chanel[1].Note, "druha");
    EXPECT_EQ(zpet.Offset0.date_time_zaloz, v.Offset0.date_time_zaloz);

    // A name that is not in the results: nothing is shown, the file is still written.
    Hodnoceni.ScenName = "C";
    // The file of the first save is removed, so its presence afterwards can only come from the
    // second.
    QFile::remove(sl.cesta("hlavni.otp"));
    ZapisujVD();
    EXPECT_FALSE(aktualniVM().Offset6.Data);
    EXPECT_TRUE(aktualniVM().Offset6.Indik_Chanel.empty());
    EXPECT_TRUE(QFile::exists(sl.cesta("hlavni.otp")));

    // In edit mode the evaluation window's file is written and the view is left alone.
    Hodnoceni.ScenName = "A";
    Hodnoceni.JeEditVD = true;
    ZapisujVD();
    // The name is "A" again, which would match and set Data. That it stays false shows that edit
    // mode does not rebuild the view.
    EXPECT_FALSE(aktualniVM().Offset6.Data);
    EXPECT_EQ(cteVDSoubor(sl.cesta("editor.otp")).Offset2.NON_Scan, 3);
    setUi(nullptr);
    NulujVD();
}

// Follows a new scan from the data set into the results file: NactiVD builds one takt record per
// takt of the data set, appends the scan, writes the main file and then drops the results from
// memory.
TEST(OtpFile, AttachingAsANewScanAddsSeparatorAndScanAndWritesTheFile) {
    Slozka sl;
    CommandUi u;
    setUi(&u);
    novaSada(3);
    VM_Rec& vm = aktualniVM();
    vm.Offset0.NAME_MP = "sken.scn";
    vm.Offset0.NAME_PD = "PD1234.C";
    // Only the first and third takt hold data, which leads to the states 2, 1, 2 checked below.
    vm.Offset8->Peak_Channels[0].Ma_Data = true;
    vm.Offset8->Peak_Channels[2].Ma_Data = true;
    // Direction code 1 becomes "+y", 4 becomes "-x", and 7 stands for a code without a direction
    // text, which gives "---".
    vm.Offset4.VM_Channels_Data_Block[0].Angle = 45;
    vm.Offset4.VM_Channels_Data_Block[0].Probe_direction = 1;
    vm.Offset4.VM_Channels_Data_Block[1].Angle = 37.5f;
    vm.Offset4.VM_Channels_Data_Block[1].Probe_direction = 4;
    vm.Offset4.VM_Channels_Data_Block[2].Angle = 0;
    vm.Offset4.VM_Channels_Data_Block[2].Probe_direction = 7;

    NulujVD();
    PVD_Data.resize(1);
    pridejSken(PVD_Data[0], sken("1234.CA", {takt(1, {indikace(5, "")})}));
    // Edit mode is on to show that attaching does not follow it: the scan goes to the main
    // window's file, and editor.otp is never created.
    Hodnoceni.JeEditVD = true;  // the evaluation window has its own file open
    Hodnoceni.NewSken = true;
    Hodnoceni.ScenName = "1234.CB";
    NactiVD();

    // The results are released after attaching, so the outcome has to be read from disk.
    EXPECT_TRUE(PVD_Data.empty());
    EXPECT_FALSE(QFile::exists(sl.cesta("editor.otp")));
    const PVDRecord v = cteVDSoubor(sl.cesta("hlavni.otp"));
    ASSERT_EQ(v.Offset2.NON_Scan, 3);
    // The separator is an ordinary scan with an empty name and a single takt of state 0 and number
    // 0. It counts in NON_Scan, hence three scans instead of two.
    const ListOfScan_Rec& odd = v.Offset2.ListOfScan[1];
    EXPECT_EQ(odd.Scan, "");
    ASSERT_EQ(odd.NON_Chanel_Work, 1);
    EXPECT_EQ(odd.Chanel_Work[0].Stav, 0);
    EXPECT_EQ(odd.Chanel_Work[0].channel, 0);
    EXPECT_EQ(odd.Chanel_Work[0].NON_Indik_Chanel, 0);
    const ListOfScan_Rec& s = v.Offset2.ListOfScan[2];
    EXPECT_EQ(s.Scan, "1234.CB");
    EXPECT_EQ(s.NAME_MP, "sken.scn");
    EXPECT_EQ(s.NAME_PD, "PD1234.C");
    ASSERT_EQ(s.NON_Chanel_Work, 3);
    // takt: Stav by Ma_Data, number from 1, angle as text, direction by code
    EXPECT_EQ(s.Chanel_Work[0].Stav, 2);
    EXPECT_EQ(s.Chanel_Work[1].Stav, 1);
    EXPECT_EQ(s.Chanel_Work[2].Stav, 2);
    EXPECT_EQ(s.Chanel_Work[2].channel, 3);
    EXPECT_EQ(s.Chanel_Work[0].Angle, "45");
    EXPECT_EQ(s.Chanel_Work[1].Angle, "37,5");
    EXPECT_EQ(s.Chanel_Work[0].probe_direction, "+y");
    EXPECT_EQ(s.Chanel_Work[1].probe_direction, "-x");
    EXPECT_EQ(s.Chanel_Work[2].probe_direction, "---");

    EXPECT_EQ(Hodnoceni.ScenName, "1234.CB");
    EXPECT_TRUE(vm.Offset6.Data);
    // A new scan has no indications yet, but each takt still gets its entry.
    ASSERT_EQ(vm.Offset6.Indik_Chanel.size(), 3u);
    EXPECT_EQ(vm.Offset6.Indik_Chanel[2].N_Indik_Chanel, 0);
    EXPECT_TRUE(vm.Offset1.Zobraz_VD);
    // Attaching switches the display on and sends one command, whose checked state agrees with
    // Zobraz_VD.
    ASSERT_EQ(u.commands.size(), 1u);
    EXPECT_EQ(u.commands[0].number, 35);
    EXPECT_TRUE(u.commands[0].checked);

    // Into empty results the scan goes without a separator.
    PVD_Data.resize(1);
    Hodnoceni.ScenName = "9.X";
    NactiVD();
    // A separator would have made this count 2. It is added only when the results already hold a
    // scan.
    EXPECT_EQ(cteVDSoubor(sl.cesta("hlavni.otp")).Offset2.NON_Scan, 1);
    setUi(nullptr);
    NulujVD();
}

// The number of takts shown is the smaller of the two counts, and the message says which side is
// short. Equal counts give no message.
TEST(OtpFile, AttachingAnExistingScanTellsWhenTaktCountsDiffer) {
    struct Pripad {
        int taktuVeVysledcich;
        int pouzito;
        const char* zprava;  // empty: no message
    };
    // The data set has 6 takts.
    const Pripad pripady[] = {
        {8, 6, "V souboru MP je menší počet taktů než v souboru VD.Informace o výsledcích budou zobrazeny jen pro takty uvedené v souboru MP."},
        {4, 4, "V souboru MP je větší počet taktů než v souboru VD.Informace o výsledcích budou zobrazeny jen pro takty uvedené v souboru VD."},
        {6, 6, ""},
    };
    for (const Pripad& p : pripady) {
        CommandUi u;
        setUi(&u);
        novaSada(6);
        NulujVD();
        PVD_Data.resize(1);
        // X and the separator take indexes 0 and 1, so Y is number 2: NOSken counts from zero and
        // includes separators.
        pridejSken(PVD_Data[0], sken("X", {takt(1, {})}));
        pridejSken(PVD_Data[0], sken("", {takt(0, {})}));
        std::vector<Chanel_Work_Rec> takty;
        // The indication of each takt lies at x equal to the takt's index, so the last one shown
        // tells where the copying stopped: 5 with eight takts in the results, 3 with four.
        for (int i = 0; i < p.taktuVeVysledcich; ++i) takty.push_back(takt(i + 1, {indikace(float(i), "")}));
        pridejSken(PVD_Data[0], sken("Y", takty));
        Hodnoceni.NewSken = false;
        Hodnoceni.NOSken = 2;
        NactiVD();
        EXPECT_EQ(Hodnoceni.ScenName, "Y");
        const VD_File_Rec& vd = aktualniVM().Offset6;
        EXPECT_TRUE(vd.Data);
        ASSERT_EQ(vd.Indik_Chanel.size(), size_t(p.pouzito)) << p.taktuVeVysledcich;
        EXPECT_EQ(vd.Indik_Chanel.back().Indik.at(0).X, float(p.pouzito - 1));
        if (*p.zprava) {
            ASSERT_EQ(u.messages.size(), 1u);
            EXPECT_EQ(u.messages[0].kind, MessageKind::Information);
            EXPECT_EQ(u.messages[0].text, QString::fromUtf8(p.zprava));
        } else {
            EXPECT_TRUE(u.messages.empty());
        }
        EXPECT_TRUE(PVD_Data.empty());
        setUi(nullptr);
    }

    // A scan index past the list is refused; nothing is attached.
    novaSada(2);
    PVD_Data.resize(1);
    pridejSken(PVD_Data[0], sken("X", {takt(1, {})}));
    // With one scan in the list, index 1 is the first one past its end.
    Hodnoceni.NOSken = 1;
    EXPECT_THROW(NactiVD(), RefusedError);
    EXPECT_FALSE(aktualniVM().Offset6.Data);
    NulujVD();
    EXPECT_THROW(NactiVD(), RefusedError);  // no results loaded at all
}

// Without loaded indications a click changes nothing and sends no command. With them each click
// inverts Zobraz_VD and reports the new state, here from true to false and back.
TEST(OtpFile, ShowingIndicationsTogglesOnlyWhenSomeAreLoaded) {
    CommandUi u;
    setUi(&u);
    novaSada(1);
    ZobrazZamereniClick();
    EXPECT_FALSE(aktualniVM().Offset1.Zobraz_VD);
    EXPECT_TRUE(u.commands.empty());
    aktualniVM().Offset6.Data = true;
    aktualniVM().Offset1.Zobraz_VD = true;
    ZobrazZamereniClick();
    EXPECT_FALSE(aktualniVM().Offset1.Zobraz_VD);
    ZobrazZamereniClick();
    EXPECT_TRUE(aktualniVM().Offset1.Zobraz_VD);
    ASSERT_EQ(u.commands.size(), 2u);
    EXPECT_FALSE(u.commands[0].checked);
    EXPECT_TRUE(u.commands[1].checked);
    setUi(nullptr);
}

// The angle is a float but is printed with 15 significant digits, so the digits of its binary
// value come out: 45 and 37.5 are exact, 0.1 is not. Trailing zeros are dropped, and the exponent
// has neither a plus sign nor leading zeros.
TEST(OtpFile, AngleTextHas15SignificantDigitsAndDecimalComma) {
    struct Pripad {
        float uhel;
        const char* text;
    };
    const Pripad pripady[] = {
        {45.0f, "45"},
        {-60.0f, "-60"},
        {37.5f, "37,5"},
        {0.0f, "0"},
        // 0.1f is 0.100000001490116119384765625: 15 significant digits
        {0.1f, "0,100000001490116"},
        // 70.3f is 70.30000305175781250
        {70.3f, "70,3000030517578"},
        // below 1e-5 the general form turns scientific: 1e-6f = 9.99999997475242708e-7
        {1e-6f, "9,99999997475243E-7"},
        // 1e20f = 100000002004087734272, 15 digits or more before the comma
        {1e20f, "1,00000002004088E20"},
    };
    for (const Pripad& p : pripady) EXPECT_EQ(textUhlu(p.uhel), QString::fromUtf8(p.text)) << p.text;
}

// ---------------------------------------------------------------- files of the builder

namespace {
// The common sample of the tests below: two scans with a separator between them, takts in states
// 4, 3, 0 and 1, a note in the long form, and two images of which the second is empty. It is
// returned by value, so a test can damage its own copy.
fx::otp::File dvaSkeny() {
    fx::otp::File f;
    f.Version = 3;
    fx::otp::Scan a;
    a.Scan = "1234.C";
    a.NAME_MP = QStringLiteral("MP1234.C");
    a.NAME_VM = "";
    a.NAME_PD = "PD1234.C";
    a.NAME_GD = QStringLiteral("díl.geo");
    fx::otp::Takt t1;
    t1.Stav = 4;
    t1.channel = 1;
    t1.Angle = "45";
    t1.probe_direction = "+y";
    fx::otp::Indication i1;
    // Fractions such as 120.5 and 2.25 are exact in binary, which lets the tests compare the
    // values read with plain equality.
    i1.Ax = 120.5f, i1.Ay = -3, i1.Az = 17, i1.Ap = 88, i1.Ad = 1.5f, i1.Dn = 2.25f;
    i1.dx = 10, i1.dy = 4, i1.dz = 2, i1.x1 = 115, i1.x2 = 125, i1.y1 = -5, i1.y2 = -1, i1.z1 = 16, i1.z2 = 18;
    // The text alone takes 1 + 2 + 600 = 603 bytes: the 255 mark, the uint16 length and two bytes
    // per character.
    i1.Note = QString(300, QChar(0x010D));  // 300 x "č": the long form
    i1.Image = 1;
    i1.Data_Image = 0;
    fx::otp::Indication i2;
    i2.Ax = 1;
    i2.Note = QStringLiteral("druhá");
    t1.indications = {i1, i2};
    fx::otp::Takt t2;
    t2.Stav = 3;
    t2.channel = 2;
    t2.Angle = "60";
    t2.probe_direction = "---";
    t2.CH_Note = QStringLiteral("bez vad");
    a.takts = {t1, t2};
    fx::otp::Scan odd;  // separator
    fx::otp::Takt t0;
    t0.Stav = 0;
    t0.channel = 0;
    odd.takts = {t0};
    fx::otp::Scan b;
    b.Scan = "1234.CA";
    fx::otp::Takt t3;
    t3.Stav = 1;
    t3.channel = 1;
    b.takts = {t3};
    f.scans = {a, odd, b};
    fx::otp::Image im;
    // Each point lists its three colour parts first and then its position, as in the file.
    im.points = {{1, 0, 0, 115, -5, 16}, {0, 0.5f, 1, 125.25f, -1, 18}};
    f.images = {im, fx::otp::Image{}};
    return f;
}
}  // namespace

// Byte identity needs three things to agree: the save time taken from the file, the blocks
// following each other without gaps, and the short form wherever a text allows it. The builder's
// defaults keep to the last two.
TEST(OtpBuilderFiles, ReadFieldForFieldAndWrittenBackByteIdentical) {
    fx::otp::Layout lay;
    // The builder also reports where it placed the blocks, so the position of block 4 need not be
    // counted by hand.
    const QByteArray bytes = fx::otp::fileBytes(dvaSkeny(), &lay);
    const PVDRecord v = cteVDData(bytes.constData(), size_t(bytes.size()));
    EXPECT_EQ(v.Offset0.Version, 3);
    EXPECT_EQ(v.Offset0.offset2, 38u);
    EXPECT_EQ(v.Offset0.offset4, lay.block4);
    EXPECT_EQ(v.Offset0.date_time_zaloz, 44270.5);
    EXPECT_EQ(v.Offset0.date_time_uloz, 44271.75);
    ASSERT_EQ(v.Offset2.NON_Scan, 3);
    const ListOfScan_Rec& a = v.Offset2.ListOfScan[0];
    EXPECT_EQ(a.Scan, "1234.C");
    EXPECT_EQ(a.NAME_GD, QStringLiteral("díl.geo"));
    ASSERT_EQ(a.NON_Chanel_Work, 2);
    const Chanel_Work_Rec& t1 = a.Chanel_Work[0];
    EXPECT_EQ(t1.Stav, 4);
    ASSERT_EQ(t1.NON_Indik_Chanel, 2);
    const Indik_Chanel_VD_Rec& i1 = t1.Indik_Chanel[0];
    EXPECT_EQ(i1.Ax, 120.5f);
    EXPECT_EQ(i1.Ay, -3.0f);
    EXPECT_EQ(i1.Ap, 88.0f);
    EXPECT_EQ(i1.Ad, 1.5f);
    EXPECT_EQ(i1.Dn, 2.25f);
    EXPECT_EQ(i1.x2, 125.0f);
    EXPECT_EQ(i1.z1, 16.0f);
    EXPECT_EQ(i1.Note, QString(300, QChar(0x010D)));
    EXPECT_TRUE(i1.Image);
    EXPECT_EQ(t1.Indik_Chanel[1].Note, QStringLiteral("druhá"));
    EXPECT_FALSE(t1.Indik_Chanel[1].Image);
    EXPECT_EQ(a.Chanel_Work[1].Stav, 3);
    EXPECT_EQ(a.Chanel_Work[1].CH_Note, QStringLiteral("bez vad"));
    EXPECT_EQ(a.Chanel_Work[1].probe_direction, "---");
    EXPECT_EQ(v.Offset2.ListOfScan[1].Chanel_Work.at(0).Stav, 0);
    EXPECT_EQ(v.Offset2.ListOfScan[2].Scan, "1234.CA");
    ASSERT_EQ(v.Offset4.NON_Image, 2);
    const ListOfImage_Rec& o = v.Offset4.ListOfImage[0];
    ASSERT_EQ(o.NON_Peak, 2u);
    EXPECT_EQ(o.Color[1], (std::array<double, 3>{0, 0.5, 1}));
    EXPECT_EQ(o.Position[1], (std::array<double, 3>{125.25, -1, 18}));
    EXPECT_EQ(v.Offset4.ListOfImage[1].NON_Peak, 0u);

    EXPECT_EQ(zapisVDData(v, v.Offset0.date_time_uloz), bytes);

    QTemporaryDir dir;
    ASSERT_TRUE(fx::otp::saveFile(dvaSkeny(), dir.filePath("in.otp")));
    // The same round trip through the tool, from file to file. Equal bytes mean that it keeps the
    // stored save time and does not put in the current one.
    ASSERT_EQ(vmdump({"otp-roundtrip", dir.filePath("in.otp"), dir.filePath("out.otp")}), 0);
    EXPECT_EQ(nacti(dir.filePath("out.otp")), bytes);
    QByteArray json;
    ASSERT_EQ(vmdump({"otp", dir.filePath("in.otp")}, &json), 0);
    // These searches rely on JSON without spaces and on whole numbers written without a decimal
    // part.
    EXPECT_TRUE(json.contains("\"NON_Scan\":3")) << json.left(400).toStdString();
    EXPECT_TRUE(json.contains("\"Position\":[[115,-5,16],[125.25,-1,18]]"));
}

// The reader has to accept layouts that the writer does not produce. "45" in the long form takes 7
// bytes instead of 5, and the gaps force the reader to go to the positions in the header instead
// of reading on.
TEST(OtpBuilderFiles, LongFormOfShortTextsAndMovedBlocksAreRead) {
    fx::otp::File f = dvaSkeny();
    f.longStrings = true;  // even "45" as 255, uint16 2
    // The filler is not zero on purpose: taken for a count it would read 0x7777 = 30583 scans.
    // Five bytes move block 2 from 38 to 43.
    f.gapBeforeBlock2 = QByteArray(5, '\x77');
    f.gapBeforeBlock4 = QByteArray(3, '\x66');
    const QByteArray bytes = fx::otp::fileBytes(f);
    const PVDRecord v = cteVDData(bytes.constData(), size_t(bytes.size()));
    EXPECT_EQ(v.Offset0.offset2, 43u);
    ASSERT_EQ(v.Offset2.NON_Scan, 3);
    EXPECT_EQ(v.Offset2.ListOfScan[0].Chanel_Work[0].Angle, "45");
    EXPECT_EQ(v.Offset2.ListOfScan[0].Chanel_Work[1].CH_Note, QStringLiteral("bez vad"));
    ASSERT_EQ(v.Offset4.NON_Image, 2);
    EXPECT_EQ(v.Offset4.ListOfImage[0].Position[0][0], 115.0);
    // Written again: the program's layout and short forms, read back to the same record.
    const QByteArray znovu = zapisVDData(v, 1.0);
    // The gaps are gone and each short text saves two bytes, so the new file must be smaller.
    EXPECT_LT(znovu.size(), bytes.size());
    const PVDRecord w = cteVDData(znovu.constData(), size_t(znovu.size()));
    EXPECT_EQ(w.Offset2.ListOfScan[0].Chanel_Work[0].Indik_Chanel[0].Note, QString(300, QChar(0x010D)));
    EXPECT_EQ(w.Offset4.ListOfImage[0].Color[1][1], 0.5);
}

// In each case one count is raised while the content stays as it was. The least space needed, such
// as 900 x 64 bytes for the indications or 100000 x 24 for the points, is far more than the whole
// file.
TEST(OtpBuilderFiles, DamagedFilesAreRefusedByTheToolWithItsMessage) {
    std::vector<std::pair<const char*, fx::otp::File>> pripady;
    {
        fx::otp::File f = dvaSkeny();
        f.scans[0].takts[0].NON_Indik_Chanel = 900;
        pripady.push_back({"indications", f});
    }
    {
        fx::otp::File f = dvaSkeny();
        f.images[0].NON_Peak = 100000;
        pripady.push_back({"image points", f});
    }
    {
        fx::otp::File f = dvaSkeny();
        f.NON_Scan = 40000;
        pripady.push_back({"scans", f});
    }
    {
        fx::otp::File f = dvaSkeny();
        f.scans[2].NON_Chanel_Work = 5000;
        pripady.push_back({"takts", f});
    }
    QTemporaryDir dir;
    for (const auto& [co, f] : pripady) {
        const QByteArray b = fx::otp::fileBytes(f);
        // The exception is checked first, then the same damage through a saved file, where the
        // tool has to end with code 2 and say "refused".
        EXPECT_THROW(cteVDData(b.constData(), size_t(b.size())), FileFormatError) << co;
        ASSERT_TRUE(fx::otp::saveFile(f, dir.filePath("zly.otp")));
        QByteArray json;
        EXPECT_EQ(vmdump({"otp", dir.filePath("zly.otp")}, &json), 2) << co;
        EXPECT_TRUE(json.contains("refused")) << co;
    }
}
