// Second-look cases of the recomputation: where the rounding of one intermediate value
// decides the last bits of a result.
#include <gtest/gtest.h>

#include "PocitejDataUnit.h"
#include "recompute_fixture.h"

TEST(RecomputeReview, InnerSurfaceCurveKeepsTheComplementAngleUnrounded) {
    // Inner surface, a = 45.1f = 45.099998474121094, R = 500, sound path 200.
    // The peak position rounds a' = 180 - a to float32: 134.89999389648438, so
    // cos a' = -0.7058714952217532, r² = 500² + 200² + 2*200*500*0.70587149... =
    // 431174.2990443506, r = 656.6386365759714 -> float 656.6386108398438, and the
    // depth r - R = 156.63861083984375.
    // The DAC curve keeps a' = 134.9000015258789: cos a' = -0.7058715895429115,
    // r² = 431174.3179085823, r = 656.6386509402125 -> float 656.638671875, so its
    // point lies at depth 156.638671875. (Both r lie some 5e-6 mm from the float32
    // rounding boundary 656.6386413574, on either side of it.)
    VM_Rec& vm = rfx::novyVM(1, 2);
    vm.Offset4.Radius_X = 500;
    vm.Offset4.Radius_Y = 500;
    VM_Channels_data_block_Rec& b = vm.Offset4.VM_Channels_Data_Block[0];
    b.Angle = 45.1f;
    b.Probe_surface = 3;
    b.Probe_direction = 0;
    b.Material_velocity = 2000;
    b.Digi_freq = 100;
    Peak_Channels_rec& tk = rfx::takt(0);
    // MICROPLUS II: s = O.Z / 100 * 2000 / 2 / 1000 = O.Z / 100, so O.Z = 20000 gives 200.
    rfx::pridejBod(tk, 0, 0, 20000, 50);
    tk.OR_DAC.DAC_Data = true;
    tk.OR_DAC.NON_Point = 1;
    tk.OR_DAC.DR_DAC_Data = {DAC_Data_Point_Rec{200, 5}};

    const PocitejFlags f{true, true, false, false};
    pripravTakt(tk, f);
    ProblemyVypoctu p;
    ASSERT_TRUE(pocitejTakt(vm, 0, f, 2, vm.Offset1.ZoomH, p));
    ASSERT_TRUE(p.prazdne());
    ASSERT_EQ(tk.OR_DAC.HL_DAC_Data.size(), 1u);
    EXPECT_EQ(tk.OR_DAC.HL_DAC_Data[0].Hloubka, 156.638671875f);
    EXPECT_EQ(tk.RE_Position[0].Z, 156.63861083984375);
    EXPECT_EQ(tk.OR_DAC.DR_DAC_Data[0].Hloubka, 200.0f);  // the recorded curve stays by sound path
}
