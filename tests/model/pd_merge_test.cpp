// The merges of a PD file (fixed-width and XML) into an imported scan: the PD header,
// the combined header, the takt count, and refusals that leave the data set alone.
#include <gtest/gtest.h>

#include "errors.h"
#include "pd_builder.h"
#include "pd_test_support.h"
#include "pvz_builder.h"

using namespace pdtest;

namespace {

// Expected text of the takt count warning, which says that the parameters will be changed to the
// takts of the PD file. The tests compare it as a whole string, so wording and spacing have to
// match what the merge shows.
const QString kTaktWarning = QStringLiteral(
    "V souboru MP je jiný počet taktů než v souboru PD.Parametry budou změněny pro takty uvedené v souboru PD.");

// A PD file written byte by byte, with NUL bytes where the editor left fields empty:
// 2 probes, 3 channels, one move.
QByteArray handPdFile() {
    // The offsets in the comments below count from the start of the file. The header takes 138
    // bytes, a probe 30, a channel 24, the start position 18 and a move 6, so a field of the wrong
    // width shifts everything after it.
    QByteArray b;
    // The length is passed explicitly because a QByteArray built from a plain char pointer ends at
    // the first NUL, which would drop the padding and move the later fields.
    b += QByteArray("07\0\0", 4);                 // 0   num_sken: NULs become blanks -> "07  "
    b += '\0';                                    // 4   orientace: NUL becomes "1"
    b += QByteArray(12, '\0');                    // 5   block, space1 (not used)
    b += QByteArray("ROURA\0\0\0\0\0\0\0\0", 13);  // 17  part -> "ROURA" + 8 blanks
    b += " 300";                                  // 30  radius 300
    b += QByteArray(12, '\0');                    // 34  step length, date, time (not used)
    b += QByteArray("PETR\0\0\0\0\0\0", 10);       // 46  name 1 -> "PETR" + 6 blanks
    b += QByteArray(40, '\0');                    // 56  names 2..5 -> 10 blanks each
    b += "   -20";                                // 96  ZERX -20
    b += "3";                                     // 102 X on unit 3 -> Fast_axes 2
    // The field holds the digits that follow "0,", so "5" and seven NULs read as 0.5, not as 5.
    b += QByteArray("5\0\0\0\0\0\0\0", 8);         // 103 scale_x "0,5" -> 0.5
    b += "st";                                    // 111 X in degrees -> Size_X 1
    b += "  1.25";                                // 113 ZERY 1.25
    b += " ";                                     // 119 blank becomes "2" -> Slow_axes 1
    b += QByteArray(8, '\0');                     // 120 scale_y "0," -> 0 -> 1.0
    b += QByteArray(2, '\0');                     // 128 size_y -> Size_Y 0
    // The two counts are raw byte values, unlike the numbers around them, which are written as
    // text.
    b += '\x02';                                  // 130 two probes
    b += '\x03';                                  // 131 three channels
    b += QByteArray(6, '\0');                     // 132 space2, thickness (not used)
    // 138 probe 1: angle 45, xs 10, ys -4, c 3230, direction 4 (-x), surface 2, serial P1
    b += " 45  10  -432304" "2" + QByteArray("P1\0\0\0\0\0\0\0\0", 10) + QByteArray(3, '\0');
    // 168 probe 2: angle 0, c 5920, direction 3 (dropped: angle 0), surface NUL -> 1, serial P2
    b += "  0   0   05920" "3" + QByteArray("\0P2        ", 11) + QByteArray(3, '\0');
    // 198 channels: Sonda, DAC, Gain, Uroven, Zac_br, Delka_br (16 bytes), delay (4), extra (3)
    b += " 2" + QByteArray(15, ' ') + " 1.5" + "   ";           // takt 0: probe 2, delay 1.5
    // The literal is split before the 7 because "\07" would be read as one octal escape; the four
    // bytes have to be three NULs and the digit 7.
    b += " 1" + QByteArray(15, ' ') + QByteArray("\0\0\0" "7", 4) + "   ";  // takt 1: probe 1, delay 7
    // This delay uses a decimal comma while takt 0 uses a point, so both forms have to convert.
    b += " 1" + QByteArray(15, ' ') + "0,25" + "   ";           // takt 2: probe 1, delay 0.25
    // 270 start position, then one move: zero, y = 0x0028 = 40, x = 0x012C = 300, trip
    b += QByteArray(18, '\0');
    // Coordinates are 16-bit with the low byte first and y before x: 28 00 is 40, and 2C 01 is
    // 0x012C = 300.
    b += QByteArray("\x00\x28\x00\x2C\x01\x00", 6);
    return b;
}

// Runs one fixed-width merge from start to end. NactiPD1 takes no arguments, so the file has to be
// written and chosen first. A refusal leaves here as an exception, which the tests for damaged
// files catch.
void mergeBinary(const QByteArray& bytes) {
    TempFiles tmp;
    tmp.write(QStringLiteral("PD0007"), bytes);
    choosePd(tmp, QStringLiteral("PD0007"));
    NactiPD1();
}

// The XML counterpart of mergeBinary. An XML file can hold several scans, so the choice also needs
// scanText, the text that identifies one of them, such as "12.A - x" for number, orientation and
// note.
void mergeXml(const QByteArray& xml, const QString& scanText) {
    TempFiles tmp;
    tmp.write(QStringLiteral("parametry.xml"), xml);
    choosePd(tmp, QStringLiteral("parametry.xml"), scanText);
    NactiPD2();
}

}  // namespace

// Follows known bytes through both results of the merge: Offset3, the header as read from the PD
// file, and Offset4, the header combined with the imported scan. The bytes are written by hand so
// that the expected values don't depend on the pd_builder.h helpers.
TEST(PdMerge, HandWrittenPdFileGivesTheCombinedHeader) {
    resetWorld();
    const QByteArray bytes = handPdFile();
    // Header, 2 probes of 30, 3 channels of 24, start position and one move make 294 bytes. The
    // check stops the test here if an edit to the bytes breaks the layout, before misleading field
    // errors appear.
    ASSERT_EQ(bytes.size(), 138 + 60 + 72 + 18 + 6);
    VM_Rec& vm = importedScan(1, 3);
    mergeBinary(bytes);
    EXPECT_TRUE(recordingUi().messages.empty());  // 3 takts in both
    // The global work buffers have to be empty again after a successful merge; the tests for
    // refusals ask the same of PPD1_Data.
    EXPECT_TRUE(PPD1_Data.empty());
    EXPECT_TRUE(DPD1_Data.empty());
    // Probe number of each takt in file order. The numbers count from 1, as in the file, so 2
    // means the second probe record.
    EXPECT_EQ(Sondy_PD1, (std::vector<uint16_t>{2, 1, 1}));

    EXPECT_TRUE(vm.Offset0.Data);
    EXPECT_EQ(vm.Offset0.NAME_PD, QStringLiteral("PD0007"));
    const PD_File_Header_Rec& pd = vm.Offset3;
    EXPECT_TRUE(pd.Data);
    EXPECT_EQ(pd.Num_scan, QStringLiteral("07  "));
    EXPECT_EQ(pd.Orientation, QStringLiteral("1"));
    EXPECT_EQ(pd.Part, QStringLiteral("ROURA        "));
    EXPECT_EQ(pd.Name_staff[0], QStringLiteral("PETR      "));
    EXPECT_EQ(pd.Name_staff[4], QString(10, QLatin1Char(' ')));
    EXPECT_EQ(pd.PD_Num_Channels, 3);

    // From here on the combined header is checked: the values of the PD file laid over those the
    // scan already had.
    const VM_Header_Rec& h = vm.Offset4;
    EXPECT_EQ(h.Num_scan, QStringLiteral("07  "));
    EXPECT_EQ(h.Orientation, QStringLiteral("1"));
    EXPECT_EQ(h.Part, QStringLiteral("ROURA        "));
    EXPECT_EQ(h.Note_PD, QString());
    EXPECT_EQ(h.Name_staff[0], QStringLiteral("PETR      "));
    EXPECT_EQ(h.Name_staff[5], QStringLiteral("šestý"));  // beyond the PD file's five
    EXPECT_EQ(h.Temperature_UT, 0.0f);
    EXPECT_EQ(h.VM_Num_Channels, 3);
    ASSERT_EQ(h.VM_Channels_Data_Block.size(), 3u);
    // One row per takt, not per probe: a channel record names its probe, and the merge copies that
    // probe's angle, velocity, offsets, direction and surface into the takt. Takt 0 therefore
    // carries the values of the second probe record.
    struct Takt {
        const char* id;
        float angle, c, delay, xs, ys;
        int direction, surface;
    } expected[] = {
        {"P2        ", 0, 5920, 1.5f, 0, 0, 0, 1},     // angle 0: no direction
        {"P1        ", 45, 3230, 7.0f, 10, -4, 4, 2},  // same probe as takt 2...
        {"P1        ", 45, 3230, 0.25f, 10, -4, 4, 2},  // ...with its own delay
    };
    for (size_t t = 0; t < 3; ++t) {
        const VM_Channels_data_block_Rec& b = h.VM_Channels_Data_Block[t];
        EXPECT_EQ(b.Probe_id, QString::fromLatin1(expected[t].id)) << t;
        EXPECT_EQ(b.Angle, expected[t].angle) << t;
        EXPECT_EQ(b.Material_velocity, expected[t].c) << t;
        EXPECT_EQ(b.Probe_dilay, expected[t].delay) << t;  // a MICROPLUS I scan takes the PD delays
        EXPECT_EQ(b.Offset_X, expected[t].xs) << t;
        EXPECT_EQ(b.Offset_Y, expected[t].ys) << t;
        EXPECT_EQ(b.Probe_direction, expected[t].direction) << t;
        EXPECT_EQ(b.Probe_surface, expected[t].surface) << t;
        // The imported scan numbers its takts through this field, 50, 51, 52, so the check also
        // shows that the blocks keep their order.
        EXPECT_EQ(b.Digi_freq, float(50 + t)) << t;  // not touched
    }
    // ZERX to Slow_axes come from the header bytes and the first move: x = 300 and y = 40 become
    // the coordinates, and the empty scale_y gives 1.0 rather than 0.
    EXPECT_EQ(h.ZERX, -20.0f);
    EXPECT_EQ(h.Radius_X, 300.0f);
    EXPECT_EQ(h.Size_X, 1);
    EXPECT_EQ(h.Scale_X, 0.5f);
    EXPECT_EQ(h.Coordinate_x, 300.0f);
    EXPECT_EQ(h.ZERY, 1.25f);
    EXPECT_EQ(h.Radius_Y, 0.0f);
    EXPECT_EQ(h.Size_Y, 0);
    EXPECT_EQ(h.Scale_Y, 1.0f);
    EXPECT_EQ(h.Coordinate_y, 40.0f);
    EXPECT_EQ(h.Fast_axes, 2);
    EXPECT_EQ(h.Slow_axes, 1);
    // The takts keep their data.
    ASSERT_EQ(vm.Offset8->Peak_Channels.size(), 3u);
    // The scan's amplitude vectors differ in length by takt, 11 for takt 1 and 12 for takt 2, so
    // the size alone tells whose data this is.
    EXPECT_EQ(vm.Offset8->Peak_Channels[2].OR_Amplitude.size(), 12u);
}

// The same PD file merged into a scan of the other generation. Only the delays are treated
// differently: the PD header still records 7.0 for takt 1, while the combined header stays at the
// scan's 0.2 and yet takes the angle 45 from the PD probe.
TEST(PdMerge, MicroplusIIScanKeepsItsProbeDelays) {
    resetWorld();
    VM_Rec& vm = importedScan(2, 3);
    mergeBinary(handPdFile());
    EXPECT_EQ(vm.Offset3.PD_Channels_Data_Block[1].Probe_dilay, 7.0f);
    EXPECT_EQ(vm.Offset4.VM_Channels_Data_Block[0].Probe_dilay, 0.1f);
    EXPECT_EQ(vm.Offset4.VM_Channels_Data_Block[1].Probe_dilay, 0.2f);
    EXPECT_EQ(vm.Offset4.VM_Channels_Data_Block[1].Angle, 45.0f);
}

TEST(PdMerge, AxesScalesAndUnitsFromTheFixedWidthFile) {
    // A row pairs raw field text with the expected result. An axis is the unit digit minus 1, and
    // results outside 0 to 2 become 3: "3" gives 2, while "5" and "9" both give 3. The scale is
    // read as digits after "0,", so "25000000" is 0.25, and a scale of zero or blanks becomes 1.0.
    struct Case {
        QByteArray unitX, unitY, scaleX, sizeX;
        int fast, slow;
        float scale;
        int size;
    } cases[] = {
        {"1", "2", "50000000", "mm", 0, 1, 0.5f, 0},
        {"2", "3", "25000000", "st", 1, 2, 0.25f, 1},
        {"0", "5", "        ", "  ", 3, 3, 1.0f, 0},  // digit 0: 0 - 1 wraps in a byte, then 3
        {"4", "9", "00000000", "ST", 3, 3, 1.0f, 0},  // only "st" is degrees
        {" ", "1", "1       ", "s ", 0, 0, 0.1f, 0},  // a blank unit is "1"
    };
    for (const Case& c : cases) {
        // The world is rebuilt for each row so that values left by the previous merge can't
        // satisfy the next one.
        resetWorld();
        VM_Rec& vm = importedScan(1, 1);
        fx::PdFile f;
        f.num_moving_union_x = c.unitX;
        f.num_moving_union_y = c.unitY;
        f.scale_x = c.scaleX;
        f.size_x = c.sizeX;
        // The fields run zero, y, x, trip, so the first move means x = 33 and y = 17. The second
        // move has 99 in both, which would show up if the merge took the last move instead.
        f.moves = {fx::PdMove{0, 17, 33, 0}, fx::PdMove{0, 99, 99, 1}};
        mergeBinary(fx::pdFileBytes(f));
        EXPECT_EQ(vm.Offset4.Fast_axes, c.fast) << c.unitX.constData();
        EXPECT_EQ(vm.Offset4.Slow_axes, c.slow) << c.unitY.constData();
        EXPECT_EQ(vm.Offset4.Scale_X, c.scale) << c.scaleX.constData();
        EXPECT_EQ(vm.Offset4.Size_X, c.size) << c.sizeX.constData();
        // The first move gives the scan start.
        EXPECT_EQ(vm.Offset4.Coordinate_x, 33.0f);
        EXPECT_EQ(vm.Offset4.Coordinate_y, 17.0f);
    }
    // Without moves the start is a move of zeros.
    resetWorld();
    VM_Rec& vm = importedScan(1, 1);
    // A start value other than zero, so that the 0 expected below proves the merge wrote the field
    // and didn't just leave it alone.
    vm.Offset4.Coordinate_x = 5;
    fx::PdFile f;
    f.moves.clear();
    mergeBinary(fx::pdFileBytes(f));
    EXPECT_EQ(vm.Offset4.Coordinate_x, 0.0f);
    EXPECT_EQ(vm.Offset4.Coordinate_y, 0.0f);
}

// The PD file decides the takt count. With 3 takts in the scan and 2 in the file, the last takt is
// dropped from the header blocks and from the peak data alike, since both are indexed by takt and
// have to stay the same length.
TEST(PdMerge, FewerTaktsInThePdFile) {
    resetWorld();
    VM_Rec& vm = importedScan(1, 3);
    fx::PdFile f;
    f.channels.assign(2, fx::PdChannel{});
    mergeBinary(fx::pdFileBytes(f));
    ASSERT_EQ(recordingUi().messages.size(), 1u);
    EXPECT_EQ(lastMessage(), kTaktWarning);
    EXPECT_EQ(recordingUi().messages[0].kind, MessageKind::Information);
    EXPECT_EQ(vm.Offset3.PD_Num_Channels, 2);
    EXPECT_EQ(vm.Offset4.VM_Num_Channels, 2);
    EXPECT_EQ(vm.Offset4.VM_Channels_Data_Block.size(), 2u);
    ASSERT_EQ(vm.Offset8->Peak_Channels.size(), 2u);
    EXPECT_EQ(vm.Offset8->Peak_Channels[1].OR_Amplitude.size(), 11u);  // kept
    // Channel_Show is an index from 0, so after the cut to two takts the highest valid value is 1.
    EXPECT_EQ(vm.Offset1.Channel_Show, 1);  // was takt 2, which is gone
}

// The opposite case: 2 takts grow to 4. Existing takts keep their scan values, and the added ones
// get zeroed blocks filled with the PD parameters, plus empty peak channels whose Ma_Data is
// false.
TEST(PdMerge, MoreTaktsInThePdFile) {
    resetWorld();
    VM_Rec& vm = importedScan(1, 2);
    fx::PdFile f;
    f.channels.assign(4, fx::PdChannel{});
    mergeBinary(fx::pdFileBytes(f));
    EXPECT_EQ(lastMessage(), kTaktWarning);
    EXPECT_EQ(vm.Offset4.VM_Num_Channels, 4);
    ASSERT_EQ(vm.Offset4.VM_Channels_Data_Block.size(), 4u);
    // Takt 1 existed before the merge, so it keeps its 51 while its PD fields are replaced.
    EXPECT_EQ(vm.Offset4.VM_Channels_Data_Block[1].Digi_freq, 51.0f);
    EXPECT_EQ(vm.Offset4.VM_Channels_Data_Block[3].Digi_freq, 0.0f);  // a new block starts from zero
    EXPECT_EQ(vm.Offset4.VM_Channels_Data_Block[3].Probe_id, QStringLiteral("SN00001   "));
    EXPECT_EQ(vm.Offset4.VM_Channels_Data_Block[3].Probe_dilay, 1.5f);
    ASSERT_EQ(vm.Offset8->Peak_Channels.size(), 4u);
    EXPECT_TRUE(vm.Offset8->Peak_Channels[1].Ma_Data);
    EXPECT_FALSE(vm.Offset8->Peak_Channels[3].Ma_Data);
    EXPECT_TRUE(vm.Offset8->Peak_Channels[3].OR_Amplitude.empty());
}

// Each case damages one field of an otherwise valid file. The merge has to throw FileFormatError
// with a message that names the problem, and it must do so before it touches the scan or shows the
// takt warning.
TEST(PdMerge, DamagedFixedWidthFilesAreRefusedAndChangeNothing) {
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* inMessage;
    };
    std::vector<Case> cases;
    // Builds a valid file with 2 probes and 3 channels, then lets the case spoil it. The two
    // probes matter for "probe 3 of 2": valid probe numbers here are 1 and 2, so 0 and 3 fall just
    // outside on either side.
    auto file = [](auto change) {
        fx::PdFile f;
        f.probes.assign(2, fx::PdProbe{});
        f.channels.assign(3, fx::PdChannel{});
        change(f);
        return fx::pdFileBytes(f);
    };
    cases.push_back({"probe 0", file([](fx::PdFile& f) { f.channels[1].Sonda = "0"; }), "sondu 0"});
    cases.push_back({"probe 3 of 2", file([](fx::PdFile& f) { f.channels[2].Sonda = "3"; }), "sondu 3"});
    cases.push_back({"blank probe", file([](fx::PdFile& f) { f.channels[0].Sonda = "  "; }), "Sonda"});
    cases.push_back({"probe 1x", file([](fx::PdFile& f) { f.channels[0].Sonda = "1x"; }), "Sonda"});
    cases.push_back({"radius text", file([](fx::PdFile& f) { f.radius = "ab"; }), "radius"});
    cases.push_back({"velocity 3.2.", file([](fx::PdFile& f) { f.probes[0].c = "3.2."; }), "„3.2.“"});
    cases.push_back({"direction x", file([](fx::PdFile& f) { f.probes[0].Smer = "x"; }), "Smer"});
    cases.push_back({"33 takts", file([](fx::PdFile& f) { f.num_channels = 33; }), "nejvýše 32"});
    // A file cut in the header: the blank numbers no longer convert.
    cases.push_back({"cut at 30", fx::pdFileBytes(fx::PdFile{}).left(30), "ZERX"});
    for (const Case& c : cases) {
        resetWorld();
        VM_Rec& vm = importedScan(1, 2);  // a takt count that differs: no warning may come first
        // The fingerprint stands for the state of the whole record; comparing it before and after
        // the call replaces a check of each field.
        const QString before = fingerprint(vm);
        try {
            mergeBinary(c.bytes);
            // ADD_FAILURE records the failure without leaving the test, so the state checks below
            // still run for a file that was wrongly accepted.
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const FileFormatError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.inMessage)))
                << c.name << ": " << e.message().toStdString();
        }
        EXPECT_EQ(fingerprint(vm), before) << c.name;
        EXPECT_TRUE(recordingUi().messages.empty()) << c.name;
        // The work buffer also has to be empty on the path where the merge throws, or data of a
        // refused file would remain for the next merge.
        EXPECT_TRUE(PPD1_Data.empty()) << c.name;
    }
}

// Both files are valid, so the missing scan is the sole reason for doing nothing. The merges
// return quietly in this case: no exception, no message.
TEST(PdMerge, NothingHappensWithoutAScan) {
    resetWorld();
    VM_Rec& vm = aktualniVM();
    const QString before = fingerprint(vm);
    mergeBinary(handPdFile());
    mergeXml(fx::pvzFileText(fx::PvzFile{}), QStringLiteral("1234.1"));
    EXPECT_EQ(fingerprint(vm), before);
    EXPECT_TRUE(recordingUi().messages.empty());
}

// Neither file is written, only chosen. The error type matters: a file that can't be read gives
// FileIoError, while one with bad content gives FileFormatError.
TEST(PdMerge, MissingPdFileIsAnIoErrorAndChangesNothing) {
    resetWorld();
    VM_Rec& vm = importedScan(1, 2);
    const QString before = fingerprint(vm);
    TempFiles tmp;
    choosePd(tmp, QStringLiteral("PDneni"));
    EXPECT_THROW(NactiPD1(), FileIoError);
    choosePd(tmp, QStringLiteral("neni.xml"), QStringLiteral("1"));
    EXPECT_THROW(NactiPD2(), FileIoError);
    EXPECT_EQ(fingerprint(vm), before);
}

// ---------------------------------------------------------------- XML merge

TEST(PdMerge, HandWrittenXmlScanGivesTheCombinedHeader) {
    // Two scans; the second is chosen by its text "12.A - x". Its X axis runs on unit 2
    // (degrees), whose moving_union 4 gives the scale 1/4; Y runs on unit 4 (mm).
    const QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><data_PVZ>"
        "<Scan num_scan=\"12\"><orientation>B</orientation><note_rep/><remark_scan/><block/><part/>"
        "<radius/><thickness/><ZERX/><ZERY/><num_moving_union_x>1</num_moving_union_x>"
        "<num_moving_union_y>1</num_moving_union_y><vel_moving_union_x/><vel_moving_union_y/><step_length/>"
        "<name_operator/><test_date_start/><test_time_start/><test_date_end/><test_time_end/>"
        "<start_position_unit><union num_moving_union=\"1\"><position/><moving_union/><offset_union/></union>"
        "<union num_moving_union=\"2\"><position/><moving_union/><offset_union/></union>"
        "<union num_moving_union=\"3\"><position/><moving_union/><offset_union/></union>"
        "<union num_moving_union=\"4\"><position/><moving_union/><offset_union/></union>"
        "<union num_moving_union=\"5\"><position/><moving_union/><offset_union/></union>"
        "<union num_moving_union=\"6\"><position/><moving_union/><offset_union/></union>"
        "</start_position_unit><takts/><move_parameters/></Scan>"
        "<Scan num_scan=\"12\">"
        "<orientation>A</orientation><note_rep>x</note_rep><remark_scan>svar č. 3</remark_scan>"
        "<block>B2</block><part>POTRUBI-DLOUHE</part>"  // part is cut to 10: "POTRUBI-DL"
        "<radius>406.5</radius><thickness>25</thickness><ZERX>-3.5</ZERX><ZERY>12</ZERY>"
        "<num_moving_union_x>2</num_moving_union_x><num_moving_union_y>4</num_moving_union_y>"
        "<vel_moving_union_x>1</vel_moving_union_x><vel_moving_union_y>1</vel_moving_union_y>"
        "<step_length>2</step_length><name_operator>Jiří</name_operator>"
        "<test_date_start>15.03.2021</test_date_start><test_time_start>8:30:00</test_time_start>"
        "<test_date_end>15.03.2021</test_date_end><test_time_end>9:00:00</test_time_end>"
        "<start_position_unit>"
        "<union num_moving_union=\"1\"><position>1</position><moving_union>8</moving_union><offset_union>0</offset_union></union>"
        "<union num_moving_union=\"2\"><position>90</position><moving_union>4</moving_union><offset_union>0</offset_union></union>"
        "<union num_moving_union=\"3\"><position>3</position><moving_union>2</moving_union><offset_union>0</offset_union></union>"
        "<union num_moving_union=\"4\"><position>-7.5</position><moving_union>0.5</moving_union><offset_union>0</offset_union></union>"
        "<union num_moving_union=\"5\"><position>5</position><moving_union>1</moving_union><offset_union>0</offset_union></union>"
        "<union num_moving_union=\"6\"><position>6</position><moving_union>1</moving_union><offset_union>0</offset_union></union>"
        "</start_position_unit><takts>"
        "<takt Id_takt=\"1\"><probe_ID>S-1</probe_ID><angle>60</angle><offset_x>5</offset_x><offset_y>-2</offset_y>"
        "<material_velocity>3250</material_velocity><probe_direction>2</probe_direction><probe_surface>3</probe_surface></takt>"
        "<takt Id_takt=\"2\"><probe_ID>S-2</probe_ID><angle>0</angle><offset_x/><offset_y/>"
        "<material_velocity>5920</material_velocity><probe_direction>4</probe_direction><probe_surface>1</probe_surface></takt>"
        "</takts><move_parameters>"
        "<Step num_step=\"1\"><coordinate_x>0</coordinate_x><coordinate_y>0</coordinate_y>"
        "<temperature_UT>21.5</temperature_UT><humidity_UT>40</humidity_UT></Step>"
        "<Step num_step=\"2\"><coordinate_x>0</coordinate_x><coordinate_y>0</coordinate_y>"
        "<temperature_UT>30</temperature_UT><humidity_UT>90</humidity_UT></Step>"
        "</move_parameters></Scan></data_PVZ>";
    // Both scans in the file have number 12 and differ in orientation, B against A, so a merge
    // that matched by number alone would take the first, nearly empty one.
    resetWorld();
    VM_Rec& vm = importedScan(1, 2);
    // Put into the PD header before the merge. The format has a single operator name, so the merge
    // writes entry 0 and this older entry has to reach the combined header unchanged.
    vm.Offset3.Name_staff[1] = QStringLiteral("z dřívějška");
    mergeXml(xml, QStringLiteral("12.A - x"));
    EXPECT_TRUE(recordingUi().messages.empty());
    EXPECT_TRUE(PPD2_Data.empty());
    EXPECT_EQ(vm.Offset0.NAME_PD, QStringLiteral("parametry.xml"));
    const VM_Header_Rec& h = vm.Offset4;
    EXPECT_EQ(h.Num_scan, QStringLiteral("12"));
    EXPECT_EQ(h.Orientation, QStringLiteral("A"));
    // The note comes from remark_scan; note_rep, here "x", serves as part of the text that
    // identifies the scan.
    EXPECT_EQ(h.Note_PD, QStringLiteral("svar č. 3"));
    EXPECT_EQ(h.Part, QStringLiteral("POTRUBI-DL"));
    EXPECT_EQ(h.Name_staff[0], QStringLiteral("Jiří"));
    EXPECT_EQ(h.Name_staff[1], QStringLiteral("z dřívějška"));  // the other four are not changed
    EXPECT_EQ(h.Temperature_UT, 21.5f);  // from the first step
    EXPECT_EQ(h.Humidity_UT, 40.0f);
    EXPECT_EQ(h.VM_Num_Channels, 2);
    const auto& b = h.VM_Channels_Data_Block;
    // Unlike in the fixed-width format, the probe id isn't padded to ten characters.
    EXPECT_EQ(b[0].Probe_id, QStringLiteral("S-1"));
    EXPECT_EQ(b[0].Angle, 60.0f);
    EXPECT_EQ(b[0].Material_velocity, 3250.0f);
    EXPECT_EQ(b[0].Offset_X, 5.0f);
    EXPECT_EQ(b[0].Offset_Y, -2.0f);
    EXPECT_EQ(b[0].Probe_direction, 2);
    EXPECT_EQ(b[0].Probe_surface, 3);
    EXPECT_EQ(b[1].Probe_direction, 0);  // angle 0
    // The offset tags of the second takt are empty, and an empty number is read as 0 instead of
    // being refused.
    EXPECT_EQ(b[1].Offset_X, 0.0f);
    // No probe delay in this format: the scan's own stay, even for a MICROPLUS I scan.
    EXPECT_EQ(b[0].Probe_dilay, 0.1f);
    EXPECT_EQ(b[1].Probe_dilay, 0.2f);
    EXPECT_EQ(h.ZERX, -3.5f);
    EXPECT_EQ(h.Radius_X, 406.5f);
    EXPECT_EQ(h.ZERY, 12.0f);
    EXPECT_EQ(h.Radius_Y, 0.0f);
    // Axis X follows num_moving_union_x = 2, so unit, scale and start position are taken from the
    // second union element. The six elements have different positions, so reading a neighbour
    // would give 1 or 3 instead of 90.
    EXPECT_EQ(h.Size_X, 1);           // unit 2: degrees
    EXPECT_EQ(h.Scale_X, 0.25f);      // 1 / 4
    EXPECT_EQ(h.Coordinate_x, 90.0f);
    EXPECT_EQ(h.Size_Y, 0);           // unit 4: mm
    EXPECT_EQ(h.Scale_Y, 2.0f);       // 1 / 0.5
    EXPECT_EQ(h.Coordinate_y, -7.5f);
    EXPECT_EQ(h.Fast_axes, 1);        // unit 2 - 1
    EXPECT_EQ(h.Slow_axes, 3);        // unit 4 - 1
}

// Merges files with 0, 1, 3 and 5 takts into a scan of 3. The equal count must stay silent, and
// the others warn once. In all four cases the PD blocks, the combined blocks and the peak channels
// must end with the same length.
TEST(PdMerge, XmlTaktCountInBothDirections) {
    for (int takts : {0, 1, 3, 5}) {
        resetWorld();
        VM_Rec& vm = importedScan(2, 3);
        fx::PvzFile f;
        f.taktIdAttribute = QStringLiteral("Id_takt");
        f.scans[0].takts.assign(size_t(takts), fx::PvzTakt{});
        mergeXml(fx::pvzFileText(f), fx::pvzScanText(f.scans[0]));
        EXPECT_EQ(recordingUi().messages.size(), takts == 3 ? 0u : 1u) << takts;
        if (takts != 3) {
            EXPECT_EQ(lastMessage(), kTaktWarning);
        }
        EXPECT_EQ(vm.Offset3.PD_Num_Channels, takts);
        EXPECT_EQ(vm.Offset3.PD_Channels_Data_Block.size(), size_t(takts));
        EXPECT_EQ(vm.Offset4.VM_Num_Channels, takts);
        EXPECT_EQ(vm.Offset4.VM_Channels_Data_Block.size(), size_t(takts));
        EXPECT_EQ(vm.Offset8->Peak_Channels.size(), size_t(takts));
        // The scan starts with takt index 2 shown. Growing to 5 leaves it at 2, cutting to 1 moves
        // it to 0, and with no takts left it becomes -1, meaning that no takt is shown.
        EXPECT_EQ(vm.Offset1.Channel_Show, std::min(takts, 3) - 1);
        if (takts == 5) {
            EXPECT_FALSE(vm.Offset8->Peak_Channels[4].Ma_Data);
            // The XML has no delay to offer and an added takt has no earlier value to keep, so it
            // stays at zero, whereas the angle is filled in from the file.
            EXPECT_EQ(vm.Offset4.VM_Channels_Data_Block[4].Probe_dilay, 0.0f);
            EXPECT_EQ(vm.Offset4.VM_Channels_Data_Block[4].Angle, 45.0f);
        }
    }
}

TEST(PdMerge, XmlScanWithoutStepsHasNoTemperature) {
    resetWorld();
    VM_Rec& vm = importedScan(1, 1);
    // Set beforehand so that the 0 below shows an overwrite: without steps the merge clears the
    // temperature instead of keeping the scan's value.
    vm.Offset4.Temperature_UT = 33;
    fx::PvzFile f;
    f.scans[0].steps.clear();
    mergeXml(fx::pvzFileText(f), fx::pvzScanText(f.scans[0]));
    EXPECT_EQ(vm.Offset4.Temperature_UT, 0.0f);
    EXPECT_EQ(vm.Offset4.Humidity_UT, 0.0f);
}

TEST(PdMerge, XmlScaleOfZeroIsOne) {
    resetWorld();
    VM_Rec& vm = importedScan(1, 1);
    fx::PvzFile f;
    // The scale is 1 / moving_union, so zero would mean a division by zero; the merge uses 1.0 for
    // it. The vector counts from 0, so units[0] is unit 1.
    f.scans[0].units[0].moving_union = 0;  // X on unit 1
    mergeXml(fx::pvzFileText(f), fx::pvzScanText(f.scans[0]));
    EXPECT_EQ(vm.Offset4.Scale_X, 1.0f);
    EXPECT_EQ(vm.Offset4.Scale_Y, 0.5f);  // unit 3, moving_union 2
}

// A choice that matches no scan isn't treated as a damaged file: the merge returns without an
// exception or a message, and the record stays as it was.
TEST(PdMerge, XmlChoiceNotInTheFileChangesNothing) {
    resetWorld();
    VM_Rec& vm = importedScan(1, 2);
    const QString before = fingerprint(vm);
    mergeXml(fx::pvzFileText(fx::PvzFile{}), QStringLiteral("9999.1"));
    EXPECT_EQ(fingerprint(vm), before);
    EXPECT_TRUE(recordingUi().messages.empty());
}

// The XML version of the refusal test. The builder normally writes valid scans; raw replaces the
// text of a tag, and children sets how many child elements are written.
TEST(PdMerge, DamagedXmlFilesAreRefusedAndChangeNothing) {
    struct Case {
        const char* name;
        fx::PvzFile file;
        const char* inMessage;
    };
    std::vector<Case> cases;
    auto file = [](auto change) {
        fx::PvzFile f;
        change(f.scans[0]);
        return f;
    };
    cases.push_back({"unit 0", file([](fx::PvzScan& s) { s.num_moving_union_x = 0; }), "1 až 6"});
    cases.push_back({"unit 7", file([](fx::PvzScan& s) { s.num_moving_union_y = 7; }), "1 až 6"});
    // An empty unit passes the number conversion and then fails the range check, so the message
    // speaks of 1 to 6. The text "x" in the next case fails the conversion itself, and the message
    // names the tag.
    cases.push_back({"unit empty", file([](fx::PvzScan& s) { s.raw[QStringLiteral("num_moving_union_x")] = ""; }),
                     "1 až 6"});
    cases.push_back({"unit text", file([](fx::PvzScan& s) { s.raw[QStringLiteral("num_moving_union_x")] = "x"; }),
                     "num_moving_union_x"});
    cases.push_back({"33 takts", file([](fx::PvzScan& s) { s.takts.assign(33, fx::PvzTakt{}); }), "nejvýše 32"});
    cases.push_back({"five units", file([](fx::PvzScan& s) { s.units.resize(5); }), "start_position_unit"});
    // A complete Scan has 22 child elements and a takt has 7, as in the hand-written XML above, so
    // 21 here and 6 in the next case are each one short.
    cases.push_back({"21 children", file([](fx::PvzScan& s) { s.children = 21; }), "Scan"});
    cases.push_back({"takt of 6", file([](fx::PvzScan& s) { s.takts[0].children = 6; }), "takt"});
    cases.push_back({"radius text", file([](fx::PvzScan& s) { s.raw[QStringLiteral("radius")] = "velký"; }), "radius"});
    // Correct in form, but the day doesn't exist, so a check of the pattern alone wouldn't catch
    // it.
    cases.push_back({"bad date", file([](fx::PvzScan& s) { s.test_date_start = "31.02.2021"; }), "datum"});
    cases.push_back({"no step number", file([](fx::PvzScan& s) { s.steps[0].num_step = "x"; }), "num_step"});
    for (Case& c : cases) {
        resetWorld();
        VM_Rec& vm = importedScan(1, 2);
        const QString before = fingerprint(vm);
        c.file.taktIdAttribute = QStringLiteral("Id_takt");
        try {
            // The choice text is made from the damaged scan itself, so the scan is found and its
            // content examined. A text that didn't match would end in the silent return tested
            // above, not in a refusal.
            mergeXml(fx::pvzFileText(c.file), fx::pvzScanText(c.file.scans[0]));
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const FileFormatError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.inMessage)))
                << c.name << ": " << e.message().toStdString();
        }
        EXPECT_EQ(fingerprint(vm), before) << c.name;
        EXPECT_TRUE(recordingUi().messages.empty()) << c.name;
        EXPECT_TRUE(PPD2_Data.empty()) << c.name;
    }
    // Not XML at all.
    resetWorld();
    VM_Rec& vm = importedScan(1, 2);
    const QString before = fingerprint(vm);
    // Neither element is closed, so the parser fails before any scan can be looked up.
    EXPECT_THROW(mergeXml("<data_PVZ><Scan>", QStringLiteral("1")), FileFormatError);
    EXPECT_EQ(fingerprint(vm), before);
}

// ---------------------------------------------------------------- vmdump scan --pd

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "mp1_builder.h"
#include "vmdump_runner.h"

namespace {
// The output as JSON; what it printed otherwise (for a failure message) in `raw`.
QJsonObject runVmdump(const QStringList& args, int* exitCode, QByteArray* raw = nullptr) {
    // Runs the command line tool and hands back its exit code separately from its output, so that
    // a test can check refusals as well as successful runs.
    const VmdumpRun r = runVmdumpTool(args);
    *exitCode = r.exitCode;
    // Cut to 400 bytes per stream, since the JSON of a scan would swamp the failure message.
    if (raw) *raw = r.out.left(400) + r.err.left(400);
    return r.json();
}
}  // namespace

// Tests the merge through the tool, from a scan file on disk to the printed JSON. The same --pd
// option takes both formats. Each run imports the scan again, so the takts added by the first
// merge aren't there for the second.
TEST(PdMerge, VmdumpScanMergesThePdFileByItsKind) {
    TempFiles tmp;
    const QString scan = tmp.folder() + QStringLiteral("XY0042A.SCN");
    fx::mp1::Scan mp = fx::mp1::withFFFFAxialWord();  // two takts with peaks
    mp.file_id = "MICROPLUS V5.0";
    ASSERT_TRUE(fx::mp1::save(mp, scan));

    // Fixed-width PD file with three takts: the warning, and the third takt empty.
    fx::PdFile pd;
    // The scan has two takts, so a third one triggers the warning and appears without peak data.
    pd.channels.assign(3, fx::PdChannel{});
    const QString pdPath = tmp.write(QStringLiteral("PD0042"), fx::pdFileBytes(pd));
    int rc = -1;
    QByteArray raw;
    QJsonObject o = runVmdump({QStringLiteral("scan"), scan, QStringLiteral("--pd"), pdPath}, &rc, &raw);
    ASSERT_EQ(rc, 0) << raw.toStdString();
    EXPECT_EQ(o[QStringLiteral("Offset0")][QStringLiteral("NAME_PD")].toString(), QStringLiteral("PD0042"));
    const QJsonObject h = o[QStringLiteral("Offset4")].toObject();
    EXPECT_EQ(h[QStringLiteral("VM_Num_Channels")].toInt(), 3);
    EXPECT_EQ(h[QStringLiteral("Scale_X")].toDouble(), 0.5);  // "50000000"
    // The double read from the JSON is narrowed first, because 0.1f and the double 0.1 aren't
    // equal.
    EXPECT_EQ(float(h[QStringLiteral("Scale_Y")].toDouble()), 0.1f);  // "10000000", printed as the float
    const QJsonArray takts = o[QStringLiteral("Offset8")][QStringLiteral("Peak_Channels")].toArray();
    ASSERT_EQ(takts.size(), 3);
    EXPECT_TRUE(takts[1].toObject()[QStringLiteral("Ma_Data")].toBool());
    EXPECT_FALSE(takts[2].toObject()[QStringLiteral("Ma_Data")].toBool());
    // Looks at the last message only, so messages from the import that come before the warning
    // don't matter.
    EXPECT_EQ(o[QStringLiteral("messages")].toArray().last().toObject()[QStringLiteral("text")].toString(),
              kTaktWarning);

    // XML file, scan chosen by its text: one takt.
    fx::PvzFile x;
    x.taktIdAttribute = QStringLiteral("Id_takt");
    x.scans.resize(2);
    x.scans[1].num_scan = QStringLiteral("0042");
    // Marks the second scan: 7.5 in the output shows that --pd-scan picked it and not the first
    // one in the file.
    x.scans[1].ZERX = 7.5;
    const QString xmlPath = tmp.write(QStringLiteral("pd.xml"), fx::pvzFileText(x));
    o = runVmdump({QStringLiteral("scan"), scan, QStringLiteral("--pd"), xmlPath, QStringLiteral("--pd-scan"),
                   QStringLiteral("0042.1")},
                  &rc, &raw);
    ASSERT_EQ(rc, 0) << raw.toStdString();
    EXPECT_EQ(o[QStringLiteral("Offset4")][QStringLiteral("VM_Num_Channels")].toInt(), 1);
    EXPECT_EQ(o[QStringLiteral("Offset4")][QStringLiteral("ZERX")].toDouble(), 7.5);
    EXPECT_EQ(o[QStringLiteral("Offset8")][QStringLiteral("Peak_Channels")].toArray().size(), 1);

    // A damaged PD file is refused with its message.
    pd.channels[0].Sonda = "9";
    const QString badPath = tmp.write(QStringLiteral("PD0043"), fx::pdFileBytes(pd));
    o = runVmdump({QStringLiteral("scan"), scan, QStringLiteral("--pd"), badPath}, &rc);
    // A refusal still prints JSON: the exit code is 2 and the message stands under "refused".
    EXPECT_EQ(rc, 2);
    EXPECT_TRUE(o[QStringLiteral("refused")].toString().contains(QStringLiteral("sondu 9")));
}
