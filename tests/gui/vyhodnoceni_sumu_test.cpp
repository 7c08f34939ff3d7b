// The noise evaluation window opened through its launcher: a new file, two scans added,
// the grid and both charts, the display options, the criteria, overview and correction
// dialogs, saving, the workbook and the report preview.
#include <gtest/gtest.h>

#include <QAbstractAxis>
#include <QAction>
#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QGraphicsTextItem>
#include <QLineSeries>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QGraphicsView>
#include <QPrintPreviewDialog>
#include <QPointer>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <deque>

#include "evaluation/export/SestavaUnit.h"
#include "mainwindow/GuiUi.h"
#include "mainwindow/JeFormUnit.h"
#include "mainwindow/ZobrazUnit.h"
#include "modal_answers.h"
#include "model/CteNastaveniUnit.h"
#include "model/CteSUMUnit.h"
#include "model/errors.h"
#include "model/ui_callbacks.h"
#include "noise/export/TiskSumUnit.h"
#include "mp2_builder.h"
#include "assistive_road.h"
#include "noise/KorekceSumuForm.h"
#include "noise/KriteriaSumuForm.h"
#include "noise/SouborSUMSumuForm.h"
#include "noise/VyhodnoceniSumuForm.h"
#include "platform/CharacterFilter.h"
#include "platform/FloatSpin.h"
#include "platform/Nahrady.h"
#include "sum_builder.h"
#include "../model/vmdump_runner.h"
#include "window_activation.h"
#include <QJsonArray>

namespace {

// Lets the window settle. The tests run outside an event loop, so the chart items that
// Qt deletes later are deleted here, as the program's loop would.
void ustal() {
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

void snimek(QWidget* w, const char* jmeno) {
    ustal();
    QDir().mkpath(QStringLiteral(TEST_OUTPUT_DIR));
    w->grab().save(QStringLiteral(TEST_OUTPUT_DIR "/") + QString::fromLatin1(jmeno));
}

template <typename T>
T* posledniDialog() {
    T* d = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* x = qobject_cast<T*>(w); x && x->isVisible()) d = x;
    return d;
}

// A MICROPLUS II scan of two takts: takt 1 has `n1` peaks of class a1 and `n2` of a2,
// takt 2 has 5 peaks of class 30.
bool sken(const QString& cesta, int n1, int a1, int n2, int a2) {
    fx::mp2::Scan s = fx::mp2::simpleScan(2);
    s.szHeader = QByteArray("\xB5\x2B\x49\x49", 4) + "MICROPLUS II";
    std::vector<fx::mp2::Peak> r;
    auto pik = [&](int t, int a) {
        fx::mp2::Peak p;
        p.nChanlD = uint8_t(t);
        p.bAmp = uint8_t(a);
        r.push_back(p);
    };
    for (int i = 0; i < n1; ++i) pik(1, a1);
    for (int i = 0; i < n2; ++i) pik(1, a2);
    for (int i = 0; i < 5; ++i) pik(2, 30);
    s.pulseEcho->rasters = {r};
    return fx::mp2::save(s, cesta);
}

QString text(QTableWidget* t, int r, int c) { return t->item(r, c) ? t->item(r, c)->text() : QString(); }

// Shown numbers as QLocale::c() writes them while it lives (the suite runs in Czech too).
struct TextyVC {
    const QLocale puvodni;
    TextyVC() { QLocale::setDefault(QLocale::c()); }
    ~TextyVC() { QLocale::setDefault(puvodni); }
};

QColor pozadi(QTableWidget* t, int r, int c) { return t->item(r, c) ? t->item(r, c)->background().color() : QColor(); }

TEST(VyhodnoceniSumu, EvaluateTwoScansThroughTheWindow) {
    const TextyVC c;  // the texts below are those of "C"
    RecordingUi zpravy;
    setUi(&zpravy);
    const Urovne_Rec puvodni = Urovne;
    for (int k = 1; k <= 100; ++k) Urovne.dB[size_t(k - 1)] = 0.5f * float(k);
    QTemporaryDir dir;
    ASSERT_TRUE(sken(dir.filePath("A.SCN"), 10, 40, 10, 60));  // 50 % = 25 dB
    ASSERT_TRUE(sken(dir.filePath("B.SCN"), 24, 70, 0, 0));    // 70 % = 35 dB, 24 records
    std::deque<QString> odpovedi;
    nahrady().souborSumu = [&](QWidget*, const QString&, bool, const QString&) {
        if (odpovedi.empty()) return QString();
        QString o = odpovedi.front();
        odpovedi.pop_front();
        return o;
    };
    nahrady().otevriSesit = [](const QString&) { return true; };  // a spreadsheet program takes it
    Radek_Mrizky = 0;

    ZobrazVyhodnoceniSumu();
    auto* w = qobject_cast<TFormVyhodnoceniSumu*>(posledniOkno(Okno::VyhodnoceniSumu));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_TRUE(JeForm[JeFormOkno::TFormVyhodnoceniSumu]);
    EXPECT_EQ(w->size(), QSize(750, 570));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Vyhodnocení šumového skenu"));
    // No evaluation yet: only "Nový", "Otevřít" and "Konec".
    EXPECT_FALSE(w->polozka("Uložit")->isEnabled());
    EXPECT_FALSE(w->tlacitkoLisy("Tisk")->isEnabled());
    EXPECT_TRUE(w->polozka("Nový")->isEnabled());
    EXPECT_FALSE(w->tlacitko(0)->isEnabled());

    // "Nový" with the name kontrola.txt creates kontrola.SUM.
    odpovedi = {dir.filePath("kontrola.txt")};
    w->polozka("Nový")->trigger();
    EXPECT_EQ(QFile(dir.filePath("kontrola.SUM")).size(), 26);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Vyhodnocení šumového skenu: kontrola.SUM"));
    EXPECT_TRUE(w->polozka("Uložit")->isEnabled());
    EXPECT_FALSE(w->podnabidka(1)->isEnabled());  // "Nastavení" waits for the first file
    EXPECT_TRUE(w->tlacitko(0)->isEnabled());
    EXPECT_FALSE(w->tlacitko(1)->isEnabled());

    odpovedi = {dir.filePath("A.SCN")};
    QTest::mouseClick(w->tlacitko(0), Qt::LeftButton);
    odpovedi = {dir.filePath("B.SCN")};
    QTest::mouseClick(w->tlacitko(0), Qt::LeftButton);
    ASSERT_EQ(SUM_Data.front().num_FileMP, 2);
    EXPECT_TRUE(zpravy.messages.empty());
    EXPECT_TRUE(w->podnabidka(1)->isEnabled());
    EXPECT_EQ(w->soubory()->count(), 2);
    EXPECT_EQ(w->takty()->item(1)->text(), QStringLiteral("2. Takt"));

    QTableWidget* g = w->mrizka();
    ASSERT_EQ(g->rowCount(), 2);
    EXPECT_EQ(g->horizontalHeaderItem(3)->text(), QStringLiteral("Průměrné zesílení"));
    EXPECT_EQ(text(g, 0, 0), "A.SCN");
    EXPECT_EQ(text(g, 0, 1), "20");
    EXPECT_EQ(text(g, 0, 3), "25.00 dB");
    EXPECT_EQ(text(g, 1, 1), "24");
    EXPECT_EQ(text(g, 1, 2), "20.0 %");
    EXPECT_EQ(text(g, 1, 3), "35.00 dB");
    EXPECT_EQ(text(g, 1, 4), "-10.0 dB");
    EXPECT_EQ(pozadi(g, 1, 3), QColor(255, 0, 0));
    EXPECT_EQ(pozadi(g, 1, 4), QColor(255, 0, 0));
    EXPECT_NE(pozadi(g, 0, 3), QColor(255, 0, 0));
    EXPECT_TRUE(w->graf(0)->isVisible());
    EXPECT_TRUE(w->graf(1)->isVisible());
    EXPECT_FALSE(w->graf(0)->chart()->series().isEmpty());
    EXPECT_FALSE(w->graf(1)->chart()->series().isEmpty());
    snimek(w, "vyhodnoceni_sumu_okno.png");

    // "Graf záznamů": the records chart alone, 695 wide; the averages submenu goes off.
    w->polozka("Graf záznamů")->trigger();
    EXPECT_FALSE(w->graf(0)->isVisible());
    EXPECT_EQ(w->graf(1)->width(), 695);
    EXPECT_FALSE(w->podnabidka(3)->isEnabled());
    w->polozka("Graf průměrů a záznamů")->trigger();
    EXPECT_TRUE(w->graf(0)->isVisible());
    // "Amplituda v dB" off: the grid shows % and compares with the % criterion.
    w->polozka("Amplituda v dB")->trigger();
    EXPECT_EQ(g->horizontalHeaderItem(3)->text(), QStringLiteral("Průměrná amplituda"));
    EXPECT_EQ(text(g, 1, 3), "70.00 %");
    EXPECT_EQ(text(g, 1, 4), "-20.0 %");
    w->polozka("Amplituda v dB")->trigger();

    // Criteria: a typed value is in the record at once.
    w->polozka("Kritéria")->trigger();
    auto* k = posledniDialog<TFormKriteriaSumu>();
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(JeForm[JeFormOkno::TFormKriteriaSumu]);
    EXPECT_EQ(k->windowTitle(), QStringLiteral("Nastavení kriterií pro soubor:  kontrola.SUM"));
    k->prumer()->setText(QStringLiteral("12.5"));
    EXPECT_EQ(SUM_Data.front().kr_deci, 12.5f);
    EXPECT_EQ(SUM_Data.front().kr_proc, 5.0f);
    k->pocet()->click();
    EXPECT_TRUE(SUM_Data.front().p_kr_zaz);
    snimek(k, "vyhodnoceni_sumu_kriteria.png");
    QTest::mouseClick(k->findChildren<QPushButton*>().at(0), Qt::LeftButton);  // "OK"
    EXPECT_NE(pozadi(g, 1, 3), QColor(255, 0, 0));  // 10 dB now within ±12.5
    EXPECT_NE(pozadi(g, 1, 1), QColor(0, 128, 0));  // 24 against 20 records is exactly the 20 % allowed
    k->close();
    QApplication::processEvents();
    EXPECT_FALSE(JeForm[JeFormOkno::TFormKriteriaSumu]);

    // Overview.
    w->tlacitkoLisy("Soubor SUM")->trigger();
    auto* p = posledniDialog<TFormSouborSUMSumu>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(text(p->mrizka(0), 1, 0), "B.SCN");
    EXPECT_EQ(text(p->mrizka(1), 0, 1), "P1");
    EXPECT_EQ(text(p->mrizka(1), 0, 5), "50.00 %");
    EXPECT_EQ(text(p->mrizka(2), 1, 0), "60 %");
    EXPECT_EQ(text(p->mrizka(2), 1, 1), "30.0 dB");
    p->vyberSoubor(1);
    EXPECT_EQ(text(p->mrizka(2), 0, 0), "70 %");
    snimek(p, "vyhodnoceni_sumu_prehled.png");
    p->close();

    // Correction of the second file's first takt.
    g->setCurrentCell(1, 0);
    w->polozka("Korekce průměrů")->trigger();
    auto* kor = posledniDialog<TFormKorekceSumu>();
    ASSERT_NE(kor, nullptr);
    kor->zaznamy()->setText(QStringLiteral("50"));
    EXPECT_EQ(SUM_Data.front().Data_FileMP[1].Stat_chanel[0].Suma_Peak_chanel, 36u);
    EXPECT_EQ(kor->pocet()->text(), "36");
    kor->prumer()->setText(QStringLiteral("-5"));
    EXPECT_EQ(SUM_Data.front().Data_FileMP[1].Stat_chanel[0].Average_Amplitud_Deci, 30.0f);
    EXPECT_EQ(kor->prvniHodnota()->text(), "60.00 %");
    snimek(kor, "vyhodnoceni_sumu_korekce.png");
    QTest::mouseClick(kor->findChildren<QPushButton*>().at(0), Qt::LeftButton);  // "OK"
    EXPECT_EQ(text(g, 1, 3), "30.00 dB");
    EXPECT_EQ(pozadi(g, 1, 3), QColor(166, 202, 240));
    kor->close();

    // Saved: the file holds the record as it is now.
    w->polozka("Uložit")->trigger();
    QFile f(dir.filePath("kontrola.SUM"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), zapisSUMData(SUM_Data.front()));

    // Opened again: the saved evaluation, its first file and takt shown.
    const QByteArray ulozeno = zapisSUMData(SUM_Data.front());
    odpovedi = {dir.filePath("kontrola.SUM")};
    w->tlacitkoLisy("Otevřít")->trigger();
    EXPECT_EQ(zapisSUMData(SUM_Data.front()), ulozeno);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Vyhodnocení šumového skenu: kontrola.SUM"));
    EXPECT_EQ(g->rowCount(), 2);
    EXPECT_EQ(w->takty()->currentRow(), 0);
    EXPECT_EQ(text(g, 1, 3), "30.00 dB");
    EXPECT_TRUE(w->podnabidka(2)->isEnabled());

    // The workbook.
    odpovedi = {dir.filePath("sesit.xlsx")};
    w->polozka("Tisk")->trigger();
    QFile x(dir.filePath("sesit.xlsx"));
    ASSERT_TRUE(x.open(QIODevice::ReadOnly));
    EXPECT_EQ(x.read(2), QByteArray("PK"));

    // The preview, closed as soon as it has shown.
    bool videno = false;
    QTimer::singleShot(300, [&] {
        if (auto* n = posledniDialog<QPrintPreviewDialog>()) {
            videno = true;
            n->showNormal();
            n->resize(900, 700);
            snimek(n, "vyhodnoceni_sumu_nahled.png");
            n->close();
        }
    });
    w->polozka("Náhled")->trigger();
    EXPECT_TRUE(videno);

    // Removing both files leaves an empty evaluation.
    w->soubory()->setCurrentRow(0);
    QTest::mouseClick(w->tlacitko(1), Qt::LeftButton);
    w->soubory()->setCurrentRow(0);
    QTest::mouseClick(w->tlacitko(1), Qt::LeftButton);
    EXPECT_EQ(SUM_Data.front().num_FileMP, 0);
    EXPECT_FALSE(w->podnabidka(1)->isEnabled());
    EXPECT_FALSE(w->graf(0)->isVisible());

    w->close();
    QApplication::processEvents();
    EXPECT_FALSE(JeForm[JeFormOkno::TFormVyhodnoceniSumu]);
    Urovne = puvodni;
    setUi(nullptr);
}

// ---- an evaluation opened from a file ----

// An evaluation of the files `jmena`, two takts each: file j has 100 + 10 j records with
// a mean of 10 + j dB in takt 1 (class 40), and 5 + j records at 20 + j dB in takt 2
// (class 70).
fx::sum::Sum hodnoceni(const QStringList& jmena) {
    fx::sum::Sum s;
    s.created = 46001.5;
    s.taktCount = 2;
    for (int j = 0; j < int(jmena.size()); ++j) {
        fx::sum::File f;
        f.name = jmena[j];
        f.size = 2000;
        for (int t = 0; t < 2; ++t) {
            fx::sum::Takt k;
            k.peaksRead = k.peaks = uint32_t(t == 0 ? 100 + 10 * j : 5 + j);
            k.classes = {{uint8_t(t == 0 ? 40 : 70), k.peaks, k.peaks}};
            k.meanProc = t == 0 ? 40.0f : 70.0f;
            k.meanDeci = float(t == 0 ? 10 + j : 20 + j);
            f.takts.push_back(k);
        }
        s.files.push_back(f);
    }
    return s;
}

// A new noise window that answers its file questions from `odpovedi`.
TFormVyhodnoceniSumu* noveOkno(std::deque<QString>& odpovedi) {
    nahrady().souborSumu = [&odpovedi](QWidget*, const QString&, bool, const QString&) {
        if (odpovedi.empty()) return QString();
        QString o = odpovedi.front();
        odpovedi.pop_front();
        return o;
    };
    nahrady().otevriSesit = [](const QString&) { return true; };  // a spreadsheet program takes it
    Radek_Mrizky = 0;
    ZobrazVyhodnoceniSumu();
    auto* w = qobject_cast<TFormVyhodnoceniSumu*>(posledniOkno(Okno::VyhodnoceniSumu));
    if (w) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    }
    return w;
}

// `s` saved as `jmeno` in `dir` and opened in a new window.
TFormVyhodnoceniSumu* otevri(const QTemporaryDir& dir, const fx::sum::Sum& s, const QString& jmeno,
                             std::deque<QString>& odpovedi) {
    if (!fx::sum::save(s, dir.filePath(jmeno))) return nullptr;
    TFormVyhodnoceniSumu* w = noveOkno(odpovedi);
    if (!w) return nullptr;
    odpovedi = {dir.filePath(jmeno)};
    w->polozka("Otevřít")->trigger();
    ustal();
    return w;
}

void zavri(QWidget* w) {
    w->close();
    QApplication::processEvents();
}

// The averages line of the averages chart (the series drawn 3 pixels wide).
QLineSeries* caraPrumeru(QChartView* v) {
    for (QAbstractSeries* s : v->chart()->series())
        if (auto* l = qobject_cast<QLineSeries*>(s); l && l->pen().width() == 3) return l;
    return nullptr;
}

// Texts the chart shows now (axis labels and titles), as the user reads them.
QStringList viditelneTexty(QChartView* v) {
    QStringList t;
    for (QGraphicsItem* i : v->scene()->items())
        if (auto* x = dynamic_cast<QGraphicsTextItem*>(i); x && x->isVisible() && !x->toPlainText().isEmpty())
            t << x->toPlainText();
    return t;
}

// Every point of every line and every bar of the chart lies in its plot area.
void bodyVPloše(QChartView* v, const char* kde) {
    QChart* g = v->chart();
    const QRectF plocha = g->plotArea().adjusted(-1, -1, 1, 1);
    for (QAbstractSeries* s : g->series()) {
        if (auto* l = qobject_cast<QXYSeries*>(s)) {
            for (const QPointF& p : l->points())
                EXPECT_TRUE(plocha.contains(g->mapToPosition(p, s))) << kde << ": point " << p.x() << ", " << p.y();
        } else if (auto* b = qobject_cast<QBarSeries*>(s)) {
            for (QBarSet* set : b->barSets())
                for (int i = 0; i < set->count(); ++i)
                    EXPECT_TRUE(plocha.contains(g->mapToPosition(QPointF(i, set->at(i)), s))) << kde << ": bar " << i;
        }
    }
}

// The charts' numbers take the separator of the program's locale, as the grid beside them.
TEST(VyhodnoceniSumu, ChartNumbersWithTheLocalesSeparator) {
    gui_test::Modaly modaly;
    RecordingUi zpravy;
    setUi(&zpravy);
    const QLocale puvodni;
    const QRegularExpression tecka(QStringLiteral("[0-9][.][0-9]")), carka(QStringLiteral("[0-9],[0-9]"));
    for (const bool cesky : {true, false}) {
        SCOPED_TRACE(cesky ? "Czech" : "C");
        QLocale::setDefault(cesky ? QLocale(QLocale::Czech, QLocale::CzechRepublic) : QLocale::c());
        QTemporaryDir dir;
        std::deque<QString> odpovedi;
        TFormVyhodnoceniSumu* w = otevri(dir, hodnoceni({"A.SCN", "B.SCN"}), "oddelovac.SUM", odpovedi);
        ASSERT_NE(w, nullptr);
        QApplication::processEvents();
        QStringList cisla;
        for (int i = 0; i < 2; ++i)
            for (const QString& t : viditelneTexty(w->graf(i)))
                if (t.contains(tecka) || t.contains(carka)) cisla << t;
        EXPECT_FALSE(cisla.isEmpty());
        for (const QString& t : cisla) EXPECT_TRUE(t.contains(cesky ? carka : tecka)) << t.toStdString();
        EXPECT_TRUE(text(w->mrizka(), 0, 3).contains(cesky ? QStringLiteral(",00 dB") : QStringLiteral(".00 dB")));
        w->close();
        QApplication::processEvents();
    }
    QLocale::setDefault(puvodni);
}

// Keys in the takt list show the takt as a click does, and the correction then edits
// the takt shown; keys in the file list set the list buttons as a click does.
TEST(VyhodnoceniSumu, KeyboardMovesInTheListsActAsClicks) {
    const TextyVC c;  // the texts below are those of "C"
    gui_test::Modaly modaly;  // an error dialog would end the test, not hang it
    RecordingUi zpravy;
    setUi(&zpravy);
    QTemporaryDir dir;
    std::deque<QString> odpovedi;
    TFormVyhodnoceniSumu* w = otevri(dir, hodnoceni({"A.SCN", "B.SCN", "C.SCN"}), "klavesy.SUM", odpovedi);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(zpravy.messages.empty());
    QTableWidget* g = w->mrizka();
    ASSERT_EQ(g->rowCount(), 3);
    EXPECT_EQ(text(g, 1, 1), "110");

    w->takty()->setFocus();
    QTest::keyClick(w->takty(), Qt::Key_Down);
    EXPECT_EQ(w->takty()->currentRow(), 1);
    EXPECT_EQ(text(g, 1, 1), "6");
    EXPECT_EQ(text(g, 2, 3), "22.00 dB");
    QLineSeries* a = caraPrumeru(w->graf(0));
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->count(), 3);
    EXPECT_EQ(a->at(0).y(), 20.0);
    EXPECT_EQ(a->at(2).y(), 22.0);
    auto* zaznamy = qobject_cast<QBarSeries*>(w->graf(1)->chart()->series().value(0));
    ASSERT_NE(zaznamy, nullptr);
    ASSERT_EQ(zaznamy->count(), 3);
    EXPECT_EQ(zaznamy->barSets()[2]->at(0), 7.0);

    // The correction of the third file edits takt 2, the one shown.
    g->setCurrentCell(2, 0);
    w->polozka("Korekce průměrů")->trigger();
    auto* kor = posledniDialog<TFormKorekceSumu>();
    ASSERT_NE(kor, nullptr);
    kor->zaznamy()->setText(QStringLiteral("100"));
    EXPECT_EQ(SUM_Data.front().Data_FileMP[2].Stat_chanel[1].Suma_Peak_chanel, 14u);
    EXPECT_EQ(SUM_Data.front().Data_FileMP[2].Stat_chanel[0].Suma_Peak_chanel, 120u);
    zavri(kor);

    QTest::keyClick(w->takty(), Qt::Key_Up);
    EXPECT_EQ(text(g, 1, 1), "110");
    EXPECT_EQ(caraPrumeru(w->graf(0))->at(2).y(), 12.0);

    // File list: "+" (down) and "-" (up) follow the keys; the grid stays on its takt.
    QPushButton* dolu = w->tlacitko(2);
    QPushButton* nahoru = w->tlacitko(3);
    ASSERT_EQ(w->soubory()->currentRow(), 0);
    EXPECT_TRUE(dolu->isEnabled());
    EXPECT_FALSE(nahoru->isEnabled());
    w->soubory()->setFocus();
    QTest::keyClick(w->soubory(), Qt::Key_Down);
    EXPECT_EQ(w->soubory()->currentRow(), 1);
    EXPECT_TRUE(dolu->isEnabled());
    EXPECT_TRUE(nahoru->isEnabled());
    QTest::keyClick(w->soubory(), Qt::Key_Down);
    EXPECT_FALSE(dolu->isEnabled());
    EXPECT_TRUE(nahoru->isEnabled());
    EXPECT_EQ(text(g, 1, 1), "110");
    EXPECT_TRUE(zpravy.messages.empty());
    zavri(w);
    EXPECT_TRUE(modaly.videno.isEmpty()) << modaly.videno.join(" | ").toStdString();
    setUi(nullptr);
}

// Files of the same name each get their point; file names are readable (upright or
// thinned, never cut to "..."); every series of both charts has visible axes, whatever
// the averages chart shows.
TEST(VyhodnoceniSumu, ChartsGiveEveryFileItsPointLabelAndAxes) {
    gui_test::Modaly modaly;  // an error dialog would end the test, not hang it
    RecordingUi zpravy;
    setUi(&zpravy);
    QTemporaryDir dir;
    std::deque<QString> odpovedi;
    TFormVyhodnoceniSumu* w = otevri(dir, hodnoceni({"A.SCN", "A.SCN", "B.SCN"}), "grafy.SUM", odpovedi);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(zpravy.messages.empty());
    ASSERT_EQ(caraPrumeru(w->graf(0))->count(), 3);
    bodyVPloše(w->graf(0), "same names");
    const QStringList t = viditelneTexty(w->graf(0));
    EXPECT_EQ(t.count(QStringLiteral("A.SCN")), 2) << t.join(" | ").toStdString();
    EXPECT_EQ(t.count(QStringLiteral("B.SCN")), 1) << t.join(" | ").toStdString();

    const char* volby[3] = {"Amplituda", "Počet záznamů", "Amplituda - Počet záznamů"};
    for (const char* v : volby) {
        w->polozka(QString::fromUtf8(v))->trigger();
        ustal();
        for (int i = 0; i < 2; ++i) {
            QChart* ch = w->graf(i)->chart();
            ASSERT_FALSE(ch->series().isEmpty()) << v;
            for (QAbstractSeries* s : ch->series()) {
                int vodorovne = 0, svisle = 0;
                for (QAbstractAxis* o : s->attachedAxes()) {
                    EXPECT_TRUE(o->isVisible()) << v << ", chart " << i << ": " << o->titleText().toStdString();
                    (o->orientation() == Qt::Horizontal ? vodorovne : svisle)++;
                }
                EXPECT_EQ(vodorovne, 1) << v << ", chart " << i;
                EXPECT_EQ(svisle, 1) << v << ", chart " << i;
            }
        }
        bodyVPloše(w->graf(0), v);
    }
    // Records alone are counted on the left axis, titled so.
    w->polozka("Počet záznamů")->trigger();
    ustal();
    QAbstractAxis* vlevo = nullptr;
    for (QAbstractAxis* o : w->graf(0)->chart()->axes(Qt::Vertical))
        if (o->alignment() == Qt::AlignLeft) vlevo = o;
    ASSERT_NE(vlevo, nullptr);
    EXPECT_EQ(vlevo->titleText(), QStringLiteral("Počet záznamů"));
    snimek(w, "vyhodnoceni_sumu_zaznamy.png");
    zavri(w);

    // Names too wide to stand side by side: each label shown is a whole name. Eight of
    // eleven characters stand upright in the half-width chart; eight long ones lie
    // thinned out in the full-width chart; thirty short ones are thinned out.
    struct Pripad {
        const char* vzor;
        int pocet;
        const char* volba;
        int nejmene;  // whole names shown at least
    };
    const Pripad pripady[] = {{"SKEN_%1.SCN", 8, "Graf průměrů a záznamů", 8},
                              {"kontrola_citlivosti_%1.SCN", 8, "Graf průměrů", 2},
                              {"S%1.SCN", 30, "Graf průměrů a záznamů", 5}};
    for (const Pripad& p : pripady) {
        QStringList jmena;
        for (int j = 1; j <= p.pocet; ++j) jmena << QString::fromUtf8(p.vzor).arg(j, 2, 10, QLatin1Char('0'));
        w = otevri(dir, hodnoceni(jmena), QStringLiteral("jmena.SUM"), odpovedi);
        ASSERT_NE(w, nullptr);
        w->polozka(QString::fromUtf8(p.volba))->trigger();
        ustal();
        bodyVPloše(w->graf(0), p.vzor);
        int celych = 0;
        for (const QString& x : viditelneTexty(w->graf(0))) {
            EXPECT_FALSE(x.contains(QStringLiteral("...")) || x.contains(QChar(0x2026))) << p.vzor << ": " << x.toStdString();
            if (x.contains(QStringLiteral(".SCN"))) {
                EXPECT_TRUE(jmena.contains(x)) << p.vzor << ": " << x.toStdString();
                ++celych;
            }
        }
        EXPECT_GE(celych, p.nejmene) << p.vzor;
        snimek(w, QStringLiteral("vyhodnoceni_sumu_jmena_%1.png").arg(int(&p - pripady)).toUtf8().constData());
        zavri(w);
    }
    EXPECT_TRUE(zpravy.messages.empty());
    EXPECT_TRUE(modaly.videno.isEmpty()) << modaly.videno.join(" | ").toStdString();
    setUi(nullptr);
}

// Class entries stored out of order and repeated: the overview lists them by rising
// amplitude, a repeated one twice, and the records chart keeps every bar.
TEST(VyhodnoceniSumu, ClassEntriesOutOfOrderAreListedByAmplitude) {
    gui_test::Modaly modaly;  // an error dialog would end the test, not hang it
    RecordingUi zpravy;
    setUi(&zpravy);
    QTemporaryDir dir;
    std::deque<QString> odpovedi;
    fx::sum::Sum s = hodnoceni({"A.SCN", "B.SCN"});
    s.files[0].takts[0].classes = {{60, 3, 3}, {40, 5, 5}, {60, 7, 6}, {20, 1, 1}};
    TFormVyhodnoceniSumu* w = otevri(dir, s, "tridy.SUM", odpovedi);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(zpravy.messages.empty()) << zpravy.messages.front().text.toStdString();
    ASSERT_EQ(SUM_Data.size(), 1u) << modaly.videno.join(" | ").toStdString();
    ASSERT_EQ(SUM_Data.front().num_FileMP, 2);

    auto* zaznamy = qobject_cast<QBarSeries*>(w->graf(1)->chart()->series().value(0));
    ASSERT_NE(zaznamy, nullptr);
    const QBarSet* a = zaznamy->barSets()[0];
    ASSERT_EQ(a->count(), 4);
    const double vysky[4] = {1, 5, 3, 6};  // classes 20, 40, 60, 60
    for (int i = 0; i < 4; ++i) EXPECT_EQ(a->at(i), vysky[i]) << i;
    bodyVPloše(w->graf(1), "records chart");

    w->tlacitkoLisy("Soubor SUM")->trigger();
    auto* p = posledniDialog<TFormSouborSUMSumu>();
    ASSERT_NE(p, nullptr);
    QTableWidget* m = p->mrizka(2);
    ASSERT_EQ(m->rowCount(), 4);
    const char* radky[4][2] = {{"20 %", "1"}, {"40 %", "5"}, {"60 %", "3"}, {"60 %", "6"}};
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(text(m, r, 0), radky[r][0]) << r;
        EXPECT_EQ(text(m, r, 2), radky[r][1]) << r;
    }
    zavri(p);
    zavri(w);
    EXPECT_TRUE(modaly.videno.isEmpty()) << modaly.videno.join(" | ").toStdString();
    setUi(nullptr);
}

// "Nový" asks about the file it will write, also when the name typed differs from it in
// its extension or case; answered no, nothing is written and the window stays as it
// was. "Tisk" asks the same about the workbook it completes with ".xlsx".
TEST(VyhodnoceniSumu, NewAsksBeforeReplacingTheFileItWillWrite) {
    gui_test::Modaly modaly;  // an error dialog would end the test, not hang it
    RecordingUi zpravy;
    zpravy.answer = false;
    setUi(&zpravy);
    QTemporaryDir dir;
    const QString cil = dir.filePath("kontrola.SUM");
    ASSERT_TRUE(fx::sum::save(hodnoceni({"A.SCN"}), cil));
    const QByteArray puvodni = [&] {
        QFile f(cil);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_GT(puvodni.size(), 26);
    std::deque<QString> odpovedi;
    TFormVyhodnoceniSumu* w = noveOkno(odpovedi);
    ASSERT_NE(w, nullptr);
    const QString otazka = QStringLiteral(": Soubor kontrola.SUM již existuje. Přepsat?");

    int n = 0;
    for (const char* napsano : {"kontrola.sum", "kontrola.txt", "kontrola", "kontrola.SUM"}) {
        odpovedi = {dir.filePath(QString::fromUtf8(napsano))};
        w->polozka("Nový")->trigger();
        ASSERT_EQ(zpravy.questions.size(), ++n) << napsano;
        EXPECT_EQ(zpravy.questions.back(), otazka) << napsano;
        QFile f(cil);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), puvodni) << napsano;
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Vyhodnocení šumového skenu")) << napsano;
        EXPECT_FALSE(w->polozka("Uložit")->isEnabled()) << napsano;
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"kontrola.SUM"});

    // Yes: the new evaluation replaces the file.
    zpravy.answer = true;
    odpovedi = {dir.filePath("kontrola.sum")};
    w->polozka("Nový")->trigger();
    EXPECT_EQ(zpravy.questions.size(), n + 1);
    EXPECT_EQ(QFile(cil).size(), 26);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Vyhodnocení šumového skenu: kontrola.SUM"));

    // The workbook "sesit" is written as sesit.xlsx, which exists.
    const QString sesit = dir.filePath("sesit.xlsx");
    {
        QFile f(sesit);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("stary");
    }
    zpravy.answer = false;
    odpovedi = {dir.filePath("sesit")};
    w->polozka("Tisk")->trigger();
    EXPECT_EQ(zpravy.questions.back(), QStringLiteral(": Soubor sesit.xlsx již existuje. Přepsat?"));
    {
        QFile f(sesit);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("stary"));
    }
    zpravy.answer = true;
    odpovedi = {dir.filePath("sesit")};
    w->polozka("Tisk")->trigger();
    {
        QFile f(sesit);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.read(2), QByteArray("PK"));
    }
    EXPECT_TRUE(zpravy.messages.empty());
    zavri(w);
    EXPECT_TRUE(modaly.videno.isEmpty()) << modaly.videno.join(" | ").toStdString();
    setUi(nullptr);
}

// "Tisk" hands the workbook it wrote to the spreadsheet program; when none takes it, the
// window says where the workbook was saved, as the results window does.
TEST(VyhodnoceniSumu, PrintSaysWhereTheWorkbookIsWhenNothingOpensIt) {
    gui_test::Modaly modaly;
    RecordingUi zpravy;
    setUi(&zpravy);
    QTemporaryDir dir;
    std::deque<QString> odpovedi;
    TFormVyhodnoceniSumu* w = otevri(dir, hodnoceni({"A.SCN"}), "kontrola.SUM", odpovedi);
    ASSERT_NE(w, nullptr);
    QStringList predano;
    bool otevre = true;
    nahrady().otevriSesit = [&](const QString& c) {
        predano << c;
        return otevre;
    };

    odpovedi = {dir.filePath("sesit")};
    w->polozka("Tisk")->trigger();
    EXPECT_EQ(predano, QStringList{dir.filePath("sesit.xlsx")});
    EXPECT_TRUE(zpravy.messages.empty());

    otevre = false;
    odpovedi = {dir.filePath("jiny.xlsx")};
    w->polozka("Tisk")->trigger();
    EXPECT_EQ(predano.size(), 2);
    ASSERT_EQ(zpravy.messages.size(), size_t(1));
    EXPECT_EQ(zpravy.messages[0].kind, MessageKind::Information);
    EXPECT_EQ(zpravy.messages[0].text, QStringLiteral("Sestava byla uložena do souboru %1.").arg(dir.filePath("jiny.xlsx")));
    QFile x(dir.filePath("jiny.xlsx"));
    ASSERT_TRUE(x.open(QIODevice::ReadOnly));
    EXPECT_EQ(x.read(2), QByteArray("PK"));

    nahrady().otevriSesit = [](const QString&) { return true; };
    zavri(w);
    EXPECT_TRUE(modaly.videno.isEmpty()) << modaly.videno.join(" | ").toStdString();
    setUi(nullptr);
}

// Chosen again while its window is open, the command brings that window forward where
// the user left it, its file still named in the caption.
TEST(VyhodnoceniSumu, CommandAgainBringsTheWindowForwardWhereItWasLeft) {
    gui_test::Modaly modaly;
    RecordingUi zpravy;
    setUi(&zpravy);
    QTemporaryDir dir;
    std::deque<QString> odpovedi;
    TFormVyhodnoceniSumu* w = otevri(dir, hodnoceni({"A.SCN"}), "kontrola.SUM", odpovedi);
    ASSERT_NE(w, nullptr);
    const QPoint prvni = w->pos();
    w->move(prvni + QPoint(37, 23));
    QApplication::processEvents();
    ASSERT_EQ(w->pos(), prvni + QPoint(37, 23));
    const QSize velikost = w->size();

    ZobrazVyhodnoceniSumu();
    QApplication::processEvents();
    EXPECT_EQ(posledniOkno(Okno::VyhodnoceniSumu), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->pos(), prvni + QPoint(37, 23));
    EXPECT_EQ(w->size(), velikost);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Vyhodnocení šumového skenu: kontrola.SUM"));

    zavri(w);
    EXPECT_TRUE(modaly.videno.isEmpty()) << modaly.videno.join(" | ").toStdString();
    setUi(nullptr);
}

// ---- unsaved work and refused files ----

const char* const kOtazkaZmeny =
    "zprava: Vyhodnocení šumu obsahuje neuložené změny, které budou ztraceny. Pokračovat?";

void odpovez(gui_test::Modaly& m, const char* tlacitko) {
    const QString t = QString::fromUtf8(tlacitko);
    m.pak([t](QWidget* w) { gui_test::Modaly::klikni(w, t); });
}

QByteArray obsah(const QString& cesta) {
    QFile f(cesta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The real question dialog, answered "Ne" and "Ano": an added scan, a changed criterion
// and a correction are unsaved work; "Nový", "Otevřít", "Konec" and the window's close
// button ask before they drop it, and "Ne" keeps the window as it was. A window that
// shows what its file holds asks nothing.
TEST(VyhodnoceniSumu, UnsavedWorkIsDroppedOnlyAfterAQuestion) {
    gui_test::Modaly modaly;
    GuiUi gui;
    setUi(&gui);
    QTemporaryDir dir;
    ASSERT_TRUE(sken(dir.filePath("A.SCN"), 10, 40, 10, 60));
    ASSERT_TRUE(fx::sum::save(hodnoceni({"X.SCN", "Y.SCN", "Z.SCN"}), dir.filePath("jiny.SUM")));
    std::deque<QString> odpovedi;
    TFormVyhodnoceniSumu* w = noveOkno(odpovedi);
    ASSERT_NE(w, nullptr);
    int dialogu = 0;  // file dialogs offered
    const auto vyber = nahrady().souborSumu;
    nahrady().souborSumu = [&](QWidget* o, const QString& f, bool u, const QString& n) {
        ++dialogu;
        return vyber(o, f, u, n);
    };
    const QString titulek = QStringLiteral("Vyhodnocení šumového skenu: kontrola.SUM");

    odpovedi = {dir.filePath("kontrola")};
    w->polozka("Nový")->trigger();
    ASSERT_EQ(w->windowTitle(), titulek);
    odpovedi = {dir.filePath("A.SCN")};
    QTest::mouseClick(w->tlacitko(0), Qt::LeftButton);
    ASSERT_EQ(SUM_Data.front().num_FileMP, 1);
    EXPECT_EQ(QFile(dir.filePath("kontrola.SUM")).size(), 26);  // "Přidat" writes nothing
    ASSERT_TRUE(modaly.videno.isEmpty()) << modaly.videno.join(" | ").toStdString();

    const std::pair<const char*, std::function<void()>> cesty[] = {
        {"Nový", [&] { w->polozka("Nový")->trigger(); }},
        {"Otevřít", [&] { w->tlacitkoLisy("Otevřít")->trigger(); }},
        {"Konec", [&] { w->polozka("Konec")->trigger(); }},
        {"close button", [&] { w->close(); }},
    };
    for (const auto& [jmeno, spust] : cesty) {
        odpovedi = {dir.filePath("jiny.SUM")};
        const qsizetype videno = modaly.videno.size();
        const int d = dialogu;
        odpovez(modaly, "Ne");
        spust();
        ustal();
        ASSERT_EQ(modaly.videno.size(), videno + 1) << jmeno;
        EXPECT_EQ(modaly.videno.last(), QString::fromUtf8(kOtazkaZmeny)) << jmeno;
        EXPECT_EQ(dialogu, d) << jmeno << ": no file dialog after No";
        EXPECT_TRUE(w->isVisible()) << jmeno;
        EXPECT_TRUE(JeForm[JeFormOkno::TFormVyhodnoceniSumu]) << jmeno;
        ASSERT_EQ(SUM_Data.front().num_FileMP, 1) << jmeno;
        EXPECT_EQ(w->soubory()->count(), 1) << jmeno;
        EXPECT_EQ(text(w->mrizka(), 0, 0), "A.SCN") << jmeno;
        EXPECT_EQ(w->windowTitle(), titulek) << jmeno;
        EXPECT_TRUE(w->polozka("Uložit")->isEnabled()) << jmeno;
    }
    // The command again brings this window forward with its work; no second window
    // could replace that work behind its back.
    ZobrazVyhodnoceniSumu();
    ustal();
    EXPECT_EQ(posledniOkno(Okno::VyhodnoceniSumu), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), titulek);
    EXPECT_EQ(w->soubory()->count(), 1);
    EXPECT_EQ(SUM_Data.front().num_FileMP, 1);

    // Saved, nothing is left to lose; a criterion changed is, until it is put back.
    w->polozka("Uložit")->trigger();
    EXPECT_FALSE(w->neulozeneZmeny());
    w->polozka("Kritéria")->trigger();
    auto* k = posledniDialog<TFormKriteriaSumu>();
    ASSERT_NE(k, nullptr);
    k->prumer()->setText(QStringLiteral("3.5"));
    EXPECT_TRUE(w->neulozeneZmeny());
    k->prumer()->setText(QStringLiteral("2.0"));
    EXPECT_FALSE(w->neulozeneZmeny());
    zavri(k);
    // Unchanged: "Otevřít" goes straight to its dialog (here cancelled).
    qsizetype videno = modaly.videno.size();
    int d = dialogu;
    odpovedi.clear();
    w->tlacitkoLisy("Otevřít")->trigger();
    EXPECT_EQ(dialogu, d + 1);
    EXPECT_EQ(modaly.videno.size(), videno);

    // A correction is unsaved work too; "Ano" drops it and the other file is opened.
    w->mrizka()->setCurrentCell(0, 0);
    w->polozka("Korekce průměrů")->trigger();
    auto* kor = posledniDialog<TFormKorekceSumu>();
    ASSERT_NE(kor, nullptr);
    kor->zaznamy()->setText(QStringLiteral("10"));
    zavri(kor);
    ASSERT_NE(SUM_Data.front().Data_FileMP[0].Stat_chanel[0].Korekce_Zaznam, 0.0f);
    odpovez(modaly, "Ano");
    odpovedi = {dir.filePath("jiny.SUM")};
    w->polozka("Otevřít")->trigger();
    ustal();
    EXPECT_EQ(modaly.videno.last(), QString::fromUtf8(kOtazkaZmeny));
    ASSERT_EQ(SUM_Data.front().num_FileMP, 3);
    EXPECT_EQ(w->soubory()->count(), 3);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Vyhodnocení šumového skenu: jiny.SUM"));
    const QByteArray ulozeno = obsah(dir.filePath("kontrola.SUM"));
    const SUMRecord naDisku = cteSUMData(ulozeno.constData(), size_t(ulozeno.size()));
    ASSERT_EQ(naDisku.num_FileMP, 1);
    EXPECT_EQ(naDisku.Data_FileMP[0].Stat_chanel[0].Korekce_Zaznam, 0.0f);

    // Opened and unchanged, the window closes without a question; the command then gives
    // a new, empty window.
    videno = modaly.videno.size();
    w->close();
    ustal();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(modaly.videno.size(), videno);
    TFormVyhodnoceniSumu* nove = noveOkno(odpovedi);
    ASSERT_NE(nove, nullptr);
    EXPECT_NE(nove, w);
    EXPECT_EQ(nove->windowTitle(), QStringLiteral("Vyhodnocení šumového skenu"));
    EXPECT_EQ(nove->soubory()->count(), 0);
    zavri(nove);

    // "Konec" answered "Ano" closes a window with an added scan; the file stays as it was.
    w = otevri(dir, hodnoceni({"X.SCN"}), "treti.SUM", odpovedi);
    ASSERT_NE(w, nullptr);
    const QByteArray treti = obsah(dir.filePath("treti.SUM"));
    odpovedi = {dir.filePath("A.SCN")};
    QTest::mouseClick(w->tlacitko(0), Qt::LeftButton);
    ASSERT_EQ(SUM_Data.front().num_FileMP, 2);
    odpovez(modaly, "Ano");
    w->polozka("Konec")->trigger();
    ustal();
    EXPECT_EQ(modaly.videno.last(), QString::fromUtf8(kOtazkaZmeny));
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(JeForm[JeFormOkno::TFormVyhodnoceniSumu]);
    EXPECT_EQ(obsah(dir.filePath("treti.SUM")), treti);
    EXPECT_FALSE(modaly.zbyva());
    setUi(nullptr);
}

// The question about unsaved work asked while a correction or criteria dialog is the
// active window (the click on the window's command arrives before its activation): the
// question shows over the dialog, the dialog closes as another window becomes active, and
// the question stays to be answered. "Ne" keeps the window and the entry typed; "Ano"
// opens the other file. Also after an entry rounded with its note beside the box.
TEST(VyhodnoceniSumu, TheQuestionAskedOverAnOpenDialogIsAnswered) {
    gui_test::Modaly modaly;
    GuiUi gui;
    setUi(&gui);
    QTemporaryDir dir;
    std::deque<QString> odpovedi;
    ASSERT_TRUE(fx::sum::save(hodnoceni({"X.SCN", "Y.SCN"}), dir.filePath("jiny.SUM")));
    TFormVyhodnoceniSumu* w = otevri(dir, hodnoceni({"X.SCN"}), "N1.SUM", odpovedi);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->dB());
    ASSERT_TRUE(modaly.videno.isEmpty()) << modaly.videno.join(" | ").toStdString();

    QPointer<QWidget> dialog;
    // The answer is given once the question is the active window and the dialog it
    // deactivated has gone.
    auto odpovez = [&](const char* tlacitko) {
        const QString t = QString::fromUtf8(tlacitko);
        modaly.pak([&dialog, t](QWidget* otazka) {
            QPointer<QWidget> o(otazka);
            EXPECT_TRUE(QTest::qWaitForWindowActive(otazka));
            EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog; }));
            ASSERT_TRUE(o);
            gui_test::Modaly::klikni(o, t);
        });
    };
    struct Dialog {
        const char* polozka;
        const char* napsat;
        float ulozeno;
        std::function<TFloatSpinEdit*()> otevri;
        std::function<float()> zaznam;
    };
    const Dialog dialogy[] = {
        {"Korekce průměrů", "1,5", 1.5f,
         [&]() -> TFloatSpinEdit* {
             w->mrizka()->setCurrentCell(0, 0);
             w->polozka("Korekce průměrů")->trigger();
             auto* d = posledniDialog<TFormKorekceSumu>();
             dialog = d;
             return d ? d->prumer() : nullptr;
         },
         [] { return SUM_Data.front().Data_FileMP[0].Stat_chanel[0].Korekce_Deci; }},
        // More decimals than the box takes: the entry's end rounds it and says so in a
        // note beside the box.
        {"Korekce průměrů", "1,55", 1.6f,
         [&]() -> TFloatSpinEdit* {
             w->mrizka()->setCurrentCell(0, 0);
             w->polozka("Korekce průměrů")->trigger();
             auto* d = posledniDialog<TFormKorekceSumu>();
             dialog = d;
             return d ? d->prumer() : nullptr;
         },
         [] { return SUM_Data.front().Data_FileMP[0].Stat_chanel[0].Korekce_Deci; }},
        {"Kritéria", "3,5", 3.5f,
         [&]() -> TFloatSpinEdit* {
             w->polozka("Kritéria")->trigger();
             auto* d = posledniDialog<TFormKriteriaSumu>();
             dialog = d;
             return d ? d->prumer() : nullptr;
         },
         [] { return SUM_Data.front().kr_deci; }},
    };
    const std::pair<const char*, std::function<void()>> cesty[] = {
        {"Otevřít", [&] { w->tlacitkoLisy("Otevřít")->trigger(); }},
        {"Nový", [&] { w->polozka("Nový")->trigger(); }},
        {"Konec", [&] { w->polozka("Konec")->trigger(); }},
        {"close button", [&] { w->close(); }},
    };
    // Into the box by a click, the value typed over the selection, Tab, "OK": the dialog
    // stays open and active, the record holds the value.
    auto napis = [&](const Dialog& d) {
        TFloatSpinEdit* e = d.otevri();
        if (!e) return false;
        if (!gui_test::ukazAktivni(*dialog)) return false;
        QTest::mouseClick(e, Qt::LeftButton);
        e->selectAll();
        QTest::keyClicks(e, QString::fromUtf8(d.napsat));
        QTest::keyClick(e, Qt::Key_Tab);
        // A note beside the box exactly when the entry was rounded.
        EXPECT_EQ(lastRefusalNote(e).isEmpty(), QString::fromUtf8(d.napsat).size() == 3) << d.napsat;
        QTest::mouseClick(dialog->findChildren<QPushButton*>().at(0), Qt::LeftButton);  // "OK"
        return dialog && dialog->isVisible() && QApplication::activeWindow() == dialog && d.zaznam() == d.ulozeno;
    };

    for (const Dialog& d : dialogy) {
        for (const auto& [jmeno, spust] : cesty) {
            ASSERT_TRUE(napis(d)) << d.polozka << ", " << jmeno;
            const qsizetype videno = modaly.videno.size();
            odpovedi = {dir.filePath("jiny.SUM")};
            odpovez("Ne");
            spust();
            ustal();
            ASSERT_EQ(modaly.videno.size(), videno + 1) << d.polozka << ", " << jmeno;
            EXPECT_EQ(modaly.videno.last(), QString::fromUtf8(kOtazkaZmeny)) << d.polozka << ", " << jmeno;
            EXPECT_FALSE(modaly.zbyva()) << d.polozka << ", " << jmeno;
            EXPECT_TRUE(w->isVisible()) << d.polozka << ", " << jmeno;
            ASSERT_EQ(SUM_Data.front().num_FileMP, 1) << d.polozka << ", " << jmeno;
            EXPECT_EQ(d.zaznam(), d.ulozeno) << d.polozka << ", " << jmeno;
            EXPECT_TRUE(w->neulozeneZmeny()) << d.polozka << ", " << jmeno;
            if (dialog) zavri(dialog);
        }
        // "Ano": the other file replaces the work, and back to the first file for the
        // next dialog.
        ASSERT_TRUE(napis(d)) << d.polozka;
        odpovedi = {dir.filePath("jiny.SUM")};
        odpovez("Ano");
        w->tlacitkoLisy("Otevřít")->trigger();
        ustal();
        EXPECT_EQ(modaly.videno.last(), QString::fromUtf8(kOtazkaZmeny)) << d.polozka;
        EXPECT_FALSE(modaly.zbyva()) << d.polozka;
        ASSERT_EQ(SUM_Data.front().num_FileMP, 2) << d.polozka;
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Vyhodnocení šumového skenu: jiny.SUM")) << d.polozka;
        if (dialog) zavri(dialog);
        odpovedi = {dir.filePath("N1.SUM")};
        w->tlacitkoLisy("Otevřít")->trigger();
        ustal();
        ASSERT_EQ(SUM_Data.front().num_FileMP, 1) << d.polozka;
    }
    zavri(w);
    setUi(nullptr);
}

// Another program rewrote the open file (three scans) after the window read it (two):
// "Uložit" asks first; "Ne" leaves the other program's bytes, the caption and the unsaved
// scan, "Ano" writes the window's evaluation. Its own save then asks nothing.
TEST(VyhodnoceniSumu, SaveOverAFileAnotherProgramChangedAsksFirst) {
    gui_test::Modaly modaly;
    GuiUi gui;
    setUi(&gui);
    QTemporaryDir dir;
    ASSERT_TRUE(sken(dir.filePath("A.SCN"), 10, 40, 10, 60));
    std::deque<QString> odpovedi;
    TFormVyhodnoceniSumu* w = otevri(dir, hodnoceni({"X.SCN", "Y.SCN"}), "n.SUM", odpovedi);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(SUM_Data.front().num_FileMP, 2);
    odpovedi = {dir.filePath("A.SCN")};
    QTest::mouseClick(w->tlacitko(0), Qt::LeftButton);
    ASSERT_EQ(SUM_Data.front().num_FileMP, 3);
    ASSERT_TRUE(w->neulozeneZmeny());
    const QString titulek = w->windowTitle();

    ASSERT_TRUE(fx::sum::save(hodnoceni({"P.SCN", "Q.SCN", "R.SCN"}), dir.filePath("n.SUM")));
    const QByteArray jejich = obsah(dir.filePath("n.SUM"));
    const QString otazka = QStringLiteral("zprava: Soubor n.SUM byl mezitím změněn jiným programem. Přepsat?");

    const qsizetype videno = modaly.videno.size();
    odpovez(modaly, "Ne");
    w->polozka("Uložit")->trigger();
    ustal();
    ASSERT_EQ(modaly.videno.size(), videno + 1) << modaly.videno.join(" | ").toStdString();
    EXPECT_EQ(modaly.videno.last(), otazka);
    EXPECT_EQ(obsah(dir.filePath("n.SUM")), jejich);
    EXPECT_EQ(w->windowTitle(), titulek);
    EXPECT_TRUE(w->neulozeneZmeny());
    EXPECT_EQ(w->soubory()->count(), 3);

    odpovez(modaly, "Ano");
    w->polozka("Uložit")->trigger();
    ustal();
    ASSERT_EQ(modaly.videno.size(), videno + 2) << modaly.videno.join(" | ").toStdString();
    EXPECT_EQ(modaly.videno.last(), otazka);
    EXPECT_FALSE(w->neulozeneZmeny());
    QByteArray ulozeno = obsah(dir.filePath("n.SUM"));
    SUMRecord naDisku = cteSUMData(ulozeno.constData(), size_t(ulozeno.size()));
    ASSERT_EQ(naDisku.num_FileMP, 3);
    QStringList jmena;
    for (const Data_FileMP_Rec& f : naDisku.Data_FileMP) jmena << f.neme_FileMP;
    jmena.sort();
    EXPECT_EQ(jmena, (QStringList{"A.SCN", "X.SCN", "Y.SCN"}));

    w->polozka("Kritéria")->trigger();
    auto* k = posledniDialog<TFormKriteriaSumu>();
    ASSERT_NE(k, nullptr);
    k->prumer()->setText(QStringLiteral("3.5"));
    zavri(k);
    ASSERT_TRUE(w->neulozeneZmeny());
    w->polozka("Uložit")->trigger();
    ustal();
    EXPECT_EQ(modaly.videno.size(), videno + 2) << modaly.videno.join(" | ").toStdString();
    EXPECT_FALSE(w->neulozeneZmeny());
    EXPECT_NE(obsah(dir.filePath("n.SUM")), ulozeno);
    zavri(w);
    EXPECT_FALSE(modaly.zbyva());
    setUi(nullptr);
}

// A refused file, a cancelled dialog or a failed write never becomes the window's file:
// the window keeps its evaluation, caption and file, "Uložit" writes that file, and a
// save that failed leaves the work unsaved.
TEST(VyhodnoceniSumu, RefusedOrFailedFilesNeverBecomeTheCurrentOne) {
    gui_test::Modaly modaly;
    GuiUi gui;
    setUi(&gui);
    QTemporaryDir dir;
    std::deque<QString> odpovedi;
    const QString dobra = dir.filePath("dobra.SUM"), zla = dir.filePath("zla.SUM");
    QByteArray b = fx::sum::build(hodnoceni({"X.SCN"}));
    b.chop(5);  // cut inside the last file block
    {
        QFile f(zla);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    }
    TFormVyhodnoceniSumu* w = otevri(dir, hodnoceni({"A.SCN", "B.SCN"}), "dobra.SUM", odpovedi);
    ASSERT_NE(w, nullptr);
    const QString titulek = QStringLiteral("Vyhodnocení šumového skenu: dobra.SUM");
    ASSERT_EQ(w->windowTitle(), titulek);
    ASSERT_TRUE(modaly.videno.isEmpty()) << modaly.videno.join(" | ").toStdString();
    // The work shown: the first file's record count corrected.
    w->mrizka()->setCurrentCell(0, 0);
    w->polozka("Korekce průměrů")->trigger();
    auto* kor = posledniDialog<TFormKorekceSumu>();
    ASSERT_NE(kor, nullptr);
    kor->zaznamy()->setText(QStringLiteral("10"));  // 100 records become 110
    QTest::mouseClick(kor->findChildren<QPushButton*>().at(0), Qt::LeftButton);  // "OK"
    zavri(kor);
    ASSERT_EQ(text(w->mrizka(), 0, 1), "110");

    auto stejne = [&](const char* cesta) {
        EXPECT_EQ(w->windowTitle(), titulek) << cesta;
        ASSERT_EQ(SUM_Data.size(), 1u) << cesta;
        ASSERT_EQ(SUM_Data.front().num_FileMP, 2) << cesta;
        EXPECT_EQ(SUM_Data.front().Data_FileMP[0].Stat_chanel[0].Suma_Peak_chanel, 110u) << cesta;
        EXPECT_EQ(w->soubory()->count(), 2) << cesta;
        EXPECT_TRUE(w->soubory()->isEnabled()) << cesta;
        EXPECT_TRUE(w->mrizka()->isEnabled()) << cesta;
        EXPECT_EQ(text(w->mrizka(), 0, 1), "110") << cesta;
        EXPECT_TRUE(w->polozka("Uložit")->isEnabled()) << cesta;
        EXPECT_TRUE(w->podnabidka(1)->isEnabled()) << cesta;
        EXPECT_TRUE(w->neulozeneZmeny()) << cesta;
        EXPECT_EQ(obsah(zla), b) << cesta;
    };

    // Each road answers "Ano" to the question about the correction first.
    odpovez(modaly, "Ano");
    odpovedi = {zla};
    w->polozka("Otevřít")->trigger();  // refused: the error dialog, closed by Modaly
    ustal();
    ASSERT_GE(modaly.videno.size(), 2);
    EXPECT_TRUE(modaly.videno.last().startsWith(QStringLiteral("zprava: zla.SUM\n"))) << modaly.videno.last().toStdString();
    stejne("refused open");

    odpovez(modaly, "Ano");
    odpovedi.clear();
    w->polozka("Otevřít")->trigger();
    stejne("cancelled open");

    odpovez(modaly, "Ano");
    odpovedi.clear();
    w->polozka("Nový")->trigger();
    stejne("cancelled new");

    const qsizetype videno = modaly.videno.size();
    odpovez(modaly, "Ano");
    odpovedi = {dir.filePath("chybi/novy")};  // a folder that does not exist
    w->polozka("Nový")->trigger();
    ustal();
    EXPECT_EQ(modaly.videno.size(), videno + 2) << modaly.videno.join(" | ").toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("chybi/novy.SUM")));
    stejne("new that cannot be written");

    // "Uložit" writes the window's own file.
    w->polozka("Uložit")->trigger();
    EXPECT_FALSE(w->neulozeneZmeny());
    QByteArray d = obsah(dobra);
    SUMRecord r = cteSUMData(d.constData(), size_t(d.size()));
    ASSERT_EQ(r.num_FileMP, 2);
    EXPECT_EQ(r.Data_FileMP[0].Stat_chanel[0].Suma_Peak_chanel, 110u);

    // A save that fails (a folder now stands where the file was) keeps the work unsaved.
    w->mrizka()->setCurrentCell(1, 0);
    w->polozka("Korekce průměrů")->trigger();
    kor = posledniDialog<TFormKorekceSumu>();
    ASSERT_NE(kor, nullptr);
    kor->zaznamy()->setText(QStringLiteral("50"));
    zavri(kor);
    ASSERT_TRUE(QFile::remove(dobra));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("dobra.SUM")));
    const qsizetype pred = modaly.videno.size();
    w->polozka("Uložit")->trigger();
    ustal();
    EXPECT_EQ(modaly.videno.size(), pred + 1);  // the error
    EXPECT_EQ(w->windowTitle(), titulek);
    EXPECT_TRUE(w->neulozeneZmeny());
    odpovez(modaly, "Ne");
    w->close();
    ustal();
    EXPECT_EQ(modaly.videno.last(), QString::fromUtf8(kOtazkaZmeny));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(SUM_Data.front().Data_FileMP[1].Stat_chanel[0].Suma_Peak_chanel, 165u);

    odpovez(modaly, "Ano");
    zavri(w);
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(modaly.zbyva());
    setUi(nullptr);
}

// The creation date of the evaluation in the overview, in the Czech form.
TEST(VyhodnoceniSumu, OverviewShowsTheCreationDateTheCzechWay) {
    gui_test::Modaly modaly;
    RecordingUi zpravy;
    setUi(&zpravy);
    QTemporaryDir dir;
    std::deque<QString> odpovedi;
    fx::sum::Sum s = hodnoceni({"A.SCN"});
    s.created = 46001.5 + 5.0 / 3600 / 24;  // 10 December 2025, 12:00:05
    TFormVyhodnoceniSumu* w = otevri(dir, s, "datum.SUM", odpovedi);
    ASSERT_NE(w, nullptr);
    w->tlacitkoLisy("Soubor SUM")->trigger();
    auto* p = posledniDialog<TFormSouborSUMSumu>();
    ASSERT_NE(p, nullptr);
    QStringList texty;
    for (QLabel* l : p->findChildren<QLabel*>()) texty << l->text();
    EXPECT_TRUE(texty.contains(QStringLiteral("10. 12. 2025, 12:00:05"))) << texty.join(" | ").toStdString();
    snimek(p, "vyhodnoceni_sumu_prehled_datum.png");
    zavri(p);
    zavri(w);
    EXPECT_TRUE(modaly.videno.isEmpty()) << modaly.videno.join(" | ").toStdString();
    setUi(nullptr);
}

// The preview opens over its screen's whole free area and shows the whole page, also
// where nothing maximises it (no window manager, as under Xvfb).
TEST(VyhodnoceniSumu, PreviewFillsTheScreenAndShowsTheWholePage) {
    gui_test::Modaly modaly;
    RecordingUi zpravy;
    setUi(&zpravy);
    QTemporaryDir dir;
    std::deque<QString> odpovedi;
    TFormVyhodnoceniSumu* w = otevri(dir, hodnoceni({"A.SCN", "B.SCN"}), "nahled.SUM", odpovedi);
    ASSERT_NE(w, nullptr);

    bool videno = false;
    QSize velikost, volno;
    qreal zoom = 0;
    QRect stranka, plocha;
    modaly.pak([&](QWidget* okno) {
        auto* n = qobject_cast<QPrintPreviewDialog*>(okno);
        ASSERT_NE(n, nullptr) << gui_test::Modaly::popis(okno).toStdString();
        videno = true;
        volno = n->screen()->availableGeometry().size();
        (void)QTest::qWaitFor([&] { return n->size() == volno; }, 30000);
        ustal();
        velikost = n->size();
        if (auto* p = n->findChild<QPrintPreviewWidget*>()) {
            zoom = p->zoomFactor();
            if (auto* v = p->findChild<QGraphicsView*>()) {
                stranka = v->mapFromScene(v->scene()->itemsBoundingRect()).boundingRect();
                plocha = v->viewport()->rect();
            }
        }
        snimek(n, "vyhodnoceni_sumu_nahled_cely.png");
        n->close();
    });
    w->polozka("Náhled")->trigger();
    ASSERT_TRUE(videno);
    EXPECT_FALSE(modaly.zbyva());
    EXPECT_EQ(velikost.width(), volno.width());
    EXPECT_EQ(velikost.height(), volno.height());
    // Fitted into a 1080-pixel-high screen, an A4 page (1123 pixels high at 96 dpi and
    // 100 %) shows at roughly (1080 - toolbar - margins) / 1123, about 85 %; the strip of
    // 109 pixels gave 5.3 %. Anything from a third up is a readable page.
    EXPECT_GT(zoom, 0.33);
    EXPECT_FALSE(stranka.isEmpty());
    EXPECT_TRUE(plocha.adjusted(-2, -2, 2, 2).contains(stranka))
        << stranka.x() << "," << stranka.y() << " " << stranka.width() << "x" << stranka.height() << " in "
        << plocha.width() << "x" << plocha.height();
    EXPECT_TRUE(zpravy.messages.empty());
    zavri(w);
    setUi(nullptr);
}

// The criteria and the corrections take one decimal, as they show: "2,345" typed is
// 2,3 in the box, in the record and in the file. A stored value with more decimals is
// shown whole and kept as it is while nobody touches it.
TEST(VyhodnoceniSumu, CriteriaAndCorrectionsTakeTheDecimalsTheyShow) {
    gui_test::Modaly modaly;
    GuiUi gui;
    setUi(&gui);
    QTemporaryDir dir;
    std::deque<QString> odpovedi;
    const QString soubor = dir.filePath("k.SUM");
    TFormVyhodnoceniSumu* w = otevri(dir, hodnoceni({"X.SCN"}), "k.SUM", odpovedi);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->dB());
    // The entry ends with Return: the box then shows, and the record holds, one decimal.
    auto napis = [](TFloatSpinEdit* e) {
        e->selectAll();
        QTest::keyClicks(e, QStringLiteral("2,345"));
        QTest::keyClick(e, Qt::Key_Return);
        EXPECT_EQ(e->text(), QStringLiteral("2") + QLocale().decimalPoint() + QStringLiteral("3"));
    };
    w->polozka("Kritéria")->trigger();
    auto* k = posledniDialog<TFormKriteriaSumu>();
    ASSERT_NE(k, nullptr);
    napis(k->prumer());
    napis(k->zaznamy());
    EXPECT_EQ(SUM_Data.front().kr_deci, 2.3f);
    EXPECT_EQ(SUM_Data.front().kr_zazn, 2.3f);
    zavri(k);
    w->mrizka()->setCurrentCell(0, 0);
    w->polozka("Korekce průměrů")->trigger();
    auto* kor = posledniDialog<TFormKorekceSumu>();
    ASSERT_NE(kor, nullptr);
    napis(kor->prumer());
    napis(kor->zaznamy());
    EXPECT_EQ(SUM_Data.front().Data_FileMP[0].Stat_chanel[0].Korekce_Deci, 2.3f);
    EXPECT_EQ(SUM_Data.front().Data_FileMP[0].Stat_chanel[0].Korekce_Zaznam, 2.3f);
    zavri(kor);
    w->polozka("Uložit")->trigger();
    auto vSouboru = [&] {
        const VmdumpRun r = runVmdumpTool({QStringLiteral("sum"), soubor});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return r.json();
    };
    {
        const QJsonObject j = vSouboru();
        EXPECT_EQ(j.value("kr_deci").toDouble(), 2.3);
        EXPECT_EQ(j.value("kr_zazn").toDouble(), 2.3);
        const QJsonObject t = j.value("Data_FileMP").toArray().at(0).toObject().value("Stat_chanel").toArray().at(0).toObject();
        EXPECT_EQ(t.value("Korekce_Deci").toDouble(), 2.3);
        EXPECT_EQ(t.value("Korekce_Zaznam").toDouble(), 2.3);
    }

    // A criterion stored with more decimals (as a file of another program holds it).
    SUM_Data.front().kr_zazn = 2.345f;
    w->polozka("Uložit")->trigger();
    odpovedi = {soubor};
    w->polozka("Otevřít")->trigger();
    ustal();
    w->polozka("Kritéria")->trigger();
    k = posledniDialog<TFormKriteriaSumu>();
    ASSERT_NE(k, nullptr);
    const QString c = QLocale().decimalPoint();
    EXPECT_EQ(k->zaznamy()->text(), QStringLiteral("2") + c + QStringLiteral("345"));
    EXPECT_EQ(k->prumer()->text(), QStringLiteral("2") + c + QStringLiteral("3"));
    // Into the box and out of it: nothing changes.
    ASSERT_TRUE(gui_test::ukazAktivni(*k));
    k->zaznamy()->setFocus();
    QTest::keyClick(k->zaznamy(), Qt::Key_Tab);
    EXPECT_FALSE(k->zaznamy()->hasFocus());
    EXPECT_EQ(k->zaznamy()->text(), QStringLiteral("2") + c + QStringLiteral("345"));
    EXPECT_EQ(SUM_Data.front().kr_zazn, 2.345f);
    EXPECT_FALSE(w->neulozeneZmeny());
    zavri(k);
    w->polozka("Uložit")->trigger();
    EXPECT_EQ(vSouboru().value("kr_zazn").toDouble(), 2.345);
    zavri(w);
    setUi(nullptr);
}

// The criteria and corrections end a text an assistive tool sets or puts over a box without
// the focus at once: the box shows one decimal, rounded as typed (1,55 is 1,6), and the
// record holds what it shows.
TEST(VyhodnoceniSumu, CriteriaAndCorrectionsEndAnAssistiveToolsTextAtOnce) {
    gui_test::Modaly modaly;
    GuiUi gui;
    setUi(&gui);
    QTemporaryDir dir;
    std::deque<QString> odpovedi;
    TFormVyhodnoceniSumu* w = otevri(dir, hodnoceni({"X.SCN"}), "k.SUM", odpovedi);
    ASSERT_NE(w, nullptr);
    const QString c = QLocale().decimalPoint();
    for (const gui_test::Zpristupneni z : {gui_test::Zpristupneni::Nastav, gui_test::Zpristupneni::Nahrad}) {
        SCOPED_TRACE(gui_test::jmeno(z));
        w->polozka("Kritéria")->trigger();
        auto* k = posledniDialog<TFormKriteriaSumu>();
        ASSERT_NE(k, nullptr);
        ASSERT_TRUE(gui_test::ukazAktivni(*k));
        gui_test::bezFokusu(k->prumer(), QStringLiteral("2,345"), z, k->zaznamy());
        EXPECT_EQ(k->prumer()->text(), QStringLiteral("2") + c + QStringLiteral("3"));
        EXPECT_EQ(SUM_Data.front().kr_deci, 2.3f);
        zavri(k);
        w->mrizka()->setCurrentCell(0, 0);
        w->polozka("Korekce průměrů")->trigger();
        auto* kor = posledniDialog<TFormKorekceSumu>();
        ASSERT_NE(kor, nullptr);
        ASSERT_TRUE(gui_test::ukazAktivni(*kor));
        gui_test::bezFokusu(kor->prumer(), QStringLiteral("1,55"), z, kor->zaznamy());
        EXPECT_EQ(kor->prumer()->text(), QStringLiteral("1") + c + QStringLiteral("6"));
        gui_test::bezFokusu(kor->zaznamy(), QStringLiteral("7,25"), z, kor->prumer());
        EXPECT_EQ(kor->zaznamy()->text(), QStringLiteral("7") + c + QStringLiteral("3"));
        EXPECT_EQ(SUM_Data.front().Data_FileMP[0].Stat_chanel[0].Korekce_Deci, 1.6f);
        EXPECT_EQ(SUM_Data.front().Data_FileMP[0].Stat_chanel[0].Korekce_Zaznam, 7.3f);
        zavri(kor);
    }
    zavri(w);
    setUi(nullptr);
}

}  // namespace

// The preview's printer, when it writes a PDF file (no printer, or a print to a file), gives
// the file by the one save: a PDF at the chosen name and nothing beside it; another user's
// link at the name in a folder both may write (a child process running as nobody puts it
// there) is refused with the cause and the file it leads to stays. The preview itself paints
// on its own engine and writes nothing.
TEST(VyhodnoceniSumu, ThePrintersPdfFileTakesTheOneSave) {
    SestavaSUM r;
    r.texty.push_back({0, 10, 10, 10, false, QStringLiteral("Vyhodnocení"), 0});
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    ::chmod(QFile::encodeName(d.path()).constData(), 0711);
    const QString pdf = d.filePath(QStringLiteral("N.pdf"));
    {
        QPrinter p(QPrinter::HighResolution);
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        tiskniSestavuSUMNaTiskarne(p, r);
        EXPECT_EQ(p.outputFileName(), pdf);
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.read(5) == "%PDF-");
        EXPECT_EQ(QDir(d.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("N.pdf")});
    }
    if (::geteuid() != 0) GTEST_SKIP() << "the link of a second user needs root";
    const QString sdilena = d.filePath(QStringLiteral("sdilena")), domov = d.filePath(QStringLiteral("domov"));
    ASSERT_TRUE(QDir().mkpath(sdilena) && QDir().mkpath(domov));
    ::chmod(QFile::encodeName(sdilena).constData(), 01777);
    const QString poznamky = domov + QStringLiteral("/notes.txt");
    {
        QFile f(poznamky);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("moje poznamky\n") == 14);
    }
    const QString cil = sdilena + QStringLiteral("/N.pdf");
    const pid_t jiny = ::fork();
    if (jiny == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
        ::_exit(::symlink(QFile::encodeName(poznamky).constData(), QFile::encodeName(cil).constData()) == 0 ? 0 : 4);
    }
    int stav = -1;
    ::waitpid(jiny, &stav, 0);
    ASSERT_TRUE(WIFEXITED(stav) && WEXITSTATUS(stav) == 0) << stav;
    QPrinter p(QPrinter::HighResolution);
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(cil);
    try {
        tiskniSestavuSUMNaTiskarne(p, r);
        ADD_FAILURE() << "printed through the link";
    } catch (const FileIoError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Soubor „%1“ nelze zapsat: je to symbolický odkaz ve složce, do které smějí "
                                              "zapisovat i jiní uživatelé; program v ní odkazy nenásleduje.")
                                   .arg(cil));
    }
    QFile f(poznamky);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("moje poznamky\n"));
    EXPECT_TRUE(QFileInfo(cil).isSymLink());
}
