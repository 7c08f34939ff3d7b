// The program's ends from outside, tried on the real program started as a child: the end
// the system asks for (SIGTERM) ends it in every state, a start-up message up included,
// and what it then cannot store is said on the error output, never in a dialog nobody
// answers; the system's limits (file size, open files) make a write fail with its message
// instead of ending the program. In this process: the signals' pipe that cannot be made,
// and a main window destroyed while shown with its toolbars' dock.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QThread>
#include <QToolBar>
#include <csignal>
#include <fcntl.h>
#include <linux/close_range.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "mainwindow/PlochaUnit.h"
#include "model/CteNastaveniUnit.h"
#include "platform/SignalyKonce.h"
#include "startup_files_builder.h"
#include "wait_until.h"

namespace {

const QString kNeulozeno = QStringLiteral("Nastavení programu se nepodařilo uložit.\n");

// The windows of this test's X server that bear `titulek`: the main window and the
// program's messages are titled alike, so a second one is a message.
int oknaSNazvem(const QString& titulek) {
    QProcess x;
    x.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
    if (!x.waitForFinished(10000)) return -1;
    return int(QString::fromUtf8(x.readAllStandardOutput()).count(QLatin1Char('"') + titulek + QStringLiteral("\":")));
}

// The program's main window (the first window of that title) is mapped: its start, the
// reading of the start-up files included, is behind it.
bool hlavniOknoStoji() {
    QProcess x;
    x.start(QStringLiteral("xwininfo"), {QStringLiteral("-name"), QStringLiteral("ZEPT 3.1")});
    if (!x.waitForFinished(10000)) return false;
    return QString::fromUtf8(x.readAllStandardOutput()).contains(QStringLiteral("Map State: IsViewable"));
}

// The real program in `slozka`, SIGTERM, SIGINT and SIGHUP at their defaults as under a
// desktop, `limity` run in the child before it starts. With `lhutaMs` the whole program with
// that deadline for the end by signal, confirming nothing.
void spust(QProcess& program, const QString& slozka, std::function<void()> limity = {}, int lhutaMs = 0) {
    program.setWorkingDirectory(slozka);
    program.setChildProcessModifier([limity] {
        ::signal(SIGINT, SIG_DFL);
        ::signal(SIGTERM, SIG_DFL);
        ::signal(SIGHUP, SIG_DFL);
        ::signal(SIGXFSZ, SIG_DFL);
        if (limity) limity();
    });
    if (lhutaMs > 0)
        program.start(QStringLiteral(PROGRAM_END_CHILD_PATH), {QString::number(lhutaMs), QStringLiteral("klid")});
    else
        program.start(QStringLiteral(VIDOMETR_PATH), {});
}

// The signal, and the program's end awaited: true when it ended by itself with status 0.
::testing::AssertionResult ukonciSignalem(QProcess& program, int signal = SIGTERM) {
    if (::kill(pid_t(program.processId()), signal) != 0) return ::testing::AssertionFailure() << "no process";
    if (!program.waitForFinished(60000)) {
        program.kill();
        program.waitForFinished(10000);
        return ::testing::AssertionFailure() << "still running a minute after SIGTERM";
    }
    if (program.exitStatus() != QProcess::NormalExit)
        return ::testing::AssertionFailure() << "ended by signal " << program.exitCode();
    if (program.exitCode() != 0) return ::testing::AssertionFailure() << "exit status " << program.exitCode();
    return ::testing::AssertionSuccess();
}

// The signal is still pending for the process (not yet taken by a handler).
bool cekaSignal(const QProcess& program, int signal) {
    QFile f(QStringLiteral("/proc/%1/status").arg(program.processId()));
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("ShdPnd:\\s*([0-9a-f]+)")).match(QString::fromLatin1(f.readAll()));
    return m.hasMatch() && (m.captured(1).toULongLong(nullptr, 16) >> (signal - 1)) & 1;
}

// A start-up file of 100 zero bytes: too short and its values out of range.
bool poskod(const QString& cesta) {
    QFile f(cesta);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(QByteArray(100, '\0')) == 100;
}

bool zamekVolny(const QString& slozka) {
    const bool volny = zamkniSlozkuProgramu(slozka);
    uvolniSlozkuProgramu();
    return volny;
}

// A program folder with the start-up files but no settings file (`ini`, its path): none to
// read, so the start shows no message.
void slozkaBezNastaveni(const QTemporaryDir& dir, QString& ini) {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(fx::saveStartupFiles(dir.path()));
    ini = dir.filePath(QStringLiteral("Vidometr.ini"));
    ASSERT_TRUE(QFile::remove(ini));
}

// A start under a limit: refused with `radek` and status 1 before the lock and the settings,
// or (`spusti`) the main window shown and the end by signal storing the settings.
void overStart(QProcess& program, bool spusti, const char* radek, const QString& zamek, const QString& ini) {
    ASSERT_TRUE(program.waitForStarted(10000));
    if (!spusti) {
        ASSERT_TRUE(program.waitForFinished(60000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 1);
        EXPECT_EQ(QString::fromUtf8(program.readAllStandardError()), QString::fromUtf8(radek));
        EXPECT_FALSE(QFileInfo::exists(zamek));
        EXPECT_FALSE(QFileInfo::exists(ini));
        return;
    }
    ASSERT_TRUE(gui_test::cekejNa([&] { return QFileInfo(zamek).size() > 0; }, 60000))
        << program.readAllStandardError().toStdString();
    ASSERT_TRUE(gui_test::cekejNa(hlavniOknoStoji, 60000));
    EXPECT_TRUE(ukonciSignalem(program)) << program.readAllStandardError().toStdString();
    // What the program's start says comes first (a library may add its own later).
    const QString chyby = QString::fromUtf8(program.readAllStandardError());
    EXPECT_TRUE(chyby.startsWith(QString::fromUtf8(radek))) << chyby.toStdString();
    if (!*radek) {
        EXPECT_FALSE(chyby.contains(QStringLiteral("adresního prostoru"))) << chyby.toStdString();
    }
    EXPECT_EQ(QFileInfo(ini).size(), fx::kSettingsFileSize);
    EXPECT_TRUE(zamekVolny(QFileInfo(zamek).absolutePath()));
}

}  // namespace

// A damaged start-up file gives a message while the main window is being built, and
// another instance holding the folder one once it is built; SIGTERM then ends the program
// at once, however many messages were still to come: the settings written as "Konec"
// writes them (none where the folder is another instance's) and the folder free.
TEST(ProgramEnd, ASignalDuringAStartUpMessageEndsTheProgram) {
    const struct {
        const char* pripad;
        bool nastaveni;   // the settings damaged
        bool urovne;      // the levels damaged: with the settings, a second message waits
        bool ciziZamek;   // the folder held by another instance (this test)
    } pripady[] = {
        {"nastavení", true, false, false},
        {"nastavení a úrovně", true, true, false},
        {"jiná instance", false, false, true},
    };
    // The program's windows are seen from outside, as the X server lists them.
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xwininfo")).isEmpty())
        << "xwininfo (package x11-utils) is needed";
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.pripad);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(fx::saveStartupFiles(dir.path()));
        const QString ini = dir.filePath(QStringLiteral("Vidometr.ini"));
        if (p.nastaveni) {
            ASSERT_TRUE(poskod(ini));
        }
        if (p.urovne) {
            ASSERT_TRUE(poskod(dir.filePath(QStringLiteral("Urovne.dat"))));
        }
        QByteArray predtim;
        {
            QFile f(ini);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            predtim = f.readAll();
        }
        if (p.ciziZamek) {
            ASSERT_TRUE(zamkniSlozkuProgramu(dir.path()));
        }
        QProcess program;
        spust(program, dir.path());
        ASSERT_TRUE(program.waitForStarted(10000));
        ASSERT_TRUE(gui_test::cekejNa([&] { return oknaSNazvem(QStringLiteral("ZEPT 3.1")) >= 2; }, 60000))
            << program.readAllStandardError().toStdString();
        ASSERT_EQ(program.state(), QProcess::Running);
        EXPECT_TRUE(ukonciSignalem(program)) << program.readAllStandardError().toStdString();
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        if (p.ciziZamek) {
            EXPECT_EQ(f.readAll(), predtim);
            uvolniSlozkuProgramu();
        } else {
            EXPECT_EQ(f.size(), fx::kSettingsFileSize);
        }
        EXPECT_TRUE(zamekVolny(dir.path()));
    }
}

// What the end by signal cannot write it says on the error output, and ends: no dialog
// waits for an "OK" that a shutdown would not wait for. The limit on the size of files
// has its signal at the default here, as in a shell: the program must not die of it.
TEST(ProgramEnd, SettingsThatCannotBeWrittenAtASignalAreSaidOnTheErrorOutput) {
    const struct {
        const char* pripad;
        rlim_t mez;      // the file-size limit, RLIM_INFINITY for none
        bool slozkaIni;  // a folder put in the settings file's place once the program runs
        bool smazat;     // the program folder deleted once the program runs
        const char* pricina;
    } pripady[] = {
        {"limit velikosti souborů", 0, false, false, "soubor by byl větší, než systém dovolí"},
        {"složka místo souboru", RLIM_INFINITY, true, false, "je to složka, ne soubor"},
        {"smazaná složka programu", RLIM_INFINITY, false, true, "soubor nebo složka neexistuje"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.pripad);
        QTemporaryDir dir;
        QString ini;
        ASSERT_NO_FATAL_FAILURE(slozkaBezNastaveni(dir, ini));
        QProcess program;
        const rlim_t mez = p.mez;
        spust(program, dir.path(), [mez] {
            if (mez == RLIM_INFINITY) return;
            rlimit r{};
            ::getrlimit(RLIMIT_FSIZE, &r);
            r.rlim_cur = mez;
            ::setrlimit(RLIMIT_FSIZE, &r);
        });
        ASSERT_TRUE(program.waitForStarted(10000));
        const QString zamek = dir.filePath(QString::fromLatin1(kZamekSlozky));
        // The lock is taken as the main window is built; under the limit it stays empty.
        ASSERT_TRUE(gui_test::cekejNa(
            [&] { return program.state() != QProcess::Running || QFileInfo::exists(zamek); }, 60000));
        ASSERT_EQ(program.state(), QProcess::Running)
            << "status " << program.exitCode() << ": " << program.readAllStandardError().toStdString();
        ASSERT_TRUE(QFileInfo::exists(zamek));
        // The lock comes before the start-up files are read: what stands in the settings'
        // place is changed only once they were read, so that the end finds it changed.
        ASSERT_TRUE(gui_test::cekejNa(hlavniOknoStoji, 60000));
        if (p.slozkaIni) {
            ASSERT_TRUE(QDir().mkdir(ini));
        }
        if (p.smazat) {
            ASSERT_TRUE(QDir(dir.path()).removeRecursively());
        }
        EXPECT_TRUE(ukonciSignalem(program));
        const QString chyby = QString::fromUtf8(program.readAllStandardError());
        EXPECT_TRUE(chyby.contains(kNeulozeno + QStringLiteral("Soubor „") + ini + QStringLiteral("“ nelze zapsat: ") +
                                   QString::fromUtf8(p.pricina) + QLatin1Char('\n')))
            << chyby.toStdString();
        if (!p.smazat) {
            EXPECT_EQ(QFileInfo(ini).isDir(), p.slozkaIni);
            EXPECT_TRUE(zamekVolny(dir.path()));
        }
    }
}

// A low limit of open files (ulimit -n) is raised at the start: the program then has the
// files its libraries need, and its end by signal stores the settings.
TEST(ProgramEnd, ALowLimitOfOpenFilesIsRaisedAtTheStart) {
    rlimit r{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &r), 0);
    if (r.rlim_max < 256) GTEST_SKIP() << "the hard limit of open files is " << r.rlim_max;
    const rlim_t cekano = std::min<rlim_t>(r.rlim_max, 65536);
    for (const rlim_t mez : {rlim_t(20), rlim_t(30)}) {
        SCOPED_TRACE(mez);
        QTemporaryDir dir;
        QString ini;
        ASSERT_NO_FATAL_FAILURE(slozkaBezNastaveni(dir, ini));
        QProcess program;
        spust(program, dir.path(), [mez] {
            rlimit n{};
            ::getrlimit(RLIMIT_NOFILE, &n);
            n.rlim_cur = mez;
            ::setrlimit(RLIMIT_NOFILE, &n);
        });
        ASSERT_TRUE(program.waitForStarted(10000));
        const QString zamek = dir.filePath(QString::fromLatin1(kZamekSlozky));
        ASSERT_TRUE(gui_test::cekejNa([&] { return QFileInfo(zamek).size() > 0; }, 60000))
            << program.readAllStandardError().toStdString();
        QFile limity(QStringLiteral("/proc/%1/limits").arg(program.processId()));
        ASSERT_TRUE(limity.open(QIODevice::ReadOnly));
        const QRegularExpression re(QStringLiteral("Max open files\\s+(\\d+)\\s+"));
        const QRegularExpressionMatch m = re.match(QString::fromLatin1(limity.readAll()));
        ASSERT_TRUE(m.hasMatch());
        EXPECT_EQ(m.captured(1).toULongLong(), qulonglong(cekano));
        EXPECT_TRUE(ukonciSignalem(program)) << program.readAllStandardError().toStdString();
        EXPECT_EQ(QFileInfo(ini).size(), fx::kSettingsFileSize);
    }
}

// The terminal the program was started from closing (SIGHUP) ends it as a shutdown does:
// the settings written, the folder released, status 0. Where the error output went to a
// reader that has gone with the terminal (`vidometr 2>&1 | less`), what the end says
// there (here: a folder in the settings file's place) is lost, but the end is not.
TEST(ProgramEnd, TheTerminalClosingEndsTheProgramAsAShutdownDoes) {
    for (const bool bezCtenare : {false, true}) {
        SCOPED_TRACE(bezCtenare ? "chybový výstup bez čtenáře" : "terminál");
        QTemporaryDir dir;
        QString ini;
        ASSERT_NO_FATAL_FAILURE(slozkaBezNastaveni(dir, ini));
        QProcess program;
        spust(program, dir.path());
        ASSERT_TRUE(program.waitForStarted(10000));
        const QString zamek = dir.filePath(QString::fromLatin1(kZamekSlozky));
        ASSERT_TRUE(gui_test::cekejNa([&] { return QFileInfo(zamek).size() > 0; }, 60000))
            << program.readAllStandardError().toStdString();
        if (bezCtenare) {
            ASSERT_TRUE(gui_test::cekejNa(hlavniOknoStoji, 60000));
            program.closeReadChannel(QProcess::StandardError);
            ASSERT_TRUE(QDir().mkdir(ini));
        }
        EXPECT_TRUE(ukonciSignalem(program, SIGHUP)) << program.readAllStandardError().toStdString();
        if (bezCtenare) {
            EXPECT_TRUE(QFileInfo(ini).isDir());
        } else {
            EXPECT_EQ(QFileInfo(ini).size(), fx::kSettingsFileSize);
        }
        EXPECT_TRUE(zamekVolny(dir.path()));
    }
}

// A main thread that hangs (in a library's wait that never ends) never begins the end a
// signal asks for: 10 s later the process ends by itself, or at once at a second request,
// with a line on the error output and 128 + the number of the signal that ended it. It
// writes nothing more; the lock goes with the process. A second request is the same signal
// again, SIGINT after another, or SIGHUP more than a second after SIGTERM; SIGTERM and SIGHUP
// sent together (a desktop session's end) are one request, which the deadline ends as it
// ends SIGTERM alone. Where a second request is to end it, the deadline is ten minutes, so
// that however slowly the test sends it, it comes first; the pair of a session's end is sent
// at once, taken in whichever order.
TEST(ProgramEnd, AHangingProgramEndsByTheDeadlineOrAtASecondSignal) {
    const QString lhuta =
        QStringLiteral("Program do 10 s nezačal končit, jak systém žádal (neodpovídá): ukončen okamžitě, bez uložení.\n");
    const QString druha = QStringLiteral("Druhá žádost systému o ukončení: program ukončen okamžitě, bez uložení.\n");
    // Before the next signal: none (sent at once), the last one taken, or that and 1.2 s more.
    enum class Mezi { Hned, Prevzat, PoSekunde };
    const struct {
        const char* pripad;
        std::vector<int> signaly;
        std::vector<Mezi> mezi;  // after each signal but the last
        int stav;
        const QString& radek;
    } pripady[] = {
        {"lhůta", {SIGTERM}, {}, 143, lhuta},
        {"druhý signál", {SIGTERM, SIGINT}, {Mezi::Prevzat}, 130, druha},
        {"SIGTERM dvakrát", {SIGTERM, SIGTERM}, {Mezi::Prevzat}, 143, druha},
        {"SIGHUP dvakrát", {SIGHUP, SIGHUP}, {Mezi::Prevzat}, 129, druha},
        {"SIGINT dvakrát", {SIGINT, SIGINT}, {Mezi::Prevzat}, 130, druha},
        {"SIGHUP po sekundě", {SIGTERM, SIGHUP}, {Mezi::PoSekunde}, 129, druha},
        {"konec sezení", {SIGTERM, SIGHUP}, {Mezi::Hned}, 143, lhuta},
        {"konec sezení, SIGHUP první", {SIGHUP, SIGTERM}, {Mezi::Hned}, 143, lhuta},
        {"konec sezení a další SIGTERM", {SIGTERM, SIGHUP, SIGTERM}, {Mezi::Hned, Mezi::Prevzat}, 143, druha},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.pripad);
        QTemporaryDir dir;
        QString ini;
        ASSERT_NO_FATAL_FAILURE(slozkaBezNastaveni(dir, ini));
        const QString spoustec = dir.filePath(QStringLiteral("zastav"));
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(HANG_MAIN_THREAD_PATH));
        env.insert(QStringLiteral("HANG_MAIN_THREAD_FILE"), spoustec);
        program.setProcessEnvironment(env);
        const bool koncilhutou = &p.radek == &lhuta;
        spust(program, dir.path(), {}, koncilhutou ? 10000 : 600000);
        ASSERT_TRUE(program.waitForStarted(10000));
        const QString zamek = dir.filePath(QString::fromLatin1(kZamekSlozky));
        ASSERT_TRUE(gui_test::cekejNa([&] { return QFileInfo(zamek).size() > 0; }, 60000))
            << program.readAllStandardError().toStdString();
        // The window built and the loop running: a hang before would be one in the building.
        ASSERT_TRUE(gui_test::cekejNa([&] { return program.canReadLine() || program.state() != QProcess::Running; },
                                      60000));
        ASSERT_EQ(program.readLine(), "bezi\n") << program.readAllStandardError().toStdString();
        {
            QFile f(spoustec);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        ASSERT_TRUE(gui_test::cekejNa([&] { return QFileInfo::exists(spoustec + QStringLiteral(".visi")); }, 60000));
        for (size_t i = 0; i < p.signaly.size(); ++i) {
            ASSERT_EQ(::kill(pid_t(program.processId()), p.signaly[i]), 0);
            if (i + 1 == p.signaly.size() || p.mezi[i] == Mezi::Hned) continue;
            // All taken before the next is sent: signals pending together come in the order of
            // their numbers, and two of a kind as one.
            ASSERT_TRUE(gui_test::cekejNa(
                [&] {
                    for (size_t j = 0; j <= i; ++j)
                        if (cekaSignal(program, p.signaly[j])) return false;
                    return true;
                },
                60000));
            if (p.mezi[i] == Mezi::PoSekunde) QThread::msleep(1200);
        }
        if (!program.waitForFinished(60000)) {
            program.kill();
            program.waitForFinished(10000);
            FAIL() << "still running a minute after the signal";
        }
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), p.stav);
        const QString chyby = QString::fromUtf8(program.readAllStandardError());
        EXPECT_TRUE(chyby.endsWith(p.radek)) << chyby.toStdString();
        EXPECT_FALSE(QFileInfo::exists(ini));
        EXPECT_TRUE(zamekVolny(dir.path()));
    }
}

// A desktop session's end sends SIGTERM and at once SIGHUP: one request, in either order,
// which ends the program as SIGTERM alone does (the settings stored, status 0). Each order a
// few times over: wherever the second half falls (before the end, during it, or as the
// window is torn down), the end is the same.
TEST(ProgramEnd, ASessionsEndSendingSigtermAndSighupTogetherStoresTheSettings) {
    const struct {
        const char* pripad;
        int prvni, druhy;
    } pripady[] = {
        {"SIGTERM, SIGHUP", SIGTERM, SIGHUP},
        {"SIGHUP, SIGTERM", SIGHUP, SIGTERM},
    };
    for (const auto& p : pripady) {
        for (int kolo = 0; kolo < 4; ++kolo) {
            SCOPED_TRACE(::testing::Message() << p.pripad << ", " << kolo);
            QTemporaryDir dir;
            QString ini;
            ASSERT_NO_FATAL_FAILURE(slozkaBezNastaveni(dir, ini));
            QProcess program;
            spust(program, dir.path());
            ASSERT_TRUE(program.waitForStarted(10000));
            const QString zamek = dir.filePath(QString::fromLatin1(kZamekSlozky));
            ASSERT_TRUE(gui_test::cekejNa([&] { return QFileInfo(zamek).size() > 0; }, 60000))
                << program.readAllStandardError().toStdString();
            ASSERT_TRUE(gui_test::cekejNa(hlavniOknoStoji, 60000));
            ASSERT_EQ(::kill(pid_t(program.processId()), p.prvni), 0);
            EXPECT_TRUE(ukonciSignalem(program, p.druhy)) << program.readAllStandardError().toStdString();
            const QString chyby = QString::fromUtf8(program.readAllStandardError());
            EXPECT_FALSE(chyby.contains(QStringLiteral("Druhá žádost"))) << chyby.toStdString();
            EXPECT_EQ(QFileInfo(ini).size(), fx::kSettingsFileSize);
            EXPECT_TRUE(zamekVolny(dir.path()));
        }
    }
}

// The program's error output as it comes, kept whole.
class ChybovyVystup {
public:
    explicit ChybovyVystup(QProcess& program) : program_(program) {}
    const QString& text() {
        text_ += QString::fromUtf8(program_.readAllStandardError());
        return text_;
    }
    // Waits (bounded) until `radek` was said or the program ended.
    bool cekejNa(const QString& radek) {
        return gui_test::cekejNa(
            [&] { return text().contains(radek) || program_.state() != QProcess::Running; }, 60000) &&
               text().contains(radek);
    }

private:
    QProcess& program_;
    QString text_;
};

// The whole program with `lhutaMs` as the deadline of the end by signal, every sync of
// `soubor` ("Urovne.dat" unless given) held (a slow or stalled USB stick or share) until
// `uvolni` exists, and the level table confirmed once its window is shown: returns when that
// save is under way, or for another `soubor` when it is done.
void spustSPomalymUlozenim(QProcess& program, const QTemporaryDir& dir, const QString& uvolni, int lhutaMs,
                           const QString& soubor = QStringLiteral("Urovne.dat")) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(SLOW_SYNC_PATH));
    env.insert(QStringLiteral("SLOW_SYNC_NAME"), soubor);
    env.insert(QStringLiteral("SLOW_SYNC_RELEASE"), uvolni);
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(dir.path());
    program.setChildProcessModifier([] {
        ::signal(SIGTERM, SIG_DFL);
        ::signal(SIGINT, SIG_DFL);
    });
    program.start(QStringLiteral(PROGRAM_END_CHILD_PATH), {QString::number(lhutaMs)});
    ASSERT_TRUE(program.waitForStarted(10000));
    if (soubor != QStringLiteral("Urovne.dat")) {
        fx::LevelsFile potvrzene;
        potvrzene.Uroven_Kalibrace = 60;
        potvrzene.Zakladni_Vada = 3.0f;
        const QByteArray ocekavane = fx::levelsFileBytes(potvrzene);
        ASSERT_TRUE(gui_test::cekejNa(
            [&] {
                QFile f(dir.filePath(QStringLiteral("Urovne.dat")));
                return program.state() != QProcess::Running || (f.open(QIODevice::ReadOnly) && f.readAll() == ocekavane);
            },
            60000));
        ASSERT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();
        return;
    }
    ASSERT_TRUE(gui_test::cekejNa(
        [&] { return program.state() != QProcess::Running || QFileInfo::exists(uvolni + QStringLiteral(".sync")); },
        60000));
    ASSERT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();
}

// A save under way on the window's thread (every sync slowed, as on a slow USB stick or
// share) is no hang: the end waits for it past the deadline (here 2 s), says so with the
// file's name, then stores the settings; the confirmed level table is in "Urovne.dat",
// nothing of the save is left behind.
TEST(ProgramEnd, ASaveUnderWayIsNotCutByTheDeadline) {
    QTemporaryDir dir;
    QString ini;
    ASSERT_NO_FATAL_FAILURE(slozkaBezNastaveni(dir, ini));
    const QString uvolni = dir.filePath(QStringLiteral("uvolni"));
    QProcess program;
    ASSERT_NO_FATAL_FAILURE(spustSPomalymUlozenim(program, dir, uvolni, 2000));
    ChybovyVystup chyby(program);
    ASSERT_EQ(::kill(pid_t(program.processId()), SIGTERM), 0);
    // Said once the deadline has passed with the save under way; released as soon as seen,
    // long before the wait's bound (12 s).
    const QString ceka = QStringLiteral("Konec programu, jak systém žádal, čeká na dokončení ukládání souboru „") +
                         dir.filePath(QStringLiteral("Urovne.dat")) + QStringLiteral("“ (nejvýše 12 s).\n");
    ASSERT_TRUE(chyby.cekejNa(ceka)) << chyby.text().toStdString();
    ASSERT_EQ(program.state(), QProcess::Running);
    {
        QFile f(uvolni);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << chyby.text().toStdString();
    EXPECT_TRUE(chyby.text().endsWith(ceka)) << chyby.text().toStdString();
    EXPECT_EQ(QFileInfo(ini).size(), fx::kSettingsFileSize);
    fx::LevelsFile potvrzene;
    potvrzene.Uroven_Kalibrace = 60;
    potvrzene.Zakladni_Vada = 3.0f;
    QFile urovne(dir.filePath(QStringLiteral("Urovne.dat")));
    ASSERT_TRUE(urovne.open(QIODevice::ReadOnly));
    EXPECT_EQ(urovne.readAll(), fx::levelsFileBytes(potvrzene));
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral(".Urovne.dat.*"), QStringLiteral(".Vidometr.ini.*")},
                                         QDir::Files | QDir::Hidden),
              QStringList());
    EXPECT_TRUE(zamekVolny(dir.path()));
}

// A save whose sync never returns (a stalled share, a pulled USB stick) holds the end no
// longer than six deadlines after the signal (here 2 s and 12 s): the error output says what
// the end waits for and then that it ended without it, status 128 + the signal's number. A
// second signal meanwhile ends it at once. The save is the user's, under way as the signal
// comes, or the end's own of the settings. Nothing more is stored; the levels file keeps what
// it had before the save.
TEST(ProgramEnd, ASaveThatNeverEndsHoldsTheEndOnlyToItsBound) {
    const QString mez = QStringLiteral(
        "Program do 12 s od žádosti systému o ukončení neskončil (čekal na dokončení ukládání souboru „%1“): ukončen "
        "okamžitě, bez uložení.\n");
    const QString druha = QStringLiteral("Druhá žádost systému o ukončení: program ukončen okamžitě, bez uložení.\n");
    const struct {
        const char* pripad;
        const char* soubor;  // whose sync never returns
        int druhy;           // 0: none
        int stav;
        const QString& posledni;
    } pripady[] = {
        {"mez", "Urovne.dat", 0, 143, mez},
        {"druhý signál", "Urovne.dat", SIGINT, 130, druha},
        {"nastavení při konci", "Vidometr.ini", 0, 143, mez},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.pripad);
        QTemporaryDir dir;
        QString ini;
        ASSERT_NO_FATAL_FAILURE(slozkaBezNastaveni(dir, ini));
        const QString urovne = dir.filePath(QStringLiteral("Urovne.dat"));
        const bool priKonci = QString::fromLatin1(p.soubor) != QStringLiteral("Urovne.dat");
        QByteArray predtim;
        if (priKonci) {
            fx::LevelsFile potvrzene;
            potvrzene.Uroven_Kalibrace = 60;
            potvrzene.Zakladni_Vada = 3.0f;
            predtim = fx::levelsFileBytes(potvrzene);
        } else {
            QFile f(urovne);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            predtim = f.readAll();
        }
        const QString uvolni = dir.filePath(QStringLiteral("nikdy"));
        QProcess program;
        ASSERT_NO_FATAL_FAILURE(spustSPomalymUlozenim(program, dir, uvolni, 2000, QString::fromLatin1(p.soubor)));
        ChybovyVystup chyby(program);
        ASSERT_EQ(::kill(pid_t(program.processId()), SIGTERM), 0);
        const QString drzeny = dir.filePath(QString::fromLatin1(p.soubor));
        const QString ceka = QStringLiteral("Konec programu, jak systém žádal, čeká na dokončení ukládání souboru „") +
                             drzeny + QStringLiteral("“ (nejvýše 12 s).\n");
        ASSERT_TRUE(chyby.cekejNa(ceka)) << chyby.text().toStdString();
        if (p.druhy) {
            ASSERT_EQ(::kill(pid_t(program.processId()), p.druhy), 0);
        }
        if (!program.waitForFinished(120000)) {
            program.kill();
            program.waitForFinished(10000);
            FAIL() << "still running two minutes after the signal";
        }
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), p.stav);
        const QString posledni = &p.posledni == &mez ? mez.arg(drzeny) : p.posledni;
        EXPECT_TRUE(chyby.text().endsWith(ceka + posledni)) << chyby.text().toStdString();
        EXPECT_FALSE(QFileInfo::exists(ini));
        QFile f(urovne);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), predtim);
        EXPECT_TRUE(zamekVolny(dir.path()));
    }
}

// A signal while the main window is being built (held here past the deadline of 2 s, as a
// loaded machine holds it) waits for the building, which is work, not a hang, and says so;
// the program then ends as at rest: status 0, the settings stored, the folder free.
TEST(ProgramEnd, ASignalWhileTheWindowIsBuiltWaitsForTheBuilding) {
    QTemporaryDir dir;
    QString ini;
    ASSERT_NO_FATAL_FAILURE(slozkaBezNastaveni(dir, ini));
    const QString uvolni = dir.filePath(QStringLiteral("postaveno"));
    QProcess program;
    program.setWorkingDirectory(dir.path());
    program.setChildProcessModifier([] { ::signal(SIGTERM, SIG_DFL); });
    program.start(QStringLiteral(PROGRAM_END_CHILD_PATH), {QStringLiteral("2000"), QStringLiteral("stavba"), uvolni});
    ASSERT_TRUE(program.waitForStarted(10000));
    ASSERT_TRUE(gui_test::cekejNa([&] { return program.canReadLine() || program.state() != QProcess::Running; }, 60000));
    ASSERT_EQ(program.readLine(), "stavim\n") << program.readAllStandardError().toStdString();
    ChybovyVystup chyby(program);
    ASSERT_EQ(::kill(pid_t(program.processId()), SIGTERM), 0);
    const QString ceka =
        QStringLiteral("Konec programu, jak systém žádal, čeká na dokončení stavby hlavního okna (nejvýše 12 s).\n");
    ASSERT_TRUE(chyby.cekejNa(ceka)) << chyby.text().toStdString();
    ASSERT_EQ(program.state(), QProcess::Running);
    {
        QFile f(uvolni);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << chyby.text().toStdString();
    EXPECT_TRUE(chyby.text().endsWith(ceka)) << chyby.text().toStdString();
    EXPECT_EQ(QFileInfo(ini).size(), fx::kSettingsFileSize);
    EXPECT_TRUE(zamekVolny(dir.path()));
}

// Once the object that took the signals over is gone (the window being torn down), the
// signals are still the program's: the pair of a session's end (SIGTERM and SIGHUP, either
// first) is one request, so its second half ends nothing; any other signal is a second
// request and ends the process at once with its line.
TEST(ProgramEnd, TheSignalsStayTheProgramsWhileTheWindowIsTornDown) {
    const struct {
        const char* pripad;
        int druhy;  // raised after the object; the first is its pair, or SIGTERM
        int stav;
        const char* vystup;
        const char* chyby;
    } pripady[] = {
        {"SIGHUP, pak SIGTERM", SIGTERM, 0, "konec\ndobehl\n", ""},
        {"SIGTERM, pak SIGHUP", SIGHUP, 0, "konec\ndobehl\n", ""},
        {"SIGTERM, pak SIGINT", SIGINT, 130, "konec\n",
         "Druhá žádost systému o ukončení: program ukončen okamžitě, bez uložení.\n"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.pripad);
        QProcess dite;
        dite.setChildProcessModifier([] {
            ::signal(SIGINT, SIG_DFL);
            ::signal(SIGTERM, SIG_DFL);
            ::signal(SIGHUP, SIG_DFL);
        });
        dite.start(QStringLiteral(SIGNAL_END_CHILD_PATH),
                   {QStringLiteral("600000"), QStringLiteral("po-konci"), QString::number(p.druhy)});
        ASSERT_TRUE(dite.waitForStarted(10000));
        ASSERT_TRUE(dite.waitForFinished(60000));
        EXPECT_EQ(dite.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(dite.exitCode(), p.stav);
        EXPECT_EQ(dite.readAllStandardOutput(), QByteArray(p.vystup));
        EXPECT_EQ(QString::fromUtf8(dite.readAllStandardError()), QString::fromUtf8(p.chyby));
    }
}

// A long operation whose thread handles events now and then (an import keeping its splash
// alive) is no hang, however long after the signal it runs: its end comes after it.
TEST(ProgramEnd, ALongOperationHandlingEventsIsNotCutByTheDeadline) {
    QProcess dite;
    dite.setChildProcessModifier([] { ::signal(SIGTERM, SIG_DFL); });
    // A deadline of 1 s, the work four times that.
    dite.start(QStringLiteral(SIGNAL_END_CHILD_PATH), {QStringLiteral("1000")});
    ASSERT_TRUE(dite.waitForStarted(10000));
    ASSERT_TRUE(gui_test::cekejNa([&] { return dite.canReadLine() || dite.state() != QProcess::Running; }, 60000));
    ASSERT_EQ(dite.readLine(), "pripraven\n");
    ASSERT_EQ(::kill(pid_t(dite.processId()), SIGTERM), 0);
    ASSERT_TRUE(dite.waitForFinished(60000));
    EXPECT_EQ(dite.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(dite.exitCode(), 0) << dite.readAllStandardError().toStdString();
    EXPECT_EQ(dite.readAllStandardOutput(), "konec\n");
}

// A save under way on the window's thread holds the deadline off however long it takes,
// and the deadline counts again from the save's end: a thread that hangs after it is ended.
TEST(ProgramEnd, TheDeadlineCountsFromTheEndOfASave) {
    QProcess dite;
    dite.setChildProcessModifier([] { ::signal(SIGTERM, SIG_DFL); });
    // A deadline of 1 s, the save four times that.
    dite.start(QStringLiteral(SIGNAL_END_CHILD_PATH), {QStringLiteral("1000"), QStringLiteral("uklada")});
    ASSERT_TRUE(dite.waitForStarted(10000));
    ASSERT_TRUE(gui_test::cekejNa([&] { return dite.canReadLine() || dite.state() != QProcess::Running; }, 60000));
    ASSERT_EQ(dite.readLine(), "pripraven\n");
    ASSERT_EQ(::kill(pid_t(dite.processId()), SIGTERM), 0);
    ASSERT_TRUE(dite.waitForFinished(60000));
    EXPECT_EQ(dite.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(dite.exitCode(), 143);
    EXPECT_EQ(dite.readAllStandardOutput(), "ulozeno\n");
    EXPECT_TRUE(QString::fromUtf8(dite.readAllStandardError())
                    .endsWith(QStringLiteral("Program do 1 s nezačal končit, jak systém žádal (neodpovídá): ukončen "
                                             "okamžitě, bez uložení.\n")));
}

// The hard limit of open files (ulimit -Hn) below what the program needs: one line on the
// error output and status 1, before any window, the lock or the settings. At 64 (61 free,
// 3 of the limit taken by the standard descriptors) it starts, and its end by signal stores
// the settings.
TEST(ProgramEnd, TooFewFilesForTheProgramEndItsStartWithALine) {
    const struct {
        rlim_t mez;
        bool spusti;
        const char* radek;
    } pripady[] = {
        {15, false, "Program nelze spustit: systém mu dovoluje otevřít už jen 12 souborů (ulimit -n), potřebuje jich "
                    "nejméně 60.\n"},
        {25, false, "Program nelze spustit: systém mu dovoluje otevřít už jen 22 souborů (ulimit -n), potřebuje jich "
                    "nejméně 60.\n"},
        {62, false, "Program nelze spustit: systém mu dovoluje otevřít už jen 59 souborů (ulimit -n), potřebuje jich "
                    "nejméně 60.\n"},
        {64, true, ""},
    };
    rlimit r{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &r), 0);
    if (r.rlim_max < 256) GTEST_SKIP() << "the hard limit of open files is " << r.rlim_max;
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.mez);
        QTemporaryDir dir;
        QString ini;
        ASSERT_NO_FATAL_FAILURE(slozkaBezNastaveni(dir, ini));
        const QString zamek = dir.filePath(QString::fromLatin1(kZamekSlozky));
        QProcess program;
        const rlim_t mez = p.mez;
        spust(program, dir.path(), [mez] {
            const rlimit n{mez, mez};
            ::setrlimit(RLIMIT_NOFILE, &n);
            // Only the standard descriptors reach the program: what the test's own
            // starter left open would take places under the limit.
            ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
        });
        ASSERT_NO_FATAL_FAILURE(overStart(program, p.spusti, p.radek, zamek, ini));
    }
}

// The address space (ulimit -v) below what the main window needs on any machine (the
// software OpenGL renderer crashes or hangs as it is shown): one line on the error output and
// status 1, before any window, the lock or the settings. Above it the program starts, and its
// end by signal stores the settings; below the estimate of this machine's need (1024 MB on
// one processor, 40 MB more for each further one, 170 MB for each thread of the renderer) it
// warns first. The processors are set by the affinity, the renderer's threads by
// LP_NUM_THREADS (unset: one per processor, none on one).
TEST(ProgramEnd, TooLittleAddressSpaceForTheProgramEndsItsStartWithALine) {
    const struct {
        rlim_t mb;
        int procesoru;
        const char* vlaken;  // LP_NUM_THREADS, nullptr: unset
        bool spusti;
        const char* radek;
    } pripady[] = {
        {999, 1, nullptr, false,
         "Program nelze spustit: systém mu dovoluje jen 999 MB adresního prostoru (ulimit -v), potřebuje nejméně "
         "1000 MB.\n"},
        // 1024 + 2 × 170
        {1350, 1, "2", true,
         "Upozornění: systém programu dovoluje jen 1350 MB adresního prostoru (ulimit -v), na tomto počítači "
         "potřebuje asi 1364 MB. Při zobrazení okna může skončit chybou.\n"},
        {1400, 1, "2", true, ""},
        // 1024 + 40 + 2 × 170 = 1404 with the renderer's own count of threads; with none
        // 1064, and one more thread of 170 MB fits in what is left: (1300 − 1064) / 170 = 1.
        {1300, 2, nullptr, true,
         "Upozornění: systém programu dovoluje jen 1300 MB adresního prostoru (ulimit -v): program kreslí s 1 "
         "vláknem místo 2, aby se do něj vešel.\n"},
        // At most 1024 + 7 × 40 + 8 × 170 = 2664 MB: 3 GB is enough.
        {3072, 8, nullptr, true, ""},
    };
    cpu_set_t vlastni;
    CPU_ZERO(&vlastni);
    ASSERT_EQ(::sched_getaffinity(0, sizeof vlastni, &vlastni), 0);
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.mb);
        QTemporaryDir dir;
        QString ini;
        ASSERT_NO_FATAL_FAILURE(slozkaBezNastaveni(dir, ini));
        const QString zamek = dir.filePath(QString::fromLatin1(kZamekSlozky));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("LP_NUM_THREADS"));
        if (p.vlaken) env.insert(QStringLiteral("LP_NUM_THREADS"), QString::fromLatin1(p.vlaken));
        // The first processors this test may run on.
        cpu_set_t procesory;
        CPU_ZERO(&procesory);
        for (int c = 0, n = 0; c < CPU_SETSIZE && n < p.procesoru; ++c)
            if (CPU_ISSET(c, &vlastni)) {
                CPU_SET(c, &procesory);
                ++n;
            }
        QProcess program;
        program.setProcessEnvironment(env);
        const rlim_t mez = p.mb * 1024 * 1024;
        spust(program, dir.path(), [mez, procesory] {
            const rlimit a{mez, mez};
            ::setrlimit(RLIMIT_AS, &a);
            ::sched_setaffinity(0, sizeof procesory, &procesory);
        });
        ASSERT_NO_FATAL_FAILURE(overStart(program, p.spusti, p.radek, zamek, ini));
    }
}

// Where the signals' pipe cannot be made (no file left to open), the signals keep their
// default end and the error output says so; once files can be opened again, the next
// object takes the signals over.
TEST(ProgramEnd, ASignalPipeThatCannotBeMadeIsSaid) {
    QTemporaryFile vystup;
    ASSERT_TRUE(vystup.open());
    std::fflush(stderr);
    const int puvodniStderr = ::dup(2);
    ASSERT_GE(puvodniStderr, 0);
    ASSERT_EQ(::dup2(vystup.handle(), 2), 2);

    rlimit puvodni{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &puvodni), 0);
    rlimit nizky = puvodni;
    nizky.rlim_cur = 64;
    bool prevzatoBezSouboru = true;
    bool limitSnizen = ::setrlimit(RLIMIT_NOFILE, &nizky) == 0;
    std::vector<int> zabrane;
    if (limitSnizen) {
        for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) zabrane.push_back(fd);
        SignalyKonce bezRoury([] {});
        prevzatoBezSouboru = bezRoury.prevzato();
        for (int fd : zabrane) ::close(fd);
        ::setrlimit(RLIMIT_NOFILE, &puvodni);
    }
    std::fflush(stderr);
    ::dup2(puvodniStderr, 2);
    ::close(puvodniStderr);
    ASSERT_TRUE(limitSnizen);
    EXPECT_FALSE(prevzatoBezSouboru);
    vystup.seek(0);
    const QString receno = QString::fromUtf8(vystup.readAll());
    EXPECT_EQ(receno.toStdString(),
              "Ukončení programu systémem (SIGTERM, SIGINT, SIGHUP) nelze převzít: je otevřeno příliš mnoho souborů. "
              "Při takovém ukončení se nastavení programu neuloží.\n");

    int konce = 0;
    {
        SignalyKonce signaly([&konce] { ++konce; });
        ASSERT_TRUE(signaly.prevzato());
        ASSERT_EQ(::raise(SIGTERM), 0);
        EXPECT_TRUE(gui_test::cekejNa([&] { return konce == 1; }));
    }
    EXPECT_EQ(konce, 1);
}

// A main window destroyed while shown hides itself in its destructor: the dock that fits
// itself to the toolbars must not ask the half-destroyed window where they stand.
TEST(ProgramEnd, AMainWindowDestroyedWhileShownTakesItsDockAlong) {
    auto* okno = new QMainWindow;
    auto* dok = new TDok(okno);
    for (int i = 0; i < 2; ++i) {
        auto* t = new QToolBar(QStringLiteral("Lišta %1").arg(i), okno);
        t->addAction(QStringLiteral("Akce"));
        okno->addToolBar(Qt::TopToolBarArea, t);
        dok->sleduj(t);
    }
    okno->setCentralWidget(new QWidget);
    okno->resize(400, 300);
    okno->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(okno));
    dok->prizpusob();
    EXPECT_GT(dok->height(), 0);
    delete okno;
    QCoreApplication::processEvents();
}

// The pair in each order as the handler takes it (raise delivers before it returns): one
// request, one end; this process goes on. (Last: the signals' pipe is made once a process,
// and the test of a pipe that cannot be made must come first.)
TEST(ProgramEnd, SigtermAndSighupWithinASecondAreOneRequest) {
    for (const auto& [prvni, druhy] : {std::pair{SIGTERM, SIGHUP}, std::pair{SIGHUP, SIGTERM}}) {
        SCOPED_TRACE(prvni);
        int konce = 0;
        {
            SignalyKonce signaly([&konce] { ++konce; });
            ASSERT_TRUE(signaly.prevzato());
            ASSERT_EQ(::raise(prvni), 0);
            ASSERT_EQ(::raise(druhy), 0);
            EXPECT_TRUE(gui_test::cekejNa([&] { return konce == 1; }));
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(konce, 1);
    }
}
