#pragma once
// The label font of the OpenGL views: the characters 32..127 as 96 bitmap display
// lists (list base + code - 32). Needs a current context.
#include <cstdint>

// Bold Arial of `pixelu` pixels; returns the first list, 0 when none could be made.
uint32_t vytvorGlPismo(int pixelu);
void zrusGlPismo(uint32_t base);
// Draws `text` at the current raster position with the current colour.
void kresliGlText(uint32_t base, const char* text);
