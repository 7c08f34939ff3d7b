// The files of the program folder ("Vidometr.ini", "Urovne.dat", "Login.app") are written
// only by the instance that holds the folder, and never over what another program wrote
// there since this instance read them, unless the user lets it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "CteNastaveniUnit.h"
#include "InicializaceUnit.h"
#include "SouboryUnit.h"
#include "errors.h"
#include "program_folder_holder.h"
#include "startup_files_builder.h"
#include "ui_callbacks.h"
#include "vmdump_runner.h"

namespace {

QByteArray nacti(const QString& p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool zapis(const QString& p, const QByteArray& b) {
    QFile f(p);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(b) == b.size();
}

// What the code under test writes to the error output meanwhile.
class ChybovyVystup {
public:
    ChybovyVystup() {
        std::fflush(stderr);
        puvodni_ = ::dup(2);
        soubor_ = std::tmpfile();
        ::dup2(::fileno(soubor_), 2);
    }
    ~ChybovyVystup() { obnov(); }
    QByteArray text() {
        obnov();
        std::rewind(soubor_);
        QByteArray t;
        char b[512];
        size_t n;
        while ((n = std::fread(b, 1, sizeof b, soubor_)) > 0) t.append(b, qsizetype(n));
        return t;
    }

private:
    void obnov() {
        if (puvodni_ < 0) return;
        std::fflush(stderr);
        ::dup2(puvodni_, 2);
        ::close(puvodni_);
        puvodni_ = -1;
    }
    int puvodni_ = -1;
    std::FILE* soubor_ = nullptr;
};

class SouborySlozky : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        setUi(nullptr);
        recordingUi().messages.clear();
        recordingUi().questions.clear();
        recordingUi().answer = true;
        uvolniSlozkuProgramu();
        InicializujProgram(QString());
        SPUB_PROG.CeleCestaProgram = dir.path();
    }
    void TearDown() override {
        uvolniSlozkuProgramu();
        recordingUi().answer = true;
        SPUB_PROG = SPUB_PROG_Rec{};
    }
    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
};

// Each file with the routines that read and write it, and what this instance read.
struct Soubor {
    const char* jmeno;
    std::function<bool()> cti;
    std::function<bool()> zapis;
    QByteArray precteno;  // the fixture's bytes, which the instance reads and writes back unchanged
};

std::vector<Soubor> souboryProgramu() {
    return {
        {"Vidometr.ini", [] { return CteNastaveni(); }, [] { return ZapisujNastaveni(); },
         fx::settingsFileBytes(fx::SettingsFile{})},
        {"Urovne.dat", [] { return CteUrovne(); }, [] { return ZapisujUrovne(Urovne); },
         fx::levelsFileBytes(fx::LevelsFile{})},
        {"Login.app", [] { return CteLoginApp(); }, [] { return ZapisujLoginApp(); },
         fx::loginFileBytes(fx::LoginFile{})},
    };
}

const QByteArray kJinyProgram("zapsal jiny program\n");

}  // namespace

// While another instance holds the folder, none of its files is written, whatever this
// instance confirms: its calibration level 50 does not replace the first one's 60, nor its
// plant "DRUHA" the first one's "PRVNI". Each confirmation says so.
TEST_F(SouborySlozky, AnInstanceThatDoesNotHoldTheFolderWritesNoneOfItsFiles) {
    fx::SettingsFile s;
    s.Mys_Rychlost[2] = 7.0f;
    fx::LevelsFile l;
    l.Uroven_Kalibrace = 60;
    fx::LoginFile h;
    h.JE = QStringLiteral("PRVNI");
    ASSERT_TRUE(fx::saveStartupFiles(dir.path(), s, l, h));
    const QByteArray ini = nacti(file(kSouborNastaveni)), dat = nacti(file(kSouborUrovne)),
                     app = nacti(file(kSouborLoginApp));

    fx::DrzitelSlozky prvni(dir.path());
    ASSERT_TRUE(prvni.drzi());
    ASSERT_FALSE(zamkniSlozkuProgramu(dir.path()));
    ASSERT_TRUE(CteNastaveni() && CteUrovne() && CteLoginApp());
    Nastaveni.Mys_Rychlost[0][2] = 1.0f;
    Urovne_Rec u = vychoziUrovne();
    ASSERT_EQ(u.Uroven_Kalibrace, 80);
    Hlavicka_Zaznamu.JE = QStringLiteral("DRUHA");

    EXPECT_TRUE(ZapisujNastaveni());
    EXPECT_TRUE(ZapisujNastaveni(false));
    EXPECT_TRUE(ZapisujUrovne(u));
    EXPECT_TRUE(ZapisujLoginApp());
    EXPECT_EQ(nacti(file(kSouborNastaveni)), ini);
    EXPECT_EQ(nacti(file(kSouborUrovne)), dat);
    EXPECT_EQ(nacti(file(kSouborLoginApp)), app);
    EXPECT_TRUE(recordingUi().questions.isEmpty());

    const QString kdo = QStringLiteral("Ve složce programu %1 už běží jiná instance programu (počítač %2, proces %3).")
                            .arg(QDir::toNativeSeparators(dir.path()), QSysInfo::machineHostName())
                            .arg(::getpid());
    const QString coDelat =
        QStringLiteral(" Aby se soubory programu ukládaly, ukončete tu první instanci a tuto spusťte znovu.");
    EXPECT_EQ(zpravaNeukladani(SouborSlozky::Urovne),
              QStringLiteral("Tato instance programu úrovně použije, ale neuloží je (Urovne.dat). ") + kdo + coDelat);
    EXPECT_EQ(zpravaNeukladani(SouborSlozky::LoginApp),
              QStringLiteral("Tato instance programu hlavičku záznamů použije, ale neuloží ji (Login.app). ") + kdo +
                  coDelat);
    EXPECT_EQ(zpravaNeukladani(SouborSlozky::Nastaveni), zpravaNeukladaniNastaveni(true));
}

// The instance that holds the folder: a file another program wrote since this instance
// read it is replaced only after the question; "Ne" keeps it (the write says false),
// "Ano" writes what this instance holds. Its own write is no change of another program's.
TEST_F(SouborySlozky, AFileAnotherProgramChangedIsAskedAboutBeforeItIsReplaced) {
    ASSERT_TRUE(fx::saveStartupFiles(dir.path()));
    ASSERT_TRUE(zamkniSlozkuProgramu(dir.path()));
    for (const Soubor& s : souboryProgramu()) {
        SCOPED_TRACE(s.jmeno);
        const QString cesta = dir.filePath(QString::fromLatin1(s.jmeno));
        ASSERT_EQ(nacti(cesta), s.precteno);
        ASSERT_TRUE(s.cti());
        // Unchanged since the read: no question.
        EXPECT_TRUE(s.zapis());
        EXPECT_EQ(nacti(cesta), s.precteno);
        EXPECT_TRUE(recordingUi().questions.isEmpty());

        ASSERT_TRUE(zapis(cesta, kJinyProgram));
        const QString otazka =
            QStringLiteral(": Soubor %1 byl mezitím změněn jiným programem. Přepsat?").arg(QString::fromLatin1(s.jmeno));
        recordingUi().answer = false;
        EXPECT_FALSE(s.zapis());
        EXPECT_EQ(recordingUi().questions, QStringList{otazka});
        EXPECT_EQ(nacti(cesta), kJinyProgram);
        // Asked again at the next write: the file is still another program's.
        recordingUi().questions.clear();
        EXPECT_FALSE(s.zapis());
        EXPECT_EQ(recordingUi().questions, QStringList{otazka});

        recordingUi().answer = true;
        recordingUi().questions.clear();
        EXPECT_TRUE(s.zapis());
        EXPECT_EQ(recordingUi().questions, QStringList{otazka});
        EXPECT_EQ(nacti(cesta), s.precteno);
        recordingUi().questions.clear();
        EXPECT_TRUE(s.zapis());
        EXPECT_TRUE(recordingUi().questions.isEmpty());
    }
}

// A file that was not there when this instance read the folder and that another program
// made since is that program's file too.
TEST_F(SouborySlozky, AFileMadeSinceTheReadIsAskedAboutToo) {
    ASSERT_TRUE(zamkniSlozkuProgramu(dir.path()));
    for (const Soubor& s : souboryProgramu()) {
        SCOPED_TRACE(s.jmeno);
        const QString cesta = dir.filePath(QString::fromLatin1(s.jmeno));
        ASSERT_FALSE(s.cti());
        ASSERT_TRUE(zapis(cesta, kJinyProgram));
        recordingUi().answer = false;
        recordingUi().questions.clear();
        EXPECT_FALSE(s.zapis());
        EXPECT_EQ(recordingUi().questions.size(), 1);
        EXPECT_EQ(nacti(cesta), kJinyProgram);
    }
    // Still missing at the write: written without a question.
    ASSERT_TRUE(QFile::remove(file(kSouborNastaveni)));
    ASSERT_FALSE(CteNastaveni());
    recordingUi().questions.clear();
    EXPECT_TRUE(ZapisujNastaveni());
    EXPECT_TRUE(recordingUi().questions.isEmpty());
    EXPECT_EQ(nacti(file(kSouborNastaveni)).size(), 622);
}

// An end without questions (a signal) keeps another program's settings file and says so
// on the error output; with nothing changed it writes as ever.
TEST_F(SouborySlozky, AnEndWithoutQuestionsKeepsAChangedSettingsFile) {
    ASSERT_TRUE(fx::saveStartupFiles(dir.path()));
    ASSERT_TRUE(zamkniSlozkuProgramu(dir.path()));
    ASSERT_TRUE(CteNastaveni());
    Nastaveni.Mys_Rychlost[0][2] = 7.0f;
    {
        ChybovyVystup err;
        EXPECT_TRUE(ZapisujNastaveni(false));
        EXPECT_EQ(err.text(), QByteArray());
    }
    fx::SettingsFile s;
    s.Mys_Rychlost[2] = 7.0f;
    EXPECT_EQ(nacti(file(kSouborNastaveni)), fx::settingsFileBytes(s));

    ASSERT_TRUE(zapis(file(kSouborNastaveni), kJinyProgram));
    Nastaveni.Mys_Rychlost[0][2] = 2.0f;
    ChybovyVystup err;
    EXPECT_FALSE(ZapisujNastaveni(false));
    EXPECT_EQ(QString::fromUtf8(err.text()),
              QStringLiteral("Soubor %1 byl mezitím změněn jiným programem: program jej při ukončení ponechal a "
                             "nastavení neuložil.\n")
                  .arg(QDir::toNativeSeparators(file(kSouborNastaveni))));
    EXPECT_TRUE(recordingUi().questions.isEmpty());
    EXPECT_EQ(nacti(file(kSouborNastaveni)), kJinyProgram);
}

// The folder is shared: a name of one of its files that is a symbolic link (to a file of the
// user who runs the program, say) is not written through; the write says why.
TEST_F(SouborySlozky, AFileThatIsALinkIsNotWrittenThrough) {
    QTemporaryDir domov;
    ASSERT_TRUE(domov.isValid());
    ASSERT_TRUE(zamkniSlozkuProgramu(dir.path()));
    const QByteArray poznamky("Moje poznámky\n");
    for (const Soubor& s : souboryProgramu()) {
        SCOPED_TRACE(s.jmeno);
        const QString cil = domov.filePath(QStringLiteral("notes.txt"));
        ASSERT_TRUE(zapis(cil, poznamky));
        ASSERT_EQ(::chmod(QFile::encodeName(cil).constData(), 0600), 0);
        const QString cesta = dir.filePath(QString::fromLatin1(s.jmeno));
        // Read by this instance first: a link put in its place is no other program's work
        // to ask about, only refused.
        ASSERT_TRUE(zapis(cesta, s.precteno));
        ASSERT_TRUE(s.cti());
        ASSERT_TRUE(QFile::remove(cesta));
        ASSERT_TRUE(QFile::link(cil, cesta));
        recordingUi().questions.clear();
        try {
            s.zapis();
            ADD_FAILURE() << "written";
        } catch (const FileIoError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Soubor „%1“ nelze zapsat: je to symbolický odkaz. Složku programu "
                                                  "sdílejí všichni jeho uživatelé, program v ní odkazy nenásleduje.")
                                       .arg(cesta));
        }
        EXPECT_TRUE(recordingUi().questions.isEmpty());
        EXPECT_EQ(nacti(cil), poznamky);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(cil).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        EXPECT_TRUE(QFileInfo(cesta).isSymLink());
    }
}

namespace {

// What the folder holds, hidden files included.
QStringList obsahSlozky(const QString& slozka) {
    return QDir(slozka).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A user who answers the question only after another user put a link in the file's place
// (the question may wait as long as anyone likes).
class OdkazBehemOtazky : public RecordingUi {
public:
    std::function<void()> mezitim;
    bool question(const QString& caption, const QString& text) override {
        if (mezitim) mezitim();
        return RecordingUi::question(caption, text);
    }
};

QString zapisChyba(const std::function<bool()>& f) {
    try {
        return f() ? QStringLiteral("(zapsáno)") : QStringLiteral("(ponecháno)");
    } catch (const FileIoError& e) {
        return e.message();
    }
}

// Runs `co` in a child process and hands back what it returned; a child that has not ended
// within the bound is killed and "(visí)" comes back, so a hang fails the test, never stops
// it. The child's address space is bounded too: a read of gigabytes fails there, not here.
QByteArray vDiteti(const std::function<QByteArray()>& co) {
    int roura[2];
    if (::pipe(roura) != 0) return "(bez roury)";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(roura[0]);
        const struct rlimit pamet = {rlim_t(2) << 30, rlim_t(2) << 30};
        ::setrlimit(RLIMIT_AS, &pamet);
        const QByteArray v = co();
        const bool ok = ::write(roura[1], v.constData(), size_t(v.size())) == v.size();
        ::_exit(ok ? 0 : 4);
    }
    ::close(roura[1]);
    QByteArray v;
    bool visi = false;
    for (;;) {
        struct pollfd p = {roura[0], POLLIN, 0};
        const int r = ::poll(&p, 1, 60000);
        if (r == 0) {
            visi = true;
            break;
        }
        if (r < 0) continue;
        char b[4096];
        const ssize_t n = ::read(roura[0], b, sizeof b);
        if (n <= 0) break;
        v.append(b, int(n));
    }
    ::close(roura[0]);
    if (visi) ::kill(pid, SIGKILL);
    int stav = 0;
    ::waitpid(pid, &stav, 0);
    if (visi) return "(visí)";
    if (!WIFEXITED(stav) || WEXITSTATUS(stav) != 0) return "(skončilo chybou) " + v;
    return v;
}

QString zpravyVmdump(const QJsonObject& o) {
    QStringList t;
    for (const QJsonValue& m : o.value(QStringLiteral("messages")).toArray())
        t << m.toObject().value(QStringLiteral("kind")).toString() + QStringLiteral(": ") +
                 m.toObject().value(QStringLiteral("text")).toString();
    return t.join(QLatin1Char('\n'));
}

const char* prikazVmdump(const char* jmeno) {
    if (std::strcmp(jmeno, "Vidometr.ini") == 0) return "settings";
    if (std::strcmp(jmeno, "Urovne.dat") == 0) return "levels";
    return "login";
}

}  // namespace

// The question "Přepsat?" waits for the user: meanwhile another user of the shared folder
// puts a link to the user's notes in the file's place. "Ano" then refuses to write, and
// the notes keep their bytes and their mode; nothing is left beside the files.
TEST_F(SouborySlozky, ALinkPutInPlaceWhileTheQuestionWaitsIsNotWrittenThrough) {
    QTemporaryDir domov;
    ASSERT_TRUE(domov.isValid());
    ASSERT_TRUE(fx::saveStartupFiles(dir.path()));
    ASSERT_TRUE(zamkniSlozkuProgramu(dir.path()));
    const QStringList predtim = obsahSlozky(dir.path());
    const QByteArray poznamky("Moje poznámky\n");
    const QString cil = domov.filePath(QStringLiteral("notes.txt"));
    const QByteArray c = QFile::encodeName(cil);
    OdkazBehemOtazky u;
    setUi(&u);
    for (const Soubor& s : souboryProgramu()) {
        SCOPED_TRACE(s.jmeno);
        ASSERT_TRUE(zapis(cil, poznamky));
        ASSERT_EQ(::chmod(c.constData(), 0600), 0);
        const QString cesta = dir.filePath(QString::fromLatin1(s.jmeno));
        const QByteArray n = QFile::encodeName(cesta);
        ASSERT_TRUE(s.cti());
        ASSERT_TRUE(zapis(cesta, kJinyProgram));
        // As `ln -s ~/notes.txt X.l && mv -T X.l X`.
        u.mezitim = [&] {
            ASSERT_EQ(::symlink(c.constData(), (n + ".l").constData()), 0);
            ASSERT_EQ(::rename((n + ".l").constData(), n.constData()), 0);
        };
        u.questions.clear();
        EXPECT_EQ(zapisChyba(s.zapis),
                  QStringLiteral("Soubor „%1“ nelze zapsat: je to symbolický odkaz. Složku programu sdílejí všichni "
                                 "jeho uživatelé, program v ní odkazy nenásleduje.")
                      .arg(cesta));
        EXPECT_EQ(u.questions.size(), 1);
        EXPECT_EQ(nacti(cil), poznamky);
        struct stat st {};
        ASSERT_EQ(::stat(c.constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        EXPECT_TRUE(QFileInfo(cesta).isSymLink());
        EXPECT_EQ(obsahSlozky(dir.path()), predtim);
        ASSERT_TRUE(QFile::remove(cesta));
        ASSERT_TRUE(zapis(cesta, s.precteno));
    }
    setUi(nullptr);
}

// The write renames a new file over the name: the old file's mode stays, a file made anew
// takes the user's default, and nothing is left beside it.
TEST_F(SouborySlozky, AWriteReplacesTheFileAndKeepsItsMode) {
    ASSERT_TRUE(fx::saveStartupFiles(dir.path()));
    ASSERT_TRUE(zamkniSlozkuProgramu(dir.path()));
    const QStringList predtim = obsahSlozky(dir.path());
    for (const Soubor& s : souboryProgramu()) {
        SCOPED_TRACE(s.jmeno);
        const QByteArray n = QFile::encodeName(dir.filePath(QString::fromLatin1(s.jmeno)));
        ASSERT_EQ(::chmod(n.constData(), 0640), 0);
        ASSERT_TRUE(s.cti());
        struct stat pred {}, po {};
        ASSERT_EQ(::stat(n.constData(), &pred), 0);
        EXPECT_TRUE(s.zapis());
        ASSERT_EQ(::stat(n.constData(), &po), 0);
        EXPECT_EQ(po.st_mode & 07777, 0640u);
        EXPECT_NE(po.st_ino, pred.st_ino);
        EXPECT_EQ(nacti(QFile::decodeName(n)), s.precteno);
    }
    EXPECT_EQ(obsahSlozky(dir.path()), predtim);
}

// A named pipe in a start-up file's place: the read neither waits for a writer nor takes
// it, says so and keeps the defaults; the write refuses it. In this process (a child with
// a bound, so that a hang fails the test) and through vmdump.
TEST_F(SouborySlozky, ANamedPipeInAFilesPlaceIsRefusedAtOnce) {
    ASSERT_TRUE(zamkniSlozkuProgramu(dir.path()));
    for (const Soubor& s : souboryProgramu()) {
        SCOPED_TRACE(s.jmeno);
        const QString cesta = dir.filePath(QString::fromLatin1(s.jmeno));
        ASSERT_EQ(::mkfifo(QFile::encodeName(cesta).constData(), 0666), 0);
        const QByteArray v = vDiteti([&] {
            recordingUi().messages.clear();
            QByteArray t = s.cti() ? "precteno\n" : "neprecteno\n";
            for (const RecordedMessage& m : recordingUi().messages) t += m.text.toUtf8() + '\n';
            return t + zapisChyba(s.zapis).toUtf8();
        });
        EXPECT_EQ(QString::fromUtf8(v),
                  QStringLiteral("neprecteno\n„%1“ není běžný soubor a nelze jej číst.\nPoužijí se výchozí hodnoty.\n"
                                 "Soubor „%1“ nelze zapsat: je to roura, ne běžný soubor")
                      .arg(cesta));

        const VmdumpRun r = runVmdumpTool(
            {QStringLiteral("--progdir"), dir.path(), QString::fromLatin1(prikazVmdump(s.jmeno))}, 60000);
        EXPECT_EQ(r.exitCode, 0) << r.err.constData();
        EXPECT_EQ(zpravyVmdump(r.json()),
                  QStringLiteral("information: „%1“ není běžný soubor a nelze jej číst.\nPoužijí se výchozí hodnoty.")
                      .arg(cesta));
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(cesta).constData(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
        ASSERT_EQ(::unlink(QFile::encodeName(cesta).constData()), 0);
    }
}

// A start-up file larger than its kind can be (a settings or levels record with at most
// 64 KiB in all, a report header with five texts of 65535 code units at most) is damaged:
// refused by its size before anything of it is read, with the defaults kept. A sparse
// file of 10 GB costs no disk; it is refused at once, in this process and through vmdump.
TEST_F(SouborySlozky, AFileLargerThanItsKindCanBeIsRefusedByItsSize) {
    const struct {
        const char* jmeno;
        qint64 velikost;
        qint64 nejvyse;  // 0: read
    } pripady[] = {
        {"Vidometr.ini", 65536, 0},
        {"Vidometr.ini", 65537, 65536},
        {"Vidometr.ini", qint64(10) << 30, 65536},
        {"Urovne.dat", 65536, 0},
        {"Urovne.dat", 65537, 65536},
        {"Urovne.dat", qint64(10) << 30, 65536},
        // 5 · (1 + 2 + 2 · 65535) + 1 + 8
        {"Login.app", 655374, 0},
        {"Login.app", 655375, 655374},
        {"Login.app", qint64(10) << 30, 655374},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(std::string(p.jmeno) + " " + std::to_string(p.velikost));
        const QString cesta = dir.filePath(QString::fromLatin1(p.jmeno));
        Soubor s;
        for (const Soubor& k : souboryProgramu())
            if (std::strcmp(k.jmeno, p.jmeno) == 0) s = k;
        ASSERT_TRUE(zapis(cesta, s.precteno));
        ASSERT_EQ(::truncate(QFile::encodeName(cesta).constData(), off_t(p.velikost)), 0);
        const QString zprava =
            p.nejvyse ? QStringLiteral("Soubor „%1“ je poškozený: má %2 bajtů, soubor tohoto druhu nejvýše %3. Nic z něj "
                                       "se nečte.\nPoužijí se výchozí hodnoty.")
                            .arg(cesta)
                            .arg(p.velikost)
                            .arg(p.nejvyse)
                      : QString();
        const QByteArray v = vDiteti([&] {
            recordingUi().messages.clear();
            QByteArray t = s.cti() ? "precteno" : "neprecteno";
            for (const RecordedMessage& m : recordingUi().messages) t += '\n' + m.text.toUtf8();
            return t;
        });
        EXPECT_EQ(QString::fromUtf8(v), (p.nejvyse ? QStringLiteral("neprecteno\n") : QStringLiteral("precteno")) + zprava);
        if (p.velikost > (qint64(1) << 30)) {
            const VmdumpRun r = runVmdumpTool(
                {QStringLiteral("--progdir"), dir.path(), QString::fromLatin1(prikazVmdump(p.jmeno))}, 60000,
                [](QProcess& proc) {
                    proc.setChildProcessModifier([] {
                        const struct rlimit pamet = {rlim_t(2) << 30, rlim_t(2) << 30};
                        ::setrlimit(RLIMIT_AS, &pamet);
                    });
                });
            EXPECT_EQ(r.exitCode, 0) << r.err.constData();
            EXPECT_EQ(zpravyVmdump(r.json()), QStringLiteral("information: ") + zprava);
        }
        ASSERT_TRUE(QFile::remove(cesta));
    }
}
