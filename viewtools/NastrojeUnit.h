#pragma once
// The measuring tools' arithmetic without any widget: the resets of the tool state
// (Ovladani_2, model/TypyUnit.h), which tool waits, the windows in which a tool takes
// its point and the pixel-to-millimetre mapping there, the nearest-point search over a
// takt's tiles, the amplitude tool's candidate list, and the texts of every readout.
// The window hit test and the mapping of one window are the view's own
// (mainwindow/NavigaceUnit.h: oknaRozlozeni, oknoPodKurzorem, naVodorovnou, naSvislou).
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "mainwindow/NavigaceUnit.h"
#include "model/CteVMUnit.h"
#include "model/TypyUnit.h"

// ---- resets of the tool state (each clears only its own fields)
void NulujMereniX();
void NulujMereniY();
void NulujMereniZ();
void NulujMereniAmp();     // also empties Mereni_Max_P
void NulujMereniPoloha();  // both position tools
void NulujMereniVakl();

// ---- which tool waits for a point
// The order in which the view's mouse handlers serve the tools.
enum class Nastroj : uint8_t { X = 0, Y, Z, Amp, PolohaX, PolohaY, Vakl };
bool cekaNastroj(Nastroj n, const Promene_Ovladani_2_Rec& o = Ovladani_2);
bool cekaNejakyNastroj(const Promene_Ovladani_2_Rec& o = Ovladani_2);

// ---- hit test and mapping for the tools
// Does window `ok` show axis `osa`?
bool oknoUkazujeOsu(const OknoPohledu& ok, Osa osa);
// The cursor (x from the left, y from the bottom, panel pixels) on axis `osa` in the first
// window of layout `typ` that holds the cursor and shows that axis (C, then B, then D).
// None when no such window holds it (gaps, layout 5, a window of no pixels).
std::optional<long double> souradniceNaOse(int typ, const Window_Data_Rec& w, float x, float y, Osa osa);
// The full point under the cursor in a window that shows `osa`: the window's two axes by
// the mapping, the third axis at the middle of its view range (MIN + |MAX - MIN| / 2).
std::optional<std::array<float, 3>> bodNaOse(int typ, const Window_Data_Rec& w, float x, float y, Osa osa);
// The window under the cursor with the cursor mapped onto its horizontal (a) and
// vertical (b) axis, in extended precision.
struct KurzorVOkne {
    OknoPohledu okno;
    long double a = 0, b = 0;
};
std::optional<KurzorVOkne> kurzorVOkne(int typ, const Window_Data_Rec& w, float x, float y);

// ---- nearest-point search
// A box per axis X, Y, Z (bounds inclusive, mm).
struct BoxHledani {
    std::array<float, 3> lo{}, hi{};
};
// The nearest point of takt `tk` to (ca, cb) on axes a and b among its points at level
// minAmp..100 inside `box`: the walk goes level by level, tile by tile, list entry by
// entry; a point replaces the candidate when it is no farther on either axis. None for
// a takt whose arrays are being recomputed (Spoctena_Data false) or without a point.
std::optional<uint32_t> HledejNejblizsiBod(const Peak_Channels_rec& tk, uint8_t minAmp, Osa a, Osa b, float ca,
                                           float cb, const BoxHledani& box);
// The first point of the walk order inside `box` (the amplitude tool's initial point).
std::optional<uint32_t> PrvniBodVBoxu(const Peak_Channels_rec& tk, uint8_t minAmp, const BoxHledani& box);
// The all-points search of the amplitude tool: a box of cursor +-50k mm on the window's
// two axes, clamped to the view ranges, widened k = 1, 2, ... until a point is found or the
// box is the whole view.
std::optional<uint32_t> HledejBodAmplitudy(const Peak_Channels_rec& tk, const Window_Data_Rec& w,
                                           const KurzorVOkne& k);
// The status-bar search: one box of cursor +-2 mm on the window's two axes (not clamped),
// the third axis over its view range.
std::optional<uint32_t> HledejBodStavu(const Peak_Channels_rec& tk, const Window_Data_Rec& w, const KurzorVOkne& k);
// The box of the three distance tools, 2 mm wider on each side.
BoxHledani boxVzdalenosti(const Promene_Ovladani_2_Rec& o);
// Fills Mereni_Max_P, Mereni_Max_N_Bod and Mereni_Max_A with every point inside `box` at
// the highest level present there (walk order, each point once).
void SestavSeznamMaxima(const Peak_Channels_rec& tk, uint8_t minAmp, const BoxHledani& box,
                        Promene_Ovladani_2_Rec& o);
// The entry of the candidate list nearest the cursor by the same rule (no box): its
// point index, none for an empty list.
std::optional<uint32_t> HledejVSeznamu(const Promene_Ovladani_2_Rec& o, Osa a, Osa b, float ca, float cb);

// ---- readout texts
// Nearest integer, halves to even.
int64_t zaokrouhli(long double v);
// "1:", "2:", "D:", "GS:" of a distance with ends e1, e2.
std::array<QString, 4> textyVzdalenosti(float e1, float e2);
// The four readouts of a tool that is off.
std::array<QString, 4> textyVzdalenostiVypnuto();
// Amplitude value of level `a` in unit `coZobraz` (1 "%", 2 "dB", 3 Dn "mm"); a null
// string for another unit (the text is left as it is).
QString textAmplitudy(uint8_t a, uint8_t coZobraz);
// "-- %", "-- dB", "-- mm"; empty for another unit.
QString textBezAmplitudy(uint8_t coZobraz);
// dB and Dn of amplitude level a from the conversion tables (0 when the level has none).
float dBUrovne(uint8_t a);
float DnUrovne(uint8_t a);
// "%<sirka>.<mista>f" with the user's decimal separator.
QString formatCisla(long double v, int sirka, int mista);
// Shift of the position tools: R(s2 - s1); half-span: R((s2 - s1) / 2).
QString textPosunu(float s1, float s2);
QString textPoloviny(float s1, float s2);
// Zoom readout: round(ZoomH x 100).
int64_t zoomProcenta(float zoomH);
// Status-bar texts of a found point.
QString textStavPoloha(const Position& p);
QString textStavAmplituda(uint8_t a, uint8_t coZobraz);  // null for another unit
QString textStavTakt(int32_t channelShow);

// ---- the store button of the locating panels
// The command it carries: 52 "Ulož zaměření", 53 "Bez indikací", 54 "Připojite soubor VD",
// 55 "---"; `data` = peak data in the shown takt, `amplituda` = a frozen point of the
// amplitude tool (the evaluation applies it to its store commands).
int prikazUlozeni(bool data, bool vysledky, bool amplituda);
