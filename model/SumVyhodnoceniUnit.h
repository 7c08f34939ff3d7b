#pragma once
// What the noise evaluation window shows for one takt: the grid texts, the criteria
// colours, the chart bounds, and the corrections of a takt's mean and record count.
// No widgets: the window, the dialogs and the tests call the same routines.
#include <QString>
#include <vector>

#include "CteSUMUnit.h"

// The grid of a takt: header texts and one row per file.
QString hlavickaMrizky(int sloupec, bool dB);
QString textBunky(const SUMRecord& s, int takt, int soubor, int sloupec, bool dB);

enum class BarvaBunky { Zadna, Cervena, Zelena, Modra };
// The criteria colour of a cell of file `soubor` (columns 1..4), as the window paints it.
BarvaBunky barvaBunky(const SUMRecord& s, int takt, int soubor, int sloupec, bool dB);

// Vertical ranges of the averages chart: amplitude a..b, records 0..c.
struct MezeGrafu {
    double a = 0, b = 0, c = 0;
};
MezeGrafu mezeGrafu(const SUMRecord& s, int takt, bool dB);

// The mean of a takt corrected by `hodnota` (dB in dB mode, else %): the edited mean is
// its uncorrected value plus the correction and the other is derived on the level curve.
// The correction is clamped to -100..100.
void korigujPrumer(Stat_chanel_Rec& t, double hodnota, bool dB);
// The record count of a takt corrected by `procent` (clamped to -100..100); the count
// never goes below 0.
void korigujZaznamy(Stat_chanel_Rec& t, double procent);

// Number texts as the window shows them ("%3.2f" and the like, system separator).
QString cisloText(double v, int desetin);
