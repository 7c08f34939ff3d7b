// vmdump's own output that cannot be written (a full disk, the limit on the size of files
// from `ulimit -f`) is a failure: the message on the error output and status 2, never a
// success with a cut document.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <sys/resource.h>
#include <fcntl.h>
#include <unistd.h>

#include "vmdump_runner.h"

namespace {

// The output into `soubor`, under a file-size limit of `mez` bytes (RLIM_INFINITY: none)
// with SIGXFSZ at its default, as in a shell.
std::function<void(QProcess&)> vystupDo(const QString& soubor, rlim_t mez) {
    return [soubor, mez](QProcess& p) {
        p.setStandardOutputFile(soubor);
        p.setChildProcessModifier([mez] {
            ::signal(SIGXFSZ, SIG_DFL);
            if (mez == RLIM_INFINITY) return;
            rlimit r{};
            ::getrlimit(RLIMIT_FSIZE, &r);
            r.rlim_cur = mez;
            ::setrlimit(RLIMIT_FSIZE, &r);
        });
    };
}

}  // namespace

TEST(VmdumpOutput, AnOutputThatCannotBeWrittenIsAFailure) {
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    const QString soubor = d.filePath(QStringLiteral("vystup.json"));
    const struct {
        const char* pripad;
        QStringList argumenty;
        bool plnyDisk;   // into /dev/full, else into `soubor`
        rlim_t mez;
        int stav;
        const char* chyba;  // the error output
        qint64 zapsano;     // the size of `soubor`, -1 for not asked
    } pripady[] = {
        // The levels' document (about 14 KB) fails at a flush in the middle, the help's
        // (under 1 KB) only at the last one.
        {"úrovně na plný disk", {QStringLiteral("levels")}, true, RLIM_INFINITY, 2,
         "vmdump: Standardní výstup nelze zapsat: na disku není místo\n", -1},
        {"nápověda na plný disk", {QStringLiteral("help")}, true, RLIM_INFINITY, 2,
         "vmdump: Standardní výstup nelze zapsat: na disku není místo\n", -1},
        {"úrovně přes limit", {QStringLiteral("levels")}, false, 1024, 2,
         "vmdump: Standardní výstup nelze zapsat: soubor by byl větší, než systém dovolí\n", 1024},
        {"úrovně pod limitem", {QStringLiteral("levels")}, false, 1 << 20, 0, "", -1},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.pripad);
        const VmdumpRun r =
            runVmdumpTool(p.argumenty, 60000, vystupDo(p.plnyDisk ? QStringLiteral("/dev/full") : soubor, p.mez));
        EXPECT_EQ(r.exitCode, p.stav);
        EXPECT_EQ(QString::fromUtf8(r.err), QString::fromUtf8(p.chyba));
        if (p.zapsano >= 0) {
            EXPECT_EQ(QFileInfo(soubor).size(), p.zapsano);
        }
        if (p.stav == 0) {
            EXPECT_GT(QFileInfo(soubor).size(), 10000);
        }
    }
}

// A closed output (`vmdump settings >&-`) is said as such, before anything is opened: the
// next file the tool opened would take the free descriptor and get the document (or a
// write into Qt's own event descriptor would be refused with an unrelated cause).
TEST(VmdumpOutput, AClosedOutputIsSaidAsItsCause) {
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    const QStringList prikazy[] = {{QStringLiteral("help")},
                                   {QStringLiteral("levels")},
                                   {QStringLiteral("settings"), QStringLiteral("--progdir"), d.path()}};
    for (const QStringList& argumenty : prikazy) {
        SCOPED_TRACE(argumenty.join(QLatin1Char(' ')).toStdString());
        const VmdumpRun r = runVmdumpTool(argumenty, 60000, [](QProcess& p) {
            p.setChildProcessModifier([] { ::close(STDOUT_FILENO); });
        });
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(QString::fromUtf8(r.err),
                  QStringLiteral("vmdump: Standardní výstup nelze zapsat: standardní výstup je zavřený\n"));
    }
    // An output opened for reading only refuses every write: said as such too.
    const VmdumpRun r = runVmdumpTool({QStringLiteral("levels")}, 60000, [](QProcess& p) {
        p.setChildProcessModifier([] {
            const int n = ::open("/dev/null", O_RDONLY);
            ::dup2(n, STDOUT_FILENO);
        });
    });
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(QString::fromUtf8(r.err),
              QStringLiteral("vmdump: Standardní výstup nelze zapsat: standardní výstup není otevřen pro zápis\n"));
    // Nothing was written into the program folder in the output's place.
    EXPECT_TRUE(QDir(d.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty())
        << QDir(d.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).join(QLatin1Char(' ')).toStdString();
}
