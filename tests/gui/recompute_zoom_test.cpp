// Zooming with the keys while the recomputation of a large scan runs: the worker sizes
// its points for the zoom of its request, the view's steps never reach it, and after the
// run the shown takt has the sizes of the zoom in force. Under the thread checker this
// test shows any access the worker shares with the zoom steps.
#include <gtest/gtest.h>

#include "large_scan_support.h"
#include "mainwindow/CasovaceUnit.h"
#include "mainwindow/NavigaceUnit.h"
#include "model/CteVMUnit.h"
#include "open_road_test_support.h"
#include "wait_until.h"

using gui_test::pump;

TEST(RecomputeZoom, KeyZoomDuringTheRunLeavesTheShownTaktSizedForTheZoomInForce) {
    // 4 takts of 40 rasters x 2500 peaks: 100000 peaks, a run of many zoom steps.
    fx::mp2::SyntheticSpec spec;
    spec.numTakts = 4;
    spec.rasters = 40;
    spec.peaksPerRaster = 2500;
    gui_test::VelkySken s(spec);
    ASSERT_TRUE(s.otevreno);
    ASSERT_TRUE(PocitejDataBezi()) << "the scan's recomputation should still run";
    int kroky = 0;
    // Zoom out by the key ('2', speed 1: 0.01 mm/px) while the worker runs.
    while (PocitejDataBezi()) {
        ZoomKlavesou(2, 1.0f);
        ++kroky;
        pump(2);
    }
    CekejNaPocitejData();
    // The point-size request of the last step.
    EXPECT_TRUE(gui_test::cekejNa([] { return !Casovac_Bodu().ceka(); }));
    EXPECT_GT(kroky, 0);

    const VM_Rec& vm = aktualniVM();
    const int k = vm.Offset1.Channel_Show;
    ASSERT_GE(k, 0);
    const Peak_Channels_rec& t = vm.Offset8->Peak_Channels[size_t(k)];
    ASSERT_TRUE(t.Spoctena_Data);
    ASSERT_FALSE(t.VE_Bodu.empty());
    // The built-in settings: zoom dependence 2, size 4, size at zoom 0.6, point zoom 100:
    // half edge = ((4 - 0.6) / 100 x Z + 0.6) / 2 with Z = zoom x 100.
    const long double Z = (long double)vm.Offset1.ZoomH * 100;
    const float ocekavana = float(((4.0L - (long double)0.6f) / 100 * Z + (long double)0.6f) / 2);
    size_t jine = 0;
    for (float v : t.VE_Bodu) jine += v != ocekavana;
    EXPECT_EQ(jine, 0u) << "zoom " << vm.Offset1.ZoomH << ", expected " << ocekavana << ", first " << t.VE_Bodu[0];
}
