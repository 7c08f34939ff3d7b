// A write that fails half-way (here beyond the system's file-size limit, as on a full disk)
// keeps the old file byte for byte, leaves nothing beside it and says why in Czech: the one
// atomic save itself, the program folder's files, and every writer vmdump reaches.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>

#include "CteNastaveniUnit.h"
#include "SouboryUnit.h"
#include "binary_io.h"
#include "errors.h"
#include "file_size_limit.h"
#include "file_test_support.h"
#include "geo_builder.h"
#include "otp_builder.h"
#include "pd_builder.h"
#include "pvz_builder.h"
#include "startup_files_builder.h"
#include "sum_builder.h"
#include "vmdump_runner.h"

namespace {
using file_test::nacti;

// Every file written in these tests is larger than this; the old files too.
constexpr rlim_t kMez = 64;
const char* const kNelze = "Soubor „%1“ nelze zapsat: soubor by byl větší, než systém dovolí";

// The old content a failed save must keep: 4000 bytes that no writer makes.
QByteArray stary() {
    QByteArray b;
    for (int i = 0; i < 4000; ++i) b.append(char('A' + i % 26));
    return b;
}

bool zapis(const QString& cesta, const QByteArray& b) {
    QFile f(cesta);
    return f.open(QIODevice::WriteOnly) && f.write(b) == b.size();
}

// What the folder holds, hidden files included.
QStringList obsah(const QString& slozka) {
    return QDir(slozka).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QString chyba(const std::function<void()>& f) {
    try {
        f();
    } catch (const FileIoError& e) {
        return e.message();
    }
    return QStringLiteral("(uloženo)");
}

// The routine itself: a write within the limit saves, one beyond it keeps the old file,
// whether the bytes go in one buffered piece or in several.
TEST(FailedWrite, AtomicSaveKeepsTheOldFileAndSaysWhy) {
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    const QString cesta = d.filePath(QStringLiteral("Rfull.otp"));
    const struct {
        int bajtu;
        bool ulozi;
    } pripady[] = {{60, true}, {179, false}, {3000, false}, {40000, false}};
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.bajtu);
        ASSERT_TRUE(zapis(cesta, stary()));
        const QByteArray nove(p.bajtu, 'n');
        QString zprava;
        {
            fx::FileSizeLimit mez(kMez);
            ASSERT_TRUE(mez.ok());
            zprava = chyba([&] { saveFileAtomically(cesta, nove); });
        }
        if (p.ulozi) {
            EXPECT_EQ(zprava, QStringLiteral("(uloženo)"));
            EXPECT_EQ(nacti(cesta), nove);
        } else {
            EXPECT_EQ(zprava, QString::fromUtf8(kNelze).arg(cesta));
            EXPECT_EQ(nacti(cesta), stary());
        }
        EXPECT_EQ(obsah(d.path()), QStringList{QStringLiteral("Rfull.otp")});
    }
}

// The settings, the levels and the report header of the program folder.
TEST(FailedWrite, ProgramFolderFilesKeepTheirOldContent) {
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    SPUB_PROG.CeleCestaProgram = d.path() + QLatin1Char('/');
    const struct {
        const char* soubor;
        std::function<void()> zapis;
    } pripady[] = {
        {"Vidometr.ini", [] { ZapisujNastaveni(); }},
        {"Urovne.dat", [] { ZapisujUrovne(); }},
        {"Login.app", [] { ZapisujLoginApp(); }},
    };
    Hlavicka_Zaznamu.JE = QStringLiteral("EDU");
    Hlavicka_Zaznamu.Jmeno = QStringLiteral("Novák Jaroslav");
    Hlavicka_Zaznamu.Zkousena_cast = QStringLiteral("Svar 1");
    Hlavicka_Zaznamu.UT_Pristroj = QStringLiteral("MP2");
    Hlavicka_Zaznamu.Manipulator = QStringLiteral("TORV");
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.soubor);
        const QString cesta = d.filePath(QString::fromUtf8(p.soubor));
        ASSERT_TRUE(zapis(cesta, stary()));
        QString zprava;
        {
            fx::FileSizeLimit mez(kMez);
            ASSERT_TRUE(mez.ok());
            zprava = chyba(p.zapis);
        }
        EXPECT_EQ(zprava, QString::fromUtf8(kNelze).arg(spojCestu(SPUB_PROG.CeleCestaProgram, QString::fromUtf8(p.soubor))));
        EXPECT_EQ(nacti(cesta), stary());
        QFile::remove(cesta);
        EXPECT_TRUE(obsah(d.path()).isEmpty()) << obsah(d.path()).join(QLatin1Char(' ')).toStdString();
        // Without the limit the same call writes the file: the limit alone refused it.
        EXPECT_EQ(chyba(p.zapis), QStringLiteral("(uloženo)"));
        EXPECT_GT(QFileInfo(cesta).size(), qint64(kMez));
        QFile::remove(cesta);
    }
}

// Inputs for the writers vmdump reaches: one of each kind.
struct Vstupy {
    QTemporaryDir d;
    QString prog, pd, pvz, otp, geo, urovne, sum;
    Vstupy() {
        prog = d.filePath(QStringLiteral("prog"));
        QDir(d.path()).mkpath(QStringLiteral("prog"));
        fx::saveStartupFiles(prog);
        pd = d.filePath(QStringLiteral("P.pd"));
        fx::savePdFile(fx::PdFile{}, pd);
        pvz = d.filePath(QStringLiteral("b.xml"));
        fx::savePvzFile(fx::PvzFile{}, pvz);

        fx::otp::File o;
        fx::otp::Scan s;
        s.Scan = QStringLiteral("0123/X");
        fx::otp::Takt t;
        t.Stav = 4;
        t.channel = 1;
        t.Angle = QStringLiteral("45");
        t.probe_direction = QStringLiteral("+y");
        fx::otp::Indication i;
        i.Ax = 30, i.Ay = 10, i.Az = 45, i.Ap = 73;
        i.Note = QStringLiteral("trhlina");
        t.indications.push_back(i);
        s.takts.push_back(t);
        o.scans.push_back(s);
        otp = d.filePath(QStringLiteral("R.otp"));
        fx::otp::saveFile(o, otp);

        fx::geo::File g;
        fx::geo::Plane r;
        r.lines.resize(2);
        r.lines[1].X2 = 100;
        g.planes.push_back(r);
        geo = d.filePath(QStringLiteral("G.GEO"));
        fx::geo::saveFile(g, geo);

        urovne = d.filePath(QStringLiteral("U.COL"));
        fx::saveLevelsFile(fx::LevelsFile{}, urovne);

        fx::sum::Sum n;
        n.taktCount = 1;
        fx::sum::File f;
        f.name = QStringLiteral("S1.SCN");
        fx::sum::Takt k;
        k.angle = 45;
        k.peaks = k.peaksRead = 12;
        f.takts.push_back(k);
        n.files.push_back(f);
        sum = d.filePath(QStringLiteral("N.SUM"));
        fx::sum::save(n, sum);
    }
};

// vmdump under the limit: the same command that writes its file without the limit is
// refused under it with exit code 2 and the Czech cause in the program's error dialog;
// the old file stays byte for byte, nothing else lands in its folder or in the
// temporary folder.
TEST(FailedWrite, EveryWriterVmdumpReachesKeepsTheOldFile) {
    Vstupy v;
    ASSERT_TRUE(v.d.isValid());
    const struct {
        const char* druh;
        QStringList pred;  // the command and its inputs; the target follows
        const char* cil;   // its file name
        QStringList po;    // what follows the target
        bool sesit = false;  // a workbook: made in the temporary folder first, refused there
    } pripady[] = {
        {"pevná šířka", {QStringLiteral("pd-roundtrip"), v.pd}, "P.pd", {}},
        {"PVZ", {QStringLiteral("pvz-roundtrip"), v.pvz}, "b.xml", {}},
        {"výsledky", {QStringLiteral("otp-roundtrip"), v.otp}, "Rfull.otp", {}},
        {"geometrie", {QStringLiteral("geo-roundtrip"), v.geo}, "G.GEO", {}},
        {"úrovně", {QStringLiteral("levels-roundtrip"), v.urovne}, "U.COL", {}},
        {"šum", {QStringLiteral("noise"), v.sum, QStringLiteral("--out")}, "N.SUM", {}},
        {"text", {QStringLiteral("export-csv"), v.otp}, "R.TXT", {}},
        {"sešit výsledků", {QStringLiteral("export-xlsx"), v.otp}, "R.xlsx", {}, true},
        {"sešit šumu", {QStringLiteral("sum-xlsx"), v.sum}, "N.xlsx", {}, true},
        {"sestava šumu", {QStringLiteral("sum-report"), v.sum}, "N.pdf", {}},
    };
    int n = 0;
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.druh);
        const QString slozka = v.d.filePath(QStringLiteral("cil%1").arg(++n));
        const QString docasna = v.d.filePath(QStringLiteral("tmp%1").arg(n));
        const QString beh = v.d.filePath(QStringLiteral("run%1").arg(n));  // a GUI application's runtime folder
        ASSERT_TRUE(QDir().mkpath(slozka));
        ASSERT_TRUE(QDir().mkpath(docasna));
        ASSERT_TRUE(QDir().mkpath(beh));
        QFile::setPermissions(beh, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QString cil = slozka + QLatin1Char('/') + QString::fromUtf8(p.cil);
        auto spust = [&](rlim_t mez) {
            return runVmdumpTool(QStringList(p.pred) << cil << p.po << QStringLiteral("--progdir") << v.prog, 60000,
                                 [&](QProcess& proc) {
                                     QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
                                     env.insert(QStringLiteral("TMPDIR"), docasna);
                                     env.insert(QStringLiteral("XDG_RUNTIME_DIR"), beh);
                                     proc.setProcessEnvironment(env);
                                     if (mez) proc.setChildProcessModifier([mez] { fx::limitFileSizeInChild(mez); });
                                 });
        };

        // Without the limit the command writes a file larger than the limit.
        VmdumpRun r = spust(0);
        ASSERT_EQ(r.exitCode, 0) << r.out.constData() << r.err.constData();
        EXPECT_GT(QFileInfo(cil).size(), qint64(kMez));

        ASSERT_TRUE(zapis(cil, stary()));
        r = spust(kMez);
        EXPECT_EQ(r.exitCode, 2) << r.out.constData() << r.err.constData();
        QString zprava = QString::fromUtf8(kNelze).arg(cil);
        if (p.sesit) {
            // The cause, and where it arose: the library's own temporary folder in ours.
            const QString odmitnuto = r.json()[QStringLiteral("refused")].toString();
            const QString slozkaSesitu = zprava + QStringLiteral(" (v dočasné složce „") + docasna + QLatin1Char('/');
            EXPECT_TRUE(odmitnuto.startsWith(slozkaSesitu) && odmitnuto.endsWith(QStringLiteral("“)")))
                << r.out.constData();
            zprava = odmitnuto;
        }
        EXPECT_EQ(r.json()[QStringLiteral("refused")].toString(), zprava) << r.out.constData();
        // The error dialog says it, once (an opening road may have said what it read first).
        QStringList chyby;
        for (const QJsonValue& m : r.json()[QStringLiteral("messages")].toArray())
            if (m.toObject()[QStringLiteral("kind")].toString() == QStringLiteral("error"))
                chyby << m.toObject()[QStringLiteral("text")].toString();
        EXPECT_EQ(chyby, QStringList{zprava}) << r.out.constData();
        EXPECT_EQ(nacti(cil), stary());
        EXPECT_EQ(obsah(slozka), QStringList{QString::fromUtf8(p.cil)});
        EXPECT_TRUE(obsah(docasna).isEmpty()) << obsah(docasna).join(QLatin1Char(' ')).toStdString();
    }
}

}  // namespace
