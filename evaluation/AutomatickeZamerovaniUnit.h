#pragma once
// The automatic-locating panel "A. zaměř.": the command that starts the locating of the
// shown takt, the list of the located indications sorted by maximum, and the double
// click that flies the view to an indication and loads it into the measuring tools.
// The list is filled only by the locating run's report; it always belongs to the shown
// takt (a takt switch and a close empty it).
#include <vector>

#include "model/FreeAZamerUnit.h"

class QPushButton;
class QWidget;
class RecordGrid;

struct Komponenty_AutomatickeZamerovani_Rec {
    QPushButton* Zamerit = nullptr;  // carries command 56, or 57 without data
    QPushButton* Ulozit = nullptr;   // carries one of the commands 52 to 55
    std::vector<RadekAZ> Radky;      // the list's rows, in the order shown
    int TaktRadku = -1;              // the takt the rows belong to
    RecordGrid* Tabulka = nullptr;
    int PrikazZamerit = 57;
    int PrikazUlozit = 55;
};
extern Komponenty_AutomatickeZamerovani_Rec Komponenty_AutomatickeZamerovani;

// The panel's controls built into its frame; freed.
void VytvorObsahAutomatickeZamerovani(QWidget* ramec);
void ZrusObsahAutomatickeZamerovani();
bool automatickeZamerovaniExistuje();

// Command 56: starts the locating of the shown takt (nothing while a run is active).
void AutomatickeZamereniClick();
// Binds the store button to command n (52 to 55).
void NavazTlacitkoUlozeniAZ(int prikaz);
// Commands 56 and 57 and the locating button by the current data set and the run.
void NastavPrikazZamereni();
// The report of a finished run (`takt` -1: a run was cancelled, nothing to list).
void ZobrazZamereneIndikace(int takt, const QString& zprava);
// Empties the list and disables it (takt switch, close).
void VyprazdniSeznamAZ();
// The double click on row `radek` of the list.
void TabulkaAZDblClick(int radek);
// The end zoom of the flight to a box dX mm wide: the width of the window that shows X
// (C, else B) in layout `typ`; without such a window the present zoom.
int32_t zoomPreletuAZ(int typ, const Window_Data_Rec& w, float dX);
