// Automatic locating in the real main window: a scan opened, command 56 run on its shown
// takt, the list of "A. zaměř." sorted by maximum, a second start refused while the run
// waits for its report, the double click filling "R. zaměř.", and a takt switch that
// empties the list (also cancelling a run under way).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest/QTest>

#include "evaluation/AutomatickeZamerovaniUnit.h"
#include "mainwindow/PlochaUnit.h"
#include "model/CteNastaveniUnit.h"
#include "model/CteVMUnit.h"
#include "model/TypyUnit.h"
#include "modal_answers.h"
#include "open_road_test_support.h"
#include "platform/RecordGrid.h"
#include "viewtools/InfoPanelyUnit.h"
#include "viewtools/RucniZamerovaniUnit.h"

namespace {

using gui_test::pump;

// The PD choice of the open goes on without a PD file.
void bezPD(gui_test::Modaly& m) {
    m.pak([](QWidget* w) {
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
            if (b->text() == QStringLiteral("Pokračovat bez souboru s PD") && b->isVisible()) b->click();
    });
}

class AutomatickeVOkne : public gui_test::MainWindowSuite {
protected:
    static const Komponenty_AutomatickeZamerovani_Rec& A() { return Komponenty_AutomatickeZamerovani; }
    static QStringList radek(int r) {
        QStringList t;
        for (int c = 0; c < 5; ++c) t << A().Tabulka->table()->cell(r, c);
        return t;
    }
    static void cekejNaKonec() {
        for (int i = 0; i < 3000 && FreeAZamerBezi(); ++i) pump(10);
    }
};

// Takt 0 gets points placed by hand (the rest below the start level): A 60 at X 2,
// B 75 at X 6, then D 80 at (11, 6, 4) founded before C 90 at X 10 and 10.4; with 1 mm
// cells D and C join at D's place. AZ_Indikace: [A, B, DC]; the list: DC, B, A.
void pripravTakt(Peak_Channels_rec& tk) {
    for (uint8_t& a : tk.RE_Amplitude) a = 10;
    const struct {
        double x, y, z;
        uint8_t a;
    } body[] = {{2, 5, 5, 60}, {6, 5, 5, 75}, {10, 5, 5, 90}, {10.4, 5, 5, 90}, {11, 6, 4, 80}};
    ASSERT_GE(tk.RE_Position.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        tk.RE_Position[i] = {body[i].x, body[i].y, body[i].z};
        tk.RE_Amplitude[i] = body[i].a;
    }
    tk.aMinX = tk.aMinY = tk.aMinZ = 0;
    tk.aMaxX = 20, tk.aMaxY = tk.aMaxZ = 10;
}

TEST_F(AutomatickeVOkne, LocateListFlyAndSwitch) {
    gui_test::Modaly modaly;
    bezPD(modaly);
    ASSERT_TRUE(gui_test::zapisMP2(cesta("AB1234C.scn"), 2, {0, 1}));
    otevri(cesta("AB1234C.scn"));
    VM_Rec& vm = aktualniVM();
    ASSERT_TRUE(vm.Offset8 && vm.Offset8->Data);
    ASSERT_EQ(vm.Offset1.Channel_Show, 0);
    Peak_Channels_rec& tk = vm.Offset8->Peak_Channels[0];
    ASSERT_TRUE(tk.Spoctena_Data);
    pripravTakt(tk);
    if (HasFatalFailure()) return;
    vm.Offset4.VM_Channels_Data_Block[0].Angle = 45;
    vm.Offset1.Co_Zobraz = 1;
    Nastaveni.AZ_Urovne = {50, 50};
    Nastaveni.AZ_Vzdalenost = {1, 1, 1};
    Nastaveni.AZ_Objem = {};

    // The panel is a page of the column; before a run the list is empty and disabled.
    ASSERT_TRUE(automatickeZamerovaniExistuje());
    QTabWidget* stranky = Komponenty_Plocha.PL_PControl_NeGL_HL;
    const int tab = stranky->indexOf(Komponenty_Plocha.PL_Panel_NeGL[kPanelAutomaticke]);
    ASSERT_GE(tab, 0);
    EXPECT_EQ(stranky->tabText(tab), QStringLiteral("A. zaměř."));
    stranky->setCurrentIndex(tab);
    EXPECT_EQ(A().Zamerit->text(), QStringLiteral("Atomatické zaměření"));
    EXPECT_TRUE(A().Zamerit->isEnabled());
    EXPECT_FALSE(A().Tabulka->isEnabled());
    EXPECT_EQ(A().Tabulka->table()->rowCount(), 0);
    EXPECT_EQ(A().Ulozit->text(), QStringLiteral("Připojite soubor VD"));
    EXPECT_FALSE(A().Ulozit->isEnabled());

    // The button starts the run; until its report has run here the command is disabled
    // and a second start is refused.
    A().Zamerit->click();
    EXPECT_TRUE(FreeAZamerBezi());
    EXPECT_FALSE(akce(56)->isEnabled());
    EXPECT_FALSE(A().Zamerit->isEnabled());
    EXPECT_FALSE(SpustFreeAZamer(0));
    cekejNaKonec();
    ASSERT_FALSE(FreeAZamerBezi());
    EXPECT_TRUE(akce(56)->isEnabled());
    EXPECT_TRUE(tk.AZ_Zamereno);
    ASSERT_EQ(tk.AZ_N_Indikace, 3);

    // Highest maximum first; TA_ID (hidden) is the index into AZ_Indikace.
    EXPECT_TRUE(A().Tabulka->isEnabled());
    ASSERT_EQ(A().Tabulka->table()->rowCount(), 3);
    EXPECT_TRUE(A().Tabulka->isColumnHidden(0));
    EXPECT_EQ(radek(0), (QStringList{"2", "10", "6", "4", "90"}));  // centres 10.5, 5.5, 4.5
    EXPECT_EQ(radek(1), (QStringList{"1", "6", "5", "5", "75"}));
    EXPECT_EQ(radek(2), (QStringList{"0", "2", "5", "5", "60"}));
    pump(50);
    A().Tabulka->grab().save(QStringLiteral(TEST_OUTPUT_DIR "/auto_locate_list.png"));

    // A double click on the first row: the box into X, Y, Z, the amplitude tool on the
    // first maximum point, "R. zaměř." filled and shown.
    Ovladani_2.Mereni_Poloha_X = true;
    A().Tabulka->setCurrentRecord(0);
    const QRect r = A().Tabulka->visualRect(A().Tabulka->model()->index(0, 1));
    QTest::mouseClick(A().Tabulka->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    QTest::mouseDClick(A().Tabulka->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    pump(50);
    const auto& o = Ovladani_2;
    EXPECT_TRUE(o.Mereni_X && o.Mereni_Y && o.Mereni_Z);
    EXPECT_EQ(o.Mereni_SX1, 10);
    EXPECT_EQ(o.Mereni_SX2, 11);
    EXPECT_EQ(o.Mereni_SZ1, 4);
    EXPECT_FALSE(o.Mereni_Poloha_X);
    EXPECT_TRUE(o.Mereni_Amp && o.Mereni_Amp_Max);
    EXPECT_FALSE(o.Mereni_Amp_Vse);
    EXPECT_EQ(o.Mereni_Max_N_Bod, 2);
    EXPECT_EQ(o.Mereni_Amp_C_Bod, 2u);
    EXPECT_EQ(o.Mereni_Amp_A, 90);
    // The flight ends at the zoom Round(1 / Cw x 100) + 10 = 10 (box 1 mm wide, Cw in the
    // hundreds of pixels), and the readout shows it at once.
    EXPECT_NEAR(vm.Offset1.ZoomH, 0.10f, 1e-4);
    EXPECT_EQ(Komponenty_Plocha.PL_PAN8PA1[3]->text(), QStringLiteral("10"));
    // The found point keeps its present size: that of the other level-90 point (3).
    EXPECT_EQ(o.Mereni_Amp_V_Bod, tk.VE_Bodu[3]);
    EXPECT_EQ(tk.VE_Bodu[2], tk.VE_Bodu[3]);
    const auto& R = Komponenty_RucniZamerovani;
    ASSERT_TRUE(rucniZamerovaniExistuje());
    EXPECT_EQ(stranky->currentWidget(), Komponenty_Plocha.PL_Panel_NeGL[kPanelRucni]);
    const auto sloupec = [&R](int k) {
        return QStringList{R.Konce[size_t(2 * k)]->text(), R.Konce[size_t(2 * k + 1)]->text(),
                           R.Delky[size_t(k)]->text(), R.Stredy[size_t(k)]->text()};
    };
    EXPECT_EQ(sloupec(0), (QStringList{"10", "11", "1", "10"}));
    EXPECT_EQ(sloupec(1), (QStringList{"5", "6", "1", "6"}));
    EXPECT_EQ(sloupec(2), (QStringList{"4", "5", "1", "4"}));
    EXPECT_EQ(R.Bod[0]->text(), QStringLiteral("10"));
    EXPECT_EQ(R.Bod[1]->text(), QStringLiteral("5"));
    EXPECT_EQ(R.Amplituda->text(), QStringLiteral("90 %"));
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(akce(48 + i)->isChecked()) << i;
    pump(80);
    okno_->grab().save(QStringLiteral(TEST_OUTPUT_DIR "/auto_locate_window.png"));

    // A takt switch empties the list; a run started just before it is cancelled and
    // reports nothing, and the command is free again.
    stranky->setCurrentIndex(tab);
    A().Zamerit->click();
    EXPECT_TRUE(FreeAZamerBezi());
    Komponenty_Plocha.PL_SUB3_SUB9ITE[1]->trigger();
    pump(50);
    EXPECT_EQ(vm.Offset1.Channel_Show, 1);
    EXPECT_FALSE(FreeAZamerBezi());
    EXPECT_EQ(A().Tabulka->table()->rowCount(), 0);
    EXPECT_FALSE(A().Tabulka->isEnabled());
    EXPECT_TRUE(akce(56)->isEnabled());
    // A double click on nothing does nothing.
    TabulkaAZDblClick(0);
    EXPECT_EQ(vm.Offset1.Channel_Show, 1);
    okno_->grab().save(QStringLiteral(TEST_OUTPUT_DIR "/auto_locate_switched.png"));
}

TEST(AutoLocateZoom, EndZoomOfTheFlight) {
    // Layout 1 shows C (X across); a layout without a window of X keeps the zoom.
    Window_Data_Rec w;
    w.Viewport = {{{400, 200}, {400, 100}, {100, 200}}};
    w.ZoomH = 0.37f;
    EXPECT_EQ(zoomPreletuAZ(1, w, 0), 10);
    EXPECT_EQ(zoomPreletuAZ(1, w, 10), 12);  // 10 / 400 x 100 = 2.5 -> 2, + 10
    EXPECT_EQ(zoomPreletuAZ(1, w, 14), 14);  // 3.5 -> 4
    EXPECT_EQ(zoomPreletuAZ(2, w, 20), 15);  // B alone: 20 / 400 x 100 = 5
    EXPECT_EQ(zoomPreletuAZ(4, w, 20), 37);  // D alone shows no X
    EXPECT_EQ(zoomPreletuAZ(5, w, 20), 37);
    w.Viewport = {};
    EXPECT_EQ(zoomPreletuAZ(1, w, 10), 37);
}

}  // namespace
