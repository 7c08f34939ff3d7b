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
#include <cstring>
#include <functional>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/inotify.h>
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
// a link, by a relative link and through a chain of two. Side by side with QSaveFile. So it
// is in a folder of the user's own group that has no other member (0775, as a umask of 002
// makes every folder). The same own link in a folder a group of other members may write is
// refused: another member could have put it there as well.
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
    // The user's own group: here the test's precondition, that no other user is in it.
    const struct group* vlastni = ::getgrgid(::getegid());
    const bool skupinaJenMoje = vlastni && (!vlastni->gr_mem || !vlastni->gr_mem[0]);
    for (const char* druh : {"relative", "absolute", "chain", "own group"}) {
        SCOPED_TRACE(druh);
        if (std::strcmp(druh, "own group") == 0 && !skupinaJenMoje) continue;
        const QString nase = d.filePath(QStringLiteral("nase%1").arg(++n));
        const QString qt = d.filePath(QStringLiteral("qt%1").arg(n));
        const QString k = QString::fromLatin1(druh);
        ASSERT_TRUE(priprav(nase, k == QStringLiteral("absolute") ? nase + QStringLiteral("/data/Barvy.COL")
                                  : k == QStringLiteral("chain")  ? k
                                                                  : QStringLiteral("data/Barvy.COL")));
        ASSERT_TRUE(priprav(qt, k == QStringLiteral("absolute") ? qt + QStringLiteral("/data/Barvy.COL")
                                : k == QStringLiteral("chain")  ? k
                                                                : QStringLiteral("data/Barvy.COL")));
        const mode_t rezimSlozky = std::strcmp(druh, "own group") == 0 ? 0775 : 0700;
        ::chmod(c(nase).constData(), rezimSlozky);
        ::chmod(c(qt).constData(), rezimSlozky);
        saveFileAtomically(nase + QStringLiteral("/B.COL"), novy);
        QSaveFile s(qt + QStringLiteral("/B.COL"));
        ASSERT_TRUE(s.open(QIODevice::WriteOnly));
        s.write(novy);
        ASSERT_TRUE(s.commit());
        EXPECT_EQ(stav(nase), stav(qt));
        EXPECT_EQ(stav(nase), (Stav{novy, S_IFREG | 0640, true}));
    }
    // The same own link where a group with other members may write: refused, the file it
    // leads to stays. (The group of nobody has him; only the administrator may give a folder
    // a group he is not in.)
    if (::geteuid() != 0) return;
    const QString skupiny = d.filePath(QStringLiteral("skupiny"));
    ASSERT_TRUE(priprav(skupiny, QStringLiteral("data/Barvy.COL")));
    ASSERT_EQ(::chown(c(skupiny).constData(), ::geteuid(), kNikdo), 0);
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

// What saves of the folder's files cut short left behind (".Vidometr.ini.vidometr-<12
// digits or small letters>.tmp" and the like) is removed by the instance that takes the
// folder; nothing else is: the user's own files beside them (".Vidometr.ini.bak",
// ".Urovne.dat.1"), names near the form, a link of the form (not followed: its target stays),
// another user's file. An instance that does not hold the folder removes nothing.
TEST(SaveRoad, TheInstanceThatHoldsTheFolderRemovesLeftoversOfItsSaves) {
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    const QString cilOdkazu = d.filePath(QStringLiteral("cil"));
    ASSERT_TRUE(zapis(cilOdkazu, "cil\n"));
    const QString slozka = d.filePath(QStringLiteral("prog"));
    ASSERT_TRUE(QDir().mkpath(slozka));
    const QStringList zbyle = {QStringLiteral(".Vidometr.ini.vidometr-3k9zq0a1b2c3.tmp"),
                               QStringLiteral(".Urovne.dat.vidometr-000000000000.tmp"),
                               QStringLiteral(".Login.app.vidometr-zzzzzzzzzzzz.tmp")};
    QStringList zustanou = {
        // The user's own files.
        QStringLiteral(".Vidometr.ini.bak"), QStringLiteral(".Urovne.dat.1"), QStringLiteral(".Login.app.old"),
        QStringLiteral(".Vidometr.ini.swp"), QStringLiteral(".Urovne.dat.z"), QStringLiteral(".Vidometr.ini.3k9zq0a1b2c3d"),
        QStringLiteral("Vidometr.ini"),
        // Near the form, but not it.
        QStringLiteral(".Vidometr.ini.vidometr-3K9ZQ0A1B2C3.tmp"), QStringLiteral(".Vidometr.ini.vidometr-3k9zq0a1b2c.tmp"),
        QStringLiteral(".Vidometr.ini.vidometr-3k9zq0a1b2c3d.tmp"), QStringLiteral(".Vidometr.ini.vidometr-3k9zq0a1b2c3"),
        QStringLiteral("Vidometr.ini.vidometr-3k9zq0a1b2c3.tmp"), QStringLiteral(".Barvy.COL.vidometr-3k9zq0a1b2c3.tmp"),
        QStringLiteral(".Urovne.vidometr-3k9zq0a1b2c3.tmp"), QStringLiteral(".Urovne.dat.vidometr-3k9zq0a1b2c3.tmp.1")};
    for (const QString& j : zbyle + zustanou) ASSERT_TRUE(zapis(slozka + QLatin1Char('/') + j, "x"));
    const QString odkaz = QStringLiteral(".Login.app.vidometr-0dkaz0dkaz0.tmp");
    ASSERT_EQ(::symlink(c(cilOdkazu).constData(), c(slozka + QLatin1Char('/') + odkaz).constData()), 0);
    zustanou << odkaz;
    if (::geteuid() == 0) {
        const QString cizi = QStringLiteral(".Urovne.dat.vidometr-c1z1c1z1c1z1.tmp");
        ASSERT_TRUE(zapis(slozka + QLatin1Char('/') + cizi, "x"));
        ASSERT_EQ(::chown(c(slozka + QLatin1Char('/') + cizi).constData(), kNikdo, kNikdo), 0);
        zustanou << cizi;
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

// A file name as long as the system allows (255 bytes, some 121 Czech letters) saves: the
// temporary file's name takes as much of the name as fits beside its mark and random part,
// whole characters only, and the start still knows it for a temporary. One byte more is
// refused with the cause, and nothing is left.
TEST(SaveRoad, ANameAsLongAsTheSystemAllowsSaves) {
    const QByteArray nahodne = "0123456789ab";
    const QByteArray z = "\xc5\xbe";  // ž, two bytes
    const QByteArray cesky = 'a' + z.repeated(127);  // 255 bytes
    const struct {
        QByteArray jmeno, docasne;
    } jmena[] = {
        {"Urovne.dat", ".Urovne.dat.vidometr-0123456789ab.tmp"},
        // 255 bytes in all: 1 + 228 + 26.
        {QByteArray(255, 'a'), '.' + QByteArray(228, 'a') + ".vidometr-0123456789ab.tmp"},
        // The 228th byte would be the first half of a letter: 227 are taken.
        {cesky, ".a" + z.repeated(113) + ".vidometr-0123456789ab.tmp"},
    };
    for (const auto& j : jmena) {
        EXPECT_EQ(jmenoDocasneho(j.jmeno, nahodne), j.docasne);
        EXPECT_TRUE(jeDocasneUlozeni(j.docasne, j.jmeno));
        EXPECT_FALSE(jeDocasneUlozeni(j.docasne, 'x' + j.jmeno));
    }

    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    for (const QByteArray& jmeno : {QByteArray(255, 'a'), cesky}) {
        const QString cesta = d.filePath(QFile::decodeName(jmeno));
        try {
            saveFileAtomically(cesta, "obsah\n");
        } catch (const FileIoError& e) {
            ADD_FAILURE() << e.message().toStdString();
        }
        EXPECT_EQ(nacti(cesta), "obsah\n");
        EXPECT_EQ(QDir(d.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{QFile::decodeName(jmeno)});
        ASSERT_TRUE(QFile::remove(cesta));
    }
    const QString prilis = d.filePath(QString(256, QLatin1Char('a')));
    try {
        saveFileAtomically(prilis, "obsah\n");
        ADD_FAILURE() << "saved a name longer than the system allows";
    } catch (const FileIoError& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("Soubor „%1“ nelze zapsat: název souboru nebo cesta je příliš dlouhá").arg(prilis));
    }
    EXPECT_TRUE(QDir(d.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty());
}

// Another user keeps putting a plain file of mode 0777 at the name and taking it away, in a
// shared folder with the sticky bit and without: every save reported done leaves a file of
// this user's default mode (0640 under his umask 027), never the other user's 0777, whether
// his file stood there at the first look only or at the rename too. A bounded number of
// saves, however fast either side runs.
TEST(SaveRoad, APlainFileAnotherUserPutsAtTheNameLendsTheSaveNoMode) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs a second user: runs as root";
    const mode_t umaskPred = ::umask(027);
    for (const mode_t rezim : {mode_t(01777), mode_t(0777)}) {
        SCOPED_TRACE(QStringLiteral("folder %1").arg(rezim, 0, 8).toStdString());
        const bool vPameti = QFileInfo(QStringLiteral("/dev/shm")).isWritable();
        DvaUzivatele u(rezim, vPameti ? QStringLiteral("/dev/shm") : QString());
        ASSERT_TRUE(u.d.isValid());
        const QString cil = u.sdilena + QStringLiteral("/R.otp");
        int konec[2];
        ASSERT_EQ(::pipe(konec), 0);
        const pid_t jiny = ::fork();
        if (jiny == 0) {
            ::close(konec[1]);
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNikdo) != 0 || ::setuid(kNikdo) != 0) ::_exit(3);
            ::fcntl(konec[0], F_SETFL, O_NONBLOCK);
            const QByteArray j = c(cil);
            char b;
            for (int i = 0; i < 2000000 && ::read(konec[0], &b, 1) < 0; ++i) {
                const int fd = ::open(j.constData(), O_WRONLY | O_CREAT | O_EXCL, 0777);
                if (fd >= 0) {
                    ::fchmod(fd, 0777);
                    ::close(fd);
                }
                ::usleep(20);
                ::unlink(j.constData());
                ::usleep(20);
            }
            ::_exit(0);
        }
        ::close(konec[0]);
        QList<mode_t> jine;
        int ulozeno = 0;
        for (int i = 0; i < (vPameti ? 3000 : 1000); ++i) {
            try {
                saveFileAtomically(cil, "vysledky\n");
                ++ulozeno;
            } catch (const FileIoError&) {
                continue;
            }
            struct stat st {};
            if (::lstat(c(cil).constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == 0) {
                if ((st.st_mode & 07777) != 0640) jine << (st.st_mode & 07777);
                ::unlink(c(cil).constData());
            }
        }
        ::close(konec[1]);
        ::waitpid(jiny, nullptr, 0);
        EXPECT_TRUE(jine.isEmpty()) << jine.size() << " of " << ulozeno << " saves left another mode, first "
                                    << (jine.isEmpty() ? 0 : int(jine.front()));
        EXPECT_GT(ulozeno, 0);
    }
    ::umask(umaskPred);
}

// Another user watches a folder he may read (0755) and opens every file made in it at once:
// while the owner saves his private file (0600) over and over, not one of its temporary files
// opens for him, so none of the new content reaches him. The file stays 0600. Each temporary
// he sees has the form the start removes.
TEST(SaveRoad, AnotherUserWatchingTheFolderOpensNoTemporaryOfAPrivateFile) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs a second user: runs as root";
    const bool vPameti = QFileInfo(QStringLiteral("/dev/shm")).isWritable();
    QTemporaryDir d(vPameti ? QStringLiteral("/dev/shm/save_road-XXXXXX") : QDir::tempPath() + QStringLiteral("/save_road-XXXXXX"));
    ASSERT_TRUE(d.isValid());
    ::chmod(c(d.path()).constData(), 0711);
    const QString slozka = d.filePath(QStringLiteral("moje"));
    ASSERT_TRUE(QDir().mkpath(slozka));
    ::chmod(c(slozka).constData(), 0755);
    const QString tajne = slozka + QStringLiteral("/tajne.txt");
    ASSERT_TRUE(zapis(tajne, "stare\n"));
    ::chmod(c(tajne).constData(), 0600);

    int pripraven[2], konec[2], vysledek[2];
    ASSERT_EQ(::pipe(pripraven), 0);
    ASSERT_EQ(::pipe(konec), 0);
    ASSERT_EQ(::pipe(vysledek), 0);
    const pid_t jiny = ::fork();
    if (jiny == 0) {
        ::close(pripraven[0]);
        ::close(konec[1]);
        ::close(vysledek[0]);
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNikdo) != 0 || ::setuid(kNikdo) != 0) ::_exit(3);
        const int in = ::inotify_init1(IN_CLOEXEC);
        const int dir = ::open(c(slozka).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (in < 0 || dir < 0 || ::inotify_add_watch(in, c(slozka).constData(), IN_CREATE) < 0) ::_exit(4);
        if (::write(pripraven[1], "r", 1) != 1) ::_exit(5);
        long videl = 0, otevrel = 0, jinehoTvaru = 0;
        alignas(struct inotify_event) char buf[65536];
        for (bool dal = true; dal;) {
            struct pollfd p[2] = {{in, POLLIN, 0}, {konec[0], POLLIN, 0}};
            ::poll(p, 2, -1);
            // The end is taken only once every event before it is handled.
            if (!(p[0].revents & POLLIN) && p[1].revents) dal = false;
            if (!(p[0].revents & POLLIN)) continue;
            const ssize_t n = ::read(in, buf, sizeof buf);
            for (ssize_t i = 0; i < n;) {
                const auto* e = reinterpret_cast<const struct inotify_event*>(buf + i);
                i += ssize_t(sizeof(struct inotify_event) + e->len);
                if (e->len == 0 || std::strncmp(e->name, ".tajne.txt.", 11) != 0) continue;
                ++videl;
                // ".tajne.txt.vidometr-", twelve digits or small letters, ".tmp".
                const char* nahodne = e->name + 20;
                bool tvar = std::strlen(e->name) == 36 && std::strncmp(e->name, ".tajne.txt.vidometr-", 20) == 0 &&
                            std::strcmp(nahodne + 12, ".tmp") == 0;
                for (int k = 0; tvar && k < 12; ++k)
                    tvar = (nahodne[k] >= '0' && nahodne[k] <= '9') || (nahodne[k] >= 'a' && nahodne[k] <= 'z');
                if (!tvar) ++jinehoTvaru;
                const int fd = ::openat(dir, e->name, O_RDONLY | O_CLOEXEC);
                if (fd >= 0) {
                    ++otevrel;
                    ::close(fd);
                }
            }
        }
        const QByteArray v = QByteArray::number(qlonglong(videl)) + ' ' + QByteArray::number(qlonglong(otevrel)) + ' ' +
                             QByteArray::number(qlonglong(jinehoTvaru));
        if (::write(vysledek[1], v.constData(), size_t(v.size())) != v.size()) ::_exit(6);
        ::_exit(0);
    }
    ::close(pripraven[1]);
    ::close(konec[0]);
    ::close(vysledek[1]);
    char r = 0;
    ASSERT_EQ(::read(pripraven[0], &r, 1), 1);
    const int ulozeni = vPameti ? 3000 : 1000;
    for (int i = 0; i < ulozeni; ++i) saveFileAtomically(tajne, "nove tajne\n");
    ::close(konec[1]);
    QByteArray v;
    char b[64];
    ssize_t n;
    while ((n = ::read(vysledek[0], b, sizeof b)) > 0) v.append(b, int(n));
    ::close(vysledek[0]);
    ::close(pripraven[0]);
    int stav = 0;
    ::waitpid(jiny, &stav, 0);
    ASSERT_TRUE(WIFEXITED(stav) && WEXITSTATUS(stav) == 0) << stav;
    const QList<QByteArray> cisla = v.split(' ');
    ASSERT_EQ(cisla.size(), 3) << v.constData();
    EXPECT_GT(cisla[0].toLong(), 0) << "the watcher saw no temporary file";
    EXPECT_EQ(cisla[1].toLong(), 0) << "temporary files opened by the other user, of " << cisla[0].constData();
    EXPECT_EQ(cisla[2].toLong(), 0) << "temporary files of another form than the start removes";
    EXPECT_EQ(mod(tajne), mode_t(S_IFREG | 0600));
    EXPECT_EQ(nacti(tajne), "nove tajne\n");
}

// Another user's file at the name in a folder both may write: the save is refused saying
// whose file it is, and why it stays (the sticky bit, or a file its owner lets no one else
// write); the file stays his and whole, and nothing is left beside it.
TEST(SaveRoad, AnotherUsersFileAtTheNameIsRefusedSayingWhose) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs a second user: runs as root";
    const QString lepkava = QStringLiteral("patří uživateli root a složka dovoluje soubor nahradit jen jeho vlastníkovi.");
    const struct {
        mode_t slozka, soubor;
        QString pricina;
    } pripady[] = {
        {01777, 0644, lepkava},
        {01777, 0666, lepkava},
        {0777, 0644, QStringLiteral("patří uživateli root a ten vám do něj zapisovat nedovolil.")},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(QStringLiteral("folder %1, file %2").arg(p.slozka, 0, 8).arg(p.soubor, 0, 8).toStdString());
        DvaUzivatele u(p.slozka);
        ASSERT_TRUE(u.d.isValid());
        const QString cil = u.sdilena + QStringLiteral("/R.otp");
        ASSERT_TRUE(zapis(cil, "rootovy\n"));
        ::chmod(c(cil).constData(), p.soubor);
        const QByteArray v = jakoNikdo([&] {
            try {
                saveFileAtomically(cil, "nikoho\n");
                return QByteArray("ulozeno");
            } catch (const FileIoError& e) {
                return e.message().toUtf8();
            }
        });
        EXPECT_EQ(QString::fromUtf8(v), QStringLiteral("Soubor „%1“ nelze zapsat: ").arg(cil) + p.pricina);
        EXPECT_EQ(nacti(cil), "rootovy\n");
        struct stat st {};
        ASSERT_EQ(::lstat(c(cil).constData(), &st), 0);
        EXPECT_EQ(st.st_uid, 0u);
        EXPECT_EQ(QDir(u.sdilena).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("R.otp")});
    }
}
