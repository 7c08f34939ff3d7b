// Opening and closing data sets in the real main window: the PD choice and its
// preselection, the merge, the recomputation and its reports, the caption, the command
// states, the takt menu and toolbar, takt switching, the close, and every error road.
#include <gtest/gtest.h>

#include <cmath>

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QGroupBox>
#include <QScrollArea>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>
#include <QToolBar>
#include <deque>
#include <functional>

#include "example_pd_files.h"
#include "mainwindow/Form1Unit.h"
#include "mainwindow/GuiUi.h"
#include "mainwindow/OtevreniUnit.h"
#include "mainwindow/PlochaUnit.h"
#include "mainwindow/TaktyUnit.h"
#include "mainwindow/UlozeniVMForm.h"
#include "mainwindow/VyberPDForm.h"
#include "model/CteNastaveniUnit.h"
#include "model/CteVMUnit.h"
#include "model/PocitejThread.h"
#include "model/SouboryUnit.h"
#include "model/TypyUnit.h"
#include "drw_builder.h"
#include "geo_builder.h"
#include "mp1_builder.h"
#include "mp2_builder.h"
#include "modal_answers.h"
#include "open_road_test_support.h"
#include "pvz_builder.h"
#include "platform/MessageDialog.h"
#include "platform/Nahrady.h"
#include "platform/ProgressSplash.h"

namespace {

using gui_test::pump;
using gui_test::zapisMP2;

using gui_test::Modaly;

const QString kChybaMP = QStringLiteral("Chyba: Chyba při otvírání souboru dat - MP");
const QString kBezDat = QStringLiteral("Chyba: Soubor neobsahuje žádná data");
const QString kTaktyNesedi = QStringLiteral(
    "zprava: V souboru MP je jiný počet taktů než v souboru PD.Parametry budou změněny pro takty uvedené v souboru PD.");

// Four lines of ten groups, each group a peak of takt 0 and one of takt 1: 80 peaks.
// `odriznout` bytes are taken off the end of the file.
bool zapisMP1(const QString& cesta, int odriznout = 0) {
    fx::mp1::Scan s = fx::mp1::simpleScan(2);
    s.cutTail = odriznout;
    s.file_id = "MICROPLUS V5.0";
    s.axial_length = 10;
    s.circ_length = 4;
    for (uint32_t li = 0; li < 4; ++li) {
        fx::mp1::Line line;
        line.position = li;
        for (uint32_t x = 0; x < 10; ++x) {
            fx::mp1::Group g;
            g.axial = x;
            g.peaks.push_back({0, uint8_t(1 + x % 16), uint16_t(40 + x)});
            g.peaks.push_back({1, uint8_t(2 + x % 8), uint16_t(60 + x)});
            line.groups.push_back(g);
        }
        s.lines.push_back(line);
    }
    return fx::mp1::save(s, cesta);
}

// An XML PD file with one scan "1234.C" of n takts.
bool zapisPVZ(const QString& cesta, int n) {
    fx::PvzFile f;
    fx::PvzScan& s = f.scans[0];
    s.num_scan = QStringLiteral("1234");
    s.orientation = QStringLiteral("C");
    s.takts.clear();
    for (int k = 0; k < n; ++k) {
        fx::PvzTakt t;
        t.Id = QString::number(k + 1);
        t.angle = 45;
        s.takts.push_back(t);
    }
    return fx::savePvzFile(f, cesta);
}

class OpenClose : public gui_test::MainWindowSuite {
protected:
    void TearDown() override {
        MainWindowSuite::TearDown();
        EXPECT_FALSE(m_.zbyva()) << "a window that was waited for never came";
    }

    static bool povoleno(int n) { return akce(n)->isEnabled(); }
    static QStringList textyMenu() {
        QStringList t;
        for (QAction* a : Komponenty_Plocha.PL_SUB3_SUB9ITE) t << a->text();
        return t;
    }
    static QStringList textyListu() {
        QStringList t;
        for (QAction* a : Komponenty_Plocha.PL_PAN2ITE) t << a->text();
        return t;
    }
    static int zaskrtnutyTakt() {
        int k = -1;
        const auto& m = Komponenty_Plocha.PL_SUB3_SUB9ITE;
        const auto& t = Komponenty_Plocha.PL_PAN2ITE;
        for (size_t j = 0; j < m.size(); ++j) {
            EXPECT_EQ(m[j]->isChecked(), t[j]->isChecked()) << "takt " << j;
            if (m[j]->isChecked()) k = int(j);
        }
        return k;
    }
    void snimek(const QString& jmeno) {
        pump(80);
        okno_->grab().save(QStringLiteral(TEST_OUTPUT_DIR "/open_close_") + jmeno + QStringLiteral(".png"));
    }

    // The choice dialog: checks the preselection, then presses `tlacitko`.
    void volbaPD(const QString& torv, const QString& pvz, const QString& sken, const QString& tlacitko) {
        m_.pak([=](QWidget* w) {
            auto* d = qobject_cast<TFormVyberPD*>(w);
            ASSERT_NE(d, nullptr) << Modaly::popis(w).toStdString();
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Otevřít soubor parametrů"));
            EXPECT_EQ(d->Seznamy[0]->currentText(), torv);
            EXPECT_EQ(d->Seznamy[1]->currentText(), pvz);
            EXPECT_EQ(d->Seznamy[2]->currentText(), sken);
            EXPECT_EQ(d->Tlacitka[0]->isEnabled(), !torv.isEmpty());
            EXPECT_EQ(d->Tlacitka[1]->isEnabled(), !sken.isEmpty());
            // The dialog keeps these sizes when every button caption fits; with wider
            // fonts it only grows (checked in the PD choice button test).
            const int zakladniSirka = d->screen() ? int(std::nearbyint(0.35 * d->screen()->size().width())) : 0;
            EXPECT_GE(d->width(), zakladniSirka);
            const bool sirkaPodleObrazovky = d->screen() && d->width() == zakladniSirka;
            if (sirkaPodleObrazovky && d->screen()->size() == QSize(1280, 1024)) {
                // 35 % x 40 % of 1280 x 1024: W = 448, H = 409.6 -> 410. Button 4 at
                // (round(0.02 W), round(0.84 H)) = (9, 344), round(0.96 W) x round(0.08 H) =
                // 430 x 33; list 2 at (round(0.34 W), round(0.30 H)) = (152, 123); the font
                // round(0.02 H) = 8 points.
                EXPECT_EQ(d->size(), QSize(448, 410));
                EXPECT_EQ(d->Tlacitka[3]->geometry(), QRect(9, 344, 430, 33));
                EXPECT_EQ(d->Seznamy[1]->pos(), QPoint(152, 123));
                EXPECT_EQ(d->Seznamy[1]->width(), 139);  // round(0.31 x 448) = round(138.88)
                EXPECT_EQ(d->Popisky[0]->font().pointSize(), 8);
                EXPECT_EQ(d->Popisky[0]->text(), QStringLiteral("V adresáři"));
            }
            if (sirkaPodleObrazovky && d->screen()->size() == QSize(1920, 1080)) {
                // W = 672, H = 432: button 4 at (round(13.44), round(362.88)) = (13, 363),
                // round(645.12) x round(34.56) = 645 x 35; list 2 at (round(228.48),
                // round(129.6)) = (228, 130), width round(208.32) = 208; font round(8.64) = 9.
                EXPECT_EQ(d->size(), QSize(672, 432));
                EXPECT_EQ(d->Tlacitka[3]->geometry(), QRect(13, 363, 645, 35));
                EXPECT_EQ(d->Seznamy[1]->pos(), QPoint(228, 130));
                EXPECT_EQ(d->Seznamy[1]->width(), 208);
                EXPECT_EQ(d->Popisky[0]->font().pointSize(), 9);
            }
            d->grab().save(QStringLiteral(TEST_OUTPUT_DIR "/open_close_pd_choice.png"));
            Modaly::klikni(w, tlacitko);
        });
    }

    // The choice dialog: picks `soubor` in list `seznam` (0 fixed-width, 1 PVZ), then
    // presses `tlacitko`.
    void vyber(int seznam, const char* soubor, const char* tlacitko) {
        m_.pak([=](QWidget* w) {
            auto* d = qobject_cast<TFormVyberPD*>(w);
            ASSERT_NE(d, nullptr) << Modaly::popis(w).toStdString();
            TSeznamVyberu* c = d->Seznamy[size_t(seznam)];
            int i = c->count() - 1;
            while (i >= 0 && c->item(i)->text() != QString::fromUtf8(soubor)) --i;
            ASSERT_GE(i, 0) << soubor;
            d->Seznamy[size_t(seznam)]->setCurrentIndex(i);
            Modaly::klikni(w, QString::fromUtf8(tlacitko));
        });
    }

    Modaly m_;
};

TEST_F(OpenClose, Mp2ScanWithItsBinaryPdFilePreselected) {
    ASSERT_TRUE(zapisMP2(cesta("AB1234C.scn"), 4, {1, 2, 3}));
    // PD1234.C (fixed-width) and PD1234_C.xml with the scan text 1234.C, 4 takts each,
    // and a fixed-width file of another scan.
    ASSERT_TRUE(fx::writeExamplePdFiles(data_.path(), QStringLiteral("AB1234C.scn")));
    ASSERT_TRUE(QFile::copy(cesta("PD1234.C"), cesta("PD0007.A")));

    volbaPD("PD1234.C", "PD1234_C.xml", "1234.C", "Otevřít soubor s PD skenem TORV");
    Nastaveni.Vychozi_Zoom = 1.25f;
    otevri(cesta("AB1234C.scn"));
    Nastaveni.Vychozi_Zoom = 1.0f;
    EXPECT_EQ(m_.videno, QStringList{"volba PD: Otevřít soubor parametrů"});

    const VM_Rec& vm = aktualniVM();
    EXPECT_EQ(titulek(), QStringLiteral("MICROPLUS II - AB1234C.scn."));
    EXPECT_EQ(SOUB_PD.PD_Version, 1);
    EXPECT_EQ(SOUB_PD.CeleJmeno, QStringLiteral("PD1234.C"));
    EXPECT_EQ(vm.Offset0.NAME_PD, QStringLiteral("PD1234.C"));
    EXPECT_EQ(SPUB_PROG.CeleSken, QStringLiteral("1234"));
    EXPECT_EQ(SPUB_PROG.CeleOrientace, QStringLiteral("C"));
    EXPECT_TRUE(SPUB_OBEC.CeleCesta.isEmpty() && SPUB_OBEC.CeleJmeno.isEmpty() && SPUB_OBEC.CeleSken.isEmpty());

    // Takt index 0 has no peaks: index 1 is shown, the toolbar item "1" carries image 24.
    EXPECT_EQ(vm.Offset1.Channel_Show, 1);
    EXPECT_EQ(textyMenu(), (QStringList{"Takt 1", "Takt 2", "Takt 3", "Takt 4"}));
    EXPECT_EQ(textyListu(), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(Komponenty_Plocha.PL_PAN2ITE[2]->toolTip(), QStringLiteral(" Takt 3 "));
    EXPECT_EQ(Komponenty_Plocha.PL_PAN2ITE[0]->property("ImageIndex").toInt(), 24);
    EXPECT_EQ(Komponenty_Plocha.PL_PAN2ITE[1]->property("ImageIndex").toInt(), -1);
    EXPECT_EQ(zaskrtnutyTakt(), 1);
    for (int j = 0; j < 4; ++j) EXPECT_TRUE(vm.Offset8->Peak_Channels[size_t(j)].Spoctena_Data) << j;
    EXPECT_TRUE(vm.Offset1.Zobraz_Data);
    EXPECT_FALSE(Stav_VM.Vypocet);

    // Commands after the end report.
    for (int n : {0, 2, 4, 5, 6, 7, 8, 9, 10, 13, 32, 33, 37, 38, 48, 49, 50, 51, 56, 60, 61, 62, 63, 64, 65, 66,
                  67, 68, 69, 70, 71, 72})
        EXPECT_TRUE(povoleno(n)) << n;
    for (int n : {1, 3, 52, 53, 54, 55, 57}) EXPECT_FALSE(povoleno(n)) << n;
    EXPECT_TRUE(akce(13)->isChecked());
    EXPECT_TRUE(Komponenty_Plocha.PL_TOOB[2]->isVisible());
    EXPECT_TRUE(Komponenty_Plocha.PL_SUBMENU[prikazy::kPodmenuTakty]->isEnabled());
    EXPECT_TRUE(Komponenty_Plocha.PL_PAN8UD1->isEnabled());
    // The shown takt's report resets the zoom to the settings' 1.25 mm/px: round(125).
    EXPECT_EQ(Komponenty_Plocha.PL_PAN8PA1[3]->text(), QStringLiteral("125"));
    EXPECT_EQ(Komponenty_Plocha.PL_PAN8UD1->value(), 125);
    EXPECT_EQ(Komponenty_Plocha.PL_PAN8UD1->maximum(), 32000);
    // The zoom's arrows are reached by Tab, named by the label before them, and moved by the
    // arrow keys as by a click.
    {
        TUpDown* ud = Komponenty_Plocha.PL_PAN8UD1;
        EXPECT_TRUE(ud->focusPolicy() & Qt::TabFocus);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(ud);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Zoom:"));
        QTest::keyClick(ud, Qt::Key_Up);
        EXPECT_EQ(ud->value(), 126);
        QTest::keyClick(ud, Qt::Key_Down);
        EXPECT_EQ(ud->value(), 125);
        CekejNaPocitejData();
        pump();
    }
    snimek(QStringLiteral("mp2_loaded"));

    // Switch to takt 3 by the toolbar item "3": the menu item "Takt 3" follows.
    Komponenty_Plocha.PL_PAN2ITE[2]->trigger();
    pump();
    EXPECT_EQ(aktualniVM().Offset1.Channel_Show, 2);
    EXPECT_EQ(zaskrtnutyTakt(), 2);
    EXPECT_TRUE(Komponenty_Plocha.PL_SUB3_SUB9ITE[2]->isChecked());

    // Takt 1 has no data: the frames only, the tools disabled, a message.
    m_.pak([](QWidget* w) { Modaly::zavri(w); });
    Komponenty_Plocha.PL_SUB3_SUB9ITE[0]->trigger();
    pump();
    EXPECT_EQ(m_.videno.last(), QStringLiteral("zprava: Tento takt neobsahuje žádná data. Vyberte jiný takt"));
    EXPECT_EQ(aktualniVM().Offset1.Channel_Show, 0);
    EXPECT_EQ(zaskrtnutyTakt(), 0);
    EXPECT_FALSE(aktualniVM().Offset1.Zobraz_Data);
    for (int n : {33, 36, 37, 38, 48, 49, 50, 51, 52, 53, 56, 60, 61, 65, 72}) EXPECT_FALSE(povoleno(n)) << n;
    EXPECT_FALSE(Komponenty_Plocha.PL_PAN8UD1->isEnabled());
    EXPECT_TRUE(Komponenty_Plocha.PL_PAN8PA1[3]->text().isEmpty());
    snimek(QStringLiteral("takt_without_data"));

    // Close.
    akce(6)->trigger();
    pump(100);
    EXPECT_EQ(titulek(), QStringLiteral("ZEPT 3.1"));
    EXPECT_TRUE(Komponenty_Plocha.PL_SUB3_SUB9ITE.empty());
    EXPECT_TRUE(Komponenty_Plocha.PL_PAN2ITE.empty());
    EXPECT_TRUE(Komponenty_Plocha.PL_TOOB[2]->actions().isEmpty());
    EXPECT_FALSE(Komponenty_Plocha.PL_TOOB[2]->isVisible());
    EXPECT_FALSE(Komponenty_Plocha.PL_SUBMENU[prikazy::kPodmenuTakty]->isEnabled());
    EXPECT_FALSE(Komponenty_Plocha.PL_SUBMENU[3]->isEnabled());
    EXPECT_TRUE(Komponenty_Plocha.PL_SUBMENU[prikazy::kPodmenuTakty]->actions().isEmpty());
    for (int n = 1; n <= 10; ++n) EXPECT_FALSE(povoleno(n)) << n;
    for (int n : {13, 32, 33, 34, 35, 36, 37, 38, 60, 65, 71}) EXPECT_FALSE(povoleno(n)) << n;
    EXPECT_TRUE(povoleno(0));
    EXPECT_FALSE(akce(13)->isChecked());
    EXPECT_FALSE(Komponenty_Plocha.PL_PAN8UD1->isEnabled());
    EXPECT_TRUE(Komponenty_Plocha.PL_PAN8PA1[3]->text().isEmpty());
    EXPECT_EQ(aktualniVM().Offset1.Channel_Show, -1);
    EXPECT_FALSE(aktualniVM().Offset8->Data);
    snimek(QStringLiteral("closed"));
}

TEST_F(OpenClose, Mp1ScanThroughTheOpenCommandWithoutPdFile) {
    ASSERT_TRUE(zapisMP1(cesta("XY0042Z.scn")));
    const QString soubor = cesta("XY0042Z.scn");
    m_.pak([soubor](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr);
        // Both spellings of the extension are listed (file names keep their case here).
        EXPECT_EQ(d->nameFilters().value(0), QStringLiteral("Soubor dat (*.SCN *.scn)"));
        // Typed into the name box, as a user may.
        auto* e = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(e, nullptr);
        e->setText(soubor);
        EXPECT_EQ(d->selectedFiles(), QStringList{soubor});
        static_cast<QDialog*>(d)->accept();
    });
    // No PD file in the folder: nothing to preselect; go on without one.
    volbaPD(QString(), QString(), QString(), "Pokračovat bez souboru s PD");
    akce(0)->trigger();
    CekejNaPocitejData();
    pump(100);
    EXPECT_EQ(m_.videno, (QStringList{"soubor", "volba PD: Otevřít soubor parametrů"})) << m_.videno.join(" | ").toStdString();
    EXPECT_EQ(titulek(), QStringLiteral("MICROPLUS I - XY0042Z.scn."));
    EXPECT_EQ(SOUB_PD.PD_Version, 0);
    EXPECT_TRUE(SPUB_OBEC.CeleJmeno.isEmpty());
    EXPECT_EQ(textyMenu(), (QStringList{"Takt 1", "Takt 2"}));
    EXPECT_EQ(zaskrtnutyTakt(), 0);
    EXPECT_TRUE(povoleno(1));
    EXPECT_FALSE(povoleno(2));
    EXPECT_TRUE(povoleno(7));
    EXPECT_TRUE(povoleno(32));
    ASSERT_EQ(aktualniVM().Offset8->Peak_Channels.size(), 2u);
    EXPECT_TRUE(aktualniVM().Offset8->Peak_Channels[1].Spoctena_Data);
    snimek(QStringLiteral("mp1_loaded"));
}

TEST_F(OpenClose, Mp1ScanEndingInsideALineOpensWithAWarning) {
    // A scan open with a shown takt: the cut one replaces it.
    ASSERT_TRUE(zapisMP2(cesta("AB1234C.scn"), 2, {0, 1}));
    volbaPD(QString(), QString(), QString(), "Pokračovat bez souboru s PD");
    otevri(cesta("AB1234C.scn"));
    ASSERT_EQ(titulek(), QStringLiteral("MICROPLUS II - AB1234C.scn."));
    m_.videno.clear();

    // Each line: header 12, ten groups of 4 + 2 x 4 + 1 = 13 bytes, end word 2; line_len
    // 142. Seven bytes off the end take the end word (2), the last group's end byte (1)
    // and its takt-1 peak (4): the last line ends after 137 of its 142 bytes, on a peak's
    // boundary. 80 - 1 = 79 peaks stay: 40 of takt 0, 39 of takt 1.
    ASSERT_TRUE(zapisMP1(cesta("XY0042Z.scn"), 7));
    bool splashVidet = true;
    m_.pak([&splashVidet](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr) << Modaly::popis(w).toStdString();
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        splashVidet = Komponenty_Plocha.PL_Splash_TMS && Komponenty_Plocha.PL_Splash_TMS->isVisible();
        w->grab().save(QStringLiteral(TEST_OUTPUT_DIR "/open_close_mp1_cut_warning.png"));
        ASSERT_NE(box->button(QMessageBox::Ok), nullptr);
        box->button(QMessageBox::Ok)->click();
    });
    volbaPD(QString(), QString(), QString(), "Pokračovat bez souboru s PD");
    otevri(cesta("XY0042Z.scn"));
    EXPECT_EQ(m_.videno,
              (QStringList{"zprava: Soubor XY0042Z.scn končí uprostřed záznamu, jeho data mohou být neúplná.",
                           "volba PD: Otevřít soubor parametrů"}))
        << m_.videno.join(" | ").toStdString();
    EXPECT_FALSE(splashVidet);  // the warning is not hidden under the import's splash
    EXPECT_EQ(titulek(), QStringLiteral("MICROPLUS I - XY0042Z.scn."));
    EXPECT_EQ(textyMenu(), (QStringList{"Takt 1", "Takt 2"}));
    EXPECT_EQ(zaskrtnutyTakt(), 0);
    const Pulse_Echo_Data_Rec& pe = *aktualniVM().Offset8;
    EXPECT_EQ(pe.Suma_Indication, 79u);
    ASSERT_EQ(pe.Peak_Channels.size(), 2u);
    EXPECT_EQ(pe.Peak_Channels[0].Suma_chanel_All, 40u);
    EXPECT_EQ(pe.Peak_Channels[1].Suma_chanel_All, 39u);
    EXPECT_TRUE(pe.Peak_Channels[0].Spoctena_Data);
    EXPECT_TRUE(pe.Peak_Channels[1].Spoctena_Data);
    snimek(QStringLiteral("mp1_cut_loaded"));

    // The whole file opens without a word.
    ASSERT_TRUE(zapisMP1(cesta("XY0042Z.scn")));
    m_.videno.clear();
    volbaPD(QString(), QString(), QString(), "Pokračovat bez souboru s PD");
    otevri(cesta("XY0042Z.scn"));
    EXPECT_EQ(m_.videno, QStringList{"volba PD: Otevřít soubor parametrů"}) << m_.videno.join(" | ").toStdString();
    EXPECT_EQ(aktualniVM().Offset8->Suma_Indication, 80u);
}

TEST_F(OpenClose, XmlPdChoiceAndTaktCountMismatchBothWays) {
    ASSERT_TRUE(zapisMP2(cesta("AB1234C.scn"), 4, {0, 1, 2, 3}));
    // Fewer takts in the PD file: the data set is cut to 2 takts.
    ASSERT_TRUE(zapisPVZ(cesta("dva.xml"), 2));
    volbaPD(QString(), "dva.xml", "1234.C", "Otevřít soubor s PD skenem PVZ");
    m_.pak([](QWidget* w) { Modaly::zavri(w); });
    otevri(cesta("AB1234C.scn"));
    EXPECT_EQ(m_.videno.value(1), kTaktyNesedi);
    EXPECT_EQ(SOUB_PD.PD_Version, 2);
    EXPECT_EQ(SOUB_PD.CeleSken, QStringLiteral("1234.C"));
    EXPECT_EQ(aktualniVM().Offset4.VM_Num_Channels, 2);
    EXPECT_EQ(textyListu(), (QStringList{"1", "2"}));
    EXPECT_EQ(zaskrtnutyTakt(), 0);

    // More takts: the new ones hold no data and carry image 24.
    ASSERT_TRUE(QFile::remove(cesta("dva.xml")));
    ASSERT_TRUE(zapisPVZ(cesta("sest.xml"), 6));
    m_.videno.clear();
    volbaPD(QString(), "sest.xml", "1234.C", "Otevřít soubor s PD skenem PVZ");
    m_.pak([](QWidget* w) { Modaly::zavri(w); });
    otevri(cesta("AB1234C.scn"));
    EXPECT_EQ(m_.videno.value(1), kTaktyNesedi);
    EXPECT_EQ(textyMenu(), (QStringList{"Takt 1", "Takt 2", "Takt 3", "Takt 4", "Takt 5", "Takt 6"}));
    EXPECT_EQ(Komponenty_Plocha.PL_PAN2ITE[4]->property("ImageIndex").toInt(), 24);
    EXPECT_EQ(Komponenty_Plocha.PL_PAN2ITE[3]->property("ImageIndex").toInt(), -1);
    EXPECT_EQ(zaskrtnutyTakt(), 0);
}

TEST_F(OpenClose, ManualChoiceInAnotherFolderAndCloseBox) {
    ASSERT_TRUE(zapisMP2(cesta("AB1234C.scn"), 2, {0, 1}));
    ASSERT_TRUE(QDir(data_.path()).mkdir("jinde"));
    const QString jinde = cesta("jinde/PD1234.C");
    ASSERT_TRUE(fx::writeExamplePdFiles(cesta("jinde"), QStringLiteral("AB1234C.scn")));
    nahrady().rucniVolbaPD = [jinde](QWidget*) { return jinde; };
    // A damaged XML parameter file in the scan's folder: named in an error, left out.
    QByteArray zla = fx::pvzFileText(fx::PvzFile{});
    zla.chop(40);
    QFile zf(cesta("zla.xml"));
    ASSERT_TRUE(zf.open(QIODevice::WriteOnly));
    zf.write(zla);
    zf.close();
    m_.pak([](QWidget* w) {
        EXPECT_TRUE(Modaly::popis(w).startsWith(QStringLiteral("Chyba: ")));
        EXPECT_TRUE(Modaly::popis(w).contains(QStringLiteral("zla.xml"))) << Modaly::popis(w).toStdString();
        Modaly::klikni(w, "Konec");
    });
    m_.pak([this](QWidget* w) {
        auto* d = qobject_cast<TFormVyberPD*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->Seznamy[0]->count(), 0);
        Modaly::klikni(w, "Vybrat ručně soubor s PD");
        // The lists show the chosen folder, with the chosen file preselected.
        EXPECT_EQ(d->Seznamy[0]->currentText(), QStringLiteral("PD1234.C"));
        EXPECT_TRUE(d->Tlacitka[0]->isEnabled());
        EXPECT_TRUE(d->Popisky[1]->text().contains(QStringLiteral("jinde")));
        // Closed with the close box: no file.
        d->close();
    });
    SOUB_PD.PD_Version = 1;
    otevri(cesta("AB1234C.scn"));
    nahrady().rucniVolbaPD = nullptr;
    EXPECT_EQ(SOUB_PD.PD_Version, 0);
    // The recomputation runs all the same.
    EXPECT_TRUE(aktualniVM().Offset8->Peak_Channels[0].Spoctena_Data);
    EXPECT_EQ(titulek(), QStringLiteral("MICROPLUS II - AB1234C.scn."));
}

TEST_F(OpenClose, ErrorRoads) {
    ASSERT_TRUE(zapisMP2(cesta("AB1234C.scn"), 2, {0, 1}));
    volbaPD(QString(), QString(), QString(), "Pokračovat bez souboru s PD");
    otevri(cesta("AB1234C.scn"));
    ASSERT_EQ(titulek(), QStringLiteral("MICROPLUS II - AB1234C.scn."));

    // Wrong spelling of the extension: refused, the open data set stays.
    ASSERT_TRUE(QFile::copy(cesta("AB1234C.scn"), cesta("AB1234C.Scn")));
    m_.pak([](QWidget* w) { Modaly::klikni(w, "Konec"); });
    otevri(cesta("AB1234C.Scn"));
    EXPECT_EQ(m_.videno.last(),
              QStringLiteral("Chyba: Nesprávný typ souboru. Otevřete soubor dat s příponou .scn nebo .drw"));
    EXPECT_EQ(titulek(), QStringLiteral("MICROPLUS II - AB1234C.scn."));
    EXPECT_EQ(textyMenu().size(), 2);

    // No MICROPLUS mark: refused before the close, the open data set stays.
    QFile f(cesta("AB9999X.SCN"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(200, 'x'));
    f.close();
    m_.pak([](QWidget* w) { Modaly::klikni(w, "Konec"); });
    otevri(cesta("AB9999X.SCN"));
    EXPECT_EQ(m_.videno.last(), kChybaMP);
    EXPECT_EQ(titulek(), QStringLiteral("MICROPLUS II - AB1234C.scn."));
    EXPECT_EQ(textyMenu().size(), 2);
    EXPECT_TRUE(povoleno(6));

    // A file that cannot be opened.
    m_.pak([](QWidget* w) { Modaly::klikni(w, "Konec"); });
    otevri(cesta("nic0000.scn"));
    EXPECT_EQ(m_.videno.last(), kChybaMP + QStringLiteral(": „%1“ – soubor nebo složka neexistuje.").arg(cesta("nic0000.scn")));
    EXPECT_EQ(titulek(), QStringLiteral("MICROPLUS II - AB1234C.scn."));

    // A MICROPLUS II file cut short: the reader's message, and the open data set stays.
    QFile cely(cesta("AB1234C.scn"));
    ASSERT_TRUE(cely.open(QIODevice::ReadOnly));
    const QByteArray bajty = cely.readAll();
    QFile kus(cesta("AB5555C.scn"));
    ASSERT_TRUE(kus.open(QIODevice::WriteOnly));
    kus.write(bajty.left(700));
    kus.close();
    m_.pak([](QWidget* w) { Modaly::klikni(w, "Konec"); });
    otevri(cesta("AB5555C.scn"));
    ASSERT_FALSE(m_.videno.isEmpty());
    EXPECT_TRUE(m_.videno.last().startsWith(QStringLiteral("Chyba: "))) << m_.videno.last().toStdString();
    EXPECT_NE(m_.videno.last(), kChybaMP);
    EXPECT_EQ(titulek(), QStringLiteral("MICROPLUS II - AB1234C.scn."));
    EXPECT_TRUE(aktualniVM().Offset4.Data);
    EXPECT_EQ(textyMenu().size(), 2);

    // A scan without a single peak: known from its peak section, the open data set stays.
    fx::mp2::Scan prazdny = fx::mp2::simpleScan(2);
    prazdny.szHeader = QByteArray("\xB5\x2B\x49\x49", 4);
    ASSERT_TRUE(fx::mp2::save(prazdny, cesta("AB0000E.scn")));
    m_.pak([](QWidget* w) { Modaly::klikni(w, "Konec"); });
    otevri(cesta("AB0000E.scn"));
    EXPECT_EQ(m_.videno.last(), kBezDat);
    EXPECT_EQ(titulek(), QStringLiteral("MICROPLUS II - AB1234C.scn."));
    EXPECT_TRUE(povoleno(4));

    // A preselected PD file that cannot be converted: the merge refuses it, the data set
    // is closed rather than left half-loaded.
    ASSERT_TRUE(zapisMP2(cesta("AB1234C.scn"), 2, {0, 1}));
    QFile pd(cesta("PD1234.C"));
    ASSERT_TRUE(pd.open(QIODevice::WriteOnly));
    pd.write("1234" + QByteArray(300, 'x'));
    pd.close();
    m_.videno.clear();
    volbaPD("PD1234.C", QString(), QString(), "Otevřít soubor s PD skenem TORV");
    m_.pak([](QWidget* w) { Modaly::klikni(w, "Konec"); });
    otevri(cesta("AB1234C.scn"));
    ASSERT_EQ(m_.videno.size(), 2);
    EXPECT_TRUE(m_.videno[1].startsWith(QStringLiteral("Chyba: "))) << m_.videno[1].toStdString();
    EXPECT_TRUE(m_.videno[1].contains(QStringLiteral("PD1234.C"))) << m_.videno[1].toStdString();
    EXPECT_EQ(titulek(), QStringLiteral("ZEPT 3.1"));
    EXPECT_TRUE(textyMenu().isEmpty());
    EXPECT_FALSE(aktualniVM().Offset8->Data);
    ASSERT_TRUE(QFile::remove(cesta("PD1234.C")));

    // The open dialog cancelled: nothing changes.
    m_.videno.clear();
    m_.pak([](QWidget* w) { Modaly::zavri(w); });
    akce(0)->trigger();
    pump(100);
    EXPECT_EQ(m_.videno, QStringList{"soubor"});
    EXPECT_EQ(titulek(), QStringLiteral("ZEPT 3.1"));
    EXPECT_TRUE(SPUB_OBEC.CeleCesta.isEmpty());
    snimek(QStringLiteral("after_errors"));
}

TEST_F(OpenClose, RefusedFileLeavesTheOpenScanWithItsCorrections) {
    ASSERT_TRUE(zapisMP2(cesta("AB1234C.scn"), 4, {0, 1, 2, 3}));
    volbaPD(QString(), QString(), QString(), "Pokračovat bez souboru s PD");
    otevri(cesta("AB1234C.scn"));
    ASSERT_EQ(titulek(), QStringLiteral("MICROPLUS II - AB1234C.scn."));
    // A parameter correction, a shift of takt 2 and takt 2 shown.
    VyberTaktClick(Komponenty_Plocha.PL_SUB3_SUB9ITE[2]);
    CekejNaPocitejData();
    pump(50);
    VM_Rec& vm = aktualniVM();
    vm.Offset4.Coordinate_x = 25.5f;
    vm.Offset8->Peak_Channels[2].Coordation_x = 7;
    vm.Offset8->Peak_Channels[2].Difference_gain = 3.5f;
    ASSERT_EQ(vm.Offset1.Channel_Show, 2);
    const size_t body = vm.Offset8->Peak_Channels[2].RE_Position.size();
    ASSERT_GT(body, 0u);

    // Damaged files of every kind the open tests before it closes anything.
    QFile cely(cesta("AB1234C.scn"));
    ASSERT_TRUE(cely.open(QIODevice::ReadOnly));
    const QByteArray bajty = cely.readAll();
    auto zapis = [&](const char* jmeno, const QByteArray& obsah) {
        QFile f(cesta(jmeno));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(obsah);
    };
    zapis("XY0001Z.scn", QByteArray(200, 'x'));  // no MICROPLUS mark
    zapis("XY0002Z.scn", QByteArray("\xB5\x2B\x49\x49MICRO", 9) + QByteArray(1, '\0'));  // 10 bytes
    zapis("XY0003Z.scn", bajty.left(700));  // cut short in its peak section
    zapis("XY0005Z.scn", "MICROPLUS V5.0" + QByteArray(86, '\0'));  // 100 bytes, no header
    fx::mp2::Scan prazdny = fx::mp2::simpleScan(2);
    prazdny.szHeader = QByteArray("\xB5\x2B\x49\x49", 4);
    ASSERT_TRUE(fx::mp2::save(prazdny, cesta("XY0004Z.scn")));
    fx::drw::File bezBloku8;
    bezBloku8.NAME_MP = "XY0006Z.scn";
    bezBloku8.block4 = fx::drw::HeaderBlock{};
    ASSERT_TRUE(fx::drw::saveFile(bezBloku8, cesta("XY0006Z.drw")));
    // A scan under a drawing set's name, and an empty file: no drawing sets at all.
    fx::mp2::Scan sken = fx::mp2::simpleScan(2);
    sken.szHeader = QByteArray("\xB5\x2B\x49\x49MICROPLUS II", 16);
    ASSERT_TRUE(fx::mp2::save(sken, cesta("XY0007Z.drw")));
    zapis("XY0008Z.drw", QByteArray());
    const QString mp2 = QStringLiteral("Chyba: Soubor není platný záznam MICROPLUS II: ");
    struct Pripad {
        const char* soubor;
        QString zprava;
        bool jenZacatek;
    };
    const Pripad pripady[] = {
        {"XY0001Z.scn", kChybaMP, false},
        {"XY0009Z.scn", kChybaMP + QStringLiteral(": „%1“ – soubor nebo složka neexistuje.").arg(cesta("XY0009Z.scn")),
         false},
        {"XY0002Z.scn", mp2 + QStringLiteral("soubor má jen 10 bajtů, hlavička jich má 596."), false},
        {"XY0003Z.scn", mp2, true},
        {"XY0004Z.scn", kBezDat, false},
        {"XY0005Z.scn",
         QStringLiteral("Chyba: Soubor není platný záznam MICROPLUS I: soubor má jen 100 bajtů, data začínají na "
                        "pozici 10658."),
         false},
        {"XY0006Z.drw", kBezDat, false},
        {"XY0007Z.drw",
         QStringLiteral("Chyba: Soubor „%1“: Nejde o soubor pro vidometr, ale o záznam MICROPLUS II; otevřete jej "
                        "jako soubor dat s příponou .scn.")
             .arg(cesta("XY0007Z.drw")),
         false},
        {"XY0008Z.drw",
         QStringLiteral("Chyba: Soubor „%1“: Nejde o soubor pro vidometr, nebo je poškozený: soubor je prázdný "
                        "(0 bajtů).")
             .arg(cesta("XY0008Z.drw")),
         false},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.soubor);
        m_.videno.clear();
        m_.pak([](QWidget* w) { Modaly::klikni(w, "Konec"); });
        otevri(cesta(p.soubor));
        ASSERT_EQ(m_.videno.size(), 1);
        if (p.jenZacatek)
            EXPECT_TRUE(m_.videno[0].startsWith(p.zprava)) << m_.videno[0].toStdString();
        else
            EXPECT_EQ(m_.videno[0], p.zprava);
        EXPECT_EQ(titulek(), QStringLiteral("MICROPLUS II - AB1234C.scn."));
        EXPECT_EQ(SOUB_MP.CeleJmeno, QStringLiteral("AB1234C.scn"));
        EXPECT_EQ(SOUB_MP.MP_Version, 2);
        const VM_Rec& po = aktualniVM();
        EXPECT_EQ(po.Offset1.Channel_Show, 2);
        EXPECT_EQ(zaskrtnutyTakt(), 2);
        EXPECT_EQ(po.Offset4.Coordinate_x, 25.5f);
        ASSERT_TRUE(po.Offset8 && po.Offset8->Peak_Channels.size() == 4u);
        EXPECT_EQ(po.Offset8->Peak_Channels[2].Coordation_x, 7);
        EXPECT_EQ(po.Offset8->Peak_Channels[2].Difference_gain, 3.5f);
        EXPECT_EQ(po.Offset8->Peak_Channels[2].RE_Position.size(), body);
        EXPECT_TRUE(po.Offset8->Peak_Channels[2].Spoctena_Data);
        EXPECT_EQ(textyMenu().size(), 4);
        EXPECT_TRUE(povoleno(6));
        EXPECT_TRUE(povoleno(32));
    }
}

TEST_F(OpenClose, DrawingSetGetsNoPdChoiceNorRecomputation) {
    fx::drw::File f;
    f.NAME_MP = "AB1234C.scn";
    fx::drw::HeaderBlock h;
    h.Name_npp = "EDU";
    h.Num_scan = "1234";
    h.Orientation = "C";
    h.takts.resize(2);
    f.block4 = h;
    fx::drw::PulseEcho pe;
    pe.takts.resize(2);
    pe.takts[0].Ma_Data = 0;
    pe.takts[1].Suma_chanel_All = 3;
    f.block8 = pe;
    ASSERT_TRUE(fx::drw::saveFile(f, cesta("AB1234C.drw")));
    // Without the "Takty" toolbar in the settings: the toolbar stays hidden, command 13
    // is enabled but unchecked, the menu is filled all the same.
    Nastaveni.Panely[1] = false;
    otevri(cesta("AB1234C.drw"));
    EXPECT_FALSE(Komponenty_Plocha.PL_TOOB[2]->isVisible());
    EXPECT_TRUE(povoleno(13));
    EXPECT_FALSE(akce(13)->isChecked());
    EXPECT_TRUE(Komponenty_Plocha.PL_SUBMENU[prikazy::kPodmenuTakty]->isEnabled());
    Nastaveni.Panely[1] = true;
    EXPECT_TRUE(m_.videno.isEmpty()) << m_.videno.join(" | ").toStdString();
    EXPECT_EQ(titulek(), QStringLiteral("MICROPLUS I - AB1234C.drw."));
    EXPECT_TRUE(povoleno(3));
    EXPECT_FALSE(povoleno(1));
    EXPECT_FALSE(povoleno(2));
    EXPECT_FALSE(povoleno(7));
    EXPECT_FALSE(povoleno(32));
    EXPECT_EQ(aktualniVM().Offset1.Channel_Show, 1);
    EXPECT_EQ(textyMenu(), (QStringList{"Takt 1", "Takt 2"}));

    // "Uložit soubor" writes nothing and says so.
    const QByteArray pred = [&] {
        QFile r(cesta("AB1234C.drw"));
        r.open(QIODevice::ReadOnly);
        return r.readAll();
    }();
    m_.pak([](QWidget* w) { Modaly::zavri(w); });
    akce(4)->trigger();
    pump(100);
    ASSERT_FALSE(m_.videno.isEmpty());
    EXPECT_TRUE(m_.videno.last().contains(QStringLiteral("Žádný soubor nebyl zapsán"))) << m_.videno.last().toStdString();
    QFile r(cesta("AB1234C.drw"));
    ASSERT_TRUE(r.open(QIODevice::ReadOnly));
    EXPECT_EQ(r.readAll(), pred);

    // The save-as dialog names the drawing set and keeps its takt area disabled.
    m_.pak([](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Uložení dat: AB1234C.drw"));
        EXPECT_EQ(Komponenty_Ulozeni_VM.LA->text(), QStringLiteral("Uložení dat ze souboru: AB1234C.drw"));
        auto* vybrat = w->findChild<QAbstractButton*>(QStringLiteral("RA_Group1"));
        ASSERT_NE(vybrat, nullptr);
        vybrat->click();
        EXPECT_FALSE(Komponenty_Ulozeni_VM.GRBOX->isEnabled());
        EXPECT_FALSE(Komponenty_Ulozeni_VM.SC_BOX->isEnabled());
        w->grab().save(QStringLiteral(TEST_OUTPUT_DIR "/open_close_save_dialog.png"));
        w->close();
    });
    akce(5)->trigger();
    pump(100);
    EXPECT_EQ(m_.videno.last(), QStringLiteral("ulozeni: Uložení dat: AB1234C.drw"));
    snimek(QStringLiteral("drw_loaded"));
}

TEST(InfoTexts, AngleDirectionNumbersAndGain) {
    const QLocale puvodni;
    QLocale::setDefault(QLocale::c());
    // The float 60.1 widened to double is 60.099998474121094; 15 significant digits.
    EXPECT_EQ(textUhluInfo(60.1f), QStringLiteral("60.0999984741211°"));
    EXPECT_EQ(textUhluInfo(45.0f), QStringLiteral("45°"));
    EXPECT_EQ(textUhluInfo(1234.5f), QStringLiteral("1234.5°"));
    const char* smery[] = {"---", "+y", "-y", "+x", "-x", "---"};
    for (int d = 0; d <= 5; ++d) EXPECT_EQ(textSmeru(uint8_t(d)), QString::fromUtf8(smery[d])) << d;
    EXPECT_EQ(textCelehoCisla(12), QStringLiteral("+12"));
    EXPECT_EQ(textCelehoCisla(0), QStringLiteral("0"));
    EXPECT_EQ(textCelehoCisla(-3), QStringLiteral("-3"));
    // "%5.1f": 2.5 is two blanks and "2.5" after the plus; -1.0 one blank; 0 two blanks.
    EXPECT_EQ(textZesileni(2.5f), QStringLiteral("+  2.5"));
    EXPECT_EQ(textZesileni(-1.0f), QStringLiteral(" -1.0"));
    EXPECT_EQ(textZesileni(0.0f), QStringLiteral("  0.0"));
    // In Czech the readouts take its comma, as the program's other numbers do.
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    EXPECT_EQ(textUhluInfo(60.1f), QStringLiteral("60,0999984741211°"));
    EXPECT_EQ(textUhluInfo(1234.5f), QStringLiteral("1234,5°"));
    EXPECT_EQ(textZesileni(2.5f), QStringLiteral("+  2,5"));
    EXPECT_EQ(textZesileni(0.0f), QStringLiteral("  0,0"));
    QLocale::setDefault(puvodni);
}

TEST_F(OpenClose, ReportsSwitchingDuringARunLayoutsAndAPdChoiceThatCutsTheTakts) {
    ASSERT_TRUE(zapisMP2(cesta("AB1234C.scn"), 4, {0, 1, 2, 3}));
    volbaPD(QString(), QString(), QString(), "Pokračovat bez souboru s PD");
    otevri(cesta("AB1234C.scn"));
    ASSERT_EQ(textyMenu().size(), 4);
    auto& K = Komponenty_Plocha;

    // The reports as a run sends them: start disables the file and tool commands and
    // the items of the requested takts, each takt done enables its items, end the commands.
    HlaseniOkna h;
    h.start(false, 2);
    for (int n : {0, 4, 5, 6, 7, 32, 33, 36, 61, 64, 66, 72}) EXPECT_FALSE(povoleno(n)) << n;
    EXPECT_TRUE(povoleno(65));
    EXPECT_FALSE(K.PL_SUB3_SUB9ITE[2]->isEnabled());
    EXPECT_FALSE(K.PL_PAN2ITE[2]->isEnabled());
    EXPECT_TRUE(K.PL_PAN2ITE[1]->isEnabled());
    EXPECT_FALSE(aktualniVM().Offset8->Peak_Channels[2].Spoctena_Data);

    // While the run is on, the takt it is rewriting cannot be chosen.
    Stav_VM.Vypocet = true;
    K.PL_PAN2ITE[2]->setEnabled(true);  // as if clicked anyway
    K.PL_PAN2ITE[2]->trigger();
    pump();
    EXPECT_EQ(aktualniVM().Offset1.Channel_Show, 0);
    EXPECT_EQ(zaskrtnutyTakt(), 0);
    // A finished takt can: its DAC and tool commands stay off until the end.
    K.PL_PAN2ITE[1]->trigger();
    pump();
    EXPECT_EQ(aktualniVM().Offset1.Channel_Show, 1);
    EXPECT_FALSE(povoleno(33));
    EXPECT_FALSE(povoleno(61));
    EXPECT_TRUE(povoleno(65));

    h.taktDone(2);
    EXPECT_TRUE(K.PL_SUB3_SUB9ITE[2]->isEnabled());
    EXPECT_TRUE(aktualniVM().Offset8->Peak_Channels[2].Spoctena_Data);
    Stav_VM.Vypocet = false;
    h.end(QString());
    for (int n : {0, 4, 5, 6, 7, 32, 33, 61, 62, 63, 64, 66, 72}) EXPECT_TRUE(povoleno(n)) << n;
    // The scan has no DAC curve: "Zapnout/Vypnout DAC" stays off.
    EXPECT_FALSE(povoleno(36));

    // Measuring commands by layout: D only disables "X", B only "Y", C only "Z".
    const struct {
        uint8_t typ;
        bool x, y, z;
    } layouts[] = {{1, true, true, true}, {2, true, false, true}, {3, true, true, false}, {4, false, true, true}};
    for (const auto& l : layouts) {
        Nastaveni.Typ_Zobrazeni = l.typ;
        K.PL_PAN2ITE[3]->trigger();
        pump(20);
        EXPECT_EQ(povoleno(48), l.x) << int(l.typ);
        EXPECT_EQ(povoleno(49), l.y) << int(l.typ);
        EXPECT_EQ(povoleno(50), l.z) << int(l.typ);
        EXPECT_TRUE(povoleno(51));
    }
    Nastaveni.Typ_Zobrazeni = 1;

    // "Parametry PD" with a file of 2 takts while takt index 3 is shown: index 1 is shown.
    ASSERT_EQ(aktualniVM().Offset1.Channel_Show, 3);
    ASSERT_TRUE(zapisPVZ(cesta("dva.xml"), 2));
    m_.videno.clear();
    // Nothing is preselected for the command; the user picks the file and its scan.
    m_.pak([](QWidget* w) {
        auto* d = qobject_cast<TFormVyberPD*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->Seznamy[1]->currentIndex(), -1);
        EXPECT_FALSE(d->Tlacitka[1]->isEnabled());
        d->Seznamy[1]->setCurrentIndex(0);  // the user picks dva.xml: its first scan follows
        EXPECT_EQ(d->Seznamy[2]->currentText(), QStringLiteral("1234.C"));
        EXPECT_TRUE(d->Tlacitka[1]->isEnabled());
        Modaly::klikni(w, "Otevřít soubor s PD skenem PVZ");
    });
    m_.pak([](QWidget* w) { Modaly::zavri(w); });
    akce(7)->trigger();
    CekejNaPocitejData();
    pump(100);
    EXPECT_EQ(m_.videno.value(1), kTaktyNesedi);
    EXPECT_EQ(aktualniVM().Offset1.Channel_Show, 1);
    EXPECT_EQ(textyMenu(), (QStringList{"Takt 1", "Takt 2"}));
    EXPECT_EQ(zaskrtnutyTakt(), 1);
    EXPECT_TRUE(SPUB_OBEC.CeleCesta.isEmpty());
}

// "Parametry PD" with a file the merge refuses: the error, and the data set keeps its
// parameter file, as the kept data say (the name of the file and its kind).
TEST_F(OpenClose, RefusedPdFileOfTheCommandKeepsTheDataSetsParameterFile) {
    ASSERT_TRUE(zapisMP2(cesta("AB1234C.scn"), 2, {0, 1}));
    ASSERT_TRUE(zapisPVZ(cesta("dobry.xml"), 2));
    {
        QFile pd(cesta("PD9999.C"));
        ASSERT_TRUE(pd.open(QIODevice::WriteOnly));
        pd.write("9999" + QByteArray(300, 'x'));
    }
    m_.pak([](QWidget* w) { Modaly::klikni(w, "Pokračovat bez souboru s PD"); });
    otevri(cesta("AB1234C.scn"));
    vyber(1, "dobry.xml", "Otevřít soubor s PD skenem PVZ");
    akce(7)->trigger();
    CekejNaPocitejData();
    pump(100);
    ASSERT_EQ(SOUB_PD.CeleJmeno, QStringLiteral("dobry.xml"));
    ASSERT_EQ(aktualniVM().Offset0.NAME_PD, QStringLiteral("dobry.xml"));

    const int videno = int(m_.videno.size());
    vyber(0, "PD9999.C", "Otevřít soubor s PD skenem TORV");
    m_.pak([](QWidget* w) { Modaly::klikni(w, "Konec"); });
    akce(7)->trigger();
    CekejNaPocitejData();
    pump(100);
    ASSERT_EQ(m_.videno.size(), videno + 2) << m_.videno.join(" | ").toStdString();
    EXPECT_TRUE(m_.videno.last().startsWith(QStringLiteral("Chyba: "))) << m_.videno.last().toStdString();
    EXPECT_TRUE(m_.videno.last().contains(QStringLiteral("PD9999.C"))) << m_.videno.last().toStdString();
    EXPECT_EQ(SOUB_PD.CeleJmeno, QStringLiteral("dobry.xml"));
    EXPECT_EQ(SOUB_PD.CeleSken, QStringLiteral("1234.C"));
    EXPECT_EQ(SOUB_PD.PD_Version, 2);
    EXPECT_EQ(aktualniVM().Offset0.NAME_PD, QStringLiteral("dobry.xml"));
    EXPECT_EQ(titulek(), QStringLiteral("MICROPLUS II - AB1234C.scn."));
}

// The PD choice that follows opening a scan: a damaged file chosen there is refused and
// closes the scan, and the parameter file named last (folder, name, PVZ scan and kind)
// stays the one of the scan opened before.
TEST_F(OpenClose, RefusedPdFileOfTheOpenRoadKeepsTheLastParameterFile) {
    ASSERT_TRUE(zapisMP2(cesta("AB1234C.scn"), 2, {0, 1}));
    ASSERT_TRUE(zapisPVZ(cesta("dobry.xml"), 2));
    {
        QFile pd(cesta("PD1234.C"));
        ASSERT_TRUE(pd.open(QIODevice::WriteOnly));
        pd.write("1234" + QByteArray(300, 'x'));
    }
    const QString slozka = data_.path() + QLatin1Char('/');
    vyber(1, "dobry.xml", "Otevřít soubor s PD skenem PVZ");
    otevri(cesta("AB1234C.scn"));
    ASSERT_EQ(titulek(), QStringLiteral("MICROPLUS II - AB1234C.scn."));
    ASSERT_EQ(SOUB_PD.CeleJmeno, QStringLiteral("dobry.xml"));
    ASSERT_EQ(SOUB_PD.PD_Version, 2);
    ASSERT_EQ(aktualniVM().Offset0.NAME_PD, QStringLiteral("dobry.xml"));

    m_.videno.clear();
    vyber(0, "PD1234.C", "Otevřít soubor s PD skenem TORV");
    m_.pak([](QWidget* w) { Modaly::klikni(w, "Konec"); });
    otevri(cesta("AB1234C.scn"));
    ASSERT_EQ(m_.videno.size(), 2) << m_.videno.join(" | ").toStdString();
    EXPECT_TRUE(m_.videno[1].startsWith(QStringLiteral("Chyba: "))) << m_.videno[1].toStdString();
    EXPECT_TRUE(m_.videno[1].contains(QStringLiteral("PD1234.C"))) << m_.videno[1].toStdString();
    EXPECT_EQ(titulek(), QStringLiteral("ZEPT 3.1"));
    EXPECT_EQ(SOUB_PD.CeleCesta, slozka);
    EXPECT_EQ(SOUB_PD.CeleJmeno, QStringLiteral("dobry.xml"));
    EXPECT_EQ(SOUB_PD.CeleSken, QStringLiteral("1234.C"));
    EXPECT_EQ(SOUB_PD.PD_Version, 2);
}

// "Vybrat ručně soubor s PD" with a file whose folder cannot be listed (a regular file
// stands where the folder should be): the lists and the folder they come from stay
// together, so a file taken from them is read from the folder they show.
TEST_F(OpenClose, ManualChoiceInAFolderThatCannotBeListedKeepsTheLists) {
    ASSERT_TRUE(zapisPVZ(cesta("dobry.xml"), 2));
    {
        QFile z(cesta("soubor"));
        ASSERT_TRUE(z.open(QIODevice::WriteOnly));
        z.write("x");
    }
    const QString slozka = data_.path() + QLatin1Char('/');
    nahrady().rucniVolbaPD = [this](QWidget*) { return cesta("soubor/PD1234.C"); };
    vyprazdniObec();
    SPUB_OBEC.CeleCesta = slozka;
    {
        TFormVyberPD d(okno_);
        d.resize(600, 400);
        d.show();
        pump(50);
        ASSERT_EQ(d.Seznamy[1]->count(), 1);
        m_.pak([](QWidget* w) { Modaly::klikni(w, "Konec"); });
        d.OtevritPD_Rucne();
        pump(50);
        nahrady().rucniVolbaPD = nullptr;
        ASSERT_EQ(m_.videno.size(), 1) << m_.videno.join(" | ").toStdString();
        EXPECT_TRUE(m_.videno[0].startsWith(QStringLiteral("Chyba: Složku „%1soubor/“ nelze prohledat").arg(slozka)))
            << m_.videno[0].toStdString();
        EXPECT_EQ(d.Popisky[1]->text(), slozka);
        ASSERT_EQ(d.Seznamy[1]->count(), 1);
        d.Seznamy[1]->setCurrentIndex(0);
        d.OtevritPD_PVZ();
    }
    vyprazdniObec();
    EXPECT_EQ(SOUB_PD.CeleCesta, slozka);
    EXPECT_EQ(SOUB_PD.CeleJmeno, QStringLiteral("dobry.xml"));
    EXPECT_EQ(SOUB_PD.CeleSken, QStringLiteral("1234.C"));
    EXPECT_EQ(SOUB_PD.PD_Version, 2);
}

TEST_F(OpenClose, GeometryOpen) {
    // Before any data: nothing happens, no message.
    ZavritMPVM();
    rozdelJmeno(cesta("nic.GEO"));
    OtevritGD();
    vyprazdniObec();
    pump();
    EXPECT_TRUE(m_.videno.isEmpty());

    ASSERT_TRUE(zapisMP2(cesta("AB1234C.scn"), 2, {0, 1}));
    volbaPD(QString(), QString(), QString(), "Pokračovat bez souboru s PD");
    otevri(cesta("AB1234C.scn"));
    EXPECT_FALSE(povoleno(34));

    // A file that cannot be opened.
    m_.pak([](QWidget* w) { Modaly::klikni(w, "Konec"); });
    rozdelJmeno(cesta("nic.GEO"));
    OtevritGD();
    pump();
    EXPECT_EQ(m_.videno.last(), QStringLiteral("Chyba: Chyba při otvírání souboru dat - GD"));
    EXPECT_TRUE(SPUB_OBEC.CeleJmeno.isEmpty());

    // A damaged file: the reader's message; the data set keeps its scan.
    fx::geo::File g;
    g.planes.resize(1);
    g.planes[0].lines.resize(2);
    QByteArray b = fx::geo::fileBytes(g);
    b.chop(30);
    b[int(fx::geo::kHeaderSize) + 1] = char(0xFF);  // an impossible line count
    QFile f(cesta("zla.GEO"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
    f.close();
    m_.pak([](QWidget* w) { Modaly::klikni(w, "Konec"); });
    rozdelJmeno(cesta("zla.GEO"));
    OtevritGD();
    pump();
    EXPECT_TRUE(m_.videno.last().startsWith(QStringLiteral("Chyba: "))) << m_.videno.last().toStdString();
    EXPECT_EQ(titulek(), QStringLiteral("MICROPLUS II - AB1234C.scn."));
    EXPECT_FALSE(aktualniVM().Offset5.Data);

    // A good file: shown, command 34 enabled and checked.
    ASSERT_TRUE(fx::geo::saveFile(g, cesta("dobra.GEO")));
    const int pred = m_.videno.size();
    rozdelJmeno(cesta("dobra.GEO"));
    OtevritGD();
    pump();
    EXPECT_EQ(m_.videno.size(), pred);
    EXPECT_TRUE(aktualniVM().Offset5.Data);
    EXPECT_TRUE(povoleno(34));
    EXPECT_TRUE(akce(34)->isChecked());
    EXPECT_EQ(SOUB_GD.CeleJmeno, QStringLiteral("dobra.GEO"));
}

TEST_F(OpenClose, ExampleScansOpenWithTheirOwnPdFiles) {
    ASSERT_TRUE(fx::writeExampleScans(data_.path()));
    ASSERT_TRUE(fx::writeExamplePdFiles(data_.path()));
    // Both pairs lie in one folder: each scan preselects its own, and the takt counts agree.
    volbaPD("PD0202.B", "PD0202_B.xml", "0202.B", "Otevřít soubor s PD skenem PVZ");
    otevri(cesta(fx::kExampleScanMP2));
    EXPECT_EQ(m_.videno, QStringList{"volba PD: Otevřít soubor parametrů"}) << m_.videno.join(" | ").toStdString();
    EXPECT_EQ(titulek(), QStringLiteral("MICROPLUS II - SK0202B.scn."));
    EXPECT_EQ(aktualniVM().Offset0.NAME_PD, QStringLiteral("PD0202_B.xml"));
    EXPECT_EQ(textyListu(), (QStringList{"1", "2", "3", "4"}));
    snimek(QStringLiteral("example_mp2"));

    m_.videno.clear();
    volbaPD("PD0101.A", "PD0101_A.xml", "0101.A", "Otevřít soubor s PD skenem TORV");
    otevri(cesta(fx::kExampleScanMP1));
    EXPECT_EQ(m_.videno, QStringList{"volba PD: Otevřít soubor parametrů"}) << m_.videno.join(" | ").toStdString();
    EXPECT_EQ(titulek(), QStringLiteral("MICROPLUS I - SK0101A.scn."));
    EXPECT_EQ(aktualniVM().Offset0.NAME_PD, QStringLiteral("PD0101.A"));
    EXPECT_EQ(zaskrtnutyTakt(), 0);
    snimek(QStringLiteral("example_mp1"));
}

}  // namespace
