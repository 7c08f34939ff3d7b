#pragma once
// The picture of the scan view: layouts of the C, B and D windows, frames, scales, the
// point cloud and the overlays, drawn with fixed-function OpenGL into the current context.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "model/CteVMUnit.h"

class GlyphFontGL;

// Puts the fixed-function state back to what the drawing expects (a QPainter or another
// drawing may have left its own bound); projection and model view become identities.
void resetujStavGL();

// Draws the whole picture of the current data set into a panel of the given size
// (logical pixels) and device-pixel ratio, labelled with `pismo` (null: no labels). Resets
// the GL state first.
void DrawScene(int sirka, int vyska, double dpr, GlyphFontGL* pismo = nullptr);

void DrawSceneCBD();
void DrawSceneB();
void DrawSceneC();
void DrawSceneD();
void DrawRamecek(uint8_t okno);
void DrawOsaX_C(float start, float end);
void DrawOsaY_C(float start, float end);
void DrawOsaX_B(float start, float end);
void DrawOsaZ_B(float start, float end);
void DrawOsaY_D(float start, float end);
void DrawOsaZ_D(float start, float end);
// The label font: writes text at the current raster position with the font of the panel
// being drawn.
void vypisText(const QString& text);

// The point cloud of the shown takt in window `projekce` (1 C, 2 B, 3 D): the kept
// point layer (VrstvaBoduUnit.h), or with kresliBodyPrimo(true) every square sent as a
// GL quad (the comparison tests and benchmarks draw both).
void DrawData(uint8_t projekce);
void kresliBodyPrimo(bool primo);

// The squares of one window's point cloud, in drawing order, as quads of 4 vertices
// (x, y, z floats); one run per level in rising order.
struct BodyOkna {
    std::vector<float> vrcholy;
    struct Beh {
        uint8_t uroven;
        uint32_t prvni, pocet;  // in squares
    };
    std::vector<Beh> behy;
    uint32_t ctverce() const { return uint32_t(vrcholy.size() / 12); }
};
// The points of the shown takt in drawing order, with their square's corner values.
struct VybraneBody {
    struct Bod {
        float x0, x1, y0, y1, z0, z1, x, y, z;
    };
    std::vector<Bod> body;
    std::vector<BodyOkna::Beh> behy;
};
// Whether a tile's box meets the view box.
inline bool oblastVPohledu(const Oblasti_Rec& o, const Window_Data_Rec& w) {
    return !(o.O_MAXX < w.MINX || o.O_MINX > w.MAXX || o.O_MAXY < w.MINY || o.O_MINY > w.MAXY ||
             o.O_MAXZ < w.MINZ || o.O_MINZ > w.MAXZ);
}
// Calls f(X, Y, Z, h) for the points of level q's list of tile o (cut to its moving count
// when `pohyb`) that lie inside the view box; h is the point's half edge.
template <class F>
inline void projdiSeznam(const Peak_Channels_rec& tk, const Oblasti_Rec& o, int q, const Window_Data_Rec& w,
                         bool pohyb, F&& f) {
    const size_t nBodu = std::min({tk.RE_Position.size(), tk.RE_Amplitude.size(), tk.VE_Bodu.size()});
    const float MINX = w.MINX, MAXX = w.MAXX, MINY = w.MINY, MAXY = w.MAXY, MINZ = w.MINZ, MAXZ = w.MAXZ;
    const Position* pos = tk.RE_Position.data();
    const float* ve = tk.VE_Bodu.data();
    const auto& seznam = o.N_Data[size_t(q)];
    const size_t pocet =
        std::min<size_t>(pohyb ? o.NON_Data_Pohyb[size_t(q)] : o.NON_Data[size_t(q)], seznam.size());
    const uint32_t* idx = seznam.data();
    // The lists index the positions in no useful order for the cache: the walk waits on
    // memory, so the points a few steps ahead are fetched while this one is drawn.
    constexpr size_t kNapred = 16;
    for (size_t s = 0; s < pocet; ++s) {
        if (s + kNapred < pocet) {
            const uint32_t j = idx[s + kNapred];
            if (j < nBodu) {
                __builtin_prefetch(pos + j);
                __builtin_prefetch(&pos[j].Z);  // a position may end on the next cache line
                __builtin_prefetch(ve + j);
            }
        }
        const uint32_t i = idx[s];
        if (i >= nBodu) continue;
        const double X = pos[i].X, Y = pos[i].Y, Z = pos[i].Z;
        // NaN fails every comparison and is passed over.
        if (!(X >= MINX && X <= MAXX && Y >= MINY && Y <= MAXY && Z >= MINZ && Z <= MAXZ)) continue;
        f(X, Y, Z, double(ve[i]));
    }
}
// Walks the levels from MINAMPLITUDA, the tiles that meet the view box, and each list
// (cut to its moving count when `pohyb`), keeping the points inside the view box.
void vyberBody(const Peak_Channels_rec& tk, const Window_Data_Rec& w, bool pohyb, VybraneBody& out);
// The quads of window `projekce` (1 C, 2 B, 3 D) of chosen points.
void rozvinBody(const VybraneBody& v, uint8_t projekce, BodyOkna& out);
// Both steps at once. Walks the levels from MINAMPLITUDA, the tiles that meet the view box, and each list
// (cut to its moving count when `pohyb`), keeping the points inside the view box.
void sestavBody(const Peak_Channels_rec& tk, const Window_Data_Rec& w, uint8_t projekce, bool pohyb, BodyOkna& out);
// Sends prepared squares with their level colours.
void kresliBody(const BodyOkna& b);

// Overlays.
void DrawZoom(uint8_t p);
void DrawMereni(uint8_t p);
void DrawPoloha(uint8_t p);
void DrawVakl(uint8_t p);
void DrawZamerMaxA(uint8_t p);
void DrawVysledky();
void DrawGeometrie();
