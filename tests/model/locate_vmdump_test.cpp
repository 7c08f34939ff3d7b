// vmdump locate on a built scan: the indications worked out by hand from the peaks'
// recomputed positions, the panel's rows, and the refusals and usage errors.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

#include "mp2_builder.h"
#include "vmdump_runner.h"

namespace {
namespace mp2 = fx::mp2;

using mp2::peak;

// One takt (probe angle 0), one raster. Recomputed: X = raw X, Y = raw Y - 5,
// Z = (300 / 50 - 2.5) x 2.96 = 10.36 for every peak.
QString scan() {
    const QString dir = QStringLiteral(TEST_OUTPUT_DIR) + QStringLiteral("/locate_vmdump");
    QDir().mkpath(dir);
    mp2::Scan s = mp2::simpleScan(1);
    s.szHeader = QByteArray("\xB5\x2B\x49\x49 MICROPLUS II");
    s.pulseEcho->rasters = {
        {peak(100, 300, 10, 0), peak(100, 300, 14, 0), peak(60, 300, 40, 0), peak(100, 300, 60, 2)}};
    const QString path = dir + QStringLiteral("/AB1234C.SCN");
    EXPECT_TRUE(mp2::save(s, path));
    return path;
}

}  // namespace

TEST(LocateVmdump, IndicationsOfABuiltScan) {
    const QString f = scan();
    const VmdumpRun v = runVmdumpTool({QStringLiteral("locate"), f, QStringLiteral("--takt"), QStringLiteral("0")});
    ASSERT_EQ(v.exitCode, 0) << v.err.toStdString();
    const QJsonObject j = v.json();
    // Default settings: start 50, reported from 100, cells 5 x 6 x 2 mm, no margins.
    // Level 60 founds the lone X 40 first; at 100 X 10 and 14 share cell 2 (from X 10),
    // X 60 founds its own. Nothing joins; the 60 is not reported. Angle 0: Z of the first
    // maximum point.
    EXPECT_TRUE(j[QStringLiteral("AZ_Zamereno")].toBool());
    ASSERT_EQ(j[QStringLiteral("AZ_N_Indikace")].toInt(), 2);
    const QJsonArray az = j[QStringLiteral("AZ_Indikace")].toArray();
    ASSERT_EQ(az.size(), 2);
    const QJsonObject a = az[0].toObject(), b = az[1].toObject();
    EXPECT_EQ(a[QStringLiteral("AZ_Amp")].toInt(), 100);
    EXPECT_EQ(a[QStringLiteral("AZ_N_Amp")].toInt(), 2);
    const QJsonArray pa = a[QStringLiteral("AZ_P_Amp")].toArray();
    ASSERT_EQ(pa.size(), 2);
    EXPECT_EQ(pa[0].toObject()[QStringLiteral("AZ_CB")].toInt(), 0);
    EXPECT_EQ(pa[1].toObject()[QStringLiteral("AZ_CB")].toInt(), 1);
    EXPECT_EQ(pa[1].toObject()[QStringLiteral("AZ_AX")].toDouble(), 14);
    EXPECT_EQ(pa[1].toObject()[QStringLiteral("AZ_AY")].toDouble(), -5);
    EXPECT_EQ(a[QStringLiteral("AZ_X1")].toDouble(), 10);
    EXPECT_EQ(a[QStringLiteral("AZ_X2")].toDouble(), 14);
    EXPECT_EQ(a[QStringLiteral("AZ_Y1")].toDouble(), -5);
    EXPECT_EQ(a[QStringLiteral("AZ_Y2")].toDouble(), -5);
    EXPECT_EQ(a[QStringLiteral("AZ_Z1")].toDouble(), 10.36);  // float 10.36 printed shortest
    EXPECT_EQ(a[QStringLiteral("AZ_Z2")].toDouble(), 10.36);
    EXPECT_EQ(b[QStringLiteral("AZ_N_Amp")].toInt(), 1);
    EXPECT_EQ(b[QStringLiteral("AZ_P_Amp")].toArray()[0].toObject()[QStringLiteral("AZ_CB")].toInt(), 3);
    EXPECT_EQ(b[QStringLiteral("AZ_X1")].toDouble(), 60);
    EXPECT_EQ(b[QStringLiteral("AZ_Y1")].toDouble(), -3);

    // The rows: equal maxima keep their order; centres X 12, Y -5, Z R(10.36) = 10.
    const QJsonArray rows = j[QStringLiteral("panel")].toArray();
    ASSERT_EQ(rows.size(), 2);
    const QJsonObject r0 = rows[0].toObject(), r1 = rows[1].toObject();
    EXPECT_EQ(r0[QStringLiteral("TA_ID")].toInt(), 0);
    EXPECT_EQ(r0[QStringLiteral("TA_X")].toInt(), 12);
    EXPECT_EQ(r0[QStringLiteral("TA_Y")].toInt(), -5);
    EXPECT_EQ(r0[QStringLiteral("TA_Z")].toInt(), 10);
    EXPECT_EQ(r1[QStringLiteral("TA_ID")].toInt(), 1);
    EXPECT_EQ(r1[QStringLiteral("TA_X")].toInt(), 60);
    EXPECT_EQ(r0[QStringLiteral("TA_Max")], r1[QStringLiteral("TA_Max")]);
}

TEST(LocateVmdump, RefusalsAndUsageErrors) {
    const QString f = scan();
    // A takt the scan does not have is refused with a message.
    const VmdumpRun v = runVmdumpTool({QStringLiteral("locate"), f, QStringLiteral("--takt"), QStringLiteral("3")});
    EXPECT_EQ(v.exitCode, 2) << v.out.toStdString();
    EXPECT_TRUE(v.out.contains("Takt 4") || v.err.contains("Takt 4")) << v.out.toStdString() << v.err.toStdString();
    for (const QStringList& s : {QStringList{QStringLiteral("locate"), f},
                                 QStringList{QStringLiteral("locate"), f, QStringLiteral("--takt"), QStringLiteral("x")},
                                 QStringList{QStringLiteral("locate"), QStringLiteral("--takt"), QStringLiteral("0")}}) {
        const VmdumpRun u = runVmdumpTool(s);
        EXPECT_EQ(u.exitCode, 1) << s.join(' ').toStdString();
    }
}
