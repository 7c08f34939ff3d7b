// A scan import, the recomputation and the locating where the system starts no more
// threads (a limit on a user's processes, or no memory for a thread's stack): the import
// ends with the data set a run with every thread builds, the workers that cannot start
// say so; nothing aborts and nothing waits for ever.
//
// The limit is the system's own (RLIMIT_NPROC) in a child process. It counts every
// process and thread of the child's user and does not hold root: as root the child takes
// a user of its own, whose only process it is, so "3" lets exactly two threads start;
// as another user only the limit 1 is certain (that user's processes already fill it).
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QJsonArray>
#include <QFile>
#include <QTemporaryDir>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <memory>

#include "CteMP1Unit.h"
#include "CteMP2Unit.h"
#include "CteVMUnit.h"
#include "binary_io.h"
#include "errors.h"
#include "mp1_builder.h"
#include "mp2_builder.h"
#include "vmdump_runner.h"

namespace {

bool jeRoot() { return ::geteuid() == 0; }

// In a child between fork and exec, or in a forked child: this process takes a user of
// its own (as root) and the limit of `procesu` processes and threads.
void omezVlakna(int procesu) {
    if (jeRoot()) {
        const gid_t id = gid_t(200000 + ::getpid() % 100000);
        if (::setgroups(0, nullptr) != 0 || ::setgid(id) != 0 || ::setuid(uid_t(id)) != 0) ::_exit(90);
    }
    const rlimit r{rlim_t(procesu), rlim_t(procesu)};
    if (::setrlimit(RLIMIT_NPROC, &r) != 0) ::_exit(91);
}

// What a data set holds, as one hash: every takt's peak arrays.
QByteArray otisk(const VM_Rec& vm) {
    QCryptographicHash h(QCryptographicHash::Sha1);
    if (!vm.Offset8) return "no peaks";
    h.addData(QByteArray::number(vm.Offset8->Suma_Indication));
    for (const Peak_Channels_rec& t : vm.Offset8->Peak_Channels) {
        auto pridej = [&](const auto& v) {
            h.addData(QByteArrayView(reinterpret_cast<const char*>(v.data()), qsizetype(v.size() * sizeof(v[0]))));
        };
        h.addData(QByteArray::number(t.Suma_chanel_All));
        pridej(t.N_Step);
        pridej(t.Step);
        pridej(t.OR_Amplitude);
        pridej(t.OR_Position);
    }
    return h.result().toHex();
}

// The import of the program's road (the file read as the program reads it).
QByteArray importuj(const QString& cesta, bool mp2) {
    auto vm = std::make_unique<VM_Rec>();
    ScanImportDiagnostics diag;
    if (mp2) {
        const auto f = mp2FileBytes(cesta);
        importMP2(f->data(), f->size(), *vm, diag, QString(), QString(), f->handle());
    } else {
        const FileBytes f(cesta, FileKind{});
        importMP1(f.data(), f.size(), *vm, diag);
    }
    return otisk(*vm);
}

struct Dite {
    bool signal = false;  // ended by a signal (an abort)
    int status = -1;      // exit status otherwise
    QByteArray out;
};

// Runs `prace` in a forked child under the limit; what it returns, or the message it
// threw, comes back.
Dite vDitetiSLimitem(int procesu, const std::function<QByteArray()>& prace) {
    int roura[2];
    if (::pipe(roura) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(roura[0]);
        omezVlakna(procesu);
        QByteArray out;
        int kod = 0;
        try {
            out = prace();
        } catch (const ProgramError& e) {
            out = "refused: " + e.message().toUtf8();
            kod = 2;
        } catch (const std::exception& e) {
            out = QByteArray("exception: ") + e.what();
            kod = 3;
        }
        for (qsizetype hotovo = 0; hotovo < out.size();) {
            const ssize_t n = ::write(roura[1], out.constData() + hotovo, size_t(out.size() - hotovo));
            if (n <= 0) break;
            hotovo += n;
        }
        ::_exit(kod);
    }
    ::close(roura[1]);
    Dite d;
    char buf[4096];
    for (ssize_t n; (n = ::read(roura[0], buf, sizeof buf)) > 0;) d.out.append(buf, n);
    ::close(roura[0]);
    int st = 0;
    ::waitpid(pid, &st, 0);
    d.signal = WIFSIGNALED(st);
    d.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return d;
}

QString vlastniSlozka(QTemporaryDir& d) {
    // The child's user reads the files.
    QFile::setPermissions(d.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                        QFileDevice::ReadOther | QFileDevice::ExeOther | QFileDevice::ReadGroup |
                                        QFileDevice::ExeGroup);
    return d.path();
}

// Scans large enough for the imports to run in blocks (16 MB and more) and to size the
// takts' arrays side by side (a million peaks and more).
TEST(ThreadLimit, ImportsBuildTheSameDataSetWithTheThreadsThatStart) {
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    const QString slozka = vlastniSlozka(d);
    const QString mp1 = slozka + QStringLiteral("/AB0001A.scn");
    const QString mp2 = slozka + QStringLiteral("/AB0002A.scn");
    fx::mp1::SyntheticSpec s1;
    s1.lines = 400;  // 400 lines of 1250 groups of 8 peaks: 4 million peaks, 18.5 MB
    ASSERT_EQ(fx::mp1::writeSynthetic(mp1, s1), 4000000);
    fx::mp2::SyntheticSpec s2;
    s2.rasters = 200;
    s2.peaksPerRaster = 3000;  // 600,000 peaks of 32 bytes: 19.2 MB
    s2.numTakts = 4;
    ASSERT_EQ(fx::mp2::writeSynthetic(mp2, s2), 600000);

    std::vector<int> limity{1};
    if (jeRoot()) limity.push_back(3);
    for (const auto& [cesta, jeMP2] : {std::pair{mp1, false}, std::pair{mp2, true}}) {
        const QByteArray vsechna = importuj(cesta, jeMP2);
        for (int limit : limity) {
            SCOPED_TRACE(::testing::Message() << cesta.toStdString() << ", limit " << limit);
            const Dite r = vDitetiSLimitem(limit, [&] { return importuj(cesta, jeMP2); });
            ASSERT_FALSE(r.signal) << "the import aborted";
            EXPECT_EQ(r.status, 0) << r.out.toStdString();
            EXPECT_EQ(r.out.toStdString(), vsechna.toStdString());
        }
    }
}

// The recomputation runs in a worker thread of its own: a worker the system will not start
// is reported, and vmdump goes on to print what it has.
TEST(ThreadLimit, WorkersThatCannotStartSaySo) {
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    const QString slozka = vlastniSlozka(d);
    ASSERT_TRUE(fx::writeExampleScans(slozka));
    const QString sken = slozka + QLatin1Char('/') + QLatin1String(fx::kExampleScanMP2);
    auto omez = [](QProcess& p) { p.setChildProcessModifier([] { omezVlakna(1); }); };

    const VmdumpRun r = runVmdumpTool({QStringLiteral("scan"), sken, QStringLiteral("--recompute")}, 60000, omez);
    ASSERT_NE(r.exitCode, -1) << "vmdump waited for a recomputation that never started";
    const QJsonArray zpravy = r.json()[QStringLiteral("messages")].toArray();
    ASSERT_FALSE(zpravy.isEmpty()) << r.out.left(300).toStdString() << r.err.toStdString();
    EXPECT_EQ(zpravy.last().toObject()[QStringLiteral("text")].toString(),
              QStringLiteral("Přepočet dat nelze spustit: systém nedovolil spustit další vlákno programu (nedostatek "
                             "paměti nebo omezení počtu procesů). Zavřete jiné programy a zkuste to znovu."));

}

}  // namespace
