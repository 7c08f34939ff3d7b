#pragma once
// The amplitude levels as the level editor changes them: the Dn rule from the calibration
// level, the two palettes, and the level files (*.COL, the layout of "Urovne.dat").
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "CteNastaveniUnit.h"

// Dn of a level of `dBi` dB for the base reflector `zakladniVada` at the calibration
// level's `dBKal`: the base times 1.059254 to the dB difference, the difference, the
// power and the product each kept as float32.
float dnUrovne(float zakladniVada, float dBi, float dBKal);
// All 100 Dn values by the rule. A calibration level outside 1..100 changes nothing
// (there is no dB value to measure from); returns whether the rule was applied.
bool PrepocitejDnUrovni(Urovne_Rec& u);

// The fixed palette: white→green, green→blue, blue→red, red→black in four groups of 25,
// level 100 black.
void StandartniPaleta(Urovne_Rec& u);
// The palette between the key levels that the user coloured: `klicove` (levels 1..100,
// duplicates allowed) is sorted, and each span between neighbours runs from the colour of
// its lower key to one step short of the colour of its upper key; `barvyKlicu`[L-1] is
// the colour last picked for level L (or the one the tables were filled with). An empty
// list changes nothing. Returns whether the palette was built.
bool VytvorPaletuKlicovychUrovni(Urovne_Rec& u, std::vector<uint8_t> klicove,
                                 const std::array<uint32_t, 100>& barvyKlicu);

// What a level record holds that cannot be used at all: a calibration level outside
// 1..100 (it indexes the dB table), a base reflector, dB or Dn value that is no finite
// number. Any other table is sound, in any order and of any magnitude (the level search
// and the groups are defined for it; the colours' highest byte is ignored where they are
// shown). One finding per field (an array's first damaged value and their count), in the
// file's order; empty for a sound record.
struct VadaUrovni {
    enum class Pole { Kalibrace, ZakladniVada, DB, Dn };
    Pole pole;
    QString popis;             // Czech, e.g. "hodnota nan pole dB úrovně 1 není konečné číslo"
    std::vector<int> indexy;   // DB, Dn: the damaged entries (0..99)
};
std::vector<VadaUrovni> vadyUrovni(const Urovne_Rec& u);
// A value of the levels as such messages show it: its shortest text, with the locale's
// decimal separator.
QString textHodnotyUrovni(float v);
// The findings' texts joined for one message.
QString popisVadUrovni(const std::vector<VadaUrovni>& vady);

// A level file chosen by the user, read whole into a fresh record. Throws FileIoError
// (the file cannot be read) or FileFormatError (shorter than 1205 bytes, or any value
// damaged as vadyUrovni() says), so that a caller keeps its values when the file is refused.
Urovne_Rec CteSouborUrovni(const QString& path);
// The same on the bytes of a file named `jmeno` (in messages).
Urovne_Rec ctiUrovneCOL(const char* data, size_t size, const QString& jmeno);
// (Written by ZapisujUrovneSoubor, atomically, like "Urovne.dat".)
// The name a level file is saved under: ".COL" appended unless the name already ends in
// it (in any case).
QString jmenoSouboruCOL(const QString& name);
