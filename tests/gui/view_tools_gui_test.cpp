// The view tools in the real main window: a small scan opened, the X and Y tools measured
// with two clicks in the C window, "Maximum" and a click, the "R. zaměř." texts, the store
// button's command for each row of its table, the toolbar and status-row readouts.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>
#include <cmath>

#include "mainwindow/OknoGLUnit.h"
#include "mainwindow/PlochaUnit.h"
#include "model/CteVMUnit.h"
#include "model/SouboryUnit.h"
#include "model/TypyUnit.h"
#include "open_road_test_support.h"
#include "viewtools/InfoPanelyUnit.h"
#include "viewtools/MereniUnit.h"
#include "viewtools/RucniZamerovaniUnit.h"

namespace {

using gui_test::pump;

// Answers every modal window: the PD choice goes on without a PD file, messages close.
class Odpovedi : public QObject {
public:
    Odpovedi() {
        t_.setInterval(10);
        connect(&t_, &QTimer::timeout, this, [] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->isVisible()) return;
            for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
                if (b->text() == QStringLiteral("Pokračovat bez souboru s PD") && b->isVisible()) {
                    b->click();
                    return;
                }
            w->close();
        });
        t_.start();
    }

private:
    QTimer t_;
};

class NastrojeVOkne : public gui_test::MainWindowSuite {
protected:
    void SetUp() override {
        MainWindowSuite::SetUp();
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    }
    void TearDown() override {
        QLocale::setDefault(QLocale::c());
        MainWindowSuite::TearDown();
    }
    static TMujPanelGL* panel() { return aktualniPanelGL(); }
    static const Komponenty_RucniZamerovani_Rec& R() { return Komponenty_RucniZamerovani; }
    // Mouse at (x from the left, y from the bottom) of the view panel.
    static QPoint bod(int x, int y) { return QPoint(x, panel()->height() - y); }
    // The move goes to the panel directly: a warped pointer of the X server reports its
    // move later, and under load after the next step of the test.
    static void pohni(int x, int y) {
        const QPointF p = bod(x, y);
        QMouseEvent e(QEvent::MouseMove, p, panel()->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(panel(), &e);
        pump(20);
    }
    static void klikni(int x, int y) {
        pohni(x, y);
        QTest::mouseClick(panel(), Qt::LeftButton, Qt::NoModifier, bod(x, y));
        pump(20);
    }
    static std::array<QString, 4> sloupec(int k) {
        return {R().Konce[size_t(2 * k)]->text(), R().Konce[size_t(2 * k + 1)]->text(), R().Delky[size_t(k)]->text(),
                R().Stredy[size_t(k)]->text()};
    }
    static void snimek(QWidget* w, const char* jmeno) {
        pump(60);
        w->grab().save(QStringLiteral(TEST_OUTPUT_DIR "/view_tools_%1.png").arg(QString::fromLatin1(jmeno)));
    }
};

TEST_F(NastrojeVOkne, MeasureReadAndFreezeAPoint) {
    Odpovedi odpovedi;
    ASSERT_TRUE(gui_test::zapisMP2(cesta("AB1234C.scn"), 2, {0}));
    otevri(cesta("AB1234C.scn"));
    VM_Rec& vm = aktualniVM();
    ASSERT_TRUE(vm.Offset8 && vm.Offset8->Data);
    ASSERT_EQ(vm.Offset1.Channel_Show, 0);
    const Peak_Channels_rec& tk = vm.Offset8->Peak_Channels[0];
    ASSERT_TRUE(tk.Spoctena_Data);

    // Every panel is shown by the start-up defaults: the manual-locating panel is a page
    // of the column's page control, filled for a takt with data and no results file.
    ASSERT_TRUE(rucniZamerovaniExistuje());
    QTabWidget* stranky = Komponenty_Plocha.PL_PControl_NeGL_HL;
    const int tab = stranky->indexOf(Komponenty_Plocha.PL_Panel_NeGL[kPanelRucni]);
    ASSERT_GE(tab, 0);
    EXPECT_EQ(stranky->tabText(tab), QStringLiteral("R. zaměř."));
    EXPECT_TRUE(stranky->isTabVisible(tab));
    stranky->setCurrentIndex(tab);
    EXPECT_EQ(sloupec(0), (std::array<QString, 4>{"--", "--", "--", "--"}));
    EXPECT_EQ(R().Amplituda->text(), QStringLiteral("-- dB"));
    EXPECT_EQ(R().Ulozit->text(), QStringLiteral("Připojite soubor VD"));
    EXPECT_FALSE(R().Ulozit->isEnabled());
    EXPECT_EQ(R().Tlacitka[0]->text(), QStringLiteral("X"));
    EXPECT_TRUE(R().Tlacitka[0]->isEnabled());

    // A view of round numbers around the takt's points.
    ASSERT_LT(tk.aMaxX, 80.0f);
    ASSERT_GT(tk.aMinX, -20.0f);
    ASSERT_LT(tk.aMaxY, 30.0f);
    ASSERT_GT(tk.aMinY, -20.0f);
    Window_Data_Rec& w = vm.Offset1;
    w.MINX = -20, w.MAXX = 80, w.MINY = -20, w.MAXY = 30;
    w.MINZ = std::floor(tk.aMinZ) - 5, w.MAXZ = w.MINZ + 100;
    DrawOknoGL();
    pump(50);
    const int Cw = w.Viewport[0][0], Ch = w.Viewport[0][1];
    ASSERT_GT(Cw, 100);
    ASSERT_GT(Ch, 50);

    // X and Y on together; two clicks in C measure both spans.
    R().Tlacitka[0]->click();
    R().Tlacitka[1]->click();
    EXPECT_TRUE(Ovladani_2.Mereni_X && Ovladani_2.Mereni_Y);
    EXPECT_TRUE(akce(48)->isChecked());
    EXPECT_EQ(sloupec(0), (std::array<QString, 4>{"80", "80", "0", "80"}));  // R(79.5) = 80
    klikni(53, 23);             // C bottom-left: X -20, Y 30
    klikni(53 + Cw, 23 + Ch);  // C top-right: X 80, Y -20
    EXPECT_FALSE(cekaNejakyNastroj());
    EXPECT_EQ(sloupec(0), (std::array<QString, 4>{"-20", "80", "100", "30"}));
    EXPECT_EQ(sloupec(1), (std::array<QString, 4>{"30", "-20", "50", "5"}));
    EXPECT_EQ(sloupec(2), (std::array<QString, 4>{"--", "--", "--", "--"}));

    // The toolbar readouts at the C window's bottom-left corner; Z is grey and empty.
    pohni(53, 23);
    auto& P = Komponenty_Plocha.PL_PAN8PA1;
    EXPECT_EQ(P[0]->text(), QStringLiteral("-20,0"));
    EXPECT_EQ(P[1]->text(), QStringLiteral(" 30,0"));
    EXPECT_EQ(P[2]->text(), QString());

    // Over the takt's first point: the status row shows a point of the shown takt.
    const Position& p0 = tk.RE_Position[0];
    const int px = int(std::lround(53 + (p0.X - w.MINX) * Cw / 100.0));
    const int py = int(std::lround(23 + (w.MAXY - p0.Y) * Ch / 50.0));
    pohni(px, py);
    TStavovyRadek* s = Komponenty_Plocha.PL_STAB1;
    EXPECT_TRUE(s->panelText(2).startsWith(QStringLiteral("Pos: "))) << s->panelText(2).toStdString();
    EXPECT_TRUE(s->panelText(2).endsWith(QStringLiteral(" mm")));
    EXPECT_TRUE(s->panelText(3).endsWith(QStringLiteral(" dB"))) << s->panelText(3).toStdString();
    EXPECT_EQ(s->panelText(4), QStringLiteral("Ch: 1"));
    // In the gap between C and D: the empty texts.
    pohni(53 + Cw + 10, 23 + 10);
    EXPECT_EQ(s->panelText(2), QStringLiteral("Pos:"));
    EXPECT_EQ(s->panelText(3), QStringLiteral("Amp:"));
    EXPECT_EQ(s->panelText(4), QStringLiteral("Ch:"));

    // "Maximum": the amplitude tool searches all points (Z is not measured), follows the
    // mouse, and a click freezes the point.
    R().Tlacitka[3]->click();
    EXPECT_TRUE(Ovladani_2.Mereni_Amp_Vse);
    pohni(px, py);
    const auto& o = Ovladani_2;
    EXPECT_EQ(R().Bod[0]->text(), QString::number(std::nearbyint(o.Mereni_Amp_X)));
    EXPECT_NE(R().Bod[0]->text(), QStringLiteral("--"));
    EXPECT_TRUE(R().Amplituda->text().endsWith(QStringLiteral(" dB")));
    klikni(px, py);
    EXPECT_TRUE(o.Mereni_Amp);
    EXPECT_FALSE(o.Mereni_Amp_Vse || o.Mereni_Amp_Max);
    // No results file: the store button offers attaching one, disabled.
    EXPECT_EQ(R().Ulozit->text(), QStringLiteral("Připojite soubor VD"));
    EXPECT_FALSE(R().Ulozit->isEnabled());
    stranky->setCurrentIndex(tab);
    snimek(Komponenty_Plocha.PL_Panel_NeGL_HL[0], "panel");
    snimek(okno_, "window");

    // With results attached, rebuilding the panel (command 23 twice) applies the fill rules:
    // amplitude tool on -> "Ulož zaměření", enabled.
    // Attached results: their indications in the data set and the file's name.
    vm.Offset6.Data = true;
    SOUB_VD.CeleJmeno = QStringLiteral("V.OTP");
    akce(23)->trigger();
    EXPECT_FALSE(rucniZamerovaniExistuje());
    EXPECT_FALSE(akce(23)->isChecked());
    akce(23)->trigger();
    ASSERT_TRUE(rucniZamerovaniExistuje());
    EXPECT_TRUE(akce(23)->isChecked());
    EXPECT_EQ(R().Ulozit->text(), QStringLiteral("Ulož zaměření"));
    EXPECT_TRUE(R().Ulozit->isEnabled());
    EXPECT_EQ(sloupec(0), (std::array<QString, 4>{"-20", "80", "100", "30"}));
    // Switching the tool off: "--" and "Bez indikací", enabled.
    R().Tlacitka[3]->click();
    EXPECT_FALSE(o.Mereni_Amp);
    EXPECT_EQ(R().Bod[0]->text(), QStringLiteral("--"));
    EXPECT_EQ(R().Amplituda->text(), QStringLiteral("-- dB"));
    EXPECT_EQ(R().Ulozit->text(), QStringLiteral("Bez indikací"));
    EXPECT_TRUE(R().Ulozit->isEnabled());

    // The zoom readout of "100% Zoom".
    Nastaveni.Vychozi_Zoom = 0.125f;
    akce(37)->trigger();
    EXPECT_EQ(P[3]->text(), QStringLiteral("12"));

    // Closing: every tool ends; the panel shows the empty state.
    vm.Offset6.Data = false;
    SOUB_VD.CeleJmeno.clear();
    akce(6)->trigger();
    pump(50);
    EXPECT_FALSE(Ovladani_2.Mereni_X);
    EXPECT_EQ(sloupec(0), (std::array<QString, 4>{"--", "--", "--", "--"}));
    EXPECT_EQ(R().Ulozit->text(), QStringLiteral("---"));
    EXPECT_FALSE(R().Ulozit->isEnabled());
    EXPECT_FALSE(akce(48)->isChecked());
    EXPECT_FALSE(kurzorJeKriz());
}

TEST_F(NastrojeVOkne, ReadoutsRestWhileTheirRowIsHiddenOrInTheThreeDView) {
    Odpovedi odpovedi;
    ASSERT_TRUE(gui_test::zapisMP2(cesta("AB1234C.scn"), 2, {0}));
    otevri(cesta("AB1234C.scn"));
    ASSERT_TRUE(aktualniVM().Offset1.Zobraz_Souradnice);
    auto& P = Komponenty_Plocha.PL_PAN8PA1;
    TStavovyRadek* s = Komponenty_Plocha.PL_STAB1;
    pohni(60, 30);  // inside C
    const QString x = P[0]->text();
    EXPECT_FALSE(x.isEmpty());
    // The gap left of C (the axis margin): all three panels grey and empty.
    pohni(40, 30);
    EXPECT_TRUE(P[0]->text().isEmpty());
    EXPECT_TRUE(P[1]->text().isEmpty());
    pohni(60, 30);
    s->setPanelText(2, QStringLiteral("stary"));
    Nastaveni.Panely[7] = false;
    Nastaveni.Panely[8] = false;
    pohni(40, 30);
    EXPECT_EQ(P[0]->text(), x);
    EXPECT_EQ(s->panelText(2), QStringLiteral("stary"));
    Nastaveni.Panely[7] = true;
    Nastaveni.Panely[8] = true;
    Nastaveni.Typ_Zobrazeni = 5;
    pohni(45, 30);
    EXPECT_EQ(P[0]->text(), x);
    EXPECT_EQ(s->panelText(2), QStringLiteral("stary"));
    Nastaveni.Typ_Zobrazeni = 1;
    akce(6)->trigger();
    pump(50);
}

TEST_F(NastrojeVOkne, ColumnLayoutOfTheInformationPanels) {
    // All four shown: the column is 180 wide, the page control below 400 holds the two
    // locating pages.
    QWidget* L = Komponenty_Plocha.PL_Panel_NeGL_HL[0];
    QTabWidget* P = Komponenty_Plocha.PL_PControl_NeGL_HL;
    ASSERT_TRUE(infoPanelExistuje(kPanelAmplituda));
    EXPECT_TRUE(L->isVisible());
    EXPECT_EQ(L->width(), 180);
    EXPECT_EQ(P->geometry().top(), 400);
    EXPECT_EQ(P->width(), 180);
    // Amplituda and Informace off: the page control fills the column.
    akce(21)->trigger();
    akce(22)->trigger();
    pump(20);
    EXPECT_FALSE(infoPanelExistuje(kPanelAmplituda));
    EXPECT_FALSE(infoPanelExistuje(kPanelInformace));
    EXPECT_EQ(P->geometry(), QRect(0, 0, 180, L->height()));
    EXPECT_EQ(P->count(), 2);
    // Only Informace: 100 wide.
    akce(23)->trigger();
    akce(24)->trigger();
    akce(22)->trigger();
    pump(20);
    EXPECT_EQ(L->width(), 100);
    EXPECT_EQ(Komponenty_Plocha.PL_Panel_NeGL[kPanelInformace]->geometry(), QRect(0, 0, 100, L->height()));
    EXPECT_EQ(P->count(), 0);
    // A click on the frame's empty area gives the focus back to the view.
    QWidget* ramec = Komponenty_Plocha.PL_PanelFrame_NeGL[kPanelInformace];
    ASSERT_NE(ramec, nullptr);
    auto* plocha = ramec->findChild<QWidget*>(QStringLiteral("plocha"));
    ASSERT_NE(plocha, nullptr);
    plocha->setFocus();
    QTest::mouseClick(plocha, Qt::LeftButton, Qt::NoModifier, QPoint(50, 300));
    pump(20);
    EXPECT_EQ(okno_->focusWidget(), panel());
    // Back to every panel shown.
    for (int c : {21, 23, 24}) akce(c)->trigger();
    pump(20);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(infoPanelZobrazen(i)) << i;
}

}  // namespace
