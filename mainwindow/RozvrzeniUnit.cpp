/*
 * Computes pixel sizes, rectangles, scale ticks and view ranges for the scan view without touching
 * a widget. The layout, tick and label functions work from their arguments alone, while
 * NastavViewport and the two view commands write into the view record they are given.
 * VytvorTabulkyUrovni instead looks up the current data set itself and groups the levels held in
 * Urovne. Split share and default zoom are read from Nastaveni on each call.
 */
#include "RozvrzeniUnit.h"

#include <algorithm>
#include <cmath>

#include "NavigaceUnit.h"
#include "model/CteNastaveniUnit.h"
#include "model/PocitejDataUnit.h"
#include "model/TypyUnit.h"
#include "model/numeric.h"

void NastavViewport(Window_Data_Rec& w, int typ, int Wp, int Hp) {
    auto& v = w.Viewport;
    auto R = [](long double x) { return num::Round<int32_t>(x); };
    switch (typ) {
        case 1: {
            // Podil_Z is the percentage of the usable width that goes to window 2. Wp 1090 with a
            // share of 30 gives Dw 300 and Cw 700; taking Cw by subtraction keeps the sum at Wp -
            // 90 whatever the rounding did.
            const int32_t Dw = R(((long double)Wp - 90) * Nastaveni.Podil_Z / 100);
            const int32_t Cw = Wp - 90 - Dw;
            v[2][0] = Dw;
            v[0][0] = Cw;
            v[1][0] = Cw;
            v[1][1] = Dw;
            v[0][1] = Hp - 90 - Dw;
            v[2][1] = v[0][1];
            break;
        }
        case 2: v[1] = {Wp - 70, Hp - 70}; break;
        case 3:
        case 5: v[0] = {Wp - 70, Hp - 70}; break;
        case 4: v[2] = {Wp - 70, Hp - 70}; break;
        default: break;
    }
}

RozlozeniPlochy spoctiRozlozeni(int W, int Hokna, int Hd, int Hs, const std::array<bool, 18>& panely) {
    RozlozeniPlochy r;
    const int H = Hokna - (Hd + Hs + 29);
    const bool A = panely[9], I = panely[10], R = panely[11], Z = panely[12];
    if (A || I || R || Z) {
        r.sloupec = true;
        r.stranky = R || Z;
        int left = 0, width = 0;
        if ((A && I) || R || Z) {
            left = W - 187, width = 180;
        } else if (A) {
            left = W - 87, width = 80;
        } else {
            left = W - 107, width = 100;
        }
        r.L = QRect(left, Hd + 1, width, H);
        if (A) {
            r.amplituda = true;
            r.A = QRect(0, 0, ((R || Z) && !I) ? 180 : 80, (R || Z) ? 400 : H);
        }
        if (I) {
            r.informace = true;
            r.I = QRect(A ? 80 : 0, 0, ((R || Z) && !A) ? 180 : 100, (R || Z) ? 400 : H);
        }
        if (R || Z) r.P = (A || I) ? QRect(0, 400, 180, H - 400) : QRect(0, 0, 180, H);
    }
    const int sirkaL = r.sloupec ? r.L.width() : 0;
    bool nastroj = false;
    for (int i = 13; i <= 17; ++i) nastroj = nastroj || panely[size_t(i)];
    if (nastroj) {
        r.lista = true;
        r.T = QRect(0, Hd + 1, r.sloupec ? W - sirkaL - 8 : W - 8, 40);
        int m = 0;
        // m counts only the buttons shown, so they close up: with flags 13 and 15 set, the buttons
        // stand at x 20 and 160.
        for (size_t i = 0; i < 5; ++i)
            if (panely[13 + i]) {
                r.tlacitko[i] = true;
                r.tlacitka[i] = QRect(20 + 140 * m, 5, 130, 30);
                ++m;
            }
    }
    const int sirka = r.sloupec ? W - sirkaL - 8 : W - 8;
    // The bar takes 41 pixels from the top of the container and from its height, so the bottom
    // edge stays at Hd + 1 + H in both cases.
    if (r.lista)
        r.kontejner = QRect(0, Hd + r.T.height() + 2, sirka, H - r.T.height() - 1);
    else
        r.kontejner = QRect(0, Hd + 1, sirka, H);
    return r;
}

TickyStupnice spoctiTicky(float MIN, float MAX, int32_t P, float start, float end) {
    TickyStupnice t;
    if (P <= 0 || !std::isfinite(MIN) || !std::isfinite(MAX) || !std::isfinite(start) || !std::isfinite(end))
        return t;
    t.f = float(std::fabs((long double)MAX - MIN) / P);
    if (!std::isfinite(t.f)) return t;
    // The units per pixel are cut to tenths and raised by one tenth, so g exceeds f and a step
    // spans at least about 100 pixels. A range of 0 to 1000 over 800 pixels gives f 1.25, g 1.3
    // and a step of 130, which is 104 pixels. An empty range still gets g 0.1, hence a step of 10.
    t.g = float((num::Trunc<int64_t>(10.0L * t.f) + 1) / 10.0L);
    t.krok = float(100.0L * t.g);
    if (!std::isfinite(t.krok) || t.krok <= 0) return t;
    t.n = num::Round<int64_t>(std::fabs((long double)end - start) / t.krok);
    t.platne = true;
    // Only the ticks that fall into the pane, or whose label can reach into it, are
    // walked: a long takt seen closely has millions of ticks, nearly all cut away.
    const long double lo = std::min(MIN, MAX), hi = std::max(MIN, MAX);
    const long double okraj = 30.0L * t.g + t.krok;
    const long double a = std::floor((lo - okraj - start) / t.krok);
    const long double b = std::ceil((hi + okraj - start) / t.krok);
    // Clamping to 0..n can leave i1 below i0 when the pane lies wholly outside the labelled range;
    // a loop from i0 to i1 then draws nothing.
    t.i0 = std::max<int64_t>(0, num::Round<int64_t>(a));
    t.i1 = std::min<int64_t>(t.n, num::Round<int64_t>(b));
    return t;
}

int posunPopiskuVodorovne(int64_t w) {
    if (w >= -99 && w <= 99) return 7;
    return w >= 100 ? 13 : 20;
}

int posunPopiskuSvisle(int64_t w) {
    if (w >= 1000) return 3;
    if (w >= 100) return 8;
    if (w >= 10) return 13;
    if (w >= 0) return 19;
    if (w >= -9) return 16;
    if (w >= -99) return 10;
    if (w >= -999) return 5;
    return 0;
}

void VytvorTabulkyUrovni() {
    if (VM_Data.empty()) return;
    Window_Data_Rec& w = aktualniVM().Offset1;
    if (!w.Data) return;
    auto skupiny = [](const std::array<float, 100>& hodnoty, uint8_t& N, std::vector<uint8_t>& NAm,
                      std::vector<float>& A, std::vector<std::vector<uint8_t>>& AAm) {
        N = 0;
        NAm.clear();
        A.clear();
        AAm.clear();
        // Groups equal values in order of first appearance, with entry j of A, NAm and AAm
        // describing one group. Levels are numbered from 1: if the first three values are 6, 6, 3,
        // the groups begin as 6 with levels 1 and 2, then 3 with level 3. The comparison is exact,
        // without tolerance.
        for (int i = 1; i <= 100; ++i) {
            const float v = hodnoty[size_t(i - 1)];
            bool nalezeno = false;
            for (size_t j = 0; j < A.size(); ++j)
                if (A[j] == v) {
                    ++NAm[j];
                    AAm[j].push_back(uint8_t(i));
                    nalezeno = true;
                }
            if (!nalezeno) {
                ++N;
                A.push_back(v);
                NAm.push_back(1);
                AAm.push_back({uint8_t(i)});
            }
        }
    };
    skupiny(Urovne.dB, w.N_Pole_dB, w.N_Pole_Am_dB, w.A_Pole_dB, w.A_Pole_Am_dB);
    skupiny(Urovne.Dn, w.N_Pole_Dn, w.N_Pole_Am_Dn, w.A_Pole_Dn, w.A_Pole_Am_Dn);
}

namespace {
bool maPohled(const VM_Rec& vm) {
    return vm.Offset1.Data && vm.Offset4.Data && vm.Offset8 && vm.Offset8->Data && vm.Offset1.Channel_Show >= 0;
}
}  // namespace

bool zoom100(VM_Rec& vm, int typ) {
    if (!maPohled(vm)) return false;
    Window_Data_Rec& w = vm.Offset1;
    w.ZoomH = Nastaveni.Vychozi_Zoom;
    const auto& tks = vm.Offset8->Peak_Channels;
    vycentrujPohledSDaty(w, typ, size_t(w.Channel_Show) < tks.size() ? &tks[size_t(w.Channel_Show)] : nullptr);
    return true;
}

bool zacatekSkenu(VM_Rec& vm, int typ) {
    if (!maPohled(vm)) return false;
    Window_Data_Rec& w = vm.Offset1;
    if (typ >= 1 && typ <= 3) {
        // The width must be read before MINX is overwritten, because the command moves the window
        // and keeps its extent: 200..500 with a scan start of 10 becomes 10..310.
        const long double sirka = std::fabs((long double)w.MAXX - w.MINX);
        const long double sx = vm.Offset8->Scan_start_x;
        w.MINX = float(num::Round<int64_t>(sx));
        w.MAXX = float(num::Round<int64_t>(sx + sirka));
    } else if (typ == 4) {
        const auto& tks = vm.Offset8->Peak_Channels;
        if (size_t(w.Channel_Show) >= tks.size()) return false;
        const long double sirka = std::fabs((long double)w.MAXZ - w.MINZ);
        const long double az = tks[size_t(w.Channel_Show)].aMinZ;
        w.MINZ = float(num::Round<int64_t>(az));
        w.MAXZ = float(num::Round<int64_t>(az + sirka));
    }
    return true;
}
