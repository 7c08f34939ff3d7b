#pragma once
// The four views of the geometry editor in the current OpenGL context: labels on blue,
// the XY, XZ and YZ views and the 3D view, each on white, with the lines of PGD_Data.
#include <cstdint>

class GlyphFontGL;

// Draws the whole panel of W × H pixels (device pixels = pixels × dpr) with the views
// laid out in GeometrieGL. `pismo` is the label font (null: no labels).
void DrawOknoEditoruGD(GlyphFontGL* pismo, int W, int H, double dpr);
// The lines of the edited geometry in the current projection.
void DrawCaryGD();
