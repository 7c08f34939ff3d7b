// The %/dB/Dn conversion tables and the colour triplets built from the levels.
#include <gtest/gtest.h>

#include "CteNastaveniUnit.h"
#include "InicializaceUnit.h"
#include "TypyUnit.h"

namespace {

// Levels with distinct dB and Dn values: dB(i) = i - 100, Dn(i) = i / 10.
Urovne_Rec distinctLevels() {
    Urovne_Rec u{};
    for (int i = 1; i <= 100; ++i) {
        u.dB[size_t(i - 1)] = float(i - 100);
        u.Dn[size_t(i - 1)] = float(i) / 10;
    }
    return u;
}

std::vector<uint8_t> levels(int from, int to) {
    std::vector<uint8_t> v;
    for (int i = from; i <= to; ++i) v.push_back(uint8_t(i));
    return v;
}

TEST(Prevody, AllEqualDbFormOneGroup) {
    Urovne = distinctLevels();
    Urovne.dB.fill(-3.5f);
    VytvorPrevody();
    EXPECT_EQ(Prevody.N_Am, 100);
    EXPECT_EQ(Prevody.N_dB, 1);
    EXPECT_EQ(Prevody.N_Dn, 100);
    ASSERT_EQ(Prevody.A_dB.size(), 1u);
    EXPECT_EQ(Prevody.A_dB[0], -3.5f);
    EXPECT_EQ(Prevody.N_dB_Am, std::vector<uint8_t>{100});
    EXPECT_EQ(Prevody.N_dB_Dn, std::vector<uint8_t>{100});
    EXPECT_EQ(Prevody.P_dB_Am[0], levels(1, 100));
    // The Dn value of each member, repeats kept, in level order: 0.1, 0.2, ... 10.0.
    ASSERT_EQ(Prevody.P_dB_Dn[0].size(), 100u);
    EXPECT_EQ(Prevody.P_dB_Dn[0][0], 0.1f);
    EXPECT_EQ(Prevody.P_dB_Dn[0][99], 10.0f);
    // Every Dn group lists the one dB value.
    EXPECT_EQ(Prevody.P_Dn_dB[41], std::vector<float>{-3.5f});
}

TEST(Prevody, DistinctValuesFormOneGroupPerLevel) {
    Urovne = distinctLevels();
    VytvorPrevody();
    EXPECT_EQ(Prevody.N_dB, 100);
    EXPECT_EQ(Prevody.N_Dn, 100);
    EXPECT_EQ(Prevody.A_Am, levels(1, 100));
    EXPECT_EQ(Prevody.N_Am_dB, std::vector<uint8_t>(100, 1));
    EXPECT_EQ(Prevody.N_Am_Dn, std::vector<uint8_t>(100, 1));
    EXPECT_EQ(Prevody.N_dB_Am, std::vector<uint8_t>(100, 1));
    // Level 37: dB 37 - 100 = -63, Dn 3.7.
    EXPECT_EQ(Prevody.A_dB[36], -63.0f);
    EXPECT_EQ(Prevody.P_dB_Am[36], std::vector<uint8_t>{37});
    EXPECT_EQ(Prevody.P_Am_dB[36], std::vector<float>{-63.0f});
    EXPECT_EQ(Prevody.P_Am_Dn[36], std::vector<float>{3.7f});
    EXPECT_EQ(Prevody.A_Dn[36], 3.7f);
    EXPECT_EQ(Prevody.P_Dn_Am[36], std::vector<uint8_t>{37});
}

TEST(Prevody, SameDbDifferentDnOneDbGroupTwoDnGroups) {
    Urovne = distinctLevels();
    Urovne.dB[10] = Urovne.dB[9];  // level 11 takes level 10's -90 dB
    VytvorPrevody();
    EXPECT_EQ(Prevody.N_dB, 99);
    EXPECT_EQ(Prevody.N_Dn, 100);
    // Groups in order of first appearance: the shared group is the 10th.
    EXPECT_EQ(Prevody.A_dB[9], -90.0f);
    EXPECT_EQ(Prevody.P_dB_Am[9], (std::vector<uint8_t>{10, 11}));
    EXPECT_EQ(Prevody.P_dB_Dn[9], (std::vector<float>{1.0f, 1.1f}));
    EXPECT_EQ(Prevody.N_dB_Am[9], 2);
    EXPECT_EQ(Prevody.N_dB_Dn[9], 2);
    EXPECT_EQ(Prevody.A_dB[10], -88.0f);  // level 12 opens the next group
    EXPECT_EQ(Prevody.P_Dn_dB[9], std::vector<float>{-90.0f});
    EXPECT_EQ(Prevody.P_Dn_dB[10], std::vector<float>{-90.0f});
}

TEST(Prevody, GroupsByExactEqualityAndInFirstAppearanceOrder) {
    // 6.0 and 6.0000005 are different float32 values (one step at 6 is 4.8e-7).
    Urovne = distinctLevels();
    Urovne.dB.fill(6.0f);
    Urovne.dB[2] = 6.0000005f;
    Urovne.dB[50] = 6.0000005f;
    Urovne.Dn.fill(1.0f);
    VytvorPrevody();
    EXPECT_EQ(Prevody.N_dB, 2);
    EXPECT_EQ(Prevody.A_dB, (std::vector<float>{6.0f, 6.0000005f}));
    EXPECT_EQ(Prevody.P_dB_Am[1], (std::vector<uint8_t>{3, 51}));
    EXPECT_EQ(Prevody.N_dB_Am, (std::vector<uint8_t>{98, 2}));
    EXPECT_EQ(Prevody.N_Dn, 1);
    EXPECT_EQ(Prevody.N_Dn_dB, std::vector<uint8_t>{100});
}

TEST(Prevody, RebuildStartsFromEmpty) {
    Urovne = distinctLevels();
    VytvorPrevody();
    VytvorPrevody();
    EXPECT_EQ(Prevody.N_Am, 100);
    EXPECT_EQ(Prevody.A_Am.size(), 100u);
    EXPECT_EQ(Prevody.P_Am_dB[0].size(), 1u);
    EXPECT_EQ(Prevody.N_dB, 100);
}

TEST(Prevody, LevelForDbValue) {
    // dB(i) = i - 100; level 5 and 6 share -95 (groups: ..., -96, -95, -93, ...).
    Urovne = distinctLevels();
    Urovne.dB[5] = -95.0f;
    VytvorPrevody();
    EXPECT_EQ(urovenProDB(Prevody, 0.0f), 100);
    EXPECT_EQ(urovenProDB(Prevody, -95.0f), 5);      // first level of the group
    EXPECT_EQ(urovenProDB(Prevody, -94.0f), 5);      // between -95 (5, 6) and -93 (7): the lower
    EXPECT_EQ(urovenProDB(Prevody, -49.5f), 50);     // between -50 (50) and -49 (51)
    EXPECT_EQ(urovenProDB(Prevody, -120.0f), 1);     // below all groups
    EXPECT_EQ(urovenProDB(Prevody, 3.0f), 100);      // above all groups
    EXPECT_EQ(urovenProDB(Promene_Prevody_Rec{}, 0.0f), 1);
}

TEST(BarvyGL, ColourComponentsAndLevelZero) {
    // 0x00BBGGRR: red 0, green 128, blue 255 → (0.0, 128/255 = 0.50196, 1.0).
    const std::array<float, 3> c = barvaNaRGB(0x00FF8000);
    EXPECT_EQ(c[0], 0.0f);
    EXPECT_NEAR(c[1], 0.50196f, 1e-5);
    EXPECT_EQ(c[2], 1.0f);
}

TEST(BarvyGL, TripletsFromSettingsAndLevels) {
    Nastaveni = vychoziNastaveni();
    Nastaveni.Barvy[3] = 0x00FF8000;
    Nastaveni.Barvy[8] = 0xAB0000FF;  // the highest byte is no colour
    Urovne = distinctLevels();
    for (int i = 0; i < 100; ++i) Urovne.Barva[size_t(i)] = uint32_t(i + 1);  // red byte = level
    Urovne.Barva[4] = 0x00FF8000;
    PrevedBarvy();
    EXPECT_EQ(Barvy_GL[0], (std::array<float, 3>{1.0f, 1.0f, 1.0f}));  // white background
    EXPECT_EQ(Barvy_GL[3][1], 128.0f / 255.0f);
    EXPECT_NEAR(Barvy_GL[3][1], 0.50196f, 1e-5);
    EXPECT_EQ(Barvy_GL[8], (std::array<float, 3>{1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(Barvy_GL[9 + 5], (std::array<float, 3>{0.0f, 128.0f / 255.0f, 1.0f}));  // level 5
    EXPECT_EQ(Barvy_GL[9 + 100][0], 100.0f / 255.0f);
    EXPECT_EQ(Barvy_GL[9 + 1][0], 1.0f / 255.0f);
    EXPECT_EQ(Barvy_GL[9], Barvy_GL[9 + 1]);  // level 0 shows as level 1
}

}  // namespace
