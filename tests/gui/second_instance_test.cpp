// Two instances of the program in one program folder: the real program started there,
// and this test's main window as the second one. A program of its own, since a test
// program builds one main window.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QSysInfo>
#include <QTest>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

#include "mainwindow/Form1Unit.h"
#include "mainwindow/PlochaUnit.h"
#include "mainwindow/ZobrazUnit.h"
#include "model/CteNastaveniUnit.h"
#include "model/ui_callbacks.h"
#include "modal_answers.h"
#include "settings/TFormNastaveni.h"
#include "platform/FloatSpin.h"
#include "settings/TFormUrovne.h"
#include "program_folder_holder.h"
#include "startup_files_builder.h"
#include "wait_until.h"

namespace {
QByteArray nacti(const QString& p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The messages of an instance that, while each is up, is ended as a signal ends it: its
// settings written without questions. Notes whether it would write the folder's files then.
class KonecPriZprave : public RecordingUi {
public:
    void message(MessageKind kind, const QString& caption, const QString& text) override {
        RecordingUi::message(kind, caption, text);
        zapisovalaBy.push_back(zapisujeNastaveni());
        ZapisujNastaveni(false);
    }
    std::vector<bool> zapisovalaBy;
};

// This test program's main window started in `slozka`, shown, and ended by "Konec".
class HlavniOkno {
public:
    explicit HlavniOkno(const QString& slozka) : puvodni_(QDir::currentPath()) {
        EXPECT_TRUE(QDir::setCurrent(slozka));
        okno_ = new TForm1;
        okno_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(okno_));
        EXPECT_TRUE(gui_test::cekejNa([&] { return okno_->shown(); }));
    }
    ~HlavniOkno() {
        akce(11)->trigger();
        EXPECT_TRUE(gui_test::cekejNa([&] { return !okno_->isVisible(); }));
        delete okno_;
        QDir::setCurrent(puvodni_);
    }

private:
    QString puvodni_;
    TForm1* okno_ = nullptr;
};
}  // namespace

// Two instances of the program in one program folder: the running program holds the
// folder; a second one started there says so at once and, when it closes, leaves the
// settings file as the first one confirmed it. Once the first has ended, the folder is
// free and the settings are written again.
TEST(SecondInstance, InTheSameProgramFolderItSaysSoAndWritesNoSettings) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ini = dir.filePath(QString::fromLatin1(kSouborNastaveni));
    Nastaveni_Rec potvrzene = vychoziNastaveni();
    potvrzene.Mys_Rychlost[0][2] = 7.0f;
    const QByteArray potvrzeno = zapisNastaveni(potvrzene);
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(potvrzeno), potvrzeno.size());
    }
    QProcess prvni;
    prvni.setWorkingDirectory(dir.path());
    prvni.setProcessChannelMode(QProcess::MergedChannels);
    prvni.start(QStringLiteral(VIDOMETR_PATH), {});
    ASSERT_TRUE(prvni.waitForStarted(10000));
    const QString zamek = dir.filePath(QString::fromLatin1(kZamekSlozky));
    ASSERT_TRUE(gui_test::cekejNa([&] { return QFileInfo(zamek).size() > 0; }, 60000)) << prvni.readAll().toStdString();

    const QString puvodni = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    recordingUi().messages.clear();
    auto* okno = new TForm1;
    okno->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(okno));
    // The instance that holds the folder is named: its host and its process.
    const QString kdo = QStringLiteral("Ve složce programu %1 už běží jiná instance programu (počítač %2, proces %3).")
                            .arg(QDir::toNativeSeparators(QDir::currentPath()), QSysInfo::machineHostName())
                            .arg(prvni.processId());
    ASSERT_EQ(recordingUi().messages.size(), 1u);
    EXPECT_EQ(recordingUi().messages[0].kind, MessageKind::Warning);
    EXPECT_EQ(recordingUi().messages[0].text,
              kdo + QStringLiteral(" Tato instance neuloží nastavení programu, úrovně ani hlavičku záznamů (Vidometr.ini, "
                                   "Urovne.dat, Login.app), aby nepřepsala, co v té první potvrdíte. Aby se soubory "
                                   "programu ukládaly, ukončete tu první instanci a tuto spusťte znovu."));
    EXPECT_EQ(Nastaveni.Mys_Rychlost[0][2], 7.0f);

    // "OK" of the settings dialog takes the settings for this instance and says again
    // that they are not stored.
    {
        gui_test::Modaly m;
        m.pak([](QWidget* w) {
            auto* d = qobject_cast<TFormNastaveni*>(w);
            ASSERT_NE(d, nullptr);
            QTest::mouseClick(d->OK, Qt::LeftButton);
        });
        ZobrazNastaveni();
        EXPECT_FALSE(m.zbyva());
    }
    ASSERT_EQ(recordingUi().messages.size(), 2u);
    EXPECT_EQ(recordingUi().messages[1].kind, MessageKind::Warning);
    EXPECT_EQ(recordingUi().messages[1].text,
              QStringLiteral("Tato instance programu nastavení použije, ale neuloží je (Vidometr.ini). ") + kdo +
                  QStringLiteral(" Aby se soubory programu ukládaly, ukončete tu první instanci a tuto spusťte znovu."));
    EXPECT_EQ(nacti(ini), potvrzeno);
    Nastaveni.Mys_Rychlost[0][2] = 1.0f;
    akce(11)->trigger();
    ASSERT_TRUE(gui_test::cekejNa([&] { return !okno->isVisible(); }));
    delete okno;
    EXPECT_EQ(nacti(ini), potvrzeno);
    EXPECT_EQ(prvni.state(), QProcess::Running);
    prvni.kill();
    prvni.waitForFinished(10000);

    // The first one is gone: the next instance holds the folder and writes.
    ASSERT_TRUE(zamkniSlozkuProgramu(dir.path()));
    Nastaveni.Mys_Rychlost[0][2] = 2.5f;
    ZapisujNastaveni();
    uvolniSlozkuProgramu();
    // The mouse speeds (bytes 3 to 38) as this instance left them.
    potvrzene.Mys_Rychlost[0][2] = 2.5f;
    EXPECT_EQ(nacti(ini).mid(3, 36).toHex(), zapisNastaveni(potvrzene).mid(3, 36).toHex());
    QDir::setCurrent(puvodni);
}

// An instance started while another holds its program folder is the second one before it
// reads a start-up file: an end that comes while a message about a damaged one is up (a
// signal then writes the settings without questions) leaves the first one's file as it was.
TEST(SecondInstance, ItIsTheSecondOneBeforeItReadsTheStartupFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    fx::SettingsFile s;
    s.Mys_Rychlost[2] = 7.0f;
    s.Typ_Zobrazeni = 9;  // no such view: said at the read, the default taken
    ASSERT_TRUE(fx::saveStartupFiles(dir.path(), s));
    const QString ini = dir.filePath(QString::fromLatin1(kSouborNastaveni));
    const QByteArray prvni = nacti(ini);
    fx::DrzitelSlozky drzitel(dir.path());
    ASSERT_TRUE(drzitel.drzi());

    KonecPriZprave u;
    setUi(&u);
    {
        HlavniOkno okno(dir.path());
        ASSERT_EQ(u.messages.size(), 2u);
        EXPECT_EQ(u.messages[0].text,
                  QStringLiteral("Soubor „%1/Vidometr.ini“: hodnota 9 pole Typ_Zobrazeni je mimo povolený rozsah, "
                                 "použije se 1.")
                      .arg(QDir::currentPath()));
        EXPECT_TRUE(u.messages[1].text.startsWith(QStringLiteral("Ve složce programu ")));
        EXPECT_EQ(u.zapisovalaBy, (std::vector<bool>{false, false}));
        EXPECT_EQ(nacti(ini), prvni);
    }
    EXPECT_EQ(nacti(ini), prvni);
    setUi(nullptr);
}

// The level editor of a second instance takes the levels for that instance (its view shows
// them) and says that they are not stored; "Urovne.dat" keeps the first one's calibration
// level 60.
TEST(SecondInstance, ItsLevelEditorTakesTheLevelsButKeepsTheFirstOnesFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    fx::LevelsFile l;
    l.Uroven_Kalibrace = 60;
    ASSERT_TRUE(fx::saveStartupFiles(dir.path(), {}, l));
    const QString dat = dir.filePath(QString::fromLatin1(kSouborUrovne));
    const QByteArray prvni = nacti(dat);
    fx::DrzitelSlozky drzitel(dir.path());
    ASSERT_TRUE(drzitel.drzi());

    recordingUi().messages.clear();
    HlavniOkno okno(dir.path());
    ASSERT_EQ(recordingUi().messages.size(), 1u);
    EXPECT_EQ(Urovne.Uroven_Kalibrace, 60);
    for (const bool pouzit : {true, false}) {
        SCOPED_TRACE(pouzit ? "Pouzit" : "OK");
        gui_test::Modaly m;
        m.pak([&](QWidget* w) {
            auto* d = qobject_cast<TFormUrovne*>(w);
            ASSERT_NE(d, nullptr);
            d->SE11->setValue(pouzit ? 50 : 55);
            QTest::mouseClick(pouzit ? d->Pouzit : d->OK, Qt::LeftButton);
            if (pouzit) {
                EXPECT_FALSE(d->Pouzit->isEnabled());
                QTest::mouseClick(d->Storno, Qt::LeftButton);
            }
        });
        ZobrazUrovne();
        EXPECT_FALSE(m.zbyva());
        EXPECT_EQ(Urovne.Uroven_Kalibrace, pouzit ? 50 : 55);
        EXPECT_EQ(nacti(dat), prvni);
    }
    ASSERT_EQ(recordingUi().messages.size(), 3u);
    const QString zprava =
        QStringLiteral("Tato instance programu úrovně použije, ale neuloží je (Urovne.dat). Ve složce programu %1 už "
                       "běží jiná instance programu (počítač %2, proces %3). Aby se soubory programu ukládaly, "
                       "ukončete tu první instanci a tuto spusťte znovu.")
            .arg(QDir::toNativeSeparators(QDir::currentPath()), QSysInfo::machineHostName())
            .arg(::getpid());
    EXPECT_EQ(recordingUi().messages[1].kind, MessageKind::Warning);
    EXPECT_EQ(recordingUi().messages[1].text, zprava);
    EXPECT_EQ(recordingUi().messages[2].text, zprava);
}

// A user of a shared program folder (1777) whose files belong to another user: the start
// says once, in the window, that this user's changes of them are not stored; "OK" of the
// settings and of the level editor and "Konec" say nothing more and leave the files as they
// were, the other user's. (This test runs as root; the files are made nobody's.)
TEST(SecondInstance, AnotherUsersFilesOfTheFolderAreNamedOnceAtTheStartAndKept) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs a second user: runs as root";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(fx::saveStartupFiles(dir.path()));
    ::chmod(QFile::encodeName(dir.path()).constData(), 01777);
    const char* jmena[] = {kSouborNastaveni, kSouborUrovne, kSouborLoginApp};
    QList<QByteArray> pred;
    for (const char* j : jmena) {
        const QString p = dir.filePath(QString::fromLatin1(j));
        ASSERT_EQ(::chown(QFile::encodeName(p).constData(), 65534, 65534), 0);
        pred << nacti(p);
    }
    recordingUi().messages.clear();
    zapomenOhlaseniCizichSouboru();
    {
        HlavniOkno okno(dir.path());
        QString ocekavano;
        for (const char* j : jmena)
            ocekavano += QStringLiteral("Soubor %1 patří uživateli nobody: program jej použije, ale vaše změny do něj "
                                        "neuloží. Ve složce programu mění každý soubor jen jeho vlastník.\n")
                             .arg(QDir::toNativeSeparators(QDir(QDir::currentPath()).filePath(QString::fromLatin1(j))));
        ocekavano.chop(1);
        ASSERT_EQ(recordingUi().messages.size(), 1u);
        EXPECT_EQ(recordingUi().messages[0].kind, MessageKind::Warning);
        EXPECT_EQ(recordingUi().messages[0].text, ocekavano);
        {
            gui_test::Modaly m;
            m.pak([](QWidget* w) {
                auto* d = qobject_cast<TFormNastaveni*>(w);
                ASSERT_NE(d, nullptr);
                QTest::mouseClick(d->OK, Qt::LeftButton);
            });
            ZobrazNastaveni();
            EXPECT_FALSE(m.zbyva());
        }
        {
            gui_test::Modaly m;
            m.pak([](QWidget* w) {
                auto* d = qobject_cast<TFormUrovne*>(w);
                ASSERT_NE(d, nullptr);
                d->SE11->setValue(55);
                QTest::mouseClick(d->OK, Qt::LeftButton);
            });
            ZobrazUrovne();
            EXPECT_FALSE(m.zbyva());
            EXPECT_EQ(Urovne.Uroven_Kalibrace, 55);
        }
        EXPECT_EQ(recordingUi().messages.size(), 1u);
    }
    EXPECT_EQ(recordingUi().messages.size(), 1u);
    for (int i = 0; i < 3; ++i) {
        const QString p = dir.filePath(QString::fromLatin1(jmena[i]));
        EXPECT_EQ(nacti(p), pred[i]) << jmena[i];
        EXPECT_EQ(QFileInfo(p).ownerId(), 65534u) << jmena[i];
    }
}

// The end the system asks for (a shutdown or kill: SIGTERM; Ctrl+C: SIGINT) ends the
// program as "Konec" does, without its questions: with status 0, the settings written
// (there was no settings file before), the program folder free for the next instance.
TEST(SecondInstance, ASignalEndsTheProgramAsKonecDoes) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(fx::saveStartupFiles(dir.path()));
        const QString ini = dir.filePath(QString::fromLatin1(kSouborNastaveni));
        ASSERT_TRUE(QFile::remove(ini));
        QProcess program;
        program.setWorkingDirectory(dir.path());
        program.setProcessChannelMode(QProcess::MergedChannels);
        // As from a terminal: a program started in the background would ignore Ctrl+C.
        program.setChildProcessModifier([] {
            ::signal(SIGINT, SIG_DFL);
            ::signal(SIGTERM, SIG_DFL);
        });
        program.start(QStringLiteral(VIDOMETR_PATH), {});
        ASSERT_TRUE(program.waitForStarted(10000));
        const QString zamek = dir.filePath(QString::fromLatin1(kZamekSlozky));
        ASSERT_TRUE(gui_test::cekejNa([&] { return QFileInfo(zamek).size() > 0; }, 60000))
            << program.readAll().toStdString();
        EXPECT_FALSE(QFileInfo::exists(ini));
        ASSERT_EQ(::kill(pid_t(program.processId()), signal), 0);
        ASSERT_TRUE(program.waitForFinished(60000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << program.readAll().toStdString();
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_EQ(QFileInfo(ini).size(), 622);
        // Its temporaries gone: the program folder holds what it held, and the settings.
        QStringList soubory = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        EXPECT_EQ(soubory.join(QLatin1Char(' ')), QStringLiteral(".Vidometr.lck Login.app Urovne.dat Vidometr.ini"));
        EXPECT_TRUE(zamkniSlozkuProgramu(dir.path()));
        EXPECT_TRUE(zapisujeNastaveni());
        uvolniSlozkuProgramu();
    }
}
