// The fixed-width PD and VP readers and the kind test of the PD choice.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <cstring>

#include "binary_io.h"
#include "errors.h"
#include "pd_builder.h"
#include "pd_test_support.h"

using namespace pdtest;

namespace {

template <size_t N>
QByteArray field(const char (&f)[N]) {
    return QByteArray(f, int(N));
}

// A PD file written byte by byte: 1 probe, 2 channels, one whole move and one cut
// after three of its six bytes.
QByteArray handPdFile() {
    QByteArray b;
    b += "0042";                 // 0   num_sken
    b += "2";                    // 4   orientace
    b += "BLOK-7    ";           // 5   block (10)
    b += "  ";                   // 15  space1
    b += "TRUBKA       ";        // 17  part (13)
    b += " 250";                 // 30  radius
    b += " 5";                   // 34  step_length
    b += "2401312359";           // 36  year 24, month 01, day 31, hour 23, minute 59
    b += "ADAM      BEDA      ";  // 46  names 1, 2
    b += QByteArray(30, ' ');    // 66  names 3..5
    b += "  12,5";               // 96  ZERX
    b += "2";                    // 102 num_moving_union_x
    b += "25000000";             // 103 scale_x
    b += "st";                   // 111 size_x
    b += "     0";               // 113 ZERY
    b += "3";                    // 119 num_moving_union_y
    b += "        ";             // 120 scale_y
    b += "mm";                   // 128 size_y
    b += '\x01';                 // 130 num_probe = 1
    b += '\x02';                 // 131 num_channels = 2
    b += "   ";                  // 132 space2
    b += " 30";                  // 135 thickness
    // 138: probe 1
    b += " 60";                  // Uhel
    b += "  -5";                 // xs
    b += " 2.5";                 // ys
    b += "3250";                 // c
    b += "2";                    // Smer
    b += "3";                    // Povrch
    b += "AB12345678";           // Vyrobnicislo
    b += "MWB";                  // Typ
    // 168: channel 1, 192: channel 2
    b += " 1 0  24 80 10 40 2.5   ";  // Sonda, DAC, Gain, Uroven, Zac_br, Delka_br, Probe_Delay " 2.5", extra
    b += " 1 1  30 70 20 600,75   ";  // ... Delka_br " 60", Probe_Delay "0,75"
    // 216: start position 1..9, uint16 little-endian
    for (char v = 1; v <= 9; ++v) {
        b += v;
        b += '\0';
    }
    // 234: move 1: zero 0, y 0x0102 = 258, x 0x0304 = 772, trip 1
    b += QByteArray("\x00\x02\x01\x04\x03\x01", 6);
    // 240: move 2 cut: zero 0, y 0x000A = 10, then the file ends
    b += QByteArray("\x00\x0A\x00", 3);
    return b;
}

}  // namespace

TEST(PdBinaryReader, HandWrittenPdFile) {
    resetWorld();
    const QByteArray bytes = handPdFile();
    ASSERT_EQ(bytes.size(), 243);  // 138 + 30 + 2 * 24 + 18 + 6 + 3
    TempFiles tmp;
    tmp.write(QStringLiteral("PD0042"), bytes);
    choosePd(tmp, QStringLiteral("PD0042"));
    CtePD1Parametry();
    CtePD1Pohyby();
    ASSERT_EQ(PPD1_Data.size(), 1u);
    ASSERT_EQ(DPD1_Data.size(), 1u);
    const PPD1Record& r = PPD1_Data[0];
    EXPECT_EQ(field(r.num_sken), "0042");
    EXPECT_EQ(field(r.block), "BLOK-7    ");
    EXPECT_EQ(field(r.part), "TRUBKA       ");
    EXPECT_EQ(field(r.test_minute), "59");
    EXPECT_EQ(field(r.names_workshift[1]), "BEDA      ");
    EXPECT_EQ(field(r.ZERX), "  12,5");
    EXPECT_EQ(field(r.scale_x), "25000000");
    EXPECT_EQ(field(r.size_x), "st");
    EXPECT_EQ(field(r.num_moving_union_y), "3");
    EXPECT_EQ(r.num_probe, 1);
    EXPECT_EQ(r.num_channels, 2);
    EXPECT_EQ(field(r.thickness), " 30");
    EXPECT_EQ(field(r.probes_parametres[0].ys), " 2.5");
    EXPECT_EQ(field(r.probes_parametres[0].Vyrobnicislo), "AB12345678");
    EXPECT_EQ(field(r.probes_parametres[0].Typ), "MWB");
    EXPECT_EQ(field(r.channels_parametres[1].Delka_br), " 60");
    EXPECT_EQ(field(r.channels_parametres[1].Probe_Delay), "0,75");
    // Slots past the counts stay zero.
    EXPECT_EQ(field(r.probes_parametres[1].Uhel), QByteArray(3, '\0'));
    EXPECT_EQ(field(r.channels_parametres[2].Sonda), QByteArray(2, '\0'));

    const DPD1Record& d = DPD1_Data[0];
    for (int u = 0; u < 9; ++u) EXPECT_EQ(d.start_position[size_t(u)], u + 1);
    ASSERT_EQ(d.N_move_parametres, 2);
    ASSERT_EQ(d.move_parametres.size(), 2u);
    EXPECT_EQ(d.move_parametres[0].coordinate_y, 258);
    EXPECT_EQ(d.move_parametres[0].coordinate_x, 772);
    EXPECT_EQ(d.move_parametres[0].trip_direction, 1);
    // The cut record keeps zeros where the file ended.
    EXPECT_EQ(d.move_parametres[1].coordinate_y, 10);
    EXPECT_EQ(d.move_parametres[1].coordinate_x, 0);
    EXPECT_EQ(d.move_parametres[1].trip_direction, 0);
}

TEST(PdBinaryReader, BuilderFileReadsIntoItsValues) {
    resetWorld();
    fx::PdFile f;
    f.num_sken = "0815";
    f.part = "KOLENO";
    f.names_workshift = {"NOVAK", "SVOBODA", "DVORAK", "", "KRAL"};
    f.ZERX = "-12.5";
    f.scale_x = "12345678";
    fx::PdProbe p2;
    p2.Uhel = "0";
    p2.Vyrobnicislo = "SN2";
    f.probes.push_back(p2);
    fx::PdChannel c2;
    c2.Sonda = "2";
    c2.Probe_Delay = 3.0;
    f.channels.push_back(c2);
    f.channels.push_back(fx::PdChannel{});
    f.start_position = {100, 200, 300, 0, 0, 0, 0, 0, 65535};
    f.moves = {fx::PdMove{0, 11, 12, 1}, fx::PdMove{0, 21, 22, 0}, fx::PdMove{0, 31, 32, 1}};
    TempFiles tmp;
    tmp.write(QStringLiteral("PD0815"), fx::pdFileBytes(f));
    choosePd(tmp, QStringLiteral("PD0815"));
    CtePD1Parametry();
    CtePD1Pohyby();
    const PPD1Record& r = PPD1_Data.at(0);
    EXPECT_EQ(field(r.num_sken), "0815");
    EXPECT_EQ(field(r.part), "KOLENO       ");  // left-aligned, blank-filled to 13
    EXPECT_EQ(field(r.names_workshift[4]), "KRAL      ");
    EXPECT_EQ(field(r.ZERX), " -12.5");  // numbers right-aligned in 6
    EXPECT_EQ(field(r.scale_x), "12345678");
    EXPECT_EQ(r.num_probe, 2);
    EXPECT_EQ(r.num_channels, 3);
    EXPECT_EQ(field(r.probes_parametres[1].Uhel), "  0");
    EXPECT_EQ(field(r.probes_parametres[1].Vyrobnicislo), "SN2       ");
    EXPECT_EQ(field(r.channels_parametres[1].Sonda), " 2");
    EXPECT_EQ(field(r.channels_parametres[1].Probe_Delay), " 3,0");
    EXPECT_EQ(field(r.channels_parametres[2].Probe_Delay), " 1,5");
    const DPD1Record& d = DPD1_Data.at(0);
    EXPECT_EQ(d.start_position[0], 100);
    EXPECT_EQ(d.start_position[8], 65535);
    ASSERT_EQ(d.N_move_parametres, 3);
    EXPECT_EQ(d.move_parametres[2].coordinate_y, 31);
    EXPECT_EQ(d.move_parametres[2].coordinate_x, 32);
    EXPECT_EQ(d.move_parametres[2].trip_direction, 1);
}

TEST(PdBinaryReader, VpFileIsToldFromPdFileByBytesAfterTheChannels) {
    fx::PdFile f;
    const QByteArray vp = fx::pdFileBytes(fx::vpFile(f));
    ASSERT_EQ(vp.size(), 138 + 30 + 24);
    // One byte after the takts is the start of a start position: the file is cut there.
    const QString cut = QStringLiteral(
        "Soubor parametrů „soubor.vp“ je zkrácený: končí po 193 bajtech v bloku výchozí polohy, kterému chybí 17 z 18 "
        "bajtů. Chybějící bajty jsou čteny jako nuly, údaje souboru mohou být neúplné.");
    struct Case {
        QByteArray bytes;
        bool isPd;
        QString warning;
    } cases[] = {{vp, false, {}}, {vp + QByteArray(1, '\0'), true, cut}, {fx::pdFileBytes(f), true, {}}};
    for (const Case& c : cases) {
        resetWorld();
        TempFiles tmp;
        tmp.write(QStringLiteral("soubor.vp"), c.bytes);
        chooseVp(tmp, QStringLiteral("soubor.vp"));
        CteVP1Parametry();
        ASSERT_EQ(PVP1_Data.size(), 1u);
        EXPECT_EQ(Stav_VM.Je_PD.load(), c.isPd) << c.bytes.size();
        if (c.isPd) {
            ASSERT_EQ(recordingUi().messages.size(), c.warning.isEmpty() ? 1u : 2u);
            EXPECT_EQ(recordingUi().messages[0].text, QStringLiteral("Tento soubor je z největší pravděpodobností soubor PD."));
            EXPECT_EQ(recordingUi().messages[0].kind, MessageKind::Information);
            if (!c.warning.isEmpty()) {
                EXPECT_EQ(lastMessage(), c.warning);
                EXPECT_EQ(recordingUi().messages.back().kind, MessageKind::Warning);
            }
        } else {
            EXPECT_TRUE(recordingUi().messages.empty());
        }
    }
}

TEST(PdBinaryReader, VpReaderReadsMotionPartOfAPdFile) {
    resetWorld();
    fx::PdFile f;
    f.start_position = {7, 0, 0, 0, 0, 0, 0, 0, 0};
    f.moves = {fx::PdMove{0, 5, 6, 1}, fx::PdMove{0, 8, 9, 0}};
    TempFiles tmp;
    tmp.write(QStringLiteral("x"), fx::pdFileBytes(f));
    chooseVp(tmp, QStringLiteral("x"));
    CteVP1Parametry();
    ASSERT_TRUE(Stav_VM.Je_PD.load());
    CteVP1Pohyby();
    ASSERT_EQ(DVP1_Data.size(), 1u);
    EXPECT_EQ(DVP1_Data[0].start_position[0], 7);
    ASSERT_EQ(DVP1_Data[0].N_move_parametres, 2);
    EXPECT_EQ(DVP1_Data[0].move_parametres[1].coordinate_x, 9);
}

TEST(PdBinaryReader, ShortFilesReadAsTheFormatSays) {
    // A file that ends after the start position gives one move of zeros.
    {
        fx::PdFile f;
        f.start_position = {1, 2, 3, 4, 5, 6, 7, 8, 9};
        f.moves.clear();
        const QByteArray bytes = fx::pdFileBytes(f);
        ASSERT_EQ(bytes.size(), 138 + 30 + 24 + 18);
        BinaryReader r(bytes);
        PPD1Record rec;
        EXPECT_TRUE(readPD1FixedPart(r, rec, QStringLiteral("f")));
        DPD1Record d;
        BinaryReader r2(bytes);
        readPD1MotionPart(r2, rec, d);
        EXPECT_EQ(d.start_position[8], 9);
        ASSERT_EQ(d.N_move_parametres, 1);
        EXPECT_EQ(d.move_parametres[0].coordinate_x, 0);
        EXPECT_EQ(d.move_parametres[0].coordinate_y, 0);
    }
    // A header cut inside a field: the bytes present land in the front of the field,
    // everything later stays zero; no error.
    {
        const QByteArray bytes = fx::pdFileBytes(fx::PdFile{}).left(99);  // ends 3 bytes into ZERX
        BinaryReader r(bytes);
        PPD1Record rec;
        EXPECT_FALSE(readPD1FixedPart(r, rec, QStringLiteral("f")));
        EXPECT_EQ(field(rec.ZERX), QByteArray("   \0\0\0", 6));  // ZERX "0" is written "     0"
        EXPECT_EQ(rec.num_probe, 0);
        EXPECT_EQ(rec.num_channels, 0);
        DPD1Record d;
        BinaryReader r2(bytes);
        readPD1MotionPart(r2, rec, d);  // seeks past the end: one move of zeros
        EXPECT_EQ(d.N_move_parametres, 1);
        EXPECT_EQ(d.start_position[0], 0);
    }
    // An empty file.
    {
        BinaryReader r(QByteArray{});
        PPD1Record rec;
        EXPECT_FALSE(readPD1FixedPart(r, rec, QStringLiteral("f")));
    }
}

TEST(PdBinaryReader, MoreThan32ProbesOrChannelsIsRefused) {
    for (int which = 0; which < 2; ++which) {
        resetWorld();
        QByteArray bytes = fx::pdFileBytes(fx::PdFile{});
        bytes[130 + which] = char(33);
        TempFiles tmp;
        tmp.write(QStringLiteral("big"), bytes);
        chooseVp(tmp, QStringLiteral("big"));
        try {
            CteVP1Parametry();
            FAIL() << "accepted 33";
        } catch (const FileFormatError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("33"))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("nejvýše 32"))) << e.message().toStdString();
        }
        EXPECT_TRUE(PVP1_Data.empty());
    }
    // 32 of each fits.
    fx::PdFile f;
    f.probes.assign(32, fx::PdProbe{});
    f.channels.assign(32, fx::PdChannel{});
    const QByteArray bytes = fx::pdFileBytes(f);
    BinaryReader r(bytes);
    PPD1Record rec;
    EXPECT_TRUE(readPD1FixedPart(r, rec, QStringLiteral("f")));
    EXPECT_EQ(field(rec.channels_parametres[31].Sonda), " 1");
}

TEST(PdBinaryReader, MissingFileIsAnIoError) {
    resetWorld();
    TempFiles tmp;
    choosePd(tmp, QStringLiteral("neni.pd"));
    EXPECT_THROW(CtePD1Parametry(), FileIoError);
    EXPECT_TRUE(PPD1_Data.empty());
}

TEST(ProverPD, KindByTheFirstBytes) {
    TempFiles tmp;
    struct Case {
        const char* name;
        QByteArray bytes;
        bool hit;
        uint16_t kind;  // starting from 7
    } cases[] = {
        {"digits", "1234abc", true, 1},
        {"three digits", "123a", false, 7},
        {"pvz", "<?xml version=\"1.0\"?><data_PVZ>", true, 2},
        {"both", "1234PVZ", true, 2},  // the XML test comes second and wins
        {"pvz at 77", QByteArray(77, 'x') + "PVZ", true, 2},
        {"pvz at 78", QByteArray(78, 'x') + "PVZ", false, 7},  // ends past the 80 bytes read
        {"short", "12", false, 7},
        {"empty", "", false, 7},
    };
    for (const Case& c : cases) {
        const QString path = tmp.write(QString::fromLatin1(c.name), c.bytes);
        uint16_t kind = 7;
        EXPECT_EQ(ProverPD(path, kind), c.hit) << c.name;
        EXPECT_EQ(kind, c.kind) << c.name;
    }
    uint16_t kind = 7;
    EXPECT_FALSE(ProverPD(tmp.folder() + QStringLiteral("neni"), kind));
    EXPECT_EQ(kind, 0);
}

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

TEST(PdBinaryReader, VmdumpPrintsTheRecordsUnderTheirFieldNames) {
    TempFiles tmp;
    const QString path = tmp.write(QStringLiteral("PD0042"), handPdFile());
    QProcess p;
    p.start(QStringLiteral(VMDUMP_PATH), {QStringLiteral("pd"), path});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QJsonObject o = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    EXPECT_TRUE(o[QStringLiteral("Je_PD")].toBool());
    const QJsonObject r = o[QStringLiteral("PVP1_Data")].toObject();
    EXPECT_EQ(r[QStringLiteral("block")].toString(), QStringLiteral("BLOK-7    "));
    EXPECT_EQ(r[QStringLiteral("num_channels")].toInt(), 2);
    EXPECT_EQ(r[QStringLiteral("channels_parametres")].toArray()[1].toObject()[QStringLiteral("Probe_Delay")].toString(),
              QStringLiteral("0,75"));
    const QJsonObject d = o[QStringLiteral("DVP1_Data")].toObject();
    // The editor's road takes whole move records only: the cut second one is no move.
    EXPECT_EQ(d[QStringLiteral("N_move_parametres")].toInt(), 1);
    EXPECT_EQ(d[QStringLiteral("move_parametres")].toArray()[0].toObject()[QStringLiteral("coordinate_x")].toInt(), 772);
    // Ends three bytes into its second move (243 = 234 + 6 + 3): said to be cut.
    const QJsonArray zpravy = o[QStringLiteral("messages")].toArray();
    ASSERT_EQ(zpravy.size(), 2);
    EXPECT_EQ(zpravy[1].toObject()[QStringLiteral("kind")].toString(), QStringLiteral("warning"));
    EXPECT_TRUE(zpravy[1].toObject()[QStringLiteral("text")].toString().startsWith(
        QStringLiteral("Soubor parametrů „PD0042“ je zkrácený: končí po 243 bajtech v bloku pohybu 2, kterému chybí 3 z 6 "
                       "bajtů.")));

    // 40 probes: refused with the reader's message.
    QByteArray big = handPdFile();
    big[130] = char(40);
    const QString bigPath = tmp.write(QStringLiteral("PD0043"), big);
    QProcess q;
    q.start(QStringLiteral(VMDUMP_PATH), {QStringLiteral("pd"), bigPath});
    ASSERT_TRUE(q.waitForFinished(60000));
    EXPECT_EQ(q.exitCode(), 2);
    EXPECT_TRUE(QJsonDocument::fromJson(q.readAllStandardOutput())
                    .object()[QStringLiteral("refused")]
                    .toString()
                    .contains(QStringLiteral("40 sond")));
}

#include "example_pd_files.h"
#include "mp2_builder.h"
#include "vmdump_runner.h"

namespace {

QString zkraceny(int velikost, const char* blok, int chybi, int z) {
    return QStringLiteral("Soubor parametrů „PD0101.A“ je zkrácený: končí po %1 bajtech v bloku %2, kterému chybí %3 z %4 "
                          "bajtů. Chybějící bajty jsou čteny jako nuly, údaje souboru mohou být neúplné.")
        .arg(velikost)
        .arg(QString::fromUtf8(blok))
        .arg(chybi)
        .arg(z);
}

QStringList texty(const QJsonObject& o) {
    QStringList l;
    for (const QJsonValue& m : o[QStringLiteral("messages")].toArray()) l << m.toObject()[QStringLiteral("text")].toString();
    return l;
}

}  // namespace

// The example PD file PD0101.A cut at several places. Its 378 bytes: header 0..137, four
// probes of 30 bytes 138..257, four takts of 24 bytes 258..353, the start position
// 354..371 and one move 372..377. A file is whole when it ends after its takts (a VP
// file), after its start position or after a whole move; anywhere else it is cut, and
// the reader says in which block and how many of its bytes are missing. What it reads is
// what the format reads (zeros for the missing bytes).
TEST(PdBinaryReader, CutFileIsNamedAsCut) {
    TempFiles tmp;
    ASSERT_TRUE(fx::writeExamplePdFiles(tmp.folder(), QString::fromLatin1(fx::kExampleScanMP1)));
    QFile f(tmp.folder() + QStringLiteral("PD0101.A"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray cely = f.readAll();
    f.close();
    ASSERT_EQ(cely.size(), 378);
    const QString pd = QStringLiteral("Tento soubor je z největší pravděpodobností soubor PD.");
    const struct {
        int velikost;
        QStringList zpravy;
    } cases[] = {
        {378, {pd}},
        {378 + 6, {pd}},  // one more whole move
        {354, {}},        // a VP file
        {372, {pd}},      // a PD file without moves
        {0, {zkraceny(0, "hlavičky", 138, 138)}},
        {100, {zkraceny(100, "hlavičky", 38, 138)}},
        {137, {zkraceny(137, "hlavičky", 1, 138)}},
        {138, {zkraceny(138, "sondy 1", 30, 30)}},
        {200, {zkraceny(200, "sondy 3", 28, 30)}},
        {258, {zkraceny(258, "taktu 1", 24, 24)}},
        {300, {zkraceny(300, "taktu 2", 6, 24)}},
        {360, {pd, zkraceny(360, "výchozí polohy", 12, 18)}},
        {375, {pd, zkraceny(375, "pohybu 1", 3, 6)}},
        {378 + 5, {pd, zkraceny(383, "pohybu 2", 1, 6)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.velikost);
        const QByteArray b = c.velikost <= 378 ? cely.left(c.velikost) : cely + QByteArray(c.velikost - 378, '\0');
        const QString cesta = tmp.write(QStringLiteral("PD0101.A"), b);
        // The editor's reader, in the program.
        resetWorld();
        chooseVp(tmp, QStringLiteral("PD0101.A"));
        CteVP1Parametry();
        QStringList videno;
        for (const RecordedMessage& m : recordingUi().messages) videno << m.text;
        EXPECT_EQ(videno, c.zpravy);
        if (!c.zpravy.isEmpty() && c.zpravy.back() != pd) {
            EXPECT_EQ(recordingUi().messages.back().kind, MessageKind::Warning);
        }
        // The same through vmdump.
        const VmdumpRun r = runVmdumpTool({QStringLiteral("pd"), cesta});
        ASSERT_EQ(r.exitCode, 0) << r.err.constData();
        EXPECT_EQ(texty(r.json()), c.zpravy);
    }
}

// The open road's PD step (vmdump scan --pd): a file cut after what the merge needs is
// merged with the warning; one whose missing bytes the merge refuses says both.
TEST(PdBinaryReader, CutFileOnTheOpenRoad) {
    TempFiles tmp;
    ASSERT_TRUE(fx::writeExampleScans(tmp.folder()));
    ASSERT_TRUE(fx::writeExamplePdFiles(tmp.folder(), QString::fromLatin1(fx::kExampleScanMP1)));
    const QString scan = tmp.folder() + QString::fromLatin1(fx::kExampleScanMP1);
    const QString cesta = tmp.folder() + QStringLiteral("PD0101.A");
    QFile f(cesta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray cely = f.readAll();
    f.close();

    VmdumpRun r = runVmdumpTool({QStringLiteral("scan"), scan, QStringLiteral("--pd"), cesta});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_EQ(texty(r.json()), QStringList{});

    // Cut inside its one move: merged, with the warning.
    tmp.write(QStringLiteral("PD0101.A"), cely.left(375));
    r = runVmdumpTool({QStringLiteral("scan"), scan, QStringLiteral("--pd"), cesta});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_EQ(r.json()[QStringLiteral("Offset0")][QStringLiteral("NAME_PD")].toString(), QStringLiteral("PD0101.A"));
    EXPECT_EQ(r.json()[QStringLiteral("Offset4")][QStringLiteral("VM_Num_Channels")].toInt(), 4);
    const QJsonArray zpravy = r.json()[QStringLiteral("messages")].toArray();
    ASSERT_EQ(zpravy.size(), 1) << r.out.constData();
    EXPECT_EQ(zpravy[0].toObject()[QStringLiteral("kind")].toString(), QStringLiteral("warning"));
    EXPECT_EQ(zpravy[0].toObject()[QStringLiteral("text")].toString(), zkraceny(375, "pohybu 1", 3, 6));

    // Cut inside its probes: the takts' probe numbers are zeros, which the merge refuses.
    tmp.write(QStringLiteral("PD0101.A"), cely.left(200));
    r = runVmdumpTool({QStringLiteral("scan"), scan, QStringLiteral("--pd"), cesta});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.json()[QStringLiteral("refused")].toString(),
              zkraceny(200, "sondy 3", 28, 30) +
                  QStringLiteral(" Soubor parametrů „PD0101.A“ je poškozený: pole Sonda má obsahovat celé číslo, "
                                 "obsahuje „  “."));
}
