#include "VrstvaBoduUnit.h"

#include <QObject>
#include <QOpenGLContext>
#include <GL/gl.h>
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "DrawSceneUnit.h"
#include "model/CteNastaveniUnit.h"
#include "model/GeneraceBodu.h"
#include "model/Paralelne.h"
#include "model/TypyUnit.h"

namespace {

std::atomic<uint64_t> g_rastrovani{0}, g_castecna{0};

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
    explicit Prevod(const PrevodOkna& t) {
        const float sx = float(t.vw) * 0.5f, sy = float(t.vh) * 0.5f;
        ax = t.m[0] * sx, bx = t.m[4] * sx, cx = t.m[8] * sx, dx = (t.m[12] + 1.0f) * sx;
        ay = t.m[1] * sy, by = t.m[5] * sy, cy = t.m[9] * sy, dy = (t.m[13] + 1.0f) * sy;
    }
    int64_t x(float X, float Y, float Z) const { return int64_t(std::lrint((ax * X + bx * Y + cx * Z + dx) * kSub)); }
    int64_t y(float X, float Y, float Z) const { return int64_t(std::lrint((ay * X + by * Y + cy * Z + dy) * kSub)); }
};

// Fills the squares of the tiles [t0, t1) into `buf` (w x h), clipped to `r`.
void vyplnOblasti(const Peak_Channels_rec& tk, const Window_Data_Rec& w, bool pohyb, uint8_t p, const Prevod& pr,
                  size_t t0, size_t t1, const PixelyOkna& r, int sirka, uint8_t* buf, float hmax) {
    const bool cely = r.x0 <= 0 && r.y0 <= 0 && r.x1 >= sirka;
    for (size_t t = t0; t < t1; ++t) {
        const Oblasti_Rec& o = tk.Oblasti[t];
        if (!oblastVPohledu(o, w)) continue;
        if (!cely) {
            // Only tiles whose squares can reach the rectangle.
            int64_t lx = INT64_MAX, hx = INT64_MIN, ly = INT64_MAX, hy = INT64_MIN;
            for (int c = 0; c < 8; ++c) {
                const float X = (c & 1) ? o.O_MAXX + hmax : o.O_MINX - hmax;
                const float Y = (c & 2) ? o.O_MAXY + hmax : o.O_MINY - hmax;
                const float Z = (c & 4) ? o.O_MAXZ + hmax : o.O_MINZ - hmax;
                const int64_t x = pr.x(X, Y, Z), y = pr.y(X, Y, Z);
                lx = std::min(lx, x), hx = std::max(hx, x), ly = std::min(ly, y), hy = std::max(hy, y);
            }
            if (hx < int64_t(r.x0) * 256 || lx > int64_t(r.x1) * 256 || hy < int64_t(r.y0) * 256 ||
                ly > int64_t(r.y1) * 256)
                continue;
        }
        for (int q = w.MINAMPLITUDA; q <= 100; ++q) {
            const uint8_t hodnota = uint8_t(q + 1);
            projdiSeznam(tk, o, q, w, pohyb, [&](double X, double Y, double Z, double h) {
                // The two opposite corners of the square as the quads have them.
                const float x0 = float(X - h), x1 = float(X + h), y0 = float(Y - h), y1 = float(Y + h),
                            z0 = float(Z - h), z1 = float(Z + h), x = float(X), y = float(Y), z = float(Z);
                int64_t ax, bx, ay, by;
                switch (p) {
                    case 1:
                        ax = pr.x(x0, y0, z), bx = pr.x(x1, y1, z), ay = pr.y(x0, y0, z), by = pr.y(x1, y1, z);
                        break;
                    case 2:
                        ax = pr.x(x0, y, z0), bx = pr.x(x1, y, z1), ay = pr.y(x0, y, z0), by = pr.y(x1, y, z1);
                        break;
                    default:
                        ax = pr.x(x, y0, z0), bx = pr.x(x, y1, z1), ay = pr.y(x, y0, z0), by = pr.y(x, y1, z1);
                        break;
                }
                if (ax > bx) std::swap(ax, bx);
                if (ay > by) std::swap(ay, by);
                int64_t i0, i1, j0, j1;
                rozsahPixelu(ax, bx, i0, i1);
                rozsahPixelu(ay, by, j0, j1);
                i0 = std::max<int64_t>(i0, r.x0), i1 = std::min<int64_t>(i1, r.x1);
                j0 = std::max<int64_t>(j0, r.y0), j1 = std::min<int64_t>(j1, r.y1);
                for (int64_t j = j0; j < j1; ++j) {
                    uint8_t* radek = buf + size_t(j) * size_t(sirka);
                    for (int64_t k = i0; k < i1; ++k) radek[k] = std::max(radek[k], hodnota);
                }
            });
        }
    }
}

}  // namespace

void rastrujBody(const Peak_Channels_rec& tk, const Window_Data_Rec& w, bool pohyb, uint8_t projekce,
                 const PrevodOkna& t, RastrOkna& out, const PixelyOkna* jen) {
    const int W = std::max(t.vw, 0), H = std::max(t.vh, 0);
    if (out.w != W || out.h != H || !jen) {
        out.w = W, out.h = H;
        out.uroven.assign(size_t(W) * size_t(H), 0);
        jen = nullptr;
    }
    if (W == 0 || H == 0 || !tk.Ma_Data || w.MINAMPLITUDA > 100 || projekce < 1 || projekce > 3) return;
    const size_t nOblasti = std::min<size_t>(tk.NON_Oblasti, tk.Oblasti.size());
    const Prevod pr(t);
    if (jen) {
        PixelyOkna r{std::max(jen->x0, 0), std::max(jen->y0, 0), std::min(jen->x1, W), std::min(jen->y1, H)};
        if (r.x0 >= r.x1 || r.y0 >= r.y1) return;
        for (int j = r.y0; j < r.y1; ++j)
            std::memset(out.uroven.data() + size_t(j) * size_t(W) + size_t(r.x0), 0, size_t(r.x1 - r.x0));
        float hmax = 0;
        for (float v : tk.VE_Bodu) hmax = std::max(hmax, v);
        vyplnOblasti(tk, w, pohyb, projekce, pr, 0, nOblasti, r, W, out.uroven.data(), hmax);
        return;
    }
    const PixelyOkna cele{0, 0, W, H};
    // Tiles shared out in runs of about equal point counts; each thread fills its own
    // image and the images are joined by the highest level.
    size_t celkem = 0;
    for (size_t o = 0; o < nOblasti; ++o)
        for (int q = w.MINAMPLITUDA; q <= 100; ++q) celkem += tk.Oblasti[o].N_Data[size_t(q)].size();
    const int T = celkem < 20000 ? 1 : std::min(paralelne::pocetVlaken(), 16);
    if (T <= 1) {
        vyplnOblasti(tk, w, pohyb, projekce, pr, 0, nOblasti, cele, W, out.uroven.data(), 0);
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
    static std::vector<std::vector<uint8_t>> sdilene;
    auto& obrazy = sdilene;  // (the workers must see this thread's buffers)
    obrazy.resize(dilu);
    const size_t V = size_t(W) * size_t(H);
    paralelne::proKazdy(dilu, [&](size_t d) {
        uint8_t* buf = out.uroven.data();
        if (d > 0) {
            obrazy[d].assign(V, 0);
            buf = obrazy[d].data();
        }
        vyplnOblasti(tk, w, pohyb, projekce, pr, hranice[d], hranice[d + 1], cele, W, buf, 0);
    }, T);
    paralelne::proKazdy(size_t(H), [&](size_t j) {
        uint8_t* cil = out.uroven.data() + j * size_t(W);
        for (size_t d = 1; d < dilu; ++d) {
            const uint8_t* z = obrazy[d].data() + j * size_t(W);
            for (int k = 0; k < W; ++k) cil[k] = std::max(cil[k], z[k]);
        }
    }, T);
    // The scratch images are a frame each: not kept beyond the call.
    std::vector<std::vector<uint8_t>>().swap(obrazy);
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

struct Vrstva {
    bool platna = false;
    Klic klic;
    uint64_t lokalni = 0;  // local changes taken in
    RastrOkna rastr;
    GLuint textura = 0;
    int tw = 0, th = 0;
};

struct VrstvyKontextu {
    std::array<Vrstva, 4> okna;  // by projection 1..3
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

void kresliVrstvuBodu(const Peak_Channels_rec& tk, uint8_t projekce) {
    if (projekce < 1 || projekce > 3) return;
    const Window_Data_Rec& w = aktualniVM().Offset1;
    PrevodOkna t;
    float P[16], MV[16];
    glGetFloatv(GL_PROJECTION_MATRIX, P);
    glGetFloatv(GL_MODELVIEW_MATRIX, MV);
    nasob(P, MV, t.m);
    GLint vp[4];
    glGetIntegerv(GL_VIEWPORT, vp);
    t.vx = vp[0], t.vy = vp[1], t.vw = vp[2], t.vh = vp[3];
    if (t.vw <= 0 || t.vh <= 0) return;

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
    for (int i = 0; i < 4; ++i) k.vp[i] = vp[i];
    for (int a = 0; a <= 100; ++a) k.barvy[size_t(a)] = Barvy_GL[size_t(9 + a)];

    Vrstva& v = vrstvyKontextu().okna[projekce];
    if (v.textura == 0) glGenTextures(1, &v.textura);
    const uint64_t lokalni = pocetLokalnichZmen();
    if (!v.platna || !(v.klic == k)) {
        rastrujBody(tk, w, k.pohyb, projekce, t, v.rastr);
        ++g_rastrovani;
        v.klic = k;
        v.platna = true;
        v.lokalni = lokalni;
        glBindTexture(GL_TEXTURE_2D, v.textura);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        nahraj(v, PixelyOkna{0, 0, v.rastr.w, v.rastr.h});
    } else if (lokalni != v.lokalni) {
        std::vector<OblastZmeny> zmeny;
        if (lokalniZmeny(v.lokalni, zmeny)) {
            for (const OblastZmeny& z : zmeny) {
                PixelyOkna r = pixelyBoxu(t, z);
                r.x0 = std::max(r.x0, 0), r.y0 = std::max(r.y0, 0);
                r.x1 = std::min(r.x1, v.rastr.w), r.y1 = std::min(r.y1, v.rastr.h);
                if (r.x0 >= r.x1 || r.y0 >= r.y1) continue;
                rastrujBody(tk, w, k.pohyb, projekce, t, v.rastr, &r);
                ++g_castecna;
                nahraj(v, r);
            }
        } else {
            rastrujBody(tk, w, k.pohyb, projekce, t, v.rastr);
            ++g_rastrovani;
            nahraj(v, PixelyOkna{0, 0, v.rastr.w, v.rastr.h});
        }
        v.lokalni = lokalni;
    }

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
