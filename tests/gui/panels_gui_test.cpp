// The amplitude and information panels and the five tool panels in the real main window:
// the legend at several scales, the marker, the information texts, the tool panels under
// their buttons, the apply commands (one recomputation request each, into takts with
// data only), refused input, and the point-size table kept in the settings file.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTableWidget>
#include <QTimer>
#include <QtEndian>
#include <QtTest/QTest>
#include <cstring>

#include "assistive_road.h"
#include "example_pd_files.h"
#include "mainwindow/OknoGLUnit.h"
#include "mainwindow/PlochaUnit.h"
#include "mainwindow/SluzbyUnit.h"
#include "mainwindow/TaktyUnit.h"
#include "mainwindow/VyberPDForm.h"
#include "mainwindow/ZobrazUnit.h"
#include "model/CteNastaveniUnit.h"
#include "model/CteVMUnit.h"
#include "model/InicializaceUnit.h"
#include "model/TypyUnit.h"
#include "modal_answers.h"
#include "open_road_test_support.h"
#include "platform/FloatSpin.h"
#include "platform/MessageDialog.h"
#include "settings/TFormUrovne.h"
#include "viewtools/AmplitudaUnit.h"
#include "viewtools/InfoPanelyUnit.h"
#include "viewtools/InformaceUnit.h"
#include "viewtools/MereniUnit.h"
#include "viewtools/PanelyNastrojuUnit.h"
#include "window_activation.h"
#include "cell_editor.h"

namespace {

using gui_test::pump;

// Closes every modal window and keeps the text of each error dialog; the PD choice goes
// on without a PD file.
class Zpravy : public QObject {
public:
    Zpravy() {
        t_.setInterval(10);
        connect(&t_, &QTimer::timeout, this, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->isVisible()) return;
            for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
                if (b->text() == QStringLiteral("Pokračovat bez souboru s PD") && b->isVisible()) {
                    b->click();
                    return;
                }
            if (auto* d = qobject_cast<TMessageDialog*>(w)) texty.push_back(d->html());
            w->close();
        });
        t_.start();
    }
    std::vector<QString> texty;

private:
    QTimer t_;
};

// Counts the recomputation requests and passes them on.
struct PocitadloPozadavku {
    std::function<void(bool, int, bool)> puvodni = Sluzby.SpustPocitejData;
    struct Volani {
        bool vse;
        int takt;
        bool polohy, amplitudy, body, oblasti;
    };
    std::vector<Volani> volani;
    PocitadloPozadavku() {
        Sluzby.SpustPocitejData = [this](bool vse, int takt, bool pocatek) {
            volani.push_back({vse, takt, Stav_VM.Pocitej_Polohy, Stav_VM.Pocitej_Amplitudy, Stav_VM.Pocitej_Body,
                              Stav_VM.Pocitej_Oblasti});
            puvodni(vse, takt, pocatek);
        };
    }
    ~PocitadloPozadavku() { Sluzby.SpustPocitejData = puvodni; }
};

class PanelyVOkne : public gui_test::MainWindowSuite {
protected:
    void SetUp() override {
        MainWindowSuite::SetUp();
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    }
    void TearDown() override {
        QLocale::setDefault(QLocale::c());
        MainWindowSuite::TearDown();
    }
    static void snimek(QWidget* w, const QString& jmeno) {
        pump(60);
        w->grab().save(QStringLiteral(TEST_OUTPUT_DIR "/panels_%1.png").arg(jmeno));
    }
    // A scan of three takts with peaks on takts 1 and 3.
    void otevriTriTakty() {
        ASSERT_TRUE(gui_test::zapisMP2(cesta("TR0001A.scn"), 3, {0, 2}));
        otevri(cesta("TR0001A.scn"));
        ASSERT_TRUE(aktualniVM().Offset8 && aktualniVM().Offset8->Data);
        ASSERT_EQ(aktualniVM().Offset1.Channel_Show, 0);
    }
    static Peak_Channels_rec& takt(int i) { return aktualniVM().Offset8->Peak_Channels[size_t(i)]; }
    static int pocetViditelnych(const std::vector<QWidget*>& v) {
        int n = 0;
        for (QWidget* w : v) n += !w->isHidden();
        return n;
    }
    static QString informace(int i) { return Komponenty_Informace.Popisky[size_t(2 * i)]->text(); }
    // Drops panel k down with its toolbar button.
    static QWidget* rozbal(int k) {
        TRozbalovaciTlacitko* b = Komponenty_Plocha.PL_Button_NeGL_HL_TMS[size_t(k)];
        if (!b->isChecked()) b->click();
        pump(30);
        return panelNastroje(k);
    }
    static void sbal(int k) {
        TRozbalovaciTlacitko* b = Komponenty_Plocha.PL_Button_NeGL_HL_TMS[size_t(k)];
        if (b->isChecked()) b->click();
        pump(30);
    }
    static void nastavJednotku(int j) {
        for (int i = 0; i < 3 && aktualniVM().Offset1.Co_Zobraz != j; ++i) Komponenty_Amplituda.Jednotka->click();
        ASSERT_EQ(aktualniVM().Offset1.Co_Zobraz, j);
    }
};

TEST_F(PanelyVOkne, LegendAtFourScalesAndTheMarker) {
    const auto& A = Komponenty_Amplituda;
    ASSERT_TRUE(infoPanelZobrazen(kPanelAmplituda));
    ASSERT_TRUE(A.Posuvnik);
    Window_Data_Rec& w = aktualniVM().Offset1;
    // Start-up state.
    EXPECT_EQ(A.Jednotka->text(), QStringLiteral("[dB]"));
    EXPECT_EQ(A.Meritko->text(), QStringLiteral("1 : 1"));
    EXPECT_FALSE(A.Mensi->isEnabled());
    EXPECT_TRUE(A.Vetsi->isEnabled());
    EXPECT_EQ(A.Posuvnik->minimum(), 1);
    EXPECT_EQ(A.Posuvnik->maximum(), 100);
    EXPECT_EQ(A.Posuvnik->value(), 100);
    EXPECT_EQ(w.MINAMPLITUDA, 1);
    EXPECT_EQ(pocetViditelnych(A.Prouzky), 100);
    EXPECT_EQ(A.Prouzky[0]->y(), 376);
    EXPECT_EQ(A.Prouzky[99]->y(), 79);
    // Built at start-up, before the test's locale: compare the digits only.
    EXPECT_EQ(A.Popisky[0]->text().replace(QLatin1Char(','), QLatin1Char('.')),
              QString::asprintf("%2.1f", double(Urovne.dB[0])));
    QWidget* panel = Komponenty_Plocha.PL_Panel_NeGL[kPanelAmplituda];
    snimek(panel, QStringLiteral("legend_scale_1"));

    // The track bar at scale 1: minimum 23 is position 78, the marker at 299.
    nastavJednotku(1);
    A.Posuvnik->setValue(78);
    pump(10);
    EXPECT_EQ(w.MINAMPLITUDA, 23);
    EXPECT_FALSE(A.Znacka->isHidden());
    EXPECT_EQ(A.Znacka->y(), 299);
    EXPECT_EQ(A.ZnackaText->text(), QStringLiteral("23"));

    // Scale 1 -> 5 with the minimum 23: 20 at position 16.
    for (int i = 0; i < 3; ++i) A.Vetsi->click();
    EXPECT_EQ(w.Meritko_Amplitudy, 5);
    EXPECT_EQ(A.Meritko->text(), QStringLiteral("1 : 5"));
    EXPECT_EQ(w.MINAMPLITUDA, 20);
    EXPECT_EQ(A.Posuvnik->value(), 16);
    EXPECT_EQ(pocetViditelnych(A.Prouzky), 21);
    int popisku = 0;
    for (QLabel* l : A.Popisky) popisku += !l->isHidden();
    EXPECT_EQ(popisku, 11);
    snimek(panel, QStringLiteral("legend_scale_5"));

    // A wheel step of the view sets 23: the bar follows without its handler, the marker shows 23.
    w.MINAMPLITUDA = 23;
    SluzbyNastroju.ZmenMinAmplitudu();
    EXPECT_EQ(w.MINAMPLITUDA, 23);
    EXPECT_EQ(A.Posuvnik->value(), 16);
    EXPECT_EQ(A.Znacka->y(), 295);
    EXPECT_EQ(A.ZnackaText->text(), QStringLiteral("23"));
    // Each change restarts the 500 ms countdown; the marker goes after the last. A countdown
    // far from its end stands for an earlier change: the next change starts it again at 500.
    EXPECT_TRUE(A.Casovac->isActive());
    EXPECT_EQ(A.Casovac->interval(), 500);
    A.Casovac->start(3600000);
    SluzbyNastroju.ZmenMinAmplitudu();
    EXPECT_TRUE(A.Casovac->isActive());
    EXPECT_EQ(A.Casovac->interval(), 500);
    // A coarse timer may be set to fire up to 5 % late: at most 525 ms, far below the hour.
    EXPECT_LE(A.Casovac->remainingTime(), 525);
    EXPECT_FALSE(A.Znacka->isHidden());
    EXPECT_FALSE(A.ZnackaText->isHidden());
    // The marker stays until the countdown runs out, then goes with its text.
    for (int i = 0; i < 1000 && A.Casovac->isActive(); ++i) {
        EXPECT_FALSE(A.Znacka->isHidden());
        pump(10);
    }
    EXPECT_FALSE(A.Casovac->isActive());
    EXPECT_TRUE(A.Znacka->isHidden());
    EXPECT_TRUE(A.ZnackaText->isHidden());

    for (int i = 0; i < 2; ++i) A.Vetsi->click();
    EXPECT_EQ(w.Meritko_Amplitudy, 20);
    EXPECT_EQ(pocetViditelnych(A.Prouzky), 6);
    snimek(panel, QStringLiteral("legend_scale_20"));
    // Hiding and showing the panel at scale 20 rebuilds six bars and six labels only.
    spustAkci(21, nullptr);
    EXPECT_FALSE(infoPanelExistuje(kPanelAmplituda));
    spustAkci(21, nullptr);
    ASSERT_TRUE(infoPanelZobrazen(kPanelAmplituda));
    EXPECT_EQ(pocetViditelnych(A.Prouzky), 6);
    popisku = 0;
    for (QLabel* l : A.Popisky) popisku += !l->isHidden();
    EXPECT_EQ(popisku, 6);

    for (int i = 0; i < 2; ++i) A.Vetsi->click();
    EXPECT_EQ(w.Meritko_Amplitudy, 50);
    EXPECT_FALSE(A.Vetsi->isEnabled());
    EXPECT_EQ(pocetViditelnych(A.Prouzky), 3);
    snimek(Komponenty_Plocha.PL_Panel_NeGL[kPanelAmplituda], QStringLiteral("legend_scale_50"));

    // Back to scale 1 and the dB unit for the other tests.
    for (int i = 0; i < 7; ++i) A.Mensi->click();
    EXPECT_EQ(w.Meritko_Amplitudy, 1);
    EXPECT_FALSE(A.Mensi->isEnabled());
    nastavJednotku(2);
    w.MINAMPLITUDA = 1;
    SluzbyNastroju.ZmenMinAmplitudu();
}

TEST_F(PanelyVOkne, InformationPanelFollowsTheTakt) {
    Zpravy zpravy;
    ASSERT_TRUE(infoPanelZobrazen(kPanelInformace));
    otevriTriTakty();
    takt(0).Coordation_x = 5;
    takt(0).Coordation_y = -5;
    takt(0).Difference_gain = 2.5f;
    VyberTaktClick(Komponenty_Plocha.PL_SUB3_SUB9ITE[0]);
    pump(30);
    const VM_Header_Rec& h = aktualniVM().Offset4;
    EXPECT_EQ(informace(0), h.Name_npp);
    EXPECT_EQ(informace(1), h.Num_scan);
    EXPECT_EQ(informace(6), QStringLiteral("+5"));
    EXPECT_EQ(informace(7), QStringLiteral("-5"));
    EXPECT_EQ(informace(8), QStringLiteral("0"));
    EXPECT_EQ(informace(9), QStringLiteral("+  2,5"));
    EXPECT_TRUE(informace(3).endsWith(QStringLiteral("°")));
    snimek(Komponenty_Plocha.PL_Panel_NeGL[kPanelInformace], QStringLiteral("information"));
    // Each caption ends before the value beside it starts (the positions are fixed
    // pixels, laid out for Arial's widths).
    for (size_t c : {1, 3, 5, 7, 11, 13, 15, 17}) {
        const QLabel* popis = Komponenty_Informace.Popisky[c];
        const QLabel* hodnota = Komponenty_Informace.Popisky[c + 1];
        EXPECT_LT(popis->x() + popis->fontMetrics().horizontalAdvance(popis->text()), hodnota->x()) << popis->text().toStdString();
    }

    // A takt without data: its probe and "--" for the corrections.
    VyberTaktClick(Komponenty_Plocha.PL_SUB3_SUB9ITE[1]);
    pump(30);
    for (int i = 6; i < 10; ++i) EXPECT_EQ(informace(i), QStringLiteral("--"));
    VyberTaktClick(Komponenty_Plocha.PL_SUB3_SUB9ITE[0]);
    takt(0).Coordation_x = takt(0).Coordation_y = 0;
    takt(0).Difference_gain = 0;
    VyberTaktClick(Komponenty_Plocha.PL_SUB3_SUB9ITE[0]);
    pump(30);
}

// A PD file names its own scan. Its merge, on the open road or by "Parametry PD", puts its
// scan number and orientation in place of the ones the scan's file name gave, and the
// panel shows the merged ones.
TEST_F(PanelyVOkne, InformationPanelShowsTheScanOfTheMergedPdFile) {
    gui_test::Modaly m;
    ASSERT_TRUE(infoPanelZobrazen(kPanelInformace));
    ASSERT_TRUE(gui_test::zapisMP2(cesta("SK0101A.scn"), 4, {0, 1, 2, 3}));
    // The example pair of scan 0202 / B, its fixed-width file under the name that scan
    // 0101 / A expects (PD0101.A), so that the choice preselects it.
    ASSERT_TRUE(fx::writeExamplePdFiles(data_.path(), QStringLiteral("SK0202B.scn")));
    ASSERT_TRUE(QFile::rename(cesta("PD0202.B"), cesta("PD0101.A")));
    m.pak([](QWidget* w) { gui_test::Modaly::klikni(w, QStringLiteral("Otevřít soubor s PD skenem TORV")); });
    otevri(cesta("SK0101A.scn"));
    EXPECT_EQ(m.videno, QStringList{"volba PD: Otevřít soubor parametrů"}) << m.videno.join(" | ").toStdString();
    EXPECT_EQ(aktualniVM().Offset0.NAME_PD, QStringLiteral("PD0101.A"));
    EXPECT_EQ(SPUB_PROG.CeleSken, QStringLiteral("0101"));
    EXPECT_EQ(aktualniVM().Offset4.Num_scan.toStdString(), "0202");
    EXPECT_EQ(informace(1).toStdString(), "0202");
    EXPECT_EQ(informace(2).toStdString(), "B");
    EXPECT_EQ(informace(0), aktualniVM().Offset4.Name_npp);
    snimek(Komponenty_Plocha.PL_Panel_NeGL[kPanelInformace], QStringLiteral("information_merged_pd"));

    // "Parametry PD" with the XML file of scan 0303 / C.
    ASSERT_TRUE(fx::writeExamplePdFiles(data_.path(), QStringLiteral("SK0303C.scn")));
    m.videno.clear();
    m.pak([](QWidget* w) {
        auto* d = qobject_cast<TFormVyberPD*>(w);
        ASSERT_NE(d, nullptr);
        for (int i = 0; i < d->Seznamy[1]->count(); ++i)
            if (d->Seznamy[1]->item(i)->text() == QStringLiteral("PD0303_C.xml")) d->Seznamy[1]->setCurrentIndex(i);
        ASSERT_EQ(d->Seznamy[1]->currentText(), QStringLiteral("PD0303_C.xml"));
        ASSERT_EQ(d->Seznamy[2]->currentText(), QStringLiteral("0303.C"));
        gui_test::Modaly::klikni(w, QStringLiteral("Otevřít soubor s PD skenem PVZ"));
    });
    akce(7)->trigger();
    CekejNaPocitejData();
    pump(100);
    EXPECT_EQ(m.videno, QStringList{"volba PD: Otevřít soubor parametrů"}) << m.videno.join(" | ").toStdString();
    EXPECT_EQ(aktualniVM().Offset0.NAME_PD, QStringLiteral("PD0303_C.xml"));
    EXPECT_EQ(aktualniVM().Offset4.Num_scan.toStdString(), "0303");
    EXPECT_EQ(informace(1).toStdString(), "0303");
    EXPECT_EQ(informace(2).toStdString(), "C");
    EXPECT_FALSE(m.zbyva());
}

TEST_F(PanelyVOkne, ToolPanelsDropUnderTheirButtons) {
    Zpravy zpravy;
    otevriTriTakty();
    QWidget* lista = Komponenty_Plocha.PL_Panel_NeGL_HL[1];
    ASSERT_TRUE(lista->isVisible());
    const QSize rozmery[5] = {{120, 150}, {140, 240}, {140, 155}, {140, 155}, {210, 575}};
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        TRozbalovaciTlacitko* b = Komponenty_Plocha.PL_Button_NeGL_HL_TMS[size_t(k)];
        ASSERT_TRUE(b->isVisible());
        EXPECT_TRUE(b->ShowDropDown);
        QWidget* p = rozbal(k);
        ASSERT_TRUE(p);
        EXPECT_TRUE(p->isVisible());
        EXPECT_FALSE(b->ShowDropDown);
        EXPECT_EQ(p->x(), lista->x() + b->x() + (k == 0 ? 5 : -5));
        EXPECT_EQ(p->y(), lista->y() + lista->height() - 4);
        // The point-size panel in dB takes its width from the number of distinct values.
        if (k != 4) EXPECT_EQ(p->size(), rozmery[k]);
        else EXPECT_EQ(p->height(), 575);
        snimek(okno_, QStringLiteral("tool_panel_%1").arg(k));
        sbal(k);
        EXPECT_FALSE(p->isVisible());
        EXPECT_TRUE(b->ShowDropDown);
    }
    // "Zobrazit" frees a panel and builds it again with its takt list at item 0.
    spustAkci(26, nullptr);
    EXPECT_FALSE(panelNastroje(1));
    EXPECT_FALSE(Nastaveni.Panely[14]);
    EXPECT_FALSE(Komponenty_Nastroje.PosunX);
    spustAkci(26, nullptr);
    ASSERT_TRUE(panelNastroje(1));
    EXPECT_TRUE(Komponenty_Nastroje.PosunTakty->item(0)->isSelected());
    EXPECT_TRUE(akce(26)->isChecked());
}

TEST_F(PanelyVOkne, ApplyWritesTaktsWithDataAndAsksOnce) {
    Zpravy zpravy;
    otevriTriTakty();
    auto& K = Komponenty_Nastroje;
    takt(1).Coordation_x = 33;  // a takt without data keeps its value

    // Shift for all takts.
    rozbal(1);
    K.PosunTakty->setCurrentRow(0);
    K.PosunX->setText(QStringLiteral("7"));
    K.PosunY->setText(QStringLiteral("-7"));
    {
        PocitadloPozadavku p;
        K.PosunProved->click();
        ASSERT_EQ(p.volani.size(), 1u);
        EXPECT_TRUE(p.volani[0].vse);
        EXPECT_EQ(p.volani[0].takt, 0);
        EXPECT_TRUE(p.volani[0].polohy);
        EXPECT_FALSE(p.volani[0].amplitudy);
        EXPECT_FALSE(p.volani[0].body);
        EXPECT_TRUE(p.volani[0].oblasti);
        CekejNaPocitejData();
        pump(50);
    }
    for (int i : {0, 2}) {
        EXPECT_EQ(takt(i).Coordation_x, 7);
        EXPECT_EQ(takt(i).Coordation_y, -7);
    }
    EXPECT_EQ(takt(1).Coordation_x, 33);
    EXPECT_EQ(takt(1).Coordation_y, 0);
    EXPECT_EQ(informace(6), QStringLiteral("+7"));
    EXPECT_EQ(informace(7), QStringLiteral("-7"));

    // A bad Y is refused by its box, which keeps -7: the shown takt gets what the boxes show.
    K.PosunTakty->setCurrentRow(1);
    K.PosunX->setText(QStringLiteral("12"));
    K.PosunY->setText(QStringLiteral("abc"));
    EXPECT_EQ(K.PosunY->text(), QStringLiteral("-7"));
    {
        PocitadloPozadavku p;
        K.PosunProved->click();
        EXPECT_EQ(p.volani.size(), 1u);
        CekejNaPocitejData();
        pump(50);
    }
    EXPECT_EQ(takt(0).Coordation_x, 12);
    EXPECT_EQ(takt(0).Coordation_y, -7);
    EXPECT_EQ(takt(2).Coordation_x, 7);
    EXPECT_TRUE(zpravy.texty.empty());
    EXPECT_TRUE(K.PosunProved->isEnabled());
    sbal(1);

    // Backlash for the shown takt only.
    rozbal(2);
    K.VuleTakty->setCurrentRow(1);
    K.Vule->setText(QStringLiteral("3"));
    {
        PocitadloPozadavku p;
        K.VuleProved->click();
        ASSERT_EQ(p.volani.size(), 1u);
        EXPECT_FALSE(p.volani[0].vse);
        EXPECT_EQ(p.volani[0].takt, 0);
        EXPECT_TRUE(p.volani[0].polohy);
        CekejNaPocitejData();
        pump(50);
    }
    EXPECT_EQ(takt(0).Composition_falsity, 3);
    EXPECT_EQ(takt(2).Composition_falsity, 0);
    EXPECT_EQ(informace(8), QStringLiteral("+3"));
    sbal(2);

    // Gain: "abc" refused (never a silent -40 dB), then 1,5 dB for the shown takt.
    rozbal(3);
    K.ZesileniTakty->clearSelection();
    // "abc" is refused whole as it comes: the box keeps the number it held.
    const QString drzeno = K.Zesileni->text();
    K.Zesileni->setText(QStringLiteral("abc"));
    EXPECT_EQ(K.Zesileni->text(), drzeno);
    EXPECT_EQ(takt(0).Difference_gain, 0.0f);
    K.Zesileni->setText(QStringLiteral("1,5"));
    {
        PocitadloPozadavku p;
        K.ZesileniProved->click();
        ASSERT_EQ(p.volani.size(), 1u);
        EXPECT_FALSE(p.volani[0].vse);
        EXPECT_FALSE(p.volani[0].polohy);
        EXPECT_TRUE(p.volani[0].amplitudy);
        EXPECT_TRUE(p.volani[0].oblasti);
        CekejNaPocitejData();
        pump(50);
    }
    EXPECT_EQ(takt(0).Difference_gain, 1.5f);
    EXPECT_EQ(takt(2).Difference_gain, 0.0f);
    EXPECT_EQ(informace(9), QStringLiteral("+  1,5"));
    sbal(3);

    // "Zaměř" X with a stored shift on the shown takt: cleared with one request, the tool on.
    rozbal(1);
    K.PosunTakty->setCurrentRow(1);
    {
        PocitadloPozadavku p;
        K.ZamerX->click();
        EXPECT_EQ(p.volani.size(), 1u);
        CekejNaPocitejData();
        pump(50);
    }
    EXPECT_EQ(takt(0).Coordation_x, 0);
    EXPECT_EQ(takt(2).Coordation_x, 7);
    EXPECT_TRUE(Ovladani_2.Mereni_Poloha_X);
    EXPECT_TRUE(K.ZamerX->isChecked());
    EXPECT_TRUE(kurzorJeKriz());
    EXPECT_EQ(K.PosunX->text(), QStringLiteral("0"));
    // Pressed again: the tool ends, no further request (nothing left to clear).
    {
        PocitadloPozadavku p;
        K.ZamerX->click();
        EXPECT_TRUE(p.volani.empty());
    }
    EXPECT_FALSE(Ovladani_2.Mereni_Poloha_X);
    EXPECT_FALSE(K.ZamerX->isChecked());
    EXPECT_FALSE(kurzorJeKriz());
    sbal(1);

    // Jump: a bad Z is refused by its box, which keeps 0; the view flies there and the
    // button is usable again.
    rozbal(0);
    K.JdiNa[0]->setText(QStringLiteral("10"));
    K.JdiNa[1]->setText(QStringLiteral("5"));
    K.JdiNa[2]->setText(QStringLiteral("z"));
    EXPECT_EQ(K.JdiNa[2]->text(), QStringLiteral("0"));
    K.JdiNaProved->click();
    pump(100);
    const Window_Data_Rec& w = aktualniVM().Offset1;
    EXPECT_NEAR((w.MINX + w.MAXX) / 2, 10, 10);
    EXPECT_NEAR((w.MINZ + w.MAXZ) / 2, 0, 5);
    EXPECT_TRUE(K.JdiNaProved->isEnabled());
    EXPECT_TRUE(zpravy.texty.empty());
    sbal(0);
}

// "Jdi na" flies to the typed point and ends at the zoom 10; the zoom readout shows it at
// once, without waiting for a key.
TEST_F(PanelyVOkne, JumpEndsWithTheZoomReadoutAtTheNewZoom) {
    Zpravy zpravy;
    otevriTriTakty();
    auto& K = Komponenty_Nastroje;
    QLabel* ctecka = Komponenty_Plocha.PL_PAN8PA1[3];
    ASSERT_TRUE(ctecka);
    EXPECT_EQ(ctecka->text(), QStringLiteral("100"));  // the settings' default zoom 1
    rozbal(0);
    K.JdiNa[0]->setText(QStringLiteral("100"));
    K.JdiNa[1]->setText(QStringLiteral("50"));
    K.JdiNa[2]->setText(QStringLiteral("0"));
    K.JdiNaProved->click();
    pump(50);
    EXPECT_NEAR(aktualniVM().Offset1.ZoomH, 0.10f, 1e-4);
    EXPECT_EQ(ctecka->text(), QStringLiteral("10"));
    EXPECT_EQ(Komponenty_Plocha.PL_PAN8UD1->value(), 10);
    sbal(0);
}

TEST_F(PanelyVOkne, PointSizesAndTheSettingsFile) {
    Zpravy zpravy;
    otevriTriTakty();
    auto& K = Komponenty_Nastroje;
    const Window_Data_Rec& w = aktualniVM().Offset1;

    // In %: row 3 of grid 2 is level 28.
    nastavJednotku(1);
    QWidget* p = rozbal(4);
    EXPECT_EQ(p->width(), 410);
    QTableWidget* g2 = K.Velikosti[1];
    ASSERT_TRUE(g2->isVisible());
    EXPECT_EQ(g2->horizontalHeaderItem(0)->text(), QStringLiteral("%"));
    const float pred27 = Nastaveni.Velikost_Bodu[27];
    gui_test::otevriF2(g2, 2, 1);
    TFloatSpinEdit* e2 = K.EditoryVelikosti[1];
    ASSERT_TRUE(e2->isVisible());
    e2->setText(QStringLiteral("4,5"));
    EXPECT_EQ(Nastaveni.Velikost_Bodu[28], 4.5f);
    EXPECT_EQ(Nastaveni.Velikost_Bodu[27], pred27);
    QTest::keyClick(e2, Qt::Key_Return);
    pump(150);
    EXPECT_FALSE(e2->isVisible());
    EXPECT_EQ(g2->item(2, 1)->text(), QStringLiteral("4,5"));
    snimek(p, QStringLiteral("point_sizes_percent"));

    // Refused text: refused whole as it comes, the editor shows the row's size again and
    // the row keeps it.
    gui_test::otevriF2(g2, 3, 1);
    ASSERT_TRUE(e2->isVisible());
    const float pred29 = Nastaveni.Velikost_Bodu[29];
    const QString drzeno = e2->text();
    e2->setText(QStringLiteral("x"));
    EXPECT_EQ(e2->text(), drzeno);
    QTest::keyClick(e2, Qt::Key_Return);
    pump(150);
    EXPECT_EQ(Nastaveni.Velikost_Bodu[29], pred29);

    // The unit changes while the panel is open: the table refills in dB.
    nastavJednotku(2);
    EXPECT_EQ(K.JednotkaVelikosti, 2);
    EXPECT_EQ(K.Velikosti[0]->horizontalHeaderItem(0)->text(), QStringLiteral("dB"));
    EXPECT_EQ(p->width(), w.N_Pole_dB <= 49 ? 210 : w.N_Pole_dB <= 74 ? 310 : 410);
    EXPECT_EQ(K.Velikosti[0]->rowCount(), std::min<int>(26, w.N_Pole_dB));
    // A group row sets every level of its dB value (the default levels may have none; the
    // headless test covers the group rule with its own tables).
    int j = -1;
    for (int i = 0; i < w.N_Pole_dB; ++i)
        if (w.N_Pole_Am_dB[size_t(i)] > 1) {
            j = i;
            break;
        }
    if (j >= 0) {
        const int t = j <= 25 ? 0 : j <= 50 ? 1 : j <= 75 ? 2 : 3;
        const int r = t == 0 ? j : j - 26 - 25 * (t - 1);
        gui_test::otevriF2(K.Velikosti[size_t(t)], r, 1);
        ASSERT_TRUE(K.EditoryVelikosti[size_t(t)]->isVisible());
        K.EditoryVelikosti[size_t(t)]->setText(QStringLiteral("7"));
        for (size_t i = 0; i < w.N_Pole_Am_dB[size_t(j)]; ++i)
            EXPECT_EQ(Nastaveni.Velikost_Bodu[w.A_Pole_Am_dB[size_t(j)][i]], 7.0f);
        QTest::keyClick(K.EditoryVelikosti[size_t(t)], Qt::Key_Return);
        pump(50);
    }

    // "Základní velikost bodů" puts the base size into all 100.
    Nastaveni.Velikost_Bodu[0] = 3.0f;
    nastavJednotku(1);
    K.ZakladniVelikost->click();
    pump(150);
    for (size_t L = 1; L <= 100; ++L) ASSERT_EQ(Nastaveni.Velikost_Bodu[L], 3.0f) << L;
    for (QTableWidget* g : K.Velikosti)
        for (int r = 0; r < g->rowCount(); ++r) ASSERT_EQ(g->item(r, 1)->text(), QStringLiteral("3"));
    Nastaveni.Velikost_Bodu[28] = 4.5f;
    Nastaveni.Velikost_Bodu[0] = 2.0f;
    sbal(4);
    nastavJednotku(2);
}

// A size cell stores what it shows. A typed size is rounded to one decimal as typed, half
// away from zero (2,25 is 2,3; the binary value of 2.25 rounded half to even gave a cell of
// 2,2 over a stored 2.25), at once and when the edit ends. A size from the settings file
// with more decimals is shown whole and kept by an edit that changes nothing.
TEST_F(PanelyVOkne, PointSizeCellStoresWhatItShows) {
    Zpravy zpravy;
    otevriTriTakty();
    auto& K = Komponenty_Nastroje;
    nastavJednotku(1);
    // Rows 3 and 4 of grid 2: levels 28 and 29.
    Nastaveni.Velikost_Bodu[28] = 1.0f;
    Nastaveni.Velikost_Bodu[29] = 2.25f;
    rozbal(4);
    QTableWidget* g2 = K.Velikosti[1];
    TFloatSpinEdit* e2 = K.EditoryVelikosti[1];
    ASSERT_TRUE(g2->isVisible());
    EXPECT_EQ(g2->item(2, 1)->text(), QStringLiteral("1"));
    EXPECT_EQ(g2->item(3, 1)->text(), QStringLiteral("2,25"));
    auto otevriBunku = [&](int r) {
        gui_test::otevriF2(g2, r, 1);
        ASSERT_TRUE(e2->isVisible());
    };
    // The size from the file: kept by an edit that leaves or types again what it shows.
    for (const char* psano : {"", "2,25"}) {
        SCOPED_TRACE(psano);
        otevriBunku(3);
        EXPECT_EQ(e2->text(), QStringLiteral("2,25"));
        if (*psano) {
            e2->selectAll();
            QTest::keyClicks(e2, QString::fromLatin1(psano));
        }
        QTest::keyClick(e2, Qt::Key_Return);
        pump(150);
        EXPECT_EQ(g2->item(3, 1)->text(), QStringLiteral("2,25"));
        EXPECT_EQ(Nastaveni.Velikost_Bodu[29], 2.25f);
    }

    const struct {
        const char* psano;
        const char* bunka;
        float ulozeno;
    } pripady[] = {
        {"2,25", "2,3", 2.3f},  {"2,35", "2,4", 2.4f},  {"0,05", "0,1", 0.1f},
        {"4,5", "4,5", 4.5f},   {"7", "7", 7.0f},       {"49,96", "50", 50.0f},
        {"0,04", "0", 0.0f},    {"1.25", "1,3", 1.3f},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.psano);
        otevriBunku(2);
        e2->selectAll();
        QTest::keyClicks(e2, QString::fromLatin1(p.psano));
        EXPECT_EQ(Nastaveni.Velikost_Bodu[28], p.ulozeno);
        QTest::keyClick(e2, Qt::Key_Return);
        pump(150);
        EXPECT_FALSE(e2->isVisible());
        EXPECT_EQ(g2->item(2, 1)->text(), QString::fromLatin1(p.bunka));
        EXPECT_EQ(Nastaveni.Velikost_Bodu[28], p.ulozeno);
        EXPECT_EQ(Nastaveni.Velikost_Bodu[29], 2.25f);
    }
}

// Moving through the sizes edits nothing: Right onto a size and Down from it open no editor
// and change no size. F2 opens it; Down in it ends the entry (the typed size stored) and
// moves to the next level, whose size stays; Up in an untouched editor steps nothing.
TEST_F(PanelyVOkne, PointSizeGridMovesWithoutEditing) {
    Zpravy zpravy;
    otevriTriTakty();
    auto& K = Komponenty_Nastroje;
    nastavJednotku(1);
    // Rows 3 and 4 of grid 2: levels 28 and 29.
    Nastaveni.Velikost_Bodu[28] = 4.0f;
    Nastaveni.Velikost_Bodu[29] = 2.0f;
    rozbal(4);
    QTableWidget* g2 = K.Velikosti[1];
    TFloatSpinEdit* e2 = K.EditoryVelikosti[1];
    ASSERT_TRUE(g2->isVisible());
    ASSERT_EQ(g2->item(2, 1)->text(), QStringLiteral("4"));
    g2->setFocus();
    g2->setCurrentCell(2, 0);
    QTest::keyClick(g2, Qt::Key_Right);
    EXPECT_EQ(g2->currentColumn(), 1);
    EXPECT_FALSE(e2->isVisible());
    // Where the keyboard is (an editor opened by moving would have it).
    QWidget* f = QApplication::focusWidget();
    QTest::keyClick(f ? f : g2, Qt::Key_Down);
    pump(150);
    EXPECT_EQ(g2->currentRow(), 3);
    EXPECT_FALSE(e2->isVisible());
    EXPECT_EQ(Nastaveni.Velikost_Bodu[28], 4.0f);
    EXPECT_EQ(Nastaveni.Velikost_Bodu[29], 2.0f);
    EXPECT_EQ(g2->item(2, 1)->text(), QStringLiteral("4"));

    g2->setCurrentCell(2, 1);
    QTest::keyClick(g2, Qt::Key_F2);
    ASSERT_TRUE(e2->isVisible());
    QTest::keyClicks(e2, QStringLiteral("3,5"));
    QTest::keyClick(e2, Qt::Key_Down);
    pump(150);
    EXPECT_FALSE(e2->isVisible());
    EXPECT_EQ(g2->currentRow(), 3);
    EXPECT_EQ(Nastaveni.Velikost_Bodu[28], 3.5f);
    EXPECT_EQ(g2->item(2, 1)->text(), QStringLiteral("3,5"));
    EXPECT_EQ(Nastaveni.Velikost_Bodu[29], 2.0f);

    QTest::keyClick(g2, Qt::Key_F2);
    ASSERT_TRUE(e2->isVisible());
    QTest::keyClick(e2, Qt::Key_Up);
    pump(150);
    EXPECT_FALSE(e2->isVisible());
    EXPECT_EQ(Nastaveni.Velikost_Bodu[29], 2.0f);
    EXPECT_EQ(g2->item(3, 1)->text(), QStringLiteral("2"));
    EXPECT_EQ(g2->currentRow(), 2);
}

// Last: an edit in the table, then "Konec" writes the settings; the sizes are in the
// 622-byte file. (Self-contained: ctest runs each test in a program of its own.)
TEST_F(PanelyVOkne, KonecKeepsThePointSizes) {
    Zpravy zpravy;
    otevriTriTakty();
    auto& K = Komponenty_Nastroje;
    nastavJednotku(1);
    rozbal(4);
    Nastaveni.Velikost_Bodu[0] = 2.0f;
    Nastaveni.Velikost_Bodu[27] = 3.0f;
    gui_test::otevriF2(K.Velikosti[1], 2, 1);
    ASSERT_TRUE(K.EditoryVelikosti[1]->isVisible());
    K.EditoryVelikosti[1]->setText(QStringLiteral("4,5"));
    QTest::keyClick(K.EditoryVelikosti[1], Qt::Key_Return);
    pump(50);
    int konec = -1;
    for (int n = 0; n < prikazy::kPocetAkci; ++n)
        if (akce(n) && akce(n)->text() == QStringLiteral("Konec")) konec = n;
    ASSERT_GE(konec, 0);
    spustAkci(konec, nullptr);
    pump(100);
    QFile f(QDir::current().filePath(QStringLiteral("Vidometr.ini")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    ASSERT_EQ(b.size(), 622);
    auto velikost = [&](int L) {
        float v;
        const quint32 u = qFromLittleEndian<quint32>(b.constData() + 119 + 4 * L);
        std::memcpy(&v, &u, 4);
        return v;
    };
    EXPECT_EQ(velikost(0), 2.0f);
    EXPECT_EQ(velikost(28), 4.5f);
    EXPECT_EQ(velikost(27), 3.0f);
}


// Every tick label of the legend whole inside the panel's frame, and no scroll bar.
void legendaCelaBezPosuvniku(const char* kde) {
    SCOPED_TRACE(kde);
    auto* ramec = qobject_cast<QScrollArea*>(Komponenty_Plocha.PL_PanelFrame_NeGL[kPanelAmplituda]);
    ASSERT_NE(ramec, nullptr);
    pump(30);
    const int sirka = ramec->viewport()->width();
    EXPECT_FALSE(ramec->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(ramec->verticalScrollBar()->isVisible());
    for (const QLabel* l : Komponenty_Amplituda.Popisky) {
        if (l->isHidden()) continue;
        const int text = l->fontMetrics().horizontalAdvance(l->text());
        EXPECT_GE(l->width(), text) << l->text().toStdString();
        EXPECT_LE(l->x() + text, sirka) << l->text().toStdString() << " at " << l->x() << ", frame " << sirka;
    }
}

// "Úrovně" -> "OK" with level 1 at -100 dB: the legend shows the new table at once; a table
// down to -154,64 dB (set as a file read at start sets it, then the panel made anew) keeps
// every label whole without scroll bars.
TEST_F(PanelyVOkne, LegendFollowsTheLevelTableAndShowsLowLevelsWhole) {
    const auto& A = Komponenty_Amplituda;
    ASSERT_TRUE(infoPanelZobrazen(kPanelAmplituda));
    const Urovne_Rec puvodni = Urovne;
    nastavJednotku(2);
    ASSERT_EQ(aktualniVM().Offset1.Meritko_Amplitudy, 1);
    ASSERT_NE(A.Popisky[0]->text(), QStringLiteral("-100,0"));

    // The editor: level 1's dB cell, -100, "OK".
    bool hotovo = false;
    QTimer t;
    t.setInterval(10);
    QObject::connect(&t, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* d = qobject_cast<TFormUrovne*>(w);
            if (!d || !d->isVisible() || hotovo) continue;
            hotovo = true;
            QTableWidget* g = d->GR[0];
            gui_test::otevriF2(g, 0, 1);
            EXPECT_TRUE(d->SE21->isVisible());
            d->SE21->setText(QStringLiteral("-100,0"));
            QTest::mouseClick(d->OK, Qt::LeftButton);
            if (d->isVisible()) d->reject();
        }
    });
    t.start();
    ZobrazUrovne();
    t.stop();
    ASSERT_TRUE(hotovo);
    ASSERT_EQ(Urovne.dB[0], -100.0f);
    EXPECT_EQ(A.Popisky[0]->text(), QStringLiteral("-100,0"));
    snimek(Komponenty_Plocha.PL_Panel_NeGL[kPanelAmplituda], QStringLiteral("legend_minus_100"));
    legendaCelaBezPosuvniku("after OK");

    // Levels 1, 10, 20, 30 at -154,64, -150, -120 and -100 dB.
    Urovne.dB[0] = -154.64f;
    Urovne.dB[9] = -150.0f;
    Urovne.dB[19] = -120.0f;
    Urovne.dB[29] = -100.0f;
    VytvorPrevody();
    EXPECT_EQ(A.Popisky[0]->text(), QStringLiteral("-154,6"));
    EXPECT_EQ(A.Popisky[1]->text(), QStringLiteral("-150,0"));
    legendaCelaBezPosuvniku("table changed");
    spustAkci(21, nullptr);
    spustAkci(21, nullptr);
    ASSERT_TRUE(infoPanelZobrazen(kPanelAmplituda));
    EXPECT_EQ(A.Popisky[0]->text(), QStringLiteral("-154,6"));
    snimek(Komponenty_Plocha.PL_Panel_NeGL[kPanelAmplituda], QStringLiteral("legend_minus_154"));
    legendaCelaBezPosuvniku("panel made anew");

    Urovne = puvodni;
    VytvorPrevody();
    EXPECT_EQ(A.Popisky[0]->text(), formatCisla(puvodni.dB[0], 2, 1));
}

}  // namespace

namespace {

// The box's text with the separator it shows turned to a dot, to compare across locales.
QString tecky(const QLineEdit* e) { return QString(e->text()).replace(QLatin1Char(','), QLatin1Char('.')); }

// Types `text` over the whole box, which holds the focus, as a user who clicked into it.
void prepisSFokusem(QLineEdit* e, const QString& text) {
    e->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(e->hasFocus());
    e->selectAll();
    if (text.isEmpty())
        QTest::keyClick(e, Qt::Key_Backspace);
    else
        QTest::keyClicks(e, text);
    ASSERT_EQ(e->text(), text);
}

}  // namespace

// "Proved" takes no focus: the box being typed into keeps it while the button runs. The
// entry ends by the box's rule first (a number beyond the limits is the limit, an emptied
// box its value), so the takts get what the box then shows and no message comes; the
// information panel shows the gain as applied (2,55 dB, not 2,5).
TEST_F(PanelyVOkne, ProvedEndsTheEntryOfTheFocusedBoxFirst) {
    Zpravy zpravy;
    otevriTriTakty();
    ASSERT_TRUE(gui_test::ukazAktivni(*okno_));
    auto& K = Komponenty_Nastroje;
    rozbal(3);
    K.ZesileniTakty->setCurrentRow(1);
    const struct {
        const char* psano;
        float ulozeno;
        const char* ukazuje;  // with a dot for the separator
        const char* informace;
    } pripady[] = {
        {"45", 40.0f, "40.00", "+ 40,0"},
        {"", 40.0f, "40.00", "+ 40,0"},
        {"-40,5", -40.0f, "-40.00", "-40,0"},
        {"2,55", 2.55f, "2.55", "+ 2,55"},
        {"1.5", 1.5f, "1.50", "+  1,5"},  // the refresh shows the box's two decimals
        // Hundredths of a decibel, as the readout shows them: a finer entry is rounded.
        {"2,123456789", 2.12f, "2.12", "+ 2,12"},
        {"-2,125", -2.13f, "-2.13", "-2,13"},
        {"0,000001", 0.0f, "0.00", "  0,0"},
    };
    for (const auto& c : pripady) {
        SCOPED_TRACE(c.psano);
        prepisSFokusem(K.Zesileni, QString::fromLatin1(c.psano));
        {
            PocitadloPozadavku p;
            QTest::mouseClick(K.ZesileniProved, Qt::LeftButton);
            EXPECT_EQ(p.volani.size(), 1u);
            CekejNaPocitejData();
            pump(30);
        }
        EXPECT_EQ(takt(0).Difference_gain, c.ulozeno);
        EXPECT_EQ(takt(2).Difference_gain, 0.0f);
        EXPECT_EQ(tecky(K.Zesileni), QString::fromLatin1(c.ukazuje));
        EXPECT_EQ(informace(9), QString::fromUtf8(c.informace));
    }
    EXPECT_TRUE(zpravy.texty.empty()) << zpravy.texty.front().toStdString();
    snimek(panelNastroje(3), QStringLiteral("number_boxes_3"));
    sbal(3);

    // The whole-millimetre boxes alike: "2,5" typed is 3 (rounded as typed), 123456 the limit.
    rozbal(1);
    K.PosunTakty->setCurrentRow(1);
    QWidget* posun = panelNastroje(1);
    auto* x = posun->findChild<QLineEdit*>(QStringLiteral("PosunX"));
    auto* y = posun->findChild<QLineEdit*>(QStringLiteral("PosunY"));
    ASSERT_TRUE(x && y);
    prepisSFokusem(x, QStringLiteral("-7"));
    prepisSFokusem(y, QStringLiteral("2,5"));
    QTest::mouseClick(posun->findChild<QPushButton*>(QStringLiteral("PosunProved")), Qt::LeftButton);
    CekejNaPocitejData();
    pump(30);
    EXPECT_EQ(takt(0).Coordation_x, -7);
    EXPECT_EQ(takt(0).Coordation_y, 3);
    EXPECT_EQ(y->text(), QStringLiteral("3"));
    EXPECT_EQ(informace(7), QStringLiteral("+3"));
    sbal(1);
    rozbal(2);
    K.VuleTakty->setCurrentRow(1);
    auto* v = panelNastroje(2)->findChild<QLineEdit*>(QStringLiteral("Vule"));
    ASSERT_TRUE(v);
    prepisSFokusem(v, QStringLiteral("123456"));
    QTest::mouseClick(panelNastroje(2)->findChild<QPushButton*>(QStringLiteral("VuleProved")), Qt::LeftButton);
    CekejNaPocitejData();
    pump(30);
    EXPECT_EQ(takt(0).Composition_falsity, 100000);
    EXPECT_EQ(v->text(), QStringLiteral("100000"));
    sbal(2);
    EXPECT_TRUE(zpravy.texty.empty()) << zpravy.texty.front().toStdString();
}

// "Posun polohy po X/Y" and "Vůle" hold whole millimetres by the number box's rule, also
// for a text an assistive tool sets while the box has no focus: an exponent, a blank
// group or nothing leave the value the box held; the minus sign U+2212 is "-"; a half is
// rounded as typed. What the box shows then is what "Proved" stores, without a message.
TEST_F(PanelyVOkne, ShiftAndBacklashBoxesTakeTextByTheNumberRule) {
    Zpravy zpravy;
    otevriTriTakty();
    auto& K = Komponenty_Nastroje;
    const struct {
        const char* text;
        const char* ukazuje;
        int32_t ulozeno;
    } pripady[] = {
        {"25e-1", "12", 12}, {"1e3", "12", 12}, {"", "12", 12},        {"1 234", "12", 12},
        {"\u22125", "-5", -5}, {"2,5", "3", 3},  {"-2.5", "-3", -3},    {"+5", "+5", 5},
        {"-7", "-7", -7},    {"100001", "100000", 100000}, {"-9999", "-9999", -9999},
    };
    const struct {
        int panel;
        const char* box;
        const char* proved;
        int32_t Peak_Channels_rec::*pole;
    } boxy[] = {
        {1, "PosunX", "PosunProved", &Peak_Channels_rec::Coordation_x},
        {1, "PosunY", "PosunProved", &Peak_Channels_rec::Coordation_y},
        {2, "Vule", "VuleProved", &Peak_Channels_rec::Composition_falsity},
    };
    for (const auto& b : boxy) {
        QWidget* p = rozbal(b.panel);
        auto* e = p->findChild<QLineEdit*>(QString::fromLatin1(b.box));
        auto* proved = p->findChild<QPushButton*>(QString::fromLatin1(b.proved));
        ASSERT_TRUE(e && proved) << b.box;
        (b.panel == 1 ? K.PosunTakty : K.VuleTakty)->setCurrentRow(1);
        for (const auto& c : pripady) {
            SCOPED_TRACE(std::string(b.box) + " " + c.text);
            gui_test::bezFokusu(e, QStringLiteral("12"), gui_test::Zpristupneni::Nastav);
            ASSERT_EQ(e->text(), QStringLiteral("12"));
            gui_test::bezFokusu(e, QString::fromUtf8(c.text), gui_test::Zpristupneni::Nastav);
            EXPECT_EQ(e->text(), QString::fromLatin1(c.ukazuje));
            proved->click();
            CekejNaPocitejData();
            pump(20);
            EXPECT_EQ(takt(0).*b.pole, c.ulozeno);
            // The refresh after the recomputation shows the stored value ("+5" as 5).
            EXPECT_EQ(e->text(), QString::number(c.ulozeno));
        }
        snimek(p, QStringLiteral("number_boxes_%1").arg(b.panel));
        sbal(b.panel);
    }
    // A takt's value beyond the boxes' limits (one read from a file) is shown and kept as it is.
    takt(0).Coordation_x = 150000;
    QWidget* p = rozbal(1);
    auto* x = p->findChild<QLineEdit*>(QStringLiteral("PosunX"));
    EXPECT_EQ(x->text(), QStringLiteral("150000"));
    p->findChild<QPushButton*>(QStringLiteral("PosunProved"))->click();
    CekejNaPocitejData();
    pump(20);
    EXPECT_EQ(takt(0).Coordation_x, 150000);
    EXPECT_EQ(x->text(), QStringLiteral("150000"));
    sbal(1);
    EXPECT_TRUE(zpravy.texty.empty()) << zpravy.texty.front().toStdString();
}

// "Jdi na" alike: the view flies to what the boxes show.
TEST_F(PanelyVOkne, JumpBoxesTakeTextByTheNumberRule) {
    Zpravy zpravy;
    otevriTriTakty();
    QWidget* p = rozbal(0);
    QLineEdit* b[3] = {p->findChild<QLineEdit*>(QStringLiteral("JdiNaX")), p->findChild<QLineEdit*>(QStringLiteral("JdiNaY")),
                       p->findChild<QLineEdit*>(QStringLiteral("JdiNaZ"))};
    auto* proved = p->findChild<QPushButton*>(QStringLiteral("JdiNaProved"));
    ASSERT_TRUE(b[0] && b[1] && b[2] && proved);
    const struct {
        const char* texty[3];
        const char* ukazuje[3];
        int cil[3];
    } skoky[] = {
        {{"200", "150", "40"}, {"200", "150", "40"}, {200, 150, 40}},
        {{"25e-1", "", "\u22125"}, {"200", "150", "-5"}, {200, 150, -5}},  // "−" is the minus sign
        {{"1 234", "2,5", "-40,5"}, {"200", "3", "-41"}, {200, 3, -41}},
    };
    for (const auto& s : skoky) {
        SCOPED_TRACE(s.texty[0]);
        for (int i = 0; i < 3; ++i) {
            gui_test::bezFokusu(b[i], QString::fromUtf8(s.texty[i]), gui_test::Zpristupneni::Nastav);
            EXPECT_EQ(b[i]->text(), QString::fromLatin1(s.ukazuje[i])) << i;
        }
        proved->click();
        pump(30);
        const Window_Data_Rec& w = aktualniVM().Offset1;
        // The fly-to stops within 10 mm of X and Y and 5 mm of Z.
        EXPECT_NEAR((w.MINX + w.MAXX) / 2, s.cil[0], 10);
        EXPECT_NEAR((w.MINY + w.MAXY) / 2, s.cil[1], 10);
        EXPECT_NEAR((w.MINZ + w.MAXZ) / 2, s.cil[2], 5);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(b[i]->text(), QString::fromLatin1(s.ukazuje[i])) << i;
    }
    EXPECT_TRUE(zpravy.texty.empty()) << zpravy.texty.front().toStdString();
    snimek(p, QStringLiteral("number_boxes_0"));
    sbal(0);
}
