// Automatic locating on small point sets worked out by hand, and the merging against a
// plain all-pairs implementation of the pass-wise rule on random point sets.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <tuple>

#include "FreeAZamerUnit.h"
#include "errors.h"

namespace {

struct Bod {
    double x, y, z;
    uint8_t a;
};

// A takt whose data bounds are 0..100 mm on every axis (margins 0 by default).
Peak_Channels_rec takt(const std::vector<Bod>& body, float lo = 0, float hi = 100) {
    Peak_Channels_rec t;
    t.Suma_chanel_All = uint32_t(body.size());
    for (const Bod& b : body) {
        t.RE_Position.push_back({b.x, b.y, b.z});
        t.RE_Amplitude.push_back(b.a);
    }
    t.aMinX = t.aMinY = t.aMinZ = lo;
    t.aMaxX = t.aMaxY = t.aMaxZ = hi;
    t.Spoctena_Data = true;
    return t;
}

ParametryAZ param(int32_t start = 50, int32_t hlasit = 50, int32_t c = 5) {
    ParametryAZ p;
    p.startUroven = start;
    p.hlasitOd = hlasit;
    p.cX = p.cY = p.cZ = c;
    return p;
}

std::vector<uint32_t> indexyMaxim(const AZ_Indikace_Rec& r) {
    std::vector<uint32_t> v;
    for (const AZ_P_Amp_Rec& b : r.AZ_P_Amp) v.push_back(b.AZ_CB);
    return v;
}

}  // namespace

TEST(Locate, CellsOfAnAxis) {
    // 0..100 mm with 5 mm cells: 23 cells (0..22); 0 falls into cell 2, 100 into the last.
    EXPECT_EQ(bunkaAZ(0, 0, 5), 2);
    EXPECT_EQ(bunkaAZ(4.99, 0, 5), 2);
    EXPECT_EQ(bunkaAZ(5, 0, 5), 3);
    EXPECT_EQ(bunkaAZ(100, 0, 5), 22);
    EXPECT_EQ(bunkaAZ(-20, -20, 5), 2);
    // Two points of one level in one cell found one indication; in neighbouring cells two.
    std::vector<Indikace_1_Rec> l;
    ASSERT_TRUE(rustIndikaci(takt({{0, 50, 50, 60}, {4.9, 50, 50, 60}}), param(), l));
    EXPECT_EQ(l.size(), 1u);
    ASSERT_TRUE(rustIndikaci(takt({{0, 50, 50, 60}, {5, 50, 50, 60}}), param(), l));
    EXPECT_EQ(l.size(), 2u);
}

TEST(Locate, BoxEdgesRoundingToZeroHaveNoSign) {
    // Points at -0.4 and -0.2 mm round to zero: both edges of the box are +0, not -0
    // (a sign would show in texts as "-0").
    std::vector<Indikace_1_Rec> l;
    ASSERT_TRUE(rustIndikaci(takt({{-0.4, -0.2, -0.4, 60}, {-0.2, -0.4, -0.2, 60}}, -1, 100), param(), l));
    ASSERT_EQ(l.size(), 1u);
    for (const float v : {l[0].X1, l[0].X2, l[0].Y1, l[0].Y2, l[0].Z1, l[0].Z2}) {
        EXPECT_EQ(v, 0.0f);
        EXPECT_FALSE(std::signbit(v));
    }
}

TEST(Locate, NeighboursWithinTheCellSizeJoin) {
    struct Pripad {
        double x2;
        size_t indikaci;
    };
    // 5 mm apart: b.X1 - 5 = 0 <= a.X2 = 0, joined; 6 mm apart: 1 > 0, apart.
    for (const Pripad& c : {Pripad{5, 1}, Pripad{6, 2}, Pripad{100, 2}}) {
        Peak_Channels_rec t = takt({{0, 50, 50, 60}, {c.x2, 50, 50, 60}});
        ASSERT_TRUE(ZamerTakt(t, 45, param()));
        EXPECT_TRUE(t.AZ_Zamereno);
        EXPECT_EQ(t.AZ_N_Indikace, int(c.indikaci)) << c.x2;
        ASSERT_EQ(t.AZ_Indikace.size(), c.indikaci);
        if (c.indikaci == 1) {
            const AZ_Indikace_Rec& r = t.AZ_Indikace[0];
            EXPECT_EQ(r.AZ_X1, 0);
            EXPECT_EQ(r.AZ_X2, 5);
            EXPECT_EQ(indexyMaxim(r), (std::vector<uint32_t>{0, 1}));
            EXPECT_EQ(r.AZ_N_Amp, 2);
        }
    }
    // Farther than the cell size on one axis only (Y 6 mm apart) stays apart.
    Peak_Channels_rec t = takt({{0, 50, 50, 60}, {5, 56, 50, 60}});
    ASSERT_TRUE(ZamerTakt(t, 45, param()));
    EXPECT_EQ(t.AZ_N_Indikace, 2);
}

TEST(Locate, MaximumPointsOfGrowthAndJoins) {
    // Equal maxima: cell 5 (X 15, 16) founded first by point 0, cell 4 (X 10) by point 1;
    // the join keeps a's points (0, 2) then b's (1).
    {
        Peak_Channels_rec t = takt({{15, 50, 50, 80}, {10, 50, 50, 80}, {16, 50, 50, 80}});
        ASSERT_TRUE(ZamerTakt(t, 45, param()));
        ASSERT_EQ(t.AZ_Indikace.size(), 1u);
        const AZ_Indikace_Rec& r = t.AZ_Indikace[0];
        EXPECT_EQ(r.AZ_Amp, 80);
        EXPECT_EQ(indexyMaxim(r), (std::vector<uint32_t>{0, 2, 1}));
        EXPECT_EQ(r.AZ_N_Amp, 3);
        EXPECT_EQ(r.AZ_P_Amp[1].AZ_AX, 16.0f);
        EXPECT_EQ(r.AZ_X1, 10);
        EXPECT_EQ(r.AZ_X2, 16);
    }
    // Unequal maxima keep only the higher one's points: point 2 (90) raised the first
    // indication and became its only maximum point; a later point of 90 is appended.
    {
        Peak_Channels_rec t =
            takt({{10, 50, 50, 60}, {15, 50, 50, 60}, {11, 50, 50, 90}, {12, 50, 50, 70}, {13, 50, 50, 90}});
        ASSERT_TRUE(ZamerTakt(t, 45, param()));
        ASSERT_EQ(t.AZ_Indikace.size(), 1u);
        const AZ_Indikace_Rec& r = t.AZ_Indikace[0];
        EXPECT_EQ(r.AZ_Amp, 90);
        EXPECT_EQ(indexyMaxim(r), (std::vector<uint32_t>{2, 4}));
        EXPECT_EQ(r.AZ_X1, 10);
        EXPECT_EQ(r.AZ_X2, 15);
    }
    // b higher than a: founded at 60 (point 1) and at 90 (point 0); the union has 90 and
    // point 0 only.
    {
        Peak_Channels_rec t = takt({{10, 50, 50, 90}, {15, 50, 50, 60}});
        ASSERT_TRUE(ZamerTakt(t, 45, param()));
        ASSERT_EQ(t.AZ_Indikace.size(), 1u);
        EXPECT_EQ(indexyMaxim(t.AZ_Indikace[0]), (std::vector<uint32_t>{0}));
        EXPECT_EQ(t.AZ_Indikace[0].AZ_Amp, 90);
    }
}

TEST(Locate, JoinsRunInPassesAndKeepTheFirstMembersPlace) {
    // A chain 0, 5, 10, 15 in separate cells: the first pass joins (0,5) and (10,15), the
    // second joins the two pairs; a far point stays after them.
    Peak_Channels_rec t =
        takt({{0, 50, 50, 60}, {5, 50, 50, 60}, {10, 50, 50, 60}, {15, 50, 50, 60}, {80, 50, 50, 60}});
    std::vector<Indikace_1_Rec> l;
    ASSERT_TRUE(rustIndikaci(t, param(), l));
    ASSERT_EQ(l.size(), 5u);
    EXPECT_TRUE(slucovaciPruchod(l, 5, 5, 5));
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0].X1, 0);
    EXPECT_EQ(l[0].X2, 5);
    EXPECT_EQ(l[1].X1, 10);
    EXPECT_EQ(l[2].X1, 80);
    EXPECT_TRUE(slucovaciPruchod(l, 5, 5, 5));
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].X2, 15);
    EXPECT_FALSE(slucovaciPruchod(l, 5, 5, 5));
}

TEST(Locate, BoxesAreRoundedHalvesToEven) {
    // 2.5 -> 2 and 3.5 -> 4 (one cell: 2.5..3.5 lie in cell 2 of 0..100).
    Peak_Channels_rec t = takt({{2.5, 52.5, 50.5, 60}, {3.5, 53.5, 51.5, 60}});
    ASSERT_TRUE(ZamerTakt(t, 45, param()));
    ASSERT_EQ(t.AZ_Indikace.size(), 1u);
    const AZ_Indikace_Rec& r = t.AZ_Indikace[0];
    EXPECT_EQ(r.AZ_X1, 2);
    EXPECT_EQ(r.AZ_X2, 4);
    EXPECT_EQ(r.AZ_Y1, 52);
    EXPECT_EQ(r.AZ_Y2, 54);
    EXPECT_EQ(r.AZ_Z1, 50);
    EXPECT_EQ(r.AZ_Z2, 52);
}

TEST(Locate, AngleZeroCollapsesTheDepthOntoTheFirstMaximum) {
    const std::vector<Bod> body{{10, 50, 12, 70}, {10, 50, 10.4, 80}, {11, 50, 11, 80}};
    Peak_Channels_rec t = takt(body);
    ASSERT_TRUE(ZamerTakt(t, 0, param()));
    ASSERT_EQ(t.AZ_Indikace.size(), 1u);
    EXPECT_EQ(t.AZ_Indikace[0].AZ_Z1, 10.4f);
    EXPECT_EQ(t.AZ_Indikace[0].AZ_Z2, 10.4f);
    Peak_Channels_rec u = takt(body);
    ASSERT_TRUE(ZamerTakt(u, 45, param()));
    EXPECT_EQ(u.AZ_Indikace[0].AZ_Z1, 10);
    EXPECT_EQ(u.AZ_Indikace[0].AZ_Z2, 12);
}

TEST(Locate, LevelsAndVolumeFilterThePoints) {
    // Start level 50 takes 50 and up; reporting level 70 drops a lone 60 but keeps one
    // that joined a 90; a point beyond the volume (margins 10 -> 10..90) is left out, one
    // on the bound is taken.
    const std::vector<Bod> body{{20, 20, 20, 49}, {20, 40, 20, 60}, {50, 50, 50, 60},
                                {55, 50, 50, 90}, {90, 80, 80, 95}, {90.5, 20, 20, 99}};
    ParametryAZ p = param(50, 70);
    p.objem = {10, 10, 10, 10, 10, 10};
    Peak_Channels_rec t = takt(body);
    ASSERT_TRUE(ZamerTakt(t, 45, p));
    ASSERT_EQ(t.AZ_N_Indikace, 2);
    EXPECT_EQ(t.AZ_Indikace[0].AZ_Amp, 90);
    EXPECT_EQ(t.AZ_Indikace[0].AZ_X1, 50);
    EXPECT_EQ(t.AZ_Indikace[0].AZ_X2, 55);
    EXPECT_EQ(indexyMaxim(t.AZ_Indikace[1]), (std::vector<uint32_t>{4}));

    struct Prazdny {
        const char* proc;
        int32_t start;
        int32_t okraj;
    };
    for (const Prazdny& c : {Prazdny{"start above 100", 101, 0}, Prazdny{"margins beyond the data", 50, 60},
                             Prazdny{"no point at the start level", 100, 0}}) {
        ParametryAZ q = param(c.start, 0);
        q.objem.fill(c.okraj);
        Peak_Channels_rec e = takt(body);
        e.AZ_N_Indikace = 3;
        e.AZ_Indikace.resize(3);
        ASSERT_TRUE(ZamerTakt(e, 45, q)) << c.proc;
        EXPECT_TRUE(e.AZ_Zamereno) << c.proc;
        EXPECT_EQ(e.AZ_N_Indikace, 0) << c.proc;
        EXPECT_TRUE(e.AZ_Indikace.empty()) << c.proc;
    }
    // The data bounds hold the extreme positions narrowed to Single: 10.36 narrows to
    // 10.3599997, below the point, yet the point at the bound is taken.
    {
        Peak_Channels_rec u = takt({{10.36, 5, 5, 80}, {20, 5, 5, 80}});
        u.aMinX = 10.36f;
        u.aMaxX = 20;
        ASSERT_LT(double(u.aMinX), 10.36);
        Peak_Channels_rec o = takt({{10.36, 5, 5, 80}, {0, 5, 5, 80}});
        o.aMinX = 0;
        o.aMaxX = 10.36f;
        for (Peak_Channels_rec* x : {&u, &o}) {
            ASSERT_TRUE(ZamerTakt(*x, 45, param()));
            EXPECT_EQ(x->AZ_N_Indikace, 2);
        }
    }
    // A takt without points.
    Peak_Channels_rec e = takt({});
    ASSERT_TRUE(ZamerTakt(e, 45, param()));
    EXPECT_TRUE(e.AZ_Zamereno);
    EXPECT_EQ(e.AZ_N_Indikace, 0);
}

TEST(Locate, CellSizeUnderOneMillimetreIsRefused) {
    for (int osa = 0; osa < 3; ++osa) {
        ParametryAZ p = param();
        (osa == 0 ? p.cX : osa == 1 ? p.cY : p.cZ) = osa == 2 ? -3 : 0;
        Peak_Channels_rec t = takt({{10, 10, 10, 80}});
        EXPECT_THROW(ZamerTakt(t, 45, p), RefusedError);
        EXPECT_FALSE(t.AZ_Zamereno);
        try {
            ZamerTakt(t, 45, p);
        } catch (const RefusedError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("alespoň 1 mm"))) << e.message().toStdString();
        }
    }
}

TEST(Locate, PanelRowsByMaximumWithTheirIndex) {
    // Indications 0: 60 at 10..15 (centre 12.5 -> 12), 1: 75 at 70..73 (centre 71.5 -> 72),
    // 2: 90 at 40 (a single point, founded last at the highest level).
    Peak_Channels_rec t = takt({{10, 10, 10, 60}, {15, 10, 10, 60}, {40, 40, 40, 90}, {70, 70, 70, 75},
                                {73, 70, 70, 75}});
    ASSERT_TRUE(ZamerTakt(t, 45, param()));
    ASSERT_EQ(t.AZ_N_Indikace, 3);
    const std::vector<RadekAZ> r = radkyAZ(t, 1);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].TA_ID, 2);
    EXPECT_EQ(r[0].TA_Max, 90);
    EXPECT_EQ(r[0].TA_X, 40);
    EXPECT_EQ(r[1].TA_ID, 1);
    EXPECT_EQ(r[1].TA_X, 72);
    EXPECT_EQ(r[2].TA_ID, 0);
    EXPECT_EQ(r[2].TA_X, 12);
    EXPECT_EQ(r[2].TA_Max, 60);
    // dB of the level, to one decimal; another unit leaves the value empty.
    Urovne.dB[89] = -3.26f;
    Urovne.dB[74] = -7.04f;
    Urovne.dB[59] = -12.0f;
    const std::vector<RadekAZ> d = radkyAZ(t, 2);
    EXPECT_EQ(d[0].TA_Max, -3.3);
    EXPECT_EQ(d[1].TA_Max, -7.0);
    for (const RadekAZ& x : radkyAZ(t, 7)) EXPECT_FALSE(x.maMax);
}

// ---------------------------------------------------------------- plain rule

namespace {

// The growth and the pass-wise merging exactly as the rule reads: a map of cells, and
// every pair of working indications compared in every pass.
std::vector<Indikace_1_Rec> prostyRust(const Peak_Channels_rec& t, const ParametryAZ& p) {
    std::vector<Indikace_1_Rec> l;
    const float xlo = t.aMinX + p.objem[0], xhi = t.aMaxX - p.objem[1];
    const float ylo = t.aMinY + p.objem[2], yhi = t.aMaxY - p.objem[3];
    const float zlo = t.aMinZ + p.objem[4], zhi = t.aMaxZ - p.objem[5];
    std::map<std::tuple<long, long, long>, size_t> bunky;
    for (int L = p.startUroven; L <= 100; ++L)
        for (size_t j = 0; j < t.Suma_chanel_All; ++j) {
            if (t.RE_Amplitude[j] != L) continue;
            const Position& q = t.RE_Position[j];
            const float x = float(q.X), y = float(q.Y), z = float(q.Z);
            if (x < xlo || x > xhi || y < ylo || y > yhi || z < zlo || z > zhi) continue;
            // The cell index worked in extended precision throughout.
            const auto i = [](double v, float lo, int c) {
                return long(std::trunc(((long double)v - ((long double)lo - c)) / c));
            };
            const auto k = std::make_tuple(i(q.X, xlo, p.cX), i(q.Y, ylo, p.cY), i(q.Z, zlo, p.cZ));
            const P_Bodu_Rec b{uint32_t(j), float(q.X), float(q.Y), float(q.Z)};
            const auto it = bunky.find(k);
            if (it == bunky.end()) {
                Indikace_1_Rec n;
                n.Max_Amp = uint8_t(L);
                n.P_Bodu_Max = {b};
                n.X1 = n.X2 = float(std::nearbyint(q.X));
                n.Y1 = n.Y2 = float(std::nearbyint(q.Y));
                n.Z1 = n.Z2 = float(std::nearbyint(q.Z));
                bunky[k] = l.size();
                l.push_back(n);
                continue;
            }
            Indikace_1_Rec& n = l[it->second];
            if (L > n.Max_Amp) {
                n.Max_Amp = uint8_t(L);
                n.P_Bodu_Max = {b};
            } else if (L == n.Max_Amp) {
                n.P_Bodu_Max.push_back(b);
            }
            if (q.X > n.X2) n.X2 = float(std::nearbyint(q.X));
            if (q.X < n.X1) n.X1 = float(std::nearbyint(q.X));
            if (q.Y > n.Y2) n.Y2 = float(std::nearbyint(q.Y));
            if (q.Y < n.Y1) n.Y1 = float(std::nearbyint(q.Y));
            if (q.Z > n.Z2) n.Z2 = float(std::nearbyint(q.Z));
            if (q.Z < n.Z1) n.Z1 = float(std::nearbyint(q.Z));
        }
    return l;
}

bool prostyPruchod(std::vector<Indikace_1_Rec>& l, int cX, int cY, int cZ) {
    std::vector<bool> volny(l.size(), true);
    std::vector<Indikace_1_Rec> nova;
    bool spojeno = false;
    for (size_t a = 0; a < l.size(); ++a) {
        for (size_t b = 0; b < l.size(); ++b) {
            const Indikace_1_Rec &A = l[a], &B = l[b];
            if (!volny[a] || !volny[b] || a == b) continue;
            if (B.X1 - cX <= A.X2 && B.X2 + cX >= A.X1 && B.Y1 - cY <= A.Y2 && B.Y2 + cY >= A.Y1 &&
                B.Z1 - cZ <= A.Z2 && B.Z2 + cZ >= A.Z1) {
                Indikace_1_Rec u;
                u.Max_Amp = std::max(A.Max_Amp, B.Max_Amp);
                if (A.Max_Amp >= B.Max_Amp) u.P_Bodu_Max = A.P_Bodu_Max;
                if (B.Max_Amp >= A.Max_Amp)
                    u.P_Bodu_Max.insert(u.P_Bodu_Max.end(), B.P_Bodu_Max.begin(), B.P_Bodu_Max.end());
                u.X1 = std::min(A.X1, B.X1), u.X2 = std::max(A.X2, B.X2);
                u.Y1 = std::min(A.Y1, B.Y1), u.Y2 = std::max(A.Y2, B.Y2);
                u.Z1 = std::min(A.Z1, B.Z1), u.Z2 = std::max(A.Z2, B.Z2);
                nova.push_back(u);
                volny[a] = volny[b] = false;
                spojeno = true;
            }
        }
        if (volny[a]) {
            nova.push_back(l[a]);
            volny[a] = false;
        }
    }
    l = nova;
    return spojeno;
}

void porovnej(const std::vector<Indikace_1_Rec>& a, const std::vector<Indikace_1_Rec>& b, const std::string& kde) {
    ASSERT_EQ(a.size(), b.size()) << kde;
    for (size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i].Max_Amp, b[i].Max_Amp) << kde << " #" << i;
        ASSERT_EQ(a[i].P_Bodu_Max.size(), b[i].P_Bodu_Max.size()) << kde << " #" << i;
        for (size_t k = 0; k < a[i].P_Bodu_Max.size(); ++k) {
            ASSERT_EQ(a[i].P_Bodu_Max[k].C, b[i].P_Bodu_Max[k].C) << kde << " #" << i;
            ASSERT_EQ(a[i].P_Bodu_Max[k].X, b[i].P_Bodu_Max[k].X) << kde << " #" << i;
        }
        ASSERT_EQ(std::tie(a[i].X1, a[i].X2, a[i].Y1, a[i].Y2, a[i].Z1, a[i].Z2),
                  std::tie(b[i].X1, b[i].X2, b[i].Y1, b[i].Y2, b[i].Z1, b[i].Z2))
            << kde << " #" << i;
    }
}

}  // namespace

TEST(Locate, MergingMatchesThePlainPassWiseRule) {
    struct Sada {
        int bodu, shluku;
        double sirka;  // of a cluster, mm
        int cX, cY, cZ;
        int od = 40, urovni = 61;  // the lowest amplitude and how many follow it
        bool cary = false;         // clusters drawn as straight strokes through their centre
    };
    // Scattered points, tight clusters, wide overlapping clusters and 1 mm cells; the
    // last sets hold only two or three amplitudes, so that many indications share
    // their maximum, in small groups and in groups of well over thirty. Crossing strokes
    // make groups many times wider than the reach that touch one another.
    const Sada sady[] = {{300, 0, 0, 5, 6, 2},      {600, 20, 3, 5, 6, 2},      {800, 8, 12, 4, 4, 3},
                         {500, 30, 2, 1, 1, 1},     {400, 5, 25, 10, 3, 7},     {900, 12, 6, 2, 2, 2, 60, 3},
                         {1500, 2, 40, 1, 1, 1, 60, 2}, {1200, 4, 30, 3, 2, 1, 60, 2}, {900, 8, 35, 1, 1, 1, 40, 61, true},
                         {1200, 12, 40, 2, 2, 1, 60, 3, true}};
    int sloucenych = 0;
    for (int seed = 1; seed <= 6; ++seed)
        for (const Sada& s : sady) {
            std::mt19937 rng(uint32_t(seed * 100 + s.bodu));
            std::uniform_real_distribution<double> u(-10, 110), n(-1, 1);
            std::vector<Position> stredy;
            std::vector<Position> smery;
            for (int i = 0; i < s.shluku; ++i) {
                stredy.push_back({u(rng), u(rng), u(rng)});
                const Position d{n(rng), n(rng), n(rng)};
                const double l = std::max(std::sqrt(d.X * d.X + d.Y * d.Y + d.Z * d.Z), 1e-3);
                smery.push_back({d.X / l, d.Y / l, d.Z / l});
            }
            std::vector<Bod> body;
            for (int i = 0; i < s.bodu; ++i) {
                const uint8_t a = uint8_t(s.od + rng() % s.urovni);
                if (!stredy.empty() && rng() % 4 != 0) {
                    const size_t k = rng() % stredy.size();
                    const Position& c = stredy[k];
                    if (s.cary) {
                        const double t = n(rng) * s.sirka;
                        const Position& d = smery[k];
                        body.push_back({c.X + d.X * t + n(rng) * 0.3, c.Y + d.Y * t + n(rng) * 0.3,
                                        c.Z + d.Z * t + n(rng) * 0.3, a});
                    } else {
                        body.push_back({c.X + n(rng) * s.sirka, c.Y + n(rng) * s.sirka, c.Z + n(rng) * s.sirka, a});
                    }
                } else {
                    body.push_back({u(rng), u(rng), u(rng), a});
                }
            }
            Peak_Channels_rec t = takt(body, 0, 100);
            ParametryAZ p = param(50, 0);
            p.cX = s.cX, p.cY = s.cY, p.cZ = s.cZ;
            p.objem = {2, 3, 0, 1, 4, 0};
            const std::string kde = "seed " + std::to_string(seed) + " bodu " + std::to_string(s.bodu);

            std::vector<Indikace_1_Rec> moje = prostyRust(t, p), jejich;
            ASSERT_TRUE(rustIndikaci(t, p, jejich));
            porovnej(jejich, moje, kde + " growth");
            for (int pruchod = 0;; ++pruchod) {
                const bool m = prostyPruchod(moje, p.cX, p.cY, p.cZ);
                const bool j = slucovaciPruchod(jejich, p.cX, p.cY, p.cZ);
                ASSERT_EQ(j, m) << kde << " pass " << pruchod;
                porovnej(jejich, moje, kde + " pass " + std::to_string(pruchod));
                if (!m) break;
                ++sloucenych;
            }
            // The whole run (which looks again only at what the previous pass changed)
            // reports the same list in the same order.
            ASSERT_TRUE(ZamerTakt(t, 30, p));
            ASSERT_EQ(t.AZ_Indikace.size(), moje.size()) << kde;
            for (size_t i = 0; i < moje.size(); ++i) {
                const AZ_Indikace_Rec& r = t.AZ_Indikace[i];
                ASSERT_EQ(r.AZ_Amp, moje[i].Max_Amp) << kde;
                ASSERT_EQ(r.AZ_N_Amp, moje[i].P_Bodu_Max.size()) << kde;
                for (size_t k = 0; k < r.AZ_P_Amp.size(); ++k) ASSERT_EQ(r.AZ_P_Amp[k].AZ_CB, moje[i].P_Bodu_Max[k].C) << kde;
                ASSERT_EQ(std::tie(r.AZ_X1, r.AZ_X2, r.AZ_Y1, r.AZ_Y2, r.AZ_Z1, r.AZ_Z2),
                          std::tie(moje[i].X1, moje[i].X2, moje[i].Y1, moje[i].Y2, moje[i].Z1, moje[i].Z2))
                    << kde;
            }
        }
    EXPECT_GT(sloucenych, 30);  // the sets do exercise the merging
}

TEST(Locate, CellKeysInVectorsMatchThePlainWay) {
    // Coordinates on cell borders and a hair either side of them, on half millimetres
    // (rounding ties), whole millimetres at and beyond the volume's edges: the growth
    // worked point by point, four and eight points at a time all match the plain
    // implementation. Points that are not numbers are then dropped alike by every way.
    const int nejvyse = int(nastavVektoryAZ(VektoryAZ::AVX512));
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(-5, 105);
    const auto souradnice = [&](double lo, int c) {
        const double hranice = lo + c * double(rng() % 22);
        switch (rng() % 8) {
            case 0:
            case 1: return hranice;
            case 2: return hranice + (rng() % 2 ? 1e-7 : -1e-7);
            case 3: {
                double v = hranice;  // a few units in the last place off the border
                for (int k = int(rng() % 4); k >= 0; --k) v = std::nextafter(v, rng() % 2 ? HUGE_VAL : -HUGE_VAL);
                return v;
            }
            case 4: return double(rng() % 100) + 0.5;
            case 5: return lo - 3 + double(rng() % 110);
            default: return u(rng);
        }
    };
    ParametryAZ p = param(50, 0);
    p.cX = 5, p.cY = 6, p.cZ = 2;
    p.objem = {2, 3, 0, 1, 4, 0};  // X 1.3..96.3, Y -0.7..98.3, Z 3.3..99.3
    const float lo = -0.7f, hi = 99.3f;
    std::vector<Bod> body;
    for (int i = 0; i < 2003; ++i)  // not a whole number of groups of four
        body.push_back({souradnice(double(lo + 2), 5), souradnice(double(lo), 6), souradnice(double(lo + 4), 2),
                        uint8_t(40 + rng() % 61)});
    const Peak_Channels_rec t = takt(body, lo, hi);
    const std::vector<Indikace_1_Rec> moje = prostyRust(t, p);
    ASSERT_GT(moje.size(), 100u);
    const char* const jak[] = {"one at a time", "four at a time", "eight at a time"};
    std::vector<Indikace_1_Rec> vysledky[3];
    for (int v = 0; v <= nejvyse; ++v) {
        nastavVektoryAZ(VektoryAZ(v));
        ASSERT_TRUE(rustIndikaci(t, p, vysledky[v]));
        porovnej(vysledky[v], moje, jak[v]);
    }

    const double nic[] = {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e300};
    for (int i = 0; i < 200; ++i) {
        Bod& b = body[rng() % body.size()];
        (rng() % 2 ? b.x : rng() % 2 ? b.y : b.z) = nic[rng() % 4];
    }
    const Peak_Channels_rec s = takt(body, lo, hi);
    for (int v = 0; v <= nejvyse; ++v) {
        nastavVektoryAZ(VektoryAZ(v));
        ASSERT_TRUE(rustIndikaci(s, p, vysledky[v]));
    }
    nastavVektoryAZ(VektoryAZ::AVX512);
    EXPECT_LT(vysledky[0].size(), moje.size());
    for (int v = 1; v <= nejvyse; ++v) porovnej(vysledky[v], vysledky[0], std::string("not numbers, ") + jak[v]);
    if (nejvyse < int(VektoryAZ::AVX512))
        GTEST_SKIP() << "this processor lacks " << (nejvyse ? "AVX-512" : "AVX2 and AVX-512")
                     << ": the ways it lacks were not compared";
}

TEST(Locate, StrongPointsPickedAlikeWholeGroupsOrOneByOne) {
    // Amplitudes on both sides of the start level and of 100, up to 255, over more than
    // one batch and a tail that fills no group of 32 or 64: every way of picking the
    // strong points gives the plain rule's indications, and so do small takts that fill
    // no group at all.
    const int nejvyse = int(nastavVektoryAZ(VektoryAZ::AVX512));
    const char* const jak[] = {"one by one, ", "groups of 32, ", "groups of 64, "};
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(0, 100);
    const uint8_t urovne[] = {0, 1, 56, 57, 58, 99, 100, 101, 128, 200, 255};
    const ParametryAZ p = param(57, 0);
    for (const size_t pocet : {size_t(5), size_t(31), size_t(2 * 2048 + 45)}) {
        std::vector<Bod> body;
        for (size_t i = 0; i < pocet; ++i) body.push_back({u(rng), u(rng), u(rng), urovne[rng() % std::size(urovne)]});
        const Peak_Channels_rec t = takt(body);
        const std::vector<Indikace_1_Rec> moje = prostyRust(t, p);
        if (pocet > 100) {
            ASSERT_GT(moje.size(), 50u);
        }
        for (int v = 0; v <= nejvyse; ++v) {
            nastavVektoryAZ(VektoryAZ(v));
            std::vector<Indikace_1_Rec> jejich;
            ASSERT_TRUE(rustIndikaci(t, p, jejich));
            porovnej(jejich, moje, jak[v] + std::to_string(pocet) + " points");
        }
    }
    nastavVektoryAZ(VektoryAZ::AVX512);
    if (nejvyse < int(VektoryAZ::AVX512)) GTEST_SKIP() << "this processor lacks AVX-512: not every way was compared";
}
