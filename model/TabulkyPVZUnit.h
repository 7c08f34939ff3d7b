#pragma once
// The parameter-file editor's four tables of an XML parameter file: scans, their six
// manipulator units, takts (Takty_PVZ_Rec, CtePD2XmlUnit) and moves. Each editor window
// keeps its own set: its PVZ page shows and edits it, and the XML writers write the set
// they are given. The detail rows belong to the scan whose HL_ID_SCAN they carry.
//
// Reals are kept as read: the page formats them for showing, so a value that goes
// through the tables and back into a file keeps every digit it had.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "CtePD2XmlUnit.h"

struct Hlavicka_PVZ_Rec {
    uint16_t HL_ID_SCAN = 0;
    QString HL_Num_sken;       // up to 20 characters
    QString HL_Orientace;      // up to 10
    QString HL_Note_rep;       // up to 40
    QString HL_Remark_scan;    // up to 255
    QString HL_Block;          // up to 10
    QString HL_Part;           // up to 50
    float HL_Radius = 0, HL_Thickness = 0, HL_ZERX = 0, HL_ZERY = 0;
    uint8_t HL_Num_moving_union_x = 0, HL_Num_moving_union_y = 0;
    float HL_Vel_moving_union_x = 0, HL_Vel_moving_union_y = 0, HL_Step_length = 0;
    QString HL_Name_operator;  // up to 50
    double HL_Test_date_start = 0, HL_Test_time_start = 0, HL_Test_date_end = 0, HL_Test_time_end = 0;  // OLE
};

struct Jednotka_PVZ_Rec {
    uint16_t SP_ID_SCAN = 0;
    uint16_t SP_ID_POSITION = 0;     // 1..6
    QString SP_Num_moving_union;     // unit name
    QString SP_Moving_union;         // the scale as shown: "0.50 mm / div"
    float SP_Position_div = 0;       // start position, divisions
    float SP_Position_union = 0;     // the same in mm or degrees (0 without a scale)
    float SP_Offset_union_div = 0;
    float SP_Meritko = 0;            // the scale as read: divisions per mm or per degree
};

struct Pohyb_PVZ_Rec {
    uint16_t MP_ID_SCAN = 0;
    uint16_t MP_ID_MOVING = 0;       // 0 = the start-position row, then 1, 2, ...
    int32_t MP_ID_Step = 0;          // shown move number: the file's step number + 1
    float MP_Coordinate_x_div = 0, MP_Coordinate_x_union = 0;
    float MP_Coordinate_y_div = 0, MP_Coordinate_y_union = 0;
    float MP_Temperature_UT = 0, MP_Humidity_UT = 0;
};

// One set of the four tables, with the state they were last marked in (see oznacTabulkyPVZ).
struct TabulkyPVZ {
    std::vector<Hlavicka_PVZ_Rec> Hlavicky;
    std::vector<Jednotka_PVZ_Rec> Jednotky;
    std::vector<Takty_PVZ_Rec> Takty;
    std::vector<Pohyb_PVZ_Rec> Pohyby;
    // What the PVZ writer made of the tables at the last mark (nothing when it refused
    // them); before the first mark the tables were empty.
    bool oznaceno = false;
    std::optional<QByteArray> bajtyZnacky;
};

// The tables of the PVZ file last opened or saved in any editor window, as marked then:
// a window opened later starts with a copy of them.
extern TabulkyPVZ PosledniTabulkyPVZ;

// Unit names of the codes 1..6 ("Sloup", "Portál", "Dráha A", "Dráha B", "T740 A",
// "T740 B"); empty for any other code.
QString nazevJednotky(int kod);
// Codes 2, 5 and 6 turn (degrees), the others move in mm.
bool jeRotacniJednotka(int kod);
// The scale as shown: the reciprocal of divisions per unit with two decimals and
// " mm / div" or " st / div"; empty for a code outside 1..6 or a zero scale.
QString textMeritka(float meritko, int kod);
// The label of a scan in the lists: number + "." + orientation + " - " + note.
QString popisSkenuPVZ(const Hlavicka_PVZ_Rec& h);
// The direction and surface texts of the codes; empty for other codes.
QString textSmeru(int kod);
QString textPovrchu(int kod);
int kodSmeru(const QString& text);    // 0 for an unknown text
int kodPovrchu(const QString& text);  // 0 for an unknown text

// Empties the four tables and fills them from `skeny` (the records of a file read, such
// as PVP2_Data): one scan row per scan read, six unit rows, its takts in file order and,
// when it has moves, a start-position row followed by one row per move.
void NaplnTabulkyPVZ(TabulkyPVZ& t, const std::vector<PVP2Record>& skeny);

// The tables as last filled from a file or saved: the above marks them, and so does the
// editor after a PVZ save that succeeded. The tables are unchanged since
// the mark while the PVZ writer would write the same bytes for them as at the mark, so a
// value typed and put back changes nothing.
void oznacTabulkyPVZ(TabulkyPVZ& t);
bool tabulkyPVZZmeneny(const TabulkyPVZ& t);

// Rows of one scan, in the order the tables keep them (takts by TA_ID_TAKT).
std::vector<size_t> radkyJednotek(const TabulkyPVZ& t, uint16_t sken);
std::vector<size_t> radkyTaktu(const TabulkyPVZ& t, uint16_t sken);
std::vector<size_t> radkyPohybu(const TabulkyPVZ& t, uint16_t sken);
