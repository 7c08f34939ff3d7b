// Every save goes one road: a new file made beside the target and renamed over its name. In
// a folder that other users may write, a link at the name is refused, whoever's it is and
// wherever it leads: another user could have put it there so that this user's save replaces
// a file of his. The mode a save leaves is the replaced file's own or a new file's default,
// never a link's. The other user is a child process running as nobody (the tests that need
// him run as root and are skipped otherwise).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "CteNastaveniUnit.h"
#include "SouboryUnit.h"
#include "binary_io.h"
#include "errors.h"
#include "file_test_support.h"
#include "otp_builder.h"
#include "pd_builder.h"
#include "program_folder_holder.h"
#include "startup_files_builder.h"
#include "sum_builder.h"
#include "ui_callbacks.h"
#include "vmdump_runner.h"

namespace {
using file_test::nacti;

constexpr uid_t kNikdo = 65534;

bool zapis(const QString& p, const QByteArray& b) {
    QFile f(p);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(b) == b.size();
}

QByteArray c(const QString& s) { return QFile::encodeName(s); }

mode_t mod(const QString& p) {
    struct stat st {};
    return ::lstat(c(p).constData(), &st) == 0 ? st.st_mode : 0;
}

// Runs `co` in a child process as the user nobody; what it returned.
QByteArray jakoNikdo(const std::function<QByteArray()>& co) {
    int roura[2];
    if (::pipe(roura) != 0) return "pipe";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(roura[0]);
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNikdo) != 0 || ::setuid(kNikdo) != 0) ::_exit(3);
        const QByteArray v = co();
        if (::write(roura[1], v.constData(), size_t(v.size())) != v.size()) ::_exit(4);
        ::_exit(0);
    }
    ::close(roura[1]);
    QByteArray v;
    char b[4096];
    ssize_t n;
    while ((n = ::read(roura[0], b, sizeof b)) > 0) v.append(b, int(n));
    ::close(roura[0]);
    int stav = 0;
    ::waitpid(pid, &stav, 0);
    if (!WIFEXITED(stav) || WEXITSTATUS(stav) != 0) v += "\nchild ended with status " + QByteArray::number(stav);
    return v;
}

const QString kOdkazVeSdilene = QStringLiteral(
    "Soubor „%1“ nelze zapsat: je to symbolický odkaz ve složce, do které smějí zapisovat i jiní uživatelé; program v "
    "ní odkazy nenásleduje.");

// A place for both users: the test's folder may be entered by everyone, the shared folder
// (mode given) is written by both, and "domov" is this user's own (0700) with his notes.
struct DvaUzivatele {
    QTemporaryDir d;
    QString sdilena, domov, poznamky;
    const QByteArray kPoznamky = "moje poznamky\n";
    explicit DvaUzivatele(mode_t rezim, const QString& kde = {}) : d(kde.isEmpty() ? QDir::tempPath() + QStringLiteral("/save_road-XXXXXX") : kde + QStringLiteral("/save_road-XXXXXX")) {
        ::chmod(c(d.path()).constData(), 0711);
        sdilena = d.filePath(QStringLiteral("sdilena"));
        domov = d.filePath(QStringLiteral("domov"));
        QDir().mkpath(sdilena);
        QDir().mkpath(domov);
        // The other user's group is the folder's: a folder its group may write is shared too.
        if (::chown(c(sdilena).constData(), ::geteuid(), kNikdo) != 0) sdilena.clear();
        ::chmod(c(sdilena).constData(), rezim);
        ::chmod(c(domov).constData(), 0700);
        poznamky = domov + QStringLiteral("/notes.txt");
        zapis(poznamky, kPoznamky);
        ::chmod(c(poznamky).constData(), 0600);
    }
    // The other user puts his link `jmeno` → this user's notes into the shared folder.
    bool odkazNikoho(const QString& jmeno) const {
        const QString cil = sdilena + QLatin1Char('/') + jmeno;
        return jakoNikdo([&] { return ::symlink(c(poznamky).constData(), c(cil).constData()) == 0 ? "ok" : "ne"; }) ==
               "ok";
    }
};

}  // namespace

// The save the program's own code calls, and every writer vmdump reaches (results, PD, PVZ,
// GEO, levels, SUM, CSV, both workbooks, the noise report's PDF): another user's link in a
// shared folder, sticky or not, is refused with the cause, and the file it leads to stays.
TEST(SaveRoad, NoWriterFollowsAnotherUsersLinkInASharedFolder) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs a second user: runs as root";
    QTemporaryDir vstupy;
    ASSERT_TRUE(vstupy.isValid());
    const QString prog = vstupy.filePath(QStringLiteral("prog"));
    QDir().mkpath(prog);
    ASSERT_TRUE(fx::saveStartupFiles(prog));
    const QString pd = vstupy.filePath(QStringLiteral("P.pd"));
    ASSERT_TRUE(fx::savePdFile(fx::PdFile{}, pd));
    const QString urovne = vstupy.filePath(QStringLiteral("U.COL"));
    ASSERT_TRUE(fx::saveLevelsFile(fx::LevelsFile{}, urovne));
    fx::otp::File o;
    fx::otp::Scan s;
    s.Scan = QStringLiteral("0123/X");
    fx::otp::Takt t;
    t.Stav = 4;
    t.channel = 1;
    t.Angle = QStringLiteral("45");
    fx::otp::Indication i;
    i.Ax = 30, i.Ay = 10, i.Az = 45, i.Ap = 73;
    t.indications.push_back(i);
    s.takts.push_back(t);
    o.scans.push_back(s);
    const QString otp = vstupy.filePath(QStringLiteral("R.otp"));
    ASSERT_TRUE(fx::otp::saveFile(o, otp));
    fx::sum::Sum n;
    n.taktCount = 1;
    fx::sum::File f;
    f.name = QStringLiteral("S1.SCN");
    fx::sum::Takt k;
    k.angle = 45;
    k.peaks = k.peaksRead = 12;
    f.takts.push_back(k);
    n.files.push_back(f);
    const QString sum = vstupy.filePath(QStringLiteral("N.SUM"));
    fx::sum::save(n, sum);

    const struct {
        const char* druh;
        QStringList prikaz;  // vmdump's command and inputs, the target follows; empty: the save itself
        const char* cil;
    } pripady[] = {
        {"the save itself", {}, "Barvy.COL"},
        {"results", {QStringLiteral("otp-roundtrip"), otp}, "R.otp"},
        {"PD", {QStringLiteral("pd-roundtrip"), pd}, "P.pd"},
        {"levels", {QStringLiteral("levels-roundtrip"), urovne}, "U.COL"},
        {"CSV", {QStringLiteral("export-csv"), otp}, "R.TXT"},
        {"SUM", {QStringLiteral("noise"), sum, QStringLiteral("--out")}, "N.SUM"},
        {"results workbook", {QStringLiteral("export-xlsx"), otp}, "R.xlsx"},
        {"noise workbook", {QStringLiteral("sum-xlsx"), sum}, "N.xlsx"},
        {"noise report PDF", {QStringLiteral("sum-report"), sum}, "N.pdf"},
    };
    for (const mode_t rezim : {mode_t(01777), mode_t(0777), mode_t(0775)}) {
        for (const auto& p : pripady) {
            SCOPED_TRACE(QStringLiteral("%1, folder %2").arg(QString::fromUtf8(p.druh)).arg(rezim, 0, 8).toStdString());
            DvaUzivatele u(rezim);
            ASSERT_TRUE(u.d.isValid());
            const QString cil = u.sdilena + QLatin1Char('/') + QString::fromUtf8(p.cil);
            ASSERT_TRUE(u.odkazNikoho(QString::fromUtf8(p.cil)));
            const QString ocekavano = kOdkazVeSdilene.arg(cil);
            if (p.prikaz.isEmpty()) {
                try {
                    saveFileAtomically(cil, "uroven\n");
                    ADD_FAILURE() << "saved through the link";
                } catch (const FileIoError& e) {
                    EXPECT_EQ(e.message(), ocekavano);
                }
            } else {
                const VmdumpRun r =
                    runVmdumpTool(QStringList(p.prikaz) << cil << QStringLiteral("--progdir") << prog);
                EXPECT_EQ(r.exitCode, 2) << r.out.constData() << r.err.constData();
                EXPECT_EQ(r.json()[QStringLiteral("refused")].toString(), ocekavano) << r.out.constData();
            }
            EXPECT_EQ(nacti(u.poznamky), u.kPoznamky);
            EXPECT_EQ(mod(u.poznamky), mode_t(S_IFREG | 0600));
            EXPECT_TRUE(S_ISLNK(mod(cil)));
            // Nothing left beside it.
            EXPECT_EQ(QDir(u.sdilena).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                      QStringList{QString::fromUtf8(p.cil)});
        }
    }
}

// The user's own link in a folder only he writes is followed, as the platform's atomic save
// (QSaveFile) follows it: the file it leads to is replaced and keeps its mode, the link stays
// a link, by a relative link and through a chain of two. Side by side with QSaveFile. The
// same own link in a folder his group may write is refused: another member could have put it
// there as well.
TEST(SaveRoad, TheUsersOwnLinkInHisOwnFolderIsFollowedAsQSaveFileFollowsIt) {
    const QByteArray novy = "nove urovne\n";
    struct Stav {
        QByteArray cil;
        mode_t rezimCile;
        bool odkaz;
        bool operator==(const Stav&) const = default;
    };
    auto priprav = [](const QString& slozka, const QString& odkaz) {
        QDir().mkpath(slozka + QStringLiteral("/data"));
        zapis(slozka + QStringLiteral("/data/Barvy.COL"), "stare\n");
        ::chmod(c(slozka + QStringLiteral("/data/Barvy.COL")).constData(), 0640);
        if (odkaz == QStringLiteral("chain")) {
            ::symlink("data/Barvy.COL", c(slozka + QStringLiteral("/mezi")).constData());
            return ::symlink(c(slozka + QStringLiteral("/mezi")).constData(), c(slozka + QStringLiteral("/B.COL")).constData()) == 0;
        }
        return ::symlink(c(odkaz).constData(), c(slozka + QStringLiteral("/B.COL")).constData()) == 0;
    };
    auto stav = [](const QString& slozka) {
        return Stav{nacti(slozka + QStringLiteral("/data/Barvy.COL")), mod(slozka + QStringLiteral("/data/Barvy.COL")),
                    S_ISLNK(mod(slozka + QStringLiteral("/B.COL")))};
    };
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    int n = 0;
    for (const char* druh : {"relative", "absolute", "chain"}) {
        SCOPED_TRACE(druh);
        const QString nase = d.filePath(QStringLiteral("nase%1").arg(++n));
        const QString qt = d.filePath(QStringLiteral("qt%1").arg(n));
        const QString k = QString::fromLatin1(druh);
        ASSERT_TRUE(priprav(nase, k == QStringLiteral("absolute") ? nase + QStringLiteral("/data/Barvy.COL")
                                  : k == QStringLiteral("chain")  ? k
                                                                  : QStringLiteral("data/Barvy.COL")));
        ASSERT_TRUE(priprav(qt, k == QStringLiteral("absolute") ? qt + QStringLiteral("/data/Barvy.COL")
                                : k == QStringLiteral("chain")  ? k
                                                                : QStringLiteral("data/Barvy.COL")));
        ::chmod(c(nase).constData(), 0700);
        ::chmod(c(qt).constData(), 0700);
        saveFileAtomically(nase + QStringLiteral("/B.COL"), novy);
        QSaveFile s(qt + QStringLiteral("/B.COL"));
        ASSERT_TRUE(s.open(QIODevice::WriteOnly));
        s.write(novy);
        ASSERT_TRUE(s.commit());
        EXPECT_EQ(stav(nase), stav(qt));
        EXPECT_EQ(stav(nase), (Stav{novy, S_IFREG | 0640, true}));
    }
    // The same own link where the group may write: refused, the file it leads to stays.
    const QString skupiny = d.filePath(QStringLiteral("skupiny"));
    ASSERT_TRUE(priprav(skupiny, QStringLiteral("data/Barvy.COL")));
    ::chmod(c(skupiny).constData(), 0770);
    try {
        saveFileAtomically(skupiny + QStringLiteral("/B.COL"), novy);
        ADD_FAILURE() << "saved through the link";
    } catch (const FileIoError& e) {
        EXPECT_EQ(e.message(), kOdkazVeSdilene.arg(skupiny + QStringLiteral("/B.COL")));
    }
    EXPECT_EQ(stav(skupiny), (Stav{"stare\n", S_IFREG | 0640, true}));
}

// The settings file in the shared program folder while another user keeps putting a link
// in its place and taking it away (or, in a folder without the sticky bit, renaming his link
// over the file): every save either is refused or leaves a file whose mode is the replaced
// file's own (0600 here) or a new file's default (0644 under the umask 022), never the
// link's 0777. A bounded number of saves, however fast either side runs.
TEST(SaveRoad, TheSettingsFileNeverTakesTheModeOfALinkRacedIn) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs a second user: runs as root";
    const mode_t umaskPred = ::umask(022);
    for (const mode_t rezim : {mode_t(01777), mode_t(0777)}) {
        for (const bool souborPred : {false, true}) {
            SCOPED_TRACE(QStringLiteral("folder %1, %2").arg(rezim, 0, 8).arg(souborPred ? "own file 0600" : "no file").toStdString());
            // In memory where the system has it: many saves in a short time (a race lost about
            // once in a thousand saves is then lost many times over).
            const bool vPameti = QFileInfo(QStringLiteral("/dev/shm")).isWritable();
            DvaUzivatele u(rezim, vPameti ? QStringLiteral("/dev/shm") : QString());
            ASSERT_TRUE(u.d.isValid());
            const QString ini = u.sdilena + QStringLiteral("/Vidometr.ini");
            if (souborPred) {
                ASSERT_TRUE(zapis(ini, "nastaveni\n"));
                ::chmod(c(ini).constData(), 0600);
            }
            int konec[2];
            ASSERT_EQ(::pipe(konec), 0);
            const pid_t jiny = ::fork();
            if (jiny == 0) {
                ::close(konec[1]);
                if (::setgroups(0, nullptr) != 0 || ::setgid(kNikdo) != 0 || ::setuid(kNikdo) != 0) ::_exit(3);
                ::fcntl(konec[0], F_SETFL, O_NONBLOCK);
                const QByteArray j = c(ini), pomocny = c(u.sdilena + QStringLiteral("/odkaz"));
                char b;
                for (int i = 0; i < 2000000 && ::read(konec[0], &b, 1) < 0; ++i) {
                    ::symlink(c(u.poznamky).constData(), pomocny.constData());
                    ::rename(pomocny.constData(), j.constData());
                    ::unlink(j.constData());
                    // In only for a moment, then out for a while: the name is mostly free, as
                    // for a settings file not yet made, and the link comes between two looks.
                    ::usleep(20);
                }
                ::_exit(0);
            }
            ::close(konec[0]);
            QList<mode_t> jine;
            int ulozeno = 0;
            const int ulozeni = vPameti ? 20000 : 2000;
            for (int i = 0; i < ulozeni; ++i) {
                try {
                    saveFileInSharedFolder(ini, "nastaveni\n");
                    ++ulozeno;
                } catch (const FileIoError&) {
                }
                struct stat st {};
                if (::lstat(c(ini).constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == 0) {
                    const mode_t m = st.st_mode & 07777;
                    if (m != 0644 && m != 0600) jine << m;
                    // Made anew each time where there was none before.
                    if (!souborPred) ::unlink(c(ini).constData());
                }
            }
            ::close(konec[1]);
            ::waitpid(jiny, nullptr, 0);
            EXPECT_TRUE(jine.isEmpty()) << jine.size() << " saves left another mode, first "
                                        << (jine.isEmpty() ? 0 : int(jine.front()));
            EXPECT_EQ(nacti(u.poznamky), u.kPoznamky);
            EXPECT_GT(ulozeno, 0);
        }
    }
    ::umask(umaskPred);
}

// What saves of the folder's files cut short left behind (".Vidometr.ini.<random>" and the
// like) is removed by the instance that takes the folder; nothing else is: names of another
// kind, a link of that kind of name (not followed: its target stays), another user's file.
// An instance that does not hold the folder removes nothing.
TEST(SaveRoad, TheInstanceThatHoldsTheFolderRemovesLeftoversOfItsSaves) {
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    const QString cilOdkazu = d.filePath(QStringLiteral("cil"));
    ASSERT_TRUE(zapis(cilOdkazu, "cil\n"));
    const QString slozka = d.filePath(QStringLiteral("prog"));
    ASSERT_TRUE(QDir().mkpath(slozka));
    const QStringList zbyle = {QStringLiteral(".Vidometr.ini.3k9zq0a1b2c3d"), QStringLiteral(".Urovne.dat.z"),
                               QStringLiteral(".Login.app.0123456789")};
    QStringList zustanou = {QStringLiteral(".Vidometr.ini.ABC"), QStringLiteral(".Vidometr.ini."),
                            QStringLiteral("Vidometr.ini.abc"), QStringLiteral(".Barvy.COL.abc"),
                            QStringLiteral(".Urovne.dat.abc.d"), QStringLiteral("Vidometr.ini")};
    for (const QString& j : zbyle + zustanou) ASSERT_TRUE(zapis(slozka + QLatin1Char('/') + j, "x"));
    ASSERT_EQ(::symlink(c(cilOdkazu).constData(), c(slozka + QStringLiteral("/.Login.app.odkaz")).constData()), 0);
    zustanou << QStringLiteral(".Login.app.odkaz");
    if (::geteuid() == 0) {
        const QString cizi = slozka + QStringLiteral("/.Urovne.dat.cizi");
        ASSERT_TRUE(zapis(cizi, "x"));
        ASSERT_EQ(::chown(c(cizi).constData(), kNikdo, kNikdo), 0);
        zustanou << QStringLiteral(".Urovne.dat.cizi");
    }
    auto jmena = [&] {
        QStringList l = QDir(slozka).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        l.removeAll(QStringLiteral(".Vidometr.lck"));
        l.sort();
        return l;
    };
    QStringList vse = zbyle + zustanou;
    vse.sort();
    zustanou.sort();
    uvolniSlozkuProgramu();
    {
        // Held by another instance: this one writes nothing there and removes nothing.
        fx::DrzitelSlozky jina(slozka);
        ASSERT_TRUE(jina.drzi());
        ASSERT_FALSE(zamkniSlozkuProgramu(slozka));
        EXPECT_EQ(jmena(), vse);
    }
    ASSERT_TRUE(zamkniSlozkuProgramu(slozka));
    EXPECT_EQ(jmena(), zustanou);
    EXPECT_EQ(nacti(cilOdkazu), "cil\n");
    uvolniSlozkuProgramu();
}

// A second user of a shared program folder (1777) where the first user's files stand: they
// are his own, so this user's instance uses them and stores none of his changes, and says so
// once (not at every save); the first user's files stay as they were, his.
TEST(SaveRoad, ASecondUserOfTheFolderIsToldOnceThatHisSettingsAreNotStored) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs a second user: runs as root";
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    ::chmod(c(d.path()).constData(), 0711);
    const QString slozka = d.filePath(QStringLiteral("prog"));
    ASSERT_TRUE(QDir().mkpath(slozka));
    ::chmod(c(slozka).constData(), 01777);
    ASSERT_TRUE(fx::saveStartupFiles(slozka));
    const QString ini = slozka + QStringLiteral("/Vidometr.ini"), app = slozka + QStringLiteral("/Login.app");
    const QByteArray iniPred = nacti(ini), appPred = nacti(app);
    // The first user's instance has held the folder and is gone: his lock is left, 0666.
    {
        uvolniSlozkuProgramu();
        ASSERT_TRUE(zamkniSlozkuProgramu(slozka));
        uvolniSlozkuProgramu();
    }
    const QByteArray v = jakoNikdo([&] {
        setUi(nullptr);
        recordingUi().messages.clear();
        SPUB_PROG.CeleCestaProgram = slozka;
        QByteArray o = zamkniSlozkuProgramu(slozka) ? "drzi\n" : "nedrzi\n";
        CteNastaveni();
        CteLoginApp();
        // The start says it; the saves after it do not.
        ohlasCiziSouboryJednou();
        try {
            Nastaveni.Mys_Rychlost[0][2] = 3.0f;
            o += ZapisujNastaveni() ? "ulozeno\n" : "neulozeno\n";
            Hlavicka_Zaznamu.JE = QStringLiteral("DRUHY");
            o += ZapisujLoginApp() ? "ulozeno\n" : "neulozeno\n";
            o += ZapisujNastaveni(false) ? "ulozeno\n" : "neulozeno\n";
        } catch (const ProgramError& e) {
            o += "chyba: " + e.message().toUtf8() + '\n';
        }
        for (const auto& m : recordingUi().messages) o += m.text.toUtf8() + '\n';
        uvolniSlozkuProgramu();
        return o;
    });
    const QString u = QStringLiteral("Soubor %1 patří uživateli root: program jej použije, ale vaše změny do něj "
                                     "neuloží. Ve složce programu mění každý soubor jen jeho vlastník.");
    EXPECT_EQ(QString::fromUtf8(v),
              QStringLiteral("drzi\nulozeno\nulozeno\nulozeno\n") + u.arg(ini) + QLatin1Char('\n') +
                  u.arg(slozka + QStringLiteral("/Urovne.dat")) + QLatin1Char('\n') + u.arg(app) + QLatin1Char('\n'));
    EXPECT_EQ(nacti(ini), iniPred);
    EXPECT_EQ(nacti(app), appPred);
    struct stat st {};
    ASSERT_EQ(::stat(c(ini).constData(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
}
