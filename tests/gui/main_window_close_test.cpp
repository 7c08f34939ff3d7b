// Closing when the settings file cannot be written: the program says so and still closes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "mainwindow/Form1Unit.h"
#include "mainwindow/JeFormUnit.h"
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

TEST(MainWindowClose, UnwritableSettingsFileIsReportedAndTheWindowCloses) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A folder in the place of the settings file: neither read nor written, even by root.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Vidometr.ini")));
    // Pictures: 00 is damaged (not an image), 01 is PNG data under the .ico name, the
    // rest are missing.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Icony")));
    {
        QFile f(dir.filePath(QStringLiteral("Icony/00.ico")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("\x00\x00\x01\x00\xff\xffnot an icon", 20));
    }
    QImage png(16, 16, QImage::Format_ARGB32);
    png.fill(Qt::red);
    ASSERT_TRUE(png.save(dir.filePath(QStringLiteral("Icony/01.ico")), "PNG"));
    const QString puvodni = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    recordingUi().messages.clear();

    auto* okno = new TForm1;
    okno->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(okno));
    // A damaged or missing picture leaves its command without one; PNG data loads by content.
    EXPECT_TRUE(akce(0)->icon().isNull());
    EXPECT_FALSE(akce(1)->icon().isNull());
    EXPECT_FALSE(akce(2)->icon().isNull());
    EXPECT_TRUE(akce(4)->icon().isNull());
    EXPECT_EQ(okno->windowTitle(), QStringLiteral("ZEPT 3.1"));

    recordingUi().messages.clear();
    akce(11)->trigger();
    QTest::qWait(50);
    EXPECT_FALSE(okno->isVisible());
    EXPECT_FALSE(JeForm[JeFormOkno::TForm1]);
    ASSERT_FALSE(recordingUi().messages.empty());
    EXPECT_TRUE(recordingUi().messages.back().text.startsWith(
        QStringLiteral("Nastavení programu se nepodařilo uložit.")))
        << recordingUi().messages.back().text.toStdString();
    delete okno;
    QDir::setCurrent(puvodni);
}

TEST(Program, StartsAndRunsInAnEmptyProgramFolder) {
    // The real executable in a folder without start-up files or pictures: it must come
    // up with its defaults and keep running.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(VIDOMETR_PATH), {});
    ASSERT_TRUE(p.waitForStarted(10000));
    QTest::qWait(2500);
    EXPECT_EQ(p.state(), QProcess::Running) << p.readAll().toStdString();
    p.kill();
    p.waitForFinished(10000);
}

// Two instances of the program in one program folder: the running program holds the
// folder; a second one started there says so at once and, when it closes, leaves the
// settings file as the first one confirmed it. Once the first has ended, the next
// instance writes its settings again.
TEST(MainWindowClose, ASecondInstanceInTheProgramFolderWritesNoSettings) {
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
    recordingUi().messages.clear();
    okno = new TForm1;
    okno->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(okno));
    EXPECT_TRUE(recordingUi().messages.empty()) << recordingUi().messages[0].text.toStdString();
    Nastaveni.Mys_Rychlost[0][2] = 2.5f;
    akce(11)->trigger();
    ASSERT_TRUE(gui_test::cekejNa([&] { return !okno->isVisible(); }));
    delete okno;
    // The mouse speeds (bytes 3 to 38) as this instance left them.
    potvrzene.Mys_Rychlost[0][2] = 2.5f;
    EXPECT_EQ(nacti(ini).mid(3, 36).toHex(), zapisNastaveni(potvrzene).mid(3, 36).toHex());
    QDir::setCurrent(puvodni);
}
