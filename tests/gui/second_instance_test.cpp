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

#include "mainwindow/Form1Unit.h"
#include "mainwindow/PlochaUnit.h"
#include "mainwindow/ZobrazUnit.h"
#include "model/CteNastaveniUnit.h"
#include "model/ui_callbacks.h"
#include "modal_answers.h"
#include "settings/TFormNastaveni.h"
#include "startup_files_builder.h"
#include "wait_until.h"

namespace {
QByteArray nacti(const QString& p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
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
              kdo + QStringLiteral(" Tato instance nastavení programu (Vidometr.ini) neuloží, aby nepřepsala nastavení, "
                                   "která v té první potvrdíte. Aby se nastavení ukládalo, ukončete tu první instanci "
                                   "a tuto spusťte znovu."));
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
                  QStringLiteral(" Aby se nastavení ukládalo, ukončete tu první instanci a tuto spusťte znovu."));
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
