// The MICROPLUS settings viewers on builder scans, opened through their launchers:
// every tab (screenshots in test-output/), the takt, pipe and indication windows, two
// viewers at once, an indication list of more than 100,000 rows, and the MICROPLUS II
// takt navigation.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include "mainwindow/JeFormUnit.h"
#include "mainwindow/ZobrazUnit.h"
#include "model/CteNastaveniUnit.h"
#include "model/SouboryUnit.h"
#include "mp1_builder.h"
#include "mp2_builder.h"
#include "parameters/CteniMP1Form.h"
#include "parameters/CteniMP2Form.h"
#include "parameters/CteniMP2Takt.h"
#include "platform/FloatSpin.h"
#include "tab_walk.h"
#include "window_activation.h"

namespace {

// Runs the event loop for at least ms milliseconds by the clock. processEvents returns early once
// nothing is pending, so the loop keeps calling it; this lets timers and late paint or activation
// events arrive before the next check.
void pump(int ms = 50) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// grab() renders the widget itself, so the picture does not depend on what covers the window on
// the screen. The result of save() is dropped: a picture that cannot be written does not fail a
// test.
void snimek(QWidget* w, const QString& jmeno) {
    QDir().mkpath(QStringLiteral(TEST_OUTPUT_DIR));
    w->grab().save(QStringLiteral(TEST_OUTPUT_DIR "/%1.png").arg(jmeno));
}

// Texts of the value boxes of a widget, in creation order.
QStringList boxy(QWidget* w) {
    // findChildren searches the whole subtree, so boxes nested in groups count too. The tests
    // address values by their position in this list, so adding or moving a box on a viewer page
    // shifts the expected indexes.
    QStringList l;
    for (QLineEdit* e : w->findChildren<QLineEdit*>()) l << e->text();
    return l;
}
QStringList popisky(QWidget* w) {
    QStringList l;
    for (QLabel* e : w->findChildren<QLabel*>()) l << e->text();
    return l;
}

// visualRect gives viewport coordinates, so the grid's tab must be showing and the cell scrolled
// into view, or the clicks miss it. Row and col count from zero, so row 1 is takt 2.
void dvojklik(QTableView* g, int row, int col) {
    const QRect r = g->visualRect(g->model()->index(row, col));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r.center());
    pump(50);
}

// Reads through the model because the indication grid is reached only as a view with an abstract
// model, without the item() access of a QTableWidget.
QString cell(QAbstractItemModel* m, int r, int c) { return m->data(m->index(r, c)).toString(); }

class CteniMPTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test works with a folder that
    // could not be created.
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    // Closes whatever a test left open, also when a failed ASSERT ended it early. The viewers
    // clear their JeForm entries on closing, so the next test does not start with flags of this
    // one.
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        pump(20);
    }
    // The launchers take no argument and find their file through the global SOUB_MP, so this must
    // run before the launcher. CeleCesta gets the folder with a closing slash and CeleJmeno the
    // bare file name, which is also what the window title shows.
    void nastavSoubor(const QString& jmeno) {
        SOUB_MP.CeleCesta = dir_.path() + QLatin1Char('/');
        SOUB_MP.CeleJmeno = jmeno;
    }
    QString cesta(const QString& jmeno) const { return QDir(dir_.path()).filePath(jmeno); }

    // Three takts; takt 1 has peaks of classes 7 (two) and 100 (one), takt 2 none.
    fx::mp1::Scan mp1Scan() {
        fx::mp1::Scan s = fx::mp1::simpleScan(3);
        // Thirty characters without a closing zero: the viewer has to show all thirty and no byte
        // beyond them.
        s.szReportNumber = QByteArray(30, 'R');
        // The length 7 is given so that the leading zero byte is kept. Text after that zero must
        // stay hidden, and the client box is expected empty.
        s.szClient = QByteArray("\0Skryto", 7);
        s.szRemarks = "Prvni radek\r\nDruhy radek";
        s.discriminator = 125;
        s.ascan_dig_freq = 50;
        s.prf = 20000;
        s.eht_voltage1 = 200;
        s.pw_global = 1;
        s.pulse_width1 = 150;
        s.filter_global = 0;
        s.high_pass_filter1 = 0;
        s.low_pass_filter1 = 6;
        s.rectifier_filter1 = 9;  // outside the table
        s.mode12 = 0;
        s.ascan_reduction = 2;
        s.resolution = 5;
        s.bSensitiveAxis = 1;
        s.bOtherAxis = 2;
        s.abAxisPosnStamp = {1, 2, 3, 4};
        s.tube_depth_mode = 1;
        s.remote_pulser = 0;
        s.tube_nom_ovality = 3;
        s.tube_max_thickness = 17;
        // A count of zero still shows the first curve. The second curve's 99s are there to be
        // noticed if the DAC page reads one curve too many; the expected boxes are 10, 20 dB, 30
        // and 26 dB only.
        s.num_dacs = 0;
        s.dacs = {fx::mp1::DacCurve{0, 0, -1, {{10, 20}, {30, 26}}}, fx::mp1::DacCurve{0, 0, -1, {{99, 99}}}};
        fx::mp1::Channel& c = s.channels[1];
        c.probe_id = QByteArray(16, 'P');
        c.function = 1;
        c.probe_type = 1;
        c.trigger = 1;
        c.f20_21 = {7, 9};
        c.f22_24 = {12, 0, 0};
        c.gain = 40;
        // Stored in tenths: 135 appears as 13.5 mm in the takt window and as the rounded 14 in the
        // takt grid.
        c.probe_delay = 135;
        c.f13_18 = {300, 2, 4, 1, 0, 0};
        c.bank = 3;
        c.stand_off = 8;
        c.rec_level = 20;
        c.rep_level = 30;
        c.radial_offset = 11;
        c.probe_angle = 45.5f;
        // Index 2 is takt 3. With this trigger value the takt window still says Interface but
        // shows blanks in place of the dB and mm figures, which the detail window test checks.
        s.channels[2].trigger = 2;
        fx::mp1::Line line;
        line.position = 77;
        // Each peak holds a zero-based takt index, an amplitude code and a running value. Code 1
        // is class 7 and code 16 is class 100, so takt 2 gets two peaks of class 7 (values 40 and
        // 42) and one of class 100 (41), stored out of class order so that grouping is visible.
        line.groups.push_back({500, {{1, 1, 40}, {1, 16, 41}, {1, 1, 42}}});
        s.lines = {line};
        return s;
    }

    // The viewer of mp1Scan() with tab `zalozka` shown; null when it did not open.
    TFormCteniMP1* otevriUkazkuMP1(int zalozka);

    // googletest builds a new fixture for each test, so each test has its own folder, removed with
    // the fixture. File names such as A.scn can therefore repeat between tests.
    QTemporaryDir dir_;
};

// The launcher returns no window, so the newest one of this kind is fetched afterwards. It throws
// for a missing file, and then the lookup, which could still find an older viewer, is not reached.
// SOUB_MP must be set first.
TFormCteniMP1* otevriMP1() {
    ZobrazCteniMP1();
    pump(100);
    return qobject_cast<TFormCteniMP1*>(posledniOkno(Okno::CteniMP1));
}

// A failed save and a viewer that did not open both give null, so one ASSERT_NE in the caller
// covers both. The tab is switched here because simulated clicks need the page to be on screen.
TFormCteniMP1* CteniMPTest::otevriUkazkuMP1(int zalozka) {
    if (!fx::mp1::save(mp1Scan(), cesta("SK0101A.scn"))) return nullptr;
    nastavSoubor("SK0101A.scn");
    TFormCteniMP1* v = otevriMP1();
    if (!v) return nullptr;
    v->tabs()->setCurrentIndex(zalozka);
    pump(50);
    return v;
}

TFormCteniMP2* otevriMP2() {
    ZobrazCteniMP2();
    pump(100);
    return qobject_cast<TFormCteniMP2*>(posledniOkno(Okno::CteniMP2));
}

// Settings pages are checked straight after opening, before their tabs are shown, because the
// viewer fills them at once. The peaks are different: they are read only when the last tab is
// first shown, so the checks before and after the tab loop cannot be swapped.
TEST_F(CteniMPTest, MicroplusIViewerShowsEveryTab) {
    ASSERT_TRUE(fx::mp1::save(mp1Scan(), cesta("SK0101A.scn")));
    nastavSoubor("SK0101A.scn");
    // The level table is global, so it is cleared first. Only 53 % and 54 % get a level; the
    // average of 38 % found below therefore has to show 0.00 dB.
    Urovne.dB = {};
    Urovne.dB[52] = 20.0f;  // 53 %
    Urovne.dB[53] = 22.0f;  // 54 %
    TFormCteniMP1* v = otevriMP1();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->isVisible());
    EXPECT_TRUE(JeForm[JeFormOkno::TFormCteniMP1]);
    EXPECT_EQ(v->windowTitle(), "Nastavení pro: SK0101A.scn");
    QTabWidget* t = v->tabs();
    ASSERT_EQ(t->count(), 7);
    EXPECT_EQ(t->tabText(5), "Skenr");

    const QStringList sken = boxy(t->widget(0));
    EXPECT_EQ(sken.value(0), QString(30, 'R'));
    EXPECT_EQ(sken.value(2), "");  // first byte zero
    EXPECT_EQ(t->widget(0)->findChild<QPlainTextEdit*>()->toPlainText(), "Prvni radek\nDruhy radek");

    const QStringList ascan = boxy(t->widget(1));
    // The tenth text is empty because rectifier code 9 has no entry in the table; an unknown code
    // leaves the box blank instead of failing. The three velocities at the end come from
    // simpleScan, since mp1Scan does not set them.
    const QStringList wantAscan = {"12 mm",   "50 MHz",  "20000 Hz", "200 V",         "Global",
                                   "150 ns",  "Takt",    "0.1 MHz",  "Širokopásmové", "",
                                   "5920 m/s", "3250 m/s", "1480 m/s"};
    EXPECT_EQ(ascan, wantAscan);

    QTableWidget* takty = v->gridTakty();
    ASSERT_EQ(takty->rowCount(), 3);
    QStringList radek;
    for (int k = 0; k < 16; ++k) radek << takty->item(1, k)->text();
    // The padding spaces are part of the expected text. Row 1 is channels[1], shown as takt 2.
    EXPECT_EQ(radek, QStringList({"  2", "  0", "  BW", "Comp", "IF", "Rev", " 8", "40", "0", "0", "14", "0", "0",
                                  "45.5", "20", "30"}));

    const QStringList dac = boxy(t->widget(3));
    EXPECT_EQ(dac, QStringList({"10", "20 dB", "30", "26 dB"}));  // num_dacs 0: curve 0 only

    const QStringList nast = boxy(t->widget(4));
    EXPECT_EQ(nast.value(0), "0.5 mm");
    EXPECT_EQ(nast.value(6), "Bi-directional");
    EXPECT_EQ(nast.value(12), "Yes");  // mode12 0
    EXPECT_EQ(nast.value(14), "First At Posn");
    EXPECT_EQ(nast.value(15), "#1");
    EXPECT_EQ(t->widget(4)->findChild<QPlainTextEdit*>()->toPlainText(), "#1\n#2\n#3\n#4");

    // Opening the viewer must not read the peaks yet; the loop below reaches tab 6 last and
    // triggers the reading.
    EXPECT_FALSE(v->peaksRead());
    for (int i = 0; i < 7; ++i) {
        t->setCurrentIndex(i);
        pump(50);
        snimek(v, QStringLiteral("cteni_mp1_tab%1").arg(i));
    }
    ASSERT_TRUE(v->peaksRead());
    const QStringList data = boxy(t->widget(6));
    EXPECT_EQ(data.value(0), "1");
    EXPECT_EQ(data.value(1), "3");
    QTableWidget* g = v->gridData();
    EXPECT_EQ(g->item(1, 1)->text(), "3");
    EXPECT_EQ(g->item(1, 2)->text(), "38.00 %");  // (7 + 100 + 7) / 3
    EXPECT_EQ(g->item(1, 3)->text(), "0.00 dB");
    // A takt without peaks has a count of zero but no average, so both derived columns hold dashes
    // rather than a result of dividing by zero.
    EXPECT_EQ(g->item(2, 1)->text(), "0");
    EXPECT_EQ(g->item(2, 2)->text(), "---");
    EXPECT_EQ(g->item(2, 3)->text(), "---");

    // A second showing does not read the file again: a removed file is not missed.
    QFile::remove(cesta("SK0101A.scn"));
    // Leaving the tab and coming back is what makes a second showing; setting index 6 while it is
    // already current would signal no change.
    t->setCurrentIndex(0);
    t->setCurrentIndex(6);
    pump(20);
    EXPECT_EQ(g->item(1, 1)->text(), "3");
}

// In Czech the A-scan page's filter frequency has the comma its lengths have.
TEST_F(CteniMPTest, MicroplusIFilterFrequencyInTheCzechLocale) {
    // A default-constructed QLocale is a copy of the current default, kept here to be put back.
    const QLocale puvodni;
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    TFormCteniMP1* v = otevriUkazkuMP1(1);
    // The default is restored before the null check, because a failing ASSERT_NE leaves the
    // function and would pass the Czech locale on to later tests. The texts were formatted while
    // the viewer opened, so they keep their comma.
    QLocale::setDefault(puvodni);
    ASSERT_NE(v, nullptr);
    const QStringList ascan = boxy(v->tabs()->widget(1));
    EXPECT_EQ(ascan.value(7), QStringLiteral("0,1 MHz"));  // high pass code 0
    EXPECT_EQ(ascan.value(8), QStringLiteral("Širokopásmové"));
}

// Walks the windows that hang on one viewer: takt, pipe and indications, then the closing of the
// viewer. Each click step first shows the tab that carries its grid or button, since a hidden
// widget takes no simulated click.
TEST_F(CteniMPTest, MicroplusIDetailWindows) {
    TFormCteniMP1* v = otevriUkazkuMP1(2);
    ASSERT_NE(v, nullptr);

    // A double-click below the last row opens nothing.
    QTableWidget* takty = v->gridTakty();
    // Three rows do not fill the grid, so a point five pixels above the bottom of the viewport
    // lies in the empty area below them.
    QTest::mouseDClick(takty->viewport(), Qt::LeftButton, {}, QPoint(20, takty->viewport()->height() - 5));
    pump(50);
    EXPECT_EQ(v->taktWindow(), nullptr);

    dvojklik(takty, 1, 3);
    TFormTaktMP1* k = v->taktWindow();
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(k->isVisible());
    EXPECT_TRUE(JeForm[JeFormOkno::TFormTaktMP1]);
    EXPECT_EQ(k->windowTitle(), "Nastavení taktu");
    EXPECT_TRUE(popisky(k).contains("Nastavení taktu - Takt 2"));
    const QStringList b = boxy(k);
    const QStringList want = {QString(16, 'P'), "Loss of Signal", "Compression", "Reverse", "0", "12 dB", "Interface",
                              "7 mm", "20 %", "0 mm", "40 dB", "9 mm", "30 %", "0 mm", "13.5 mm", "8 mm", "11 mm",
                              "Single", "0", "0", "45.5°", "150 ns", "1.0 MHz", "Širokopásmové", ""};
    EXPECT_EQ(b, want);
    snimek(k, QStringLiteral("cteni_mp1_takt"));

    // Another takt refills the same window; a trigger of 2 shows the placeholders.
    dvojklik(takty, 2, 0);
    // The pointer is fetched again instead of relying on the old one. selectedTakt counts from
    // zero, so row 2 gives 2 while the user reads takt 3.
    k = v->taktWindow();
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(v->selectedTakt(), 2);
    EXPECT_EQ(boxy(k).value(5), "    dB");
    EXPECT_EQ(boxy(k).value(6), "Interface");
    EXPECT_EQ(boxy(k).value(7), "    mm");

    // The pipe window.
    v->tabs()->setCurrentIndex(1);
    pump(20);
    QTest::mouseClick(v->findChild<QPushButton*>("Potrubi"), Qt::LeftButton);
    pump(50);
    ASSERT_NE(v->pipeWindow(), nullptr);
    EXPECT_TRUE(v->pipeWindow()->isVisible());
    // The ovality of 3 and the largest thickness of 17 set in mp1Scan appear here as millimetres;
    // the zeros between them are shown as values, not left blank.
    EXPECT_EQ(boxy(v->pipeWindow()), QStringList({"Backwall differences", "Local", "3 mm", "0 mm", "0 mm", "0 mm",
                                                  "0 mm", "17 mm"}));
    snimek(v->pipeWindow(), QStringLiteral("cteni_mp1_potrubi"));

    // The indication window of takt 2 (classes 7 and 100).
    v->tabs()->setCurrentIndex(6);
    pump(50);
    dvojklik(v->gridData(), 1, 0);
    TFormDataMP1* d = v->dataWindow();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    QAbstractItemModel* m = d->grid()->model();
    // Two class rows plus three peaks make five rows. Classes come in rising order, peaks inside a
    // class keep the file's order, and the numbering runs on across classes: the peaks valued 40
    // and 42 are 1 and 2, and 41, second in the file, becomes 3.
    ASSERT_EQ(m->rowCount(), 5);
    EXPECT_EQ(cell(m, 0, 0), "Amplituda: 7");
    EXPECT_EQ(cell(m, 0, 4), "2");
    EXPECT_EQ(cell(m, 1, 0), "1.");
    EXPECT_EQ(cell(m, 1, 3), "500");
    EXPECT_EQ(cell(m, 1, 4), "77");
    EXPECT_EQ(cell(m, 1, 5), "40");
    EXPECT_EQ(cell(m, 2, 0), "2.");
    EXPECT_EQ(cell(m, 2, 5), "42");
    EXPECT_EQ(cell(m, 3, 0), "Amplituda: 100");
    EXPECT_EQ(cell(m, 4, 0), "3.");
    EXPECT_EQ(cell(m, 4, 2), "16");
    // Everything fits on one page, so both paging buttons are disabled and the page label stays
    // empty instead of reading 1 / 1.
    EXPECT_FALSE(d->dalsi()->isEnabled());
    EXPECT_FALSE(d->predchozi()->isEnabled());
    EXPECT_TRUE(d->strana()->text().isEmpty());
    snimek(d, QStringLiteral("cteni_mp1_indikace"));

    // A takt without peaks: the header and one empty row.
    dvojklik(v->gridData(), 2, 0);
    d = v->dataWindow();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->grid()->model()->rowCount(), 1);
    EXPECT_EQ(cell(d->grid()->model(), 0, 0), "");

    // Closing the viewer closes the takt and pipe windows and releases its data.
    v->close();
    // The viewer object is still used after this pause, so closing must hide it and drop its data
    // without destroying it at once. The null header shows that the data is gone.
    pump(20);
    EXPECT_FALSE(JeForm[JeFormOkno::TFormCteniMP1]);
    EXPECT_FALSE(JeForm[JeFormOkno::TFormTaktMP1]);
    EXPECT_FALSE(JeForm[JeFormOkno::TFormPotrubiMP1]);
    EXPECT_FALSE(v->taktWindow() && v->taktWindow()->isVisible());
    EXPECT_EQ(v->header(), nullptr);
}

// The takt window closes itself when another window becomes active, so the test first needs it
// active, then activates the viewer. Both waits poll in steps of 25 ms: at most about 10 s for the
// first and 30 s for the second.
TEST_F(CteniMPTest, DetailWindowClosesWhenAnotherWindowIsActivated) {
    TFormCteniMP1* v = otevriUkazkuMP1(2);
    ASSERT_NE(v, nullptr);
    v->otevriTakt(0);
    TFormTaktMP1* k = v->taktWindow();
    ASSERT_NE(k, nullptr);
    for (int i = 0; i < 400 && !k->isActiveWindow(); ++i) pump(25);
    // Some displays hand out no activation at all. There the behaviour cannot be triggered, so the
    // test is skipped and not failed.
    if (!k->isActiveWindow()) GTEST_SKIP() << "the display gives no window activation";
    // Without a window manager the activation can lag behind a loaded display: it is
    // asked for again until it arrives.
    for (int i = 0; i < 1200 && k->isVisible(); ++i) {
        // Activation is requested only while the viewer lacks it, so an activation that has
        // arrived is not disturbed by further requests.
        if (!v->isActiveWindow()) v->activateWindow();
        pump(25);
    }
    EXPECT_FALSE(k->isVisible());
    EXPECT_FALSE(JeForm[JeFormOkno::TFormTaktMP1]);
    // The next double-click opens a new one.
    v->otevriTakt(1);
    ASSERT_NE(v->taktWindow(), nullptr);
    EXPECT_TRUE(v->taktWindow()->isVisible());
}

// Both viewers start from the same global file selection, which points to B once the second opens.
// Each must keep its own header and peaks: A shows 3 takts and B shows 5, and closing A must not
// free what B still uses.
TEST_F(CteniMPTest, TwoViewersKeepTheirOwnData) {
    fx::mp1::Scan a = mp1Scan();
    fx::mp1::Scan b = fx::mp1::simpleScan(5);
    b.szReportNumber = "Druhy";
    fx::mp1::Line line;
    // The peak belongs to index 4, that is takt 5, and its code 8 is class 50, which the
    // indication window of B shows as its first row.
    line.groups.push_back({10, {{4, 8, 5}}});
    b.lines = {line};
    ASSERT_TRUE(fx::mp1::save(a, cesta("A.scn")));
    ASSERT_TRUE(fx::mp1::save(b, cesta("B.scn")));
    nastavSoubor("A.scn");
    TFormCteniMP1* va = otevriMP1();
    nastavSoubor("B.scn");
    TFormCteniMP1* vb = otevriMP1();
    // Inequality matters here: the launcher has to make a second viewer, not bring the first to
    // the front with a new file.
    ASSERT_TRUE(va && vb && va != vb);
    EXPECT_EQ(va->gridTakty()->rowCount(), 3);
    EXPECT_EQ(vb->gridTakty()->rowCount(), 5);
    va->tabs()->setCurrentIndex(6);
    pump(20);
    va->close();
    pump(20);
    // B reads its own peaks after A let go of its data.
    vb->tabs()->setCurrentIndex(6);
    pump(20);
    ASSERT_TRUE(vb->peaksRead());
    EXPECT_EQ(vb->gridData()->item(4, 1)->text(), "1");
    EXPECT_EQ(boxy(vb->tabs()->widget(0)).value(0), "Druhy");
    vb->otevriTakt(4);
    ASSERT_NE(vb->taktWindow(), nullptr);
    EXPECT_TRUE(popisky(vb->taktWindow()).contains("Nastavení taktu - Takt 5"));
    vb->otevriData(4);
    ASSERT_NE(vb->dataWindow(), nullptr);
    EXPECT_EQ(cell(vb->dataWindow()->grid()->model(), 0, 0), "Amplituda: 50");
    snimek(vb, QStringLiteral("cteni_mp1_druhy"));
}

// The indication list is cut into pages that count class rows as well as peaks. The same model
// serves both pages, so m stays usable after paging and only its row count and contents change.
TEST_F(CteniMPTest, IndicationWindowPagesThroughMoreThan100000Rows) {
    fx::mp1::Scan s = fx::mp1::simpleScan(2);
    // 150 lines of one group with 1000 peaks of takt 1, codes 1..16 in turn.
    for (int l = 0; l < 150; ++l) {
        fx::mp1::Line line;
        fx::mp1::Group g;
        g.axial = uint32_t(l);
        // With 1000 peaks in a line, codes 1 to 8 occur 63 times and codes 9 to 16 occur 62 times,
        // so all sixteen classes are present and each adds one heading row.
        for (int p = 0; p < 1000; ++p) g.peaks.push_back({0, uint8_t(1 + p % 16), uint16_t(p)});
        line.groups.push_back(g);
        s.lines.push_back(line);
    }
    ASSERT_TRUE(fx::mp1::save(s, cesta("Velky.scn")));
    nastavSoubor("Velky.scn");
    TFormCteniMP1* v = otevriMP1();
    ASSERT_NE(v, nullptr);
    v->tabs()->setCurrentIndex(6);
    pump(50);
    EXPECT_EQ(v->gridData()->item(0, 1)->text(), "150000");
    v->otevriData(0);
    TFormDataMP1* d = v->dataWindow();
    ASSERT_NE(d, nullptr);
    // 150,000 peaks and 16 class rows: pages of 100,000 and 50,016 rows.
    QAbstractItemModel* m = d->grid()->model();
    EXPECT_EQ(m->rowCount(), 100000);
    EXPECT_EQ(d->strana()->text(), "1 / 2");
    EXPECT_TRUE(d->dalsi()->isEnabled());
    EXPECT_FALSE(d->predchozi()->isEnabled());
    // Jumping to the end and then to the middle makes the view draw far rows of the full page
    // before the picture is taken and before the page is changed.
    d->grid()->scrollToBottom();
    pump(50);
    d->grid()->verticalScrollBar()->setValue(d->grid()->verticalScrollBar()->maximum() / 2);
    pump(50);
    snimek(d, QStringLiteral("cteni_mp1_indikace_velka"));
    QTest::mouseClick(d->dalsi(), Qt::LeftButton);
    pump(20);
    EXPECT_EQ(m->rowCount(), 50016);
    EXPECT_EQ(d->strana()->text(), "2 / 2");
    EXPECT_FALSE(d->dalsi()->isEnabled());
    EXPECT_TRUE(d->predchozi()->isEnabled());
    // The last row is the last peak of the takt.
    EXPECT_EQ(cell(m, 50015, 0), "150000.");
    QTest::mouseClick(d->predchozi(), Qt::LeftButton);
    pump(20);
    EXPECT_EQ(d->strana()->text(), "1 / 2");
    EXPECT_EQ(cell(m, 0, 0), "Amplituda: 7");
}

TEST_F(CteniMPTest, MissingOrShortFile) {
    // A missing file opens no viewer; the launcher's caller reports the error.
    nastavSoubor("Chybi.scn");
    // Another viewer of this kind may already be known, so the check compares with the window
    // found beforehand instead of expecting null.
    QWidget* pred = posledniOkno(Okno::CteniMP1);
    EXPECT_ANY_THROW(ZobrazCteniMP1());
    EXPECT_EQ(posledniOkno(Okno::CteniMP1), pred);
    EXPECT_ANY_THROW(ZobrazCteniMP2());

    // A file that ends inside the header is read as far as it goes, with a header that
    // claims more takts and DAC points than its tables hold.
    fx::mp1::Scan s = fx::mp1::simpleScan(2);
    // Pairs of a file offset and the bytes put there. The claimed 200 takts must be cut to 65 grid
    // rows and the 40 points to 16, which gives 32 boxes on the DAC page, two for each point.
    s.headerPatches = {{805, QByteArray(1, char(200))}, {10004, QByteArray(1, char(9))},
                       {10005 + 4, QByteArray(1, char(40))}};
    QByteArray b = fx::mp1::build(s);
    QFile f(cesta("Kratky.scn"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The cut at 10100 bytes comes after the patched bytes, the last of them at 10009, so the
    // false counts are still in the file while the data behind the header is missing.
    f.write(b.left(10100));
    f.close();
    nastavSoubor("Kratky.scn");
    TFormCteniMP1* v = otevriMP1();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->gridTakty()->rowCount(), 65);
    // Stops before tab 6, which would read the peaks and open the error dialog while nothing is
    // there to close it.
    for (int i = 0; i < 6; ++i) {
        v->tabs()->setCurrentIndex(i);
        pump(10);
    }
    EXPECT_EQ(boxy(v->tabs()->widget(3)).size(), 2 * 16);

    // The peaks cannot be read: the error dialog says why, the tab stays at zero.
    QString hlaseni;
    QTimer hlidac;
    // The error dialog is modal and holds up setCurrentIndex until it is closed. The timer still
    // fires inside the dialog's own event loop, so it can store the text and close the dialog; it
    // must be running before the tab is changed.
    QObject::connect(&hlidac, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) return;
        if (auto* m = qobject_cast<QMessageBox*>(w)) hlaseni = m->text();
        w->close();
    });
    hlidac.start(10);
    v->tabs()->setCurrentIndex(6);
    pump(100);
    hlidac.stop();
    EXPECT_FALSE(v->peaksRead());
    EXPECT_TRUE(hlaseni.contains("MICROPLUS I")) << hlaseni.toStdString();
    EXPECT_EQ(boxy(v->tabs()->widget(6)).value(0), "0");
    // Index 64 is the last of the 65 rows, the upper limit of the takt table.
    v->otevriTakt(64);
    ASSERT_NE(v->taktWindow(), nullptr);
    EXPECT_TRUE(popisky(v->taktWindow()).contains("Nastavení taktu - Takt 65"));
}

// Takt 1 is filled with values the page can show, takt 2 with values it cannot match, so that
// paging from one to the other reveals leftovers.
fx::mp2::Scan mp2Scan() {
    fx::mp2::Scan s = fx::mp2::simpleScan(4);
    s.system->m_nPrf = 20000;
    s.system->m_nHT = 0;
    s.system->m_fDiscriminator = 0.5f;
    s.report->m_szReportNum = "Z-17";
    s.report->m_szClient = "Klient";
    s.report->m_szComment = "Poznamka";
    s.dacs->list.resize(3);
    fx::mp2::Channel& c = s.channels->list[0];
    c.m_fGain = 120.0f;
    c.m_nTxProbeID = 1;
    c.m_nRxProbeID = 2;
    // Some filter values lie slightly off the list entries: 12.96 selects 13.0 and 39.6 selects
    // 40.0, while the 13.1 of takt 2 selects nothing.
    c.m_fLPF = 12.96f;
    c.m_fHPF = 4.3f;
    c.m_fRFF = 20.4f;
    c.m_fDigFreq = 39.6f;
    c.m_nNumAvg = 16;
    c.m_rectifyType = 3;
    c.m_nDACCurvelID = 2;
    c.m_wFlags = 1;
    c.m_gateUnits = 1;
    c.gates.clear();
    // The gate with id 0 is passed over. Starts are 10 * (id + 1), so the stored gates have 20, 10
    // and 40, yet the first two slots of the page show 20 and 40; the threshold of the second is
    // 30 + 3 = 33.
    for (int id : {1, 0, 3}) {
        fx::mp2::Gate g;
        g.m_nID = int16_t(id);
        g.m_DispleyMode = uint16_t(id == 1 ? 1 : 4);
        g.m_fStart = 10.0f * float(id + 1);
        g.m_fWidth = 4.0f;
        g.m_nThreshold = int16_t(30 + id);
        c.gates.push_back(g);
    }
    fx::mp2::Channel& d = s.channels->list[1];
    d.m_fLPF = 13.1f;
    d.m_nNumAvg = 3;
    d.m_nDACCurvelID = 0;
    d.gates.clear();
    // The two delays differ so that their source can be told: the page shows 7.5, the receiver
    // probe's delay, neither the transmitter's 2.5 nor the sum of 10.
    s.probes->list[0].m_fShoeDelay = 2.5f;
    s.probes->list[1].m_fShoeDelay = 7.5f;
    return s;
}

// Follows one viewer through its shared takt selection: the page, the paging buttons, the
// summary's current row and the window title must agree whichever of them changed it. Takts count
// from zero in code and from one in the title.
TEST_F(CteniMPTest, MicroplusIIViewerAndTaktPage) {
    ASSERT_TRUE(fx::mp2::save(mp2Scan(), cesta("SK0202B.scn")));
    nastavSoubor("SK0202B.scn");
    TFormCteniMP2* v = otevriMP2();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(JeForm[JeFormOkno::TFormCteniMP2]);
    EXPECT_EQ(v->windowTitle(), "Nastavení pro: SK0202B.scn - Takt 1");
    QTabWidget* t = v->tabs();
    ASSERT_EQ(t->count(), 11);
    // Values as stored, not limited by the boxes' ranges.
    EXPECT_EQ(v->findChild<TFloatSpinEdit*>("PRF")->text(), "20000");
    EXPECT_EQ(v->findChild<TFloatSpinEdit*>("HT")->text(), "0");
    const QStringList report = boxy(t->widget(6));
    EXPECT_EQ(report.value(0), "Z-17");
    EXPECT_TRUE(report.contains("Klient"));

    QTableWidget* s = v->summary();
    ASSERT_EQ(s->rowCount(), 4);
    EXPECT_EQ(s->item(0, 2)->text(), "Thk");     // last valid gate's mode 4
    EXPECT_EQ(s->item(0, 8)->text(), " 40.0");   // its start
    EXPECT_EQ(s->item(1, 2)->text(), "");        // takt without gates
    EXPECT_EQ(s->item(1, 8)->text(), "");

    const char* jmena[] = {"vseobecne", "souhrn", "takt", "", "", "", "report"};
    // Only the tabs with a name in jmena are photographed; indexes 3 to 5 are empty there.
    for (int i : {0, 1, 2, 6}) {
        t->setCurrentIndex(i);
        pump(50);
        snimek(v, QStringLiteral("cteni_mp2_%1").arg(jmena[i]));
    }

    // Takt 1 on the page.
    t->setCurrentIndex(2);
    pump(20);
    // A reference to the page's controls, used again after paging. It stays right because the page
    // refills the same controls for another takt instead of building new ones.
    const TaktMP2Page::Controls& c = v->taktPage()->controls();
    EXPECT_EQ(c.gain->text(), "120");
    EXPECT_EQ(c.nizky->currentText(), "13.0");
    EXPECT_EQ(c.vysoky->currentText(), "4.3");
    EXPECT_EQ(c.usmerneni->currentText(), "20.4");
    EXPECT_EQ(c.digitalizace->currentText(), "40.0");
    EXPECT_EQ(c.prumerovani->currentText(), "16");
    EXPECT_EQ(c.usmerneniRezim->currentText(), "Fullwave");
    EXPECT_TRUE(c.zapnuto->isChecked());
    EXPECT_TRUE(c.krivka->isEnabled());
    EXPECT_EQ(c.krivka->currentText(), "2");
    EXPECT_TRUE(c.korekce->isChecked());
    // The expected text is built with the default locale, so the check holds with a decimal point
    // or a comma.
    EXPECT_EQ(c.delay->text(), QLocale().toString(7.5));
    EXPECT_TRUE(c.brana[0].povoleno->isChecked());
    EXPECT_EQ(c.brana[0].rezim->currentText(), "Peaks");
    EXPECT_EQ(c.brana[0].start->text(), "20");
    EXPECT_EQ(c.brana[1].rezim->currentText(), "Thickness (Diff)");
    EXPECT_EQ(c.brana[1].start->text(), "40");
    EXPECT_EQ(c.brana[1].uroven->text(), "33");
    EXPECT_EQ(c.brana[1].jednotky->currentText(), "mm");
    // Transmitter probe 1 and receiver probe 2 show their own angles (0 and 45).
    EXPECT_EQ(c.sonda[0][2]->text(), "0");
    EXPECT_EQ(c.sonda[1][2]->text(), "45");
    EXPECT_TRUE(v->predchozi()->isVisible());
    EXPECT_FALSE(v->predchozi()->isEnabled());
    EXPECT_TRUE(v->dalsi()->isEnabled());

    // Takt 2: nothing of takt 1 remains.
    QTest::mouseClick(v->dalsi(), Qt::LeftButton);
    pump(20);
    EXPECT_EQ(v->windowTitle(), "Nastavení pro: SK0202B.scn - Takt 2");
    // The low pass of 13.1 and the averaging of 3 match no list entry. Index -1 proves the lists
    // were cleared; otherwise the 13.0 and 16 of takt 1 would still stand there as if they
    // belonged to takt 2.
    EXPECT_EQ(c.nizky->currentIndex(), -1);
    EXPECT_EQ(c.prumerovani->currentIndex(), -1);
    EXPECT_FALSE(c.zapnuto->isChecked());
    // DAC curve id 0 means no curve for this takt: the mark is off, the list is disabled and no
    // item is selected.
    EXPECT_FALSE(c.krivka->isEnabled());
    EXPECT_EQ(c.krivka->currentIndex(), -1);
    EXPECT_FALSE(c.edit->isEnabled());
    EXPECT_FALSE(c.brana[0].povoleno->isChecked());
    EXPECT_FALSE(c.brana[0].start->isEnabled());
    EXPECT_TRUE(c.brana[0].start->text().isEmpty());
    EXPECT_EQ(c.brana[0].jednotky->currentText(), "mm");
    EXPECT_TRUE(v->predchozi()->isEnabled());
    snimek(v, QStringLiteral("cteni_mp2_takt2"));

    // To the last takt; "Další" ends there.
    QTest::mouseClick(v->dalsi(), Qt::LeftButton);
    QTest::mouseClick(v->dalsi(), Qt::LeftButton);
    pump(20);
    EXPECT_EQ(v->currentTakt(), 3);
    EXPECT_FALSE(v->dalsi()->isEnabled());

    // Selecting row 3 of the summary shows takt 3; the other tabs hide the buttons.
    t->setCurrentIndex(1);
    pump(20);
    EXPECT_FALSE(v->dalsi()->isVisible());
    // Paging on the takt page has moved the summary's row along, from row 0 to row 3.
    EXPECT_EQ(s->currentRow(), 3);
    s->setCurrentCell(2, 1);
    pump(20);
    EXPECT_EQ(v->windowTitle(), "Nastavení pro: SK0202B.scn - Takt 3");
    // Making a cell current only changes the takt; the double-click is what also leads to the takt
    // page.
    dvojklik(s, 2, 1);
    EXPECT_EQ(t->currentIndex(), 2);
    EXPECT_TRUE(v->dalsi()->isVisible());

    v->close();
    pump(20);
    EXPECT_FALSE(JeForm[JeFormOkno::TFormCteniMP2]);
}

// The viewer shows the file's settings and takes no edit: its number boxes, text boxes and
// note take no key and no assistive tool's text, its lists open nothing and keep their
// item, its check boxes keep their mark; each stays focusable and readable.
TEST_F(CteniMPTest, MicroplusIIViewerTakesNoEdit) {
    fx::mp2::Scan scan = mp2Scan();
    scan.system->m_nPrf = 1000;
    ASSERT_TRUE(fx::mp2::save(scan, cesta("SK0203B.scn")));
    nastavSoubor("SK0203B.scn");
    TFormCteniMP2* v = otevriMP2();
    ASSERT_NE(v, nullptr);
    // Checks that the control can be reached by Tab and reports itself as read-only, then hands
    // its accessible interface back for a write attempt. EXPECT is used because googletest's
    // ASSERT macros need a function that returns nothing; callers test the result for null.
    auto cteni = [](QWidget* w) {
        EXPECT_TRUE(w->focusPolicy() & Qt::TabFocus) << w->objectName().toStdString();
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        EXPECT_NE(a, nullptr);
        if (a) {
            EXPECT_TRUE(a->state().readOnly) << w->objectName().toStdString();
        }
        return a;
    };

    auto* prf = v->findChild<TFloatSpinEdit*>("PRF");
    ASSERT_NE(prf, nullptr);
    EXPECT_EQ(prf->text(), "1000");
    // Two steps up and one down do not cancel, so a box that reacted to the arrows would end away
    // from 1000.
    for (const Qt::Key k : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Down, Qt::Key_5, Qt::Key_Backspace})
        QTest::keyClick(prf, k);
    EXPECT_EQ(prf->text(), "1000");
    // An assistive tool writes through this interface without sending any key, so blocking keys
    // alone would not stop it.
    if (QAccessibleInterface* a = cteni(prf)) a->setText(QAccessible::Value, QStringLiteral("1010"));
    EXPECT_EQ(prf->text(), "1000");

    QTabWidget* t = v->tabs();
    t->setCurrentIndex(6);
    pump(20);
    QLineEdit* cislo = nullptr;
    // The report number's box is found by its text, which mp2Scan sets to Z-17.
    for (QLineEdit* e : t->widget(6)->findChildren<QLineEdit*>())
        if (e->text() == "Z-17") cislo = e;
    ASSERT_NE(cislo, nullptr);
    QTest::keyClicks(cislo, "X");
    QTest::keyClick(cislo, Qt::Key_Backspace);
    EXPECT_EQ(cislo->text(), "Z-17");
    if (QAccessibleInterface* a = cteni(cislo)) a->setText(QAccessible::Value, QStringLiteral("Z-18"));
    EXPECT_EQ(cislo->text(), "Z-17");
    auto* poznamky = t->widget(6)->findChild<QPlainTextEdit*>("Poznamky");
    ASSERT_NE(poznamky, nullptr);
    QTest::keyClicks(poznamky, "X");
    EXPECT_EQ(poznamky->toPlainText(), "Poznamka");
    cteni(poznamky);

    t->setCurrentIndex(2);
    pump(20);
    const TaktMP2Page::Controls& c = v->taktPage()->controls();
    ASSERT_EQ(c.prumerovani->currentText(), "16");
    QTest::mouseClick(c.prumerovani, Qt::LeftButton);
    EXPECT_FALSE(c.prumerovani->view()->isVisible());
    for (const Qt::Key k : {Qt::Key_Down, Qt::Key_Up, Qt::Key_End, Qt::Key_F4, Qt::Key_Space}) {
        QTest::keyClick(c.prumerovani, k);
        EXPECT_FALSE(c.prumerovani->view()->isVisible()) << k;
    }
    const QPointF p(c.prumerovani->width() / 2.0, c.prumerovani->height() / 2.0);
    // An angle delta of -120 is one notch down, which moves an ordinary combo box to its next
    // item. sendEvent delivers it at once, so no pause is needed before the check.
    QWheelEvent kolecko(p, c.prumerovani->mapToGlobal(p), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
    QApplication::sendEvent(c.prumerovani, &kolecko);
    if (QAccessibleInterface* a = cteni(c.prumerovani)) a->setText(QAccessible::Value, QStringLiteral("32"));
    EXPECT_EQ(c.prumerovani->currentText(), "16");

    ASSERT_TRUE(c.zapnuto->isChecked());
    QTest::mouseClick(c.zapnuto, Qt::LeftButton);
    QTest::keyClick(c.zapnuto, Qt::Key_Space);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c.zapnuto);
    ASSERT_NE(a, nullptr);
    // Invokes each action the check box offers to assistive tools, a path separate from mouse and
    // keyboard.
    for (const QString& akce : a->actionInterface()->actionNames()) a->actionInterface()->doAction(akce);
    EXPECT_TRUE(c.zapnuto->isChecked());

    // Another takt and back: the page still shows each takt's own settings.
    QTest::mouseClick(v->dalsi(), Qt::LeftButton);
    pump(20);
    EXPECT_FALSE(c.zapnuto->isChecked());
    EXPECT_EQ(c.prumerovani->currentIndex(), -1);
    QTest::mouseClick(v->predchozi(), Qt::LeftButton);
    pump(20);
    EXPECT_TRUE(c.zapnuto->isChecked());
    EXPECT_EQ(c.prumerovani->currentText(), "16");
    v->close();
}

TEST_F(CteniMPTest, TwoMicroplusIIViewersAtOnce) {
    ASSERT_TRUE(fx::mp2::save(mp2Scan(), cesta("A.scn")));
    ASSERT_TRUE(fx::mp2::save(fx::mp2::simpleScan(1), cesta("B.scn")));
    nastavSoubor("A.scn");
    TFormCteniMP2* a = otevriMP2();
    nastavSoubor("B.scn");
    TFormCteniMP2* b = otevriMP2();
    ASSERT_TRUE(a && b && a != b);
    // A is closed while B stays open, so the checks below would show it if B's single-takt data
    // hung on the viewer that is gone.
    a->close();
    pump(20);
    EXPECT_EQ(b->summary()->rowCount(), 1);
    b->tabs()->setCurrentIndex(2);
    pump(20);
    // A single takt: both buttons disabled.
    EXPECT_FALSE(b->predchozi()->isEnabled());
    EXPECT_FALSE(b->dalsi()->isEnabled());
    EXPECT_EQ(b->windowTitle(), "Nastavení pro: B.scn - Takt 1");
}


// Both instrument viewers by the keyboard alone: on every page Tab reaches every control of
// the window and comes round, no grid or note keeps it, and Shift+Tab goes back.
TEST_F(CteniMPTest, EveryPageOfBothViewersIsWalkedByTab) {
    ASSERT_TRUE(fx::mp1::save(mp1Scan(), cesta("SK0101A.scn")));
    ASSERT_TRUE(fx::mp2::save(mp2Scan(), cesta("SK0202B.scn")));
    nastavSoubor("SK0101A.scn");
    TFormCteniMP1* v1 = otevriMP1();
    ASSERT_NE(v1, nullptr);
    // Keyboard focus moves only in an active window, so the walk by Tab cannot begin before this
    // succeeds.
    ASSERT_TRUE(gui_test::ukazAktivni(*v1));
    for (int i = 0; i < v1->tabs()->count(); ++i) {
        SCOPED_TRACE("MICROPLUS I page " + std::to_string(i));
        v1->tabs()->setCurrentIndex(i);
        pump(50);
        // The walk returns its complaints as a list, empty when the page passed. Joined into one
        // text, a failure prints them all, and the trace above tells which page they belong to.
        EXPECT_EQ(gui_test::obejdiTabem(v1).join(QLatin1Char('\n')).toStdString(), "");
    }
    // The first viewer is closed before the second opens, so that it does not compete for the
    // activation the next walk needs.
    v1->close();
    pump(30);
    nastavSoubor("SK0202B.scn");
    TFormCteniMP2* v2 = otevriMP2();
    ASSERT_NE(v2, nullptr);
    ASSERT_TRUE(gui_test::ukazAktivni(*v2));
    for (int i = 0; i < v2->tabs()->count(); ++i) {
        SCOPED_TRACE("MICROPLUS II page " + std::to_string(i));
        v2->tabs()->setCurrentIndex(i);
        pump(50);
        EXPECT_EQ(gui_test::obejdiTabem(v2).join(QLatin1Char('\n')).toStdString(), "");
    }
    v2->close();
    pump(30);
}

}  // namespace
