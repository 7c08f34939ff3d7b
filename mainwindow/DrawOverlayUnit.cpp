// Overlays of the scan view: the zoom box, the measuring tools, the amplitude tool's
// point, the located indications and the geometry. They only draw.
#include <GL/gl.h>
#include <algorithm>

#include "DrawSceneUnit.h"
#include "model/TypyUnit.h"

namespace {

// With a shown range of 0 to 100, a tool line runs from 0.5 to 99.5, and its depth coordinate lies
// 0.5 inside the face it is drawn on.
constexpr float m = 0.5f;  // tool lines stay this far inside the shown range

// Looked up afresh on each call, so a drawing function takes the reference once and uses the same
// data set's range throughout.
const Window_Data_Rec& pohled() { return aktualniVM().Offset1; }

// The index is not checked, so it must lie within the palette. The colour stays current in OpenGL
// until the next one is set, so callers choose it before their vertices.
void barva(int i) {
    const auto& c = Barvy_GL[size_t(i)];
    glColor3f(c[0], c[1], c[2]);
}

// Adds just one pair of vertices: the caller must have opened glBegin(GL_LINES). Vertices are
// joined two by two, so a stray single one would shift every later pair in the same block.
void cara(float x1, float y1, float z1, float x2, float y2, float z2) {
    glVertex3f(x1, y1, z1);
    glVertex3f(x2, y2, z2);
}

// Both limits count as inside. A NaN value fails both comparisons and is outside.
bool vRozsahu(float v, float mn, float mx) { return v >= mn && v <= mx; }

// A filled square of half side s around (x, y, z) in the plane of window p.
void ctverec(uint8_t p, float x, float y, float z, float s) {
    // Opens its own block, so it must not be called between another glBegin and glEnd. Window 1
    // keeps z fixed, 2 keeps y and 3 keeps x. In window 1, x = 10, y = 20 and s = 2 give corners
    // from (8, 18) to (12, 22). Other window numbers draw nothing.
    glBegin(GL_QUADS);
    switch (p) {
        case 1:
            glVertex3f(x - s, y - s, z), glVertex3f(x + s, y - s, z), glVertex3f(x + s, y + s, z), glVertex3f(x - s, y + s, z);
            break;
        case 2:
            glVertex3f(x - s, y, z - s), glVertex3f(x - s, y, z + s), glVertex3f(x + s, y, z + s), glVertex3f(x + s, y, z - s);
            break;
        case 3:
            glVertex3f(x, y - s, z - s), glVertex3f(x, y - s, z + s), glVertex3f(x, y + s, z + s), glVertex3f(x, y + s, z - s);
            break;
    }
    glEnd();
}

// The outline of the zoom box in window p for the offset signs sa (across) and sb (up-down).
void obrysBoxu(uint8_t p, float sa, float sb, float s) {
    const auto& o = Ovladani_1;
    const float X1 = o.Skok_SX1, Y1 = o.Skok_SY1, Z1 = o.Skok_SZ1, X2 = o.Skok_SX2, Y2 = o.Skok_SY2, Z2 = o.Skok_SZ2;
    // The offsets cut back the edge ends that meet a corner marker, so the outline starts at the
    // marker's side and not at its centre. With X1 = 10, X2 = 50 and s = 2, the sign +1 starts the
    // first edge at 12; with X1 = 50 and X2 = 10, the sign -1 starts it at 48.
    const float a = sa * s, b = sb * s;
    switch (p) {
        case 1:
            // The two points may differ in depth. The X2 corners take Z2 and the X1 corners Z1, so
            // the outline still closes; window 2 ties Y to Z and window 3 ties X to Y in the same
            // way.
            cara(X1 + a, Y1, Z1, X2, Y1, Z2);
            cara(X2, Y1, Z2, X2, Y2 - b, Z2);
            cara(X2 - a, Y2, Z2, X1, Y2, Z1);
            cara(X1, Y2, Z1, X1, Y1 + b, Z1);
            break;
        case 2:
            cara(X1 + a, Y1, Z1, X2, Y1, Z1);
            cara(X2, Y1, Z1, X2, Y2, Z2 - b);
            cara(X2 - a, Y2, Z2, X1, Y2, Z2);
            cara(X1, Y2, Z2, X1, Y1, Z1 + b);
            break;
        case 3:
            cara(X1, Y1, Z1 + a, X1, Y1, Z2);
            cara(X1, Y1, Z2, X2, Y2 - b, Z2);
            cara(X2, Y2, Z2 - a, X2, Y2, Z1);
            cara(X2, Y2, Z1, X1, Y1 + b, Z1);
            break;
    }
}

// The step-shaped bracket of the X position tool (legs at x1, x2 joined at y1 / z1).
void zavorkaX(uint8_t p, float x1, float x2, float y1, float z1) {
    const auto& w = pohled();
    // Needs the caller's open GL_LINES block. Window 3 gets nothing, as its plane has no X axis.
    // With Y shown from 0 to 100, x1 = 20, x2 = 60 and y1 = 40, the path is (20, 99.5), (20, 40),
    // (60, 40), (60, 0.5).
    if (p == 1) {
        const float Z = w.MINZ + m;
        cara(x1, w.MAXY - m, Z, x1, y1, Z);
        cara(x1, y1, Z, x2, y1, Z);
        cara(x2, y1, Z, x2, w.MINY + m, Z);
    } else if (p == 2) {
        const float Y = w.MINY + m;
        cara(x1, Y, w.MAXZ - m, x1, Y, z1);
        cara(x1, Y, z1, x2, Y, z1);
        cara(x2, Y, z1, x2, Y, w.MINZ + m);
    }
}

// The bracket of the Y position tool (legs at y1, y2 joined at x1 / z1).
void zavorkaY(uint8_t p, float y1, float y2, float x1, float z1) {
    const auto& w = pohled();
    // Here the y1 leg starts at the low end of the other axis and the y2 leg runs to the high end.
    // Window 2 has no Y axis and gets nothing.
    if (p == 1) {
        const float Z = w.MINZ + m;
        cara(w.MINX + m, y1, Z, x1, y1, Z);
        cara(x1, y1, Z, x1, y2, Z);
        cara(x1, y2, Z, w.MAXX - m, y2, Z);
    } else if (p == 3) {
        const float X = w.MINX + m;
        cara(X, y1, w.MINZ + m, X, y1, z1);
        cara(X, y1, z1, X, y2, z1);
        cara(X, y2, z1, X, y2, w.MAXZ - m);
    }
}

}  // namespace

void DrawZoom(uint8_t p) {
    const auto& o = Ovladani_1;
    // Any one of the three modes is enough; the markers and the outline then depend on their own
    // flags.
    if (!o.Skok_C && !o.Skok_B && !o.Skok_D) return;
    const float s = Velikost_Znacky;
    if (o.Skok_Znacka) {
        glLineWidth(1.0f);
        barva(2);
        ctverec(p, o.Skok_SX1, o.Skok_SY1, o.Skok_SZ1, s);
        barva(3);
        ctverec(p, o.Skok_SX2, o.Skok_SY2, o.Skok_SZ2, s);
    }
    if (o.Skok_Potvrzeni) {
        glLineWidth(2.0f);
        barva(2);
        // a is the window's across axis and b its up-down axis: X and Y in window 1, X and Z in
        // window 2, Z and Y in window 3. The signs must follow these axes, or the edges would be
        // cut on the wrong side of the markers.
        float a1 = o.Skok_SX1, a2 = o.Skok_SX2, b1 = o.Skok_SY1, b2 = o.Skok_SY2;
        if (p == 2) b1 = o.Skok_SZ1, b2 = o.Skok_SZ2;
        if (p == 3) a1 = o.Skok_SZ1, a2 = o.Skok_SZ2;
        glBegin(GL_LINES);
        // The direction from the first point to the second picks the signs: a from 10 to 50 with b
        // from 80 to 20 gives 1 and -1. The equalities give a box with no width or no height a
        // case too; when both points coincide, the first and last tests both hold.
        if (a2 >= a1 && b2 >= b1) obrysBoxu(p, 1, 1, s);
        if (a2 > a1 && b2 < b1) obrysBoxu(p, 1, -1, s);
        if (a2 < a1 && b2 > b1) obrysBoxu(p, -1, 1, s);
        if (a2 <= a1 && b2 <= b1) obrysBoxu(p, -1, -1, s);
        glEnd();
    }
}

void DrawMereni(uint8_t p) {
    const auto& o = Ovladani_2;
    const auto& w = pohled();
    glLineWidth(2.0f);
    // One line within the range is enough for both to be sent: with X shown from 0 to 100,
    // positions 40 and 130 draw both. Window 3 is left out, because a fixed X is no line in the
    // Y-Z plane.
    if (o.Mereni_X && (vRozsahu(o.Mereni_SX1, w.MINX, w.MAXX) || vRozsahu(o.Mereni_SX2, w.MINX, w.MAXX))) {
        barva(4);
        glBegin(GL_LINES);
        for (float X : {o.Mereni_SX1, o.Mereni_SX2}) {
            if (p == 1) cara(X, w.MAXY - m, w.MINZ + m, X, w.MINY + m, w.MINZ + m);
            if (p == 2) cara(X, w.MINY + m, w.MINZ + m, X, w.MINY + m, w.MAXZ - m);
        }
        glEnd();
    }
    if (o.Mereni_Y && (vRozsahu(o.Mereni_SY1, w.MINY, w.MAXY) || vRozsahu(o.Mereni_SY2, w.MINY, w.MAXY))) {
        barva(5);
        glBegin(GL_LINES);
        for (float Y : {o.Mereni_SY1, o.Mereni_SY2}) {
            if (p == 1) cara(w.MINX + m, Y, w.MINZ + m, w.MAXX - m, Y, w.MINZ + m);
            if (p == 3) cara(w.MINX + m, Y, w.MAXZ - m, w.MINX + m, Y, w.MINZ + m);
        }
        glEnd();
    }
    if (o.Mereni_Z && (vRozsahu(o.Mereni_SZ1, w.MINZ, w.MAXZ) || vRozsahu(o.Mereni_SZ2, w.MINZ, w.MAXZ))) {
        barva(6);
        glBegin(GL_LINES);
        for (float Z : {o.Mereni_SZ1, o.Mereni_SZ2}) {
            if (p == 2) cara(w.MINX + m, w.MINY + m, Z, w.MAXX - m, w.MINY + m, Z);
            if (p == 3) cara(w.MINX + m, w.MAXY - m, Z, w.MINX + m, w.MINY + m, Z);
        }
        glEnd();
    }
}

void DrawPoloha(uint8_t p) {
    const auto& o = Ovladani_2;
    const auto& w = pohled();
    glLineWidth(2.0f);
    barva(4);
    // Both brackets share this block, so width and colour are set before it; OpenGL does not
    // accept a width change inside one. With neither tool on, the block is empty and draws
    // nothing.
    glBegin(GL_LINES);
    if (o.Mereni_Poloha_X &&
        (vRozsahu(o.Mereni_Poloha_SX1, w.MINX, w.MAXX) || vRozsahu(o.Mereni_Poloha_SX2, w.MINX, w.MAXX)))
        zavorkaX(p, o.Mereni_Poloha_SX1, o.Mereni_Poloha_SX2, o.Mereni_Poloha_SY1, o.Mereni_Poloha_SZ1);
    if (o.Mereni_Poloha_Y &&
        (vRozsahu(o.Mereni_Poloha_SY1, w.MINY, w.MAXY) || vRozsahu(o.Mereni_Poloha_SY2, w.MINY, w.MAXY)))
        zavorkaY(p, o.Mereni_Poloha_SY1, o.Mereni_Poloha_SY2, o.Mereni_Poloha_SX1, o.Mereni_Poloha_SZ1);
    glEnd();
}

void DrawVakl(uint8_t p) {
    const auto& o = Ovladani_2;
    if (!o.Mereni_Vakl) return;
    const auto& w = pohled();
    const float x1 = o.Mereni_Vakl_SX1, x2 = o.Mereni_Vakl_SX2, y1 = o.Mereni_Vakl_SY1, y2 = o.Mereni_Vakl_SY2,
                z1 = o.Mereni_Vakl_SZ1;
    glLineWidth(2.0f);
    barva(4);
    glBegin(GL_LINES);
    // The displayed fast axis decides which pair of positions is used: 0 takes X, 1 takes Y, and
    // other values draw nothing.
    switch (aktualniVM().Offset4.Fast_axes_zobraz) {
        case 0:
            if (vRozsahu(x1, w.MINX, w.MAXX) || vRozsahu(x2, w.MINX, w.MAXX)) {
                zavorkaX(p, x1, x2, y1, z1);
                // The middle line spans the whole view between the bracket's legs. The half
                // difference is signed, so the order of the legs does not matter: 20 and 60 give
                // 40, and so do 60 and 20.
                const float s = x1 + (x2 - x1) / 2;
                if (p == 1) cara(s, w.MAXY - m, w.MINZ + m, s, w.MINY + m, w.MINZ + m);
                if (p == 2) cara(s, w.MINY + m, w.MAXZ - m, s, w.MINY + m, w.MINZ + m);
            }
            break;
        case 1:
            if (vRozsahu(y1, w.MINY, w.MAXY) || vRozsahu(y2, w.MINY, w.MAXY)) {
                zavorkaY(p, y1, y2, x1, z1);
                const float s = y1 + (y2 - y1) / 2;
                if (p == 1) cara(w.MINX + m, s, w.MINZ + m, w.MAXX - m, s, w.MINZ + m);
                if (p == 3) cara(w.MINX + m, s, w.MINZ + m, w.MINX + m, s, w.MAXZ - m);
            }
            break;
        default: break;
    }
    glEnd();
}

void DrawZamerMaxA(uint8_t p) {
    const auto& o = Ovladani_2;
    if (!o.Mereni_Amp) return;
    const float r = Velikost_Krize, x = o.Mereni_Amp_X, y = o.Mereni_Amp_Y, z = o.Mereni_Amp_Z;
    glLineWidth(2.0f);
    barva(4);
    glBegin(GL_LINES);
    // Only the two arms lying in the window's plane are drawn, each reaching r to both sides of
    // the point. The shown range is not tested here.
    switch (p) {
        case 1:
            cara(x, y - r, z, x, y + r, z);
            cara(x - r, y, z, x + r, y, z);
            break;
        case 2:
            cara(x - r, y, z, x + r, y, z);
            cara(x, y, z - r, x, y, z + r);
            break;
        case 3:
            cara(x, y - r, z, x, y + r, z);
            cara(x, y, z - r, x, y, z + r);
            break;
    }
    glEnd();
}

void DrawVysledky() {
    const VM_Rec& vm = aktualniVM();
    const VD_File_Rec& vd = vm.Offset6;
    const int c = vm.Offset1.Channel_Show;
    // The shown channel may be negative or beyond the loaded results; both end here, before the
    // index is used.
    if (!vd.Data || c < 0 || size_t(c) >= vd.Indik_Chanel.size()) return;
    const Indik_Chanel_Rec& ch = vd.Indik_Chanel[size_t(c)];
    // The stored count and the list may disagree, so the smaller one limits the loop: a count of
    // 12 over 10 entries draws 10.
    const size_t n = std::min<size_t>(ch.N_Indik_Chanel, ch.Indik.size());
    for (size_t i = 0; i < n; ++i) {
        const Indik_Rec& d = ch.Indik[i];
        glLineWidth(1.0f);
        glColor3f(1.0f, 0.0f, 0.0f);
        glBegin(GL_LINES);
        // The function is not told the window, so the cross has an arm of 10 along all three axes
        // and shows as a cross in each plane.
        cara(d.X + 10, d.Y, d.Z, d.X - 10, d.Y, d.Z);
        cara(d.X, d.Y - 10, d.Z, d.X, d.Y + 10, d.Z);
        cara(d.X, d.Y, d.Z - 10, d.X, d.Y, d.Z + 10);
        // The box in the X-Y plane at Z1, the X-Z plane at Y1 and the Y-Z plane at X1.
        cara(d.X1, d.Y1, d.Z1, d.X2, d.Y1, d.Z1), cara(d.X2, d.Y1, d.Z1, d.X2, d.Y2, d.Z1);
        cara(d.X2, d.Y2, d.Z1, d.X1, d.Y2, d.Z1), cara(d.X1, d.Y2, d.Z1, d.X1, d.Y1, d.Z1);
        cara(d.X1, d.Y1, d.Z1, d.X2, d.Y1, d.Z1), cara(d.X2, d.Y1, d.Z1, d.X2, d.Y1, d.Z2);
        cara(d.X2, d.Y1, d.Z2, d.X1, d.Y1, d.Z2), cara(d.X1, d.Y1, d.Z2, d.X1, d.Y1, d.Z1);
        cara(d.X1, d.Y1, d.Z1, d.X1, d.Y1, d.Z2), cara(d.X1, d.Y1, d.Z2, d.X1, d.Y2, d.Z2);
        cara(d.X1, d.Y2, d.Z2, d.X1, d.Y2, d.Z1), cara(d.X1, d.Y2, d.Z1, d.X1, d.Y1, d.Z1);
        glEnd();
        // Must follow glEnd, since the raster position cannot be set inside a block. It also takes
        // over the current colour, so the red set above applies to it.
        glRasterPos3f(d.X - 15, d.Y - 10, d.Z - 10);
        vypisText(d.Cislo + QStringLiteral(": ") + d.Note);
    }
}

void DrawGeometrie() {
    const GEO_File_Rec& g = aktualniVM().Offset5;
    if (!g.Data) return;
    // OpenGL rejects a width of zero or less and keeps the previous one, so such a line would
    // inherit its neighbour's thickness; it gets 1 instead.
    auto sirka = [](float t) { glLineWidth(t > 0 ? t : 1.0f); };
    const size_t nL = std::min<size_t>(g.N_Lines, g.Lines.size());
    for (size_t i = 0; i < nL; ++i) {
        const Lines_Rec& l = g.Lines[i];
        sirka(l.Tloustka);
        glColor3f(l.Barva[0], l.Barva[1], l.Barva[2]);
        // Each line has its own block because its thickness may differ from the one before.
        glBegin(GL_LINES);
        cara(l.X1, l.Y1, l.Z1, l.X2, l.Y2, l.Z2);
        glEnd();
    }
    const size_t nP = std::min<size_t>(g.N_Planes, g.Planes.size());
    for (size_t i = 0; i < nP; ++i) {
        const Planes_Rec& pl = g.Planes[i];
        if (!pl.JePlane) continue;
        // A plane's lines are spread over parallel arrays, so the shortest one sets the limit:
        // four lines with only three colours draw three.
        const size_t n = std::min({size_t(pl.N_Lines), pl.Tloustka.size(), pl.Barva.size(), pl.X1.size(), pl.Y1.size(),
                                   pl.Z1.size(), pl.X2.size(), pl.Y2.size(), pl.Z2.size()});
        for (size_t j = 0; j < n; ++j) {
            sirka(pl.Tloustka[j]);
            glColor3f(pl.Barva[j][0], pl.Barva[j][1], pl.Barva[j][2]);
            glBegin(GL_LINES);
            cara(pl.X1[j], pl.Y1[j], pl.Z1[j], pl.X2[j], pl.Y2[j], pl.Z2[j]);
            glEnd();
        }
    }
}
