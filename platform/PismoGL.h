#pragma once
// The label font of the OpenGL panels: the characters 32..127 as bitmap display lists
// in the current context, written at the current raster position.
#include <QString>
#include <cstdint>

// Builds the 96 lists of a bold Arial of `pixelSize` pixels; the first list, or 0 when
// the context gives none.
uint32_t vytvorPismoGL(int pixelSize);
// Frees the lists built by vytvorPismoGL (the context must be current).
void uvolniPismoGL(uint32_t base);
// Writes `text` from the current raster position; characters outside 32..127 are skipped.
void vypisTextGL(uint32_t base, const QString& text);
