// The PD choice lays its buttons out by shares of its width; with this machine's fonts the
// TORV caption needs more than its 31 %, so the dialog grows instead of clipping it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>

#include "mainwindow/VyberPDForm.h"
#include "model/SouboryUnit.h"
#include "tab_walk.h"
#include "window_activation.h"

namespace {

TEST(PdChoiceButtons, EveryCaptionFitsAndTheSharesStay) {
    // The launcher's sizes: 35 % x 40 % of a 1600 x 1000 and of a 1280 x 1024 screen, and one
    // so wide that nothing has to grow.
    const QSize velikosti[] = {{560, 400}, {448, 410}, {1400, 400}};
    for (const QSize& v : velikosti) {
        SCOPED_TRACE(v.width());
        SPUB_OBEC.CeleCesta.clear();  // nothing to search: the lists stay empty
        auto* d = new TFormVyberPD;
        d->setFixedSize(v);
        d->move(10, 10);
        d->show();
        QApplication::processEvents();
        const int W = d->width();
        EXPECT_GE(W, v.width());
        EXPECT_EQ(d->height(), v.height());  // only the width may grow
        for (QPushButton* b : d->Tlacitka) {
            ASSERT_NE(b, nullptr);
            EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
            EXPECT_LE(b->geometry().right(), W - 1) << b->text().toStdString();
        }
        // TORV left of PVZ, both on one row, not overlapping: 0.02 W + 0.31 W <= 0.34 W.
        EXPECT_LT(d->Tlacitka[0]->geometry().right(), d->Tlacitka[1]->geometry().left());
        EXPECT_EQ(d->Tlacitka[0]->y(), d->Tlacitka[1]->y());
        // Shares of the final width, e.g. 0.34 x W for the PVZ button's left edge.
        EXPECT_NEAR(d->Tlacitka[1]->x(), 0.34 * W, 1.0);
        EXPECT_NEAR(d->Tlacitka[2]->width(), 0.96 * W, 1.0);
        if (v.width() == 1400) {
            EXPECT_EQ(W, 1400);
        }
        d->close();
        QApplication::processEvents();
    }
}


// By the keyboard alone: Tab reaches the lists and every button that can be pressed and comes
// round; no list keeps it; Shift+Tab goes back.
TEST(PdChoiceButtons, TabReachesEveryControlOfTheChoice) {
    SPUB_OBEC.CeleCesta.clear();
    TFormVyberPD d;
    d.resize(560, 400);
    ASSERT_TRUE(gui_test::ukazAktivni(d));
    EXPECT_EQ(gui_test::obejdiTabem(&d).join(QLatin1Char('\n')).toStdString(), "");
}

}  // namespace
