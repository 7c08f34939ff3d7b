// vmdump's own output that cannot be written (a full disk, the limit on the size of files
// from `ulimit -f`) is a failure: the message on the error output and status 2, never a
// success with a cut document.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <sys/resource.h>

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
