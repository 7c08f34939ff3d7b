#pragma once
// The point layer of a data window, rasterised on the CPU and kept between redraws.
//
// With Mesa's software renderer each square costs far more as four vertices than as the
// few pixels it covers, so the squares are filled into a level image here (in parallel,
// by GL's rule for which pixel centres a square covers; where squares overlap the
// highest level wins, as the drawing order of rising levels leaves it) and the image is
// drawn as one textured quad. The image is kept while everything it was drawn from is
// unchanged, so an overlay-only redraw draws no point; each window keeps one image at rest
// and one while moving.
#include <cstdint>
#include <vector>

#include "model/CteVMUnit.h"

// Data coordinates (mm) to window pixels of one data window: the projection times the
// model-view matrix (column-major) and the viewport (device pixels).
struct PrevodOkna {
    float m[16];
    int vx = 0, vy = 0, vw = 0, vh = 0;
};

// The level image of one window: per pixel the level + 1 of the topmost square, 0 where
// no square lies. Row 0 is the bottom row of the viewport.
struct RastrOkna {
    int w = 0, h = 0;
    std::vector<uint8_t> uroven;
};

// A pixel rectangle [x0, x1) x [y0, y1) of the viewport.
struct PixelyOkna {
    int x0, y0, x1, y1;
};

// Fills `out` with the squares of the shown points of takt tk in window `projekce`
// (1 C, 2 B, 3 D): the levels from w.MINAMPLITUDA, the tiles that meet the view box,
// each list cut to its moving count when `pohyb`, the points inside the view box.
// With `jen` only that rectangle is drawn again (the rest of `out` is kept).
void rastrujBody(const Peak_Channels_rec& tk, const Window_Data_Rec& w, bool pohyb, uint8_t projekce,
                 const PrevodOkna& t, RastrOkna& out, const PixelyOkna* jen = nullptr);

// The transform of the current GL context's projection, model view and viewport.
PrevodOkna prevodZGL();

// Before the windows of a picture are drawn: the layers of `okna` (each with the
// transform it will be drawn with) that kresliVrstvuBodu would rasterise whole are
// rasterised now, in one walk over the points, and the local changes of the kept ones
// taken in. The walk waits on memory, so the three windows of a layout cost about one.
struct OknoVrstvy {
    uint8_t projekce;
    PrevodOkna t;
};
void pripravVrstvyBodu(const Peak_Channels_rec& tk, const std::vector<OknoVrstvy>& okna);

// The point layer of window `projekce` into the current GL context, with the current
// projection, model-view and viewport: drawn from the kept image when nothing it
// depends on changed, else rasterised again; after zmenaBoduVOblasti only the changed
// boxes, and after zmenaVelikostiBodu only that point's square, without a walk over the
// points when it grew or shrank back. Leaves the matrices and state as it found them.
void kresliVrstvuBodu(const Peak_Channels_rec& tk, uint8_t projekce);
// How many times a window's layer was rasterised whole, and in part (tests count them);
// how many times a partial redraw walked the points (a point that only grew or shrank back
// is drawn without a walk).
uint64_t pocetRastrovani();
uint64_t pocetCastecnychRastrovani();
uint64_t pocetPruchoduCasti();
