#pragma once
// Arithmetic of the scan view without any widget: window sizes from the panel size, the
// layout of the client area, the scale ticks, the level groups, the point sizes for the
// zoom and the two view commands.
#include <QRect>
#include <array>
#include <cstdint>

#include "model/CteVMUnit.h"
#include "model/VelikostiBoduUnit.h"  // the point sizes for the zoom, shared with the recomputation

// Window sizes of view type `typ` from the container's width and height; sizes not used
// by the type keep their values.
void NastavViewport(Window_Data_Rec& w, int typ, int Wp, int Hp);

// The client area for the main window's outer size and the heights of the dock and the
// status row, by the side-panel flags (Panely of the settings).
struct RozlozeniPlochy {
    bool sloupec = false;  // the right column L
    QRect L;
    bool stranky = false;  // the page control P inside L
    QRect P;
    bool amplituda = false, informace = false;
    QRect A, I;  // inside L
    bool lista = false;  // the tool-button bar T
    QRect T;
    std::array<bool, 5> tlacitko{};
    std::array<QRect, 5> tlacitka{};  // inside T
    QRect kontejner;  // the view's container
};
RozlozeniPlochy spoctiRozlozeni(int W, int Hokna, int Hd, int Hs, const std::array<bool, 18>& panely);

// Ticks of a scale for view range MIN..MAX over P pixels, labelled from `start` to `end`.
struct TickyStupnice {
    bool platne = false;  // false: nothing to draw (empty window or non-finite values)
    float f = 0, g = 0, krok = 0;
    int64_t n = 0;        // ticks 0..n
    int64_t i0 = 0, i1 = -1;  // the ticks that can show in the pane (or carry a label into it)
};
TickyStupnice spoctiTicky(float MIN, float MAX, int32_t P, float start, float end);
// Label offsets: k of a horizontal scale, x of a vertical one, by the rounded value.
int posunPopiskuVodorovne(int64_t w);
int posunPopiskuSvisle(int64_t w);

// The dB and Dn level groups of the current data set's view.
void VytvorTabulkyUrovni();


// The view commands "100% Zoom" and "Začátek skenu" on the view state (false: not applicable).
bool zoom100(VM_Rec& vm, int typ);
bool zacatekSkenu(VM_Rec& vm, int typ);
