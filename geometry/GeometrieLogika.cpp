/*
 * Turns mouse, wheel and typed input into changes of the last plane in PGD_Data and of the ranges
 * in GeometrieGL that the drawing reads. VlozitObrazec appends an empty plane, a left click
 * chooses the view to follow and places a point, and mouse moves in that view drag the open point
 * or shape the circle. UkonciObrazec or a double click ends the figure. Positions are resolved
 * through obdelnikPohledu and bodModelu, so spoctiPohledy must have run for the current panel
 * size. The flags in Geometrie carry the state from one event to the next.
 */
#include "GeometrieLogika.h"

#include <cmath>
#include <numbers>

#include "model/errors.h"
#include "model/numeric.h"
#include "model/ole_date.h"

GeometrieGL_Rec GeometrieGL;
EditorGD_Rec EditorGD;

namespace {

size_t idx(PohledGD p) { return static_cast<size_t>(p); }

// Viewport holds a width and a height per view, so YZ (index 2) reads slots 4 and 5.
int sirka(const GeometrieGL_Rec& g, PohledGD p) { return g.Viewport[2 * idx(p)]; }
int vyska(const GeometrieGL_Rec& g, PohledGD p) { return g.Viewport[2 * idx(p) + 1]; }

void nastavZacatek(GPlanesRecord& r, size_t j, Bod3 P) {
    r.X1[j] = P.x;
    r.Y1[j] = P.y;
    r.Z1[j] = P.z;
}
void nastavKonec(GPlanesRecord& r, size_t j, Bod3 P) {
    r.X2[j] = P.x;
    r.Y2[j] = P.y;
    r.Z2[j] = P.z;
}

// A line the editor places: blue, one pixel, from P to P.
void novaCara(GPlanesRecord& r, size_t j, Bod3 P, bool je) {
    // DrawCaryGD does not look at JeLines: there a line shows when its plane has JePlane set and
    // its width is above zero.
    r.JeLines[j] = je;
    r.Barva[j] = {0.0f, 0.0f, 1.0f};
    r.Tloustka[j] = 1.0f;
    nastavZacatek(r, j, P);
    nastavKonec(r, j, P);
}

// JeLines is not copied, and the arrays must already reach index `na`.
void kopirujCaru(GPlanesRecord& r, size_t z, size_t na) {
    r.Barva[na] = r.Barva[z];
    r.Tloustka[na] = r.Tloustka[z];
    r.X1[na] = r.X1[z];
    r.Y1[na] = r.Y1[z];
    r.Z1[na] = r.Z1[z];
    r.X2[na] = r.X2[z];
    r.Y2[na] = r.Y2[z];
    r.Z2[na] = r.Z2[z];
}

// P3D would also land in the default branch and get the YZ flag, so callers take their views from
// kOrto.
bool& oknoPohledu(PohledGD p) {
    switch (p) {
        case PohledGD::XY: return Geometrie.Okno_XY;
        case PohledGD::XZ: return Geometrie.Okno_XZ;
        default: return Geometrie.Okno_YZ;
    }
}

// Ranges only grow: a coordinate outside [mn, mx] moves that bound to it.
void rozsir(float& mn, float& mx, float v) {
    if (v < mn) mn = v;
    if (v > mx) mx = v;
}

// The two other views keep the lines drawn in view p inside their depth range.
void rozsirHloubky(PohledGD p, const GPlanesRecord& r) {
    // The drawing uses these ranges as clipping depths, so a line outside them would vanish from
    // the other views. A point with x = 150 drawn in XY moves MAXX[YZ] from 100 to 150, while the
    // XY view's own range stays.
    GeometrieGL_Rec& g = GeometrieGL;
    const size_t XY = 0, XZ = 1, YZ = 2;
    for (size_t j = 0; j < r.N_Lines; ++j) {
        for (int k = 0; k < 2; ++k) {
            const float x = k ? r.X2[j] : r.X1[j];
            const float y = k ? r.Y2[j] : r.Y1[j];
            const float z = k ? r.Z2[j] : r.Z1[j];
            switch (p) {
                case PohledGD::XY:
                    rozsir(g.MINX[YZ], g.MAXX[YZ], x);
                    rozsir(g.MINY[XZ], g.MAXY[XZ], y);
                    break;
                case PohledGD::XZ:
                    rozsir(g.MINX[YZ], g.MAXX[YZ], x);
                    rozsir(g.MINZ[XY], g.MAXZ[XY], z);
                    break;
                case PohledGD::YZ:
                    rozsir(g.MINY[XZ], g.MAXY[XZ], y);
                    rozsir(g.MINZ[XY], g.MAXZ[XY], z);
                    break;
                case PohledGD::P3D: break;
            }
        }
    }
}

constexpr std::array<PohledGD, 3> kOrto = {PohledGD::XY, PohledGD::XZ, PohledGD::YZ};

}  // namespace

void nastavVychoziPohledy(GeometrieGL_Rec& g) {
    g.MINX.fill(-100.0f);
    g.MINY.fill(-100.0f);
    g.MINZ.fill(-100.0f);
    g.MAXX.fill(100.0f);
    g.MAXY.fill(100.0f);
    g.MAXZ.fill(100.0f);
    g.Posunuti_3D = {0.0f, 0.0f, -150.0f};
    g.Natoceni_3D = {45.0f, 45.0f};
}

void spoctiPohledy(GeometrieGL_Rec& g, int W, int H) {
    const long double w = W, h = H;
    // Panels 801 and 803 pixels wide both give XY a width of 396, from 395.5 and 396.5. A very
    // small panel gives negative sizes, and a view with a negative size contains no position.
    const auto r = [](long double v) { return num::Round<int32_t>(v); };
    g.Viewport = {r(w / 2 - 5), r(h / 2 - 25), r(w / 2 - 15), r(h / 2 - 25),
                  r(w / 2 - 15), r(h / 2 - 30), r(w / 2 - 5),  r(h / 2 - 30)};
    g.Vyska = H;
}

// Margins are 5 pixels at the left and bottom, with 10 between the columns; the 35 leaves a 30
// pixel strip above the lower views. For 800 × 600 the sizes are XY 395 × 275 and 3D 395 × 270, so
// XY starts at (5, 305) from the bottom-left corner.
VyrezGD vyrezPohledu(const GeometrieGL_Rec& g, PohledGD p) {
    const int wXY = sirka(g, PohledGD::XY), w3D = sirka(g, PohledGD::P3D);
    const int hYZ = vyska(g, PohledGD::YZ), h3D = vyska(g, PohledGD::P3D);
    switch (p) {
        case PohledGD::XY: return {5, h3D + 35, wXY, vyska(g, p)};
        case PohledGD::XZ: return {wXY + 10, hYZ + 35, sirka(g, p), vyska(g, p)};
        case PohledGD::YZ: return {w3D + 10, 5, sirka(g, p), vyska(g, p)};
        case PohledGD::P3D: return {5, 5, w3D, h3D};
    }
    return {};
}

ObdelnikGD obdelnikPohledu(const GeometrieGL_Rec& g, PohledGD p) {
    const VyrezGD v = vyrezPohledu(g, p);
    // Flips y with the height stored by spoctiPohledy: in a 600 pixel panel, XY at y = 305 with
    // height 275 covers rows 20 to 295.
    return {v.x, g.Vyska - v.y - v.h, v.x + v.w, g.Vyska - v.y};
}

Bod3 bodModelu(const GeometrieGL_Rec& g, PohledGD p, int X, int Y, bool absolutni) {
    const ObdelnikGD o = obdelnikPohledu(g, p);
    const size_t i = idx(p);
    const long double w = sirka(g, p), h = vyska(g, p);
    const auto delka = [absolutni](float mn, float mx) {
        const long double d = static_cast<long double>(mx) - mn;
        return absolutni ? std::fabs(d) : d;
    };
    // A view without pixels shows nothing to point at: its minimum.
    const auto vodorovne = [&](float mn, float mx) {
        // With x0 = 5, width 395 and range -100..100, X = 5 gives -100 and X = 400 gives 100.
        // Vertically the top edge is likewise the minimum, so model values grow downward.
        return w > 0 ? static_cast<float>(mn + (X - o.x0) * delka(mn, mx) / w) : mn;
    };
    const auto svisle = [&](float mn, float mx) {
        return h > 0 ? static_cast<float>(mn + (Y - o.y0) * delka(mn, mx) / h) : mn;
    };
    switch (p) {
        case PohledGD::XY: return {vodorovne(g.MINX[i], g.MAXX[i]), svisle(g.MINY[i], g.MAXY[i]), 0.0f};
        case PohledGD::XZ: return {vodorovne(g.MINX[i], g.MAXX[i]), 0.0f, svisle(g.MINZ[i], g.MAXZ[i])};
        case PohledGD::YZ: return {0.0f, svisle(g.MINY[i], g.MAXY[i]), vodorovne(g.MINZ[i], g.MAXZ[i])};
        case PohledGD::P3D: break;
    }
    return {};
}

void ZalozGD() {
    PGDRecord g;
    g.Offset0.Version = 0;
    g.Offset0.date_time_zaloz = g.Offset0.date_time_uloz = ole::now();
    PGD_Data.clear();
    PGD_Data.push_back(std::move(g));
}

// Touches only the drawing state: the plane's lines stay as they are, and the rotate and shift
// flags are cleared by GeometrieMouseUp.
void ukonciKresleni() {
    Geometrie.Necinny = true;
    Geometrie.Vklada_Rovinu = Geometrie.Vklada_Kruznici = false;
    Geometrie.Okno_XY = Geometrie.Okno_XZ = Geometrie.Okno_YZ = false;
}

// The pointer leads into the Planes vector, so it must not be kept across VlozitObrazec or
// ZalozGD, which resize or replace that storage.
GPlanesRecord* otevrenaRovina() {
    if (PGD_Data.empty()) return nullptr;
    Data_Rec& d = PGD_Data.front().Offset1;
    if (d.N_Planes == 0 || d.Planes.size() < d.N_Planes) return nullptr;
    return &d.Planes[d.N_Planes - 1];
}

void VlozitObrazec(bool kruznice) {
    if (PGD_Data.empty()) return;
    Data_Rec& d = PGD_Data.front().Offset1;
    // Checked before the running figure is ended, so a refusal leaves that figure open and
    // unchanged. One more plane would wrap the 16-bit count to 0.
    if (d.N_Planes >= kMaxPocet)
        throw RefusedError(QStringLiteral("Geometrie už obsahuje největší možný počet rovin (%1).").arg(kMaxPocet));
    if (!Geometrie.Necinny) UkonciObrazec();
    d.JsouData = true;
    d.Planes.resize(size_t(d.N_Planes) + 1);
    // When Planes held more entries than N_Planes, the resize keeps an old one at this index; the
    // assignment makes sure the new plane starts empty.
    d.Planes.back() = GPlanesRecord{};
    d.N_Planes = static_cast<uint16_t>(d.N_Planes + 1);
    Geometrie.Vklada_Rovinu = !kruznice;
    Geometrie.Vklada_Kruznici = kruznice;
    Geometrie.Necinny = false;
    EditorGD.Zmeneno = true;
}

void umistiBodRoviny(GPlanesRecord& r, Bod3 P) {
    const size_t n = r.N_Lines;
    // The last two lines always meet in the open point, and the last one leads back to the first
    // point. After A there are two lines A→A; clicking B gives A→B, B→A and a copy B→A, and the
    // next move to M turns the last two into B→M and M→A.
    if (n >= 2) {
        if (n >= kMaxPocet)
            throw RefusedError(QStringLiteral("Rovina už obsahuje největší možný počet čar (%1).").arg(kMaxPocet));
        nastavZacatek(r, n - 1, P);
        nastavKonec(r, n - 2, P);
        // The count grows before the copy, because line n exists only afterwards.
        zmenPocetCar(r, n + 1);
        kopirujCaru(r, n - 1, n);
    } else {
        r.JePlane = true;
        zmenPocetCar(r, 2);
        novaCara(r, 0, P, false);
        novaCara(r, 1, P, false);
    }
    EditorGD.Zmeneno = true;
}

void umistiKruznici(GPlanesRecord& r, Bod3 C) {
    r.JePlane = true;
    // All 60 lines are made at once, since tvarujKruznici only reshapes existing lines and returns
    // when there are fewer.
    zmenPocetCar(r, kCaryKruznice);
    for (size_t j = 0; j < size_t(kCaryKruznice); ++j) novaCara(r, j, C, true);
    EditorGD.StredKruznice = C;
    EditorGD.Zmeneno = true;
}

void tvarujKruznici(GPlanesRecord& r, Bod3 C, Bod3 M) {
    if (r.N_Lines < kCaryKruznice || r.X1.size() < size_t(kCaryKruznice)) return;
    const long double dx = M.x - C.x, dy = M.y - C.y;
    const long double polomer = std::hypot(dx, dy);
    const long double a0 = std::atan2(dy, dx);
    // Corners lie 6° apart, starting at the angle of M. With C = (0, 0) and M = (10, 0), corner 0
    // is (10, 0) and corner 15 is (0, 10). The ring keeps the z of C.
    const auto vrchol = [&](int k) {
        const long double a = a0 + 2 * std::numbers::pi_v<long double> * k / kCaryKruznice;
        return Bod3{float(C.x + polomer * std::cos(a)), float(C.y + polomer * std::sin(a)), C.z};
    };
    for (int k = 0; k < kCaryKruznice; ++k) {
        nastavZacatek(r, size_t(k), vrchol(k));
        // The modulo makes the last chord end in corner 0 itself, computed from the same angle, so
        // the ring closes without a rounding gap.
        nastavKonec(r, size_t(k), vrchol((k + 1) % kCaryKruznice));
    }
}

bool GeometrieMouseDown(TlacitkoGD t, int X, int Y) {
    Geometrie.Mys_X = X;
    Geometrie.Mys_Y = Y;
    const GeometrieGL_Rec& g = GeometrieGL;
    bool prekresli = false;
    if (t == TlacitkoGD::Leve) {
        if (!Geometrie.Necinny) {
            for (PohledGD p : kOrto) {
                bool& okno = oknoPohledu(p);
                // Each click while drawing sets all three flags anew, so at most one view is
                // followed, and a click outside them stops the following until the next one.
                okno = obdelnikPohledu(g, p).obsahuje(X, Y);
                if (!okno) continue;
                if (GPlanesRecord* r = otevrenaRovina()) {
                    const Bod3 P = bodModelu(g, p, X, Y, false);
                    if (Geometrie.Vklada_Rovinu)
                        umistiBodRoviny(*r, P);
                    else if (Geometrie.Vklada_Kruznici && p == PohledGD::XY)
                        umistiKruznici(*r, P);
                }
                prekresli = true;
            }
        }
        Geometrie.Rotace_3D = obdelnikPohledu(g, PohledGD::P3D).obsahuje(X, Y);
        if (Geometrie.Rotace_3D) prekresli = true;
    } else if (t == TlacitkoGD::Prave) {
        if (obdelnikPohledu(g, PohledGD::XY).obsahuje(X, Y)) Geometrie.Posun_XY = true;
        if (obdelnikPohledu(g, PohledGD::XZ).obsahuje(X, Y)) Geometrie.Posun_XZ = true;
        if (obdelnikPohledu(g, PohledGD::YZ).obsahuje(X, Y)) Geometrie.Posun_YZ = true;
        if (obdelnikPohledu(g, PohledGD::P3D).obsahuje(X, Y)) Geometrie.Posun_3D = true;
    }
    return prekresli;
}

bool GeometrieMouseMove(int X, int Y) {
    GeometrieGL_Rec& g = GeometrieGL;
    bool prekresli = false;
    // No button is needed here: the flag set by the last click decides, and the mouse must also be
    // inside that view.
    for (PohledGD p : kOrto) {
        if (!oknoPohledu(p) || !obdelnikPohledu(g, p).obsahuje(X, Y)) continue;
        GPlanesRecord* r = otevrenaRovina();
        // A plane that has no lines yet has no open point to move.
        if (r && r->N_Lines >= 2) {
            const Bod3 M = bodModelu(g, p, X, Y, true);
            if (Geometrie.Vklada_Rovinu) {
                const size_t n = r->N_Lines;
                nastavZacatek(*r, n - 1, M);
                nastavKonec(*r, n - 2, M);
                rozsirHloubky(p, *r);
            } else if (Geometrie.Vklada_Kruznici && p == PohledGD::XY) {
                tvarujKruznici(*r, EditorGD.StredKruznice, M);
                rozsirHloubky(p, *r);
            }
        }
        prekresli = true;
    }
    // One degree per pixel. Storing the new position uses up the step, so with a 3D shift active
    // as well, the shift below sees a difference of zero.
    if (Geometrie.Rotace_3D && obdelnikPohledu(g, PohledGD::P3D).obsahuje(X, Y)) {
        g.Natoceni_3D[1] += float(X - Geometrie.Mys_X);
        g.Natoceni_3D[0] += float(Geometrie.Mys_Y - Y);
        Geometrie.Mys_X = X;
        Geometrie.Mys_Y = Y;
        prekresli = true;
    }
    // One millimetre per pixel, wherever the mouse is.
    const auto posun = [&](std::array<float, 3>& mnH, std::array<float, 3>& mxH, std::array<float, 3>& mnV,
                           std::array<float, 3>& mxV, size_t i) {
        // The range moves against the mouse so that the picture follows it: 10 pixels to the right
        // turn -100..100 into -110..90.
        const float dh = float(Geometrie.Mys_X - X), dv = float(Geometrie.Mys_Y - Y);
        mnH[i] += dh;
        mxH[i] += dh;
        mnV[i] += dv;
        mxV[i] += dv;
        Geometrie.Mys_X = X;
        Geometrie.Mys_Y = Y;
        prekresli = true;
    };
    if (Geometrie.Posun_XY) posun(g.MINX, g.MAXX, g.MINY, g.MAXY, 0);
    if (Geometrie.Posun_XZ) posun(g.MINX, g.MAXX, g.MINZ, g.MAXZ, 1);
    if (Geometrie.Posun_YZ) posun(g.MINZ, g.MAXZ, g.MINY, g.MAXY, 2);
    if (Geometrie.Posun_3D) {
        g.Posunuti_3D[0] += float(X - Geometrie.Mys_X);
        g.Posunuti_3D[1] += float(Geometrie.Mys_Y - Y);
        Geometrie.Mys_X = X;
        Geometrie.Mys_Y = Y;
        prekresli = true;
    }
    return prekresli;
}

void GeometrieMouseUp(TlacitkoGD t) {
    if (t == TlacitkoGD::Leve) Geometrie.Rotace_3D = false;
    if (t == TlacitkoGD::Prave)
        Geometrie.Posun_XY = Geometrie.Posun_XZ = Geometrie.Posun_YZ = Geometrie.Posun_3D = false;
}

// Unlike UkonciObrazec, this keeps the last two lines, so the open point stays in the chain as a
// corner.
void GeometrieDblClick() { ukonciKresleni(); }

bool UkonciObrazec() {
    if (Geometrie.Necinny) return false;
    GPlanesRecord* r = otevrenaRovina();
    // The open point goes and the last fixed point closes the chain back to the first.
    // A circle keeps its whole ring; a plane without a point stays as it is.
    if (r && Geometrie.Vklada_Rovinu && r->N_Lines >= 2) {
        // With A, B and C fixed and M open, the lines are A→B, B→C, C→M and M→A. Line C→M takes
        // over the end of M→A, and dropping the last line leaves A→B, B→C, C→A.
        const size_t n = r->N_Lines;
        r->Barva[n - 2] = r->Barva[n - 1];
        r->Tloustka[n - 2] = r->Tloustka[n - 1];
        r->X2[n - 2] = r->X2[n - 1];
        r->Y2[n - 2] = r->Y2[n - 1];
        r->Z2[n - 2] = r->Z2[n - 1];
        zmenPocetCar(*r, n - 1);
        EditorGD.Zmeneno = true;
    }
    ukonciKresleni();
    return true;
}

bool KoleckoGD(int px, int py, int delta) {
    GeometrieGL_Rec& g = GeometrieGL;
    // One notch of 120 gives 6, so both bounds move by 6 and -100..100 becomes -94..94 around the
    // same centre. Float division keeps the smaller steps of fine wheels. The depth range of the
    // view is not changed.
    const float d = float(delta) / 20.0f;
    bool prekresli = false;
    for (PohledGD p : {PohledGD::XY, PohledGD::XZ, PohledGD::YZ, PohledGD::P3D}) {
        if (!obdelnikPohledu(g, p).obsahuje(px, py)) continue;
        const size_t i = idx(p);
        switch (p) {
            case PohledGD::XY:
                g.MINX[i] += d, g.MAXX[i] -= d, g.MINY[i] += d, g.MAXY[i] -= d;
                break;
            case PohledGD::XZ:
                g.MINX[i] += d, g.MAXX[i] -= d, g.MINZ[i] += d, g.MAXZ[i] -= d;
                break;
            case PohledGD::YZ:
                g.MINY[i] += d, g.MAXY[i] -= d, g.MINZ[i] += d, g.MAXZ[i] -= d;
                break;
            case PohledGD::P3D: g.Posunuti_3D[2] -= d; break;
        }
        prekresli = true;
    }
    return prekresli;
}

bool VlozBodRucne(Bod3 P, int px, int py) {
    if (PGD_Data.empty() || Geometrie.Necinny) return false;
    // GeometrieMouseMove drags the open point only in a followed view, so a point typed before any
    // click must choose one: the view under the cursor, or else XY.
    if (!Geometrie.Okno_XY && !Geometrie.Okno_XZ && !Geometrie.Okno_YZ) {
        for (PohledGD p : kOrto)
            if (obdelnikPohledu(GeometrieGL, p).obsahuje(px, py)) {
                oknoPohledu(p) = true;
                break;
            }
        if (!Geometrie.Okno_XZ && !Geometrie.Okno_YZ) Geometrie.Okno_XY = true;
    }
    if (!Geometrie.Vklada_Rovinu) return false;
    GPlanesRecord* r = otevrenaRovina();
    if (!r) return false;
    // The typed point keeps all three coordinates, whereas a click sets the one its view does not
    // show to 0.
    umistiBodRoviny(*r, P);
    return true;
}

QString jmenoSouboruGEO(const QString& zvolene) {
    // Another extension is kept and extended: "a.txt" becomes "a.txt.GEO", while "a.Geo" stays as
    // it is.
    if (zvolene.endsWith(QStringLiteral(".geo"), Qt::CaseInsensitive)) return zvolene;
    return zvolene + QStringLiteral(".GEO");
}
