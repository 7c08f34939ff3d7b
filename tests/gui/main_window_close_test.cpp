// Closing when the settings file cannot be written: the program says so and still closes.
#include <gtest/gtest.h>

#include <QDir>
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
    const QString puvodni = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    recordingUi().messages.clear();

    auto* okno = new TForm1;
    okno->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(okno));
    // No icon files here: the commands simply have no pictures.
    EXPECT_TRUE(akce(0)->icon().isNull());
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
