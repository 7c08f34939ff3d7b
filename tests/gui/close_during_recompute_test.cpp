// Closing the main window while the recomputation of a large scan runs: the worker is
// stopped before the window and its data go, and nothing hangs.
#include <gtest/gtest.h>

#include "large_scan_support.h"

TEST(CloseDuringRecompute, WorkerStopsBeforeTheWindowCloses) {
    // 8 takts of 40 rasters x 5000 peaks: 200000 peaks, a recomputation that outlasts
    // the close below by far.
    fx::mp2::SyntheticSpec spec;
    spec.rasters = 40;
    spec.peaksPerRaster = 5000;
    gui_test::VelkySken s(spec);
    ASSERT_TRUE(s.otevreno);
    ASSERT_TRUE(PocitejDataBezi()) << "the scan's recomputation should still run";

    // A close that waited for ever would be ended by the test's time limit.
    s.okno->close();
    EXPECT_FALSE(PocitejDataBezi());
}
