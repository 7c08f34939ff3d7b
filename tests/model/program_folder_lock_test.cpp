// The program folder's lock: one instance writes the settings of a folder, the one that
// holds the system's lock on the lock file. Other instances are child processes here,
// which take the lock through the same code and hold it until the test lets them end.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "CteNastaveniUnit.h"
#include "SouboryUnit.h"
#include "file_test_support.h"

namespace {

using file_test::nacti;

bool zapis(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Another instance: a child process that runs `co`, hands back what it returned and then
// holds on to what it took until skonci(). `jinyUzivatel`: run as a user who owns nothing
// here (nobody) when the test runs as root.
class JinaInstance {
public:
    explicit JinaInstance(const std::function<QByteArray()>& co, bool jinyUzivatel = false) {
        int vysledek[2], konec[2];
        if (::pipe(vysledek) != 0 || ::pipe(konec) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(vysledek[0]);
            ::close(konec[1]);
            if (jinyUzivatel && ::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(3);
            // What this process holds is not the child's: it starts as a new instance.
            uvolniSlozkuProgramu();
            const QByteArray v = co();
            if (::write(vysledek[1], v.constData(), size_t(v.size())) != v.size()) ::_exit(4);
            ::close(vysledek[1]);
            char c;
            while (::read(konec[0], &c, 1) > 0) {
            }
            ::_exit(0);
        }
        ::close(vysledek[1]);
        ::close(konec[0]);
        konec_ = konec[1];
        char b[4096];
        ssize_t n;
        while ((n = ::read(vysledek[0], b, sizeof b)) > 0) vysledek_.append(b, int(n));
        ::close(vysledek[0]);
    }
    ~JinaInstance() { skonci(); }
    JinaInstance(const JinaInstance&) = delete;
    JinaInstance& operator=(const JinaInstance&) = delete;

    // Lets the child end (its locks go with it); `zabit`: killed at once instead.
    void skonci(bool zabit = false) {
        if (pid_ <= 0) return;
        if (zabit) ::kill(pid_, SIGKILL);
        ::close(konec_);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    pid_t pid() const { return pid_; }
    const QByteArray& vysledek() const { return vysledek_; }

private:
    pid_t pid_ = -1;
    int konec_ = -1;
    QByteArray vysledek_;
};

QByteArray zamkniV(const QString& slozka) { return zamkniSlozkuProgramu(slozka) ? "drzi" : "nedrzi"; }

QString zamek(const QTemporaryDir& d) { return d.filePath(QStringLiteral(".Vidometr.lck")); }

// What a lock file names: the process and the host that hold it.
QByteArray obsahZamku(qint64 pid) { return QByteArray::number(pid) + "\nVidometr\n" + QSysInfo::machineHostName().toUtf8() + '\n'; }

}  // namespace

// Two instances in one program folder: the second reads the settings but writes none, so
// that its close does not undo what the first one confirmed, and says which instance,
// on which host, holds the folder; once the first is gone, the next one writes them.
TEST(ProgramFolderLock, ASecondInstanceNeverWritesTheSettingsAndNamesTheFirst) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ini = dir.filePath(QStringLiteral("Vidometr.ini"));
    SPUB_PROG.CeleCestaProgram = dir.path();
    Nastaveni = vychoziNastaveni();
    Nastaveni.Mys_Rychlost[0][2] = 7.0f;
    const QByteArray potvrzeno = zapisNastaveni(Nastaveni);
    ASSERT_TRUE(zapis(ini, potvrzeno));

    {
        JinaInstance prvni([&] { return zamkniV(dir.path()); });
        ASSERT_EQ(prvni.vysledek(), "drzi");
        EXPECT_EQ(nacti(zamek(dir)), obsahZamku(prvni.pid()));

        // The second starts in the same folder with what it read before, and closes.
        EXPECT_FALSE(zamkniSlozkuProgramu(dir.path()));
        EXPECT_FALSE(zapisujeNastaveni());
        const QString kdo = QStringLiteral("Ve složce programu %1 už běží jiná instance programu (počítač %2, proces %3).")
                                .arg(QDir::toNativeSeparators(dir.path()), QSysInfo::machineHostName())
                                .arg(prvni.pid());
        EXPECT_EQ(zpravaNeukladaniNastaveni(false),
                  kdo + QStringLiteral(" Tato instance neuloží nastavení programu, úrovně ani hlavičku záznamů "
                                       "(Vidometr.ini, Urovne.dat, Login.app), aby nepřepsala, co v té první potvrdíte. "
                                       "Aby se soubory programu ukládaly, ukončete tu první instanci a tuto spusťte "
                                       "znovu."));
        EXPECT_EQ(zpravaNeukladaniNastaveni(true),
                  QStringLiteral("Tato instance programu nastavení použije, ale neuloží je (Vidometr.ini). ") + kdo +
                      QStringLiteral(" Aby se soubory programu ukládaly, ukončete tu první instanci a tuto spusťte "
                                     "znovu."));
        Nastaveni.Mys_Rychlost[0][2] = 1.0f;
        ZapisujNastaveni();
        EXPECT_EQ(nacti(ini), potvrzeno);
        // Asked again (its main window built anew), it stays the second.
        EXPECT_FALSE(zamkniSlozkuProgramu(dir.path()));
        ZapisujNastaveni();
        EXPECT_EQ(nacti(ini), potvrzeno);
        uvolniSlozkuProgramu();
    }

    // The first one has ended: the next instance holds the folder and writes.
    EXPECT_TRUE(zamkniSlozkuProgramu(dir.path()));
    EXPECT_TRUE(zapisujeNastaveni());
    EXPECT_EQ(zpravaNeukladaniNastaveni(false), QString());
    ZapisujNastaveni();
    EXPECT_EQ(nacti(ini), zapisNastaveni(Nastaveni));
    EXPECT_NE(nacti(ini), potvrzeno);
    EXPECT_EQ(nacti(zamek(dir)), obsahZamku(::getpid()));
    // Held by this instance, the folder is not to be had by another, until it lets go.
    EXPECT_EQ(JinaInstance([&] { return zamkniV(dir.path()); }).vysledek(), "nedrzi");
    uvolniSlozkuProgramu();
    EXPECT_EQ(JinaInstance([&] { return zamkniV(dir.path()); }).vysledek(), "drzi");
    SPUB_PROG = SPUB_PROG_Rec{};
}

// A lock file whose instance is gone never counts, whatever it names: the next instance
// holds the folder, writes the settings and names itself in the file. The file keeps the
// mode its maker gave it.
TEST(ProgramFolderLock, ALockLeftByAnInstanceThatIsGoneNeverCounts) {
    struct Pripad {
        const char* co;
        QByteArray obsah;
    };
    const Pripad pripady[] = {
        {"a process that is gone, this host", "2147483646\nVidometr\n" + QSysInfo::machineHostName().toUtf8() + '\n'},
        {"another host (a shared folder; crashed there, or the host renamed)", "4321\nVidometr\njinypc\n"},
        {"an empty file (emptied, then the end came)", ""},
        {"a write cut short in the host name", "4321\nVidometr\njin"},
        {"a write cut short in the program's name", "4321\nVido"},
        {"a write cut short after the process", "4321"},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.co);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(zapis(zamek(dir), p.obsah));
        const QByteArray z = QFile::encodeName(zamek(dir));
        ASSERT_EQ(::chmod(z.constData(), 0640), 0);
        EXPECT_TRUE(zamkniSlozkuProgramu(dir.path()));
        EXPECT_TRUE(zapisujeNastaveni());
        EXPECT_EQ(zpravaNeukladaniNastaveni(false), QString());
        EXPECT_EQ(nacti(zamek(dir)), obsahZamku(::getpid()));
        struct stat st {};
        ASSERT_EQ(::stat(z.constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        uvolniSlozkuProgramu();
    }

    // An instance that was killed: its lock went with it, its file stays.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    JinaInstance zabita([&] { return zamkniV(dir.path()); });
    ASSERT_EQ(zabita.vysledek(), "drzi");
    const pid_t pid = zabita.pid();
    zabita.skonci(true);
    EXPECT_EQ(nacti(zamek(dir)), obsahZamku(pid));
    EXPECT_TRUE(zamkniSlozkuProgramu(dir.path()));
    EXPECT_TRUE(zapisujeNastaveni());
    EXPECT_EQ(nacti(zamek(dir)), obsahZamku(::getpid()));
    uvolniSlozkuProgramu();
}

// A program folder this user cannot write, with or without a lock file left there by
// another user's instance that is gone: the folder cannot be written, which is said; no
// other instance runs there.
TEST(ProgramFolderLock, AFolderThatCannotBeWrittenIsSaidSo) {
    const auto zprava = [](const QString& slozka, const QString& proc) {
        return QStringLiteral("Do složky programu %1 nelze zapisovat (%2). Tato instance neuloží nastavení "
                              "programu, úrovně ani hlavičku záznamů (Vidometr.ini, Urovne.dat, Login.app). Aby se "
                              "soubory programu ukládaly, spusťte program ve složce, do které smíte zapisovat.")
            .arg(QDir::toNativeSeparators(slozka), proc);
    };
    for (const bool sZamkem : {false, true}) {
        SCOPED_TRACE(sZamkem ? "a lock file left" : "no lock file");
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        if (sZamkem) {
            ASSERT_TRUE(zapis(zamek(dir), "4321\nVidometr\njinypc\n"));
        }
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0555), 0);
        JinaInstance druha(
            [&] {
                const bool drzi = zamkniSlozkuProgramu(dir.path());
                return QByteArray(drzi ? "drzi" : "nedrzi") + (zapisujeNastaveni() ? " zapisuje\n" : " nezapisuje\n") +
                       zpravaNeukladaniNastaveni(false).toUtf8();
            },
            true);
        EXPECT_EQ(QString::fromUtf8(druha.vysledek()),
                  QStringLiteral("nedrzi nezapisuje\n") + zprava(dir.path(), QStringLiteral("chybí oprávnění")));
        druha.skonci();
        ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
        if (sZamkem) {
            EXPECT_EQ(nacti(zamek(dir)), "4321\nVidometr\njinypc\n");
        }
    }
    // A folder that is not there.
    const QString zadna = QStringLiteral("/nonexistent/folder/for/the/test");
    EXPECT_FALSE(zamkniSlozkuProgramu(zadna));
    EXPECT_FALSE(zapisujeNastaveni());
    EXPECT_EQ(zpravaNeukladaniNastaveni(false), zprava(zadna, QStringLiteral("soubor nebo složka neexistuje")));
    uvolniSlozkuProgramu();
}

// The program folder is shared by users (its mode lets all of them make the lock file), so
// whatever stands under the lock file's name is looked at, never gone through: a link (to
// another user's notes, or to nowhere), a folder, a pipe, another name of someone's file,
// or a plain file that holds no lock. Such a name is refused with a message naming it,
// and what it names keeps its bytes and its mode; the folder's files are not written.
TEST(ProgramFolderLock, WhatIsNoLockFileIsNeitherFollowedNorEmptied) {
    const QByteArray poznamky("Schůzka v 9:00, heslo k trezoru na druhé straně.\n");
    struct Pripad {
        const char* co;
        const char* proc;  // as the message says it
        // Puts it under the lock file's name; `cil` is another user's file beside the folder.
        std::function<bool(const QByteArray& jmeno, const QByteArray& cil)> priprav;
    };
    const Pripad pripady[] = {
        {"a symbolic link to another user's file", "je to symbolický odkaz",
         [](const QByteArray& j, const QByteArray& c) { return ::symlink(c.constData(), j.constData()) == 0; }},
        {"a symbolic link to a file not there yet", "je to symbolický odkaz",
         [](const QByteArray& j, const QByteArray& c) {
             return ::symlink((c + ".novy").constData(), j.constData()) == 0;
         }},
        {"a folder", "je to složka, ne soubor",
         [](const QByteArray& j, const QByteArray&) { return ::mkdir(j.constData(), 0777) == 0; }},
        {"a named pipe (a read would wait for ever)", "není to běžný soubor",
         [](const QByteArray& j, const QByteArray&) { return ::mkfifo(j.constData(), 0666) == 0; }},
        {"another name (hard link) of another user's file", "je to jen další jméno (pevný odkaz) jiného souboru",
         [](const QByteArray& j, const QByteArray& c) { return ::link(c.constData(), j.constData()) == 0; }},
        {"a plain file that holds text, not a lock", "neobsahuje zámek tohoto programu",
         [](const QByteArray& j, const QByteArray&) {
             return zapis(QFile::decodeName(j), "Moje poznámky\n") && ::chmod(j.constData(), 0600) == 0;
         }},
        {"a plain file with bytes no instance writes", "neobsahuje zámek tohoto programu",
         [](const QByteArray& j, const QByteArray&) { return zapis(QFile::decodeName(j), QByteArray("\xff\xfe\n\n\x01", 5)); }},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.co);
        QTemporaryDir domov, dir;
        ASSERT_TRUE(domov.isValid() && dir.isValid());
        const QString cil = domov.filePath(QStringLiteral("notes.txt"));
        ASSERT_TRUE(zapis(cil, poznamky));
        const QByteArray c = QFile::encodeName(cil);
        ASSERT_EQ(::chmod(c.constData(), 0600), 0);
        const QByteArray j = QFile::encodeName(zamek(dir));
        ASSERT_TRUE(p.priprav(j, c));
        struct stat pred {};
        ASSERT_EQ(::lstat(j.constData(), &pred), 0);
        const QByteArray obsahPred = S_ISREG(pred.st_mode) ? nacti(zamek(dir)) : QByteArray();

        const QString ini = dir.filePath(QStringLiteral("Vidometr.ini"));
        ASSERT_TRUE(zapis(ini, "stary"));
        SPUB_PROG.CeleCestaProgram = dir.path();
        EXPECT_FALSE(zamkniSlozkuProgramu(dir.path()));
        EXPECT_FALSE(zapisujeNastaveni());
        const QString duvod = QStringLiteral("Zámek složky programu „%1“ nelze použít: %2.")
                                  .arg(QDir::toNativeSeparators(zamek(dir)), QString::fromUtf8(p.proc));
        EXPECT_EQ(zpravaNeukladaniNastaveni(false),
                  duvod + QStringLiteral(" Tato instance neuloží nastavení programu, úrovně ani hlavičku záznamů "
                                         "(Vidometr.ini, Urovne.dat, Login.app). Aby se soubory programu ukládaly, "
                                         "odstraňte jej a program spusťte znovu."));
        EXPECT_TRUE(ZapisujNastaveni());
        EXPECT_EQ(nacti(ini), "stary");
        uvolniSlozkuProgramu();
        SPUB_PROG = SPUB_PROG_Rec{};

        // Another user's file: its bytes and mode as they were, and none made where a link led.
        EXPECT_EQ(nacti(cil), poznamky);
        struct stat st {};
        ASSERT_EQ(::stat(c.constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        EXPECT_FALSE(QFileInfo::exists(cil + QStringLiteral(".novy")));
        // The name itself: the same kind, mode and bytes.
        struct stat po {};
        ASSERT_EQ(::lstat(j.constData(), &po), 0);
        EXPECT_EQ(po.st_mode, pred.st_mode);
        EXPECT_EQ(po.st_ino, pred.st_ino);
        if (S_ISREG(po.st_mode)) {
            EXPECT_EQ(nacti(zamek(dir)), obsahPred);
        }
    }
}

// A file under the lock file's name that this user may not write: another user's lock,
// left by an instance that is gone, is made anew; another user's file that holds no lock
// stays where it is, and the name is refused.
TEST(ProgramFolderLock, AnotherUsersFileIsRemovedOnlyWhenItIsALock) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs a second user: runs as root";
    struct Pripad {
        const char* co;
        QByteArray obsah;
        QByteArray vysledek;  // what the other user's instance reports
    };
    const Pripad pripady[] = {
        {"a lock of an instance that is gone", "4321\nVidometr\njinypc\n", "drzi\n"},
        {"another user's notes", "Moje poznámky\n",
         "nedrzi\nZámek složky programu „" + QByteArray("%1") + "“ nelze použít: neobsahuje zámek tohoto programu."},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.co);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        // A shared program folder: every user may make files in it.
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
        ASSERT_TRUE(zapis(zamek(dir), p.obsah));
        ASSERT_EQ(::chmod(QFile::encodeName(zamek(dir)).constData(), 0644), 0);
        JinaInstance jina(
            [&] {
                const bool drzi = zamkniSlozkuProgramu(dir.path());
                QByteArray v = drzi ? "drzi\n" : "nedrzi\n";
                if (!drzi) v += zpravaNeukladaniNastaveni(false).toUtf8();
                return v;
            },
            true);
        const QByteArray ocekavano = QByteArray(p.vysledek).replace("%1", QFile::encodeName(zamek(dir)));
        EXPECT_TRUE(jina.vysledek().startsWith(ocekavano)) << jina.vysledek().toStdString();
        jina.skonci();
        if (p.vysledek == "drzi\n") {
            // Made anew by that user's instance, naming it.
            EXPECT_TRUE(nacti(zamek(dir)).endsWith("\nVidometr\n" + QSysInfo::machineHostName().toUtf8() + '\n'));
        } else {
            EXPECT_EQ(nacti(zamek(dir)), p.obsah);
        }
    }
}

// A lock left by another user's instance that is gone, in a folder every user may write
// but each may remove only his own files from (mode 1777, the sticky bit): the cause is
// that lock, so the message names the lock file and its owner, not the folder's rights.
TEST(ProgramFolderLock, AnotherUsersLockInAStickyFolderIsNamedWithItsOwner) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs a second user: runs as root";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 01777), 0);
    ASSERT_TRUE(zapis(zamek(dir), "4321\nVidometr\njinypc\n"));
    ASSERT_EQ(::chmod(QFile::encodeName(zamek(dir)).constData(), 0644), 0);
    JinaInstance jina(
        [&] {
            const bool drzi = zamkniSlozkuProgramu(dir.path());
            return QByteArray(drzi ? "drzi " : "nedrzi ") + (zapisujeNastaveni() ? "zapisuje\n" : "nezapisuje\n") +
                   zpravaNeukladaniNastaveni(false).toUtf8() + '\n' + zpravaNeukladani(SouborSlozky::Urovne).toUtf8();
        },
        true);
    const QString z = QDir::toNativeSeparators(zamek(dir));
    EXPECT_EQ(QString::fromUtf8(jina.vysledek()),
              QStringLiteral("nedrzi nezapisuje\n"
                             "Zámek složky programu „%1“ zůstal po instanci programu uživatele root, která už neběží, a "
                             "složka dovoluje soubor odstranit jen jeho vlastníkovi. Tato instance neuloží nastavení "
                             "programu, úrovně ani hlavičku záznamů (Vidometr.ini, Urovne.dat, Login.app). Aby se "
                             "soubory programu ukládaly, ať jej uživatel root nebo správce systému odstraní, a program "
                             "spusťte znovu.\n"
                             "Tato instance programu úrovně použije, ale neuloží je (Urovne.dat). Zámek složky programu "
                             "„%1“ zůstal po instanci programu uživatele root, která už neběží, a složka dovoluje soubor "
                             "odstranit jen jeho vlastníkovi. Aby se soubory programu ukládaly, ať jej uživatel root nebo "
                             "správce systému odstraní, a program spusťte znovu.")
                  .arg(z));
    jina.skonci();
    EXPECT_EQ(nacti(zamek(dir)), "4321\nVidometr\njinypc\n");
}
