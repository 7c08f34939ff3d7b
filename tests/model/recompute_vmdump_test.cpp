// vmdump scan with --recompute: the corrections set before the run, the report
// sequence, the recomputed positions and the tiles, a second partial run, and the
// usage errors of the recomputation options.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "mp2_builder.h"
#include "vmdump_runner.h"

namespace {
namespace mp2 = fx::mp2;

// A default-constructed result already means failure: kod -1 with an empty json and no error text.
struct Vysledek {
    int kod = -1;
    QJsonObject json;
    QString chyby;
};

// Runs the tool once and repacks its outcome. On exit code -1 it returns early, so the untouched
// defaults reach the caller and any check for 0 or 1 fails; otherwise the JSON output and the
// error text are both taken over, whatever the code.
Vysledek vmdump(const QStringList& args) {
    const VmdumpRun r = runVmdumpTool(args);
    Vysledek v;
    if (r.exitCode == -1) return v;
    v.kod = r.exitCode;
    v.json = r.json();
    v.chyby = QString::fromUtf8(r.err);
    return v;
}

using mp2::peak;

// Writes a scan with one takt and two rasters of one peak each, and returns its path. Both tests
// call it and write to the same path. A failed save is recorded by EXPECT, but the path is still
// returned.
QString scan() {
    const QString dir = QStringLiteral(TEST_OUTPUT_DIR) + QStringLiteral("/recompute_vmdump");
    QDir().mkpath(dir);
    mp2::Scan s = mp2::simpleScan(1);
    s.szHeader = QByteArray("\xB5\x2B\x49\x49 MICROPLUS II");
    // Raster 0 records its peaks with Step 1, raster 1 with Step 0.
    s.pulseEcho->rasters = {{peak(64, 300, 12.5f, -3.0f)}, {peak(100, 400, 1.0f, 2.0f)}};
    const QString path = dir + QStringLiteral("/AB1234C.SCN");
    EXPECT_TRUE(mp2::save(s, path));
    return path;
}

}  // namespace

// One call of the tool yields one JSON document; the imported settings, the recomputed peaks, the
// reports and the tiles are all read from it.
TEST(RecomputeVmdump, CorrectionsReportsPositionsAndTiles) {
    const QString f = scan();
    // The number before the colon is the takt index: 0:3,4 shifts takt 0 by 3 on X and 4 on Y, and
    // 0:2 gives it a backlash of 2. The three values differ, so swapping any two would change a
    // checked position.
    const Vysledek v = vmdump({QStringLiteral("scan"), f, QStringLiteral("--recompute"), QStringLiteral("--tiles"),
                               QStringLiteral("--set-shift"), QStringLiteral("0:3,4"), QStringLiteral("--set-backlash"),
                               QStringLiteral("0:2"), QStringLiteral("--flags"), QStringLiteral("A")});
    ASSERT_EQ(v.kod, 0) << v.chyby.toStdString();
    const QJsonObject t = v.json[QStringLiteral("Offset8")][QStringLiteral("Peak_Channels")][0].toObject();
    // Preconditions of the import: probe 1 at angle 0, 5920 m/s, 50 MHz, delay 2.5, Y offset -5.
    const QJsonObject b = v.json[QStringLiteral("Offset4")][QStringLiteral("VM_Channels_Data_Block")][0].toObject();
    // The expected positions below are worked out from these values, so a changed import stops the
    // test here and not at a puzzling coordinate.
    ASSERT_EQ(b[QStringLiteral("Digi_freq")].toDouble(), 50);
    ASSERT_EQ(b[QStringLiteral("Probe_dilay")].toDouble(), 2.5);
    ASSERT_EQ(b[QStringLiteral("Offset_Y")].toDouble(), -5);
    // Step decides the sign of the backlash: 1 adds the 2, 0 subtracts it.
    ASSERT_EQ(t[QStringLiteral("Step")].toArray(), (QJsonArray{1, 0}));
    // Peak 0, Step 1: X = 12.5 + 2 (backlash) + 3 = 17.5; Y = -3 - 5 + 4 = -4;
    //   Z = (300 / 50 - 2.5) * 5920 / 2 / 1000 = 10.36.
    // Peak 1, Step 0: X = 1 - 2 + 3 = 2; Y = 2 - 5 + 4 = 1; Z = (400 / 50 - 2.5) * 2.96 = 16.28.
    const QJsonArray re = t[QStringLiteral("RE_Position")].toArray();
    ASSERT_EQ(re.size(), 2);
    // X and Y are sums of values that binary floating point holds exactly, so plain equality
    // works; 10.36 and 16.28 are not, hence EXPECT_DOUBLE_EQ for Z.
    EXPECT_EQ(re[0].toArray()[0].toDouble(), 17.5);
    EXPECT_EQ(re[0].toArray()[1].toDouble(), -4);
    EXPECT_DOUBLE_EQ(re[0].toArray()[2].toDouble(), 10.36);
    EXPECT_EQ(re[1].toArray()[0].toDouble(), 2);
    EXPECT_EQ(re[1].toArray()[1].toDouble(), 1);
    EXPECT_DOUBLE_EQ(re[1].toArray()[2].toDouble(), 16.28);
    EXPECT_EQ(t[QStringLiteral("RE_Amplitude")].toArray(), (QJsonArray{64, 100}));
    // The bounds follow the corrected positions, not the recorded ones: the X minimum comes from
    // peak 1, the X maximum and the Y minimum from peak 0.
    EXPECT_EQ(t[QStringLiteral("aMinX")].toDouble(), 2);
    EXPECT_EQ(t[QStringLiteral("aMaxX")].toDouble(), 17.5);
    EXPECT_EQ(t[QStringLiteral("aMinY")].toDouble(), -4);
    EXPECT_TRUE(t[QStringLiteral("Spoctena_Data")].toBool());

    const QJsonObject r = v.json[QStringLiteral("recompute")].toObject();
    QStringList druhy;
    for (const auto& x : r[QStringLiteral("reports")].toArray()) druhy << x.toObject()[QStringLiteral("kind")].toString();
    // Two complete runs in order, each with a single taktDone because the scan has one takt.
    EXPECT_EQ(druhy, (QStringList{"start", "taktDone", "end", "start", "taktDone", "end"}));

    // Two tiles: Y = -4 lies in -100..0, Y = 1 in 0..100; X and Z in 0..100.
    const QJsonObject tt = r[QStringLiteral("Peak_Channels")][0].toObject();
    EXPECT_EQ(tt[QStringLiteral("NON_Oblasti")].toInt(), 2);
    const QJsonArray ob = tt[QStringLiteral("Oblasti")].toArray();
    ASSERT_EQ(ob.size(), 2);
    // Tiles are numbered as peaks create them, so peak 0 with Y = -4 makes tile 0 and peak 1 makes
    // tile 1.
    EXPECT_EQ(ob[0].toObject()[QStringLiteral("O_MINY")].toDouble(), -100);
    // NON_Data holds counts by amplitude level, so peak 0 is counted at index 64.
    EXPECT_EQ(ob[0].toObject()[QStringLiteral("NON_Data")].toArray()[64].toInt(), 1);
    EXPECT_EQ(ob[1].toObject()[QStringLiteral("O_MAXY")].toDouble(), 100);
    // N_Data holds peak indices by level: the 1 is the index of the peak with level 100, not a
    // count.
    EXPECT_EQ(ob[1].toObject()[QStringLiteral("N_Data")].toArray()[100].toArray(), (QJsonArray{1}));
}

TEST(RecomputeVmdump, BadOptionsAreUsageErrors) {
    const QString f = scan();
    // Each pair is wrong in its own way, for example a shift with only one of its two values, a
    // gain that is not a number, or a takt index beyond the only takt.
    const QList<QStringList> spatne = {
        {QStringLiteral("--set-shift"), QStringLiteral("0:3")},
        {QStringLiteral("--set-gain"), QStringLiteral("0:x")},
        {QStringLiteral("--dac"), QStringLiteral("0:10")},
        {QStringLiteral("--flags"), QStringLiteral("PQ")},
        {QStringLiteral("--zoom"), QStringLiteral("0")},
        {QStringLiteral("--set-backlash"), QStringLiteral("5:1")},  // the scan has one takt
    };
    for (const QStringList& s : spatne) {
        // The scan and the other arguments are valid, so only the appended pair can cause the
        // failure.
        const Vysledek v = vmdump(QStringList{QStringLiteral("scan"), f, QStringLiteral("--recompute")} + s);
        // Exactly 1 is required: a run that ends with -1 does not pass as a usage error.
        EXPECT_EQ(v.kod, 1) << s.join(' ').toStdString();
    }
}
