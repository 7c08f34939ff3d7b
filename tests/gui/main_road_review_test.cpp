// Faults a new user met on the main road: the open dialog handing over an earlier file,
// the zoom readout's colour, and the PD choice's empty band between lists and buttons.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <deque>
#include <functional>

#include "example_pd_files.h"
#include "mainwindow/PlochaUnit.h"
#include "mainwindow/VyberPDForm.h"
#include "mp1_builder.h"
#include "open_road_test_support.h"
#include "platform/SeznamVyberu.h"

namespace {

using gui_test::pump;

// Answers the modal windows as they come, in order; one nobody expected is closed.
class Odpovedi : public QObject {
public:
    using Akce = std::function<void(QWidget*)>;
    Odpovedi() {
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { tik(); });
        timer_.start(10);
    }
    void pak(Akce a) { fronta_.push_back(std::move(a)); }
    QStringList videno;

private:
    void tik() {
        // A window shown again (a reused dialog) is a new question.
        if (posledni_ && !posledni_->isVisible()) posledni_ = nullptr;
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || w == posledni_) return;
        posledni_ = w;
        videno << w->metaObject()->className();
        if (fronta_.empty()) {
            if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
            return;
        }
        Akce a = fronta_.front();
        fronta_.pop_front();
        a(w);
    }
    QTimer timer_;
    std::deque<Akce> fronta_;
    QPointer<QWidget> posledni_;
};

class MainRoadReview : public gui_test::MainWindowSuite {
protected:
    // The open command's dialog: the whole path set into the name field in one go, as a
    // paste does, then accepted; the PD choice that may follow goes on without a file.
    void otevriDialogem(const QString& cesta) {
        odpovedi_.pak([cesta](QWidget* w) {
            auto* d = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(d, nullptr) << w->metaObject()->className();
            auto* e = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(e, nullptr);
            e->setText(cesta);
            static_cast<QDialog*>(d)->accept();
        });
        akce(0)->trigger();
        CekejNaPocitejData();
        pump(150);
    }
    static QColor barvaCtecky() {
        QLabel* la = Komponenty_Plocha.PL_PAN8PA1[3];
        const QImage img = la->grab().toImage();
        // Inside the border, right of the text and left of the arrows.
        return img.pixelColor(la->width() - 26, 3);
    }
    Odpovedi odpovedi_;
};

TEST_F(MainRoadReview, OpenDialogHandsOverTheNamedFileEveryTime) {
    QDir(data_.path()).mkdir(QStringLiteral("a"));
    QDir(data_.path()).mkdir(QStringLiteral("b"));
    const QString prvni = cesta(QStringLiteral("a/CD4321A.SCN"));
    fx::mp1::Scan mp = fx::mp1::withFFFFAxialWord();
    mp.file_id = "MICROPLUS V5.0";
    ASSERT_TRUE(fx::mp1::save(mp, prvni));
    const QString druhy = cesta(QStringLiteral("b/AB1234C.SCN"));
    ASSERT_TRUE(gui_test::zapisMP2(druhy, 2, {0, 1}));
    const QString spatny = cesta(QStringLiteral("b/poznamky.txt"));
    {
        QFile f(spatny);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("text");
    }

    otevriDialogem(prvni);
    EXPECT_EQ(titulek(), QStringLiteral("MICROPLUS I - CD4321A.SCN."));
    otevriDialogem(druhy);
    EXPECT_EQ(titulek(), QStringLiteral("MICROPLUS II - AB1234C.SCN."));

    // A refused name, then a good one from the other folder.
    odpovedi_.videno.clear();
    otevriDialogem(spatny);
    otevriDialogem(prvni);
    EXPECT_EQ(titulek(), QStringLiteral("MICROPLUS I - CD4321A.SCN."));
    // Dialog, "Nesprávný typ souboru", dialog, PD choice: no second refusal.
    EXPECT_EQ(odpovedi_.videno, (QStringList{"QFileDialog", "TMessageDialog", "QFileDialog", "TFormVyberPD"}))
        << odpovedi_.videno.join(' ').toStdString();
}

// The PD choice's own dialog for a file by hand, used twice from different folders.
TEST_F(MainRoadReview, PdChoiceByHandTakesTheNamedFileEveryTime) {
    // Two folders, each with the parameter files of its own scan.
    QDir(data_.path()).mkdir(QStringLiteral("a"));
    QDir(data_.path()).mkdir(QStringLiteral("b"));
    ASSERT_TRUE(fx::writeExamplePdFiles(cesta(QStringLiteral("a")), QStringLiteral("XY0001A.scn")));
    ASSERT_TRUE(fx::writeExamplePdFiles(cesta(QStringLiteral("b")), QStringLiteral("AB1234C.scn")));
    ASSERT_FALSE(VM_Data.empty());  // the slot start-up makes
    SPUB_OBEC = SPUB_OBEC_Rec{};
    auto* d = new TFormVyberPD(okno_);
    d->show();
    pump(50);
    auto rucne = [&](const QString& soubor) {
        odpovedi_.pak([soubor](QWidget* w) {
            auto* f = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(f, nullptr) << w->metaObject()->className();
            f->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(soubor);
            static_cast<QDialog*>(f)->accept();
        });
        d->Tlacitka[2]->click();
        pump(50);
    };
    rucne(cesta(QStringLiteral("a/PD0001.A")));
    EXPECT_EQ(d->Seznamy[0]->currentText(), QStringLiteral("PD0001.A"));
    rucne(cesta(QStringLiteral("b/PD1234.C")));
    EXPECT_EQ(d->Seznamy[0]->currentText(), QStringLiteral("PD1234.C"));
    EXPECT_TRUE(d->Popisky[1]->text().endsWith(QStringLiteral("/b/"))) << d->Popisky[1]->text().toStdString();
    d->close();
    pump(20);
    SPUB_OBEC = SPUB_OBEC_Rec{};
}

// "Vybrat ručně" with the name typed and ended with Return: the completion list its name
// box shows on the first letters goes with the dialog, not staying over the main window.
TEST_F(MainRoadReview, PdChoiceByHandLeavesNoCompletionListBehind) {
    QDir(data_.path()).mkdir(QStringLiteral("c"));
    ASSERT_TRUE(fx::writeExamplePdFiles(cesta(QStringLiteral("c")), QStringLiteral("XY0001A.scn")));
    ASSERT_FALSE(VM_Data.empty());  // the slot start-up makes
    SPUB_OBEC = SPUB_OBEC_Rec{};
    auto* d = new TFormVyberPD(okno_);
    d->show();
    pump(50);
    QPointer<QAbstractItemView> seznam;  // the list seen while typing
    odpovedi_.pak([&](QWidget* w) {
        auto* f = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(f, nullptr) << w->metaObject()->className();
        gui_test::napisJmenoSouboru(f, cesta(QStringLiteral("c")), "PD", "0001.A", seznam);
        if (f->isVisible()) f->reject();  // the name was not taken: do not hang
    });
    d->Tlacitka[2]->click();
    pump(100);
    EXPECT_EQ(d->Seznamy[0]->currentText(), QStringLiteral("PD0001.A"));
    ASSERT_FALSE(seznam.isNull()) << "no completion list for \"PD\"";
    EXPECT_FALSE(seznam->isVisible());
    const QStringList zbyle = gui_test::viditelneSeznamy();
    EXPECT_TRUE(zbyle.isEmpty()) << zbyle.join(QStringLiteral(" | ")).toStdString();
    d->close();
    pump(20);
    SPUB_OBEC = SPUB_OBEC_Rec{};
}

TEST_F(MainRoadReview, ZoomReadoutIsSkyBlueAndBoldForATaktWithData) {
    ASSERT_TRUE(gui_test::zapisMP2(cesta(QStringLiteral("AB1234C.SCN")), 2, {0}));
    odpovedi_.pak([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });  // the PD choice
    otevri(cesta(QStringLiteral("AB1234C.SCN")));
    QLabel* la = Komponenty_Plocha.PL_PAN8PA1[3];
    EXPECT_EQ(la->text(), QStringLiteral("100"));
    // 0x00F0CAA6 as 0x00BBGGRR: red A6, green CA, blue F0.
    EXPECT_EQ(barvaCtecky(), QColor(0xA6, 0xCA, 0xF0));
    EXPECT_TRUE(la->fontInfo().bold());
    la->grab().save(QStringLiteral(TEST_OUTPUT_DIR "/main_road_zoom_readout.png"));

    // Takt 2 has no data: the button shadow again, not bold, no value.
    odpovedi_.pak([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });  // "Tento takt neobsahuje…"
    Komponenty_Plocha.PL_SUB3_SUB9ITE[1]->trigger();
    pump(100);
    EXPECT_TRUE(la->text().isEmpty());
    EXPECT_EQ(barvaCtecky(), QColor(0xA0, 0xA0, 0xA0));
    EXPECT_FALSE(la->fontInfo().bold());
}

TEST(PdChoiceLayout, ListsFillTheRoomAboveTheButtons) {
    // The launcher's size on a 1280 x 1024 screen: 35 % x 40 %; the parameter files of
    // scan 1234, orientation C, in the folder.
    QTemporaryDir slozka;
    ASSERT_TRUE(fx::writeExamplePdFiles(slozka.path(), QStringLiteral("AB1234C.scn")));
    SPUB_OBEC.CeleCesta = slozka.path() + QLatin1Char('/');
    SPUB_OBEC.CeleJmeno = QStringLiteral("PD1234.C");
    SPUB_OBEC.CeleSken = QStringLiteral("1234.C");
    auto* d = new TFormVyberPD;
    d->setFixedSize(448, 410);
    d->show();
    QApplication::processEvents();
    const int W = d->width(), H = d->height();
    ASSERT_EQ(H, 410);
    const double levo[3] = {0.02, 0.34, 0.66};
    for (int i = 0; i < 3; ++i) {
        const QRect g = d->Seznamy[size_t(i)]->geometry();
        EXPECT_NEAR(g.x(), levo[i] * W, 0.5) << i;
        EXPECT_EQ(g.y(), 123) << i;                 // round(0.30 x 410)
        EXPECT_NEAR(g.width(), 0.31 * W, 0.5) << i;
        EXPECT_EQ(g.height(), 119) << i;            // round(0.29 x 410) = round(118.9)
        // Down to 0.59 H, above the buttons' row at 0.66 H.
        EXPECT_LT(g.bottom(), d->Tlacitka[0]->y()) << i;
    }
    EXPECT_EQ(d->Tlacitka[0]->y(), 271);  // round(0.66 x 410) = round(270.6)
    // The preselection shows as the lists' chosen items.
    EXPECT_EQ(d->Seznamy[0]->currentText(), QStringLiteral("PD1234.C"));
    EXPECT_EQ(d->Seznamy[1]->currentText(), QStringLiteral("PD1234_C.xml"));
    EXPECT_EQ(d->Seznamy[2]->currentText(), QStringLiteral("1234.C"));
    EXPECT_TRUE(d->Tlacitka[0]->isEnabled() && d->Tlacitka[1]->isEnabled());
    d->grab().save(QStringLiteral(TEST_OUTPUT_DIR "/main_road_pd_choice.png"));
    d->close();
    QApplication::processEvents();
    SPUB_OBEC = SPUB_OBEC_Rec{};
}

TEST(PdChoiceLayout, ListsKeepNoChoiceWhenTheyTakeTheFocus) {
    TSeznamVyberu s;
    s.addItems({QStringLiteral("PD0001.A"), QStringLiteral("PD0002.A")});
    s.setCurrentIndex(-1);
    int zmen = 0;
    QObject::connect(&s, &TSeznamVyberu::currentIndexChanged, [&zmen] { ++zmen; });
    s.show();
    s.activateWindow();
    s.setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(s.currentIndex(), -1);
    EXPECT_TRUE(s.currentText().isEmpty());
    EXPECT_EQ(zmen, 0);
    s.setCurrentIndex(1);
    EXPECT_EQ(s.currentText(), QStringLiteral("PD0002.A"));
    EXPECT_EQ(zmen, 1);
}

}  // namespace
