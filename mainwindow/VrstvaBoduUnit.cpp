#include "VrstvaBoduUnit.h"

#include <QObject>
#include <QOpenGLContext>
#include <GL/gl.h>
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <new>
#include <stdexcept>
#include <unordered_map>
#if defined(__x86_64__) && defined(__SSE__)
#include <immintrin.h>
#endif

#include "DrawSceneUnit.h"
#include "PlochaUnit.h"
#include "model/CteNastaveniUnit.h"
#include "model/GeneraceBodu.h"
#include "model/Paralelne.h"
#include "model/TypyUnit.h"
#include "model/errors.h"

namespace {

std::atomic<uint64_t> g_rastrovani{0}, g_castecna{0}, g_pruchody{0};

// Window coordinates are snapped to 1/256 pixel, as the software renderer does, and a
// pixel is covered when its centre lies inside the square: on the left and bottom
// edges in, on the right and top edges out.
constexpr float kSub = 256.0f;

inline int64_t stropDel(int64_t a, int64_t b) { return a >= 0 ? (a + b - 1) / b : -((-a) / b); }

// First pixel and one past the last whose centre lies in [a, b) (snapped units).
inline void rozsahPixelu(int64_t a, int64_t b, int64_t& od, int64_t& po) {
    od = stropDel(a - 128, 256);
    po = stropDel(b - 128, 256);
}

struct Prevod {
    // x_win = ax * x + bx * y + cx * z + dx (and so for y), viewport-local pixels.
    float ax, bx, cx, dx, ay, by, cy, dy;
    Prevod() = default;
    explicit Prevod(const PrevodOkna& t) {
        const float sx = float(t.vw) * 0.5f, sy = float(t.vh) * 0.5f;
        ax = t.m[0] * sx, bx = t.m[4] * sx, cx = t.m[8] * sx, dx = (t.m[12] + 1.0f) * sx;
        ay = t.m[1] * sy, by = t.m[5] * sy, cy = t.m[9] * sy, dy = (t.m[13] + 1.0f) * sy;
    }
    int64_t x(float X, float Y, float Z) const { return naCele((ax * X + bx * Y + cx * Z + dx) * kSub); }
    int64_t y(float X, float Y, float Z) const { return naCele((ay * X + by * Y + cy * Z + dy) * kSub); }
    // lrint, inline: the library call costs more than the rest of a corner.
    static int64_t naCele(float v) {
#if defined(__x86_64__) && defined(__SSE__)
        return _mm_cvtss_si64(_mm_set_ss(v));
#else
        return int64_t(std::lrint(v));
#endif
    }
};

// One window being filled: its transform, the pixels to fill and the image they go to.
struct Cil {
    Prevod pr;
    uint8_t p;
    PixelyOkna r;        // the pixels to fill
    bool cele;           // r is the whole window
    int sirka;           // row length of buf
    int ox, oy;          // the pixel that buf[0] holds
    uint8_t* buf;
};

// Whether squares of tile o (half edges up to hmax) can reach the pixels of cl.
bool oblastZasahuje(const Oblasti_Rec& o, const Cil& cl, float hmax) {
    if (cl.cele) return true;
    const PixelyOkna& r = cl.r;
    int64_t lx = INT64_MAX, hx = INT64_MIN, ly = INT64_MAX, hy = INT64_MIN;
    for (int k = 0; k < 8; ++k) {
        const float X = (k & 1) ? o.O_MAXX + hmax : o.O_MINX - hmax;
        const float Y = (k & 2) ? o.O_MAXY + hmax : o.O_MINY - hmax;
        const float Z = (k & 4) ? o.O_MAXZ + hmax : o.O_MINZ - hmax;
        const int64_t x = cl.pr.x(X, Y, Z), y = cl.pr.y(X, Y, Z);
        lx = std::min(lx, x), hx = std::max(hx, x), ly = std::min(ly, y), hy = std::max(hy, y);
    }
    return !(hx < int64_t(r.x0) * 256 || lx > int64_t(r.x1) * 256 || hy < int64_t(r.y0) * 256 ||
             ly > int64_t(r.y1) * 256);
}

// The two opposite corners of a point's square as the quads have them.
struct Rohy {
    float x0, x1, y0, y1, z0, z1, x, y, z;
};
[[gnu::always_inline]] inline Rohy rohyCtverce(double X, double Y, double Z, double h) {
    return Rohy{float(X - h), float(X + h), float(Y - h), float(Y + h), float(Z - h), float(Z + h),
                float(X),     float(Y),     float(Z)};
}

// The pixels [i0, i1) x [j0, j1) whose centres the square with corners c covers in
// window p.
[[gnu::always_inline]] inline void pixelyCtverce(const Prevod& pr, uint8_t p, const Rohy& c, int64_t& i0,
                                                 int64_t& i1, int64_t& j0, int64_t& j1) {
    int64_t ax, bx, ay, by;
    switch (p) {
        case 1:
            ax = pr.x(c.x0, c.y0, c.z), bx = pr.x(c.x1, c.y1, c.z), ay = pr.y(c.x0, c.y0, c.z), by = pr.y(c.x1, c.y1, c.z);
            break;
        case 2:
            ax = pr.x(c.x0, c.y, c.z0), bx = pr.x(c.x1, c.y, c.z1), ay = pr.y(c.x0, c.y, c.z0), by = pr.y(c.x1, c.y, c.z1);
            break;
        default:
            ax = pr.x(c.x, c.y0, c.z0), bx = pr.x(c.x, c.y1, c.z1), ay = pr.y(c.x, c.y0, c.z0), by = pr.y(c.x, c.y1, c.z1);
            break;
    }
    if (ax > bx) std::swap(ax, bx);
    if (ay > by) std::swap(ay, by);
    rozsahPixelu(ax, bx, i0, i1);
    rozsahPixelu(ay, by, j0, j1);
}

// Calls f(X, Y, Z, h, q) for the points of tile o that the walk draws, as projdiSeznam
// does for each level q from the lowest shown up, in the same order. A tile's lists are
// short (a tile's points shared among 101 levels), so the positions a few entries ahead
// are fetched across the ends of the lists: fetching anew in each list would leave its
// first entries waiting on memory.
template <class F>
[[gnu::always_inline]] inline void projdiOblast(const Peak_Channels_rec& tk, const Oblasti_Rec& o,
                                                const Window_Data_Rec& w, bool pohyb, F&& f) {
    const size_t nBodu = std::min({tk.RE_Position.size(), tk.RE_Amplitude.size(), tk.VE_Bodu.size()});
    const float MINX = w.MINX, MAXX = w.MAXX, MINY = w.MINY, MAXY = w.MAXY, MINZ = w.MINZ, MAXZ = w.MAXZ;
    const Position* pos = tk.RE_Position.data();
    const float* ve = tk.VE_Bodu.data();
    auto pocet = [&](int q) {
        return std::min<size_t>(pohyb ? o.NON_Data_Pohyb[size_t(q)] : o.NON_Data[size_t(q)], o.N_Data[size_t(q)].size());
    };
    // The entry ahead: level qa, entry sa of na.
    int qa = w.MINAMPLITUDA;
    size_t sa = 0, na = qa <= 100 ? pocet(qa) : 0;
    const uint32_t* idxa = qa <= 100 ? o.N_Data[size_t(qa)].data() : nullptr;
    auto napred = [&] {
        while (sa >= na) {
            if (++qa > 100) return;
            sa = 0, na = pocet(qa), idxa = o.N_Data[size_t(qa)].data();
        }
        const uint32_t j = idxa[sa++];
        if (j < nBodu) {
            __builtin_prefetch(pos + j);
            __builtin_prefetch(&pos[j].Z);  // a position may end on the next cache line
            __builtin_prefetch(ve + j);
        }
    };
    constexpr int kNapred = 16;
    for (int k = 0; k < kNapred; ++k) napred();
    for (int q = w.MINAMPLITUDA; q <= 100; ++q) {
        const size_t n = pocet(q);
        const uint32_t* idx = o.N_Data[size_t(q)].data();
        for (size_t s = 0; s < n; ++s) {
            napred();
            const uint32_t i = idx[s];
            if (i >= nBodu) continue;
            const double X = pos[i].X, Y = pos[i].Y, Z = pos[i].Z;
            // NaN fails every comparison and is passed over.
            if (!(X >= MINX && X <= MAXX && Y >= MINY && Y <= MAXY && Z >= MINZ && Z <= MAXZ)) continue;
            f(X, Y, Z, double(ve[i]), q);
        }
    }
}

// Fills the squares of tile o into the images of `cile` (every point is read once for all
// of them: the walk waits on memory, not on the filling).
void vyplnOblast(const Peak_Channels_rec& tk, const Oblasti_Rec& o, const Window_Data_Rec& w, bool pohyb,
                 const Cil* cile, size_t nCilu) {
    if (w.MINAMPLITUDA > 100) return;
    projdiOblast(tk, o, w, pohyb, [&](double X, double Y, double Z, double h, int q) {
            const Rohy rohy = rohyCtverce(X, Y, Z, h);
            // Bytes written may alias anything read through a reference: what the loops
            // need is read into locals first, or it would be read again for every byte.
            const uint8_t v = uint8_t(q + 1);
            for (size_t c = 0; c < nCilu; ++c) {
                const Cil& cl = cile[c];
                int64_t i0, i1, j0, j1;
                pixelyCtverce(cl.pr, cl.p, rohy, i0, i1, j0, j1);
                const PixelyOkna r = cl.r;
                i0 = std::max<int64_t>(i0, r.x0), i1 = std::min<int64_t>(i1, r.x1);
                j0 = std::max<int64_t>(j0, r.y0), j1 = std::min<int64_t>(j1, r.y1);
                if (i0 >= i1 || j0 >= j1) continue;
                const int64_t sirka = cl.sirka, n = i1 - i0;
                uint8_t* radek = cl.buf + (j0 - cl.oy) * sirka + (i0 - cl.ox);
                for (int64_t j = j0; j < j1; ++j, radek += sirka)
                    for (int64_t k = 0; k < n; ++k) radek[k] = std::max(radek[k], v);
            }
    });
}

// Fills the squares of the tiles [t0, t1) that can reach one of `cile`.
void vyplnOblasti(const Peak_Channels_rec& tk, const Window_Data_Rec& w, bool pohyb, const Cil* cile, size_t nCilu,
                  size_t t0, size_t t1, float hmax) {
    for (size_t t = t0; t < t1; ++t) {
        const Oblasti_Rec& o = tk.Oblasti[t];
        if (!oblastVPohledu(o, w)) continue;
        bool potreba = false;
        for (size_t c = 0; c < nCilu && !potreba; ++c) potreba = oblastZasahuje(o, cile[c], hmax);
        if (potreba) vyplnOblast(tk, o, w, pohyb, cile, nCilu);
    }
}

// Points of tile o that the walk reads.
size_t bodyOblasti(const Oblasti_Rec& o, const Window_Data_Rec& w, bool pohyb) {
    size_t n = 0;
    for (int q = w.MINAMPLITUDA; q <= 100; ++q)
        n += std::min<size_t>(pohyb ? o.NON_Data_Pohyb[size_t(q)] : o.NON_Data[size_t(q)], o.N_Data[size_t(q)].size());
    return n;
}

// A window to rasterise whole: its projection, transform and image.
struct OknoRastru {
    uint8_t projekce;
    PrevodOkna t;
    RastrOkna* out;
};

// Rasterises the windows whole in one walk over the points.
void rastrujCele(const Peak_Channels_rec& tk, const Window_Data_Rec& w, bool pohyb, const OknoRastru* okna,
                 size_t nOken) {
    std::array<Cil, 3> cile{};
    size_t n = 0;
    for (size_t k = 0; k < nOken; ++k) {
        const OknoRastru& o = okna[k];
        const int W = std::max(o.t.vw, 0), H = std::max(o.t.vh, 0);
        o.out->w = W, o.out->h = H;
        o.out->uroven.assign(size_t(W) * size_t(H), 0);
        if (W == 0 || H == 0 || o.projekce < 1 || o.projekce > 3 || n == cile.size()) continue;
        cile[n++] = Cil{Prevod(o.t), o.projekce, PixelyOkna{0, 0, W, H}, true, W, 0, 0, o.out->uroven.data()};
    }
    if (n == 0 || !tk.Ma_Data || w.MINAMPLITUDA > 100) return;
    const size_t nOblasti = std::min<size_t>(tk.NON_Oblasti, tk.Oblasti.size());
    // Tiles shared out in runs of about equal point counts; each thread fills its own
    // images and the images are joined by the highest level.
    size_t celkem = 0;
    for (size_t o = 0; o < nOblasti; ++o)
        for (int q = w.MINAMPLITUDA; q <= 100; ++q) celkem += tk.Oblasti[o].N_Data[size_t(q)].size();
    const int T = celkem < 20000 ? 1 : std::min(paralelne::pocetVlaken(), 16);
    if (T <= 1) {
        vyplnOblasti(tk, w, pohyb, cile.data(), n, 0, nOblasti, 0);
        return;
    }
    std::vector<size_t> hranice{0};
    {
        size_t dosud = 0;
        for (size_t o = 0; o < nOblasti; ++o) {
            for (int q = w.MINAMPLITUDA; q <= 100; ++q) dosud += tk.Oblasti[o].N_Data[size_t(q)].size();
            if (dosud * size_t(T) >= celkem * hranice.size() && hranice.size() < size_t(T)) hranice.push_back(o + 1);
        }
        hranice.push_back(nOblasti);
    }
    const size_t dilu = hranice.size() - 1;
    // Scratch images of the other threads, a frame each: not kept beyond the call.
    std::vector<std::array<std::vector<uint8_t>, 3>> obrazy(dilu);
    paralelne::proKazdy(dilu, [&](size_t d) {
        std::array<Cil, 3> vlastni = cile;
        if (d > 0)
            for (size_t k = 0; k < n; ++k) {
                obrazy[d][k].assign(size_t(vlastni[k].sirka) * size_t(vlastni[k].r.y1), 0);
                vlastni[k].buf = obrazy[d][k].data();
            }
        vyplnOblasti(tk, w, pohyb, vlastni.data(), n, hranice[d], hranice[d + 1], 0);
    }, T);
    for (size_t k = 0; k < n; ++k) {
        const size_t W = size_t(cile[k].sirka);
        paralelne::proKazdy(size_t(cile[k].r.y1), [&](size_t j) {
            uint8_t* cil = cile[k].buf + j * W;
            for (size_t d = 1; d < dilu; ++d) {
                const uint8_t* z = obrazy[d][k].data() + j * W;
                for (size_t i = 0; i < W; ++i) cil[i] = std::max(cil[i], z[i]);
            }
        }, T);
    }
}

// The largest half edge of takt tk's points, as far as the squares of a partial redraw
// can reach: taken over all points once per change count of the points, and then raised
// by the boxes of the local changes since (a box holds the new square of every point it
// changed, so its half extent bounds the new half edge).
float nejvetsiPolovina(const Peak_Channels_rec& tk) {
    struct Pamet {
        bool platna = false;
        uint64_t generace = 0, lokalni = 0;
        const void* velikosti = nullptr;
        size_t n = 0;
        float hmax = 0;
    };
    static Pamet p;
    const uint64_t g = generaceBodu(), l = pocetLokalnichZmen();
    if (p.platna && p.generace == g && p.velikosti == tk.VE_Bodu.data() && p.n == tk.VE_Bodu.size()) {
        if (p.lokalni == l) return p.hmax;
        std::vector<OblastZmeny> zmeny;
        if (lokalniZmeny(p.lokalni, zmeny)) {
            for (const OblastZmeny& z : zmeny)
                p.hmax = std::max({p.hmax, float((z.maxX - z.minX) / 2), float((z.maxY - z.minY) / 2),
                                   float((z.maxZ - z.minZ) / 2)});
            p.lokalni = l;
            return p.hmax;
        }
    }
    float hmax = 0;
    for (float v : tk.VE_Bodu) hmax = std::max(hmax, v);
    p = Pamet{true, g, l, tk.VE_Bodu.data(), tk.VE_Bodu.size(), hmax};
    return hmax;
}

// One rectangle of a window's level image to draw again.
struct CastRastru {
    uint8_t projekce;
    PrevodOkna t;
    RastrOkna* rastr;
    PixelyOkna r;
};

// Draws the rectangles again: each is cleared, then filled in one walk over the tiles
// whose squares can reach any of them (the walk waits on memory: one walk for all the
// rectangles of all windows), shared out over the cores with scratch rectangles that are
// joined by the highest level.
void rastrujCasti(const Peak_Channels_rec& tk, const Window_Data_Rec& w, bool pohyb,
                  const std::vector<CastRastru>& casti) {
    std::vector<Cil> cile;
    for (const CastRastru& c : casti) {
        RastrOkna& o = *c.rastr;
        const PixelyOkna r{std::max(c.r.x0, 0), std::max(c.r.y0, 0), std::min(c.r.x1, o.w), std::min(c.r.y1, o.h)};
        if (r.x0 >= r.x1 || r.y0 >= r.y1 || c.projekce < 1 || c.projekce > 3) continue;
        for (int j = r.y0; j < r.y1; ++j)
            std::memset(o.uroven.data() + size_t(j) * size_t(o.w) + size_t(r.x0), 0, size_t(r.x1 - r.x0));
        cile.push_back(Cil{Prevod(c.t), c.projekce, r, false, o.w, 0, 0, o.uroven.data()});
    }
    if (cile.empty() || !tk.Ma_Data || w.MINAMPLITUDA > 100) return;
    ++g_pruchody;
    const float hmax = nejvetsiPolovina(tk);
    const size_t nOblasti = std::min<size_t>(tk.NON_Oblasti, tk.Oblasti.size());
    std::vector<uint32_t> oblasti;
    std::vector<size_t> pocty;
    size_t celkem = 0;
    for (size_t t = 0; t < nOblasti; ++t) {
        const Oblasti_Rec& o = tk.Oblasti[t];
        if (!oblastVPohledu(o, w)) continue;
        bool potreba = false;
        for (size_t c = 0; c < cile.size() && !potreba; ++c) potreba = oblastZasahuje(o, cile[c], hmax);
        if (!potreba) continue;
        oblasti.push_back(uint32_t(t));
        pocty.push_back(bodyOblasti(o, w, pohyb));
        celkem += pocty.back();
    }
    const int T = celkem < 20000 ? 1 : std::min(paralelne::pocetVlaken(), 16);
    std::vector<size_t> hranice{0};
    {
        size_t dosud = 0;
        for (size_t i = 0; i < oblasti.size(); ++i) {
            dosud += pocty[i];
            if (dosud * size_t(T) >= celkem * hranice.size() && hranice.size() < size_t(T)) hranice.push_back(i + 1);
        }
        if (hranice.back() != oblasti.size()) hranice.push_back(oblasti.size());
    }
    const size_t dilu = hranice.size() - 1;
    // The first share fills the images themselves, the others rectangles of their own.
    std::vector<std::vector<std::vector<uint8_t>>> obrazy(dilu);
    paralelne::proKazdy(dilu, [&](size_t d) {
        std::vector<Cil> vlastni = cile;
        if (d > 0) {
            obrazy[d].resize(cile.size());
            for (size_t k = 0; k < cile.size(); ++k) {
                const PixelyOkna& r = cile[k].r;
                obrazy[d][k].assign(size_t(r.x1 - r.x0) * size_t(r.y1 - r.y0), 0);
                vlastni[k].sirka = r.x1 - r.x0, vlastni[k].ox = r.x0, vlastni[k].oy = r.y0;
                vlastni[k].buf = obrazy[d][k].data();
            }
        }
        for (size_t i = hranice[d]; i < hranice[d + 1]; ++i)
            vyplnOblast(tk, tk.Oblasti[oblasti[i]], w, pohyb, vlastni.data(), vlastni.size());
    }, T);
    for (size_t d = 1; d < dilu; ++d)
        for (size_t k = 0; k < cile.size(); ++k) {
            const Cil& cl = cile[k];
            const int sirka = cl.r.x1 - cl.r.x0;
            for (int j = cl.r.y0; j < cl.r.y1; ++j) {
                uint8_t* cil = cl.buf + size_t(j) * size_t(cl.sirka) + size_t(cl.r.x0);
                const uint8_t* z = obrazy[d][k].data() + size_t(j - cl.r.y0) * size_t(sirka);
                for (int i = 0; i < sirka; ++i) cil[i] = std::max(cil[i], z[i]);
            }
        }
}

}  // namespace

void rastrujBody(const Peak_Channels_rec& tk, const Window_Data_Rec& w, bool pohyb, uint8_t projekce,
                 const PrevodOkna& t, RastrOkna& out, const PixelyOkna* jen) {
    const int W = std::max(t.vw, 0), H = std::max(t.vh, 0);
    if (!jen || out.w != W || out.h != H) {
        const OknoRastru o{projekce, t, &out};
        rastrujCele(tk, w, pohyb, &o, 1);
        return;
    }
    rastrujCasti(tk, w, pohyb, {CastRastru{projekce, t, &out, *jen}});
}

// ---------------------------------------------------------------- the kept layer

namespace {

struct Klic {
    uint64_t generace = 0;
    const void* takt = nullptr;
    const void* polohy = nullptr;
    const void* oblasti = nullptr;
    const void* velikosti = nullptr;
    size_t nPoloh = 0, nOblasti = 0, nVelikosti = 0;
    uint32_t nonOblasti = 0;
    bool spoctena = false, pohyb = false;
    uint8_t minAmplituda = 0;
    float box[6] = {};
    float m[16] = {};
    int vp[4] = {};
    std::array<std::array<float, 3>, 101> barvy{};
    bool operator==(const Klic& o) const {
        return generace == o.generace && takt == o.takt && polohy == o.polohy && oblasti == o.oblasti &&
               velikosti == o.velikosti && nPoloh == o.nPoloh && nOblasti == o.nOblasti &&
               nVelikosti == o.nVelikosti && nonOblasti == o.nonOblasti && spoctena == o.spoctena &&
               pohyb == o.pohyb && minAmplituda == o.minAmplituda && std::memcmp(box, o.box, sizeof box) == 0 &&
               std::memcmp(m, o.m, sizeof m) == 0 && std::memcmp(vp, o.vp, sizeof vp) == 0 && barvy == o.barvy;
    }
};

// The pixels that a point's square grown by a local change covered before it grew, kept
// so that the change back (the amplitude tool letting the point go) only puts them back.
struct Zaplata {
    int64_t bod;
    float stara, nova;  // the growth it was kept for
    PixelyOkna r;
    std::vector<uint8_t> pixely;
};

struct Vrstva {
    bool platna = false;
    Klic klic;
    uint64_t lokalni = 0;  // local changes taken in
    RastrOkna rastr;
    GLuint textura = 0;
    int tw = 0, th = 0;
    std::vector<Zaplata> zaplaty;  // valid while no other change touched their pixels
    bool chybaHlasena = false;     // its last failure was said; cleared when it draws again
};

// Per window one layer at rest and one while moving: with thinning while moving on the
// two show other points, and a drag that enters and leaves the moving state over an
// unchanged view box (the zoom box, the tools) finds both kept.
struct VrstvyKontextu {
    std::array<std::array<Vrstva, 2>, 4> okna;  // by projection 1..3, then by the moving state
    Vrstva& vrstva(uint8_t projekce, bool pohyb) { return okna[projekce][pohyb ? 1 : 0]; }
};

std::unordered_map<const QOpenGLContext*, VrstvyKontextu>& vrstvy() {
    static std::unordered_map<const QOpenGLContext*, VrstvyKontextu> m;
    return m;
}

VrstvyKontextu& vrstvyKontextu() {
    QOpenGLContext* c = QOpenGLContext::currentContext();
    auto& m = vrstvy();
    auto it = m.find(c);
    if (it == m.end()) {
        it = m.emplace(c, VrstvyKontextu{}).first;
        // The textures go with the context.
        if (c) QObject::connect(c, &QOpenGLContext::aboutToBeDestroyed, [c] { vrstvy().erase(c); });
    }
    return it->second;
}

void nasob(const float* a, const float* b, float* out) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a[k * 4 + i] * b[j * 4 + k];
            out[j * 4 + i] = s;
        }
}

uint8_t naBajt(float c) { return uint8_t(std::lrint(std::clamp(c, 0.0f, 1.0f) * 255.0f)); }

// Level image rows [y0, y1) x [x0, x1) into the texture.
void nahraj(Vrstva& v, const PixelyOkna& r) {
    const int W = v.rastr.w;
    const int sirka = r.x1 - r.x0, vyska = r.y1 - r.y0;
    if (sirka <= 0 || vyska <= 0) return;
    std::array<uint32_t, 256> paleta{};
    for (int a = 0; a <= 100; ++a) {
        const auto& c = Barvy_GL[size_t(9 + a)];
        const uint8_t px[4] = {naBajt(c[0]), naBajt(c[1]), naBajt(c[2]), 255};
        std::memcpy(&paleta[size_t(a + 1)], px, 4);
    }
    static std::vector<uint32_t> sdilene;
    auto& rgba = sdilene;
    rgba.resize(size_t(sirka) * size_t(vyska));
    paralelne::proKazdy(size_t(vyska), [&](size_t j) {
        const uint8_t* z = v.rastr.uroven.data() + (size_t(r.y0) + j) * size_t(W) + size_t(r.x0);
        uint32_t* d = rgba.data() + j * size_t(sirka);
        for (int k = 0; k < sirka; ++k) d[k] = paleta[z[k]];
    }, vyska * sirka < 200000 ? 1 : paralelne::pocetVlaken());
    glBindTexture(GL_TEXTURE_2D, v.textura);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    if (v.tw != W || v.th != v.rastr.h) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, W, v.rastr.h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     r.x0 == 0 && r.y0 == 0 && sirka == W && vyska == v.rastr.h ? rgba.data() : nullptr);
        v.tw = W, v.th = v.rastr.h;
        if (!(r.x0 == 0 && r.y0 == 0 && sirka == W && vyska == v.rastr.h))
            glTexSubImage2D(GL_TEXTURE_2D, 0, r.x0, r.y0, sirka, vyska, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, r.x0, r.y0, sirka, vyska, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (rgba.size() > (size_t(1) << 20)) std::vector<uint32_t>().swap(rgba);
}

// Pixel rectangle that a data box covers in the window, widened by a pixel each way.
PixelyOkna pixelyBoxu(const PrevodOkna& t, const OblastZmeny& b) {
    const Prevod pr(t);
    int64_t lx = INT64_MAX, hx = INT64_MIN, ly = INT64_MAX, hy = INT64_MIN;
    for (int c = 0; c < 8; ++c) {
        const float X = float((c & 1) ? b.maxX : b.minX), Y = float((c & 2) ? b.maxY : b.minY),
                    Z = float((c & 4) ? b.maxZ : b.minZ);
        const int64_t x = pr.x(X, Y, Z), y = pr.y(X, Y, Z);
        lx = std::min(lx, x), hx = std::max(hx, x), ly = std::min(ly, y), hy = std::max(hy, y);
    }
    auto pix = [](int64_t v, bool horni) {
        const int64_t p = horni ? stropDel(v, 256) + 1 : v / 256 - (v % 256 < 0 ? 1 : 0) - 1;
        return int(std::clamp<int64_t>(p, -1, 1 << 20));
    };
    return PixelyOkna{pix(lx, false), pix(ly, false), pix(hx, true), pix(hy, true)};
}

}  // namespace

uint64_t pocetRastrovani() { return g_rastrovani.load(); }
uint64_t pocetCastecnychRastrovani() { return g_castecna.load(); }
uint64_t pocetPruchoduCasti() { return g_pruchody.load(); }

PrevodOkna prevodZGL() {
    PrevodOkna t;
    float P[16], MV[16];
    glGetFloatv(GL_PROJECTION_MATRIX, P);
    glGetFloatv(GL_MODELVIEW_MATRIX, MV);
    nasob(P, MV, t.m);
    GLint vp[4];
    glGetIntegerv(GL_VIEWPORT, vp);
    t.vx = vp[0], t.vy = vp[1], t.vw = vp[2], t.vh = vp[3];
    return t;
}

namespace {

// What the layer of a window with transform t shows, as it stands now.
Klic klicVrstvy(const Peak_Channels_rec& tk, const PrevodOkna& t) {
    const Window_Data_Rec& w = aktualniVM().Offset1;
    Klic k;
    k.generace = generaceBodu();
    k.takt = &tk;
    k.polohy = tk.RE_Position.data(), k.nPoloh = tk.RE_Position.size();
    k.oblasti = tk.Oblasti.data(), k.nOblasti = tk.Oblasti.size(), k.nonOblasti = tk.NON_Oblasti;
    k.velikosti = tk.VE_Bodu.data(), k.nVelikosti = tk.VE_Bodu.size();
    k.spoctena = tk.Spoctena_Data;
    k.pohyb = Stav_VM.Pohyb && Nastaveni.Redukce[1];
    k.minAmplituda = w.MINAMPLITUDA;
    const float box[6] = {w.MINX, w.MAXX, w.MINY, w.MAXY, w.MINZ, w.MAXZ};
    std::memcpy(k.box, box, sizeof box);
    std::memcpy(k.m, t.m, sizeof t.m);
    k.vp[0] = t.vx, k.vp[1] = t.vy, k.vp[2] = t.vw, k.vp[3] = t.vh;
    for (int a = 0; a <= 100; ++a) k.barvy[size_t(a)] = Barvy_GL[size_t(9 + a)];
    return k;
}

// A freshly rasterised layer: kept under its key and sent whole to its texture.
void prijmi(Vrstva& v, const Klic& k) {
    ++g_rastrovani;
    v.klic = k;
    v.platna = true;
    v.chybaHlasena = false;
    v.zaplaty.clear();
    v.lokalni = pocetLokalnichZmen();
    if (v.textura == 0) glGenTextures(1, &v.textura);
    glBindTexture(GL_TEXTURE_2D, v.textura);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    nahraj(v, PixelyOkna{0, 0, v.rastr.w, v.rastr.h});
}

bool protinaji(const PixelyOkna& a, const PixelyOkna& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// Other changes have touched these pixels: the patches over them no longer hold what lay
// there.
void zahodZaplaty(Vrstva& v, const PixelyOkna& r) {
    std::erase_if(v.zaplaty, [&](const Zaplata& z) { return protinaji(z.r, r); });
}

// Whether the walk draws point i into the layer, and at which level: 0 it does not (the
// layer stays as it is), 1 it does (at `uroven`), -1 not known without the walk. The
// recomputation files every point in the list of its level (100 for any above) of each
// tile whose box holds it; a point found so is drawn when one of those entries lies
// within the count the walk takes, and not drawn when none does. A point found in no such
// list is left to the walk.
int bodVeVrstve(const Peak_Channels_rec& tk, const Window_Data_Rec& w, bool pohyb, uint32_t i, int& uroven) {
    const size_t nBodu = std::min({tk.RE_Position.size(), tk.RE_Amplitude.size(), tk.VE_Bodu.size()});
    if (!tk.Ma_Data || w.MINAMPLITUDA > 100 || i >= nBodu) return 0;
    const Position& p = tk.RE_Position[i];
    if (!(p.X >= w.MINX && p.X <= w.MAXX && p.Y >= w.MINY && p.Y <= w.MAXY && p.Z >= w.MINZ && p.Z <= w.MAXZ))
        return 0;
    const int q = std::min<int>(tk.RE_Amplitude[i], 100);
    bool vSeznamu = false;
    const size_t nOblasti = std::min<size_t>(tk.NON_Oblasti, tk.Oblasti.size());
    for (size_t t = 0; t < nOblasti; ++t) {
        const Oblasti_Rec& o = tk.Oblasti[t];
        if (!(o.O_MINX <= p.X && p.X <= o.O_MAXX && o.O_MINY <= p.Y && p.Y <= o.O_MAXY && o.O_MINZ <= p.Z &&
              p.Z <= o.O_MAXZ))
            continue;
        const auto& seznam = o.N_Data[size_t(q)];
        const auto it = std::find(seznam.begin(), seznam.end(), i);
        if (it == seznam.end()) continue;
        vSeznamu = true;
        const size_t pocet = std::min<size_t>(pohyb ? o.NON_Data_Pohyb[size_t(q)] : o.NON_Data[size_t(q)], seznam.size());
        // The walk passes over the tiles that miss the view box and the levels below the
        // lowest shown.
        if (q >= w.MINAMPLITUDA && oblastVPohledu(o, w) && size_t(it - seznam.begin()) < pocet) {
            uroven = q;
            return 1;
        }
    }
    return vSeznamu ? 0 : -1;
}

// The pixels of point i's square of half edge h in the whole window `cele`.
PixelyOkna ctverecVOkne(const Cil& cele, const Position& p, float h) {
    int64_t i0, i1, j0, j1;
    pixelyCtverce(cele.pr, cele.p, rohyCtverce(p.X, p.Y, p.Z, double(h)), i0, i1, j0, j1);
    return PixelyOkna{int(std::clamp<int64_t>(i0, 0, cele.r.x1)), int(std::clamp<int64_t>(j0, 0, cele.r.y1)),
                      int(std::clamp<int64_t>(i1, 0, cele.r.x1)), int(std::clamp<int64_t>(j1, 0, cele.r.y1))};
}

// A window's kept layer with the local changes it has not taken in yet.
struct ZmenyOkna {
    Vrstva* v;
    uint8_t projekce;
    PrevodOkna t;
    std::vector<OblastZmeny> zmeny;
};

// The local changes since each layer's count, in their order, into the layers. A point
// that grew is filled at its level over the pixels of its new square (a larger square
// over the same centre covers every pixel of the smaller one, and a pixel shows the
// highest level over it), the pixels under it kept; its change back puts those pixels
// back when no other change has touched them since. Any other change has the pixels of
// its box drawn again from all points: one walk for all windows, after the rest.
void vezmiZmeny(const Peak_Channels_rec& tk, const Window_Data_Rec& w, bool pohyb, std::vector<ZmenyOkna>& okna,
                uint64_t lokalni) {
    constexpr size_t kZaplat = 8;
    std::vector<CastRastru> casti;
    std::vector<Vrstva*> vrstvyCasti;
    std::vector<std::pair<Vrstva*, PixelyOkna>> nahrat;
    auto znovu = [&](ZmenyOkna& o, const PixelyOkna& r) {
        if (r.x0 >= r.x1 || r.y0 >= r.y1) return;
        ++g_castecna;
        casti.push_back(CastRastru{o.projekce, o.t, &o.v->rastr, r});
        vrstvyCasti.push_back(o.v);
        zahodZaplaty(*o.v, r);
        nahrat.emplace_back(o.v, r);
    };
    for (ZmenyOkna& o : okna) {
        Vrstva& v = *o.v;
        RastrOkna& rs = v.rastr;
        const Cil cele{Prevod(o.t), o.projekce, PixelyOkna{0, 0, rs.w, rs.h}, true, rs.w, 0, 0, rs.uroven.data()};
        for (const OblastZmeny& z : o.zmeny) {
            if (z.bod >= 0) {
                // A point of another takt: nothing drawn here changed.
                if (z.takt != &tk) continue;
                int uroven = -1;
                const int stav = bodVeVrstve(tk, w, pohyb, uint32_t(z.bod), uroven);
                if (stav == 0) continue;
                if (stav == 1 && o.projekce >= 1 && o.projekce <= 3) {
                    const Position& p = tk.RE_Position[size_t(z.bod)];
                    if (std::fabs(z.nova) >= std::fabs(z.stara)) {
                        const PixelyOkna r = ctverecVOkne(cele, p, z.nova);
                        if (r.x0 >= r.x1 || r.y0 >= r.y1) continue;
                        ++g_castecna;
                        zahodZaplaty(v, r);
                        Zaplata zp{z.bod, z.stara, z.nova, r, {}};
                        const uint8_t hodnota = uint8_t(uroven + 1);
                        for (int j = r.y0; j < r.y1; ++j) {
                            uint8_t* radek = rs.uroven.data() + size_t(j) * size_t(rs.w);
                            zp.pixely.insert(zp.pixely.end(), radek + r.x0, radek + r.x1);
                            for (int k = r.x0; k < r.x1; ++k) radek[k] = std::max(radek[k], hodnota);
                        }
                        if (v.zaplaty.size() == kZaplat) v.zaplaty.erase(v.zaplaty.begin());
                        v.zaplaty.push_back(std::move(zp));
                        nahrat.emplace_back(&v, r);
                        continue;
                    }
                    const PixelyOkna r = ctverecVOkne(cele, p, z.stara);
                    const auto zp = std::find_if(v.zaplaty.begin(), v.zaplaty.end(), [&](const Zaplata& x) {
                        return x.bod == z.bod && x.stara == z.nova && x.nova == z.stara && x.r.x0 == r.x0 &&
                               x.r.y0 == r.y0 && x.r.x1 == r.x1 && x.r.y1 == r.y1;
                    });
                    if (zp != v.zaplaty.end()) {
                        ++g_castecna;
                        const int sirka = r.x1 - r.x0;
                        for (int j = r.y0; j < r.y1; ++j)
                            std::memcpy(rs.uroven.data() + size_t(j) * size_t(rs.w) + size_t(r.x0),
                                        zp->pixely.data() + size_t(j - r.y0) * size_t(sirka), size_t(sirka));
                        v.zaplaty.erase(zp);
                        zahodZaplaty(v, r);
                        nahrat.emplace_back(&v, r);
                        continue;
                    }
                    // Its pixels as all points draw them.
                    znovu(o, r);
                    continue;
                }
            }
            PixelyOkna r = pixelyBoxu(o.t, z);
            r.x0 = std::max(r.x0, 0), r.y0 = std::max(r.y0, 0);
            r.x1 = std::min(r.x1, rs.w), r.y1 = std::min(r.y1, rs.h);
            znovu(o, r);
        }
        v.lokalni = lokalni;
    }
    if (!casti.empty()) {
        rastrujCasti(tk, w, pohyb, casti);
        // Patches kept meanwhile over pixels drawn again hold what lay there before.
        for (size_t i = 0; i < casti.size(); ++i) zahodZaplaty(*vrstvyCasti[i], casti[i].r);
    }
    for (const auto& [v, r] : nahrat) nahraj(*v, r);
}

// A layer that could not be drawn (no memory for its image, most likely) shows nothing
// and holds nothing: it is drawn anew at the next paint. The failure is said after the
// paint, once until the layer draws again, or every repaint under the message would say
// it once more.
void zahod(Vrstva& v) {
    v.platna = false;
    std::vector<Zaplata>().swap(v.zaplaty);
    std::vector<uint8_t>().swap(v.rastr.uroven);
    v.rastr.w = v.rastr.h = 0;
    if (v.textura != 0) glDeleteTextures(1, &v.textura);
    v.textura = 0;
    v.tw = v.th = 0;
}

// Runs f; on a failure drops the layers and says why, unless each of them has said it.
template <class F>
bool bezSelhani(Vrstva* const* vrstvy, size_t n, F&& f) {
    QString chyba;
    try {
        f();
        return true;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    } catch (const ProgramError& e) {
        chyba = e.message();
    }
    bool hlasit = false;
    for (size_t i = 0; i < n; ++i) {
        zahod(*vrstvy[i]);
        hlasit = hlasit || !vrstvy[i]->chybaHlasena;
        vrstvy[i]->chybaHlasena = true;
    }
    if (hlasit) ukazChybuPozdeji(chyba.isEmpty() ? QStringLiteral("Nedostatek paměti pro zobrazení dat.") : chyba);
    return false;
}

}  // namespace

void pripravVrstvyBodu(const Peak_Channels_rec& tk, const std::vector<OknoVrstvy>& okna) {
    const Window_Data_Rec& w = aktualniVM().Offset1;
    VrstvyKontextu& kv = vrstvyKontextu();
    std::array<OknoRastru, 3> stare{};
    std::array<Klic, 3> klice{};
    std::array<Vrstva*, 3> cilove{};
    size_t n = 0;
    // Kept layers with local changes (the amplitude tool's enlarged point), of all windows
    // together.
    const uint64_t lokalni = pocetLokalnichZmen();
    std::vector<ZmenyOkna> zmeny;
    bool pohyb = false;
    for (const OknoVrstvy& o : okna) {
        if (o.projekce < 1 || o.projekce > 3 || o.t.vw <= 0 || o.t.vh <= 0 || n == stare.size()) continue;
        const Klic k = klicVrstvy(tk, o.t);
        pohyb = k.pohyb;
        Vrstva& v = kv.vrstva(o.projekce, k.pohyb);
        if (v.platna && v.klic == k) {
            // Changes no longer kept are left to the window's own drawing (drawn whole).
            ZmenyOkna z{&v, o.projekce, o.t, {}};
            if (v.lokalni != lokalni && lokalniZmeny(v.lokalni, z.zmeny)) zmeny.push_back(std::move(z));
            continue;
        }
        stare[n] = OknoRastru{o.projekce, o.t, &v.rastr};
        klice[n] = k;
        cilove[n++] = &v;
    }
    if (!zmeny.empty()) {
        std::vector<Vrstva*> vz;
        for (const ZmenyOkna& z : zmeny) vz.push_back(z.v);
        bezSelhani(vz.data(), vz.size(), [&] { vezmiZmeny(tk, w, pohyb, zmeny, lokalni); });
    }
    // One window alone is left to its own drawing.
    if (n < 2) return;
    bezSelhani(cilove.data(), n, [&] {
        rastrujCele(tk, w, klice[0].pohyb, stare.data(), n);
        for (size_t i = 0; i < n; ++i) prijmi(*cilove[i], klice[i]);
    });
}

void kresliVrstvuBodu(const Peak_Channels_rec& tk, uint8_t projekce) {
    if (projekce < 1 || projekce > 3) return;
    const Window_Data_Rec& w = aktualniVM().Offset1;
    const PrevodOkna t = prevodZGL();
    if (t.vw <= 0 || t.vh <= 0) return;
    const Klic k = klicVrstvy(tk, t);

    Vrstva& v = vrstvyKontextu().vrstva(projekce, k.pohyb);
    const uint64_t lokalni = pocetLokalnichZmen();
    Vrstva* const pv = &v;
    const bool nakreslena = bezSelhani(&pv, 1, [&] {
        if (!v.platna || !(v.klic == k)) {
            rastrujBody(tk, w, k.pohyb, projekce, t, v.rastr);
            prijmi(v, k);
        } else if (lokalni != v.lokalni) {
            std::vector<ZmenyOkna> zmeny{ZmenyOkna{&v, projekce, t, {}}};
            if (lokalniZmeny(v.lokalni, zmeny[0].zmeny)) {
                vezmiZmeny(tk, w, k.pohyb, zmeny, lokalni);
            } else {
                rastrujBody(tk, w, k.pohyb, projekce, t, v.rastr);
                ++g_rastrovani;
                nahraj(v, PixelyOkna{0, 0, v.rastr.w, v.rastr.h});
                v.lokalni = lokalni;
                v.zaplaty.clear();
            }
        }
    });
    if (!nakreslena) return;

    // One quad over the viewport, a texel to a pixel; empty texels leave what is there.
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, t.vw, 0, t.vh, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.5f);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, v.textura);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0), glVertex2f(0, 0);
    glTexCoord2f(1, 0), glVertex2f(float(t.vw), 0);
    glTexCoord2f(1, 1), glVertex2f(float(t.vw), float(t.vh));
    glTexCoord2f(0, 1), glVertex2f(0, float(t.vh));
    glEnd();
    glBindTexture(GL_TEXTURE_2D, 0);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}
