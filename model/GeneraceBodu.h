#pragma once
// Change counts of what the view's point layer is drawn from: positions, levels, point
// sizes, tiles and moving counts of the takts, the level colours, the lowest level
// shown, the view box and the window sizes. Every writer of these calls zmenaBodu (or
// zmenaBoduVOblasti when only a few points within a box changed); the view keeps its
// drawn point layer only while the count stands. The moving state needs no call: the
// layer reads it itself and keeps a layer for either state.
#include <cstdint>
#include <vector>

uint64_t generaceBodu();
void zmenaBodu();

// A change confined to a box of data coordinates (mm), e.g. one point enlarged: the
// view redraws only the part of its point layer that the box and the squares reaching
// into it cover. The box must hold the old and the new square of every changed point.
struct OblastZmeny {
    double minX, maxX, minY, maxY, minZ, maxZ;
    // A change of one point's half edge (zmenaVelikostiBodu): the takt, the point and its
    // half edge before and after; the view then draws that square alone, without looking
    // at the other points. bod < 0: anything within the box may have changed.
    const void* takt = nullptr;
    int64_t bod = -1;
    float stara = 0, nova = 0;
};
void zmenaBoduVOblasti(const OblastZmeny& o);
// Point i of takt tk changed its half edge from `stara` to what VE_Bodu holds now.
struct Peak_Channels_rec;
void zmenaVelikostiBodu(const Peak_Channels_rec& tk, uint32_t i, float stara);
// Local changes: their count, and those made since count `od` (while generaceBodu is
// unchanged). Returns false when they are no longer kept (the caller redraws all).
uint64_t pocetLokalnichZmen();
bool lokalniZmeny(uint64_t od, std::vector<OblastZmeny>& out);
