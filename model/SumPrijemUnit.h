#pragma once
// Intake of noise scans into an evaluation: the peaks of every takt of a MICROPLUS I or
// II scan counted into 1 % amplitude classes, the takt's mean amplitude in % and dB,
// and the four list changes (insert, remove, move down, move up). No window: the noise
// window and vmdump call the same routines.
#include <QString>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "CteSUMUnit.h"

// Breakpoints of the %→dB curve of the level table: level 1, then every level whose dB
// value is new among those taken.
struct ZlomyUrovni {
    std::vector<int> a;    // amplitude in %
    std::vector<float> d;  // dB
};
ZlomyUrovni zlomyUrovni();

// Mean amplitude of a takt from its counts per class (index 0 = class 1) and its peak
// count, in % and in dB by the breakpoints of the level table Urovne.dB.
std::pair<float, float> PrumerTaktu(const std::array<uint32_t, 100>& tridy, uint32_t pocet);
// dB of a mean amplitude p (%) on the breakpoints of Urovne.dB; a mean below 1 % is 0 dB.
long double dBPrumeru(long double p);

// One scan ready to be inserted: its entry and its takt count.
struct SkenSumu {
    Data_FileMP_Rec zaznam;
    uint16_t pocetTaktu = 0;
    int druh = 0;  // 1 MICROPLUS I, 2 MICROPLUS II
    QString varovani;  // the file ends inside a line: its statistics may be incomplete
};
// Statistics of the bytes of a scan file named `jmeno` (name with extension). A file of
// neither kind, or one without takts, throws RefusedError with the open warning; a
// damaged scan throws the readers' FileFormatError.
SkenSumu statistikaSkenu(const char* data, size_t size, const QString& jmeno);
// The same for a file on disk (its own parsed copy; nothing program-wide is touched).
SkenSumu statistikaSkenuSoubor(const QString& cesta);

enum class ZmenaSUM { Pridat = 1, Odebrat = 2, Dolu = 3, Nahoru = 4 };
// Builds the changed evaluation beside `s` and replaces it at the end. `vybrany` is the
// selected file (-1 none). Insert needs `novy`; a takt count that differs from the
// evaluation's shows the warning and returns false with `s` unchanged. Remove and the
// moves return false (and change nothing) for a selection they cannot act on.
bool AktualizujSUM(SUMRecord& s, ZmenaSUM zmena, int vybrany, const SkenSumu* novy = nullptr);

// "Přidat" without the dialog: the scan at `cesta` read and inserted after `vybrany`.
// Failures are shown as the program shows them (the open warning, the takt-count
// warning, a reader's error) and leave `s` unchanged; true when the evaluation changed.
bool PridejSkenSumu(SUMRecord& s, const QString& cesta, int vybrany);

extern const char* const kChybaOtevreniMP;     // "Chyba při otvírání souboru dat - MP"
extern const char* const kJinyPocetTaktuSumu;  // the takt-count warning
