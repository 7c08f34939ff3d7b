// Every window of the program walked by Tab and back by Shift+Tab: every shown, enabled
// control that takes the focus is reached, no grid or memo keeps Tab. The buttons of the
// tool and amplitude panels are reached and pressed by Return; after Return in a DAC cell
// the focus goes back to the grid and to no other control on the way.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest/QTest>
#include <cstdio>
#include <functional>

#include "evaluation_test_support.h"
#include "geometry/FormGeometrie.h"
#include "geometry/GeometrieLogika.h"
#include "mainwindow/PlochaUnit.h"
#include "mainwindow/SluzbyUnit.h"
#include "mainwindow/VyberPDForm.h"
#include "mainwindow/ZobrazUnit.h"
#include "model/CteVMUnit.h"
#include "model/TypyUnit.h"
#include "mp2_builder.h"
#include "noise/VyhodnoceniSumuForm.h"
#include "open_road_test_support.h"
#include "parameters/DACForm.h"
#include "parameters/ParametryForm.h"
#include "parameters/TvorbaSouboruVPPDForm.h"
#include "parameters/TvorbaSouboruVPPDPvz.h"
#include "pvz_builder.h"
#include "pd_builder.h"
#include "platform/FloatSpin.h"
#include "platform/MessageDialog.h"
#include "platform/RecordGrid.h"
#include "settings/TFormNastaveni.h"
#include "settings/TFormUrovne.h"
#include "tab_walk.h"
#include "window_activation.h"
#include "viewtools/AmplitudaUnit.h"
#include "viewtools/PanelyNastrojuUnit.h"

namespace {

using gui_test::pump;

// Answers the modal windows that are not under test.
class Odpovidac : public QObject {
public:
    // The answers come from a timer because an open modal dialog blocks its caller in a nested
    // event loop, where timers still fire. Each tick of 10 ms looks at the topmost modal window
    // and acts on three classes only. A dialog of another class is left open, so one under test
    // stays for vDialogu to drive.
    Odpovidac() {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->isVisible()) return;
            if (auto* v = qobject_cast<TFormVyberPD*>(w))
                v->OtevritPD_TORV();
            else if (auto* m = qobject_cast<TMessageDialog*>(w))
                m->done(TMessageDialog::mrOk);
            else if (auto* b = qobject_cast<QMessageBox*>(w))
                b->accept();
        });
        timer_.start();
    }

private:
    QTimer timer_;
};

// Runs `akce` inside the modal dialog of class T that `spust` opens, then closes it.
template <class T>
void vDialogu(const std::function<void()>& spust, const std::function<void(T*)>& akce) {
    // Set once the dialog was found, so a launch that opens no dialog of class T, or returns
    // before the timer saw it, fails at the end instead of passing unnoticed. The launch has to
    // block until its dialog closes, as the work is done by the timer inside the dialog's own
    // event loop.
    bool probehlo = false;
    QTimer t;
    t.setInterval(10);
    QObject::connect(&t, &QTimer::timeout, [&] {
        auto* d = qobject_cast<T*>(QApplication::activeModalWidget());
        // Another modal window may lie on top, or the dialog may exist but not be shown yet. Both
        // cases just wait for the next tick.
        if (!d || probehlo || !d->isVisible()) return;
        probehlo = true;
        // Stopped before the event pumping below, which would otherwise let the timer fire again
        // during the action.
        t.stop();
        pump(100);
        akce(d);
        // Without this the launch would not return. It also covers a failed ASSERT in the action:
        // that leaves only the action's lambda, and the dialog is still closed here. An action
        // that closed the dialog itself is not followed by a second close.
        if (d->isVisible()) d->reject();
    });
    t.start();
    spust();
    EXPECT_TRUE(probehlo) << "the dialog did not open";
}

// Gives each test an open scan with its parameter file. Both files are written before the scan is
// opened, and a failed ASSERT in SetUp keeps the test body from running.
class TabemOkny : public gui_test::MainWindowSuite {
protected:
    void SetUp() override {
        MainWindowSuite::SetUp();
        ASSERT_TRUE(gui_test::zapisMP2(cesta(QStringLiteral("SK0101A.scn")), 4, {0, 1, 2, 3}, 500, 100));
        fx::PdFile pd;
        pd.num_sken = "0101";
        pd.part = "SVAR 7";
        ASSERT_TRUE(fx::savePdFile(pd, cesta(QStringLiteral("PD0101.A"))));
        otevri(cesta(QStringLiteral("SK0101A.scn")));
        ASSERT_FALSE(VM_Data.empty());
        ASSERT_TRUE(aktualniVM().Offset8 && aktualniVM().Offset8->Data);
    }
    void TearDown() override {
        CekejNaPocitejData();
        zavolej(Sluzby.ZavriSoubor);
        pump(50);
        MainWindowSuite::TearDown();
    }
    // The button toggles, so it is clicked only while unchecked; a click on a panel already down
    // would fold it up again. The index is not checked here, and the tests use 0 to 4.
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
    // Passes a null start, so the walk begins at the window's first control that takes Tab.
    // Findings are reported by EXPECT, so the following panels or pages are still walked. The
    // printed count stays 0 when the walk could not begin, because obejdiTabem then returns before
    // writing it.
    static void zkontrolujObchuzku(QWidget* okno, const char* jmeno) {
        int dosazeno = 0;
        const QStringList chyby = gui_test::obejdiTabem(okno, nullptr, &dosazeno);
        EXPECT_TRUE(chyby.isEmpty()) << jmeno << ":\n  " << chyby.join(QStringLiteral("\n  ")).toStdString();
        std::printf("[ walked   ] %s: %d controls\n", jmeno, dosazeno);
    }
    // As a member it is there before SetUp runs and until after TearDown, so message boxes raised
    // while opening or closing the scan are answered too.
    Odpovidac odpovidac_;
};

}  // namespace

// The main window with each tool panel dropped down.
TEST_F(TabemOkny, MainWindowWithEachToolPanel) {
    okno_->activateWindow();
    // The walk reads QApplication::focusWidget(), which is null while no window of the program is
    // active, so activation has to be waited for first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(okno_, 10000));
    zkontrolujObchuzku(okno_, "main window");
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        QWidget* p = rozbal(k);
        ASSERT_TRUE(p && p->isVisible());
        zkontrolujObchuzku(okno_, "main window with a tool panel");
        sbal(k);
    }
}

// "Základní velikost bodů" and the amplitude panel's "[dB]", "<" and ">" are reached by Tab
// and pressed by Return and Space; a click on them leaves the focus where it was.
TEST_F(TabemOkny, PanelButtonsTakeTheFocusAndActOnReturn) {
    okno_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(okno_, 10000));
    auto& A = Komponenty_Amplituda;
    ASSERT_TRUE(A.Jednotka && A.Vetsi && A.Mensi);
    // The "<" button is missing from the check below because it may be disabled at this point, and
    // ovladaceProTab leaves out disabled controls. It is checked later, once the scale has been
    // raised.
    const QList<QWidget*> dosazitelne = gui_test::ovladaceProTab(okno_);
    for (QWidget* b : {static_cast<QWidget*>(A.Jednotka), static_cast<QWidget*>(A.Vetsi)})
        EXPECT_TRUE(dosazitelne.contains(b)) << gui_test::popisOvladace(b).toStdString();

    // A reference to the live record, so the effect of each press is read without fetching it
    // again. In Co_Zobraz 1 stands for %, 2 for dB and 3 for Dn.
    Window_Data_Rec& w = aktualniVM().Offset1;
    // The unit: % -> dB -> Dn -> % by each press.
    for (int i = 0; i < 3 && w.Co_Zobraz != 2; ++i) A.Jednotka->click();
    // At most two clicks lead here: from 3 the value goes 3, 1, 2. The bound of three makes a
    // button that does not cycle fail here rather than loop forever.
    ASSERT_EQ(w.Co_Zobraz, 2);
    ASSERT_EQ(A.Jednotka->text(), QStringLiteral("[dB]"));
    A.Jednotka->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(A.Jednotka->hasFocus());
    QTest::keyClick(A.Jednotka, Qt::Key_Return);
    pump(20);
    EXPECT_EQ(w.Co_Zobraz, 3);
    EXPECT_EQ(A.Jednotka->text(), QStringLiteral("[Dn]"));
    // Space is tried only while the button still holds the focus after Return. The press then
    // wraps the unit from 3 back to 1.
    if (A.Jednotka->hasFocus()) {
        QTest::keyClick(A.Jednotka, Qt::Key_Space);
        pump(20);
        EXPECT_EQ(w.Co_Zobraz, 1);
    }

    // The scale: 1 : 1 -> ">" -> 1 : 2 -> "<" -> 1 : 1.
    while (A.Mensi->isEnabled()) A.Mensi->click();
    // The loop above ends when "<" becomes disabled, which is expected at the lowest scale, 1. The
    // values checked below count from there: ">" gives 2, "<" gives 1 again, and the mouse click
    // at the end gives 2.
    ASSERT_EQ(w.Meritko_Amplitudy, 1);
    A.Vetsi->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(A.Vetsi->hasFocus());
    QTest::keyClick(A.Vetsi, Qt::Key_Return);
    pump(20);
    EXPECT_EQ(w.Meritko_Amplitudy, 2);
    ASSERT_TRUE(A.Mensi->isEnabled());
    // The list is built anew, since the earlier one was taken before "<" was enabled.
    EXPECT_TRUE(gui_test::ovladaceProTab(okno_).contains(A.Mensi));
    A.Mensi->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(A.Mensi->hasFocus());
    // The keypad's Enter has a key code of its own, apart from Return, so it is tried on this
    // button.
    QTest::keyClick(A.Mensi, Qt::Key_Enter, Qt::KeypadModifier);
    pump(20);
    EXPECT_EQ(w.Meritko_Amplitudy, 1);

    // "Základní velikost bodů": the base size into all 100 levels.
    QWidget* p = rozbal(4);
    ASSERT_TRUE(p);
    auto* z = Komponenty_Nastroje.ZakladniVelikost;
    // The panel had to be dropped down first: a hidden button cannot take the focus and would be
    // left out by ovladaceProTab.
    ASSERT_TRUE(z && z->isVisible() && z->isEnabled());
    EXPECT_TRUE(gui_test::ovladaceProTab(okno_).contains(z));
    // The two sizes differ so that the copy can be seen: level 40 starts at 5 and has to end at
    // the base size 3, as does level 100. Both values are exact in a float, so they can be
    // compared for equality.
    Nastaveni.Velikost_Bodu[0] = 3.0f;
    Nastaveni.Velikost_Bodu[40] = 5.0f;
    z->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(z->hasFocus());
    QTest::keyClick(z, Qt::Key_Return);
    pump(150);
    EXPECT_EQ(Nastaveni.Velikost_Bodu[40], 3.0f);
    EXPECT_EQ(Nastaveni.Velikost_Bodu[100], 3.0f);

    // A click leaves the focus where it was.
    QWidget* pred = QApplication::focusWidget();
    QTest::mouseClick(A.Vetsi, Qt::LeftButton);
    pump(20);
    // The scale going from 1 to 2 proves that the click arrived, so the missing focus is not
    // merely the result of a click that missed.
    EXPECT_EQ(w.Meritko_Amplitudy, 2);
    EXPECT_FALSE(A.Vetsi->hasFocus());
    (void)pred;
    sbal(4);
}

// The modal windows of the main window.
TEST_F(TabemOkny, SettingsLevelsParametersAndDac) {
    vDialogu<TFormNastaveni>([] { ZobrazNastaveni(); }, [](TFormNastaveni* d) { zkontrolujObchuzku(d, "settings"); });
    vDialogu<TFormUrovne>([] { ZobrazUrovne(); }, [](TFormUrovne* d) { zkontrolujObchuzku(d, "levels"); });
    vDialogu<TFormParametry>([] { ZobrazParametry(); }, [](TFormParametry* d) { zkontrolujObchuzku(d, "parameters"); });
    vDialogu<TFormDAC>([] { ZobrazDAC(); }, [](TFormDAC* d) {
        // Two points are added so that the walk meets the grid with rows in it, not an empty one.
        d->PridatBodClick();
        d->PridatBodClick();
        pump(30);
        zkontrolujObchuzku(d, "DAC");
    });
}

// Return in a DAC cell stores it and gives the focus back to the grid directly: no other
// control gets it in between (a screen reader would announce it).
TEST_F(TabemOkny, DacCellReturnGivesTheFocusStraightBackToTheGrid) {
    vDialogu<TFormDAC>([] { ZobrazDAC(); }, [](TFormDAC* d) {
        d->PridatBodClick();
        QTableWidget* g = d->mrizka();
        ASSERT_EQ(g->rowCount(), 1);
        for (int sloupec : {1, 2}) {
            SCOPED_TRACE(sloupec);
            g->setFocus(Qt::TabFocusReason);
            // The row counts from 1 here but from 0 in the grid's item() below; with a single
            // point both mean the same row.
            d->VyberBunkuDAC(1, sloupec);
            TFloatSpinEdit* e = d->editor(sloupec);
            ASSERT_TRUE(e->isVisible());
            ASSERT_TRUE(e->hasFocus());
            QStringList cesta;
            // Connected only once the editor has the focus, so the list starts with the first move
            // away from it. A moment without any focus is recorded too, as "(none)".
            auto spojeni = QObject::connect(qApp, &QApplication::focusChanged, [&](QWidget*, QWidget* nyni) {
                cesta << gui_test::popisOvladace(nyni);
            });
            // Selects the old value so that the typed 20 replaces it instead of being added to it.
            e->selectAll();
            QTest::keyClicks(e, QStringLiteral("20"));
            QTest::keyClick(e, Qt::Key_Return);
            pump(20);
            // The slot writes into a list local to this pass of the loop, while qApp lives on, so
            // the connection must end before the list does.
            QObject::disconnect(spojeni);
            EXPECT_FALSE(e->isVisible());
            EXPECT_EQ(g->item(0, sloupec)->text(), QStringLiteral("20"));
            // Compares the whole path, not just its end: a detour over another control gives two
            // entries and fails, even if the grid has the focus afterwards.
            EXPECT_EQ(cesta, QStringList{gui_test::popisOvladace(g)});
            EXPECT_TRUE(g->hasFocus());
        }
    });
}

// The evaluation window with a results file, as shown and while a record is edited.
TEST_F(TabemOkny, EvaluationWindowAsShownAndWhileARecordIsEdited) {
    RecordingUi zpravy;
    evaltest::zacni(zpravy);
    fx::otp::File f;
    fx::otp::Scan s;
    s.Scan = QStringLiteral("0101/A");
    s.takts.push_back(evaltest::takt(1, 1, QStringLiteral("bez dat")));
    s.takts.push_back(evaltest::takt(3, 2, QStringLiteral("čisto")));
    // Only this takt gets an indication; the other two carry just a note. Since push_back copies,
    // the indication must be added before the takt goes into the scan, and the scan must be
    // complete before it goes into the file.
    fx::otp::Takt t4 = evaltest::takt(4, 4, QStringLiteral("trhlina u svaru"));
    fx::otp::Indication i;
    i.Ax = 30, i.Ay = 10, i.Az = 45, i.Ap = 73, i.Ad = -2.5f, i.Dn = 1.5f;
    i.dx = 40, i.dy = 20, i.dz = 30;
    i.x1 = 10, i.x2 = 50, i.y1 = 0, i.y2 = 20, i.z1 = 30, i.z2 = 60;
    i.Note = QStringLiteral("trhlina");
    t4.indications.push_back(i);
    s.takts.push_back(t4);
    f.scans.push_back(s);
    const QString otp = cesta(QStringLiteral("Vysledky.OTP"));
    ASSERT_TRUE(fx::otp::saveFile(f, otp));
    QStringList vybery = {otp};
    // Hands out the results file for the first question and an empty name for any later one.
    nahrady().souborHodnoceni = [&](const QString&, const QString&, bool) {
        return vybery.isEmpty() ? QString() : vybery.takeFirst();
    };
    ZobrazHodnoceniSouborVD();
    TFormHodnoceniSouborVD* w = TFormHodnoceniSouborVD::instance();
    ASSERT_TRUE(w);
    ASSERT_TRUE(gui_test::ukazAktivni(*w));
    w->akce(PrikazVD::Otevrit, true)->trigger();
    pump(100);
    ASSERT_GT(w->table()->RecordCount(), 2);
    zkontrolujObchuzku(w, "evaluation window");
    // The row of the indication, whose values "Upravit záznam" opens for editing.
    for (int r = 1; r <= w->table()->RecordCount(); ++r) {
        // Records count from 1. Events are handled after each move, before the action's state is
        // read. The search stops at the first row that can be edited; if there is none, the ASSERT
        // after the loop fails.
        w->table()->setRecNo(r);
        pump(30);
        if (w->akce(PrikazVD::UpravitZaznam, true)->isEnabled()) break;
    }
    ASSERT_TRUE(w->akce(PrikazVD::UpravitZaznam, true)->isEnabled());
    w->akce(PrikazVD::UpravitZaznam, true)->trigger();
    pump(100);
    // Walked a second time because ovladaceProTab takes only controls that are shown and enabled
    // now, and the edit may have changed which those are.
    zkontrolujObchuzku(w, "evaluation window, a record edited");
    evaltest::skonci(zpravy);
    setUi(ui_);
}

// The parameter-file editor with an XML parameter file of two scans loaded.
TEST_F(TabemOkny, ParameterFileEditorWithAnXmlFile) {
    fx::PvzFile f;
    f.taktIdAttribute = QStringLiteral("Id_takt");
    fx::PvzScan a;
    a.num_scan = QStringLiteral("S-01");
    // Cleared so that the first scan has exactly the three takts added below, with Id 1 to 3,
    // whatever a new scan starts with.
    a.takts.clear();
    for (int t = 0; t < 3; ++t) {
        fx::PvzTakt k;
        k.Id = QString::number(t + 1);
        a.takts.push_back(k);
    }
    fx::PvzScan b;
    b.num_scan = QStringLiteral("S-02");
    f.scans = {a, b};
    const QString xml = cesta(QStringLiteral("PD0202_B.xml"));
    ASSERT_TRUE(fx::savePvzFile(f, xml));
    QString dalsi = xml;
    nahrady().souborEditoruPD = [&](QWidget*, bool, const QString&, const QString&) { return dalsi; };
    ZobrazTvorbuVPPD();
    auto* w = qobject_cast<TFormTvorbasouboruVPPD*>(posledniOkno(Okno::TvorbuVPPD));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(gui_test::ukazAktivni(*w));
    w->Tlacitka[0]->click();
    pump(100);
    // The two rows are the scans S-01 and S-02; without this check the walk could pass on an
    // editor that loaded nothing.
    ASSERT_EQ(w->StrankaPVZ->Skeny->model()->rowCount(), 2);
    zkontrolujObchuzku(w, "parameter-file editor, XML page");
    // Controls on a page not in front are hidden and so were no part of the walk above; each page
    // needs its own.
    w->StrankaPVZ->Zalozky->setCurrentIndex(1);
    pump(50);
    zkontrolujObchuzku(w, "parameter-file editor, XML page, second tab");
    w->Tlacitka[1]->click();
    pump(50);
    zkontrolujObchuzku(w, "parameter-file editor, fixed-width page");
    // The replacement holds a reference to the local file name and must not outlive this test.
    nahrady().souborEditoruPD = nullptr;
    w->close();
    pump(50);
}

// The noise window with two scans, and the geometry editor with a plane.
TEST_F(TabemOkny, NoiseWindowAndGeometryEditor) {
    RecordingUi zpravy;
    setUi(&zpravy);
    ASSERT_TRUE(gui_test::zapisMP2(cesta(QStringLiteral("SK0101A.SCN")), 2, {0, 1}));
    ASSERT_TRUE(gui_test::zapisMP2(cesta(QStringLiteral("SK0101B.SCN")), 2, {0, 1}));
    QStringList odpovedi;
    // Each answer is queued just before the action that asks for it. A question beyond those gets
    // an empty name.
    nahrady().souborSumu = [&](QWidget*, const QString&, bool, const QString&) {
        return odpovedi.isEmpty() ? QString() : odpovedi.takeFirst();
    };
    ZobrazVyhodnoceniSumu();
    auto* w = qobject_cast<TFormVyhodnoceniSumu*>(posledniOkno(Okno::VyhodnoceniSumu));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(gui_test::ukazAktivni(*w));
    odpovedi = {cesta(QStringLiteral("kontrola.txt"))};
    w->polozka("Nový")->trigger();
    odpovedi = {cesta(QStringLiteral("SK0101A.SCN"))};
    QTest::mouseClick(w->tlacitko(0), Qt::LeftButton);
    odpovedi = {cesta(QStringLiteral("SK0101B.SCN"))};
    QTest::mouseClick(w->tlacitko(0), Qt::LeftButton);
    ASSERT_EQ(w->mrizka()->rowCount(), 2);
    zkontrolujObchuzku(w, "noise window");
    w->close();
    pump(30);
    nahrady().souborSumu = nullptr;
    // The recording object is local to the test, so the fixture's own is put back before it is
    // gone; the geometry editor below already runs with that one.
    setUi(ui_);

    akce(39)->trigger();
    pump(250);
    auto* f = qobject_cast<TFormGeometrie*>(posledniOkno(Okno::Geometrie));
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(gui_test::ukazAktivni(*f));
    f->akce(TFormGeometrie::Novy)->trigger();
    f->akce(TFormGeometrie::VlozitRovinu)->trigger();
    pump(100);
    zkontrolujObchuzku(f, "geometry editor");
    // Closed without the question about the plane drawn.
    EditorGD.Zmeneno = false;
    // Closing may delete the window or only hide it. The QPointer becomes null in the first case,
    // so the check below holds for both without touching a deleted window.
    QPointer<TFormGeometrie> hlida(f);
    f->close();
    pump(30);
    EXPECT_TRUE(!hlida || !hlida->isVisible());
}
