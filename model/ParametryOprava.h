#pragma once
// What the parameter-correction dialog holds: the texts and choices of its three pages
// and the rows of its takt table, filled from the working header, taken over from the
// MICROPLUS or PD header, and written back into a new working header. Plain data and
// functions, so that the mappings are checked without a window.
#include <QLocale>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

#include "CteVMUnit.h"

namespace parametry {

// Numbers as the user's locale writes them, without group separators.
QLocale cisla();
// A Single in the general format: the shortest text that reads back to the same value.
QString textCisla(float v);
// A value with a fixed number of decimals ("%1.1f", "%1.5f").
QString textDesetin(double v, int desetin);
// A number typed by the user: the locale's separator, or '.' or ','. Blanks around it
// are allowed; anything else is no number.
std::optional<double> ctiCislo(const QString& text);

// Probe direction 0..4 and surface 1..3 as the table shows them.
const QStringList& textySmeru();    // "--", "+y", "-y", "+x", "-x"
const QStringList& textyPovrchu();  // "Rovný", "Vnější", "Vnitřní"
QString textSmeru(uint8_t kod);     // empty for an unknown code
QString textPovrchu(uint8_t kod);   // empty for an unknown code
uint8_t kodSmeru(const QString& text);    // 0 for a text that is none of them
uint8_t kodPovrchu(const QString& text);  // 0 for a text that is none of them

// One row of the takt table.
struct RadekTaktu {
    int Takt = 0;  // 1-based row number
    QString Cislo;
    float Uhel = 0, c = 0, ProbeDylay = 0, Digifreq = 0, OffsetX = 0, OffsetY = 0;
    QString Smer, Povrch;
};

// One scan axis of the "Sken" page (0 the fast axis, 1 the slow axis).
struct OsaPole {
    QString Meritko, Radius, Nula, Poloha;
    int Jednotka = 0;     // 0 "(mm)", 1 "(°)"
    int Zobraz = 0;       // 0 "Osu X", 1 "Osu Y"
    int Manipulator = 0;  // 0..3: "Osa 1".."Osa 4" (MICROPLUS I)
};

struct PoleParametru {
    // "Informace"
    QString Elektrarna, CisloSkenu, Orientace, Cast, Operator;
    std::array<QString, 6> Smena;
    QString Teplota, Vlhkost;
    QString PoznamkyMP, PoznamkyPD, PoznamkyVM;
    // "Takty"
    std::vector<RadekTaktu> Takty;
    // "Sken"
    std::array<OsaPole, 2> Osy;
    // Axis table (MICROPLUS I): edit 3g+0 "Měřítko:", 3g+1 "Vzdálenost:", 3g+2
    // "Počet pulzů:" of manipulator axis g + 1.
    std::array<QString, 12> TabulkaOs;
    QString DelkaSkenu, SirkaSkenu;
    bool Obousmerne = true;  // "V obou směrech (bidirectional)", else unidirectional
    bool Meandr = false;
    bool DveOsy = false;
    int TypPohybu = -1;  // 0 helix, 1 plate, -1 neither chosen
    // Helix pitch, circumference, measuring-axis path, step-axis path.
    std::array<QString, 4> Drahy;
};

// The fields as the dialog shows them when it opens.
PoleParametru poleZHlavicky(const VM_Header_Rec& h, bool mp1);
// "Parametry MP": what the MICROPLUS header gives; the rest stays.
void prevezmiMP(PoleParametru& p, const MP_File_Header_Rec& mp, bool mp1);
// "Parametry PD": what the PD header gives. Returns the HTML warning to show when the
// takt counts of the two headers differ, else an empty text.
QString prevezmiPD(PoleParametru& p, const MP_File_Header_Rec& mp, const PD_File_Header_Rec& pd, bool mp1);
// Apply: the working header rewritten from the fields. Every number is read first; a
// field that holds no number throws RefusedError naming it, and nothing is written.
VM_Header_Rec hlavickaZPoli(const PoleParametru& p, const VM_Header_Rec& puvodni, bool mp1);

// "Start:" of an axis by the recomputation's scan-start rule; none while one of its
// four fields is empty or no number.
std::optional<long long> SpoctiStart(const OsaPole& o);

// The view rectangle of the probe-direction preview (mm), from the probe offsets of the
// rows: the larger of the two spans, widened by 30 mm in x and 50 mm in y, centred on the
// probes. MINY is shown at the top.
struct RozsahNahledu {
    float MINX = -30, MAXX = 30, MINY = -50, MAXY = 50;
};
RozsahNahledu rozsahNahledu(const std::vector<RadekTaktu>& radky);

// The manipulator axis that goes with axis m when the other scan axis takes m.
inline int partnerOsy(int m) { return m ^ 1; }

}  // namespace parametry
