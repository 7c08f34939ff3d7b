// What a new user sees in the example scans, read back the program's way (vmdump with the
// PD file and the recomputation): a weld 400 mm long, 60 mm across, indications below the
// surface, amplitudes over the whole range.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "example_pd_files.h"
#include "mp2_builder.h"

namespace {

QJsonObject vmdump(const QString& dir, const char* scan, const char* pd) {
    QProcess p;
    p.start(QStringLiteral(VMDUMP_PATH), {QStringLiteral("scan"), dir + QLatin1Char('/') + QLatin1String(scan),
                                          QStringLiteral("--pd"), dir + QLatin1Char('/') + QLatin1String(pd),
                                          QStringLiteral("--recompute")});
    if (!p.waitForFinished(120000)) return {};
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

TEST(ExampleContent, AWeldWithIndicationsBelowTheSurface) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    ASSERT_TRUE(fx::writeExampleScans(tmp.path()));
    ASSERT_TRUE(fx::writeExamplePdFiles(tmp.path()));
    const struct {
        const char* scan;
        const char* pd;
        double poreZ;
    } cases[] = {
        // The pore at X 62, Y 45, depth 12 under the 0-degree takt (5920 m/s, delay 2.5):
        // MICROPLUS II range = round(50 x (12 x 2000 / 5920 + 2.5)) = round(327.70) = 328
        // samples, read back as (328 / 50 - 2.5) x 5920 / 2000 = 4.06 x 2.96 = 12.0176 mm.
        {"SK0202B.scn", "PD0202_B.xml", 12.0176},
        // MICROPLUS I depth code = round((12 + 2.5) x 128000 / 5920) = round(313.51) = 314,
        // read back as 5920 x 314 / 128000 - 2.5 = 14.5225 - 2.5 = 12.0225 mm.
        {"SK0101A.scn", "PD0101.A", 12.0225},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scan);
        const QJsonObject o = vmdump(tmp.path(), c.scan, c.pd);
        EXPECT_TRUE(o[QStringLiteral("messages")].toArray().isEmpty());
        const QJsonArray takty = o[QStringLiteral("Offset8")][QStringLiteral("Peak_Channels")].toArray();
        ASSERT_EQ(takty.size(), 4);
        const QJsonObject t = takty[0].toObject();
        auto f = [&t](const char* k) { return t[QLatin1String(k)].toDouble(); };
        // 400 positions 1 mm apart along the weld; 60 across, mounted 5 mm back.
        EXPECT_DOUBLE_EQ(f("aMinX"), 0);
        EXPECT_DOUBLE_EQ(f("aMaxX"), 399);
        EXPECT_DOUBLE_EQ(f("aMinY"), -5);
        EXPECT_DOUBLE_EQ(f("aMaxY"), 54);
        // Noise from 2 to 47 mm deep, nothing at or above the surface.
        EXPECT_GE(f("aMinZ"), 1.9);
        EXPECT_LE(f("aMaxZ"), 47.1);

        // The strongest echo is the pore's centre.
        const QJsonArray amp = t[QStringLiteral("OR_Amplitude")].toArray();
        const QJsonArray pos = t[QStringLiteral("RE_Position")].toArray();
        ASSERT_EQ(amp.size(), pos.size());
        qsizetype nej = 0;
        int pasma[4] = {};  // amplitude bands (%): 0..24, 25..49, 50..74, 75..100
        for (qsizetype i = 0; i < amp.size(); ++i) {
            if (amp[i].toInt() > amp[nej].toInt()) nej = i;
            ++pasma[std::min(3, amp[i].toInt() / 25)];
        }
        const QJsonArray p = pos[nej].toArray();
        EXPECT_NEAR(p[0].toDouble(), 62, 1e-3);
        EXPECT_NEAR(p[1].toDouble(), 45, 1e-9);
        EXPECT_NEAR(p[2].toDouble(), c.poreZ, 1e-3);
        for (int b = 0; b < 4; ++b) EXPECT_GT(pasma[b], 10) << "band " << b;
    }
}

// Each example parameter file names the scan as the scan's file name does, so the merged
// header keeps the scan's number and orientation (the results file names the scan by them).
TEST(ExampleContent, ParameterFilesNameTheirScans) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    ASSERT_TRUE(fx::writeExampleScans(tmp.path()));
    ASSERT_TRUE(fx::writeExamplePdFiles(tmp.path()));
    const struct {
        const char* scan;
        const char* pd;
        const char* cislo;
        const char* orientace;
    } cases[] = {
        {"SK0202B.scn", "PD0202.B", "0202", "B"},
        {"SK0202B.scn", "PD0202_B.xml", "0202", "B"},
        {"SK0101A.scn", "PD0101.A", "0101", "A"},
        {"SK0101A.scn", "PD0101_A.xml", "0101", "A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pd);
        QProcess p;
        p.start(QStringLiteral(VMDUMP_PATH), {QStringLiteral("scan"), tmp.filePath(QLatin1String(c.scan)),
                                              QStringLiteral("--pd"), tmp.filePath(QLatin1String(c.pd))});
        ASSERT_TRUE(p.waitForFinished(120000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        const QJsonObject o = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
        EXPECT_EQ(o[QStringLiteral("Offset0")][QStringLiteral("NAME_PD")].toString(), QLatin1String(c.pd));
        EXPECT_EQ(o[QStringLiteral("Offset4")][QStringLiteral("Num_scan")].toString(), QLatin1String(c.cislo));
        EXPECT_EQ(o[QStringLiteral("Offset4")][QStringLiteral("Orientation")].toString(), QLatin1String(c.orientace));
    }
}

}  // namespace
