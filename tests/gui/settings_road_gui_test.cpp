// The settings dialog opened from the real main window, as a user meets it: the top dock
// that the display page measures, and "OK" storing exactly what the controls show, under
// the start-up settings and with a scan loaded.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QToolBar>
#include <QtTest/QTest>

#include "mainwindow/PlochaUnit.h"
#include "model/CteNastaveniUnit.h"
#include "model/CteVMUnit.h"
#include "model/InicializaceUnit.h"
#include "model/SouboryUnit.h"
#include "modal_answers.h"
#include "open_road_test_support.h"
#include "platform/FloatSpin.h"
#include "settings/TFormNastaveni.h"
#include "../model/vmdump_runner.h"
#include <QJsonArray>

namespace {

using gui_test::pump;

QByteArray nacti(const QString& cesta) {
    QFile f(cesta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The bottom edge of the lowest toolbar shown in the window's top area.
int spodekListu(QMainWindow* okno) {
    int spodek = 0;
    for (QToolBar* t : Komponenty_Plocha.PL_TOOB)
        if (t && t->isVisible() && okno->toolBarArea(t) == Qt::TopToolBarArea)
            spodek = std::max(spodek, t->geometry().bottom() + 1);
    return spodek;
}

class NastaveniVOkne : public gui_test::MainWindowSuite {
protected:
    void SetUp() override {
        MainWindowSuite::SetUp();
        // The settings of a fresh program folder.
        Nastaveni = vychoziNastaveni();
        QFile::remove(souborNastaveni());
    }
    void TearDown() override {
        ZavritMPVM();
        MainWindowSuite::TearDown();
    }
    static QString souborNastaveni() { return QDir::current().filePath(QStringLiteral("Vidometr.ini")); }

    // Opens "Nastavení" by its command, runs `akce` in the dialog and presses "OK".
    void nastaveniOK(const std::function<void(TFormNastaveni*)>& krok) {
        bool otevreno = false;
        modaly_.pak([&](QWidget* w) {
            auto* d = qobject_cast<TFormNastaveni*>(w);
            ASSERT_NE(d, nullptr) << gui_test::Modaly::popis(w).toStdString();
            otevreno = true;
            pump(100);
            krok(d);
            QTest::mouseClick(d->OK, Qt::LeftButton);
        });
        akce(30)->trigger();
        pump(50);
        EXPECT_TRUE(otevreno);
    }

    // Untouched, "OK" writes the record as it was; typing only the wheel's speed changes
    // only that speed.
    void okBezZmenAPakRychlostKolecka() {
        const Nastaveni_Rec pred = Nastaveni;
        nastaveniOK([](TFormNastaveni*) {});
        EXPECT_EQ(nacti(souborNastaveni()).toHex().toStdString(), zapisNastaveni(pred).toHex().toStdString());
        EXPECT_EQ(Nastaveni.Podil_Z, 20.0f);
        EXPECT_EQ(Nastaveni.Mys_Rychlost[0], (std::array<float, 3>{1, 1, 1}));
        EXPECT_EQ(Nastaveni.Mys_Rychlost[1], (std::array<float, 3>{1, 1, 1}));

        nastaveniOK([](TFormNastaveni* d) {
            TFloatSpinEdit* e = d->MysRychlost[1][0];
            ASSERT_TRUE(e->isVisible());
            e->selectAll();
            QTest::keyClicks(e, QStringLiteral("5"));
            EXPECT_EQ(e->text(), QStringLiteral("5"));
        });
        Nastaveni_Rec ocekavany = pred;
        ocekavany.Mys_Rychlost[1][0] = 5;
        EXPECT_EQ(nacti(souborNastaveni()).toHex().toStdString(), zapisNastaveni(ocekavany).toHex().toStdString());
    }

    gui_test::Modaly modaly_;
};

TEST_F(NastaveniVOkne, TheTopDockIsTheToolbarRows) {
    auto& K = Komponenty_Plocha;
    ASSERT_NE(K.PL_DOCK, nullptr);
    EXPECT_NE(K.PL_DOCK, static_cast<QWidget*>(okno_));
    // Three rows: the menu bar; "Soubor" .. "Nástroje"; "Souřadnice".
    const int vse = K.PL_DOCK->height();
    EXPECT_EQ(vse, spodekListu(okno_));
    EXPECT_GT(vse, 25);
    EXPECT_LT(vse, okno_->height() / 4);
    // Hiding "Souřadnice" takes its row away, and showing it brings the row back.
    ASSERT_TRUE(K.PL_TOOB[8]->isVisible());
    akce(19)->trigger();
    pump(50);
    EXPECT_FALSE(K.PL_TOOB[8]->isVisible());
    EXPECT_EQ(K.PL_DOCK->height(), spodekListu(okno_));
    EXPECT_LT(K.PL_DOCK->height(), vse);
    akce(19)->trigger();
    pump(50);
    EXPECT_EQ(K.PL_DOCK->height(), vse);
    // The dock takes no clicks from the toolbars over it.
    EXPECT_TRUE(K.PL_DOCK->testAttribute(Qt::WA_TransparentForMouseEvents));

    // With every toolbar but the menu bar hidden, "Panely nabídky" has nothing to hide.
    std::vector<int> skryte;
    for (int n = 12; n <= 19; ++n)
        if (K.PL_TOOB[size_t(n - 11)]->isVisible()) {
            akce(n)->trigger();
            skryte.push_back(n);
        }
    pump(50);
    EXPECT_EQ(K.PL_DOCK->height(), K.PL_TOOB[0]->height());
    nastaveniOK([](TFormNastaveni* d) {
        EXPECT_FALSE(d->Casti[0]->isChecked());
        EXPECT_FALSE(d->Casti[0]->isEnabled());
    });
    for (int n : skryte) akce(n)->trigger();
    pump(50);
    EXPECT_EQ(K.PL_DOCK->height(), vse);
}

TEST_F(NastaveniVOkne, OkStoresWhatTheControlsShowAtStartUp) {
    // The display page ticks "Panely nabídky" for the toolbars shown.
    nastaveniOK([](TFormNastaveni* d) {
        EXPECT_TRUE(d->Casti[0]->isChecked());
        EXPECT_EQ(d->PodilZ->Value(), 20.0);
    });
    okBezZmenAPakRychlostKolecka();
}

TEST_F(NastaveniVOkne, OkStoresWhatTheControlsShowWithAScanLoaded) {
    ASSERT_TRUE(gui_test::zapisMP2(cesta(QStringLiteral("SK0202B.scn")), 4, {0, 1, 2, 3}));
    otevri(cesta(QStringLiteral("SK0202B.scn")));
    ASSERT_FALSE(VM_Data.empty());
    ASSERT_TRUE(aktualniVM().Offset8 && aktualniVM().Offset8->Data);
    okBezZmenAPakRychlostKolecka();
}

// "Automatické zaměřování" with a scan loaded: the volume stored beyond the shown takt's
// extent (+Y 150 against a takt 4 mm wide) is shown and kept by an untouched "OK"; a
// level box shows the dB of the level it stores once its entry ends (-14,3 typed is the
// level of -14,5 dB), and an untouched one keeps its level also where a lower level has
// the same dB. Only what the user enters is limited to the takt.
TEST_F(NastaveniVOkne, LocatingBoxesShowAndKeepTheStoredValues) {
    ASSERT_TRUE(gui_test::zapisMP2(cesta(QStringLiteral("SK0202B.scn")), 4, {0, 1, 2, 3}));
    otevri(cesta(QStringLiteral("SK0202B.scn")));
    ASSERT_FALSE(VM_Data.empty());
    const Urovne_Rec puvodni = Urovne;
    // Level L at (L - 50) / 2 dB; levels 97 and 98 both at 23,5 dB.
    for (int L = 1; L <= 100; ++L) Urovne.dB[size_t(L - 1)] = 0.5f * float(L - 50);
    Urovne.dB[97] = 23.5f;
    VytvorPrevody();
    Nastaveni.AZ_Urovne = {25, 98};
    Nastaveni.AZ_Objem = {0, 0, 150, 0, 0, 0};
    const QString c = QLocale().decimalPoint();
    auto soubor = [] {
        const VmdumpRun r = runVmdumpTool({QStringLiteral("settings"), QStringLiteral("--progdir"), QDir::currentPath()});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return r.json().value(QStringLiteral("Nastaveni")).toObject();
    };

    nastaveniOK([&](TFormNastaveni* d) {
        d->Pager->setCurrentIndex(2);
        pump(50);
        TFloatSpinEdit* y = d->Objem[2];
        ASSERT_TRUE(y->isEnabled());
        EXPECT_EQ(y->MaxValue, 4.0);  // the takt's rows lie at y 0 .. 4 mm
        EXPECT_EQ(y->text(), QStringLiteral("150"));
        EXPECT_EQ(d->AZOd->text(), QStringLiteral("-12") + c + QStringLiteral("5"));
        EXPECT_EQ(d->AZDo->text(), QStringLiteral("23") + c + QStringLiteral("5"));
        EXPECT_TRUE(d->Info[1]->text().startsWith(QStringLiteral("Amplituda 98%"))) << d->Info[1]->text().toStdString();
        EXPECT_TRUE(d->Info[0]->text().startsWith(QStringLiteral("Amplituda 25%"))) << d->Info[0]->text().toStdString();
    });
    {
        const QJsonObject n = soubor();
        EXPECT_EQ(n.value("AZ_Objem").toArray(), (QJsonArray{0, 0, 150, 0, 0, 0}));
        EXPECT_EQ(n.value("AZ_Urovne").toArray(), (QJsonArray{25, 98}));
    }

    nastaveniOK([&](TFormNastaveni* d) {
        d->Pager->setCurrentIndex(2);
        pump(50);
        d->AZOd->setFocus();
        d->AZOd->selectAll();
        QTest::keyClicks(d->AZOd, QStringLiteral("-14,3"));
        QTest::keyClick(d->AZOd, Qt::Key_Tab);
        EXPECT_EQ(d->AZOd->text(), QStringLiteral("-14") + c + QStringLiteral("5"));
        EXPECT_TRUE(d->Info[0]->text().startsWith(QStringLiteral("Amplituda 21%"))) << d->Info[0]->text().toStdString();
        TFloatSpinEdit* y = d->Objem[3];
        y->setFocus();
        y->selectAll();
        QTest::keyClicks(y, QStringLiteral("150"));
        QTest::keyClick(y, Qt::Key_Tab);
        EXPECT_EQ(y->text(), QStringLiteral("4"));
        EXPECT_EQ(d->Objem[2]->text(), QStringLiteral("150"));
    });
    {
        const QJsonObject n = soubor();
        EXPECT_EQ(n.value("AZ_Objem").toArray(), (QJsonArray{0, 0, 150, 4, 0, 0}));
        EXPECT_EQ(n.value("AZ_Urovne").toArray(), (QJsonArray{21, 98}));
    }
    Urovne = puvodni;
    VytvorPrevody();
}

}  // namespace
