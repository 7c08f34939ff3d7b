/*
 * Turns mouse, wheel and key input over the data view into changes of the current VM's view box
 * (MINX .. MAXZ), zoom and minimum amplitude, and translates Qt keys to the key codes the settings
 * store. The input handlers first ask pohledPrijimaVstup, note the position in Poloha_Mysi and
 * then choose an action by the functions set in Nastaveni. A press sets mode flags in Ovladani_1
 * that the following moves and the release depend on. Positions are matched against the windows of
 * oknaRozlozeni, whose y counts from the bottom of the panel.
 */
#include "NavigaceUnit.h"

#include <Qt>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "CasovaceUnit.h"
#include "OknoGLUnit.h"
#include "model/CteNastaveniUnit.h"
#include "model/GeneraceBodu.h"
#include "model/TypyUnit.h"
#include "model/numeric.h"

// Dolu, Tah and Nahoru hold panel pixels as the events give them; Mys_X and Mys_Y hold the cursor
// with y counted from the bottom, as the windows need it.
Poloha_Mysi_Rec Poloha_Mysi;
// An empty entry is skipped. MouseDown and MouseMove are indexed by the tool numbers of
// nastrojCeka.
Sluzby_Nastroju_Rec SluzbyNastroju;

namespace {

void zavolejNastroj(const std::function<void()>& f) {
    if (f) f();
}

// The reference points into the current VM, so code that lets events run has to fetch it again
// afterwards.
Window_Data_Rec& pohled() { return aktualniVM().Offset1; }
int typ() { return Nastaveni.Typ_Zobrazeni; }

// The shown takt, or null.
const Peak_Channels_rec* zobrazenyTakt() {
    // The empty list is tested before aktualniVM is asked. A missing Offset8 or a Channel_Show
    // outside the vector also gives null, and the pointer returned points into that vector.
    if (VM_Data.empty()) return nullptr;
    const VM_Rec& vm = aktualniVM();
    const int c = vm.Offset1.Channel_Show;
    if (!vm.Offset8 || c < 0 || size_t(c) >= vm.Offset8->Peak_Channels.size()) return nullptr;
    return &vm.Offset8->Peak_Channels[size_t(c)];
}

}  // namespace

// ---------------------------------------------------------------- mode resets

void NulujRezimPohyb() {
    // L and P tell which button drags; C, B and D tell which window the drag is bound to.
    auto& o = Ovladani_1;
    o.Pohyb_L = o.Pohyb_P = o.Pohyb_C = o.Pohyb_B = o.Pohyb_D = false;
}

void NulujRezimAmplituda() { Ovladani_1.Amplituda_L = Ovladani_1.Amplituda_P = false; }

void NulujRezimPlynulyZoom() { Ovladani_1.Zoom_L = Ovladani_1.Zoom_P = false; }

void NulujRezimSkokovyZoom() {
    auto& o = Ovladani_1;
    o.Skok_L = o.Skok_P = o.Skok_Umisten = o.Skok_Tah = o.Skok_Posun = o.Skok_Znacka = o.Skok_Potvrzeni =
        o.Skok_C = o.Skok_B = o.Skok_D = false;
    // The corners are cleared along with the flags, so no old box remains behind a cleared mode.
    o.Skok_SX1 = o.Skok_SY1 = o.Skok_SZ1 = o.Skok_SX2 = o.Skok_SY2 = o.Skok_SZ2 = 0;
}

void NulujVsechnyRezimy() {
    NulujRezimPohyb();
    NulujRezimAmplituda();
    NulujRezimPlynulyZoom();
    NulujRezimSkokovyZoom();
}

// ---------------------------------------------------------------- windows

bool OknoPohledu::obsahuje(float x, float y) const {
    // An empty window contains nothing, and this also protects the conversions: callers that test
    // obsahuje first never divide by a zero width or height. The edges count as inside.
    if (w <= 0 || h <= 0) return false;
    return x >= x0 && x <= x0 + w && y >= y0 && y <= y0 + h;
}

std::vector<OknoPohledu> oknaRozlozeni(int t, const Window_Data_Rec& w) {
    const auto& v = w.Viewport;
    const int Cw = v[0][0], Ch = v[0][1], Bw = v[1][0], Bh = v[1][1], Dw = v[2][0], Dh = v[2][1];
    // Windows start 53 px from the left and 23 px from the bottom, with 20 px between them in
    // layout 1. With Cw = 400 and Ch = 300, window 2 starts at y = 343 and window 3 at x = 473.
    // The last field is the axis the window does not show.
    const OknoPohledu C{1, 53, 23, Cw, Ch, Osa::X, Osa::Y, Osa::Z};
    switch (t) {
        case 1:
            return {C, {2, 53, Ch + 43, Bw, Bh, Osa::X, Osa::Z, Osa::Y}, {3, Cw + 73, 23, Dw, Dh, Osa::Z, Osa::Y, Osa::X}};
        case 2: return {{2, 53, 23, Bw, Bh, Osa::X, Osa::Z, Osa::Y}};
        case 3: return {C};
        case 4: return {{3, 53, 23, Dw, Dh, Osa::Z, Osa::Y, Osa::X}};
        default: return {};
    }
}

std::optional<OknoPohledu> oknoPodKurzorem(int t, const Window_Data_Rec& w, float x, float y) {
    for (const auto& o : oknaRozlozeni(t, w))
        if (o.obsahuje(x, y)) return o;
    return std::nullopt;
}

float& minOsy(Window_Data_Rec& w, Osa o) { return o == Osa::X ? w.MINX : o == Osa::Y ? w.MINY : w.MINZ; }
float& maxOsy(Window_Data_Rec& w, Osa o) { return o == Osa::X ? w.MAXX : o == Osa::Y ? w.MAXY : w.MAXZ; }
float minOsy(const Window_Data_Rec& w, Osa o) { return o == Osa::X ? w.MINX : o == Osa::Y ? w.MINY : w.MINZ; }
float maxOsy(const Window_Data_Rec& w, Osa o) { return o == Osa::X ? w.MAXX : o == Osa::Y ? w.MAXY : w.MAXZ; }

// Linear from the left edge, which is the axis minimum. With a box of 100 .. 500, x0 = 53 and w =
// 400, x = 253 gives 300. The width must not be zero.
long double naVodorovnou(const OknoPohledu& o, const Window_Data_Rec& w, float x) {
    const long double mn = minOsy(w, o.vodorovna), mx = maxOsy(w, o.vodorovna);
    return mn + ((long double)x - o.x0) * std::fabs(mx - mn) / o.w;
}

// The bottom edge is the axis maximum and values fall upwards: for a box of 0 .. 300 with y0 = 23
// and h = 300, y = 23 gives 300 and y = 323 gives 0. The height must not be zero.
long double naSvislou(const OknoPohledu& o, const Window_Data_Rec& w, float y) {
    const long double mn = minOsy(w, o.svisla), mx = maxOsy(w, o.svisla);
    return mx - ((long double)y - o.y0) * std::fabs(mx - mn) / o.h;
}

// The inverse of naVodorovnou; an axis without extent maps to the left edge instead of dividing by
// zero.
long double zVodorovne(const OknoPohledu& o, const Window_Data_Rec& w, long double v) {
    const long double mn = minOsy(w, o.vodorovna), mx = maxOsy(w, o.vodorovna);
    const long double span = std::fabs(mx - mn);
    return span > 0 ? o.x0 + (v - mn) * o.w / span : o.x0;
}

// The inverse of naSvislou, so a larger value gives a smaller y; an axis without extent maps to
// the bottom edge.
long double zeSvisle(const OknoPohledu& o, const Window_Data_Rec& w, long double v) {
    const long double mn = minOsy(w, o.svisla), mx = maxOsy(w, o.svisla);
    const long double span = std::fabs(mx - mn);
    return span > 0 ? o.y0 + (mx - v) * o.h / span : o.y0;
}

// Gives the pixels along X, Y and Z. Layout 1 takes X from window 1, Y from the height of window 3
// and Z from the height of window 2. An axis the layout does not show gets 0, which vycentrujOsu
// leaves alone.
std::array<int32_t, 3> pixelyOsProCentrovani(int t, const Window_Data_Rec& w) {
    const auto& v = w.Viewport;
    switch (t) {
        case 1: return {v[0][0], v[2][1], v[1][1]};
        case 2: return {v[1][0], 0, v[1][1]};
        case 3: return {v[0][0], v[0][1], 0};
        case 4: return {0, v[2][1], v[2][0]};
        default: return {0, 0, 0};
    }
}

void vycentrujOsu(float& mn, float& mx, int32_t p, float zoom) {
    // A window smaller than the margins has no pixels: its axis is kept rather than turned
    // inside out.
    if (p <= 0) return;
    // Half of what the span has too much, taken off at both ends so that the centre stays and the
    // span becomes p * zoom. For 0 .. 400 and p = 200, zoom 1 gives d = 100 and 100 .. 300; zoom 3
    // gives d = -100 and -100 .. 500.
    const long double d = (std::fabs((long double)mx - mn) - (long double)p * zoom) / 2;
    const float a = float(mn + d), b = float(mx - d);
    // A span past the float range (a zoom from a damaged speed setting) keeps the axis.
    if (!std::isfinite(a) || !std::isfinite(b)) return;
    mn = a;
    mx = b;
}

void vycentrujPohled(Window_Data_Rec& w, int t) {
    const auto p = pixelyOsProCentrovani(t, w);
    if (t < 1 || t > 4) return;
    // The hidden axis keeps its range: X in layout 4, Y in layout 2 and Z in layout 3.
    if (t != 4) vycentrujOsu(w.MINX, w.MAXX, p[0], w.ZoomH);
    if (t != 2) vycentrujOsu(w.MINY, w.MAXY, p[1], w.ZoomH);
    if (t != 3) vycentrujOsu(w.MINZ, w.MAXZ, p[2], w.ZoomH);
}

// Shifts the new span by the least amount that brings the data seen in the old range back into it.
// Old 0 .. 100, data 5 .. 30 and new 25 .. 75 give a shift of -20 and the span 5 .. 55; the
// length, and with it the zoom, stays.
void drzDataVOse(float& mn, float& mx, float puvMin, float puvMax, float aMin, float aMax) {
    const long double lo = std::max(puvMin, aMin), hi = std::min(puvMax, aMax);
    if (!(lo <= hi)) return;  // no data in the old range (or bounds not numbers)
    if (hi - lo > (long double)mx - mn) return;  // the new span cannot hold it: keep the centre
    long double posun = 0;
    if (mn > lo)
        posun = lo - mn;
    else if (mx < hi)
        posun = hi - mx;
    else
        return;
    mn = float(mn + posun);
    mx = float(mx + posun);
}

void vycentrujPohledSDaty(Window_Data_Rec& w, int t, const Peak_Channels_rec* tk) {
    // The old bounds are copied first because the centring overwrites them and drzDataVOse needs
    // both.
    const float x0 = w.MINX, x1 = w.MAXX, y0 = w.MINY, y1 = w.MAXY, z0 = w.MINZ, z1 = w.MAXZ;
    vycentrujPohled(w, t);
    // In the three-window layout each window cuts the points by the axis it does not show
    // (C by depth, B by Y, D by X). A zoom about the centre of a box that was laid out from
    // the scan start and the surface walks the near edges through the data, and the points
    // would vanish from a window whose scales give no reason. So the part of the shown
    // takt that lay in the box stays in it while the new span can hold it.
    if (t != 1 || !tk || !tk->Spoctena_Data) return;
    drzDataVOse(w.MINX, w.MAXX, x0, x1, tk->aMinX, tk->aMaxX);
    drzDataVOse(w.MINY, w.MAXY, y0, y1, tk->aMinY, tk->aMaxY);
    drzDataVOse(w.MINZ, w.MAXZ, z0, z1, tk->aMinZ, tk->aMaxZ);
}

// ---------------------------------------------------------------- steps

namespace {

bool kurzorVOkne() {
    return oknoPodKurzorem(typ(), pohled(), Poloha_Mysi.Mys_X, Poloha_Mysi.Mys_Y).has_value();
}

// Both ends move by the same amount, so the span and the zoom belonging to it are kept. The two
// results are checked before either is stored, so an axis is not left half moved.
void posunOsu(Window_Data_Rec& w, Osa o, long double d) {
    const float a = float(minOsy(w, o) + d), b = float(maxOsy(w, o) + d);
    // A speed that is not a number or too large (a damaged settings file) moves nothing.
    if (!std::isfinite(a) || !std::isfinite(b)) return;
    minOsy(w, o) = a;
    maxOsy(w, o) = b;
}

// Kind 1 lowers the zoom value, so less is shown per pixel; the other kind raises it. The speed
// counts in hundredths: from 0.05, kind 1 with speed 3 gives 0.02, and with speed 5 it stops at
// 0.01.
void krokZoomu(uint8_t druh, float s) {
    Window_Data_Rec& w = pohled();
    const long double nove = druh == 1 ? w.ZoomH - 0.01L * s : w.ZoomH + 0.01L * s;
    // A speed that is not a number, or a zoom past the float range: no step.
    if (!(nove < 0.009L) && !std::isfinite(float(nove))) return;
    w.ZoomH = nove < 0.009L ? 0.01f : float(nove);
    if (typ() >= 1 && typ() <= 4) {
        // ZoomH and the box are stored separately, so the spans have to be brought in line with
        // the new zoom here.
        vycentrujPohledSDaty(w, typ(), zobrazenyTakt());
        VytvorCasovacVelikostBodu();
        VytvorCasovacPohybu();
    }
}

void krokAmplitudy(uint8_t druh, float s) {
    Window_Data_Rec& w = pohled();
    // Any step of 1000 or more ends at a limit; bounding it keeps the sum from overflowing
    // with an infinite speed.
    const int64_t k = std::clamp<int64_t>(num::Round<int64_t>((long double)s), -1000, 1000);
    // Worked out in 64 bits because the field is an unsigned byte that would wrap: 3 - 5 gives -2
    // and is stored as 1, while 98 + 5 gives 103 and is stored as 100.
    const int64_t t = druh == 1 ? int64_t(w.MINAMPLITUDA) - k : int64_t(w.MINAMPLITUDA) + k;
    w.MINAMPLITUDA = t <= 0 ? 1 : t > 100 ? 100 : uint8_t(t);
    zmenaBodu();
    VytvorCasovacPohybu();
}

}  // namespace

void PohybMysi(const std::array<float, 3>& s) {
    Window_Data_Rec& w = pohled();
    auto& o1 = Ovladani_1;
    // The distance since the last handled position. Both y values count downwards from the top,
    // unlike Mys_Y, which is used below to find the window.
    const long double dx = (long double)Poloha_Mysi.Tah_X - Poloha_Mysi.Dolu_X;
    const long double dy = (long double)Poloha_Mysi.Tah_Y - Poloha_Mysi.Dolu_Y;
    const float mx = Poloha_Mysi.Mys_X, my = Poloha_Mysi.Mys_Y;
    bool jednalo = false;
    for (const auto& ok : oknaRozlozeni(typ(), w)) {
        if (!ok.obsahuje(mx, my)) continue;
        // The first window that moves binds the drag: with its flag set the other two refuse, even
        // when the cursor crosses into them, until NulujRezimPohyb clears the flag.
        if (ok.cislo == 1 && !o1.Pohyb_B && !o1.Pohyb_D) {
            // The box moves against the drag so that the picture follows the cursor: speed 0.5 and
            // a drag of 10 px to the right lower both X bounds by 5.
            posunOsu(w, Osa::X, -s[0] * dx);
            posunOsu(w, Osa::Y, -s[1] * dy);
            o1.Pohyb_C = true;
            jednalo = true;
        } else if (ok.cislo == 2 && !o1.Pohyb_C && !o1.Pohyb_D) {
            posunOsu(w, Osa::X, -s[0] * dx);
            posunOsu(w, Osa::Z, -s[2] * dy);
            o1.Pohyb_B = true;
            jednalo = true;
        } else if (ok.cislo == 3 && !o1.Pohyb_C && !o1.Pohyb_B) {
            posunOsu(w, Osa::Z, -s[2] * dx);
            posunOsu(w, Osa::Y, -s[1] * dy);
            o1.Pohyb_D = true;
            jednalo = true;
        }
        if (jednalo) break;
    }
    if (jednalo) VytvorCasovacPohybu();
}

void PohybKlavesou(uint8_t smer, float s) {
    // A key move ends any mouse mode and drops a placed zoom box.
    NulujVsechnyRezimy();
    const int t = typ();
    if (t < 1 || t > 4) return;
    Window_Data_Rec& w = pohled();
    // A direction along an axis the layout hides is ignored, so the user does not shift something
    // out of sight.
    const bool ukazX = t == 1 || t == 2 || t == 3, ukazY = t == 1 || t == 3 || t == 4, ukazZ = t == 1 || t == 2 || t == 4;
    switch (smer) {
        case 1: if (ukazX) posunOsu(w, Osa::X, s); break;
        case 2: if (ukazX) posunOsu(w, Osa::X, -(long double)s); break;
        case 3: if (ukazY) posunOsu(w, Osa::Y, s); break;
        case 4: if (ukazY) posunOsu(w, Osa::Y, -(long double)s); break;
        case 5: if (ukazZ) posunOsu(w, Osa::Z, s); break;
        case 6: if (ukazZ) posunOsu(w, Osa::Z, -(long double)s); break;
        default: break;
    }
    VytvorCasovacPohybu();
}

void AmplitudaMysi(const std::array<float, 3>& s, uint8_t druh) {
    // A cursor in the margins or between the windows changes nothing.
    if (!kurzorVOkne()) return;
    krokAmplitudy(druh, s[0]);
}

void AmplitudaKlavesou(uint8_t druh, float s) {
    // The step zoom is left out of these resets, so a placed zoom box survives a change of
    // amplitude, which does not move the view.
    NulujRezimPohyb();
    NulujRezimAmplituda();
    NulujRezimPlynulyZoom();
    krokAmplitudy(druh, s);
}

void ZoomMysi(const std::array<float, 3>& s, uint8_t druh) {
    if (!kurzorVOkne()) return;
    krokZoomu(druh, s[0]);
}

void ZoomKlavesou(uint8_t druh, float s) {
    // Zooming changes the view a zoom box was drawn in, so here the box is dropped too.
    NulujVsechnyRezimy();
    krokZoomu(druh, s);
}

// Flies the view to a point frame by frame: the centre moves to X, Y, Z while the zoom goes first
// to Zm and then to Zf, both in hundredths of ZoomH. It runs its own event loop until it arrives,
// Stav_VM.Prelet is cleared, the data is gone or 2000 frames have passed, and returns the number
// of frames.
int PreletNaBod(int32_t X, int32_t Y, int32_t Z, int32_t Zm, int32_t Zf) {
    Stav_VM.Prelet = true;
    // The zoom never falls below 0.01 mm/px, so targets below 1 could never be reached.
    Zm = std::max<int32_t>(Zm, 1);
    Zf = std::max<int32_t>(Zf, 1);
    auto stred = [](float mn, float mx) { return ((long double)mx - mn) / 2 + mn; };
    int kroky = 0;
    {
        const Window_Data_Rec& w = pohled();
        // Frames each axis needs at its step of 8, 8 or 4 per frame; the slowest axis sets N. A
        // centre 800 away in X needs 100 frames.
        const long double nX = std::fabs(stred(w.MINX, w.MAXX) - X) / 8;
        const long double nY = std::fabs(stred(w.MINY, w.MAXY) - Y) / 8;
        const long double nZ = std::fabs(stred(w.MINZ, w.MAXZ) - Z) / 4;
        const long double N = std::max({nX, nY, nZ});
        const long double a = std::fabs((long double)w.ZoomH * 100 - Zm);
        long double W = 0;
        // The zoom moves one hundredth per frame. From 100 through Zm = 150 to Zf = 50 it needs
        // 150 frames: for N = 200 the remaining 50 are spent waiting at Zm, while for N = 100 the
        // turning point becomes 50 + 50 = 100 and there is no wait.
        if (std::fabs((long double)Zf - Zm) + a >= N || !std::isfinite((double)N)) {
            Zm = num::Round<int32_t>(Zf + N / 2);
            W = 0;
        } else {
            W = num::Round<int64_t>(N - (std::fabs((long double)Zf - Zm) + a));
        }
        Stav_VM.Pohyb = true;
        zmenaBodu();
        bool naZm = false, naZf = false, hotovoX = false, hotovoY = false, hotovoZ = false;
        auto zmenZoom = [](bool nahoru) {
            Window_Data_Rec& v = pohled();
            const long double n = nahoru ? v.ZoomH + 0.01L : v.ZoomH - 0.01L;
            // Never at or below zero: the view box would turn inside out.
            v.ZoomH = n < 0.0095L ? 0.01f : float(n);
            vycentrujPohled(v, typ());
            // The readout follows the flight here, so no caller of the fly-to has to.
            zavolejNastroj(SluzbyNastroju.ZobrazZoom);
        };
        auto krokOsy = [](float& mn, float& mx, long double cil, long double stredOsy, long double d) {
            const long double k = cil > stredOsy ? d : -d;
            mn = float(mn + k);
            mx = float(mx + k);
        };
        do {
            // Fetched anew in each frame, since the events handled at the end of the last one may
            // have changed the current VM.
            Window_Data_Rec& v = pohled();
            const int32_t z = num::Round<int32_t>((long double)v.ZoomH * 100);
            // These marks stay set once reached. Without that, the zoom leaving Zm for Zf would
            // count as not having been there and would turn back.
            if (z == Zm) naZm = true;
            const long double cx = stred(v.MINX, v.MAXX), cy = stred(v.MINY, v.MAXY), cz = stred(v.MINZ, v.MAXZ);
            // The tolerance of 10 either side is wider than a step of 8, so the centre cannot jump
            // over the target; for Z it is 5 against a step of 4.
            if (cx > X - 10.0L && cx < X + 10.0L) hotovoX = true;
            if (cy > Y - 10.0L && cy < Y + 10.0L) hotovoY = true;
            if (cz > Z - 5.0L && cz < Z + 5.0L) hotovoZ = true;
            // Passing Zf on the way to Zm does not count as arriving.
            if (z == Zf && naZm) naZf = true;
            if (naZm)
                W -= 1;
            else
                zmenZoom(Zm > (long double)v.ZoomH * 100);
            if (!hotovoX) krokOsy(v.MINX, v.MAXX, X, cx, 8);
            if (!hotovoY) krokOsy(v.MINY, v.MAXY, Y, cy, 8);
            if (!hotovoZ) krokOsy(v.MINZ, v.MAXZ, Z, cz, 4);
            // The second leg starts once the waiting frames are used up; with W = 0 that is the
            // same frame in which Zm is reached.
            if (naZm && !naZf && W <= 0) zmenZoom(Zf > (long double)v.ZoomH * 100);
            ++kroky;
            PrepocitejVelikostBodu();
            DrawOknoGL();
            QCoreApplication::processEvents();
            // Tested right after the events, before anything touches the view again, because a
            // handler may have closed the data.
            if (VM_Data.empty()) break;
        } while (Stav_VM.Prelet && !(naZm && naZf && hotovoX && hotovoY && hotovoZ) && kroky != 2000);
    }
    Stav_VM.Pohyb = false;
    zmenaBodu();
    Stav_VM.Prelet = false;
    return kroky;
}

// ---------------------------------------------------------------- zoom box

namespace {

// The window a box drag is bound to; none when no box has been started.
std::optional<OknoPohledu> oknoBoxu() {
    const auto& o1 = Ovladani_1;
    for (const auto& ok : oknaRozlozeni(typ(), pohled()))
        if ((ok.cislo == 1 && o1.Skok_C) || (ok.cislo == 2 && o1.Skok_B) || (ok.cislo == 3 && o1.Skok_D)) return ok;
    return std::nullopt;
}

// Returns a reference, so the callers both read and set corners through it. A corner number other
// than 1 means the second corner.
float& rohOsy(int roh, Osa o) {
    auto& z = Ovladani_1;
    if (roh == 1) return o == Osa::X ? z.Skok_SX1 : o == Osa::Y ? z.Skok_SY1 : z.Skok_SZ1;
    return o == Osa::X ? z.Skok_SX2 : o == Osa::Y ? z.Skok_SY2 : z.Skok_SZ2;
}

void nastavOknoBoxu(int cislo) {
    Ovladani_1.Skok_C = cislo == 1;
    Ovladani_1.Skok_B = cislo == 2;
    Ovladani_1.Skok_D = cislo == 3;
}

// The cursor lies on the square of half side Velikost_Znacky around corner `roh` as the
// window shows it.
bool naZnacce(const OknoPohledu& ok, int roh, float x, float y) {
    const Window_Data_Rec& w = pohled();
    const long double s = Velikost_Znacky;
    const long double a = rohOsy(roh, ok.vodorovna), b = rohOsy(roh, ok.svisla);
    const long double xa = zVodorovne(ok, w, a - s), xb = zVodorovne(ok, w, a + s);
    // The vertical conversion reverses the order, so ya lies above yb in value; the comparison
    // therefore sorts each pair first.
    const long double ya = zeSvisle(ok, w, b - s), yb = zeSvisle(ok, w, b + s);
    return x >= std::min(xa, xb) && x <= std::max(xa, xb) && y >= std::min(ya, yb) && y <= std::max(ya, yb);
}

// The window under the cursor whose square around corner `roh` holds the cursor.
std::optional<OknoPohledu> znackaPodKurzorem(int roh) {
    const float x = Poloha_Mysi.Mys_X, y = Poloha_Mysi.Mys_Y;
    // Looks in all windows of the layout, as the corner square has a place in each, not just in
    // the one where the box was drawn.
    for (const auto& ok : oknaRozlozeni(typ(), pohled()))
        if (ok.obsahuje(x, y) && naZnacce(ok, roh, x, y)) return ok;
    return std::nullopt;
}

}  // namespace

void SkokovyZoomPrvniBod() {
    const Window_Data_Rec& w = pohled();
    const auto ok = oknoPodKurzorem(typ(), w, Poloha_Mysi.Mys_X, Poloha_Mysi.Mys_Y);
    if (!ok) return;
    auto& o1 = Ovladani_1;
    o1.Skok_Znacka = true;
    o1.Skok_Tah = true;
    nastavOknoBoxu(ok->cislo);
    const float a = float(naVodorovnou(*ok, w, Poloha_Mysi.Mys_X));
    const float b = float(naSvislou(*ok, w, Poloha_Mysi.Mys_Y));
    // Both corners start at the cursor, so the box is empty until SkokovyZoomTazeni moves the
    // second one.
    rohOsy(1, ok->vodorovna) = rohOsy(2, ok->vodorovna) = a;
    rohOsy(1, ok->svisla) = rohOsy(2, ok->svisla) = b;
    const float mn = minOsy(w, ok->treti), mx = maxOsy(w, ok->treti);
    // On the axis this window does not show, the box starts at the view's minimum, or in layout 1
    // at the first data if that lies strictly inside. For a range of 0 .. 50, data from 12 starts
    // it at 12, while data from 60 leaves it at 0.
    float t = mn;
    const Peak_Channels_rec* tk = zobrazenyTakt();
    if (typ() == 1 && tk) {
        const float am = ok->treti == Osa::Z ? tk->aMinZ : ok->treti == Osa::Y ? tk->aMinY : tk->aMinX;
        if (am > mn && am < mx) t = am;
    }
    rohOsy(1, ok->treti) = rohOsy(2, ok->treti) = t;
}

void SkokovyZoomTazeni() {
    const auto ok = oknoBoxu();
    const float x = Poloha_Mysi.Mys_X, y = Poloha_Mysi.Mys_Y;
    // A cursor outside the box's own window leaves the second corner where it was; passing this
    // test also means W and H are above zero.
    if (!ok || !ok->obsahuje(x, y)) return;
    const Window_Data_Rec& w = pohled();
    Ovladani_1.Skok_Potvrzeni = true;
    const long double a1 = rohOsy(1, ok->vodorovna), b1 = rohOsy(1, ok->svisla);
    long double da = naVodorovnou(*ok, w, x) - a1;
    long double db = naSvislou(*ok, w, y) - b1;
    const long double W = ok->w, H = ok->h;
    const long double a = std::fabs(da), b = std::fabs(db);
    // Shortens the longer side to the window's proportions, keeping its direction. In a window of
    // 400 by 200, da = 100 and db = -30 become 60 and -30, so the box fills the window without
    // distortion.
    if (a >= b * W / H)
        da = std::copysign(b * W / H, da);
    else
        db = std::copysign(a * H / W, db);
    rohOsy(2, ok->vodorovna) = float(a1 + da);
    rohOsy(2, ok->svisla) = float(b1 + db);
    if (typ() == 1) {
        const auto& v = w.Viewport;
        // The depth gets the same units per pixel as the drawn side, with p the pixels of that
        // axis in another window: |db| = 30 over H = 200 and p = 100 give a depth of 15.
        const long double p = ok->cislo == 1 ? v[2][0] : ok->cislo == 2 ? v[0][1] : v[0][0];
        rohOsy(2, ok->treti) = float(rohOsy(1, ok->treti) + std::fabs(db) * p / H);
    } else {
        rohOsy(2, ok->treti) = maxOsy(w, ok->treti);
    }
    VytvorCasovacPohybu();
}

void SkokovyZoomUchop() {
    const auto ok = znackaPodKurzorem(1);
    if (!ok) return;
    // The box may be grabbed in a different window from the one it was drawn in, so the move is
    // bound to the window where the grab happened.
    nastavOknoBoxu(ok->cislo);
    Ovladani_1.Skok_Posun = true;
}

void SkokovyZoomPosun() {
    const auto ok = oknoBoxu();
    const float x = Poloha_Mysi.Mys_X, y = Poloha_Mysi.Mys_Y;
    if (!ok || !ok->obsahuje(x, y)) return;
    const Window_Data_Rec& w = pohled();
    const long double a1 = rohOsy(1, ok->vodorovna), b1 = rohOsy(1, ok->svisla);
    const long double a2 = rohOsy(2, ok->vodorovna), b2 = rohOsy(2, ok->svisla);
    // The second corner must stay in the window at its pixel distance from the first.
    const long double dx = zVodorovne(*ok, w, a2) - zVodorovne(*ok, w, a1);
    const long double dy = zeSvisle(*ok, w, b2) - zeSvisle(*ok, w, b1);
    if (!ok->obsahuje(float(x + dx), float(y + dy))) return;
    const long double na = naVodorovnou(*ok, w, x), nb = naSvislou(*ok, w, y);
    rohOsy(1, ok->vodorovna) = float(na);
    rohOsy(1, ok->svisla) = float(nb);
    // Uses the corners as read before the move, so the size is kept: corners at 10 and 40 with the
    // cursor at 25 become 25 and 55. The axis this window does not show is not moved.
    rohOsy(2, ok->vodorovna) = float(na - (a1 - a2));
    rohOsy(2, ok->svisla) = float(nb - (b1 - b2));
    VytvorCasovacPohybu();
}

void SkokovyZoomProved() {
    if (!Ovladani_1.Skok_Znacka) return;
    // The box is applied only when the cursor is on the square of its second corner; anywhere else
    // the view stays, and uvolneniRezimu clears the box in either case.
    if (!znackaPodKurzorem(2)) return;
    Window_Data_Rec& w = pohled();
    const int t = typ();
    // A box without extent along a shown axis would leave an empty view (and a zoom of 0):
    // it is dropped unapplied.
    auto ukazuje = [t](Osa o) {
        return o == Osa::X ? (t == 1 || t == 2 || t == 3) : o == Osa::Y ? (t == 1 || t == 3 || t == 4)
                                                                        : (t == 1 || t == 2 || t == 4);
    };
    for (Osa o : {Osa::X, Osa::Y, Osa::Z})
        if (ukazuje(o) && !(rohOsy(1, o) != rohOsy(2, o))) return;
    auto nastav = [&](Osa o) {
        const float p = rohOsy(1, o), q = rohOsy(2, o);
        // The box may have been drawn in either direction, so the corners are sorted to keep the
        // minimum below the maximum.
        minOsy(w, o) = std::min(p, q);
        maxOsy(w, o) = std::max(p, q);
    };
    if (t == 1 || t == 2 || t == 3) nastav(Osa::X);
    if (t == 1 || t == 3 || t == 4) nastav(Osa::Y);
    if (t == 1 || t == 2 || t == 4) nastav(Osa::Z);
    const auto& v = w.Viewport;
    long double span = 0, px = 0;
    // The zoom follows from the horizontal axis of the layout's main window: a box 60 wide on 400
    // px gives 0.15. Without pixels the old zoom is kept.
    if (t == 1 || t == 3) span = std::fabs((long double)w.MAXX - w.MINX), px = v[0][0];
    else if (t == 2) span = std::fabs((long double)w.MAXX - w.MINX), px = v[1][0];
    else if (t == 4) span = std::fabs((long double)w.MAXZ - w.MINZ), px = v[2][0];
    if (px > 0) w.ZoomH = float(span / px);
    PrepocitejVelikostBodu();
}

// ---------------------------------------------------------------- mouse

bool pohledPrijimaVstup() {
    // The condition the input handlers rely on: past it there is a current VM with data and a
    // shown takt.
    if (VM_Data.empty()) return false;
    const VM_Rec& vm = aktualniVM();
    return vm.Offset1.Data && vm.Offset8 && vm.Offset8->Data && vm.Offset1.Zobraz_Data && zobrazenyTakt();
}

namespace {

// A tool waits while it is switched on and one of its two stages is active. The numbers are also
// the indices of SluzbyNastroju.MouseDown and MouseMove, so the order must agree with those
// arrays.
bool nastrojCeka(int i) {
    const auto& o = Ovladani_2;
    switch (i) {
        case 0: return o.Mereni_X && (o.Mereni_X1 || o.Mereni_X2);
        case 1: return o.Mereni_Y && (o.Mereni_Y1 || o.Mereni_Y2);
        case 2: return o.Mereni_Z && (o.Mereni_Z1 || o.Mereni_Z2);
        case 3: return o.Mereni_Amp && (o.Mereni_Amp_Vse || o.Mereni_Amp_Max);
        case 4: return o.Mereni_Poloha_X && (o.Mereni_Poloha_X1 || o.Mereni_Poloha_X2);
        case 5: return o.Mereni_Poloha_Y && (o.Mereni_Poloha_Y1 || o.Mereni_Poloha_Y2);
        case 6: return o.Mereni_Vakl && (o.Mereni_Vakl1 || o.Mereni_Vakl2);
        default: return false;
    }
}

bool nejakyNastrojCeka() {
    for (int i = 0; i < 7; ++i)
        if (nastrojCeka(i)) return true;
    return false;
}

void nastavMys(int x, int y, int vyska) {
    Poloha_Mysi.Mys_X = float(x);
    // With a panel 600 high, y = 100 from the top becomes 500 from the bottom.
    Poloha_Mysi.Mys_Y = float(vyska - y);
}

// The flags of one mode: this button's and the other button's.
struct FlagyRezimu {
    // References into Ovladani_1, so setting one changes the shared state.
    bool& moje;
    bool& druhe;
};
// Other numbers fall to the step zoom, so callers must drop values above 3 beforehand.
FlagyRezimu flagy(int rezim, bool leve) {
    auto& o = Ovladani_1;
    switch (rezim) {
        case 0: return leve ? FlagyRezimu{o.Pohyb_L, o.Pohyb_P} : FlagyRezimu{o.Pohyb_P, o.Pohyb_L};
        case 1: return leve ? FlagyRezimu{o.Amplituda_L, o.Amplituda_P} : FlagyRezimu{o.Amplituda_P, o.Amplituda_L};
        case 2: return leve ? FlagyRezimu{o.Zoom_L, o.Zoom_P} : FlagyRezimu{o.Zoom_P, o.Zoom_L};
        default: return leve ? FlagyRezimu{o.Skok_L, o.Skok_P} : FlagyRezimu{o.Skok_P, o.Skok_L};
    }
}

void stiskRezimu(bool leve) {
    // Entry 0 is the left button and 2 the right one; entry 1 belongs to the wheel.
    const int rezim = Nastaveni.Mys_Funkce[leve ? 0 : 2];
    if (rezim > 3) return;
    switch (rezim) {
        case 0: NulujRezimAmplituda(), NulujRezimPlynulyZoom(), NulujRezimSkokovyZoom(); break;
        // The step zoom is not reset here, so a placed box outlasts an amplitude drag.
        case 1: NulujRezimPohyb(), NulujRezimPlynulyZoom(); break;
        case 2: NulujRezimPohyb(), NulujRezimAmplituda(), NulujRezimSkokovyZoom(); break;
        case 3: NulujRezimPohyb(), NulujRezimAmplituda(), NulujRezimPlynulyZoom(); break;
    }
    auto f = flagy(rezim, leve);
    // The other button already runs the same mode: this press is ignored, so one drag has one
    // owner.
    if (f.druhe) return;
    f.moje = true;
    f.druhe = false;
    // A new drag starts unbound; PohybMysi binds it to the window of the first move.
    if (rezim == 0) Ovladani_1.Pohyb_C = Ovladani_1.Pohyb_B = Ovladani_1.Pohyb_D = false;
    if (rezim == 3) {
        // With a box already placed, the press tries to grab its first corner. If it misses,
        // Skok_Posun stays false and the release is taken as the confirmation.
        if (Ovladani_1.Skok_Umisten)
            SkokovyZoomUchop();
        else
            SkokovyZoomPrvniBod();
    }
}

void tahRezimu(bool leve, int x, int y) {
    const int rezim = Nastaveni.Mys_Funkce[leve ? 0 : 2];
    if (rezim > 3) return;
    // Without a press taken by this mode, a move does nothing, so merely passing over the panel
    // changes no view.
    if (!flagy(rezim, leve).moje) return;
    const auto& s = Nastaveni.Mys_Rychlost[leve ? 0 : 2];
    auto& p = Poloha_Mysi;
    switch (rezim) {
        case 0:
            PohybMysi(s);
            // The current position becomes the start of the next step; otherwise each move would
            // add the whole distance again.
            p.Dolu_X = x, p.Dolu_Y = y;
            DrawOknoGL();
            break;
        case 1:
        case 2: {
            // Only the horizontal direction counts: left is kind 1, right is kind 2. Each move
            // event is one step of the set speed, whether it covers 1 px or 30.
            const int64_t d = int64_t(p.Dolu_X) - p.Tah_X;
            if (d != 0) {
                const uint8_t druh = d > 0 ? 1 : 2;
                if (rezim == 1) {
                    AmplitudaMysi(s, druh);
                    zavolejNastroj(SluzbyNastroju.ZmenMinAmplitudu);
                } else {
                    ZoomMysi(s, druh);
                    zavolejNastroj(SluzbyNastroju.ZobrazZoom);
                }
            }
            p.Dolu_X = x, p.Dolu_Y = y;
            DrawOknoGL();
            break;
        }
        case 3:
            if (Ovladani_1.Skok_Posun) {
                SkokovyZoomPosun();
                DrawOknoGL();
            }
            // The box is stretched only until it is placed; after that it can just be moved or
            // confirmed.
            if ((Ovladani_1.Skok_C || Ovladani_1.Skok_B || Ovladani_1.Skok_D) && !Ovladani_1.Skok_Umisten) {
                SkokovyZoomTazeni();
                p.Dolu_X = x, p.Dolu_Y = y;
                DrawOknoGL();
            }
            break;
    }
}

void uvolneniRezimu(bool leve) {
    const int rezim = Nastaveni.Mys_Funkce[leve ? 0 : 2];
    if (rezim > 3) return;
    if (!flagy(rezim, leve).moje) return;
    switch (rezim) {
        case 0:
            NulujVsechnyRezimy();
            DrawOknoGL();
            break;
        case 1:
            NulujRezimPohyb(), NulujRezimAmplituda(), NulujRezimPlynulyZoom();
            zavolejNastroj(SluzbyNastroju.ZmenMinAmplitudu);
            DrawOknoGL();
            break;
        case 2:
            NulujVsechnyRezimy();
            zavolejNastroj(SluzbyNastroju.ZobrazZoom);
            DrawOknoGL();
            break;
        case 3:
            // The first release places the box, and so does one that ends a move. A later click
            // that neither draws nor grabs confirms it. Skok_L or Skok_P stays set in between, so
            // the box remains with the button that drew it.
            if (Ovladani_1.Skok_Tah || Ovladani_1.Skok_Posun) {
                Ovladani_1.Skok_Umisten = true;
                Ovladani_1.Skok_Tah = false;
                Ovladani_1.Skok_Posun = false;
            } else {
                SkokovyZoomProved();
                NulujVsechnyRezimy();
                zavolejNastroj(SluzbyNastroju.ZobrazZoom);
                DrawOknoGL();
            }
            break;
    }
}

}  // namespace

void PanelGLMouseDown(Tlacitko t, int x, int y, int vyska) {
    if (!pohledPrijimaVstup()) return;
    Poloha_Mysi.Dolu_X = x;
    Poloha_Mysi.Dolu_Y = y;
    nastavMys(x, y, vyska);
    // A waiting tool takes the left press, so no mode starts with it and the release that follows
    // finds no flag to act on.
    if (t == Tlacitko::Leve && nejakyNastrojCeka()) {
        for (int i = 0; i < 7; ++i)
            if (nastrojCeka(i)) {
                // Each tool is asked again just before its call, so the state left by the handlers
                // before it counts.
                zavolejNastroj(SluzbyNastroju.MouseDown[size_t(i)]);
                DrawOknoGL();
            }
        return;
    }
    if (t == Tlacitko::Leve) stiskRezimu(true);
    if (t == Tlacitko::Prave) stiskRezimu(false);
}

void PanelGLMouseMove(int x, int y, int vyska) {
    if (!pohledPrijimaVstup()) return;
    Poloha_Mysi.Tah_X = x;
    Poloha_Mysi.Tah_Y = y;
    nastavMys(x, y, vyska);
    // The readouts come before the tools' early return, so they follow the cursor while measuring
    // as well.
    if (pohled().Zobraz_Souradnice) {
        zavolejNastroj(SluzbyNastroju.ZobrazSouradniceKurzoru);
        zavolejNastroj(SluzbyNastroju.ZobrazBodPodKurzorem);
    }
    if (nejakyNastrojCeka()) {
        for (int i = 0; i < 7; ++i)
            if (nastrojCeka(i)) {
                zavolejNastroj(SluzbyNastroju.MouseMove[size_t(i)]);
                DrawOknoGL();
            }
        return;
    }
    // Both buttons are tried; the one whose mode flag is not set returns at once.
    tahRezimu(true, x, y);
    tahRezimu(false, x, y);
}

void PanelGLMouseUp(Tlacitko t, int x, int y, int vyska) {
    // When the view stops taking input during a drag, the release is dropped too and the mode
    // flags stay as they were.
    if (!pohledPrijimaVstup()) return;
    Poloha_Mysi.Nahoru_X = x;
    Poloha_Mysi.Nahoru_Y = y;
    nastavMys(x, y, vyska);
    if (t == Tlacitko::Leve) uvolneniRezimu(true);
    if (t == Tlacitko::Prave) uvolneniRezimu(false);
}

// ---------------------------------------------------------------- keys and wheel

int KlavesaUvolnena(int vk) {
    if (!pohledPrijimaVstup()) return 0;
    // Counts the actions run: a code stored for several actions runs them all. The result is 0
    // when the key is not bound or the view takes no input.
    int kroku = 0;
    const auto& K = Nastaveni.Klavesy;
    const auto& R = Nastaveni.Klavesy_Rychlost;
    for (size_t i = 0; i < 10; ++i) {
        if (vk != int(K[i])) continue;
        ++kroku;
        // Entries 0 .. 5 are the moves, each pair sharing a speed: i = 3 is direction 4 with R[1].
        // Entries 6 and 7 are amplitude kinds 1 and 2, and 8 and 9 zoom kinds 1 and 2.
        if (i < 6) {
            PohybKlavesou(uint8_t(i + 1), R[i / 2]);
        } else if (i < 8) {
            AmplitudaKlavesou(uint8_t(i - 5), R[3]);
            zavolejNastroj(SluzbyNastroju.ZmenMinAmplitudu);
        } else {
            ZoomKlavesou(uint8_t(i - 7), R[4]);
            zavolejNastroj(SluzbyNastroju.ZobrazZoom);
        }
        DrawOknoGL();
    }
    return kroku;
}

void KoleckoMysi(int delta, float x, float y) {
    if (!pohledPrijimaVstup()) return;
    // The field has 16 bits; a larger delta is limited rather than wrapped, which could turn its
    // sign: 40000 becomes 32767.
    Poloha_Mysi.Kolecko = int16_t(std::clamp(delta, -32768, 32767));
    // The position is stored as given, without the turning done by nastavMys, so the caller must
    // pass y counted from the bottom.
    Poloha_Mysi.Mys_X = x;
    Poloha_Mysi.Mys_Y = y;
    const auto& s = Nastaveni.Mys_Rychlost[1];
    auto& o = Ovladani_1;
    // The wheel has its own numbering: 0 is amplitude and 1 is zoom, where the buttons have 0 for
    // moving and 1 for amplitude.
    switch (Nastaveni.Mys_Funkce[1]) {
        case 0:
            NulujRezimPohyb();
            NulujRezimPlynulyZoom();
            // A button is already changing the amplitude, so the wheel does not interfere.
            if (o.Amplituda_L || o.Amplituda_P) return;
            o.Amplituda_L = o.Amplituda_P = false;
            if (Poloha_Mysi.Kolecko != 0) {
                // A positive delta is kind 1 and lowers the amplitude limit; the size of the delta
                // does not matter, only its sign.
                AmplitudaMysi(s, Poloha_Mysi.Kolecko > 0 ? 1 : 2);
                zavolejNastroj(SluzbyNastroju.ZmenMinAmplitudu);
            }
            DrawOknoGL();
            break;
        case 1:
            NulujRezimPohyb();
            NulujRezimAmplituda();
            NulujRezimSkokovyZoom();
            // As with the amplitude, a zoom drag in progress has precedence over the wheel.
            if (o.Zoom_L || o.Zoom_P) return;
            o.Zoom_L = o.Zoom_P = false;
            if (Poloha_Mysi.Kolecko != 0) {
                ZoomMysi(s, Poloha_Mysi.Kolecko > 0 ? 1 : 2);
                zavolejNastroj(SluzbyNastroju.ZobrazZoom);
            }
            DrawOknoGL();
            break;
        default: break;
    }
}

// ---------------------------------------------------------------- key table

const std::vector<KlavesaVK>& tabulkaKlaves() {
    // Built once, at the first call. The order matters, as the lookups take the first match: 0x0D
    // gives Return before the keypad's Enter, and 0xBB gives the equals key before plus.
    static const std::vector<KlavesaVK> t = [] {
        std::vector<KlavesaVK> v = {
            {0x08, Qt::Key_Backspace, false, "Backspace"}, {0x09, Qt::Key_Tab, false, "Tab"},
            {0x0D, Qt::Key_Return, false, "Enter"},        {0x0D, Qt::Key_Enter, true, "Enter"},
            {0x10, Qt::Key_Shift, false, "Shift"},         {0x11, Qt::Key_Control, false, "Ctrl"},
            {0x12, Qt::Key_Alt, false, "Alt"},             {0x13, Qt::Key_Pause, false, "Pause"},
            {0x14, Qt::Key_CapsLock, false, "Caps Lock"},  {0x1B, Qt::Key_Escape, false, "Esc"},
            {0x20, Qt::Key_Space, false, "Space"},         {0x21, Qt::Key_PageUp, false, "Page Up"},
            {0x22, Qt::Key_PageDown, false, "Page Down"},  {0x23, Qt::Key_End, false, "End"},
            {0x24, Qt::Key_Home, false, "Home"},           {0x25, Qt::Key_Left, false, "Left"},
            {0x26, Qt::Key_Up, false, "Up"},               {0x27, Qt::Key_Right, false, "Right"},
            {0x28, Qt::Key_Down, false, "Down"},           {0x2C, Qt::Key_Print, false, "Print Screen"},
            {0x2D, Qt::Key_Insert, false, "Insert"},       {0x2E, Qt::Key_Delete, false, "Delete"},
            {0x6A, Qt::Key_Asterisk, true, "Num *"},       {0x6B, Qt::Key_Plus, true, "Num +"},
            {0x6D, Qt::Key_Minus, true, "Num -"},          {0x6E, Qt::Key_Period, true, "Num Del"},
            {0x6E, Qt::Key_Comma, true, "Num Del"},        {0x6F, Qt::Key_Slash, true, "Num /"},
            {0x90, Qt::Key_NumLock, false, "Num Lock"},    {0x91, Qt::Key_ScrollLock, false, "Scroll Lock"},
            {0xBA, Qt::Key_Semicolon, false, ";"},         {0xBB, Qt::Key_Equal, false, "="},
            {0xBB, Qt::Key_Plus, false, "="},              {0xBC, Qt::Key_Comma, false, ","},
            {0xBD, Qt::Key_Minus, false, "-"},             {0xBE, Qt::Key_Period, false, "."},
            {0xBF, Qt::Key_Slash, false, "/"},             {0xC0, Qt::Key_QuoteLeft, false, "`"},
            {0xDB, Qt::Key_BracketLeft, false, "["},       {0xDC, Qt::Key_Backslash, false, "\\"},
            {0xDD, Qt::Key_BracketRight, false, "]"},      {0xDE, Qt::Key_Apostrophe, false, "'"},
        };
        static const char* cislice[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
        static const char* numCislice[] = {"Num 0", "Num 1", "Num 2", "Num 3", "Num 4",
                                           "Num 5", "Num 6", "Num 7", "Num 8", "Num 9"};
        for (int d = 0; d < 10; ++d) {
            // A digit has two entries with the same Qt key, told apart by the keypad flag: 5 is
            // 0x35 in the top row and 0x65 on the keypad.
            v.push_back({uint8_t(0x30 + d), Qt::Key_0 + d, false, cislice[d]});
            v.push_back({uint8_t(0x60 + d), Qt::Key_0 + d, true, numCislice[d]});
        }
        static const char* pismena[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                        "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
        for (int c = 0; c < 26; ++c) v.push_back({uint8_t(0x41 + c), Qt::Key_A + c, false, pismena[c]});
        static const char* fkey[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
        for (int f = 0; f < 12; ++f) v.push_back({uint8_t(0x70 + f), Qt::Key_F1 + f, false, fkey[f]});
        return v;
    }();
    return t;
}

int vkZQt(int qtKey, bool keypad) {
    const auto& t = tabulkaKlaves();
    // The exact match goes first because some keys differ only by the flag: plus is 0x6B on the
    // keypad and 0xBB elsewhere.
    for (const auto& k : t)
        if (k.qt == qtKey && k.keypad == keypad) return k.vk;
    // Keys that exist once only (arrows, Home, ...) arrive with the keypad flag on some
    // keyboards.
    for (const auto& k : t)
        if (k.qt == qtKey) return k.vk;
    return 0;
}

// The reverse lookup. The keypad pointer may be null; an unknown code gives 0 and, where a pointer
// is passed, false.
int qtZVk(int vk, bool* keypad) {
    for (const auto& k : tabulkaKlaves())
        if (k.vk == vk) {
            if (keypad) *keypad = k.keypad;
            return k.qt;
        }
    if (keypad) *keypad = false;
    return 0;
}

namespace {

// The letters of the US layout's letter keys, by X11 key code (evdev code + 8).
char usPismeno(unsigned keycode) {
    static const char* const rady[3] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    // The key codes of Q, A and Z, from which each row runs on without gaps: code 40 is 40 - 38 =
    // 2 in the second row, so D.
    static const unsigned zacatky[3] = {24, 38, 52};
    for (int i = 0; i < 3; ++i) {
        const unsigned n = unsigned(std::strlen(rady[i]));
        if (keycode >= zacatky[i] && keycode < zacatky[i] + n) return rady[i][keycode - zacatky[i]];
    }
    return 0;
}

// Whether the platform's native scan code is the X11 key code (xcb, and Wayland's xkb).
bool kodyX11() {
    // The answer is kept from the first call, so the application object must have its platform by
    // then.
    static const bool x11 = [] {
        const QString p = QGuiApplication::platformName();
        return p == QLatin1String("xcb") || p.startsWith(QLatin1String("wayland"));
    }();
    return x11;
}

}  // namespace

int vkZKlavesy(unsigned keycode, unsigned keysym, int qtKey, bool keypad) {
    // X11 key codes start at 8; anything lower, such as the 0 from vkKlavesy, means there is no
    // usable code and only the Qt key decides.
    if (keycode >= 8) {
        // The layout's Latin letter names the key (the QWERTZ "Z" is 'Z'), as the stored
        // codes of the letter keys always meant the letter the user sees.
        if (keysym >= 'a' && keysym <= 'z') return int(keysym - 'a' + 'A');
        if (keysym >= 'A' && keysym <= 'Z') return int(keysym);
        // The top row is the digits whatever it types: "+ ě š č ř ž ý á í é" in Czech.
        if (keycode >= 10 && keycode <= 18) return int('1' + (keycode - 10));
        if (keycode == 19) return '0';
    }
    // The table comes before the position on the US layout, so a key it knows keeps its own
    // meaning even where a US keyboard has a letter.
    if (const int vk = vkZQt(qtKey, keypad)) return vk;
    if (keycode >= 8)
        if (const char c = usPismeno(keycode)) return c;
    return 0;
}

int vkKlavesy(const QKeyEvent& e) {
    const bool keypad = e.modifiers().testFlag(Qt::KeypadModifier);
    // Synthetic events and platforms without X11 key codes carry only the Qt key.
    const unsigned kod = kodyX11() ? unsigned(e.nativeScanCode()) : 0u;
    return vkZKlavesy(kod, unsigned(e.nativeVirtualKey()), e.key(), keypad);
}
