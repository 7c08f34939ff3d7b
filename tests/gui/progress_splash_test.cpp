// The model's progress, pauses and command states shown through the GUI callbacks.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <functional>

#include "mainwindow/GuiUi.h"
#include "mainwindow/PlochaUnit.h"
#include "platform/Nahrady.h"
#include "platform/ProgressSplash.h"

TEST(ProgressSplash, PercentOfTheRange) {
    // pos x 100 / max, whole percent, clamped to the range.
    const struct {
        int pos, max, procent;
    } cases[] = {{0, 250, 0}, {125, 250, 50}, {249, 250, 99}, {250, 250, 100}, {300, 250, 100},
                 {-5, 250, 0}, {7, 0, 0},     {1, 3, 33},     {2000000000, 2000000000, 100}};
    for (const auto& c : cases) EXPECT_EQ(GuiUi::procenta(c.pos, c.max), c.procent) << c.pos << "/" << c.max;
}

TEST(ProgressSplash, ImportShowsAndHidesTheSplash) {
    // The program folder with the pictures is the build folder.
    const QString puvodni = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QFileInfo(QStringLiteral(ICONS_DIR)).absolutePath()));
    TProgressSplash splash;
    Komponenty_Plocha.PL_Splash_TMS = &splash;
    GuiUi gui;
    EXPECT_FALSE(splash.isVisible());
    gui.progressBegin(QStringLiteral("Načítání"), QStringLiteral("SVAR1.SCN"));
    EXPECT_TRUE(splash.isVisible());
    EXPECT_TRUE(splash.progressVisible());
    EXPECT_EQ(splash.title(), QStringLiteral("Načítání"));
    EXPECT_EQ(splash.items(), QStringList{QStringLiteral("SVAR1.SCN")});
    // The splash picture (480 x 300) sets its size.
    EXPECT_EQ(splash.size(), QSize(480, 300));
    gui.progressRange(40);
    gui.progressPosition(10);  // 10 of 40 = 25 %
    EXPECT_EQ(splash.progress(), 25);
    gui.progressText(QStringLiteral("Čtení dat <FONT color=\"clRed\"> MP 2. </FONT>"));
    EXPECT_EQ(splash.items().size(), 2);
    splash.grab().save(QStringLiteral(TEST_OUTPUT_DIR "/progress_splash.png"));
    // A pause lasts its time.
    QElapsedTimer t;
    t.start();
    gui.pause(120);
    EXPECT_GE(t.elapsed(), 120);
    gui.progressEnd();
    EXPECT_FALSE(splash.isVisible());
    Komponenty_Plocha.PL_Splash_TMS = nullptr;
    QDir::setCurrent(puvodni);
}

TEST(ProgressSplash, MissingPictureLeavesAPlainSplash) {
    TProgressSplash splash;
    EXPECT_FALSE(splash.loadPicture(QStringLiteral("/nonexistent/Load_Quorvan.bmp")));
    EXPECT_EQ(splash.size(), splash.sizeHint());
    splash.setProgress(150);
    EXPECT_EQ(splash.progress(), 100);
}

TEST(ProgressSplash, CommandStateReachesTheAction) {
    QAction a;
    Komponenty_Plocha.PL_Action_N[5] = &a;
    GuiUi gui;
    gui.commandState(5, false, true);
    EXPECT_FALSE(a.isEnabled());
    EXPECT_TRUE(a.isChecked());
    gui.commandState(5, true, false);
    EXPECT_TRUE(a.isEnabled());
    EXPECT_FALSE(a.isChecked());
    // Numbers outside the table are ignored.
    gui.commandState(73, false, false);
    gui.commandState(-1, false, false);
    Komponenty_Plocha.PL_Action_N[5] = nullptr;
}

TEST(ProgressSplash, TimeOutKeepsTheSplashUntilItsTimeIsUp) {
    TProgressSplash splash;
    Komponenty_Plocha.PL_Splash_TMS = &splash;
    GuiUi gui;
    // The clock stands still: no time passes between the show and the end but the
    // time-out's own.
    const auto hodiny = nahrady().hodinySplashe;
    nahrady().hodinySplashe = [] { return qint64(1000000); };
    const auto skryto = [&splash] {
        for (int i = 0; i < 3000 && splash.isVisible(); ++i) QTest::qWait(10);
        return !splash.isVisible();
    };
    // Done before its time: it stays until 300 ms after its show, then goes by itself.
    gui.progressBegin(QString(), QString());
    gui.progressTimeout(300);
    gui.progressEnd();
    EXPECT_TRUE(splash.isVisible());
    EXPECT_TRUE(skryto());
    // Its time runs out while the import still works: it closes by itself.
    gui.progressBegin(QString(), QString());
    gui.progressTimeout(100);
    EXPECT_TRUE(splash.isVisible());
    EXPECT_TRUE(skryto());
    // An old time-out does not close a newer splash: the old one's timer has run out
    // before a later timer of ours (the newer time-out is far away).
    gui.progressBegin(QString(), QString());
    gui.progressTimeout(100);
    gui.progressBegin(QString(), QString());
    gui.progressTimeout(3600000);
    bool probehlo = false;
    QTimer::singleShot(300, [&probehlo] { probehlo = true; });
    for (int i = 0; i < 3000 && !probehlo; ++i) QTest::qWait(10);
    ASSERT_TRUE(probehlo);
    EXPECT_TRUE(splash.isVisible());
    splash.hide();
    nahrady().hodinySplashe = hodiny;
    Komponenty_Plocha.PL_Splash_TMS = nullptr;
}

// The splash stays on top of every window: a modal window opened while it is up must not
// lie under it. `otevri` runs the dialog's exec and notes, while it is shown, whether a
// visible splash overlaps it.
bool splashPrekryvaDialog(TProgressSplash& splash, const std::function<void()>& mezitim = {}) {
    bool prekryva = true, videno = false;
    QDialog d;
    d.resize(624, 412);
    QTimer t;
    t.setInterval(10);
    QObject::connect(&t, &QTimer::timeout, [&] {
        if (QApplication::activeModalWidget() != &d || !d.isVisible()) return;
        t.stop();
        videno = true;
        prekryva = splash.isVisible() && splash.frameGeometry().intersects(d.frameGeometry());
        if (mezitim) mezitim();
        d.reject();
    });
    t.start();
    d.move(splash.geometry().center() - QPoint(312, 206));
    d.exec();
    EXPECT_TRUE(videno);
    return prekryva;
}

TEST(ProgressSplash, ModalWindowsAreNotLeftUnderTheSplash) {
    TProgressSplash splash;
    splash.move(700, 400);
    Komponenty_Plocha.PL_Splash_TMS = &splash;
    GuiUi gui;
    ASSERT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);
    // The clock stands still: no time-out runs out during the test.
    const auto hodiny = nahrady().hodinySplashe;
    nahrady().hodinySplashe = [] { return qint64(1000000); };
    // The import is done, the splash waits out its time: a command's dialog hides it for good.
    gui.progressBegin(QString(), QString());
    gui.progressTimeout(3600000);
    gui.progressEnd();
    ASSERT_TRUE(splash.isVisible());
    EXPECT_FALSE(splashPrekryvaDialog(splash));
    QTest::qWait(50);
    EXPECT_FALSE(splash.isVisible());
    // A message while the import still works: the splash steps aside and comes back after it.
    gui.progressBegin(QString(), QString());
    gui.progressTimeout(3600000);
    ASSERT_TRUE(splash.isVisible());
    EXPECT_FALSE(splashPrekryvaDialog(splash));
    for (int i = 0; i < 3000 && !splash.isVisible(); ++i) QTest::qWait(10);
    EXPECT_TRUE(splash.isVisible());
    gui.progressEnd();
    EXPECT_TRUE(splash.isVisible());  // its time is not up yet
    // A splash shown over a modal window (a progress that window started) stays over it.
    {
        QDialog vlastnik;
        bool videt = false;
        QTimer::singleShot(50, &vlastnik, [&] {
            gui.progressBegin(QString(), QString());
            videt = splash.isVisible();
            gui.progressEnd();
            vlastnik.reject();
        });
        vlastnik.exec();
        EXPECT_TRUE(videt);
    }
    splash.hide();
    nahrady().hodinySplashe = hodiny;
    Komponenty_Plocha.PL_Splash_TMS = nullptr;
}

TEST(ProgressSplash, ListTextsTakeThePlatformColourNames) {
    EXPECT_EQ(htmlBarvy(QStringLiteral("Čtení dat <FONT color=\"clRed\"> MP 1. </FONT>")),
              QStringLiteral("Čtení dat <FONT color=\"#ff0000\"> MP 1. </FONT>"));
    EXPECT_EQ(htmlBarvy(QStringLiteral("<FONT color=\"clGreen\">x</FONT>")),
              QStringLiteral("<FONT color=\"#008000\">x</FONT>"));
    EXPECT_EQ(htmlBarvy(QStringLiteral("SVAR1.SCN")), QStringLiteral("SVAR1.SCN"));
}

TEST(ProgressSplash, CallsFromAWorkerThreadRunOnTheWindowThread) {
    QAction a;
    Komponenty_Plocha.PL_Action_N[6] = &a;
    TProgressSplash splash;
    Komponenty_Plocha.PL_Splash_TMS = &splash;
    GuiUi gui;
    QThread* ktereVlakno = nullptr;
    QObject::connect(&a, &QAction::changed, [&] { ktereVlakno = QThread::currentThread(); });
    QThread* t = QThread::create([&] {
        gui.commandState(6, false, true);
        gui.progressBegin(QString(), QStringLiteral("z vlákna"));
        gui.progressPosition(50);
        gui.pause(10);
    });
    t->start();
    while (!t->isFinished()) QTest::qWait(10);
    EXPECT_FALSE(a.isEnabled());
    EXPECT_TRUE(a.isChecked());
    EXPECT_EQ(ktereVlakno, QThread::currentThread());
    EXPECT_TRUE(splash.isVisible());
    EXPECT_EQ(splash.progress(), 50);
    gui.progressEnd();
    delete t;
    Komponenty_Plocha.PL_Action_N[6] = nullptr;
    Komponenty_Plocha.PL_Splash_TMS = nullptr;
}
