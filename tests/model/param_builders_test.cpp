// Checks of the fixture builders themselves: sizes, offsets and hand-annotated byte
// runs, so that a builder fault is not mistaken for a reader fault.
#include "example_pd_files.h"
#include "pd_builder.h"
#include "pvz_builder.h"
#include "startup_files_builder.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// Tests render fixture structs from the fx namespace to bytes or text and compare the result with
// values worked out by hand. Binary formats are read by offset after the total size is asserted,
// with hex() turning a digit string into the expected little-endian run. XML is matched as text or
// walked again with QXmlStreamReader, and the last group goes through real files in the test
// output directory. Fields a test leaves alone keep the struct's defaults, so the expected values
// pin those defaults too, and changing one means changing the offsets or bytes here.
QByteArray hex(const char* h) { return QByteArray::fromHex(h); }

// ---- settings file ----------------------------------------------------------

TEST(SettingsBuilder, SizeAndFieldOffsets) {
    // Only Panely and AZ_Objem[5] are set here; the other expected values are the defaults of the
    // struct. Panely is cleared first so that its two marks, at the first and last index, stand
    // out against zeros.
    fx::SettingsFile s;
    s.Panely.fill(0);
    s.Panely[0] = 1;
    s.Panely[17] = 1;
    s.AZ_Objem[5] = -2;
    const QByteArray b = fx::settingsFileBytes(s);
    // ASSERT rather than EXPECT, because the lines below index by absolute offset: at() needs an
    // index inside the array, and mid() past the end quietly returns a shorter run.
    ASSERT_EQ(b.size(), 622);
    EXPECT_EQ(b.mid(0, 3), hex("030100"));            // Mys_Funkce 3, 1, 0
    EXPECT_EQ(b.mid(27, 4), hex("00004040"));         // Mys_Rychlost[6] at 3 + 6*4: 3.0f = 0x40400000
    EXPECT_EQ(b.mid(39, 10), hex("272526285141585a3132")); // Klavesy 39 37 38 40 81 65 88 90 49 50
    EXPECT_EQ(b.mid(49, 4), hex("00004040"));         // Klavesy_Rychlost[0] = 3.0f
    EXPECT_EQ(b.at(69), char(1));                     // Typ_Zobrazeni
    EXPECT_EQ(b.mid(70, 4), hex("00050004"));         // Rozliseni 1280 = 0x0500, 1024 = 0x0400
    EXPECT_EQ(b.mid(74, 8), hex("0000a0410000803f")); // Podil_Z 20.0f, Vychozi_Zoom 1.0f
    EXPECT_EQ(b.mid(90, 4), hex("0000ff00"));         // Barvy[2] at 82 + 8: 0x00FF0000
    EXPECT_EQ(b.at(118), char(2));                    // Zavislost_Na_Zoomu
    EXPECT_EQ(b.mid(119, 4), hex("00008040"));        // Velikost_Bodu[0] = 4.0f
    EXPECT_EQ(b.mid(519, 4), hex("00008040"));        // Velikost_Bodu[100] at 119 + 400
    EXPECT_EQ(b.mid(523, 8), hex("9a99193f0000c842")); // 0.6f = 0x3F19999A, 100.0f = 0x42C80000
    EXPECT_EQ(b.mid(531, 2), hex("0001"));            // Redukce False, True
    EXPECT_EQ(b.mid(545, 4), hex("00409c46"));        // Redukce_Hodnoty[3] = 20000.0f at 533 + 12
    EXPECT_EQ(b.mid(549, 3), hex("010100"));          // Zamerovani
    EXPECT_EQ(b.mid(552, 4), hex("32000000"));        // Zamerovani_Hodnoty[0] = 50
    EXPECT_EQ(b.mid(560, 8), hex("1900000032000000")); // AZ_Urovne 25, 50
    EXPECT_EQ(b.mid(568, 12), hex("050000000600000002000000")); // AZ_Vzdalenost 5, 6, 2
    // Negative values are 32-bit two's complement, low byte first: -2 is 0xFFFFFFFE, hence fe ff
    // ff ff.
    EXPECT_EQ(b.mid(600, 4), hex("feffffff"));        // AZ_Objem[5] = -2 at 580 + 20
    EXPECT_EQ(b.at(604), char(1));                    // Panely[0]
    // Panely takes one byte per entry, 604 to 621. With both ends set, these 16 zero bytes show
    // that neither mark has spilled into its neighbours.
    EXPECT_EQ(b.mid(605, 16), QByteArray(16, '\0'));
    EXPECT_EQ(b.at(621), char(1));                    // Panely[17], the last byte
}

// ---- levels file ------------------------------------------------------------

TEST(LevelsBuilder, SizeAndFieldOffsets) {
    fx::LevelsFile l;
    l.Uroven_Kalibrace = 80;
    l.Zakladni_Vada = 2.0f;
    l.dB[0] = -12.5f;
    l.Dn[99] = 1.0f;
    const QByteArray b = fx::levelsFileBytes(l);
    // 1 byte of calibration level, a 4-byte float, then three tables of 100 four-byte entries: 5 +
    // 3 * 400 = 1205. The tables therefore start at 5, 405 and 805.
    ASSERT_EQ(b.size(), 1205);
    EXPECT_EQ(b.mid(0, 5), hex("5000000040"));        // 80, then 2.0f = 0x40000000
    EXPECT_EQ(b.mid(5, 4), hex("000048c1"));          // dB[0] = -12.5f = 0xC1480000
    // Index i holds the entry for i + 1 percent, so 25 % is at index 24, offset 5 + 96 = 101.
    // Levels are relative to 50 %, which is why index 49 below is exactly zero, and the default is
    // rounded before it is stored: -6.0f, not -6.02f.
    EXPECT_EQ(b.mid(5 + 24 * 4, 4), hex("0000c0c0")); // default dB of 25 %: 20 log10(0.5) = -6.02 -> -6.0f
    EXPECT_EQ(b.mid(5 + 49 * 4, 4), hex("00000000")); // 50 % is 0 dB
    EXPECT_EQ(b.mid(405 + 99 * 4, 4), hex("0000803f")); // Dn[99] = 1.0f at 801
    // The default colours run from blue to red with the percentage. Red is round(2.55 * percent)
    // and blue is 255 minus red, so 1 % gives 3 and 252, and 100 % gives 255 and 0. Red is the
    // lowest byte of the stored integer.
    EXPECT_EQ(b.mid(805, 4), hex("0300fc00"));        // Barva[0]: RR = round(2.55) = 3, BB = 252
    EXPECT_EQ(b.mid(1201, 4), hex("ff000000"));       // Barva[99]: pure red 0x000000FF
}

// ---- report header ----------------------------------------------------------

TEST(LoginBuilder, EmptyTextsGiveFourteenBytes) {
    fx::LoginFile h{"", 1, "", 1.0, "", "", "", false};
    // JE n=0 | Blok 1 | Jmeno n=0 | Datum 1.0 = 0x3FF0000000000000 | three n=0
    EXPECT_EQ(fx::loginFileBytes(h), hex("00" "01" "00" "000000000000f03f" "00" "00" "00"));
}

TEST(LoginBuilder, FieldOrderAndUtf16Units) {
    // The length prefix counts UTF-16 units, not bytes: "AB" has prefix 2 and takes four more
    // bytes. The non-ASCII letter is one unit, stored low byte first as 0c 01, which a one-byte
    // encoding could not produce.
    fx::LoginFile h{"AB", 3, QStringLiteral("Č"), 1.0, "", "x", "M", false};
    EXPECT_EQ(fx::loginFileBytes(h),
              hex("02410042" "00"     // JE "AB"
                  "03"                // Blok
                  "010c01"            // Jmeno "Č" = U+010C
                  "000000000000f03f"  // Datum
                  "00"                // Zkousena_cast ""
                  "017800"            // UT_Pristroj "x"
                  "014d00"));         // Manipulator "M"
}

TEST(LoginBuilder, LongLengthEscape) {
    // 300 = 0x012C: 255, then the uint16 count, then 600 bytes of units
    const QByteArray s = fx::loginString(QString(300, QLatin1Char('a')));
    // A one-byte count reaches 254 (fe) at most, since ff announces that a 16-bit count follows.
    // The second argument of loginString forces the long form even for a short text, so "AB"
    // becomes ff, 02 00 and its two units.
    ASSERT_EQ(s.size(), 3 + 600);
    EXPECT_EQ(s.left(5), hex("ff2c016100"));
    EXPECT_EQ(fx::loginString("AB", true), hex("ff0200" "41004200"));
    EXPECT_EQ(fx::loginString(QString(254, QLatin1Char('a'))).left(1), hex("fe"));
}

// ---- fixed-width PD / VP ----------------------------------------------------

TEST(PdBuilder, DefaultFileByteForByte) {
    // The header is built from fixed-width pieces whose starting offsets are noted beside them.
    // Texts are left-aligned and padded on the right, numbers are right-aligned.
    const QByteArray b = fx::pdFileBytes(fx::PdFile{});
    // 138 header + 30 probe + 24 channel + 18 start position + 6 one move = 216
    ASSERT_EQ(b.size(), 216);
    const QByteArray header = QByteArray("1234")          // 0 num_sken
                              + "1"                       // 4 orientace
                              + "B1        "              // 5 block, 10
                              + "  "                      // 15 space1
                              + "SVAR 1       "           // 17 part, 13
                              + " 500"                    // 30 radius, right-aligned
                              + " 5"                      // 34 step_length
                              + "2103150830"              // 36 yy mm dd hh mi
                              + "NOVAK     SVOBODA   " + QByteArray(30, ' ') // 46 names
                              + "     0"                  // 96 ZERX
                              + "1" + "50000000" + "mm"   // 102, 103, 111
                              + "     0"                  // 113 ZERY
                              + "2" + "10000000" + "mm"   // 119, 120, 128
                              + QByteArray("\x01\x01", 2) // 130, 131 counts
                              + "   "                     // 132 space2
                              + " 20";                    // 135 thickness
    // Checks the hand-built expectation itself, so a miscounted blank in a literal shows up here
    // and not as a puzzling mismatch in the comparison below.
    ASSERT_EQ(header.size(), 138);
    EXPECT_EQ(b.left(138), header);
    // probe at 138: angle 3, xs 4, ys 4, c 4, direction, surface, serial 10, type 3
    EXPECT_EQ(b.mid(138, 30), QByteArray(" 45  10   03230" "11" "SN00001   " "MWB"));
    // channel at 168: probe 2, DAC 2, gain 4, level 3, gate 3 + 3, delay 4, 2 + 1
    EXPECT_EQ(b.mid(168, 24), QByteArray(" 1" " 0" "  20" " 80" " 10" " 50" " 1,5" "  " " "));
    // The nine start positions (18 bytes) and the single move (6 bytes) default to zero, which
    // fills the file from 192 to its end at 216.
    EXPECT_EQ(b.mid(192, 24), QByteArray(24, '\0'));
}

TEST(PdBuilder, WorkedSizesAndMotionOffsets) {
    // No probes, two channels and five moves: the motion part starts at 138 + 0 * 30 + 2 * 24 =
    // 186. The multi-byte test values have unequal bytes, so a swapped byte order cannot pass.
    fx::PdFile f;
    f.probes.clear();
    f.channels.resize(2);
    f.moves.resize(5);
    f.start_position[0] = 0x0102;
    f.start_position[8] = 0xBEEF;
    f.moves[0] = {0, 300, 0x1234, 2};
    f.moves[4] = {7, 1, 2, 3};
    const QByteArray b = fx::pdFileBytes(f);
    ASSERT_EQ(b.size(), 234);                         // 138 + 0 + 48 + 18 + 30
    // The arguments are the probe count and the channel count. The nine start positions take 186
    // to 203 and moves follow from 204 in steps of 6, which puts moves[4] at 204 + 24 = 228.
    EXPECT_EQ(fx::pdMotionOffset(0, 2), 186);
    EXPECT_EQ(b.mid(130, 2), hex("0002"));
    EXPECT_EQ(b.mid(186, 2), hex("0201"));            // unit 1 LE
    EXPECT_EQ(b.mid(202, 2), hex("efbe"));            // unit 9 at 186 + 16
    EXPECT_EQ(b.mid(204, 6), hex("00" "2c01" "3412" "02")); // zero, y = 300, x, direction
    EXPECT_EQ(b.mid(228, 6), hex("07" "0100" "0200" "03"));

    // The VP form ends after the channel records, so its size equals the motion offset of the PD
    // form: 138 + 48 = 186.
    EXPECT_EQ(fx::pdFileBytes(fx::vpFile(f)).size(), 186); // VP: no motion part
}

TEST(PdBuilder, SeparatorFillAndCounts) {
    fx::PdFile f;
    // The fill character pads text fields on the right. Numeric fields keep their leading blanks
    // even with a zero fill, as the "   x" check further down shows.
    f.fill = '\0';
    f.decimalSeparator = '.';
    f.block = "B";
    f.channels[0].Probe_Delay = 12.5;
    // Setting num_channels overrides the count byte, which otherwise follows the vector's size. It
    // adds no records: the file stays at 216 bytes, so a header that disagrees with its contents
    // can be produced.
    f.num_channels = 5;                               // the count says 5, one record follows
    const QByteArray b = fx::pdFileBytes(f);
    EXPECT_EQ(b.mid(5, 10), QByteArray("B") + QByteArray(9, '\0'));
    EXPECT_EQ(b.at(131), char(5));
    EXPECT_EQ(b.mid(168 + 17, 4), QByteArray("12.5"));
    EXPECT_EQ(b.mid(138 + 17, 10), QByteArray("SN00001") + QByteArray(3, '\0'));

    // The text form wins over the numeric Probe_Delay, still 12.5 here, and is right-aligned in
    // the same four bytes. This puts a non-number into a numeric field without moving the fields
    // after it.
    f.channels[0].Probe_Delay_text = "x";
    f.part = "ABCDEFGHIJKLMNOP";                     // cut to 13
    const QByteArray c = fx::pdFileBytes(f);
    EXPECT_EQ(c.mid(168 + 17, 4), QByteArray("   x"));
    EXPECT_EQ(c.mid(17, 13), QByteArray("ABCDEFGHIJKLM"));
    EXPECT_EQ(c.size(), 216);
}

// ---- XML parameter and takt files ---------------------------------------------

TEST(PvzBuilder, RealFormat) {
    // Seven significant digits with trailing zeros dropped. 1234567.8 rounds to 1234568, while
    // 12345678 has eight integer digits and switches to 1.234568E7. On the small side 0.00002
    // stays plain and 0.0000015 becomes 1.5E-6.
    struct Case { double v; const char* text; } cases[] = {
        {0, "0"}, {12.5, "12.5"}, {3230, "3230"}, {-0.25, "-0.25"}, {0.1, "0.1"},
        {1.0 / 3.0, "0.3333333"}, {1234567.8, "1234568"}, {12345678, "1.234568E7"},
        {0.0000015, "1.5E-6"}, {0.00002, "0.00002"}, {100, "100"},
    };
    for (const Case& c : cases) EXPECT_EQ(fx::xmlReal(c.v), QString::fromLatin1(c.text)) << c.v;
    EXPECT_EQ(fx::xmlReal(12.5, QLatin1Char(',')), QStringLiteral("12,5"));
}

TEST(PvzBuilder, SmallScanExactText) {
    fx::PvzFile f;
    // XML names are case-sensitive, and files occur with both Id_takt and Id_Takt, so the spelling
    // is a setting of the fixture and is fixed here for the exact comparison.
    f.taktIdAttribute = "Id_takt";
    fx::PvzScan& s = f.scans[0];
    s.units.resize(1);
    s.units[0].position = 100;
    s.steps[0].coordinate_x = 10;
    s.steps[0].coordinate_y = 20;
    const QByteArray expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><data_PVZ><Scan num_scan=\"1234\">"
        "<orientation>1</orientation><note_rep></note_rep><remark_scan></remark_scan>"
        "<block>B1</block><part>SVAR 1</part><radius>500</radius><thickness>20</thickness>"
        "<ZERX>0</ZERX><ZERY>0</ZERY><num_moving_union_x>1</num_moving_union_x>"
        "<num_moving_union_y>3</num_moving_union_y><vel_moving_union_x>50</vel_moving_union_x>"
        "<vel_moving_union_y>10</vel_moving_union_y><step_length>5</step_length>"
        "<name_operator>NOVAK</name_operator><test_date_start>15.03.2021</test_date_start>"
        "<test_time_start>8:30:00</test_time_start><test_date_end>15.03.2021</test_date_end>"
        "<test_time_end>9:45:00</test_time_end>"
        "<start_position_unit><union num_moving_union=\"1\"><position>100</position>"
        "<moving_union>2</moving_union><offset_union>0</offset_union></union></start_position_unit>"
        "<takts><takt Id_takt=\"1\"><probe_ID>SN00001</probe_ID><angle>45</angle><offset_x>10</offset_x>"
        "<offset_y>0</offset_y><material_velocity>3230</material_velocity>"
        "<probe_direction>1</probe_direction><probe_surface>1</probe_surface></takt></takts>"
        "<move_parameters><Step num_step=\"0\"><coordinate_x>10</coordinate_x>"
        "<coordinate_y>20</coordinate_y><temperature_UT>20</temperature_UT>"
        "<humidity_UT>50</humidity_UT></Step></move_parameters></Scan></data_PVZ>";
    // One unbroken string, so element order, the absence of whitespace and the open-and-close form
    // of empty elements are all pinned. Unions and takts are numbered from 1, steps from 0.
    EXPECT_EQ(fx::pvzFileText(f), expected);
}

// Child element names of the element the reader stands on (consumes it).
QStringList childNames(QXmlStreamReader& r) {
    QStringList n;
    // readNextStartElement returns false at the parent's end tag, which ends the loop. Skipping
    // each child keeps its own descendants out of the list.
    while (r.readNextStartElement()) {
        n << r.name().toString();
        r.skipCurrentElement();
    }
    return n;
}

TEST(PvzBuilder, TreeShapeAndKindMarks) {
    fx::PvzFile f;
    f.scans.resize(2);
    f.scans[1].num_scan = "12";
    f.scans[1].orientation = "A";
    f.scans[1].note_rep = "x & y";
    f.scans[1].takts.clear();
    f.scans[1].steps.clear();
    const QByteArray text = fx::pvzFileText(f);
    EXPECT_LT(text.indexOf("PVZ") + 3, 80);            // the kind test looks at 80 bytes

    // The walk below depends on every branch consuming its element through to the end tag.
    // Otherwise the next readNextStartElement would descend into it and the list of children would
    // go wrong. The name is stored first because reading on changes it.
    QXmlStreamReader r(text);
    ASSERT_TRUE(r.readNextStartElement());
    EXPECT_EQ(r.name(), QStringLiteral("data_PVZ"));
    int scans = 0;
    while (r.readNextStartElement()) {
        ASSERT_EQ(r.name(), QStringLiteral("Scan"));
        QStringList kids;
        while (r.readNextStartElement()) {
            kids << r.name().toString();
            if (r.name() == QStringLiteral("start_position_unit")) {
                EXPECT_EQ(childNames(r), QStringList(6, QStringLiteral("union")));
            } else if (r.name() == QStringLiteral("note_rep")) {
                // The raw ampersand has to be escaped by the builder for this to parse. The reader
                // turns it back, so the comparison uses the plain text.
                EXPECT_EQ(r.readElementText(), scans == 1 ? QStringLiteral("x & y") : QString());
            } else if (r.name() == QStringLiteral("takts")) {
                EXPECT_EQ(childNames(r).size(), scans == 0 ? 1 : 0);  // empty container kept
            } else {
                r.skipCurrentElement();
            }
        }
        // Nineteen simple elements come before the three containers, hence indexes 19 to 21. The
        // second scan has no takts and no steps but must still give 22 children.
        ASSERT_EQ(kids.size(), 22);
        EXPECT_EQ(kids[0], QStringLiteral("orientation"));
        EXPECT_EQ(kids[19], QStringLiteral("start_position_unit"));
        EXPECT_EQ(kids[20], QStringLiteral("takts"));
        EXPECT_EQ(kids[21], QStringLiteral("move_parameters"));
        ++scans;
    }
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    EXPECT_EQ(scans, 2);
    // The scan text is number, dot, orientation. The note is appended after " - " only when there
    // is one, as the next line shows.
    EXPECT_EQ(fx::pvzScanText(f.scans[1]), QStringLiteral("12.A - x & y"));
    EXPECT_EQ(fx::pvzScanText(f.scans[0]), QStringLiteral("1234.1"));
}

TEST(PvzBuilder, RawOverridesAndCutChildren) {
    fx::PvzFile f;
    f.bom = true;
    fx::PvzScan& s = f.scans[0];
    s.hasNumScan = false;
    // A raw entry replaces the formatted value as it stands. An empty string counts as an entry
    // and gives an empty element, not the default radius.
    s.raw["radius"] = "";
    s.takts[0].raw["angle"] = "12,5";
    // Keeps the first three children, probe_ID, angle and offset_x, and then closes the element
    // properly. The file stays well-formed but lacks the later fields.
    s.takts[0].children = 3;
    const QByteArray text = fx::pvzFileText(f);
    EXPECT_TRUE(text.startsWith("\xEF\xBB\xBF<?xml"));
    EXPECT_TRUE(text.contains("<Scan><orientation>"));
    EXPECT_TRUE(text.contains("<radius></radius>"));
    EXPECT_TRUE(text.contains("<angle>12,5</angle><offset_x>10</offset_x></takt>"));

    // The same cut on the scan leaves orientation and note_rep only, so the containers vanish as
    // well.
    s.children = 2;
    EXPECT_TRUE(fx::pvzFileText(f).endsWith("<note_rep></note_rep></Scan></data_PVZ>"));

    fx::TaktFile t;
    t.takts[0].hasAttribute = false;
    // The padding goes between the declaration and the root element. It moves the root to 68, so
    // the word takts ends at 68 + 1 + 5 = 74, beyond the 70 bytes mentioned in the next test.
    t.afterDeclaration = QByteArray(30, ' ');
    const QByteArray tt = fx::taktFileText(t);
    EXPECT_EQ(tt.indexOf("<takts><takt><probe_ID>"), 38 + 30);  // declaration is 38 bytes
}

TEST(TaktBuilder, LocaleSeparatorAndAttribute) {
    fx::TaktFile t;
    t.takts[0].Id = "10";
    t.takts[0].angle = 12.5;
    t.takts[0].probe_surface = 3;
    const QByteArray text = fx::taktFileText(t);
    const QByteArray expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><takts><takt Id_Takt=\"10\">"
        "<probe_ID>SN00001</probe_ID><angle>12,5</angle><offset_x>10</offset_x><offset_y>0</offset_y>"
        "<material_velocity>3230</material_velocity><probe_direction>1</probe_direction>"
        "<probe_surface>3</probe_surface></takt></takts>";
    EXPECT_EQ(text, expected);
    // Without padding the word starts at 39, after the 38-byte declaration and the bracket, and
    // ends at 44.
    EXPECT_LE(text.indexOf("takts") + 5, 70);          // the kind test reads 70 bytes

    // The takt file defaults to a decimal comma and Id_Takt; both can be changed independently of
    // the values.
    t.decimalSeparator = QLatin1Char('.');
    t.taktIdAttribute = "Id_takt";
    EXPECT_TRUE(fx::taktFileText(t).contains("<takt Id_takt=\"10\"><probe_ID>SN00001</probe_ID><angle>12.5</angle>"));
}

// ---- example PD files -------------------------------------------------------

QByteArray readAll(const QString& path) {
    // A file that cannot be opened gives an empty array, so a missing file fails the size or
    // content checks of the caller.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(ExamplePdFiles, NamesFollowTheScanName) {
    // AB1234C.SCN: characters 3..6 are the scan number, 7 the orientation
    const fx::ExamplePdNames a = fx::examplePdNames("AB1234C.SCN");
    EXPECT_EQ(a.pdFile, QStringLiteral("PD1234.C"));
    EXPECT_EQ(a.scanText, QStringLiteral("1234.C"));
    // The parts are cut by position, not by meaning: characters 3 to 6 of "example_mp2" are "ampl"
    // and the seventh is "e". Letters are accepted as a number and their case is kept.
    const fx::ExamplePdNames e = fx::examplePdNames("example_mp2.scn");
    EXPECT_EQ(e.pdFile, QStringLiteral("PDampl.e"));
    EXPECT_EQ(e.xmlFile, QStringLiteral("PDampl_e.xml"));
    EXPECT_EQ(e.scanText, QStringLiteral("ampl.e"));
}

TEST(ExamplePdFiles, WrittenPair) {
    const QString dir = QStringLiteral(TEST_OUTPUT_DIR "/example_pd_files");
    // Output of an earlier run is removed first, so the checks cannot pass on stale files and the
    // writer has to create the directory itself.
    QDir(dir).removeRecursively();
    ASSERT_TRUE(fx::writeExamplePdFiles(dir));
    const QByteArray pd = readAll(dir + "/PD0202.B");
    ASSERT_EQ(pd.size(), 378);                        // 138 + 4*30 + 4*24 + 18 + 6
    EXPECT_EQ(pd.left(5), QByteArray("0202B"));       // the scan's number, then its orientation
    EXPECT_EQ(pd.mid(130, 2), hex("0404"));
    EXPECT_EQ(pd.mid(138 + 30, 3), QByteArray(" 45"));       // second probe's angle
    // Four probes end at 138 + 120 = 258, where the channels begin. The fourth starts at 258 + 72
    // = 330, and its first two bytes are the right-aligned probe number.
    EXPECT_EQ(pd.mid(258 + 3 * 24, 2), QByteArray(" 4"));    // fourth channel uses probe 4
    const QByteArray xml = readAll(dir + "/PD0202_B.xml");
    EXPECT_TRUE(xml.contains("<data_PVZ><Scan num_scan=\"0202\"><orientation>B</orientation>"
                             "<note_rep></note_rep>"));
    // The trailing blank in the pattern keeps the enclosing takts element out of the count.
    EXPECT_EQ(xml.count("<takt "), 4);
    // A start below 78 means the three letters end within the first 80 bytes.
    EXPECT_LT(xml.indexOf("PVZ"), 78);
}

}  // namespace
