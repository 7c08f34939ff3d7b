// Positions of recorded peaks: raw values to axes for both instrument generations,
// pass direction and lines, two-axis scans, backlash, mounting, beam angle on flat,
// outer and inner surfaces, probe direction, scan start, takt shift, bounds.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "PocitejDataUnit.h"
#include "recompute_fixture.h"

namespace {

// Recomputes the positions of takt 0 as a run would.
void spoctiPolohy(VM_Rec& vm, ProblemyVypoctu* pr = nullptr) {
    // Callers that don't look at faults may leave `pr` out; the faults then go into this local
    // record and are dropped on return.
    ProblemyVypoctu vlastni;
    ProblemyVypoctu& p = pr ? *pr : vlastni;
    // The scan start has to be worked out before the takt: it ends up in `Offset8`, and the first
    // case of the table expects it to be part of X and Y.
    SpoctiPocatekSkenu(vm.Offset4, *vm.Offset8);
    PocitejFlags f;
    // Only the positions are asked for here; the other flags stay at their defaults, so these
    // tests need no level table and no display settings.
    f.Polohy = true;
    pripravTakt(rfx::takt(0), f);
    // The version is read at the moment of the call, so a case can switch the instrument
    // generation simply by setting `SOUB_MP.MP_Version` in its setup.
    pocitejTakt(vm, 0, f, SOUB_MP.MP_Version, vm.Offset1.ZoomH, p);
}

// One row of the table: `nastav` changes a fresh data set and adds the peak, and X, Y, Z are the
// position expected for peak 0.
struct Pripad {
    const char* nazev;
    std::function<void(VM_Rec&)> nastav;  // header, block, takt corrections and the peak
    double X, Y, Z;
};

}  // namespace

TEST(RecomputePositions, TableOfCases) {
    // Defaults of the fixture: MICROPLUS II, X fast, meander, ARL 200, velocity 2000,
    // Digi_freq 100, so Z = O.Z / 100 * 2000 / 2 / 1000 = O.Z / 100 mm; angle 0.
    const std::vector<Pripad> pripady = {
        {"II: offsets, delay, scan start and shift",
         [](VM_Rec& vm) {
             auto& b = vm.Offset4.VM_Channels_Data_Block[0];
             b.Offset_X = 1, b.Offset_Y = 2, b.Probe_dilay = 0.5f, b.Material_velocity = 6000;
             vm.Offset4.Coordinate_x = 100, vm.Offset4.Coordinate_y = 50;
             rfx::takt(0).Coordation_x = 3, rfx::takt(0).Coordation_y = -4;
             rfx::pridejBod(rfx::takt(0), 10, 20, 2000);
         },
         // X = 10 + 1 + 100 + 3; Y = 20 + 2 + 50 - 4; Z = (2000/100 - 0.5) * 6000 / 2 / 1000 = 58.5
         114, 68, 58.5},
        {"II: Y drawn fast swaps the raw axes",
         [](VM_Rec& vm) {
             // The raw X is the fast value and now lands on Y: (10, 20) becomes (20, 10). The
             // depth takes no part in the swap.
             vm.Offset4.Fast_axes_zobraz = 1;
             rfx::pridejBod(rfx::takt(0), 10, 20, 2000);
         },
         20, 10, 20},
        {"II: an unknown drawing code leaves X and Y at 0",
         [](VM_Rec& vm) {
             // Neither axis is assigned for code 2, yet the depth is still computed as 2000 / 100
             // = 20, so the peak counts as placed and not as a fault.
             vm.Offset4.Fast_axes_zobraz = 2;
             rfx::pridejBod(rfx::takt(0), 10, 20, 2000);
         },
         0, 0, 20},
        {"I: fast factor q = 3 * 40000 / 2 / 40000 = 1.5, Z = 6000 * 640 / 64000 / 2 = 30",
         [](VM_Rec& vm) {
             SOUB_MP.MP_Version = 1;
             auto& h = vm.Offset4;
             h.Fast_axes = 1, h.Scaling_factor[1] = 3, h.Enc_circum[1] = 40000, h.CPR[1] = 2;
             vm.Offset4.VM_Channels_Data_Block[0].Material_velocity = 6000;
             rfx::pridejBod(rfx::takt(0), 10, 20, 640);
         },
         15, 20, 30},
        {"I: Y drawn fast takes q on Y",
         [](VM_Rec& vm) {
             // The factor belongs to the fast raw value and moves with it: 10 * 1.5 = 15 goes to
             // Y, and the raw 20 goes to X unscaled.
             SOUB_MP.MP_Version = 1;
             auto& h = vm.Offset4;
             h.Fast_axes_zobraz = 1, h.Scaling_factor[0] = 3, h.Enc_circum[0] = 40000, h.CPR[0] = 2;
             vm.Offset4.VM_Channels_Data_Block[0].Material_velocity = 6000;
             rfx::pridejBod(rfx::takt(0), 10, 20, 640);
         },
         20, 15, 30},
        {"I: Fast_axes above 3 uses axis 3",
         [](VM_Rec& vm) {
             // The factor arrays are read at index 3 when the code is 9, which keeps the lookup
             // inside them. X = 10 * 2 = 20.
             SOUB_MP.MP_Version = 1;
             auto& h = vm.Offset4;
             h.Fast_axes = 9, h.Scaling_factor[3] = 1, h.Enc_circum[3] = 80000, h.CPR[3] = 1;
             rfx::pridejBod(rfx::takt(0), 10, 0, 0);
         },
         // q = 80000 / 1 / 40000 = 2
         20, 0, 0},
        {"I: the 32-bit product wraps",
         [](VM_Rec& vm) {
             // With a 64-bit product the factor would be about 107376 and not 1.6384, so this row
             // pins the wrapping. The expected X also carries the float32 rounding of the factor.
             SOUB_MP.MP_Version = 1;
             auto& h = vm.Offset4;
             h.Scaling_factor[0] = 65536, h.Enc_circum[0] = 65537, h.CPR[0] = 1;
             rfx::pridejBod(rfx::takt(0), 1, 0, 0);
         },
         // 65536 * 65537 = 2^32 + 65536 wraps to 65536; q = float(65536 / 40000 = 1.6384)
         1.6383999586105347, 0, 0},
        {"bidirectional, Direct 1, Step 1 mirrors F in the raster length",
         [](VM_Rec& vm) {
             vm.Offset4.Scan_bidirect = true, vm.Offset4.Direct = 1;
             rfx::pridejBod(rfx::takt(0), 30, 20, 0, 50, 1);
         },
         170, 20, 0},  // 200 - 30
        {"bidirectional, Direct 1, Step 0 keeps F",
         [](VM_Rec& vm) {
             vm.Offset4.Scan_bidirect = true, vm.Offset4.Direct = 1;
             rfx::pridejBod(rfx::takt(0), 30, 20, 0, 50, 0);
         },
         30, 20, 0},
        {"one-way, Direct 0, Step 1 mirrors F",
         [](VM_Rec& vm) {
             // The next case has the same peak and the same step and differs only in `Direct`: in
             // a one-way meander scan, `Direct` decides whether Step 1 is mirrored.
             vm.Offset4.Direct = 0;
             rfx::pridejBod(rfx::takt(0), 30, 20, 0, 50, 1);
         },
         170, 20, 0},
        {"one-way, Direct 1, Step 1 keeps F",
         [](VM_Rec& vm) {
             vm.Offset4.Direct = 1;
             rfx::pridejBod(rfx::takt(0), 30, 20, 0, 50, 1);
         },
         30, 20, 0},
        {"non-meander, X fast, line 3, Step 0",
         [](VM_Rec& vm) {
             vm.Offset4.Meandr = false, vm.Offset4.Direct = 1;
             rfx::pridejBod(rfx::takt(0), 30, 20, 0, 50, 0, 3);
         },
         630, 0, 0},  // 3 * 200 + 30, Y := 0
        {"non-meander, X fast, line 3, Step 1",
         [](VM_Rec& vm) {
             // The mirror comes first and the line shift second. Step 1 is mirrored here although
             // the one-way meander case above keeps it with the same `Direct` = 1, so the meander
             // switch matters too.
             vm.Offset4.Meandr = false, vm.Offset4.Direct = 1;
             rfx::pridejBod(rfx::takt(0), 30, 20, 0, 50, 1, 3);
         },
         770, 0, 0},  // (200 - 30) + 3 * 200
        {"non-meander, Y fast: the pitch is 250, not ARL",
         [](VM_Rec& vm) {
             // The fixture's raster length is 200, so a pitch taken from it would give 3 * 200 +
             // 30 = 630 in place of 780.
             vm.Offset4.Meandr = false, vm.Offset4.Direct = 1, vm.Offset4.Fast_axes_zobraz = 1;
             rfx::pridejBod(rfx::takt(0), 30, 20, 0, 50, 0, 3);
         },
         0, 780, 0},  // Y = O.X = 30; 3 * 250 + 30, X := 0
        {"two axes, type 0: S = Frac(130 / 40) * 40 * (10 / 40) = 0.25 * 10",
         [](VM_Rec& vm) {
             // The slow axis is derived from the fast one and the raw 20 is discarded. 130 / 40 =
             // 3.25, so the peak lies a quarter of the way through a 40 mm stretch and gets a
             // quarter of 10.
             vm.Offset4.Dve_Osy = true, vm.Offset4.Dve_Osy_Typ = 0, vm.Offset4.Dve_Osy_Draha = {40, 10};
             rfx::pridejBod(rfx::takt(0), 130, 20, 0);
         },
         130, 2.5, 0},
        {"two axes, type 0, negative F: Frac keeps the sign",
         [](VM_Rec& vm) {
             // -130 / 40 = -3.25 and its fraction is -0.25, giving -2.5. A fraction taken by
             // rounding down would be 0.75 and give 7.5.
             vm.Offset4.Dve_Osy = true, vm.Offset4.Dve_Osy_Typ = 0, vm.Offset4.Dve_Osy_Draha = {40, 10};
             rfx::pridejBod(rfx::takt(0), -130, 20, 0);
         },
         -130, -2.5, 0},
        {"two axes, type 1: S = 10 / 40 * 130",
         [](VM_Rec& vm) {
             // Type 1 takes no fraction, so the slow axis keeps growing along the whole path: 130
             // * 0.25 = 32.5, where type 0 starts again every 40 mm.
             vm.Offset4.Dve_Osy = true, vm.Offset4.Dve_Osy_Typ = 1, vm.Offset4.Dve_Osy_Draha = {40, 10};
             rfx::pridejBod(rfx::takt(0), 130, 20, 0);
         },
         130, 32.5, 0},
        {"two axes, type 1, Y fast: S is X",
         [](VM_Rec& vm) {
             vm.Offset4.Fast_axes_zobraz = 1;
             vm.Offset4.Dve_Osy = true, vm.Offset4.Dve_Osy_Typ = 1, vm.Offset4.Dve_Osy_Draha = {40, 10};
             rfx::pridejBod(rfx::takt(0), 130, 20, 0);
         },
         32.5, 130, 0},
        {"backlash 2, Step 0: F - 2",
         [](VM_Rec&) {
             rfx::takt(0).Composition_falsity = 2;
             rfx::pridejBod(rfx::takt(0), 30, 20, 0, 50, 0);
         },
         28, 20, 0},
        {"backlash 2, Step 1: F + 2 (after the mirror of a one-way scan)",
         [](VM_Rec& vm) {
             // `Direct` = 1 keeps F at 30, as in the one-way case above, so the result shows the
             // backlash alone: 30 + 2. The sign is opposite to that of Step 0.
             vm.Offset4.Direct = 1;
             rfx::takt(0).Composition_falsity = 2;
             rfx::pridejBod(rfx::takt(0), 30, 20, 0, 50, 1);
         },
         32, 20, 0},
        {"backlash on the Y axis when Y is fast",
         [](VM_Rec& vm) {
             vm.Offset4.Fast_axes_zobraz = 1;
             rfx::takt(0).Composition_falsity = -5;
             rfx::pridejBod(rfx::takt(0), 30, 20, 0, 50, 0);
         },
         20, 35, 0},  // Y = 30 - (-5)
        {"scan start in degrees: pi * 2 * 90 / 180 * 1.25 = 3.93 -> 4",
         [](VM_Rec& vm) {
             // `Size_X` = 1 brings in the factor pi * `Radius_X` / 180. The next case has the same
             // scale and coordinate without it and ends at 2, not 4.
             auto& h = vm.Offset4;
             h.Size_X = 1, h.Scale_X = 2, h.Radius_X = 90, h.Coordinate_x = 1.25f;
             rfx::pridejBod(rfx::takt(0), 0, 0, 0);
         },
         4, 0, 0},
        {"scan start halves to even: 1.25 * 2 = 2.5 -> 2, 1.75 * 2 = 3.5 -> 4",
         [](VM_Rec& vm) {
             // `ZERY` is subtracted before scaling: (2.0 - 0.25) * 2 = 3.5. It takes the X half to
             // tell the rounding rules apart, since rounding halves away from zero would give 3
             // and 4.
             auto& h = vm.Offset4;
             h.Scale_X = 2, h.Coordinate_x = 1.25f, h.Scale_Y = 2, h.Coordinate_y = 2.0f, h.ZERY = 0.25f;
             rfx::pridejBod(rfx::takt(0), 0, 0, 0);
         },
         2, 4, 0},
        {"flat 45 degrees, direction 1: Z = 100 cos 45, Y + float(100 sin 45)",
         [](VM_Rec& vm) {
             // The sideways shift passes through float32 and the depth stays double. Both are 100
             // / sqrt(2), yet the expected values differ from the eighth decimal on.
             vm.Offset4.VM_Channels_Data_Block[0].Angle = 45;
             rfx::pridejBod(rfx::takt(0), 10, 20, 10000);
         },
         10, 20 + 70.710678100585938, 70.710678118654755},
        {"flat 45 degrees, direction 2",
         [](VM_Rec& vm) {
             // Directions 1 to 4 push the peak towards +Y, -Y, +X and -X; the size of the shift
             // does not depend on the direction on a flat surface.
             vm.Offset4.VM_Channels_Data_Block[0].Angle = 45;
             vm.Offset4.VM_Channels_Data_Block[0].Probe_direction = 2;
             rfx::pridejBod(rfx::takt(0), 10, 20, 10000);
         },
         10, 20 - 70.710678100585938, 70.710678118654755},
        {"flat 45 degrees, direction 3",
         [](VM_Rec& vm) {
             vm.Offset4.VM_Channels_Data_Block[0].Angle = 45;
             vm.Offset4.VM_Channels_Data_Block[0].Probe_direction = 3;
             rfx::pridejBod(rfx::takt(0), 10, 20, 10000);
         },
         10 + 70.710678100585938, 20, 70.710678118654755},
        {"flat 45 degrees, direction 4",
         [](VM_Rec& vm) {
             vm.Offset4.VM_Channels_Data_Block[0].Angle = 45;
             vm.Offset4.VM_Channels_Data_Block[0].Probe_direction = 4;
             rfx::pridejBod(rfx::takt(0), 10, 20, 10000);
         },
         10 - 70.710678100585938, 20, 70.710678118654755},
        {"flat 30 degrees, unknown direction: depth only",
         [](VM_Rec& vm) {
             // The sideways 100 sin 30 = 50 is simply not applied for direction 0, while the depth
             // is still turned by the angle.
             vm.Offset4.VM_Channels_Data_Block[0].Angle = 30;
             vm.Offset4.VM_Channels_Data_Block[0].Probe_direction = 0;
             rfx::pridejBod(rfx::takt(0), 10, 20, 10000);
         },
         10, 20, 86.602540378443862},
        {"surface code 5 keeps the sound path and no shift",
         [](VM_Rec& vm) {
             // The angle is ignored altogether for this code: the depth stays 100 rather than
             // 70.71, and the fixture's direction 1 moves nothing.
             vm.Offset4.VM_Channels_Data_Block[0].Angle = 45;
             vm.Offset4.VM_Channels_Data_Block[0].Probe_surface = 5;
             rfx::pridejBod(rfx::takt(0), 10, 20, 10000);
         },
         10, 20, 100},
        {"angle 0 on an outer surface: no conversion",
         [](VM_Rec& vm) {
             vm.Offset4.VM_Channels_Data_Block[0].Probe_surface = 2;
             vm.Offset4.Radius_X = 500;
             rfx::pridejBod(rfx::takt(0), 10, 20, 10000);
         },
         10, 20, 100},
        // Outer, R 500, a 30, s 100: r^2 = 500^2 + 100^2 - 2*100*500*cos 30 = 173397.46,
        // r = 416.410217; beta = 180 - asin(0.5 * 500 / r) = 143.103638;
        // gamma = 180 - (30 + beta) = 6.8963623; dx = 2*500*pi*gamma/360 = 60.1821136,
        // dy = 2*250*pi*gamma/360 = 30.0910568; Z = 500 - r = 83.58978271484375.
        {"outer surface 30 degrees, direction 3",
         [](VM_Rec& vm) {
             // The two radii differ on purpose: a shift along X must scale with `Radius_X`, and
             // mixing them up would halve the result.
             auto& b = vm.Offset4.VM_Channels_Data_Block[0];
             b.Angle = 30, b.Probe_surface = 2, b.Probe_direction = 3;
             vm.Offset4.Radius_X = 500, vm.Offset4.Radius_Y = 250;
             rfx::pridejBod(rfx::takt(0), 10, 20, 10000);
         },
         10 + double(60.1821136f), 20, 83.58978271484375},
        {"outer surface 30 degrees, direction 1 uses Radius_Y",
         [](VM_Rec& vm) {
             // The depth equals that of the case above, because the triangle is solved with
             // `Radius_X` for either direction. `Radius_Y` only scales the arc along Y, here to
             // half of 60.18.
             auto& b = vm.Offset4.VM_Channels_Data_Block[0];
             b.Angle = 30, b.Probe_surface = 2, b.Probe_direction = 1;
             vm.Offset4.Radius_X = 500, vm.Offset4.Radius_Y = 250;
             rfx::pridejBod(rfx::takt(0), 10, 20, 10000);
         },
         10, 20 + double(30.0910568f), 83.58978271484375},
        // Inner, a' = 150: r^2 = 500^2 + 100^2 + 2*100*500*cos 30 = 346602.54, r = 588.729614;
        // beta = asin(0.5 * 500 / r) = 25.1280785; gamma = 180 - (150 + beta) = 4.87192154;
        // dx = 42.5155373, dy = 21.2577686; Z = r - 500 = 88.7296142578125.
        {"inner surface 30 degrees, direction 4",
         [](VM_Rec& vm) {
             // The angle is turned to 180 - 30 = 150, so the beam runs away from the centre. That
             // makes r larger than R, and the depth is r - R instead of R - r.
             auto& b = vm.Offset4.VM_Channels_Data_Block[0];
             b.Angle = 30, b.Probe_surface = 3, b.Probe_direction = 4;
             vm.Offset4.Radius_X = 500, vm.Offset4.Radius_Y = 250;
             rfx::pridejBod(rfx::takt(0), 10, 20, 10000);
         },
         10 - double(42.5155373f), 20, 88.7296142578125},
        {"inner surface 30 degrees, direction 2",
         [](VM_Rec& vm) {
             auto& b = vm.Offset4.VM_Channels_Data_Block[0];
             b.Angle = 30, b.Probe_surface = 3, b.Probe_direction = 2;
             vm.Offset4.Radius_X = 500, vm.Offset4.Radius_Y = 250;
             rfx::pridejBod(rfx::takt(0), 10, 20, 10000);
         },
         10, 20 - double(21.2577686f), 88.7296142578125},
    };
    for (const auto& c : pripady) {
        SCOPED_TRACE(c.nazev);
        VM_Rec& vm = rfx::novyVM(1);
        c.nastav(vm);
        spoctiPolohy(vm);
        const Position& p = rfx::takt(0).RE_Position.at(0);
        // This comparison allows four units in the last place of a double, far less than a float32
        // rounding, so it also checks which steps go through float32.
        EXPECT_DOUBLE_EQ(p.X, c.X);
        EXPECT_DOUBLE_EQ(p.Y, c.Y);
        EXPECT_DOUBLE_EQ(p.Z, c.Z);
    }
}

TEST(RecomputePositions, ScanStartIsStoredWhole) {
    VM_Rec& vm = rfx::novyVM(1);
    vm.Offset4.Scale_X = 2, vm.Offset4.Coordinate_x = 2.0f, vm.Offset4.ZERX = 0.75f;  // 1.25 * 2 = 2.5 -> 2
    vm.Offset4.Scale_Y = 2, vm.Offset4.Coordinate_y = 1.75f;                         // 3.5 -> 4
    // No takt is computed in this test; it looks at the stored start itself, which is already
    // rounded, rather than at its effect on a peak.
    SpoctiPocatekSkenu(vm.Offset4, *vm.Offset8);
    EXPECT_EQ(vm.Offset8->Scan_start_x, 2.0f);
    EXPECT_EQ(vm.Offset8->Scan_start_y, 4.0f);
}

TEST(RecomputePositions, BoundsFollowThePeaksAndSkipFaults) {
    VM_Rec& vm = rfx::novyVM(1);
    auto& tk = rfx::takt(0);
    rfx::pridejBod(tk, 10, 20, 3000);   // (10, 20, 30)
    rfx::pridejBod(tk, -5, 40, 1000);   // (-5, 40, 10)
    rfx::pridejBod(tk, 7.25, 30, 5000); // (7.25, 30, 50)
    spoctiPolohy(vm);
    // The six bounds are spread over the three peaks, the last one giving only the largest Z, so
    // skipping any peak would make one of these checks fail.
    EXPECT_EQ(tk.aMinX, -5.0f);
    EXPECT_EQ(tk.aMaxX, 10.0f);
    EXPECT_EQ(tk.aMinY, 20.0f);
    EXPECT_EQ(tk.aMaxY, 40.0f);
    EXPECT_EQ(tk.aMinZ, 10.0f);
    EXPECT_EQ(tk.aMaxZ, 50.0f);

    // A second run starts the bounds afresh from its first peak.
    tk.OR_Position[1] = Position{8, 25, 2000};
    // The changed peak used to hold the smallest X, the largest Y and the smallest Z. Bounds kept
    // from the first run would stay at -5, 40 and 10.
    spoctiPolohy(vm);
    EXPECT_EQ(tk.aMinX, 7.25f);
    EXPECT_EQ(tk.aMinY, 20.0f);
    EXPECT_EQ(tk.aMaxY, 30.0f);
    EXPECT_EQ(tk.aMinZ, 20.0f);
}

TEST(RecomputePositions, ZeroDivisorsLeavePeaksWithoutPosition) {
    struct Chyba {
        const char* nazev;
        std::function<void(VM_Rec&)> nastav;
        ChybaPolohy pricina;
    };
    // Besides zero divisors the table holds an arcsin out of range, a position too far away and a
    // value that is not finite. The first row sets only the version, since the fixture never fills
    // `CPR`.
    const std::vector<Chyba> pripady = {
        {"MICROPLUS I with CPR 0", [](VM_Rec&) { SOUB_MP.MP_Version = 1; }, ChybaPolohy::NulovyCPR},
        {"MICROPLUS II with Digi_freq 0", [](VM_Rec& vm) { vm.Offset4.VM_Channels_Data_Block[0].Digi_freq = 0; },
         ChybaPolohy::NulovaFrekvence},
        {"two axes with D0 0",
         [](VM_Rec& vm) {
             // The first path length is the divisor in both two-axis types, F / D0 in type 0 and
             // D1 / D0 in type 1, so the type need not be set.
             vm.Offset4.Dve_Osy = true;
             vm.Offset4.Dve_Osy_Draha = {0, 10};
         },
         ChybaPolohy::NulovaDraha},
        // a 60, R 100, s 50: r = sqrt(7500) = 86.60254037..., as float 86.6025391, so
        // sin 60 * 100 / r = 1.0000000152 lies outside the arcsin's range.
        {"arcsin argument above 1",
         [](VM_Rec& vm) {
             // With s = R cos a the triangle has its right angle at the peak and the argument is
             // exactly 1 in exact arithmetic. Rounding r down to float32 is enough to push it
             // over.
             auto& b = vm.Offset4.VM_Channels_Data_Block[0];
             b.Angle = 60, b.Probe_surface = 2;
             vm.Offset4.Radius_X = 100;
         },
         ChybaPolohy::ArcsinMimo},
        {"a position beyond 10 km", [](VM_Rec& vm) { vm.Offset4.Coordinate_x = 2.0e7f; }, ChybaPolohy::MimoRozsah},
        {"an infinite velocity",
         [](VM_Rec& vm) { vm.Offset4.VM_Channels_Data_Block[0].Material_velocity = INFINITY; },
         ChybaPolohy::NeplatnaHodnota},
    };
    for (const auto& c : pripady) {
        SCOPED_TRACE(c.nazev);
        VM_Rec& vm = rfx::novyVM(1);
        auto& tk = rfx::takt(0);
        c.nastav(vm);
        rfx::pridejBod(tk, 1, 2, 5000);
        rfx::pridejBod(tk, 3, 4, 5000);
        ProblemyVypoctu pr;
        spoctiPolohy(vm, &pr);
        // A peak without a position keeps its place in `RE_Position` and is filled with NaN, so
        // indices still match those of the recorded peaks.
        EXPECT_TRUE(std::isnan(tk.RE_Position[0].X));
        EXPECT_TRUE(std::isnan(tk.RE_Position[1].Z));
        // Faults are gathered by takt and cause: two peaks with the same cause give one entry with
        // a count of 2, not two entries.
        ASSERT_EQ(pr.polohy.size(), 1u);
        EXPECT_EQ(pr.polohy[0].takt, 0);
        EXPECT_EQ(pr.polohy[0].pricina, c.pricina);
        EXPECT_EQ(pr.polohy[0].pocet, 2u);
        // The record counts takts from 0 and the message from 1, so takt 0 appears as "Takt 1".
        EXPECT_TRUE(pr.zprava().contains(QStringLiteral("Takt 1: 2 bodů bez polohy")));
    }
}

TEST(RecomputePositions, FaultyPeakStaysOutOfBoundsAndTiles) {
    VM_Rec& vm = rfx::novyVM(1);
    auto& b = vm.Offset4.VM_Channels_Data_Block[0];
    b.Angle = 60, b.Probe_surface = 2;
    vm.Offset4.Radius_X = 100;
    auto& tk = rfx::takt(0);
    rfx::pridejBod(tk, 1, 2, 5000);  // s = 50: the arcsin fault above
    rfx::pridejBod(tk, 3, 4, 0);     // s = 0: r = R, beta = 180, gamma = -30
    ProblemyVypoctu pr;
    SpoctiPocatekSkenu(vm.Offset4, *vm.Offset8);
    // Tiles are built from positions and levels, so every stage is switched on here, unlike in
    // `spoctiPolohy`.
    PocitejFlags f{true, true, true, true};
    pripravTakt(tk, f);
    pocitejTakt(vm, 0, f, 2, vm.Offset1.ZoomH, pr);
    ASSERT_EQ(tk.Oblasti.size(), 1u);
    // Adding up the counts of all levels shows that the faulty peak was filed under none of them,
    // not merely that it is missing from level 50.
    uint32_t vsech = 0;
    for (auto n : tk.Oblasti[0].NON_Data) vsech += n;
    EXPECT_EQ(vsech, 1u);
    // The lists hold indices into the takt's peaks, and the good peak keeps index 1 despite the
    // fault before it. It sits at level 50, the fixture's default amplitude, as there is no curve
    // or gain to change it.
    EXPECT_EQ(tk.Oblasti[0].N_Data[50].at(0), 1u);
    // Z of the good peak: R - r = 100 - 100 = 0, so both Z bounds are 0.
    EXPECT_EQ(tk.aMinZ, 0.0f);
    EXPECT_EQ(tk.aMaxZ, 0.0f);
}

TEST(RecomputePositions, HostileValuesNeverBreakTheRecords) {
    // Header, block and peak values drawn from a set of awkward numbers: every run keeps
    // the records consistent (levels 0..100, list indices in range, moving counts not
    // above the full counts) and names its faults instead of failing.
    const float divne[] = {0, -0.0f, 1, -1, 0.5f, 100, -100, 1e30f, -1e30f, INFINITY, -INFINITY, NAN, 3.4e38f, 1e-40f};
    // The fixed seed makes a failing round repeatable, and the last check prints the round number.
    std::mt19937 rng(5);
    auto f = [&] { return divne[rng() % std::size(divne)]; };
    rfx::vychoziNastaveni();
    rfx::urovneLog();
    Nastaveni.Redukce = {true, true};
    Nastaveni.Redukce_Hodnoty = {1, 20, 20, 0};
    for (int kolo = 0; kolo < 300; ++kolo) {
        // The version may also come out as 0, which is neither of the two instrument generations.
        VM_Rec& vm = rfx::novyVM(1, uint16_t(rng() % 3));
        auto& h = vm.Offset4;
        h.Radius_X = f(), h.Radius_Y = f(), h.Scale_X = f(), h.Coordinate_x = f(), h.ZERY = f();
        h.Size_X = uint8_t(rng() % 3);
        h.Axial_Raster_Length = f();
        h.Fast_axes = uint8_t(rng());
        h.Fast_axes_zobraz = uint8_t(rng() % 3);
        // The full 32-bit range, negative values included, makes the product wrap, and `CPR` is 0
        // in about a third of the rounds, which is a fault for MICROPLUS I.
        h.Scaling_factor[0] = int32_t(rng()), h.Enc_circum[0] = int32_t(rng()), h.CPR[0] = int32_t(rng() % 3);
        h.Scan_bidirect = rng() % 2, h.Direct = uint8_t(rng() % 2), h.Meandr = rng() % 2;
        h.Dve_Osy = rng() % 2, h.Dve_Osy_Typ = uint8_t(rng() % 3), h.Dve_Osy_Draha = {f(), f()};
        auto& b = h.VM_Channels_Data_Block[0];
        b.Angle = f(), b.Material_velocity = f(), b.Probe_dilay = f(), b.Digi_freq = f();
        b.Offset_X = f(), b.Probe_surface = uint8_t(rng() % 5), b.Probe_direction = uint8_t(rng() % 6);
        auto& tk = rfx::takt(0);
        // The cast comes before the subtraction because the generator's result is unsigned: 0 - 2
        // would otherwise wrap to a huge number. The range is -2 to 2.
        tk.Composition_falsity = int32_t(rng() % 5) - 2;
        tk.Difference_gain = f();
        tk.OR_DAC.DAC_Data = rng() % 2;
        if (tk.OR_DAC.DAC_Data) tk.OR_DAC.DR_DAC_Data = {{f(), f()}, {f(), f()}};
        // The count runs from 0 to 3 while the curve has two points or none, so it can promise
        // more points than exist. The depth table has to be cut to the points present.
        tk.OR_DAC.NON_Point = int32_t(rng() % 4);
        tk.RE_DAC = tk.OR_DAC;
        tk.ZapnutaDAC = rng() % 2;
        // The draws below are function arguments, whose order of evaluation C++ leaves open, so
        // another compiler may build different peaks from the same seed. Amplitudes reach 255,
        // beyond the top level of 100.
        for (int i = 0; i < 40; ++i)
            rfx::pridejBod(tk, f(), double(rng() % 500), f(), uint8_t(rng()), uint8_t(rng() % 3), uint16_t(rng()));
        ProblemyVypoctu pr;
        SpoctiPocatekSkenu(vm.Offset4, *vm.Offset8);
        const PocitejFlags fl{true, true, true, true};
        pripravTakt(tk, fl);
        pocitejTakt(vm, 0, fl, SOUB_MP.MP_Version, vm.Offset1.ZoomH, pr);
        uint32_t naplneno = 0;
        // Levels index the 101 entries of a tile, so a larger one would reach past the arrays.
        for (uint8_t a : tk.RE_Amplitude) ASSERT_LE(a, 100);
        for (const auto& o : tk.Oblasti)
            for (int a = 0; a <= 100; ++a) {
                ASSERT_EQ(o.NON_Data[a], o.N_Data[a].size());
                ASSERT_LE(o.NON_Data_Pohyb[a], o.NON_Data[a]);
                ASSERT_EQ(o.NON_Data_Redukce[a], o.N_Data_Redukce[a].size());
                for (uint32_t i : o.N_Data[a]) {
                    // The index is checked before it is used to read the level on the next line; a
                    // failed ASSERT leaves the test at once.
                    ASSERT_LT(i, tk.Suma_chanel_All);
                    ASSERT_EQ(tk.RE_Amplitude[i], a);
                    // A peak on a tile face can be listed in more than one tile, so this total may
                    // exceed the number of peaks, and the final check is "at least" rather than
                    // "equal".
                    ++naplneno;
                }
            }
        // One takt can have several entries, one for each cause, so their counts are added up
        // before the comparison.
        uint32_t spatne = 0;
        for (const auto& p : pr.polohy) spatne += p.pocet;
        // Every peak is either filed (at least once) or counted as a fault.
        ASSERT_GE(naplneno + spatne, tk.Suma_chanel_All) << kolo;
    }
}
