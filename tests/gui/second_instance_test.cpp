// Two instances of the program in one program folder: the real program started there,
// and this test's main window as the second one. A program of its own, since a test
// program builds one main window.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "mainwindow/Form1Unit.h"
#include "mainwindow/PlochaUnit.h"
#include "model/CteNastaveniUnit.h"
#include "model/ui_callbacks.h"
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
    ASSERT_EQ(recordingUi().messages.size(), 1u);
    EXPECT_EQ(recordingUi().messages[0].kind, MessageKind::Warning);
    EXPECT_EQ(recordingUi().messages[0].text,
              QStringLiteral("Ve složce programu %1 už běží jiná instance programu. Tato instance nastavení programu "
                             "(Vidometr.ini) neuloží, aby nepřepsala nastavení, která v té první potvrdíte.")
                  .arg(QDir::toNativeSeparators(QDir::currentPath())));
    EXPECT_EQ(Nastaveni.Mys_Rychlost[0][2], 7.0f);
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
