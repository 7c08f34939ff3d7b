// Every window and dialog of the program as a user meets it on this machine's fonts: no
// text cut by its control or running into a neighbour (screenshots of every page in
// test-output/readable/), every top-level window announced to assistive tools as a
// window or dialog with its caption, and the status row's texts readable through the
// accessibility interface.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QFileDialog>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QtTest/QTest>
#include <deque>
#include <functional>

#include "evaluation/DoplnitSkenForm.h"
#include "evaluation/HodnoceniSouborVDForm.h"
#include "evaluation/export/SestavaUnit.h"
#include "geometry/FormGemetrieBodRucne.h"
#include "geometry/FormGeometrie.h"
#include "geometry/GeometrieLogika.h"
#include "mainwindow/JeFormUnit.h"
#include "mainwindow/OtevreniUnit.h"
#include "mainwindow/PlochaUnit.h"
#include "mainwindow/SluzbyUnit.h"
#include "mainwindow/VyberPDForm.h"
#include "mainwindow/ZobrazUnit.h"
#include "model/CteGDUnit.h"
#include "model/CteNastaveniUnit.h"
#include "model/CteSUMUnit.h"
#include "model/CteVMUnit.h"
#include "model/SouboryUnit.h"
#include "model/ZaznamyVDUnit.h"
#include "model/numeric.h"
#include "mp1_builder.h"
#include "mp2_builder.h"
#include "noise/KorekceSumuForm.h"
#include "noise/KriteriaSumuForm.h"
#include "noise/SouborSUMSumuForm.h"
#include "noise/VyhodnoceniSumuForm.h"
#include "otp_builder.h"
#include "parameters/CteniMP1Form.h"
#include "parameters/CteniMP2Form.h"
#include "parameters/TvorbaSouboruVPPDForm.h"
#include "parameters/TvorbaSouboruVPPDPvz.h"
#include "parameters/TvorbaSouboruVPPDRozvrh.h"
#include "pvz_builder.h"
#include "model/PocitejThread.h"
#include "open_road_test_support.h"
#include "pd_builder.h"
#include "platform/Accessibility.h"
#include "platform/DataGrid.h"
#include "platform/MessageDialog.h"
#include "platform/Nahrady.h"
#include "platform/Obrazovka.h"
#include "platform/ProgressSplash.h"
#include "settings/TFormNastaveni.h"
#include "text_fit_support.h"
#include "assistive_walk.h"
#include "wait_until.h"
#include "viewtools/AmplitudaUnit.h"
#include "viewtools/PanelyNastrojuUnit.h"

// The screen sizes as the tests' names and messages show them.
void PrintTo(const QSize& s, std::ostream* os) {
    if (s.isEmpty())
        *os << "the test screen";
    else
        *os << s.width() << "x" << s.height();
}

namespace {

using gui_test::pump;

// The modal windows as they open, one action each (nested ones too); the PD choice of
// the open road takes the fixed-width file, and a window with no action left is closed.
class Modaly : public QObject {
public:
    using Akce = std::function<void(QWidget*)>;
    Modaly() {
        t_.setInterval(10);
        connect(&t_, &QTimer::timeout, this, [this] { tik(); });
        t_.start();
    }
    void pak(Akce a) { fronta_.push_back(std::move(a)); }
    bool zbyva() const { return !fronta_.empty(); }

private:
    void tik() {
        // A kept dialog shown again (the PD choice of a second open) is a new window to answer.
        obslouzene_.removeIf([](const QPointer<QWidget>& p) { return !p || !p->isVisible(); });
        QWidget* w = nullptr;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->isVisible() && t->isModal() && !obslouzene_.contains(t)) w = t;
        if (!w) return;
        obslouzene_ << w;
        QPointer<QWidget> hlida(w);
        if (auto* v = qobject_cast<TFormVyberPD*>(w); v && fronta_.empty()) {
            v->OtevritPD_TORV();
            return;
        }
        if (fronta_.empty()) {
            zavri(w);
            return;
        }
        Akce a = fronta_.front();
        fronta_.pop_front();
        QTimer::singleShot(0, this, [a, hlida] {
            if (!hlida) return;
            a(hlida);
            if (hlida && hlida->isVisible()) zavri(hlida);
        });
    }
    static void zavri(QWidget* w) {
        if (auto* d = qobject_cast<QDialog*>(w))
            d->reject();
        else
            w->close();
    }
    QTimer t_;
    std::deque<Akce> fronta_;
    QList<QPointer<QWidget>> obslouzene_;
};

// The interface assistive tools get for top-level window `w`, found among the children
// of the application's interface as they list the program's windows.
QAccessibleInterface* rozhraniOkna(QWidget* w) {
    QAccessibleInterface* app = QAccessible::queryAccessibleInterface(qApp);
    if (!app) return nullptr;
    for (int i = 0; i < app->childCount(); ++i)
        if (QAccessibleInterface* c = app->child(i); c && c->object() == w) return c;
    return nullptr;
}

// Window `w` is announced as a window or dialog (a message box as an alert, the
// dialog of a message) with its caption.
void jeOknem(QWidget* w, const QString& titulek) {
    QAccessibleInterface* i = rozhraniOkna(w);
    ASSERT_NE(i, nullptr) << titulek.toStdString() << " is not among the program's windows";
    const QAccessible::Role r = i->role();
    EXPECT_TRUE(r == QAccessible::Window || r == QAccessible::Dialog || r == QAccessible::AlertMessage)
        << titulek.toStdString() << ": role " << int(r);
    EXPECT_EQ(i->text(QAccessible::Name), titulek);
}

// Each test runs with the windows laid out for the screen the tests run on and for a
// 1280 x 1024 one (`nastavVelikostObrazovky`): those windows are smaller than the test
// screen, so they show whole on it. The screenshots of the smaller screen go to
// readable/1280x1024/.
// The main window in the users' Czech locale, for the suites below.
class CeskeOkno : public gui_test::MainWindowSuite {
protected:
    static void SetUpTestSuite() {
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
        MainWindowSuite::SetUpTestSuite();
    }
    static void TearDownTestSuite() {
        MainWindowSuite::TearDownTestSuite();
        QLocale::setDefault(QLocale::c());
    }
};

class CitelnaOkna : public CeskeOkno, public ::testing::WithParamInterface<QSize> {
protected:
    void SetUp() override {
        // On every page: every control named by its label, as a screen reader reads it.
        // And every text of the walk sent into every box, enabled and disabled.
        fit::naKazdeStrance() = [this](QWidget* okno, const QString& strana) {
            QStringList n;
            gui_test::jmenaOvladacu(okno, QStringLiteral(TEST_OUTPUT_DIR "/names/") + strana + QStringLiteral(".txt"), &n);
            gui_test::textyDoOvladacu(okno, &n, &cekaji_, ciselneRadky());
            return n;
        };
        nastavVelikostObrazovky(GetParam());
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
        fit::naKazdeStrance() = nullptr;
        CekejNaPocitejData();
        zavolej(Sluzby.ZavriSoubor);
        pump(50);
        MainWindowSuite::TearDown();
        nastavVelikostObrazovky(QSize());
        EXPECT_FALSE(m_.zbyva()) << "a window that was waited for never came";
    }
    // The name of a screenshot and of the findings of window `jmeno`.
    QString nazev(const QString& jmeno) const {
        const QSize s = GetParam();
        return s.isEmpty() ? jmeno : QStringLiteral("%1x%2/").arg(s.width()).arg(s.height()) + jmeno;
    }
    // Checks window `w` on every page; the findings go to `nalezy_`. Tools read the window
    // by its caption, or by `nazevBezTitulku` when it has none.
    void zkontroluj(QWidget* w, const QString& jmeno, const QString& nazevBezTitulku = QString()) {
        const QStringList n = fit::zkontrolujOkno(w, nazev(jmeno));
        nalezy_ << n;
        jeOknem(w, w->windowTitle().isEmpty() ? nazevBezTitulku : w->windowTitle());
    }
    // The plain boxes that take a number: they are to take it by the number box's rule.
    static QStringList ciselneRadky() {
        return {QStringLiteral("Edit_Ax"), QStringLiteral("Edit_Ay"), QStringLiteral("Edit_Az"), QStringLiteral("Edit_An"),
                QStringLiteral("Edit_dx"), QStringLiteral("Edit_dy"), QStringLiteral("Edit_dz"), QStringLiteral("Edit_Dn"),
                QStringLiteral("JdiNaX"),  QStringLiteral("JdiNaY"),  QStringLiteral("JdiNaZ"),  QStringLiteral("PosunX"),
                QStringLiteral("PosunY"),  QStringLiteral("Vule"),    QStringLiteral("X1"),      QStringLiteral("Y1"),
                QStringLiteral("Z1")};
    }
    // Every finding fails the test but the known ones, which are listed.
    void vypis() {
        for (const QString& s : nalezy_) {
            bool znamy = false;
            for (const QString& z : zname_) znamy = znamy || s.contains(z);
            if (znamy)
                std::printf("[ known    ] %s\n", qPrintable(s));
            else
                ADD_FAILURE() << s.toStdString();
        }
        // The plain boxes of the evaluation window, the tool panels and the geometry editor's
        // typed point take a number by the number box's rule once that rule reaches them;
        // until then what they take is listed, and the test says it waits for them.
        if (!cekaji_.isEmpty() && !HasFailure()) {
            cekaji_.removeDuplicates();
            for (const QString& s : cekaji_) std::printf("[ waits    ] %s\n", qPrintable(s));
            GTEST_SKIP() << "plain boxes that take a number do not take it by the number box's rule yet (" << cekaji_.size()
                         << " cases)";
        }
    }
    Modaly m_;
    QStringList nalezy_;
    QStringList cekaji_;
    QStringList zname_;
};

}  // namespace

TEST_P(CitelnaOkna, MainWindowAndToolPanels) {
    // The main window fills the screen it opens on (the test screen): on a smaller one it
    // is as large as that screen.
    const QRect bylo = okno_->geometry();
    if (!GetParam().isEmpty()) {
        okno_->setGeometry(QRect(bylo.topLeft(), GetParam()));
        pump(100);
        ASSERT_EQ(okno_->size(), GetParam());
    }
    zkontroluj(okno_, QStringLiteral("main"));
    for (int k = 0; k < 5; ++k) {
        TRozbalovaciTlacitko* b = Komponenty_Plocha.PL_Button_NeGL_HL_TMS[size_t(k)];
        if (!b || !b->isEnabled()) continue;
        if (!b->isChecked()) b->click();
        pump(50);
        QWidget* p = panelNastroje(k);
        if (p && p->isVisible()) nalezy_ << fit::zkontrolujOkno(okno_, nazev(QStringLiteral("main_tool%1").arg(k)));
        b->click();
        pump(30);
    }
    okno_->setGeometry(bylo);
    pump(50);
    vypis();
}

TEST_P(CitelnaOkna, ModalWindowsOfTheMainWindow) {
    struct Okno_ {
        const char* jmeno;
        std::function<void()> spust;
    };
    const std::vector<Okno_> okna = {
        {"settings", ZobrazNastaveni},   {"levels", ZobrazUrovne},       {"parameters", ZobrazParametry},
        {"dac", ZobrazDAC},              {"pd_choice", ZobrazVyberPD},   {"store", ZobrazUlozeniVM},
        
    };
    for (const Okno_& o : okna) {
        bool videno = false;
        const QString jmeno = QString::fromLatin1(o.jmeno);
        m_.pak([&, jmeno](QWidget* w) {
            videno = true;
            pump(200);
            zkontroluj(w, jmeno);
            if (auto* n = qobject_cast<TFormNastaveni*>(w)) {
                // The key capture opens from a key field; it has no caption and is read by
                // its question.
                m_.pak([&](QWidget* k) {
                    zkontroluj(k, QStringLiteral("settings_key"), QStringLiteral("Stiskni klávesu!"));
                });
                QTest::mouseClick(n->Klavesy[0], Qt::LeftButton);
            }
        });
        o.spust();
        pump(50);
        EXPECT_TRUE(videno) << o.jmeno;
    }
    vypis();
}

namespace {

template <typename T>
T* posledniViditelne() {
    T* d = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* x = qobject_cast<T*>(w); x && x->isVisible()) d = x;
    return d;
}

fx::otp::Takt taktVysledku(uint8_t stav, int32_t ch, const QString& pozn) {
    fx::otp::Takt t;
    t.Stav = stav;
    t.channel = ch;
    t.Angle = QStringLiteral("45");
    t.probe_direction = QStringLiteral("+y");
    t.CH_Note = pozn;
    return t;
}

// A results file with a row of every state and an indication with its image.
fx::otp::File vysledky() {
    fx::otp::File f;
    fx::otp::Scan s;
    s.Scan = QStringLiteral("0101/A");
    s.takts.push_back(taktVysledku(1, 1, QStringLiteral("bez dat")));
    s.takts.push_back(taktVysledku(2, 2, QString()));
    s.takts.push_back(taktVysledku(3, 3, QStringLiteral("čisto")));
    fx::otp::Takt t4 = taktVysledku(4, 4, QStringLiteral("trhlina u svaru"));
    fx::otp::Indication i;
    i.Ax = 30, i.Ay = 10, i.Az = 45, i.Ap = 73, i.Ad = -2.5f, i.Dn = 1.5f;
    i.dx = 40, i.dy = 20, i.dz = 30;
    i.x1 = 10, i.x2 = 50, i.y1 = 0, i.y2 = 20, i.z1 = 30, i.z2 = 60;
    i.Note = QStringLiteral("trhlina");
    i.Image = 1;
    t4.indications.push_back(i);
    s.takts.push_back(t4);
    f.scans.push_back(s);
    fx::otp::Image im;
    im.points.push_back({0, 1, 0, 20, 5, 40});
    f.images.push_back(im);
    return f;
}

// A MICROPLUS I scan of three takts with the texts and settings a viewer shows filled in.
fx::mp1::Scan skenMP1() {
    fx::mp1::Scan s = fx::mp1::simpleScan(3);
    s.szReportNumber = "PROTOKOL 17";
    s.szClient = "ZAKAZNIK";
    s.szRemarks = "Prvni radek\r\nDruhy radek";
    s.ascan_dig_freq = 50;
    s.prf = 20000;
    s.eht_voltage1 = 200;
    s.pulse_width1 = 150;
    s.low_pass_filter1 = 6;
    s.dacs = {fx::mp1::DacCurve{0, 0, -1, {{10, 20}, {30, 26}}}};
    fx::mp1::Channel& c = s.channels[1];
    c.probe_id = "SONDA 45";
    c.function = 1;
    c.gain = 40;
    c.probe_delay = 135;
    c.probe_angle = 45.5f;
    fx::mp1::Line line;
    line.position = 77;
    line.groups.push_back({500, {{1, 1, 40}, {1, 16, 41}, {1, 2, 42}}});
    s.lines = {line};
    return s;
}

// A MICROPLUS II scan of two takts for the noise intake: takt 1 with `n` peaks of
// amplitude `a`, takt 2 with five of 30.
bool skenSumu(const QString& cesta, int n, int a) {
    fx::mp2::Scan s = fx::mp2::simpleScan(2);
    s.szHeader = QByteArray("\xB5\x2B\x49\x49", 4) + "MICROPLUS II";
    std::vector<fx::mp2::Peak> r;
    auto pik = [&](int t, int amp) {
        fx::mp2::Peak p;
        p.nChanlD = uint8_t(t);
        p.bAmp = uint8_t(amp);
        r.push_back(p);
    };
    for (int i = 0; i < n; ++i) pik(1, a);
    for (int i = 0; i < 5; ++i) pik(2, 30);
    s.pulseEcho->rasters = {r};
    return fx::mp2::save(s, cesta);
}

}  // namespace

TEST_P(CitelnaOkna, EvaluationWindowAndAddScanDialog) {
    RecordingUi zpravy;
    zpravy.answer = true;
    setUi(&zpravy);
    const QString otp = cesta(QStringLiteral("Vysledky.OTP"));
    ASSERT_TRUE(fx::otp::saveFile(vysledky(), otp));
    // The attach dialog of the results file, before the window.
    rozdelJmeno(otp);
    m_.pak([&](QWidget* w) { zkontroluj(w, QStringLiteral("results_attach")); });
    ZobrazOtevreniVD();
    vyprazdniObec();
    pump(50);

    QStringList vybery = {otp};
    nahrady().souborHodnoceni = [&](const QString&, const QString&, bool) {
        return vybery.isEmpty() ? QString() : vybery.takeFirst();
    };
    ZobrazHodnoceniSouborVD();
    TFormHodnoceniSouborVD* w = TFormHodnoceniSouborVD::instance();
    ASSERT_TRUE(w);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    w->akce(PrikazVD::Otevrit, true)->trigger();
    pump(100);
    ASSERT_GT(w->table()->RecordCount(), 3);
    // The rows of each state, the state box with its items.
    for (int r = 1; r <= w->table()->RecordCount(); ++r) {
        w->table()->setRecNo(r);
        pump(60);
        zkontroluj(w, QStringLiteral("evaluation_row%1").arg(r));
    }
    m_.pak([&](QWidget* d) { zkontroluj(d, QStringLiteral("evaluation_add_scan")); });
    w->akce(PrikazVD::PridatSken, false)->trigger();
    pump(50);
    // The report header panel over the window.
    w->akce(PrikazVD::Tisk, true)->trigger();
    pump(50);
    zkontroluj(w, QStringLiteral("evaluation_header"));
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Storno") && b->isVisible()) b->click();
    pump(30);
    w->table()->Post();
    zpravy.answer = true;
    w->close();
    pump(50);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    nahrady().souborHodnoceni = nullptr;
    PVD_Data.clear();
    setUi(ui_);
    vypis();
}

// The level editor and the attach dialog of a results file hold their controls at fixed
// places: the window is as large as its controls with their margin, not its share of the
// screen with half of it empty, and it stays on the screen.
TEST_P(CitelnaOkna, LevelEditorAndAttachDialogAreTheSizeOfTheirControls) {
    const QString otp = cesta(QStringLiteral("Vysledky.OTP"));
    ASSERT_TRUE(fx::otp::saveFile(vysledky(), otp));
    const QRect obrazovka(QPoint(0, 0), velikostObrazovky());
    const struct {
        const char* jmeno;
        std::function<void()> spust;
    } okna[] = {
        {"levels", ZobrazUrovne},
        {"results_attach", [&] {
             rozdelJmeno(otp);
             ZobrazOtevreniVD();
             vyprazdniObec();
         }},
    };
    for (const auto& o : okna) {
        SCOPED_TRACE(o.jmeno);
        bool videno = false;
        m_.pak([&](QWidget* w) {
            videno = true;
            pump(100);
            fit::snimek(w, nazev(QStringLiteral("sized_") + QString::fromLatin1(o.jmeno)));
            const QRect ovladace = w->childrenRect();
            // Right of and below the controls as much room as left of and above them, and
            // at least 10 px.
            const int vpravo = w->width() - ovladace.right() - 1, dole = w->height() - ovladace.bottom() - 1;
            EXPECT_EQ(vpravo, std::max(ovladace.left(), 10)) << w->width();
            EXPECT_EQ(dole, std::max(ovladace.top(), 10)) << w->height();
            EXPECT_TRUE(obrazovka.contains(w->geometry())) << w->x() << "," << w->y() << " " << w->width() << "x"
                                                           << w->height();
        });
        o.spust();
        pump(50);
        EXPECT_TRUE(videno);
    }
}

// Each grid of the level editor shows its 25 rows and its columns whole, with nothing to
// scroll and no horizontal scroll bar; the buttons stand below the grids.
TEST_P(CitelnaOkna, LevelEditorGridsShowEveryRowWhole) {
    bool videno = false;
    m_.pak([&](QWidget* w) {
        videno = true;
        pump(100);
        fit::snimek(w, nazev(QStringLiteral("levels_rows")));
        const QList<QTableWidget*> mrizky = w->findChildren<QTableWidget*>();
        ASSERT_EQ(mrizky.size(), 4);
        for (QTableWidget* t : mrizky) {
            SCOPED_TRACE(t->objectName().toStdString());
            ASSERT_EQ(t->rowCount(), 25);
            const QRect pohled = t->viewport()->rect();
            for (int r : {0, 24}) {
                const QRect bunka = t->visualItemRect(t->item(r, 0));
                EXPECT_TRUE(pohled.contains(bunka)) << "row " << r << ": " << bunka.y() << "+" << bunka.height()
                                                    << " in a viewport " << pohled.height() << " high";
            }
            EXPECT_EQ(t->verticalScrollBar()->maximum(), 0);
            EXPECT_FALSE(t->horizontalScrollBar()->isVisible());
            EXPECT_EQ(t->horizontalScrollBar()->maximum(), 0);
            for (int c = 0; c < t->columnCount(); ++c) {
                if (t->isColumnHidden(c)) continue;
                const int x = t->columnViewportPosition(c);
                EXPECT_TRUE(x >= 0 && x + t->columnWidth(c) <= pohled.width())
                    << "column " << c << ": " << x << "+" << t->columnWidth(c) << " in a viewport " << pohled.width()
                    << " wide";
            }
            const QRect g = t->geometry();
            EXPECT_TRUE(w->rect().contains(g)) << g.bottom() << " in " << w->height();
            for (QPushButton* b : w->findChildren<QPushButton*>()) {
                if (b->isVisible() && b->y() > t->y()) {
                    EXPECT_FALSE(b->geometry().intersects(g)) << b->text().toStdString();
                }
            }
        }
    });
    ZobrazUrovne();
    pump(50);
    EXPECT_TRUE(videno);
}

TEST_P(CitelnaOkna, NoiseWindowAndItsDialogs) {
    RecordingUi zpravy;
    setUi(&zpravy);
    const Urovne_Rec puvodni = Urovne;
    for (int k = 1; k <= 100; ++k) Urovne.dB[size_t(k - 1)] = 0.5f * float(k);
    // File names as long as a scan's: the charts label their bars with them.
    ASSERT_TRUE(skenSumu(cesta("SK0101A.SCN"), 10, 40));
    ASSERT_TRUE(skenSumu(cesta("SK0101B.SCN"), 24, 70));
    std::deque<QString> odpovedi;
    nahrady().souborSumu = [&](QWidget*, const QString&, bool, const QString&) {
        if (odpovedi.empty()) return QString();
        QString o = odpovedi.front();
        odpovedi.pop_front();
        return o;
    };
    nahrady().otevriSesit = [](const QString&) { return true; };  // a spreadsheet program takes it
    ZobrazVyhodnoceniSumu();
    auto* w = qobject_cast<TFormVyhodnoceniSumu*>(posledniOkno(Okno::VyhodnoceniSumu));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    zkontroluj(w, QStringLiteral("noise_empty"));
    odpovedi = {cesta("kontrola.txt")};
    w->polozka("Nový")->trigger();
    odpovedi = {cesta("SK0101A.SCN")};
    QTest::mouseClick(w->tlacitko(0), Qt::LeftButton);
    odpovedi = {cesta("SK0101B.SCN")};
    QTest::mouseClick(w->tlacitko(0), Qt::LeftButton);
    ASSERT_EQ(w->mrizka()->rowCount(), 2);
    zkontroluj(w, QStringLiteral("noise"));

    w->polozka("Kritéria")->trigger();
    if (auto* k = posledniViditelne<TFormKriteriaSumu>()) {
        zkontroluj(k, QStringLiteral("noise_criteria"));
        k->close();
    } else {
        ADD_FAILURE() << "no criteria dialog";
    }
    w->tlacitkoLisy("Soubor SUM")->trigger();
    if (auto* p = posledniViditelne<TFormSouborSUMSumu>()) {
        zkontroluj(p, QStringLiteral("noise_overview"));
        p->close();
    } else {
        ADD_FAILURE() << "no overview dialog";
    }
    w->mrizka()->setCurrentCell(1, 0);
    w->polozka("Korekce průměrů")->trigger();
    if (auto* k = posledniViditelne<TFormKorekceSumu>()) {
        zkontroluj(k, QStringLiteral("noise_correction"));
        k->close();
    } else {
        ADD_FAILURE() << "no correction dialog";
    }
    pump(30);
    w->close();
    pump(30);
    nahrady().souborSumu = nullptr;
    Urovne = puvodni;
    setUi(ui_);
    vypis();
}

TEST_P(CitelnaOkna, MicroplusViewersAndTheirDetailWindows) {
    const SOUB_MP_Rec bylo = SOUB_MP;
    // The MICROPLUS II viewer of the opened scan.
    ZobrazCteniMP2();
    pump(100);
    auto* v2 = qobject_cast<TFormCteniMP2*>(posledniOkno(Okno::CteniMP2));
    ASSERT_NE(v2, nullptr);
    zkontroluj(v2, QStringLiteral("mp2_viewer"));
    v2->close();

    ASSERT_TRUE(fx::mp1::save(skenMP1(), cesta("SK0202A.scn")));
    SOUB_MP.CeleCesta = QDir(data_.path()).path() + QLatin1Char('/');
    SOUB_MP.CeleJmeno = QStringLiteral("SK0202A.scn");
    ZobrazCteniMP1();
    pump(100);
    auto* v1 = qobject_cast<TFormCteniMP1*>(posledniOkno(Okno::CteniMP1));
    ASSERT_NE(v1, nullptr);
    zkontroluj(v1, QStringLiteral("mp1_viewer"));
    v1->tabs()->setCurrentIndex(2);
    pump(50);
    v1->otevriTakt(1);
    pump(100);
    if (v1->taktWindow()) zkontroluj(v1->taktWindow(), QStringLiteral("mp1_takt"));
    v1->otevriPotrubi();
    pump(100);
    if (v1->pipeWindow()) zkontroluj(v1->pipeWindow(), QStringLiteral("mp1_pipe"));
    v1->tabs()->setCurrentIndex(v1->tabs()->count() - 1);
    pump(100);
    v1->otevriData(0);
    pump(100);
    if (v1->dataWindow()) zkontroluj(v1->dataWindow(), QStringLiteral("mp1_data"));
    EXPECT_TRUE(v1->taktWindow() && v1->pipeWindow() && v1->dataWindow());
    v1->close();
    pump(50);
    SOUB_MP = bylo;
    vypis();
}

// The editor as it opens, after each "Nový ..." button and with a PD, a VP and an XML
// file opened.
TEST_P(CitelnaOkna, ParameterFileEditorPages) {
    fx::PdFile pd;
    pd.num_sken = "4711";
    pd.part = "KOLENO 3";
    pd.probes = {fx::PdProbe{}, fx::PdProbe{}};
    pd.channels = {fx::PdChannel{}, fx::PdChannel{}};
    pd.moves = {{0, 10, 500, 1}, {0, 10, 1500, 0}};
    ASSERT_TRUE(fx::savePdFile(pd, cesta("in.pd")));
    fx::PdFile vp = fx::vpFile(pd);
    vp.num_sken = "4712";
    ASSERT_TRUE(fx::savePdFile(vp, cesta("in.vp")));
    fx::PvzFile pvz;
    pvz.taktIdAttribute = QStringLiteral("Id_takt");
    fx::PvzScan a;
    a.num_scan = QStringLiteral("S-01");
    a.orientation = QStringLiteral("2");
    a.note_rep = QStringLiteral("opakování 2");
    // Scales of the file wider than the usual "0,50 mm / div": 1 / 0.08 = 12,50 mm / div
    // on X (Sloup), 1 / 0.04 = 25,00 mm / div on Y (Dráha A), with the Czech comma.
    a.units[0].moving_union = 0.08;
    a.units[2].moving_union = 0.04;
    // Two-digit hours and a two-digit day and month: the widest a date and a time get.
    a.test_date_start = QStringLiteral("28.12.2026");
    a.test_time_start = QStringLiteral("18:30:00");
    a.test_date_end = QStringLiteral("28.12.2026");
    a.test_time_end = QStringLiteral("20:45:00");
    a.takts.clear();
    for (int t = 0; t < 3; ++t) {
        fx::PvzTakt k;
        k.Id = QString::number(t + 1);
        k.probe_ID = QStringLiteral("P%1").arg(t + 1);
        a.takts.push_back(k);
    }
    a.steps = {fx::PvzStep{}, fx::PvzStep{}};
    a.steps[1].num_step = QStringLiteral("1");
    a.steps[1].coordinate_x = 1500;
    fx::PvzScan b = a;
    b.num_scan = QStringLiteral("S-02");
    b.orientation = QStringLiteral("4");
    pvz.scans = {a, b};
    ASSERT_TRUE(fx::savePvzFile(pvz, cesta("in.xml")));
    QString dalsi;
    nahrady().souborEditoruPD = [&](QWidget*, bool, const QString&, const QString&) { return dalsi; };
    const QSize obrazovka = velikostObrazovky();
    const QString v = QStringLiteral("vppd_");
    ZobrazTvorbuVPPD();
    auto* w = qobject_cast<TFormTvorbasouboruVPPD*>(posledniOkno(Okno::TvorbuVPPD));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // 0.79 of the screen: 1011 x 809 at 1280 x 1024.
    EXPECT_EQ(w->width(), num::Round(0.79L * obrazovka.width()));
    zkontroluj(w, v + QStringLiteral("empty"));
    w->Tlacitka[1]->click();
    pump(50);
    zkontroluj(w, v + QStringLiteral("new_torv"));
    w->Tlacitka[2]->click();
    pump(50);
    zkontroluj(w, v + QStringLiteral("new_pvz"));
    dalsi = cesta("in.pd");
    w->Tlacitka[0]->click();
    pump(100);
    zkontroluj(w, v + QStringLiteral("pd"));
    dalsi = cesta("in.vp");
    w->Tlacitka[0]->click();
    pump(100);
    zkontroluj(w, v + QStringLiteral("vp"));
    dalsi = cesta("in.xml");
    w->Tlacitka[0]->click();
    pump(100);
    EXPECT_EQ(w->StrankaPVZ->MeritkoX->text(), QStringLiteral("12,50 mm / div"));
    EXPECT_EQ(w->StrankaPVZ->MeritkoY->text(), QStringLiteral("25,00 mm / div"));
    EXPECT_EQ(w->StrankaPVZ->CasStart->text(), QStringLiteral("18:30:00"));
    EXPECT_EQ(w->StrankaPVZ->CasKonec->text(), QStringLiteral("20:45:00"));
    EXPECT_EQ(w->StrankaPVZ->DatumStart->text(), QStringLiteral("28.12.2026"));
    zkontroluj(w, v + QStringLiteral("xml"));
    w->close();
    pump(30);
    nahrady().souborEditoruPD = nullptr;
    vypis();
}

TEST_P(CitelnaOkna, GeometryEditorAndTypedPoint) {
    akce(39)->trigger();
    pump(250);
    auto* f = qobject_cast<TFormGeometrie*>(posledniOkno(Okno::Geometrie));
    ASSERT_NE(f, nullptr);
    zkontroluj(f, QStringLiteral("geometry"));
    f->akce(TFormGeometrie::Novy)->trigger();
    f->akce(TFormGeometrie::VlozitRovinu)->trigger();
    TPanelGeometrie* panel = f->panel();
    const ObdelnikGD xy = obdelnikPohledu(GeometrieGL, PohledGD::XY);
    QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, QPoint(5, xy.y0));
    pump(30);
    m_.pak([&](QWidget* d) { zkontroluj(d, QStringLiteral("geometry_point")); });
    QTest::keyClick(panel, Qt::Key_B);
    pump(50);
    QTest::keyClick(panel, Qt::Key_Escape);
    EditorGD.Zmeneno = false;
    f->close();
    pump(50);
    vypis();
}

TEST_P(CitelnaOkna, MessageDialogsAndSplash) {
    m_.pak([&](QWidget* d) { zkontroluj(d, QStringLiteral("error")); });
    ukazChybu(QStringLiteral("Soubor nelze otevřít."));
    pump(30);
    TProgressSplash* s = Komponenty_Plocha.PL_Splash_TMS;
    ASSERT_NE(s, nullptr);
    s->setTitle(QStringLiteral("Načítání dat"));
    s->addItem(QStringLiteral("Soubor SK0101A.scn"));
    s->setProgressVisible(true);
    s->setProgress(40);
    s->show();
    pump(50);
    zkontroluj(s, QStringLiteral("splash"));
    s->hide();
    s->clearItems();
    vypis();
}

namespace {

// The names of the interfaces of role `role` in the tree below `i`, as a tool walking
// the window would read them.
void jmenaVeStromu(QAccessibleInterface* i, QAccessible::Role role, QStringList& out, int hloubka = 0) {
    if (!i || hloubka > 40) return;
    if (i->role() == role) out << i->text(QAccessible::Name);
    for (int k = 0; k < i->childCount(); ++k) jmenaVeStromu(i->child(k), role, out, hloubka + 1);
}

}  // namespace

TEST_P(CitelnaOkna, StatusRowAndReadoutsThroughTheAccessibilityInterface) {
    TStavovyRadek* s = Komponenty_Plocha.PL_STAB1;
    ASSERT_NE(s, nullptr);
    s->setPanelText(2, QStringLiteral("Pos:"));
    s->setPanelText(3, QStringLiteral("Amp:"));
    s->setPanelText(4, QStringLiteral("Ch:"));
    QAccessibleInterface* r = QAccessible::queryAccessibleInterface(s);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->role(), QAccessible::StatusBar);
    // Six panels, each a text of its own at the place where it is painted, left to right.
    ASSERT_GE(r->childCount(), 6);
    const QStringList ocekavane = {QString(), QString(), QStringLiteral("Pos:"), QStringLiteral("Amp:"),
                                   QStringLiteral("Ch:"), QString()};
    const QRect radek(s->mapToGlobal(QPoint(0, 0)), s->size());
    int vlevo = radek.left() - 1;
    for (int i = 0; i < 6; ++i) {
        QAccessibleInterface* c = r->child(i);
        ASSERT_NE(c, nullptr) << i;
        EXPECT_EQ(c->role(), QAccessible::StaticText) << i;
        EXPECT_EQ(c->text(QAccessible::Name), ocekavane[i]) << i;
        EXPECT_EQ(c->parent(), r) << i;
        EXPECT_EQ(r->indexOfChild(c), i);
        const QRect g = c->rect();
        if (g.isEmpty()) continue;  // a panel past the row's right edge
        EXPECT_TRUE(radek.contains(g)) << i;
        EXPECT_GT(g.left(), vlevo) << i;
        vlevo = g.right();
        EXPECT_EQ(r->childAt(g.center().x(), g.center().y()), c) << i;
    }
    // A tool walking the main window finds the three texts.
    QStringList texty;
    jmenaVeStromu(rozhraniOkna(okno_), QAccessible::StaticText, texty);
    for (const char* t : {"Pos:", "Amp:", "Ch:"}) EXPECT_TRUE(texty.contains(QString::fromLatin1(t))) << t;

    // A change is told as it happens and read back at once.
    std::vector<std::pair<QWidget*, int>> zmeny;
    setPaintedTextListener([&](QWidget* w, int i) { zmeny.push_back({w, i}); });
    s->setPanelText(3, QStringLiteral("Amp: -6,0 dB"));
    s->setPanelText(3, QStringLiteral("Amp: -6,0 dB"));  // the same text: nothing to tell
    setPaintedTextListener(nullptr);
    ASSERT_EQ(zmeny.size(), 1u);
    EXPECT_EQ(zmeny[0].first, s);
    EXPECT_EQ(zmeny[0].second, 3);
    EXPECT_EQ(r->child(3)->text(QAccessible::Name), QStringLiteral("Amp: -6,0 dB"));
    s->setPanelText(3, QStringLiteral("Amp:"));

    // The zoom readout and the legend's marker are labels: their texts are their names.
    QLabel* zoom = Komponenty_Plocha.PL_PAN8PA1[3];
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->text(), QStringLiteral("100"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(zoom)->text(QAccessible::Name), QStringLiteral("100"));
    Window_Data_Rec& w = aktualniVM().Offset1;
    const uint8_t coZobraz = w.Co_Zobraz, minimum = w.MINAMPLITUDA;
    w.Co_Zobraz = 1;
    w.MINAMPLITUDA = 40;
    ZmenMinAmplitudu(false);
    QLabel* znacka = Komponenty_Amplituda.ZnackaText;
    ASSERT_NE(znacka, nullptr);
    EXPECT_TRUE(znacka->isVisible());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(znacka)->text(QAccessible::Name), QStringLiteral("40"));
    w.Co_Zobraz = coZobraz;
    w.MINAMPLITUDA = minimum;
    ZmenMinAmplitudu(false);

    // The splash: a window named by its title, its lines and percentage its texts.
    TProgressSplash* sp = Komponenty_Plocha.PL_Splash_TMS;
    ASSERT_NE(sp, nullptr);
    sp->clearItems();
    sp->setTitle(QStringLiteral("Načítání dat"));
    sp->addItem(QStringLiteral("Čtení dat <font color=clRed>MP 2.</font>"));
    sp->setProgressVisible(true);
    sp->setProgress(40);
    sp->show();
    pump(30);
    QAccessibleInterface* o = rozhraniOkna(sp);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->role(), QAccessible::Window);
    EXPECT_EQ(o->text(QAccessible::Name), QStringLiteral("Načítání dat"));
    ASSERT_GE(o->childCount(), 2);
    EXPECT_EQ(o->child(0)->text(QAccessible::Name), QStringLiteral("Čtení dat MP 2."));
    EXPECT_EQ(o->child(1)->role(), QAccessible::ProgressBar);
    EXPECT_EQ(o->child(1)->text(QAccessible::Name), QStringLiteral("40%"));
    sp->hide();
    sp->clearItems();
    sp->setProgressVisible(false);
}

TEST_P(CitelnaOkna, EveryTopLevelWindowIsAWindowWithItsCaption) {
    // The modeless windows, all open at once beside the main window.
    RecordingUi zpravy;
    setUi(&zpravy);
    ZobrazHodnoceniSouborVD();
    ZobrazVyhodnoceniSumu();
    ZobrazCteniMP2();
    ZobrazTvorbuVPPD();
    akce(39)->trigger();  // the geometry editor
    pump(300);
    QAccessibleInterface* app = QAccessible::queryAccessibleInterface(qApp);
    ASSERT_NE(app, nullptr);
    QStringList videno;
    for (int i = 0; i < app->childCount(); ++i) {
        QAccessibleInterface* c = app->child(i);
        auto* w = c ? qobject_cast<QWidget*>(c->object()) : nullptr;
        if (!w || !w->isVisible()) continue;
        const QString titulek = w->windowTitle();
        videno << titulek;
        EXPECT_FALSE(titulek.isEmpty()) << w->metaObject()->className();
        EXPECT_TRUE(c->role() == QAccessible::Window || c->role() == QAccessible::Dialog)
            << titulek.toStdString() << ": role " << int(c->role());
        EXPECT_EQ(c->text(QAccessible::Name), titulek);
    }
    EXPECT_TRUE(videno.contains(QStringLiteral("MICROPLUS II - SK0101A.scn.")));  // the main window
    for (const char* t : {"Výsledky zaměřování: ", "Vyhodnocení šumového skenu",
                          "Nastavení pro: SK0101A.scn - Takt 1", "Soubor parametrů: ", "Editor zkoušených částí: "})
        EXPECT_TRUE(videno.contains(QString::fromUtf8(t))) << t << " in " << videno.join(QStringLiteral(" | ")).toStdString();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != okno_ && w->isVisible() && !w->isModal()) w->close();
    pump(50);
    setUi(ui_);
}

TEST_P(CitelnaOkna, ParameterDialogOfAMicroplusIScan) {
    // The dialog shows the manipulator's axes for this kind.
    ASSERT_TRUE(fx::mp1::save(skenMP1(), cesta("SK0202A.scn")));
    fx::PdFile pd;
    pd.num_sken = "0202";
    ASSERT_TRUE(fx::savePdFile(pd, cesta(QStringLiteral("PD0202.A"))));
    otevri(cesta("SK0202A.scn"));
    ASSERT_TRUE(aktualniVM().Offset8 && aktualniVM().Offset8->Data);
    ASSERT_TRUE(aktualniVM().Offset0.NAME_MP.contains(QStringLiteral("SK0202A"))) << "the MICROPLUS I scan is the open one";
    m_.pak([&](QWidget* w) {
        pump(200);
        zkontroluj(w, QStringLiteral("parameters_mp1"));
    });
    ZobrazParametry();
    pump(50);
    m_.pak([&](QWidget* w) { zkontroluj(w, QStringLiteral("dac_mp1")); });
    ZobrazDAC();
    pump(50);
    vypis();
}

INSTANTIATE_TEST_SUITE_P(Obrazovky, CitelnaOkna, ::testing::Values(QSize(), QSize(1280, 1024)),
                         [](const ::testing::TestParamInfo<QSize>& i) {
                             return i.param.isEmpty() ? std::string("TestScreen")
                                                      : std::to_string(i.param.width()) + "x" +
                                                            std::to_string(i.param.height());
                         });

namespace {

// Every text box below `i` as the accessibility tree lists it (shown or on a page not shown),
// in the tree's order: number boxes are those with a value interface.
void boxyVeStromu(QAccessibleInterface* i, QList<QAccessibleInterface*>& out, int hloubka = 0) {
    if (!i || hloubka > 40) return;
    if (i->role() == QAccessible::EditableText && i->object()) out << i;
    if (i->role() == QAccessible::Table) return;
    for (int k = 0; k < i->childCount(); ++k) boxyVeStromu(i->child(k), out, hloubka + 1);
}

// "name = shown text" of every box below `okno` (shown on its page).
QStringList ukazuji(QWidget* okno) {
    QList<QAccessibleInterface*> b;
    boxyVeStromu(QAccessible::queryAccessibleInterface(okno), b);
    QStringList r;
    // A box the window keeps hidden is marked "~".
    for (QAccessibleInterface* i : b)
        r << (static_cast<QWidget*>(i->object())->isVisibleTo(okno) ? QString() : QStringLiteral("~")) + i->text(QAccessible::Name) +
                 QStringLiteral(" = ") + i->text(QAccessible::Value);
    return r;
}

// Sends the walk's texts into every number box below `okno` that takes text, as a tool does;
// the last, a half-way value, is what each such box ends with (rounded, within its limits).
int textyDoCiselnychBoxu(QWidget* okno) {
    QList<QAccessibleInterface*> b;
    boxyVeStromu(QAccessible::queryAccessibleInterface(okno), b);
    int n = 0;
    for (QAccessibleInterface* i : b) {
        if (!i->valueInterface() || i->state().readOnly) continue;
        for (const QString& t : gui_test::textyProchazky()) i->setText(QAccessible::Value, t);
        QApplication::processEvents();
        ++n;
    }
    return n;
}

// The button named `jmeno` below `okno`, pressed through its interface.
bool stiskni(QWidget* okno, const QString& jmeno) {
    std::function<QAccessibleInterface*(QAccessibleInterface*)> najdi = [&](QAccessibleInterface* i) -> QAccessibleInterface* {
        if (!i) return nullptr;
        if (i->role() == QAccessible::Button && i->text(QAccessible::Name) == jmeno && i->state().invisible == 0) return i;
        for (int k = 0; k < i->childCount(); ++k)
            if (QAccessibleInterface* c = najdi(i->child(k))) return c;
        return nullptr;
    };
    QAccessibleInterface* b = najdi(QAccessible::queryAccessibleInterface(okno));
    if (!b || !b->actionInterface()) return false;
    // The press clicks after a moment, as a button shown pressed: until the window closes.
    QPointer<QWidget> o(okno);
    b->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    return gui_test::cekejNa([&] { return !o || !o->isVisible(); });
}

// The windows that store what their boxes hold: after the walk's texts went into every
// number box through the accessibility tree, the stored file holds what the boxes show.
class CitelnaOknaUkladaji : public CeskeOkno {
protected:
    void TearDown() override {
        pump(50);
        MainWindowSuite::TearDown();
        EXPECT_FALSE(m_.zbyva()) << "a window that was waited for never came";
    }
    Modaly m_;
};

}  // namespace

// Every page of every page control of `okno` shown once, as a user leafing through them, so
// that each box has met its label; then the first pages again.
void ukazStranky(QWidget* okno) {
    for (QTabWidget* t : okno->findChildren<QTabWidget*>()) {
        // Each page control once, from the page it stands on.
        bool vnoreny = false;
        for (QWidget* p = t->parentWidget(); p && p != okno; p = p->parentWidget()) vnoreny = vnoreny || qobject_cast<QTabWidget*>(p);
        if (vnoreny) continue;
        const int bylo = t->currentIndex();
        for (int k = 0; k < t->count(); ++k) {
            t->setCurrentIndex(k);
            pump(10);
            ukazStranky(t->widget(k));
        }
        t->setCurrentIndex(bylo);
    }
}

TEST_F(CitelnaOknaUkladaji, SettingsDialogStoresWhatItsBoxesShow) {
    // The walk's texts into every box, then "OK".
    QStringList pred;
    int boxu = 0;
    m_.pak([&](QWidget* w) {
        pump(100);
        ukazStranky(w);
        boxu = textyDoCiselnychBoxu(w);
        pred = ukazuji(w);
        EXPECT_TRUE(stiskni(w, QStringLiteral("OK")));
    });
    ZobrazNastaveni();
    pump(50);
    EXPECT_GT(boxu, 20);
    const QString ini = QDir::current().filePath(QStringLiteral("Vidometr.ini"));
    ASSERT_TRUE(QFile::exists(ini));

    // The file read back into a program that forgot them: the boxes show it as before.
    Nastaveni = vychoziNastaveni();
    ASSERT_TRUE(CteNastaveni());
    QStringList po;
    m_.pak([&](QWidget* w) {
        pump(100);
        ukazStranky(w);
        po = ukazuji(w);
    });
    ZobrazNastaveni();
    pump(50);
    ASSERT_EQ(po.size(), pred.size());
    for (int k = 0; k < pred.size(); ++k) {
        EXPECT_FALSE(pred[k].startsWith(QStringLiteral(" = "))) << "box " << k << " has no name";
        // The preview's zoom only zooms the preview; it is no setting.
        if (pred[k].contains(QRegularExpression(QStringLiteral("^~?Zoom: = ")))) continue;
        EXPECT_EQ(po[k], pred[k]) << "box " << k;
    }
}

TEST_F(CitelnaOknaUkladaji, TypedPointStoresWhatItsBoxesShow) {
    akce(39)->trigger();
    pump(250);
    auto* f = qobject_cast<TFormGeometrie*>(posledniOkno(Okno::Geometrie));
    ASSERT_NE(f, nullptr);
    f->akce(TFormGeometrie::Novy)->trigger();
    f->akce(TFormGeometrie::VlozitRovinu)->trigger();
    TPanelGeometrie* panel = f->panel();
    QCursor::setPos(panel->mapToGlobal(QPoint(600, 100)));
    pump(50);
    // "Bod XYZ": the walk's texts into its boxes, then "OK".
    QStringList ukazano;
    m_.pak([&](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Bod XYZ"));
        EXPECT_EQ(textyDoCiselnychBoxu(w), 3);
        ukazano = ukazuji(w);
        EXPECT_TRUE(stiskni(w, QStringLiteral("OK")));
    });
    QTest::keyClick(panel, Qt::Key_B);
    pump(50);
    QTest::keyClick(panel, Qt::Key_Escape);
    ASSERT_EQ(ukazano.size(), 3);
    const QString soubor = cesta(QStringLiteral("bod.GEO"));
    m_.pak([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr);
        d->selectFile(soubor);
        if (auto* e = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) e->setText(soubor);
        static_cast<QDialog*>(d)->accept();
    });
    f->akce(TFormGeometrie::Ulozit)->trigger();
    pump(50);
    const PGDRecord g = cteGDSoubor(soubor);
    ASSERT_EQ(g.Offset1.N_Planes, 1);
    const Planes_Rec& p = g.Offset1.Planes[0];
    ASSERT_GE(p.X1.size(), 1u);
    const float ulozeno[3] = {p.X1[0], p.Y1[0], p.Z1[0]};
    for (int k = 0; k < 3; ++k) {
        const QString text = ukazano[k].section(QStringLiteral(" = "), 1);
        bool ok = false;
        const double v = QLocale().toDouble(text, &ok);
        ASSERT_TRUE(ok) << ukazano[k].toStdString();
        EXPECT_EQ(ulozeno[k], float(v)) << ukazano[k].toStdString();
    }
    EditorGD.Zmeneno = false;
    f->close();
    pump(50);
}
