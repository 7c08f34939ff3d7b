// Fixtures of the scan view tests: the program reset to its defaults with one data set of
// one takt shown in window 0, drawn into a real panel or handled without a window.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QRect>
#include <QtTest/QTest>
#include <array>

#include "mainwindow/NavigaceUnit.h"
#include "mainwindow/OknoGLUnit.h"
#include "model/CteNastaveniUnit.h"
#include "model/CteVMUnit.h"
#include "model/InicializaceUnit.h"
#include "model/TypyUnit.h"

namespace view_test {

// Drawn into an OpenGL panel; pixels are (x from the left, y from the bottom).
class PohledVOkne : public ::testing::Test {
protected:
    void SetUp() override {
        VM_Data.clear();
        Stav_VM.Pocet_VM = 0;
        Stav_VM.Pohyb = false;
        NulujOvladani();
        Nastaveni = vychoziNastaveni();
        Urovne = vychoziUrovne();
        Barvy_GL = {};
        Barvy_GL[0] = {0, 0, 0};
        Barvy_GL[4] = {1, 1, 1};  // the tools' colour
        Barvy_GL[9 + 30] = {1, 0, 0};
        VytvorVM();
        VM_Rec& vm = aktualniVM();
        vm.Offset1.Data = true;
        vm.Offset8->Data = true;
        vm.Offset8->Peak_Channels.resize(1);
        vm.Offset1.Channel_Show = 0;
        vm.Offset1.MINAMPLITUDA = 1;
        vm.Offset1.Zobraz_Okna = false;
        vm.Offset1.Zobraz_Souradnice = false;
        vm.Offset1.Zobraz_Data = true;
    }

    // Draws the view into a panel of the given size and returns the frame.
    QImage kresli(int sirka, int vyska, const char* jmeno) {
        TMujPanelGL panel;
        panel.resize(sirka, vyska);
        panel.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&panel));
        QImage img = panel.grabFramebuffer().convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        QDir().mkpath(QStringLiteral(TEST_OUTPUT_DIR));
        img.save(QStringLiteral(TEST_OUTPUT_DIR "/%1.png").arg(QString::fromLatin1(jmeno)));
        vyska_ = img.height();
        return img;
    }
    // The colour at (x, y from the bottom), read from the stored bytes: the background is
    // cleared with alpha 0, which a conversion would turn black whatever its colour.
    QRgb barva(const QImage& img, int x, int y) const {
        const uchar* p = img.constScanLine(vyska_ - 1 - y) + 4 * x;
        return qRgb(p[0], p[1], p[2]);
    }
    bool nekde(const QImage& img, QRect oblast, QRgb c) const {
        for (int y = oblast.top(); y <= oblast.bottom(); ++y)
            for (int x = oblast.left(); x <= oblast.right(); ++x)
                if (barva(img, x, y) == c) return true;
        return false;
    }
    int vyska_ = 0;
};

// The view's arithmetic without a window.
class PohledBezOkna : public ::testing::Test {
protected:
    void SetUp() override {
        VM_Data.clear();
        Stav_VM.Pocet_VM = 0;
        Stav_VM.Aktualni_VM = 0;
        Stav_VM.Obnovit = Stav_VM.Pohyb = Stav_VM.Prelet = false;
        NulujOvladani();
        Poloha_Mysi = {};
        SluzbyNastroju = {};
        Nastaveni = vychoziNastaveni();
        Urovne = vychoziUrovne();
        VytvorVM();
        VM_Rec& vm = aktualniVM();
        vm.Offset1.Data = true;
        vm.Offset4.Data = true;
        vm.Offset8->Data = true;
        vm.Offset8->Peak_Channels.resize(1);
        vm.Offset1.Channel_Show = 0;
        vm.Offset1.Zobraz_Data = true;
        vm.Offset1.MINAMPLITUDA = 1;
    }
    Window_Data_Rec& w() { return aktualniVM().Offset1; }
    void box(float x0, float x1, float y0, float y1, float z0, float z1) {
        w().MINX = x0, w().MAXX = x1, w().MINY = y0, w().MAXY = y1, w().MINZ = z0, w().MAXZ = z1;
    }
    void typ(int t, std::array<int32_t, 6> v) {
        Nastaveni.Typ_Zobrazeni = uint8_t(t);
        w().Viewport = {{{v[0], v[1]}, {v[2], v[3]}, {v[4], v[5]}}};
    }
};

}  // namespace view_test
