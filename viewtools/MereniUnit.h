#pragma once
// The measuring tools of the scan view: the buttons that switch them, their move and
// press steps (served by the view's mouse handlers in the order X, Y, Z, amplitude,
// X position, Y position, half-span), and what they write into their readouts. The state
// is Ovladani_2 (model/TypyUnit.h); the arithmetic is in NastrojeUnit.h.
#include <QString>
#include <functional>
#include <vector>

#include "NastrojeUnit.h"

// ---- distance tools X, Y, Z (commands 48, 49, 50)
void MereniXClick();
void MereniYClick();
void MereniZClick();
void MereniXMouseMove();
void MereniXMouseDown();
void MereniYMouseMove();
void MereniYMouseDown();
void MereniZMouseMove();
void MereniZMouseDown();

// ---- amplitude tool (command 51 "Maximum")
void MereniAmpClick();
void MereniAmpMouseMove();
void MereniAmpMouseDown();
// Switches the tool off: the found point gets its own size back (in its own takt), the
// state is cleared, the readouts show "--" and the store button follows.
void UkonciMereniAmp();
// The takt in which the found point was taken (-1 when none).
int taktBoduAmplitudy();
// Before another takt is shown: a point of another takt is let go (the tool ends).
void MereniAmpPriZmeneTaktu();
// The maximum mode with a candidate list of the caller's (an automatically located
// indication) in the shown takt: its first entry is taken, at its present size.
void ZapniMereniAmpSeznamem(const std::vector<Mereni_Max_P_Rec>& seznam, uint8_t uroven);
// Takes point i of the shown takt as the found point (puts the previous one's size back,
// enlarges the new one unless `zvetsit` is false, writes the readouts).
void VezmiBodAmplitudy(uint32_t i, bool zvetsit = true);

// ---- position and half-span tools (switched by the tool panels' "Zaměř" buttons)
void MereniPolohaXMouseMove();
void MereniPolohaXMouseDown();
void MereniPolohaYMouseMove();
void MereniPolohaYMouseDown();
void MereniVaklMouseMove();
void MereniVaklMouseDown();
// Switches a position tool (or the half-span tool) on: both points at (MAXX, MINY, MINZ)
// of the current view, the cross cursor. The caller has run the resets it needs.
void ZapniMereniPolohaX();
void ZapniMereniPolohaY();
void ZapniMereniVakl();
// Where the position and half-span tools write their result: the edit boxes of the
// "Posun souřadnic" and "Kompenzace vůle" panels, set by those panels while they exist
// (an empty entry: the panel is absent and nothing is written).
struct VystupyPoloh_Rec {
    std::function<void(const QString&)> PosunX;
    std::function<void(const QString&)> PosunY;
    std::function<void(const QString&)> Vakl;
};
inline VystupyPoloh_Rec VystupyPoloh;
// The texts the tools would write now (tests and the panels read them).
QString textMereniPolohaX();
QString textMereniPolohaY();
QString textMereniVakl();

// ---- the cross cursor of the waiting tools, application-wide
void nastavKurzorKriz(bool kriz);
bool kurzorJeKriz();
