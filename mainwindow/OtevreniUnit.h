#pragma once
// Opening and closing data sets: the open routine for scans (*.SCN) and drawing sets
// (*.DRW), the PD step, the geometry open and the close. SPUB_OBEC names the chosen file.
#include <QString>

void OtevritMPVM();
void OtevritPD();
// Merges the file the PD choice left in SOUB_PD and rebuilds the takt items.
void SloucitPD();
void OtevritGD();
void ZavritMPVM();

// Waits, processing events (user input kept out), until a pending redraw has drawn.
void CekejNaPrekresleni();
// Reports an error in the error dialog once the view has been redrawn.
void HlasChybu(const QString& text);

// True while an open runs or waits, or a fly-to runs: the file commands start nothing then.
bool SouboroveCestyZaneprazdneny();

// Connects the open roads, the PD choice, the save dialog and the recomputation reports
// to the main window's services (before the main window is shown).
void PripojOtevirani();
