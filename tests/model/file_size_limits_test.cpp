// Every kind of file that has a largest size is refused by its size before anything of it is
// read, with the cause; the largest file of the kind still opens. A sparse file just over
// the limit takes no disk. A file of 10 GiB is refused by its size also when the process
// could not hold it (a bound on its address space), never called short of memory.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "CtePDUnit.h"
#include "SouboryUnit.h"
#include "TypyUnit.h"
#include "geo_builder.h"
#include "otp_builder.h"
#include "pd_builder.h"
#include "pvz_builder.h"
#include "startup_files_builder.h"
#include "sum_builder.h"
#include "vmdump_runner.h"

namespace {

bool zapis(const QString& cesta, const QByteArray& b, qint64 velikost = -1) {
    QFile f(cesta);
    if (!f.open(QIODevice::WriteOnly) || f.write(b) != b.size()) return false;
    f.close();
    return velikost < 0 || ::truncate(QFile::encodeName(cesta).constData(), off_t(velikost)) == 0;
}

// vmdump in a process that cannot take more than 2 GiB of address space.
VmdumpRun vmdumpSMezi(const QStringList& args) {
    return runVmdumpTool(args, 60000, [](QProcess& p) {
        p.setChildProcessModifier([] {
            const struct rlimit pamet = {rlim_t(2) << 30, rlim_t(2) << 30};
            ::setrlimit(RLIMIT_AS, &pamet);
        });
    });
}

QString odmitnuti(const VmdumpRun& r) { return r.json().value(QStringLiteral("refused")).toString(); }

QString vetsiNezDruh(const QString& cesta, qint64 velikost, qint64 nejvyse) {
    return QStringLiteral("Soubor „%1“ je poškozený: má %2 bajtů, soubor tohoto druhu nejvýše %3. Nic z něj se nečte.")
        .arg(cesta)
        .arg(velikost)
        .arg(nejvyse);
}

constexpr qint64 k10GiB = qint64(10) << 30;

struct Druh {
    const char* nazev;
    const char* prikaz;  // of vmdump
    const char* jmeno;
    QByteArray obsah;    // a sound file of the kind, padded with zeros up to the size
    qint64 nejvyse;      // worked out from the format by hand
};

std::vector<Druh> druhy() {
    fx::PdFile pd;
    fx::LevelsFile urovne;
    return {
        // 138 + 32·30 + 32·24 + 18 + 6·2^24 moves
        {"PD", "pd", "a.pd", fx::pdFileBytes(pd), 100665180},
        {"VP", "pd", "a.vp", fx::pdFileBytes(fx::vpFile(pd)), 100665180},
        // 256 MiB of text
        {"PVZ", "pvz", "a.xml", fx::pvzFileText(fx::PvzFile{}), 268435456},
        {"takty", "takts", "t.xml", fx::taktFileText(fx::TaktFile{}), 268435456},
        // a level record with what a longer record of another version may add, 64 KiB in all
        {"COL", "col", "a.COL", fx::levelsFileBytes(urovne), 65536},
        // block positions and the recorded length are 32-bit
        {"OTP", "otp", "a.otp", fx::otp::fileBytes(fx::otp::File{}), 4294967295},
        {"GEO", "geo", "a.geo", fx::geo::fileBytes(fx::geo::File{}), 4294967295},
    };
}

class VelikostSouboru : public ::testing::Test {
protected:
    QTemporaryDir dir;
};

// One byte over its kind's largest, and 10 GiB under a bound on memory: the size is the
// cause, said before anything is read.
TEST_F(VelikostSouboru, AFileOverItsKindsLargestSizeIsRefusedByItsSize) {
    for (const Druh& d : druhy()) {
        for (const qint64 velikost : {d.nejvyse + 1, k10GiB}) {
            SCOPED_TRACE(std::string(d.nazev) + " " + std::to_string(velikost));
            const QString cesta = dir.filePath(QString::fromLatin1(d.jmeno));
            ASSERT_TRUE(zapis(cesta, d.obsah, velikost));
            const VmdumpRun r = velikost == k10GiB
                                    ? vmdumpSMezi({QString::fromLatin1(d.prikaz), cesta})
                                    : runVmdumpTool({QString::fromLatin1(d.prikaz), cesta});
            EXPECT_EQ(r.exitCode, 2) << r.err.constData();
            EXPECT_EQ(odmitnuti(r), vetsiNezDruh(cesta, velikost, d.nejvyse));
            ASSERT_TRUE(QFile::remove(cesta));
        }
    }
}

// The largest level file: a record and zeros up to 64 KiB, read as the record.
TEST_F(VelikostSouboru, TheLargestLevelFileStillOpens) {
    const QString cesta = dir.filePath(QStringLiteral("a.COL"));
    fx::LevelsFile u;
    u.Zakladni_Vada = 3.5f;
    ASSERT_TRUE(zapis(cesta, fx::levelsFileBytes(u), 65536));
    const VmdumpRun r = runVmdumpTool({QStringLiteral("col"), cesta});
    EXPECT_EQ(r.exitCode, 0) << r.out.constData();
    EXPECT_EQ(r.json().value(QStringLiteral("Urovne")).toObject().value(QStringLiteral("Zakladni_Vada")).toDouble(), 3.5);
}

// The largest PD file: every probe and takt slot and 2^24 moves, all read.
TEST_F(VelikostSouboru, TheLargestPdFileStillOpens) {
    fx::PdFile pd;
    pd.probes.assign(32, fx::PdProbe{});
    pd.channels.assign(32, fx::PdChannel{});
    const QString cesta = dir.filePath(QStringLiteral("velky.pd"));
    ASSERT_TRUE(zapis(cesta, fx::pdFileBytes(pd), 100665180));
    SOUB_VP.CeleCesta_VP = dir.path() + QLatin1Char('/');
    SOUB_VP.CeleJmeno_VP = QStringLiteral("velky.pd");
    CteVP1Parametry();
    ASSERT_TRUE(Stav_VM.Je_PD);
    CteVP1Pohyby();
    ASSERT_EQ(DVP1_Data.size(), 1u);
    EXPECT_EQ(DVP1_Data[0].N_move_parametres, 16777216);
    clearParameterFileRecords();
}

// A noise file holds nothing after its last file block: its header's counts say how large
// it can be, with names of 65535 code units and all 100 classes in every takt.
TEST_F(VelikostSouboru, ANoiseFileIsBoundByItsHeadersCounts) {
    fx::sum::Takt t;
    t.probe = QString(65535, QLatin1Char('s'));
    for (int a = 1; a <= 100; ++a) t.classes.push_back({uint8_t(a), 1, 1});
    t.peaksRead = t.peaks = 100;
    fx::sum::File f;
    f.name = QString(65535, QLatin1Char('n'));
    f.peaks = 100;
    f.takts = {t};
    fx::sum::Sum s;
    s.taktCount = 1;
    s.files = {f};
    const QByteArray nejvetsi = fx::sum::build(s);
    // 26 + (3 + 2·65535 + 5·4) + (3 + 2·65535 + 3·4 + 1 + 100·9 + 5·4)
    ASSERT_EQ(nejvetsi.size(), 263125);
    const QString cesta = dir.filePath(QStringLiteral("a.sum"));
    ASSERT_TRUE(zapis(cesta, nejvetsi));
    VmdumpRun r = runVmdumpTool({QStringLiteral("sum"), cesta});
    EXPECT_EQ(r.exitCode, 0) << r.out.left(300).constData();

    const QString podleHlavicky =
        QStringLiteral("Soubor „%1“ je poškozený: má %2 bajtů, podle své hlavičky nejvýše %3. Nic dalšího z něj se nečte.");
    ASSERT_TRUE(zapis(cesta, nejvetsi, 263126));
    r = runVmdumpTool({QStringLiteral("sum"), cesta});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(odmitnuti(r), podleHlavicky.arg(cesta).arg(263126).arg(263125));

    // A header of zeros counts no file: the 26 bytes of the header are all there can be.
    ASSERT_TRUE(zapis(cesta, QByteArray(), k10GiB));
    r = vmdumpSMezi({QStringLiteral("sum"), cesta});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(odmitnuti(r), podleHlavicky.arg(cesta).arg(k10GiB).arg(26));
}

// A results or geometry file of gigabytes whose header is no header of its kind is refused by
// its header, under a bound on memory, before the rest of it is read.
TEST_F(VelikostSouboru, AHugeFileWithoutAHeaderOfItsKindIsRefusedByItsHeader) {
    const struct {
        const char* prikaz;
        const char* jmeno;
        const char* zprava;
    } pripady[] = {
        {"otp", "a.otp",
         "Soubor „%1“: Nejde o soubor výsledků zaměřování, nebo je poškozený: pozice bloku 1 (0) leží uvnitř hlavičky "
         "souboru, která má 38 bajtů."},
        {"geo", "a.geo",
         "Soubor „%1“: Nejde o soubor geometrie, nebo je poškozený: pozice bloku 1 (0) leží uvnitř hlavičky souboru, "
         "která má 30 bajtů."},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.prikaz);
        const QString cesta = dir.filePath(QString::fromLatin1(p.jmeno));
        ASSERT_TRUE(zapis(cesta, QByteArray(), qint64(3) << 30));
        const VmdumpRun r = vmdumpSMezi({QString::fromLatin1(p.prikaz), cesta});
        EXPECT_EQ(r.exitCode, 2) << r.err.constData();
        EXPECT_EQ(odmitnuti(r), QString::fromUtf8(p.zprava).arg(cesta));
    }
}

// "Urovne.dat" is one record of 1205 bytes: a shorter file is damaged, and the built-in
// table stays whole (calibration level 80, base reflector 2 mm), not a mix of the file's
// first bytes and the table.
TEST_F(VelikostSouboru, AShortLevelTableIsDamagedAndTheDefaultsStay) {
    const struct {
        const char* nazev;
        QByteArray obsah;
    } pripady[] = {
        {"empty", QByteArray()},
        // Uroven_Kalibrace 0x32 = 50, Zakladni_Vada 1.5f = 00 00 C0 3F, one byte of dB[0]
        {"6 bytes", QByteArray::fromHex("320000c03f01")},
        {"1204 bytes", fx::levelsFileBytes(fx::LevelsFile{}).left(1204)},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        const QString cesta = dir.filePath(QStringLiteral("Urovne.dat"));
        ASSERT_TRUE(zapis(cesta, p.obsah));
        const VmdumpRun r = runVmdumpTool({QStringLiteral("--progdir"), dir.path(), QStringLiteral("levels")});
        EXPECT_EQ(r.exitCode, 0) << r.err.constData();
        const QJsonObject u = r.json().value(QStringLiteral("Urovne")).toObject();
        EXPECT_EQ(u.value(QStringLiteral("Uroven_Kalibrace")).toInt(), 80);
        EXPECT_EQ(u.value(QStringLiteral("Zakladni_Vada")).toDouble(), 2.0);
        const QJsonArray zpravy = r.json().value(QStringLiteral("messages")).toArray();
        ASSERT_EQ(zpravy.size(), 1);
        EXPECT_EQ(zpravy[0].toObject().value(QStringLiteral("text")).toString(),
                  QStringLiteral("Soubor „%1“ je poškozený: má %2 bajtů, soubor tohoto druhu nejméně 1205. Nic z něj se "
                                 "nečte.\nPoužijí se výchozí hodnoty.")
                      .arg(cesta)
                      .arg(p.obsah.size()));
    }
    // The whole record is read: level 50 and 1.5 mm from the file.
    fx::LevelsFile f;
    f.Zakladni_Vada = 1.5f;
    ASSERT_TRUE(zapis(dir.filePath(QStringLiteral("Urovne.dat")), fx::levelsFileBytes(f)));
    const VmdumpRun r = runVmdumpTool({QStringLiteral("--progdir"), dir.path(), QStringLiteral("levels")});
    const QJsonObject u = r.json().value(QStringLiteral("Urovne")).toObject();
    EXPECT_EQ(u.value(QStringLiteral("Uroven_Kalibrace")).toInt(), 50);
    EXPECT_EQ(u.value(QStringLiteral("Zakladni_Vada")).toDouble(), 1.5);
    EXPECT_TRUE(r.json().value(QStringLiteral("messages")).toArray().isEmpty());
}

}  // namespace
