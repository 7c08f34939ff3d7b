#pragma once
// The geometry editor without its window: the view state and layout of the four views,
// mouse positions turned into model points, the drawing of planes and circles into
// PGD_Data, panning, rotating and the wheel zoom. The window calls these handlers and
// redraws when they ask for it.
#include <QString>
#include <array>
#include <cstdint>

#include "model/CteGDUnit.h"

enum class PohledGD { XY = 0, XZ = 1, YZ = 2, P3D = 3 };

// View state of the editor's panel.
struct GeometrieGL_Rec {
    // Sizes in pixels: XY width, height, XZ width, height, YZ width, height, 3D width, height.
    std::array<int32_t, 8> Viewport{};
    int32_t Vyska = 0;  // panel height the layout was computed for
    // Model range (mm) per orthographic view: index 0 XY, 1 XZ, 2 YZ.
    std::array<float, 3> MINX{}, MAXX{}, MINY{}, MAXY{}, MINZ{}, MAXZ{};
    std::array<float, 3> Posunuti_3D{};  // translation of the 3D view (mm)
    std::array<float, 2> Natoceni_3D{};  // rotation about X, then about Y (degrees)
    bool InitGL = false;
    bool Je_Casovac = false;
};
extern GeometrieGL_Rec GeometrieGL;

struct Bod3 {
    float x = 0, y = 0, z = 0;
};

// What the editor keeps besides the shared state: unsaved changes and the centre of the
// circle being drawn (its lines move away from it as the mouse shapes the ring).
struct EditorGD_Rec {
    bool Zmeneno = false;
    Bod3 StredKruznice;
};
extern EditorGD_Rec EditorGD;

constexpr int kCaryKruznice = 60;
constexpr size_t kMaxPocet = 65535;  // 16-bit counts of planes and of lines in a plane

// Ranges of every view -100..100 mm, the 3D view at (0, 0, -150) turned 45° and 45°.
void nastavVychoziPohledy(GeometrieGL_Rec& g);
// View sizes for a panel of W × H pixels (halves rounded to even).
void spoctiPohledy(GeometrieGL_Rec& g, int W, int H);

// A view's place on the panel, y downward from the top; both edges belong to it.
struct ObdelnikGD {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool obsahuje(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};
ObdelnikGD obdelnikPohledu(const GeometrieGL_Rec& g, PohledGD p);
// The OpenGL viewport of a view: origin from the panel's bottom-left corner, size.
struct VyrezGD {
    int x = 0, y = 0, w = 0, h = 0;
};
VyrezGD vyrezPohledu(const GeometrieGL_Rec& g, PohledGD p);

// The model point of panel position (X, Y) in an orthographic view; the coordinate the
// view does not show is 0. `absolutni` takes the ranges' lengths without sign (mouse move).
Bod3 bodModelu(const GeometrieGL_Rec& g, PohledGD p, int X, int Y, bool absolutni);

// A new empty geometry in PGD_Data (created and saved now).
void ZalozGD();
// Back to no figure being drawn, no view followed, no drag.
void ukonciKresleni();
// The plane being drawn (the last one), or null without a geometry or a plane.
GPlanesRecord* otevrenaRovina();

// Appends an empty plane and starts drawing a plane or a circle; a figure still being
// drawn is ended first as Esc ends it. Throws RefusedError at 65535 planes.
void VlozitObrazec(bool kruznice);
// The plane step of a point: the chain's open point is fixed at P and a new open point
// follows. Throws RefusedError when the plane already holds 65535 lines.
void umistiBodRoviny(GPlanesRecord& r, Bod3 P);
// A circle's 60 lines, all at the centre C.
void umistiKruznici(GPlanesRecord& r, Bod3 C);
// The circle of centre C through M (in XY): 60 equal chords, the first starting at M.
void tvarujKruznici(GPlanesRecord& r, Bod3 C, Bod3 M);

enum class TlacitkoGD { Leve, Prave, Jine };
// The panel's mouse handlers; true when the panel should be redrawn.
bool GeometrieMouseDown(TlacitkoGD t, int X, int Y);
bool GeometrieMouseMove(int X, int Y);
void GeometrieMouseUp(TlacitkoGD t);
void GeometrieDblClick();
// Esc: ends the figure being drawn; true when something changed (redraw).
bool UkonciObrazec();
// One wheel turn of `delta` (120 a notch) at panel position (px, py); true to redraw.
bool KoleckoGD(int px, int py, int delta);
// A typed point confirmed with the cursor at panel position (px, py); true to redraw.
bool VlozBodRucne(Bod3 P, int px, int py);

// The name "Uložit jako..." writes: the chosen name with ".GEO" added unless it already
// ends so (any case).
QString jmenoSouboruGEO(const QString& zvolene);
