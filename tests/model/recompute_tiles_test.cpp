// Point tiles, point sizes, thinning by position and moving counts.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <random>

#include "Paralelne.h"
#include "PocitejDataUnit.h"
#include "numeric.h"
#include "recompute_fixture.h"

namespace {

// Takt 0 with peaks already recomputed at the given positions and levels.
Peak_Channels_rec& taktSBody(const std::vector<std::pair<Position, uint8_t>>& body) {
    rfx::novyVM(1);
    auto& tk = rfx::takt(0);
    for (const auto& [p, a] : body) {
        rfx::pridejBod(tk, 0, 0, 0, a);
        tk.RE_Position.push_back(p);
        tk.RE_Amplitude.push_back(a);
        tk.VE_Bodu.push_back(0);
    }
    return tk;
}

void zaradVse(Peak_Channels_rec& tk) {
    tk.Oblasti.clear();
    tk.NON_Oblasti = 0;
    ZarazovacOblasti z(tk);
    for (uint32_t i = 0; i < tk.Suma_chanel_All; ++i) z.zarad(i);
}

struct Box {
    float x0, x1, y0, y1, z0, z1;
};
Box box(const Oblasti_Rec& o) { return {o.O_MINX, o.O_MAXX, o.O_MINY, o.O_MAXY, o.O_MINZ, o.O_MAXZ}; }
bool operator==(const Box& a, const Box& b) {
    return a.x0 == b.x0 && a.x1 == b.x1 && a.y0 == b.y0 && a.y1 == b.y1 && a.z0 == b.z0 && a.z1 == b.z1;
}

// The filing as the original does it: every tile tested for every peak. A reference
// written separately from the indexed filing.
std::vector<Oblasti_Rec> zarazeniPoTilech(const Peak_Channels_rec& tk) {
    std::vector<Oblasti_Rec> t;
    auto meze = [](double v, float& lo, float& hi) {
        const long double tr = std::trunc((long double)v / 100);
        if (v >= 0) lo = float(tr * 100), hi = float((tr + 1) * 100);
        else lo = float((tr - 1) * 100), hi = float(tr * 100);
    };
    for (uint32_t i = 0; i < tk.Suma_chanel_All; ++i) {
        const Position& p = tk.RE_Position[i];
        const uint8_t a = tk.RE_Amplitude[i];
        bool v = false;
        for (auto& o : t)
            if (o.O_MINX <= p.X && p.X <= o.O_MAXX && o.O_MINY <= p.Y && p.Y <= o.O_MAXY && o.O_MINZ <= p.Z &&
                p.Z <= o.O_MAXZ) {
                ++o.NON_Data[a];
                o.N_Data[a].push_back(i);
                v = true;
            }
        if (!v) {
            Oblasti_Rec o;
            meze(p.X, o.O_MINX, o.O_MAXX);
            meze(p.Y, o.O_MINY, o.O_MAXY);
            meze(p.Z, o.O_MINZ, o.O_MAXZ);
            ++o.NON_Data[a];
            o.N_Data[a].push_back(i);
            t.push_back(std::move(o));
        }
    }
    return t;
}

// The pairwise thinning of the original, as a reference.
void redukcePoParech(const Peak_Channels_rec& tk, std::vector<Oblasti_Rec>& t, float D, uint32_t& suma) {
    suma = 0;
    auto r = [](double v) { return (long double)num::Round<int64_t>(v); };
    for (auto& o : t)
        for (int a = 0; a <= 100; ++a)
            for (size_t e = 0; e < o.N_Data[a].size(); ++e) {
                const Position& P = tk.RE_Position[o.N_Data[a][e]];
                bool soused = false;
                for (int b = a; b <= 100 && !soused; ++b)
                    for (size_t f = 0; f < o.N_Data[b].size() && !soused; ++f) {
                        if (b == a && f == e) continue;
                        const Position& Q = tk.RE_Position[o.N_Data[b][f]];
                        soused = r(Q.X) - D <= r(P.X) && r(P.X) <= r(Q.X) + D && r(Q.Y) - D <= r(P.Y) &&
                                 r(P.Y) <= r(Q.Y) + D && r(Q.Z) - D <= r(P.Z) && r(P.Z) <= r(Q.Z) + D;
                    }
                if (!soused) {
                    ++suma;
                    ++o.NON_Data_Redukce[a];
                    o.N_Data_Redukce[a].push_back(o.N_Data[a][e]);
                }
            }
}

}  // namespace

TEST(RecomputeTiles, TileOfACoordinate) {
    struct {
        double v;
        float lo, hi;
    } pripady[] = {
        {250, 200, 300}, {-50, -100, 0}, {-100, -200, -100}, {0, 0, 100}, {100, 100, 200}, {99.999, 0, 100},
        {-0.001, -100, 0}, {-199.5, -200, -100}, {-200, -300, -200},
    };
    for (const auto& c : pripady) {
        float lo, hi;
        rozsahOblasti(c.v, lo, hi);
        EXPECT_EQ(lo, c.lo) << c.v;
        EXPECT_EQ(hi, c.hi) << c.v;
    }
}

TEST(RecomputeTiles, PeaksOnFacesAreListedInEveryTile) {
    auto& tk = taktSBody({
        {{50, 50, 50}, 10},    // 0: creates A = [0,100]^3
        {{150, 50, 50}, 20},   // 1: creates B = [100,200] x [0,100] x [0,100]
        {{100, 50, 50}, 30},   // 2: on the face of A and B
        {{50, 150, 50}, 10},   // 3: creates C = [0,100] x [100,200] x [0,100]
        {{150, 150, 50}, 10},  // 4: creates D
        {{100, 100, 0}, 40},   // 5: on the edge of A, B, C, D
        {{-100, 50, 50}, 50},  // 6: creates E = [-200,-100] x ...; not in A (X < 0)
        {{0, 50, 50}, 60},     // 7: on the face x = 0 of A only (no [-100,0] tile)
        {{-100, 50, 50}, 70},  // 8: in E
    });
    zaradVse(tk);
    ASSERT_EQ(tk.NON_Oblasti, 5u);
    ASSERT_EQ(tk.Oblasti.size(), 5u);
    EXPECT_TRUE(box(tk.Oblasti[0]) == (Box{0, 100, 0, 100, 0, 100}));
    EXPECT_TRUE(box(tk.Oblasti[1]) == (Box{100, 200, 0, 100, 0, 100}));
    EXPECT_TRUE(box(tk.Oblasti[2]) == (Box{0, 100, 100, 200, 0, 100}));
    EXPECT_TRUE(box(tk.Oblasti[3]) == (Box{100, 200, 100, 200, 0, 100}));
    EXPECT_TRUE(box(tk.Oblasti[4]) == (Box{-200, -100, 0, 100, 0, 100}));
    EXPECT_EQ(tk.Oblasti[0].N_Data[30], std::vector<uint32_t>{2});
    EXPECT_EQ(tk.Oblasti[1].N_Data[30], std::vector<uint32_t>{2});
    for (int t = 0; t < 4; ++t) EXPECT_EQ(tk.Oblasti[size_t(t)].N_Data[40], std::vector<uint32_t>{5}) << t;
    EXPECT_EQ(tk.Oblasti[0].N_Data[10], (std::vector<uint32_t>{0}));
    EXPECT_EQ(tk.Oblasti[2].N_Data[10], (std::vector<uint32_t>{3}));
    EXPECT_EQ(tk.Oblasti[0].N_Data[60], std::vector<uint32_t>{7});
    EXPECT_EQ(tk.Oblasti[4].N_Data[50], std::vector<uint32_t>{6});
    EXPECT_EQ(tk.Oblasti[4].N_Data[70], std::vector<uint32_t>{8});
    EXPECT_EQ(tk.Oblasti[0].NON_Data[30], 1u);
    EXPECT_EQ(tk.Oblasti[1].NON_Data[20], 1u);
}

TEST(RecomputeTiles, FirstPeakOnAFaceCreatesTheUpperTile) {
    auto& tk = taktSBody({{{100, 0, -100}, 5}});
    zaradVse(tk);
    ASSERT_EQ(tk.Oblasti.size(), 1u);
    EXPECT_TRUE(box(tk.Oblasti[0]) == (Box{100, 200, 0, 100, -200, -100}));
}

TEST(RecomputeTiles, IndexedFilingMatchesTestingEveryTile) {
    // A cloud on a 25 mm lattice (many faces, edges and corners), mixed with points
    // inside the tiles, in random order, with random levels.
    std::mt19937 rng(7);
    std::vector<std::pair<Position, uint8_t>> body;
    for (int i = 0; i < 4000; ++i) {
        auto c = [&] { return rng() % 3 == 0 ? double(int(rng() % 17) - 8) * 25 : (double(rng() % 40001) - 20000) / 100; };
        body.push_back({{c(), c(), c()}, uint8_t(rng() % 101)});
    }
    auto& tk = taktSBody(body);
    zaradVse(tk);
    const auto ref = zarazeniPoTilech(tk);
    ASSERT_EQ(tk.Oblasti.size(), ref.size());
    for (size_t t = 0; t < ref.size(); ++t) {
        EXPECT_TRUE(box(tk.Oblasti[t]) == box(ref[t])) << t;
        for (int a = 0; a <= 100; ++a) {
            EXPECT_EQ(tk.Oblasti[t].N_Data[a], ref[t].N_Data[a]) << t << " " << a;
            EXPECT_EQ(tk.Oblasti[t].NON_Data[a], ref[t].NON_Data[a]);
        }
    }
}

TEST(RecomputeTiles, FilingByBlocksMatchesFilingPeakByPeak) {
    // The filing by blocks must give the very tiles (numbered in the order peak-by-peak
    // filing creates them), lists and counts, whatever the block size and the threads.
    using Body = std::vector<std::pair<Position, uint8_t>>;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::mt19937 rng(11);
    auto mrizka = [&] {  // a 25 mm lattice (faces, edges, corners) mixed with inner points
        Body b;
        for (int i = 0; i < 3000; ++i) {
            auto c = [&] { return rng() % 3 == 0 ? double(int(rng() % 17) - 8) * 25 : (double(rng() % 40001) - 20000) / 100; };
            b.push_back({{c(), c(), c()}, uint8_t(rng() % 101)});
        }
        return b;
    };
    auto behy = [&] {  // runs in one tile, a block of peaks without position, far and NaN peaks
        Body b;
        for (int i = 0; i < 2000; ++i) {
            Position p{double(i / 300) * 100 + 30 + i % 7, -50.5, 20};
            if (i >= 640 && i < 768) p.X = nan;  // exactly blocks 10 and 11 of 64 peaks
            if (i % 97 == 0) p.Y = 2.0e7;
            if (i % 101 == 0) p = {100, -100, 0};  // on a corner of tiles made before and after
            b.push_back({p, uint8_t(i % 3 == 0 ? 0 : i % 5 * 20)});
        }
        return b;
    };
    auto stenaPred = [&] {  // a face peak before the tile beyond the face exists, and after
        return Body{{{50, 50, 50}, 10}, {{100, 50, 50}, 20}, {{150, 50, 50}, 30}, {{100, 50, 50}, 40},
                    {{150, 50, 50}, 50}, {{100, 100, 100}, 60}, {{50, 50, 50}, 70}};
    };
    auto rozhazene = [&] {  // more cells per block than the per-block counts take
        Body b;
        for (int i = 0; i < 3000; ++i)
            b.push_back({{double(rng() % 400000) / 10, double(rng() % 3000), double(rng() % 700) - 100}, uint8_t(i % 101)});
        return b;
    };
    auto naStenach = [&] {  // every peak on faces, in more tiles per block than its slots take
        Body b;
        for (int i = 0; i < 3000; ++i)
            b.push_back({{double(rng() % 200) * 100, double(rng() % 50) * 100, 50}, uint8_t(i % 101)});
        return b;
    };
    struct Pripad {
        const char* nazev;
        std::function<Body()> body;
        uint32_t blok;
        uint32_t maxOblasti;
    } pripady[] = {
        {"lattice, blocks of 7", mrizka, 7, kMaxOblasti},
        {"lattice, blocks of 1000", mrizka, 1000, kMaxOblasti},
        {"lattice, one block", mrizka, 5000, kMaxOblasti},
        {"runs, blocks of 64", behy, 64, kMaxOblasti},
        {"runs, tile limit", behy, 64, 3},
        {"lattice, tile limit", mrizka, 100, 40},
        {"face before its tile, blocks of 1", stenaPred, 1, kMaxOblasti},
        {"face before its tile, blocks of 2", stenaPred, 2, kMaxOblasti},
        {"scattered", rozhazene, 2000, kMaxOblasti},
        {"faces everywhere", naStenach, 3000, kMaxOblasti},
    };
    for (const Pripad& c : pripady) {
        SCOPED_TRACE(c.nazev);
        const Body body = c.body();
        Peak_Channels_rec& tk = taktSBody(body);
        ZarazovacOblasti ref(tk, c.maxOblasti);
        for (uint32_t i = 0; i < tk.Suma_chanel_All; ++i) ref.zarad(i);
        const std::vector<Oblasti_Rec> oblasti = tk.Oblasti;
        ASSERT_EQ(tk.NON_Oblasti, oblasti.size());
        for (int vlakna : {1, 8}) {
            SCOPED_TRACE(vlakna);
            tk.Oblasti.clear();
            tk.NON_Oblasti = 0;
            paralelne::setPocetVlaken(vlakna);
            ZarazeniPoBlocich z(tk, c.blok, c.maxOblasti);
            paralelne::proKazdy(z.bloku(), [&](size_t j) { z.zaznamenejBlok(j); });
            ASSERT_TRUE(z.dokonci());
            paralelne::setPocetVlaken(0);
            EXPECT_EQ(z.mimo(), ref.mimo());
            EXPECT_EQ(tk.NON_Oblasti, oblasti.size());
            ASSERT_EQ(tk.Oblasti.size(), oblasti.size());
            for (size_t t = 0; t < oblasti.size(); ++t) {
                ASSERT_TRUE(box(tk.Oblasti[t]) == box(oblasti[t])) << t;
                ASSERT_EQ(tk.Oblasti[t].NON_Data, oblasti[t].NON_Data) << t;
                ASSERT_EQ(tk.Oblasti[t].N_Data, oblasti[t].N_Data) << t;
            }
        }
    }
}

TEST(RecomputeTiles, ThinningByPosition) {
    rfx::vychoziNastaveni();
    Nastaveni.Redukce[0] = true;
    Nastaveni.Redukce_Hodnoty[0] = 1;
    auto& tk = taktSBody({
        {{10.2, 10, 10}, 40},   // 0: same rounded place as 1, lower level -> out
        {{9.8, 10, 10}, 60},    // 1: stays
        {{50, 50, 50}, 40},     // 2: two of level 40 at one place -> both out
        {{50.4, 50, 50}, 40},   // 3
        {{70, 70, 70}, 30},     // 4: 2 mm from 5 on X -> both stay
        {{72, 70, 70}, 30},     // 5
        {{80, 80, 80}, 30},     // 6: 1 mm from 7 on every axis -> 6 out (7 is higher)
        {{81, 81, 81}, 90},     // 7: stays (6 is lower)
        {{99.6, 20, 20}, 20},   // 8: rounds to 100, tile [0,100]
        {{100.5, 20, 20}, 20},  // 9: rounds to 100 (half to even), tile [100,200] only -> stays
    });
    zaradVse(tk);
    redukujPolohou(tk);
    ASSERT_EQ(tk.Oblasti.size(), 2u);
    const auto& o = tk.Oblasti[0];
    EXPECT_TRUE(o.N_Data_Redukce[40].empty());
    EXPECT_EQ(o.N_Data_Redukce[60], std::vector<uint32_t>{1});
    EXPECT_EQ(o.N_Data_Redukce[30], (std::vector<uint32_t>{4, 5}));
    EXPECT_EQ(o.N_Data_Redukce[90], std::vector<uint32_t>{7});
    EXPECT_EQ(o.N_Data_Redukce[20], std::vector<uint32_t>{8});
    EXPECT_EQ(tk.Oblasti[1].N_Data_Redukce[20], std::vector<uint32_t>{9});
    EXPECT_EQ(o.NON_Data_Redukce[30], 2u);
    EXPECT_EQ(tk.Suma_chanel_Red, 6u);  // 1, 4, 5, 7, 8 and 9

    // A second thinning replaces the lists instead of appending to them.
    redukujPolohou(tk);
    EXPECT_EQ(tk.Suma_chanel_Red, 6u);
    EXPECT_EQ(o.N_Data_Redukce[30].size(), 2u);

    // Off: nothing is touched.
    Nastaveni.Redukce[0] = false;
    tk.Suma_chanel_Red = 12345;
    redukujPolohou(tk);
    EXPECT_EQ(tk.Suma_chanel_Red, 12345u);
}

TEST(RecomputeTiles, ThinningSeesTwoPlacesOfOneLevelAlongEveryAxis) {
    // Two places of one level D apart on one axis thin each other out; D + 1 apart both
    // stay. Two lone low places at the corners make the box as large as the tile.
    rfx::vychoziNastaveni();
    Nastaveni.Redukce[0] = true;
    for (float D : {1.0f, 5.0f})
        for (int osa = 0; osa < 3; ++osa)
            for (int navic : {0, 1}) {
                SCOPED_TRACE(testing::Message() << "D " << D << " axis " << osa << " extra " << navic);
                Nastaveni.Redukce_Hodnoty[0] = D;
                Position p{40, 40, 40};
                Position q = p;
                (osa == 0 ? q.X : osa == 1 ? q.Y : q.Z) += D + navic;
                auto& tk = taktSBody({{{5, 5, 5}, 10}, {p, 50}, {q, 50}, {{95, 95, 95}, 10}});
                zaradVse(tk);
                redukujPolohou(tk);
                ASSERT_EQ(tk.Oblasti.size(), 1u);
                EXPECT_EQ(tk.Oblasti[0].N_Data_Redukce[50], navic ? (std::vector<uint32_t>{1, 2}) : std::vector<uint32_t>{});
                EXPECT_EQ(tk.Oblasti[0].N_Data_Redukce[10], (std::vector<uint32_t>{0, 3}));
            }
}

TEST(RecomputeTiles, ThinningMatchesPairwiseComparison) {
    rfx::vychoziNastaveni();
    Nastaveni.Redukce[0] = true;
    for (float D : {0.0f, 0.5f, 1.0f, 2.5f, 7.0f, 150.0f, -1.0f}) {
        SCOPED_TRACE(D);
        Nastaveni.Redukce_Hodnoty[0] = D;
        std::mt19937 rng(11);
        std::vector<std::pair<Position, uint8_t>> body;
        for (int i = 0; i < 1500; ++i) {
            auto c = [&] { return (double(rng() % 6001) - 1000) / 40; };  // -25 .. 125 in 0.025 steps
            body.push_back({{c(), c(), c()}, uint8_t(rng() % 6 * 20)});
        }
        auto& tk = taktSBody(body);
        zaradVse(tk);
        auto ref = zarazeniPoTilech(tk);
        uint32_t sumaRef = 0;
        redukcePoParech(tk, ref, D, sumaRef);
        redukujPolohou(tk);
        EXPECT_EQ(tk.Suma_chanel_Red, sumaRef);
        ASSERT_EQ(tk.Oblasti.size(), ref.size());
        for (size_t t = 0; t < ref.size(); ++t)
            for (int a = 0; a <= 100; ++a) {
                EXPECT_EQ(tk.Oblasti[t].N_Data_Redukce[a], ref[t].N_Data_Redukce[a]) << t << " " << a;
                EXPECT_EQ(tk.Oblasti[t].NON_Data_Redukce[a], ref[t].NON_Data_Redukce[a]);
            }
    }
}

TEST(RecomputeTiles, MovingCounts) {
    rfx::vychoziNastaveni();
    Nastaveni.Redukce = {false, true};
    Nastaveni.Redukce_Hodnoty = {1, 20, 20, 20000};
    Peak_Channels_rec tk;
    tk.Suma_chanel_All = 160000;
    tk.Oblasti.resize(2);
    tk.Oblasti[0].NON_Data[10] = 100;
    tk.Oblasti[0].NON_Data[30] = 100;
    tk.Oblasti[1].NON_Data[19] = 7;
    // K = 100, M = 300000, Zp = Round(0.6 * 100) = 60: c = 0.1 + (0.6 - 0.6/80 * 40)
    // + (0.3 - 140000 * 0.3 / 280000) = 0.1 + 0.3 + 0.15 = 0.55.
    spoctiPohyb(tk, 0.6f);
    EXPECT_EQ(tk.Oblasti[0].NON_Data_Pohyb[10], 55u);
    EXPECT_EQ(tk.Oblasti[0].NON_Data_Pohyb[30], 100u);  // level 30 >= "Max. ampl." 20: full
    EXPECT_EQ(tk.Oblasti[1].NON_Data_Pohyb[19], 4u);    // Round(7 * 0.55 = 3.85)
    EXPECT_EQ(tk.Oblasti[0].NON_Data_Pohyb[0], 0u);

    // Zoom not above "Min. zoom:" (Round(0.2 * 100) = 20): the full counts.
    spoctiPohyb(tk, 0.2f);
    EXPECT_EQ(tk.Oblasti[0].NON_Data_Pohyb[10], 100u);
    EXPECT_EQ(tk.Oblasti[1].NON_Data_Pohyb[19], 7u);

    // Count not above "Min. bodů:": the full counts.
    spoctiPohyb(tk, 0.6f);
    tk.Suma_chanel_All = 20000;
    spoctiPohyb(tk, 0.6f);
    EXPECT_EQ(tk.Oblasti[0].NON_Data_Pohyb[10], 100u);

    // Zoom at K or above and count at M or above: c = 0.1.
    tk.Suma_chanel_All = 300000;
    spoctiPohyb(tk, 1.0f);
    EXPECT_EQ(tk.Oblasti[0].NON_Data_Pohyb[10], 10u);

    // With thinning by position the count is Suma_chanel_Red.
    Nastaveni.Redukce[0] = true;
    tk.Suma_chanel_Red = 160000;
    spoctiPohyb(tk, 0.6f);
    EXPECT_EQ(tk.Oblasti[0].NON_Data_Pohyb[10], 55u);

    // Moving thinning off: left as they are.
    Nastaveni.Redukce[1] = false;
    spoctiPohyb(tk, 1.0f);
    EXPECT_EQ(tk.Oblasti[0].NON_Data_Pohyb[10], 55u);
}

TEST(RecomputeTiles, PointSizes) {
    rfx::vychoziNastaveni();
    Nastaveni.Velikost_Bodu[7] = 4;
    Nastaveni.Zoom_Bodu = 100;
    Nastaveni.Velikost_Bodu_Pri_Zoomu = 2;
    struct {
        uint8_t zavislost;
        float zoomH;
        float vysledek;
    } pripady[] = {
        {0, 0.5f, 2},    // 4 / 2, whatever the zoom
        {0, 3.0f, 2},
        {1, 0.5f, 1},    // 4 / 100 * 50 / 2
        {2, 0.5f, 1.5},  // ((4 - 2) / 100 * 50 + 2) / 2
        {3, 0.5f, -7},   // unknown: left as it was
    };
    for (const auto& c : pripady) {
        Nastaveni.Zavislost_Na_Zoomu = c.zavislost;
        EXPECT_EQ(velikostBodu(7, c.zoomH, -7), c.vysledek) << int(c.zavislost);
    }
}

TEST(RecomputeTiles, FarAwayPeaksFileAndThinAsThePlainAlgorithms) {
    // Five kilometres out the tile boxes are still whole hundreds in float32; the filing
    // and the thinning must still agree with the plain algorithms.
    rfx::vychoziNastaveni();
    Nastaveni.Redukce[0] = true;
    Nastaveni.Redukce_Hodnoty[0] = 1;
    std::mt19937 rng(3);
    std::vector<std::pair<Position, uint8_t>> body;
    for (int i = 0; i < 600; ++i) {
        const double x = i % 2 ? 5.0e6 + double(rng() % 2000) : double(rng() % 300);
        body.push_back({{x, double(rng() % 50), double(rng() % 50)}, uint8_t(rng() % 3 * 40)});
    }
    auto& tk = taktSBody(body);
    zaradVse(tk);
    auto ref = zarazeniPoTilech(tk);
    uint32_t sumaRef = 0;
    redukcePoParech(tk, ref, 1, sumaRef);
    redukujPolohou(tk);
    ASSERT_EQ(tk.Oblasti.size(), ref.size());
    EXPECT_EQ(tk.Suma_chanel_Red, sumaRef);
    for (size_t t = 0; t < ref.size(); ++t)
        for (int a = 0; a <= 100; ++a) {
            EXPECT_EQ(tk.Oblasti[t].N_Data[a], ref[t].N_Data[a]) << t << " " << a;
            EXPECT_EQ(tk.Oblasti[t].N_Data_Redukce[a], ref[t].N_Data_Redukce[a]) << t << " " << a;
        }
}

TEST(RecomputeTiles, TileLimitAndFarPositionsKeepPeaksOut) {
    // One peak per 100 mm cube: the tiles stop at the limit and the rest of the
    // peaks stay out of them (counted); a peak beyond 10 km is never filed.
    std::vector<std::pair<Position, uint8_t>> body;
    for (uint32_t i = 0; i < 25; ++i) body.push_back({{double(i % 5) * 100 + 50, double(i / 5) * 100 + 50, 50}, 10});
    body.push_back({{2.0e7, 0, 0}, 10});
    auto& tk = taktSBody(body);
    tk.Oblasti.clear();
    ZarazovacOblasti z(tk, 20);  // the program's limit is kMaxOblasti
    for (uint32_t i = 0; i < tk.Suma_chanel_All; ++i) z.zarad(i);
    EXPECT_EQ(tk.Oblasti.size(), 20u);
    EXPECT_EQ(tk.NON_Oblasti, 20u);
    EXPECT_EQ(z.mimo(), 5u);  // peaks 20..24; the far peak 25 is not counted, it has no place
    EXPECT_EQ(tk.Oblasti.back().N_Data[10], std::vector<uint32_t>{19});
}
