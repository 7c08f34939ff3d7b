#pragma once
// Change counts of what the view's point layer is drawn from: positions, levels, point
// sizes, tiles and moving counts of the takts, the level colours, the lowest level
// shown, the moving state, the view box and the window sizes. Every writer of these
// calls zmenaBodu (or zmenaBoduVOblasti when only a few points within a box changed);
// the view keeps its drawn point layer only while the count stands.
#include <cstdint>
#include <vector>

uint64_t generaceBodu();
void zmenaBodu();

// A change confined to a box of data coordinates (mm), e.g. one point enlarged: the
// view redraws only the part of its point layer that the box and the squares reaching
// into it cover. The box must hold the old and the new square of every changed point.
struct OblastZmeny {
    double minX, maxX, minY, maxY, minZ, maxZ;
};
void zmenaBoduVOblasti(const OblastZmeny& o);
// Point i of takt tk changed its half edge from `stara` to what VE_Bodu holds now.
struct Peak_Channels_rec;
void zmenaVelikostiBodu(const Peak_Channels_rec& tk, uint32_t i, float stara);
// Local changes: their count, and those made since count `od` (while generaceBodu is
// unchanged). Returns false when they are no longer kept (the caller redraws all).
uint64_t pocetLokalnichZmen();
bool lokalniZmeny(uint64_t od, std::vector<OblastZmeny>& out);
