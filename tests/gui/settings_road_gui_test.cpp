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
#include "model/SouboryUnit.h"
#include "modal_answers.h"
#include "open_road_test_support.h"
#include "platform/FloatSpin.h"
#include "settings/TFormNastaveni.h"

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

}  // namespace
