#pragma once
// Label fonts of the OpenGL panels: bitmap glyphs of a Qt font built as display lists
// in the current context, one list per character, for glRasterPos + glCallLists.
#include <QFont>
#include <cstdint>

// Lists for the characters prvni .. prvni + pocet - 1 (list base + c - prvni holds c);
// 0 when no lists could be made.
uint32_t vytvorGlyphyGL(const QFont& font, int prvni, int pocet);
