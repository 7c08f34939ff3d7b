#pragma once
// Storing a located indication into the results file attached to the data set, and
// marking a takt as without indications. The command reads the attached file into a
// record of its own, changes it and writes it back at once.
#include <QString>
#include <cstdint>
#include <optional>

#include "CteVDUnit.h"
#include "CteVMUnit.h"

// What the measuring tools located, as their state holds it (mm, not rounded).
struct ZamereniVD {
    uint8_t amplituda = 0;          // level of the frozen point, %
    float ax = 0, ay = 0, az = 0;   // the frozen point
    bool rozmer = false;            // X, Y and Z distances measured
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0, z1 = 0, z2 = 0;  // the measured ends
};

// The located values of the tool state (Ovladani_2).
ZamereniVD zamereniZNastroju();
// The amplitude tool holds a frozen point.
bool jeZmrazenyBod();

// Rows the working table shows for a takt (see naplnZaznamyVD).
int radkuTaktu(const Chanel_Work_Rec& t);

// Appends the indication to takt `takt` (from 0) of the first scan named `scen`, with
// its image of the takt's points from level `minAmp` up within the box widened by
// 3 mm, and sets the takt's state 4. Returns the row of the new indication (from 1),
// or nothing when the scan is missing. Throws RefusedError, leaving `v` alone, when
// the scan has no such takt or a list is full.
std::optional<int> UlozIndikaci(PVDRecord& v, const QString& scen, int takt, const ZamereniVD& m,
                                const Peak_Channels_rec& body, uint8_t minAmp);

// Indications stored in takt `takt` of the scan `scen` (0 when missing).
int indikaciTaktu(const PVDRecord& v, const QString& scen, int takt);

// Sets the takt's state 3; its indications are removed and their images emptied.
// Returns the takt's row (from 1), or nothing when the scan is missing.
std::optional<int> OznacTaktBezIndikaci(PVDRecord& v, const QString& scen, int takt);

// The command "Ulož zaměření" / "Bez indikací": with a frozen point stores it, without
// one asks and marks the shown takt. Reads and writes the file of SOUB_VD and refreshes
// the indications shown for the data set. Returns the record written and the row to
// select; nothing when the command did nothing (a missing scan is reported as a warning).
struct VysledekUlozeni {
    PVDRecord zaznam;
    int radek = 0;
};
std::optional<VysledekUlozeni> UlozZamereni();
