#include "KresleniGD.h"

#include <QString>
#include <cmath>
#include <GL/gl.h>
#include <GL/glu.h>

#include "GeometrieLogika.h"
#include "platform/PismoGL.h"

namespace {

// The drawing sets everything it relies on: nothing left bound by an earlier paint counts.
void vychoziStav() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_LINE_STIPPLE);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

int dp(double v, double dpr) { return int(std::lround(v * dpr)); }

// Sets the view's viewport and fills it with white. A cleared rectangle, not a quad in
// the scene, so the depth clipping of the view never takes the background away.
void vyrezNaBilem(PohledGD p, double dpr) {
    const VyrezGD v = vyrezPohledu(GeometrieGL, p);
    const int x = dp(v.x, dpr), y = dp(v.y, dpr), w = dp(v.w, dpr), h = dp(v.h, dpr);
    glViewport(x, y, w, h);
    if (w <= 0 || h <= 0) return;
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

void cara(float w, const std::array<float, 3>& c, float x1, float y1, float z1, float x2, float y2, float z2) {
    // A line of no width (free lines as read from a file) shows nothing.
    if (!(w > 0) || !std::isfinite(w)) return;
    glLineWidth(w);
    glColor3f(c[0], c[1], c[2]);
    glBegin(GL_LINES);
    glVertex3f(x1, y1, z1);
    glVertex3f(x2, y2, z2);
    glEnd();
}

void popisek(float x, float y, const char* text, GlyphFontGL* pismo) {
    glRasterPos3f(x, y, -1.0f);
    vypisTextGL(pismo, QString::fromUtf8(text));
}

}  // namespace

void DrawCaryGD() {
    if (PGD_Data.empty()) return;
    const Data_Rec& d = PGD_Data.front().Offset1;
    if (!d.JsouData) return;
    for (size_t i = 0; i < d.N_Lines && i < d.Lines.size(); ++i) {
        const GLinesRecord& l = d.Lines[i];
        cara(l.Tloustka, l.Barva, l.X1, l.Y1, l.Z1, l.X2, l.Y2, l.Z2);
    }
    for (size_t k = 0; k < d.N_Planes && k < d.Planes.size(); ++k) {
        const GPlanesRecord& r = d.Planes[k];
        if (!r.JePlane) continue;
        const size_t n = std::min<size_t>(r.N_Lines, r.Z2.size());
        for (size_t j = 0; j < n; ++j)
            cara(r.Tloustka[j], r.Barva[j], r.X1[j], r.Y1[j], r.Z1[j], r.X2[j], r.Y2[j], r.Z2[j]);
    }
}

void DrawOknoEditoruGD(GlyphFontGL* pismo, int W, int H, double dpr) {
    const GeometrieGL_Rec& g = GeometrieGL;
    vychoziStav();
    glViewport(0, 0, dp(W, dpr), dp(H, dpr));
    // Opaque: the panel's picture is composed into the window with its alpha.
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 100, 0, 100, 0, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(1, 1, 1);
    popisek(20, 97.5f, "Rovina XY", pismo);
    popisek(70, 97.5f, "Rovina XZ", pismo);
    popisek(70, 47.5f, "Rovina YZ", pismo);
    popisek(20, 47.5f, "Rovina 3D", pismo);

    // XY: x to the right, y downward, z the depth.
    vyrezNaBilem(PohledGD::XY, dpr);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(g.MINX[0], g.MAXX[0], g.MAXY[0], g.MINY[0], -g.MINZ[0], -g.MAXZ[0]);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    DrawCaryGD();

    // XZ: x to the right, z downward, y the depth.
    vyrezNaBilem(PohledGD::XZ, dpr);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(g.MINX[1], g.MAXX[1], -g.MAXZ[1], -g.MINZ[1], -g.MAXY[1], -g.MINY[1]);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(90, 1, 0, 0);
    DrawCaryGD();

    // YZ: z to the right, y downward, x the depth.
    vyrezNaBilem(PohledGD::YZ, dpr);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(g.MINZ[2], g.MAXZ[2], g.MAXY[2], g.MINY[2], g.MINX[2], g.MAXX[2]);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(90, 0, 1, 0);
    DrawCaryGD();

    // 3D: perspective. The near plane sits 1 mm before the eye: at 0 the depth of every
    // point would fall onto the far plane.
    vyrezNaBilem(PohledGD::P3D, dpr);
    const VyrezGD v3 = vyrezPohledu(g, PohledGD::P3D);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (v3.h > 0) gluPerspective(70.0, double(v3.w) / double(v3.h), 1.0, 10000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(g.Posunuti_3D[0], g.Posunuti_3D[1], g.Posunuti_3D[2]);
    glRotatef(g.Natoceni_3D[0], 1, 0, 0);
    glRotatef(g.Natoceni_3D[1], 0, 1, 0);
    DrawCaryGD();

    glFlush();
}
