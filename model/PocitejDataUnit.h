#pragma once
// The recomputation engine: recorded peaks to positions (mm), DAC-corrected amplitude
// levels, point sizes, spatial tiles and thinning. Plain functions over a data set and
// one takt; the worker thread (PocitejThread.h) runs them in order, tests call them
// directly.
#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "CteVMUnit.h"

// The four request flags of one run, copied from Stav_VM when the request is made.
struct PocitejFlags {
    bool Polohy = false;
    bool Amplitudy = false;
    bool Body = false;
    bool Oblasti = false;
};

// Why a peak got no position. The peak keeps NaN coordinates and stays out of the
// bounds, the tiles and the drawing.
enum class ChybaPolohy : uint8_t {
    Zadna = 0,
    NulovyCPR,        // CPR of the fast axis is 0 (MICROPLUS I)
    NulovaFrekvence,  // Digi_freq is 0 (MICROPLUS II)
    NulovaDraha,      // first Dve_Osy_Draha value is 0
    NulovyPolomer,    // r = 0 on a curved surface
    ArcsinMimo,       // arcsin argument outside -1..1
    NeplatnaHodnota,  // the result is not a finite number
    MimoRozsah,       // farther than kMaxPoloha from the origin
};
// Positions beyond 10 km are faults of the data; it also keeps the tile grid exact.
constexpr double kMaxPoloha = 1.0e7;
// At most this many tiles per takt: a tile costs some kilobytes even when nearly empty,
// and a real scan needs a few thousand.
constexpr uint32_t kMaxOblasti = 100000;
QString popisChybyPolohy(ChybaPolohy c);

// Per-takt problems collected during one run; shown as one message at its end.
struct ProblemyVypoctu {
    struct Polozka {
        int takt = 0;
        ChybaPolohy pricina = ChybaPolohy::Zadna;
        uint32_t pocet = 0;
    };
    std::vector<Polozka> polohy;     // peaks without a position, per takt and cause
    std::vector<int> nekonzistentni; // takts whose per-peak arrays are shorter than Suma_chanel_All
    struct MimoOblasti {
        int takt = 0;
        uint64_t pocet = 0;
    };
    std::vector<MimoOblasti> mimoOblasti;  // peaks left out of the tiles by the tile limit
    void pridej(int takt, ChybaPolohy c, uint32_t pocet = 1);
    bool prazdne() const { return polohy.empty() && nekonzistentni.empty() && mimoOblasti.empty(); }
    // The Czech message naming each takt and cause; empty when nothing happened.
    QString zprava() const;
};

// ---------------------------------------------------------------- positions

// Scan start of one axis in whole mm: (coord - zer) * scale, or for a degree axis
// (size 1) times the arc length of one degree of the radius; halves to even.
float SpoctiStartOsy(uint8_t size, float scale, float radius, float coord, float zer);
// Scan start of the data set from its header (every run, before any takt).
void SpoctiPocatekSkenu(const VM_Header_Rec& h, Pulse_Echo_Data_Rec& pe);

// What one takt's positions need, read once when the takt is reached.
struct PolohyTaktu {
    uint16_t mpVersion = 0;
    uint8_t fastZobraz = 0;
    bool bidirect = false;
    uint8_t direct = 0;
    bool meandr = false;
    bool dveOsy = false;
    uint8_t dveOsyTyp = 0;
    float d0 = 0, d1 = 0;
    float arl = 0;
    long double q = 0;  // MICROPLUS I fast-axis factor (already float32)
    bool cprNula = false;
    float angle = 0, velocity = 0, dilay = 0, digiFreq = 0, offsetX = 0, offsetY = 0;
    uint8_t direction = 0, surface = 0;
    float radiusX = 0, radiusY = 0;
    float startX = 0, startY = 0;
    int32_t coordX = 0, coordY = 0, falsity = 0;
    // Beam-angle terms that do not depend on the peak.
    long double sinA = 0, cosA = 0, aPrime = 0, sinAp = 0, cosAp = 0;
};
PolohyTaktu pripravPolohy(const VM_Rec& vm, const Peak_Channels_rec& tk, const VM_Channels_data_block_Rec& b,
                          uint16_t mpVersion);
// Position of peak i; on a fault `out` gets NaN coordinates and the cause is returned.
ChybaPolohy spoctiPolohu(const PolohyTaktu& p, const Peak_Channels_rec& tk, uint32_t i, Position& out);

// Bounds of the takt's positions, widened peak by peak.
struct MezeTaktu {
    bool zacato = false;
    void rozsir(Peak_Channels_rec& tk, const Position& p);
};

// ---------------------------------------------------------------- amplitudes and DAC

// Rebuilds HL_DAC_Data of a curve from its sound paths (left alone without DAC_Data).
void vytvorHloubkyDAC(Dac_Data_Rec& dac, const VM_Channels_data_block_Rec& b, float radiusX);
// Gain of a depth table at depth z (0 when no rule holds).
float zesileniDAC(const std::vector<DAC_Data_Point_Rec>& h, double z);
// Amplitude level of a decibel value by the level table Urovne.
uint8_t urovenDB(float v);
// Recomputed level of peak i from its recorded amplitude, the DAC curves at its depth
// and the takt's gain change.
uint8_t spoctiAmplitudu(const Peak_Channels_rec& tk, uint32_t i);

// ---------------------------------------------------------------- sizes, tiles, thinning

// Half the edge of the square of a point of level a for the zoom, by the settings;
// `ponech` is returned for an unknown zoom dependence.
float velikostBodu(uint8_t a, float zoomH, float ponech);

// Box of the tile that a coordinate falls in (min, max), mm.
void rozsahOblasti(double v, float& lo, float& hi);

// Files peaks into a takt's tiles. Finds tiles by their 100 mm grid cell instead of
// testing every tile; gives the same tiles, lists and order.
class ZarazovacOblasti {
public:
    explicit ZarazovacOblasti(Peak_Channels_rec& tk, uint32_t maxOblasti = kMaxOblasti);
    void zarad(uint32_t i);
    // From now on zarad creates tiles as before but, instead of filing a peak, appends
    // (peak, tile) to `zapisy` for every list it would go to.
    void zaznamenavej(std::vector<std::pair<uint32_t, uint32_t>>& zapisy);
    // Peaks that found no tile because the takt has kMaxOblasti tiles.
    uint64_t mimo() const { return mimo_; }

private:
    void zaradDo(size_t tile, uint8_t a, uint32_t i);
    Peak_Channels_rec& tk_;
    uint32_t max_;
    uint64_t mimo_ = 0;
    struct Impl;
    std::shared_ptr<Impl> d_;
};

// Files every peak of a takt into its tiles in blocks of peaks on the cores, with the
// very tiles, lists and order that ZarazovacOblasti gives peak by peak. Each block
// first notes the grid cells of its peaks (zaznamenejBlok, on any thread, once the
// block's positions and levels are final); dokonci then numbers the tiles in peak
// order from the few peaks that can create one (the first of each cell in a block and
// the peaks on faces) and writes each block's entries at the offsets left by the
// blocks before it. Takts that already have tiles, or whose blocks touch too many
// cells, are filed peak by peak.
class ZarazeniPoBlocich {
public:
    ZarazeniPoBlocich(Peak_Channels_rec& tk, uint32_t blok, uint32_t maxOblasti = kMaxOblasti);
    ~ZarazeniPoBlocich();
    size_t bloku() const;
    void zaznamenejBlok(size_t j);
    // False when `zastav` was raised before the lists were filled.
    bool dokonci(const std::atomic<bool>* zastav = nullptr);
    // Peaks that found no tile because the takt has maxOblasti tiles.
    uint64_t mimo() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// Thinning by position of all tiles of a takt (when Redukce[0] is set).
void redukujPolohou(Peak_Channels_rec& tk);
// Moving counts of all tiles of a takt (when Redukce[1] is set): the one thinning rule
// of a moving view, used by the recomputation, the point-size pass of the view and the
// settings dialog. The counts scaled are the full ones, or with `zRedukovanych` (the
// view's pass) those kept by the thinning by position when that is on; a moving count
// never exceeds its list.
void spoctiPohyb(Peak_Channels_rec& tk, float zoomH, bool zRedukovanych = false);
// The settings dialog's apply step: the moving counts of every takt of a data set that
// holds view data, a working header and pulse-echo data, for its current zoom.
void PouzijNastaveniRedukce(VM_Rec& vm);

// ---------------------------------------------------------------- one run, headless

// Empties the arrays of takt tk that the flags ask for (before any takt is computed).
void pripravTakt(Peak_Channels_rec& tk, const PocitejFlags& f);
// Computes one takt: depth tables, then per peak positions, amplitudes, sizes and
// tiles as the flags ask, then thinning and moving counts, the sizes and counts for the
// zoom `zoomH` (the worker's own copy: the view may zoom meanwhile). Returns false when
// `zastav` was raised before the takt was done.
bool pocitejTakt(VM_Rec& vm, int k, const PocitejFlags& f, uint16_t mpVersion, float zoomH, ProblemyVypoctu& problemy,
                 const std::atomic<bool>* zastav = nullptr);
// The takt range of a request (first, last; empty when last < first).
void rozsahTaktu(const VM_Rec& vm, bool vsechny, int takt, int& prvni, int& posledni);
