#pragma once
// The recomputation options of `vmdump scan`: corrections set before the run, the full
// run through the program's request and thread, an optional partial second run, and
// the printing of the report sequence and the tiles.
//   --recompute               all four flags, all takts, as the open road requests
//   --tiles                   print the tiles with their per-level counts
//   --set-shift K:X,Y         Coordation_x, Coordation_y of takt K (from 0)
//   --set-backlash K:C        Composition_falsity
//   --set-gain K:DB           Difference_gain
//   --dac-off K               ZapnutaDAC := false
//   --dac K:H,G;H,G;...       an edited DAC curve (RE_DAC), sound path and gain
//   --zoom Z                  ZoomH
//   --flags PABO              a further run with the chosen flags (Positions, Amplitudes,
//                             point sizes (B), tiles (O))
#include <QString>
#include <optional>
#include <vector>

#include "CteVMUnit.h"
#include "json.h"
#include "vmdump.h"

struct RecomputeOptions {
    bool recompute = false;
    bool tiles = false;
    struct Shift { int takt; int32_t x, y; };
    struct Backlash { int takt; int32_t c; };
    struct Gain { int takt; float db; };
    struct Dac { int takt; std::vector<DAC_Data_Point_Rec> points; };
    std::vector<Shift> shifts;
    std::vector<Backlash> backlashes;
    std::vector<Gain> gains;
    std::vector<int> dacOff;
    std::vector<Dac> dacs;
    std::optional<float> zoom;
    std::optional<QString> flags;
    bool any() const { return recompute || flags.has_value(); }
};

// Reads the options; on a malformed one returns false with `error` set.
bool parseRecomputeOptions(const VmdumpArgs& a, RecomputeOptions& o, QString& error);
// After the import (and the PD merge): sets the corrections and runs the requests,
// waiting for the thread. Returns false with `error` set when a takt number is out of
// range.
bool runRecompute(const RecomputeOptions& o, QString& error);
// Prints "recompute": the report sequence and, with --tiles, the tiles of every takt.
void dumpRecompute(Json& j, const RecomputeOptions& o);
