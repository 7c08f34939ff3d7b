#pragma once
// The working records of a results file: one flat row per takt or per located
// indication, as the evaluation window shows, edits and exports them. Numbers are rounded
// as they enter a row: positions, amplitude in %, extents and box limits to whole
// millimetres (half to even), An and Dn to one decimal; a save writes them so.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <array>
#include <vector>

#include "CteVDUnit.h"

// Field index of a working record (the column of the grid).
enum PoleVD : int {
    VD_Sken = 0,
    VD_Takt,
    VD_Sonda,
    VD_Smer,
    VD_Ax,
    VD_Ay,
    VD_Az,
    VD_Ap,
    VD_An,
    VD_Dn,
    VD_dx,
    VD_dy,
    VD_dz,
    VD_Poznamka,
    VD_P_Sken,
    VD_P_Takt,
    VD_P_Sonda,
    VD_P_Smer,
    VD_P_Stav,
    VD_NAME_MP,
    VD_NAME_VM,
    VD_NAME_PD,
    VD_NAME_GD,
    VD_IMAGE_JE,
    VD_IMAGE_DA,
    VD_X1,
    VD_X2,
    VD_Y1,
    VD_Y2,
    VD_Z1,
    VD_Z2,
    kPoliVD,  // the fields the grid shows
    // Not shown: the takt's own note on rows of a takt with indications, so that a
    // save does not drop it.
    VD_PoznamkaTaktu = kPoliVD,
    kPoliZaznamu
};

enum class DruhPole { Text, Cele, Mm, Desetinne, Logicke };

struct PoleZaznamuVD {
    const char* jmeno;
    DruhPole druh;
    int delka;  // characters of a text field as the grid sizes it
};
const PoleZaznamuVD& poleVD(int pole);

// An invalid QVariant is an empty field. Numbers hold the record's full values.
using ZaznamVD = std::array<QVariant, kPoliZaznamu>;

// Takt states.
constexpr int kStavOddelovac = 0, kStavBezZaznamu = 1, kStavNehodnoceno = 2, kStavBezIndikaci = 3,
              kStavHodnoceno = 4;
QString textStavu(int stav);

int stavZaznamu(const ZaznamVD& z);

// The rows of a results record: scans, their takts, per takt one row (states 0-3) or
// one row per indication (state 4).
std::vector<ZaznamVD> naplnZaznamyVD(const PVDRecord& v);

// Rebuilds the record's scan list from the rows: a separator row becomes a separator
// scan; a row of a named scan joins the first scan of its name and in it the takt of its
// number (a new scan or takt when there is none yet), so a takt's state, probe and
// direction come from its first row and rows of one name end up in one scan. Rows of a
// scan without a name stay together by their order instead (its first row starts it).
// No rows give an empty scan list. The header and the images stay. Throws RefusedError,
// leaving the record alone, for a list the file cannot count.
void ulozZaznamyVD(const std::vector<ZaznamVD>& zaznamy, PVDRecord& v);

// A new empty results record created at `datum` (OLE date).
PVDRecord novyVD(double datum);

// The rows kept by "Nový" point into no image list any more.
void zrusOdkazyNaObrazy(std::vector<ZaznamVD>& zaznamy);

// The text of a field: whole millimetres and % rounded half to even, An and Dn to one
// decimal with the separator `oddelovac` (the text export's comma; the grid shows the
// locale's), empty for an empty field.
QString textPole(const ZaznamVD& z, int pole, const QString& oddelovac = QStringLiteral(","));
// An and Dn as the table keeps them: the value written with one decimal.
double naJednoDesetinne(double v);
// A number as field `pole` of a row holds it: whole for the fields of whole millimetres
// and % (half to even; NaN 0), one decimal for An and Dn, as it is for others.
double hodnotaPoleVD(int pole, double v);

// The semicolon-separated text export: one line per row (CR LF), 13 values each
// followed by " ; ", Windows-1250.
QByteArray csvZaznamuVD(const std::vector<ZaznamVD>& zaznamy);
// Writes it to `path` atomically (throws FileIoError).
void exportujCSV(const std::vector<ZaznamVD>& zaznamy, const QString& path);
