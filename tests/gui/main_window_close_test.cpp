// Closing when the settings file cannot be written: the program says so and still closes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "mainwindow/Form1Unit.h"
#include "mainwindow/JeFormUnit.h"
#include "mainwindow/PlochaUnit.h"
#include "model/ui_callbacks.h"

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
        const char bytes[] = "\x00\x00\x01\x00\xff\xffnot an icon";
        f.write(bytes, sizeof bytes - 1);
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
