#pragma once
// Storing a located indication into the results file attached to the data set, and
// marking a takt as without indications. The command reads the attached file into a
// record of its own, changes it and writes it back at once.
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "CteVDUnit.h"
#include "CteVMUnit.h"

// The texts of the manual-locating panel's readouts that the store reads back: the found
// point ("AS:"), its amplitude value with its unit, and per axis X, Y, Z the distance's
// start ("1:"), end ("2:") and length ("D:").
struct OdectyZamereni {
    std::array<QString, 3> bod;
    QString amplituda;
    std::array<QString, 3> zacatek, konec, delka;
};

// What the store takes from the readouts, as numbers (whole mm as the readouts show them).
struct ZamereniVD {
    float ax = 0, ay = 0, az = 0;  // the frozen point
    float ap = 0, ad = 0, dn = 0;  // its amplitude: %, dB, Dn mm
    bool rozmer = false;           // X, Y and Z distances measured
    float dx = 0, dy = 0, dz = 0;  // their lengths
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0, z1 = 0, z2 = 0;  // their ends, each pair ordered
};

// Reads the readouts back. The amplitude is the number of its text in the view's unit
// `coZobraz` (1 %, 2 dB, 3 Dn mm; another unit leaves all three 0); the other two units
// come from the conversion tables by the last key not above it whose next key is not
// below it. The distances are read only with `rozmer` (all three distance tools on).
// Nothing when a readout that is needed is not a number (such as "--"); `chybny` then
// holds its text.
std::optional<ZamereniVD> zamereniZOdectu(const OdectyZamereni& o, uint8_t coZobraz, bool rozmer,
                                          QString* chybny = nullptr);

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

// Sets the takt's state 3; its indications stay in the file. Returns the takt's row (from
// 1), or nothing when the scan is missing.
std::optional<int> OznacTaktBezIndikaci(PVDRecord& v, const QString& scen, int takt);

// The command "Ulož zaměření" / "Bez indikací": with a frozen point stores it with the
// values of the readouts `odecty`, without one asks and marks the shown takt. Reads and
// writes the file of SOUB_VD and refreshes the indications shown for the data set.
// Returns the record written and the row to select; nothing when the command did nothing
// (a readout that is not a number and a missing scan are reported as warnings).
struct VysledekUlozeni {
    PVDRecord zaznam;
    int radek = 0;
};
std::optional<VysledekUlozeni> UlozZamereni(const OdectyZamereni& odecty);
