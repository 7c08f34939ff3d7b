// The noise evaluation window opened through its launcher: a new file, two scans added,
// the grid and both charts, the display options, the criteria, overview and correction
// dialogs, saving, the workbook and the report preview.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QChartView>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <deque>

#include "mainwindow/JeFormUnit.h"
#include "mainwindow/ZobrazUnit.h"
#include "model/CteNastaveniUnit.h"
#include "model/CteSUMUnit.h"
#include "model/ui_callbacks.h"
#include "mp2_builder.h"
#include "noise/KorekceSumuForm.h"
#include "noise/KriteriaSumuForm.h"
#include "noise/SouborSUMSumuForm.h"
#include "noise/VyhodnoceniSumuForm.h"
#include "platform/FloatSpin.h"

namespace {

void snimek(QWidget* w, const char* jmeno) {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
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
QColor pozadi(QTableWidget* t, int r, int c) { return t->item(r, c) ? t->item(r, c)->background().color() : QColor(); }

TEST(VyhodnoceniSumu, EvaluateTwoScansThroughTheWindow) {
    RecordingUi zpravy;
    setUi(&zpravy);
    const Urovne_Rec puvodni = Urovne;
    for (int k = 1; k <= 100; ++k) Urovne.dB[size_t(k - 1)] = 0.5f * float(k);
    QTemporaryDir dir;
    ASSERT_TRUE(sken(dir.filePath("A.SCN"), 10, 40, 10, 60));  // 50 % = 25 dB
    ASSERT_TRUE(sken(dir.filePath("B.SCN"), 24, 70, 0, 0));    // 70 % = 35 dB, 24 records
    std::deque<QString> odpovedi;
    TFormVyhodnoceniSumu::vyberSouboru = [&](QWidget*, const QString&, bool, const QString&) {
        if (odpovedi.empty()) return QString();
        QString o = odpovedi.front();
        odpovedi.pop_front();
        return o;
    };
    TFormVyhodnoceniSumu::otevritSesit = false;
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

}  // namespace
