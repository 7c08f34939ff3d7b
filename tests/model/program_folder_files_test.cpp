// The files of the program folder ("Vidometr.ini", "Urovne.dat", "Login.app") are written
// only by the instance that holds the folder, and never over what another program wrote
// there since this instance read them, unless the user lets it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "CteNastaveniUnit.h"
#include "InicializaceUnit.h"
#include "SouboryUnit.h"
#include "errors.h"
#include "program_folder_holder.h"
#include "startup_files_builder.h"
#include "ui_callbacks.h"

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
        ASSERT_TRUE(QFile::link(cil, cesta));
        try {
            s.zapis();
            ADD_FAILURE() << "written";
        } catch (const FileIoError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Soubor „%1“ nelze zapsat: je to symbolický odkaz. Složku programu "
                                                  "sdílejí všichni jeho uživatelé, program v ní odkazy nenásleduje.")
                                       .arg(cesta));
        }
        EXPECT_EQ(nacti(cil), poznamky);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(cil).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        EXPECT_TRUE(QFileInfo(cesta).isSymLink());
    }
}
