// A file the system refuses is named in a Czech message whose cause is Czech too for the
// common causes, on every road that reads or writes a file: the causes as the system
// numbers them, and real refusals made here (as root a permission bit stops nothing, so
// the refusals come from paths that no one can use).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <cerrno>

#include "CteNastaveniUnit.h"
#include "SouboryUnit.h"
#include "binary_io.h"
#include "errors.h"
#include "evaluation/export/SestavaUnit.h"
#include "file_test_support.h"
#include "sum_builder.h"
#include "system_error.h"

namespace {

TEST(SystemError, CommonCausesAreCzechOthersKeepTheSystemText) {
    const struct {
        int cislo;
        const char* text;
    } pripady[] = {
        {EACCES, "chybí oprávnění"},
        {EPERM, "chybí oprávnění"},
        {ENOSPC, "na disku není místo"},
        {EDQUOT, "na disku není místo"},
        {EFBIG, "soubor by byl větší, než systém dovolí"},
        {ENOENT, "soubor nebo složka neexistuje"},
        {ENOTDIR, "část cesty není složka"},
        {EROFS, "systém souborů je jen pro čtení"},
        {ENAMETOOLONG, "název souboru nebo cesta je příliš dlouhá"},
        {ELOOP, "příliš mnoho úrovní symbolických odkazů (odkazy tvoří smyčku)"},
        {EISDIR, "je to složka, ne soubor"},
        {EIO, "chyba vstupu/výstupu zařízení (vadný disk nebo přerušené spojení)"},
        {EMFILE, "je otevřeno příliš mnoho souborů"},
        {ENOMEM, "nedostatek paměti"},
        // anything else in the system's words (the tests run in the C locale)
        {ECONNREFUSED, "Connection refused"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.cislo);
        EXPECT_EQ(systemErrorText(p.cislo), QString::fromUtf8(p.text));
    }
}

// The cause read back from a file that failed: Qt reports only a text, in the system's
// words for its number.
TEST(SystemError, CauseOfAFailedFileOpen) {
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    QFile obycejny(d.filePath(QStringLiteral("obycejny")));
    ASSERT_TRUE(obycejny.open(QIODevice::WriteOnly));
    obycejny.close();
    const struct {
        QString cesta;
        QIODevice::OpenMode rezim;
        const char* text;
    } pripady[] = {
        {d.filePath(QStringLiteral("chybi")), QIODevice::ReadOnly, "soubor nebo složka neexistuje"},
        {d.filePath(QStringLiteral("obycejny/pod")), QIODevice::ReadOnly, "část cesty není složka"},
        {d.filePath(QStringLiteral("obycejny/pod")), QIODevice::WriteOnly, "část cesty není složka"},
        {d.path(), QIODevice::ReadWrite, "je to složka, ne soubor"},
        {d.filePath(QStringLiteral("smycka")), QIODevice::ReadOnly,
         "příliš mnoho úrovní symbolických odkazů (odkazy tvoří smyčku)"},
        {d.filePath(QString(300, QLatin1Char('x'))), QIODevice::ReadOnly, "název souboru nebo cesta je příliš dlouhá"},
    };
    ASSERT_TRUE(QFile::link(QStringLiteral("smycka"), d.filePath(QStringLiteral("smycka"))));
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.cesta.toStdString());
        QFile f(p.cesta);
        ASSERT_FALSE(f.open(p.rezim));
        EXPECT_EQ(fileErrorText(f), QString::fromUtf8(p.text));
    }
}

// Every writer saves through the one atomic save, every binary reader opens through the
// one file reader; the settings, the results workbook and the printed noise report are
// three of their roads.
TEST(SystemError, MessagesOfTheReadAndWriteRoadsEndInCzech) {
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    QFile obycejny(d.filePath(QStringLiteral("obycejny")));
    ASSERT_TRUE(obycejny.open(QIODevice::WriteOnly));
    obycejny.close();
    const QString chybi = d.filePath(QStringLiteral("chybi/a.dat"));
    const QString podSouborem = d.filePath(QStringLiteral("obycejny/a.dat"));

    auto zprava = [](auto&& f) {
        try {
            f();
        } catch (const FileIoError& e) {
            return e.message();
        }
        return QStringLiteral("(no error)");
    };
    EXPECT_EQ(zprava([&] { saveFileAtomically(chybi, "x"); }),
              QStringLiteral("Soubor „%1“ nelze zapsat: soubor nebo složka neexistuje").arg(chybi));
    EXPECT_EQ(zprava([&] { saveFileAtomically(podSouborem, "x"); }),
              QStringLiteral("Soubor „%1“ nelze zapsat: část cesty není složka").arg(podSouborem));
    EXPECT_EQ(zprava([&] { FileBytes f(chybi, FileKind{}); }),
              QStringLiteral("Soubor „%1“ nelze otevřít: soubor nebo složka neexistuje").arg(chybi));

    // The settings file in a program folder that is gone.
    SPUB_PROG.CeleCestaProgram = d.filePath(QStringLiteral("chybi"));
    const QString ini = spojCestu(SPUB_PROG.CeleCestaProgram, QStringLiteral("Vidometr.ini"));
    EXPECT_EQ(zprava([] { ZapisujNastaveni(); }),
              QStringLiteral("Soubor „%1“ nelze zapsat: soubor nebo složka neexistuje").arg(ini));

    // The results workbook under a file.
    EXPECT_EQ(zprava([&] { ZapisSestavuVD({}, Hlavicka_Zaznamu_Rec{}, 1, podSouborem); }),
              QStringLiteral("Soubor „%1“ nelze zapsat: část cesty není složka").arg(podSouborem));
    EXPECT_FALSE(QFileInfo::exists(podSouborem));
}

// sysfs lets no one, root included, make a file in its folders.
TEST(SystemError, NoPermissionIsCzech) {
    if (!QFileInfo(QStringLiteral("/sys/kernel")).isDir()) GTEST_SKIP() << "no /sys here";
    const QString cesta = QStringLiteral("/sys/kernel/vidometr.dat");
    try {
        saveFileAtomically(cesta, "x");
        FAIL() << "written";
    } catch (const FileIoError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Soubor „%1“ nelze zapsat: chybí oprávnění").arg(cesta));
    }
}

// The printed noise report (vmdump prints it as the window's preview does) into a folder
// that is gone: saved as every other file, with the save's message.
TEST(SystemError, PrintedNoiseReportNamesTheCauseInCzech) {
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    fx::sum::Sum s;
    s.taktCount = 1;
    fx::sum::File f;
    f.name = QStringLiteral("S1.SCN");
    f.takts.push_back(fx::sum::Takt{});
    s.files.push_back(f);
    ASSERT_TRUE(fx::sum::save(s, d.filePath(QStringLiteral("k.SUM"))));
    const VmdumpRun r = runVmdumpTool({QStringLiteral("sum-report"), d.filePath(QStringLiteral("k.SUM")),
                                       d.filePath(QStringLiteral("chybi/r.pdf"))});
    EXPECT_EQ(r.exitCode, 2) << r.out.constData();
    EXPECT_EQ(r.json()[QStringLiteral("refused")].toString(),
              QStringLiteral("Soubor „%1“ nelze zapsat: soubor nebo složka neexistuje").arg(d.filePath(QStringLiteral("chybi/r.pdf"))))
        << r.out.constData();
}

}  // namespace
