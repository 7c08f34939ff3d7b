#pragma once
// Automatic locating: the strong points of one takt grouped into indications on a cell
// grid, neighbouring groups joined, and the groups whose maximum reaches the reporting
// level stored in the takt's AZ_ fields. The worker thread runs the same routine the
// headless callers (vmdump, tests) call directly.
#include <QString>
#include <QThread>
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "CteNastaveniUnit.h"
#include "CteVMUnit.h"

// One indication while it is being built: its highest level, the points of that level
// in the order found, and its box in whole millimetres.
struct P_Bodu_Rec {
    uint32_t C = 0;
    float X = 0, Y = 0, Z = 0;
};
struct Indikace_1_Rec {
    uint8_t Max_Amp = 0;
    std::vector<P_Bodu_Rec> P_Bodu_Max;
    float X1 = 0, X2 = 0, Y1 = 0, Y2 = 0, Z1 = 0, Z2 = 0;
};

// The locating values of the settings a run uses.
struct ParametryAZ {
    int32_t startUroven = 0;   // AZ_Urovne[0]
    int32_t hlasitOd = 0;      // AZ_Urovne[1]
    int32_t cX = 0, cY = 0, cZ = 0;  // AZ_Vzdalenost: cell sizes, mm
    std::array<int32_t, 6> objem{};  // AZ_Objem: margins +X, -X, +Y, -Y, gate start, gate end
};
ParametryAZ parametryAZ(const Nastaveni_Rec& n);

// The cell of coordinate v along an axis whose located range starts at `lo`, cells of
// `c` mm: cells 0 and 1 stay empty, the first point of the range falls into cell 2.
int32_t bunkaAZ(double v, float lo, int32_t c);

// The growth picks the strong points and works their cells in vectors: eight points at
// a time where the processor has AVX-512, four where it has AVX2. Tests ask for
// narrower vectors (or none) to compare each way with the plain one; the answer is the
// width in use afterwards (never wider than the processor offers). Not while a run is
// in progress.
enum class VektoryAZ { Zadne = 0, AVX2 = 1, AVX512 = 2 };
VektoryAZ nastavVektoryAZ(VektoryAZ nejvyse);

// Growth on the cell grid: the working indications in the order they were founded.
// Cells are kept sparse (only those that received a point). Returns false when `zrusit`
// was raised meanwhile.
bool rustIndikaci(const Peak_Channels_rec& tk, const ParametryAZ& p, std::vector<Indikace_1_Rec>& out,
                  const std::atomic<bool>* zrusit = nullptr);
// One merging pass (every indication joins at most the first free later one whose box
// comes within the cell sizes); true when anything was joined.
bool slucovaciPruchod(std::vector<Indikace_1_Rec>& list, int32_t cX, int32_t cY, int32_t cZ);

// The whole run on takt `tk` whose probe has beam angle `uhel`: growth, merging until a
// pass joins nothing, and the results in AZ_Zamereno, AZ_N_Indikace, AZ_Indikace.
// Settings a grid cannot be built from (a cell size under 1 mm) throw RefusedError and
// change nothing. Returns false (results untouched) when cancelled.
bool ZamerTakt(Peak_Channels_rec& tk, float uhel, const ParametryAZ& p, const std::atomic<bool>* zrusit = nullptr);

// One row of the automatic-locating panel.
struct RadekAZ {
    int32_t TA_ID = 0;  // index into AZ_Indikace
    int32_t TA_X = 0, TA_Y = 0, TA_Z = 0;  // box centres, rounded
    bool maMax = false;  // false for an unknown amplitude unit
    double TA_Max = 0;   // in the view's unit: %, or dB / Dn to one decimal
};
// The rows of takt `tk` as the panel lists them: by TA_Max, highest first (rows with
// equal maxima keep their order).
std::vector<RadekAZ> radkyAZ(const Peak_Channels_rec& tk, uint8_t coZobraz);

// ---------------------------------------------------------------- the worker

class TFreeAZamerThreadClass : public QThread {
public:
    explicit TFreeAZamerThreadClass(int takt, const ParametryAZ& p) : FC_Takt(takt), p_(p) {}
    int C_Takt() const { return FC_Takt; }

protected:
    void run() override;

private:
    int FC_Takt;
    ParametryAZ p_;
};

// What the GUI does with a finished run (fills the panel); runs on the main thread
// while the worker waits. `takt` is the takt located; `zprava` a refusal, else empty.
// A cancelled run reports takt -1 (nothing located) from ZastavFreeAZamer.
using HlaseniAZ = std::function<void(int takt, const QString& zprava)>;
void setHlaseniAZ(HlaseniAZ h);

// Starts a run for `takt` of the current data set when it holds imported data with the
// takt shown; returns false (nothing started) otherwise or while a run is under way.
bool SpustFreeAZamer(int takt);
bool FreeAZamerBezi();
// Cancels a running run and waits for it; its results are dropped. The close, a takt
// switch and a recomputation request call it before the data changes.
void ZastavFreeAZamer();
