// Every kind of file that has a largest size is refused by its size before anything of it is
// read, with the cause; the largest file of the kind still opens. A sparse file just over
// the limit takes no disk. A file of 10 GiB is refused by its size also when the process
// could not hold it (a bound on its address space), never called short of memory.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "CteGDUnit.h"
#include "CtePDUnit.h"
#include "SouboryUnit.h"
#include "TypyUnit.h"
#include "ui_callbacks.h"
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

    // A header that counts 65535 files of 65535 takts in 3 GiB: the smallest such file would
    // need 65535 · (21 + 65535 · 34) bytes after the header, said from the header alone, under
    // a bound on memory smaller than the file.
    const QByteArray hlavicka = QByteArray(8, '\0') + QByteArray::fromHex("ffffffff") + QByteArray(14, '\0');
    ASSERT_EQ(hlavicka.size(), 26);
    ASSERT_TRUE(zapis(cesta, hlavicka, qint64(3) << 30));
    r = vmdumpSMezi({QStringLiteral("sum"), cesta});
    EXPECT_EQ(r.exitCode, 2) << r.err.constData();
    EXPECT_EQ(odmitnuti(r), QStringLiteral("a.sum\nSoubor vyhodnocení šumu je poškozený: počet souborů (65535 po 65535 "
                                           "taktech) se nevejde do zbývajících 3221225446 bajtů souboru."));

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


// A results or geometry file padded far past its last block is read only as far as its header
// and its blocks' counts go, under a bound on memory smaller than the file: what it holds,
// and a word that bytes follow its data. Sizes worked out by hand:
// results: header 38, block 2 = NON_Scan 2 + "A" (1 + 2) + four empty names 4 + NON_Chanel_Work 2
// = 11, block 4 = NON_Image 2: 51 bytes;
// geometry: header 30, block 1 = JsouData 1 + N_Lines 2 + N_Planes 2 + plane (1 + 2) + line 41
// = 49: 79 bytes.
TEST_F(VelikostSouboru, AFilePaddedPastItsLastBlockIsReadOnlyAsFarAsItsHeaderNames) {
    fx::otp::File otp;
    otp.scans.push_back(fx::otp::Scan{});
    otp.scans[0].Scan = QStringLiteral("A");
    fx::geo::File geo;
    geo.planes.push_back(fx::geo::Plane{});
    geo.planes[0].lines.push_back(fx::geo::Line{});
    geo.planes[0].lines[0].X2 = 12.5f;
    const struct {
        const char* prikaz;
        const char* jmeno;
        QByteArray obsah;
        qint64 data;
    } pripady[] = {
        {"otp", "a.otp", fx::otp::fileBytes(otp), 51},
        {"geo", "a.geo", fx::geo::fileBytes(geo), 79},
    };
    const QString zprava = QStringLiteral(
        "Soubor „%1“ končí až %2 bajtů za svým posledním blokem (ten končí na pozici %3, soubor má %4 bajtů). Tyto "
        "bajty k obsahu souboru nepatří: program je nečte a uložení souboru je nezapíše.");
    for (const auto& p : pripady) {
        for (const qint64 velikost : {qint64(3) << 30, (qint64(4) << 30) - 1}) {
            SCOPED_TRACE(std::string(p.prikaz) + " " + std::to_string(velikost));
            ASSERT_EQ(p.obsah.size(), p.data);
            const QString cesta = dir.filePath(QString::fromLatin1(p.jmeno));
            ASSERT_TRUE(zapis(cesta, p.obsah, velikost));
            const VmdumpRun r = vmdumpSMezi({QString::fromLatin1(p.prikaz), cesta});
            ASSERT_EQ(r.exitCode, 0) << r.err.constData() << r.out.left(400).constData();
            const QJsonObject j = r.json();
            if (QByteArray(p.prikaz) == "otp") {
                const QJsonArray skeny = j.value(QStringLiteral("Offset2")).toObject().value(QStringLiteral("ListOfScan")).toArray();
                ASSERT_EQ(skeny.size(), 1);
                EXPECT_EQ(skeny[0].toObject().value(QStringLiteral("Scan")).toString(), QStringLiteral("A"));
            } else {
                const QJsonArray roviny = j.value(QStringLiteral("Offset1")).toObject().value(QStringLiteral("Planes")).toArray();
                ASSERT_EQ(roviny.size(), 1);
                EXPECT_EQ(roviny[0].toObject().value(QStringLiteral("X2")).toArray().at(0).toDouble(), 12.5);
            }
            const QJsonArray zpravy = j.value(QStringLiteral("messages")).toArray();
            ASSERT_EQ(zpravy.size(), 1);
            EXPECT_EQ(zpravy[0].toObject().value(QStringLiteral("text")).toString(),
                      zprava.arg(cesta).arg(velikost - p.data).arg(p.data).arg(velikost));
            ASSERT_TRUE(QFile::remove(cesta));
        }
    }
}

// A geometry file without data still holds the counts its writer puts after the flag, up to
// the length its header records: nothing follows its data, and nothing is said.
TEST_F(VelikostSouboru, AGeometryWithoutDataEndsWhereItsHeaderSays) {
    fx::geo::File geo;
    geo.JsouData = 0;
    const QString cesta = dir.filePath(QStringLiteral("prazdna.geo"));
    const QByteArray b = fx::geo::fileBytes(geo);
    ASSERT_EQ(b.size(), 30 + 5);
    ASSERT_TRUE(zapis(cesta, b));
    const VmdumpRun r = runVmdumpTool({QStringLiteral("geo"), cesta});
    EXPECT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_TRUE(r.json().value(QStringLiteral("messages")).toArray().isEmpty()) << r.out.constData();
}

// The results of a padded file save as they were read, without a word of another program's
// change: the stamp knows the file by what was read of it. The save leaves the padding out.
TEST_F(VelikostSouboru, APaddedFileReadSavesAsTheFileRead) {
    fx::geo::File geo;
    geo.planes.push_back(fx::geo::Plane{});
    geo.planes[0].lines.push_back(fx::geo::Line{});
    const QString cesta = dir.filePath(QStringLiteral("b.geo"));
    ASSERT_TRUE(zapis(cesta, fx::geo::fileBytes(geo), qint64(64) << 20));
    Geometrie.Soubor_Editoru = false;
    SOUB_GD.CeleCesta = dir.path() + QLatin1Char('/');
    SOUB_GD.CeleJmeno = QStringLiteral("b.geo");
    recordingUi().questions.clear();
    recordingUi().messages.clear();
    CteGD();
    ASSERT_EQ(PGD_Data.size(), 1u);
    EXPECT_EQ(recordingUi().messages.size(), 1u);
    EXPECT_TRUE(ZapisujGD());
    EXPECT_TRUE(recordingUi().questions.isEmpty()) << recordingUi().questions.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(QFileInfo(cesta).size(), 79);
    NulujGD();
}

}  // namespace
