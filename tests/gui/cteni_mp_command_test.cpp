// "Přehled dat" of the main window opens the settings viewer of the opened scan's
// generation, with the scan's file name in its caption.
#include <gtest/gtest.h>

#include <QAction>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTabWidget>
#include <QTimer>

#include "mainwindow/JeFormUnit.h"
#include "mainwindow/PlochaUnit.h"
#include "mainwindow/ZobrazUnit.h"
#include "model/CteVMUnit.h"
#include "modal_answers.h"
#include "mp1_builder.h"
#include "open_road_test_support.h"
#include "parameters/CteniMP1Form.h"
#include "parameters/CteniMP2Form.h"

namespace {

using gui_test::pump;

class PrehledDat : public gui_test::MainWindowSuite {
protected:
    // The parameter-file choice that the open road asks is closed with its close box.
    void SetUp() override {
        MainWindowSuite::SetUp();
        zaviraModaly_.setInterval(10);
        QObject::connect(&zaviraModaly_, &QTimer::timeout, [] {
            if (QWidget* w = QApplication::activeModalWidget()) w->close();
        });
        zaviraModaly_.start();
    }
    void TearDown() override {
        zaviraModaly_.stop();
        MainWindowSuite::TearDown();
    }
    // "Přehled dat" on a scan file that is no longer the one opened: one error dialog
    // (saying `duvod` where given), no viewer, the window and its data set as they were.
    void prehledOdmitnut(gui_test::Modaly& m, const QString& titulekPred, const char* duvod = nullptr) {
        const int videno = int(m.videno.size());
        m.pak([](QWidget* w) { gui_test::Modaly::klikni(w, "Konec"); });
        Komponenty_Plocha.PL_PrehledDat->trigger();
        pump(100);
        ASSERT_EQ(m.videno.size(), videno + 1) << m.videno.join(" | ").toStdString();
        EXPECT_TRUE(m.videno.last().startsWith(QStringLiteral("Chyba: "))) << m.videno.last().toStdString();
        if (duvod) {
            EXPECT_TRUE(m.videno.last().contains(QString::fromUtf8(duvod))) << m.videno.last().toStdString();
        }
        EXPECT_FALSE(JeForm[JeFormOkno::TFormCteniMP1]);
        EXPECT_FALSE(JeForm[JeFormOkno::TFormCteniMP2]);
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_FALSE(w->isVisible() && (qobject_cast<TFormCteniMP1*>(w) || qobject_cast<TFormCteniMP2*>(w)));
        EXPECT_EQ(titulek(), titulekPred);
        EXPECT_TRUE(aktualniVM().Offset8 && aktualniVM().Offset8->Data);
    }
    QTimer zaviraModaly_;
};

TEST_F(PrehledDat, OpensTheViewerOfTheOpenedGeneration) {
    ASSERT_TRUE(fx::writeExampleScans(data_.path()));
    QAction* prehled = Komponenty_Plocha.PL_PrehledDat;
    ASSERT_NE(prehled, nullptr);

    otevri(cesta(fx::kExampleScanMP1));
    ASSERT_TRUE(prehled->isEnabled());
    prehled->trigger();
    pump(100);
    auto* v1 = qobject_cast<TFormCteniMP1*>(posledniOkno(Okno::CteniMP1));
    ASSERT_NE(v1, nullptr);
    EXPECT_TRUE(v1->isVisible());
    EXPECT_EQ(v1->windowTitle(), QStringLiteral("Nastavení pro: ") + fx::kExampleScanMP1);
    EXPECT_EQ(v1->size(), QSize(550, 600));
    v1->tabs()->setCurrentIndex(6);
    pump(50);
    EXPECT_TRUE(v1->peaksRead());
    v1->grab().save(QStringLiteral(TEST_OUTPUT_DIR "/cteni_mp1_prikaz.png"));

    otevri(cesta(fx::kExampleScanMP2));
    ASSERT_TRUE(prehled->isEnabled());
    prehled->trigger();
    pump(100);
    auto* v2 = qobject_cast<TFormCteniMP2*>(posledniOkno(Okno::CteniMP2));
    ASSERT_NE(v2, nullptr);
    EXPECT_TRUE(v2->isVisible());
    EXPECT_EQ(v2->windowTitle(), QStringLiteral("Nastavení pro: ") + fx::kExampleScanMP2 + QStringLiteral(" - Takt 1"));
    EXPECT_EQ(v2->size(), QSize(700, 460));
    // The first viewer still holds its own data.
    EXPECT_NE(v1->header(), nullptr);
    v2->grab().save(QStringLiteral(TEST_OUTPUT_DIR "/cteni_mp2_prikaz.png"));
    v1->close();
    v2->close();
    pump(20);
    EXPECT_FALSE(JeForm[JeFormOkno::TFormCteniMP1]);
    EXPECT_FALSE(JeForm[JeFormOkno::TFormCteniMP2]);
}

// The scan file changed on disk after it was opened (deleted, or a MICROPLUS II file
// overwritten by something else): "Přehled dat" says so in the error dialog, opens no
// viewer and leaves the main window with its data set as it was.
TEST_F(PrehledDat, ViewerOfAScanFileGoneOrDamagedSinceOpeningIsRefused) {
    zaviraModaly_.stop();  // the windows are answered one by one here
    gui_test::Modaly m_;
    ASSERT_TRUE(fx::writeExampleScans(data_.path()));
    QAction* prehled = Komponenty_Plocha.PL_PrehledDat;
    ASSERT_NE(prehled, nullptr);
    const struct {
        const char* sken;
        bool smazat;  // else overwritten by a few bytes
    } pripady[] = {
        {fx::kExampleScanMP1, true},
        {fx::kExampleScanMP2, true},
        {fx::kExampleScanMP2, false},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(std::string(p.sken) + (p.smazat ? " deleted" : " overwritten"));
        ASSERT_TRUE(fx::writeExampleScans(data_.path()));
        m_.pak([](QWidget* w) { gui_test::Modaly::klikni(w, "Pokračovat bez souboru s PD"); });
        otevri(cesta(p.sken));
        const QString titulekPred = titulek();
        if (p.smazat) {
            ASSERT_TRUE(QFile::remove(cesta(p.sken)));
        } else {
            QFile f(cesta(p.sken));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("MP");
        }
        ASSERT_NO_FATAL_FAILURE(prehledOdmitnut(m_, titulekPred));
    }
    EXPECT_FALSE(m_.zbyva());
}

// Another program replaced the open scan file with another scan file that reads well (its
// weld number "@"): "Přehled dat" does not show that file's fields as the open scan's; it
// says that the file on disk is no longer the one opened, opens no viewer and leaves the
// data set as it was. The same file written again unchanged is still the open scan's.
TEST_F(PrehledDat, ViewerOfAScanFileReplacedByAnotherScanIsRefused) {
    zaviraModaly_.stop();
    gui_test::Modaly m_;
    QAction* prehled = Komponenty_Plocha.PL_PrehledDat;
    ASSERT_NE(prehled, nullptr);
    for (const char* sken : {fx::kExampleScanMP1, fx::kExampleScanMP2}) {
        SCOPED_TRACE(sken);
        ASSERT_TRUE(fx::writeExampleScans(data_.path()));
        m_.pak([](QWidget* w) { gui_test::Modaly::klikni(w, "Pokračovat bez souboru s PD"); });
        otevri(cesta(sken));
        const QString titulekPred = titulek();
        QByteArray puvodni;
        {
            QFile f(cesta(sken));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            puvodni = f.readAll();
        }
        const QDateTime casPuvodni = QFileInfo(cesta(sken)).fileTime(QFileDevice::FileModificationTime);
        if (sken == fx::kExampleScanMP1) {
            fx::mp1::Scan jiny = fx::mp1::simpleScan(4);
            jiny.file_id = "MICROPLUS V5.0";
            jiny.szWeldNumber = "@";
            jiny.keepHeaderTail = true;
            ASSERT_TRUE(fx::mp1::save(jiny, cesta(sken)));
        } else {
            fx::mp2::Scan jiny = fx::mp2::simpleScan(4);
            jiny.report->m_szWeldNum = "@";
            ASSERT_TRUE(fx::mp2::save(jiny, cesta(sken)));
        }
        ASSERT_NO_FATAL_FAILURE(prehledOdmitnut(m_, titulekPred, "byl od otevření změněn jiným programem"));

        // The open scan's own bytes and time back in place: the viewer shows them.
        {
            QFile f(cesta(sken));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(f.write(puvodni), puvodni.size());
            ASSERT_TRUE(f.flush());
            ASSERT_TRUE(f.setFileTime(casPuvodni, QFileDevice::FileModificationTime));
        }
        prehled->trigger();
        pump(100);
        EXPECT_TRUE(JeForm[JeFormOkno::TFormCteniMP1] || JeForm[JeFormOkno::TFormCteniMP2]);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && (qobject_cast<TFormCteniMP1*>(w) || qobject_cast<TFormCteniMP2*>(w))) w->close();
        pump(20);
    }
    EXPECT_FALSE(m_.zbyva());
}

}  // namespace
