#pragma once
// XML parameter files (root "data_PVZ", one or more scans) and takt files (root
// "takts"): the readers for the editor, the reader of the chosen scan and its merge
// into the current data set.
//
// The readers take the tree apart by position: the element children of an element are
// read by index, their names are never compared.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

struct VM_Rec;

struct Start_unit_Rec {
    uint8_t num_moving_union = 0;
    float position = 0, moving_union = 0, offset_union = 0;
};

struct Channels_Parametres_Record_2 {
    QString ID_Takts;  // up to 10 characters
    QString probe_id;  // up to 20
    float angle = 0, offset_x = 0, offset_y = 0, material_velocity = 0;
    uint8_t probe_direction = 0;
    uint8_t probe_surface = 0;
};

struct Move_parameters_Record_2 {
    uint16_t ID_Step = 0;
    float coordinate_x = 0, coordinate_y = 0, temperature_UT = 0, humidity_UT = 0;
};

// One scan of the file. Texts hold at most: num_sken 20, orientace 10, note_rep 40,
// remark_scan 255, block 10, part 50 (10 when read for the merge), name_operator 50.
struct PVP2Record {
    QString num_sken, orientace, note_rep, remark_scan, block, part;
    float radius = 0, thickness = 0, ZERX = 0, ZERY = 0;
    uint8_t num_moving_union_x = 0, num_moving_union_y = 0;
    float vel_moving_union_x = 0, vel_moving_union_y = 0, step_length = 0;
    QString name_operator;
    double test_date_start = 0, test_time_start = 0, test_date_end = 0, test_time_end = 0;  // OLE dates
    std::array<Start_unit_Rec, 6> Start_positin_units{};
    std::vector<Channels_Parametres_Record_2> Takts_parametres;
    std::vector<Move_parameters_Record_2> Move_parameters;
};
using PPD2Record = PVP2Record;

// One row of the editor's takt table. A real field without a value is empty.
struct Takty_PVZ_Rec {
    uint16_t TA_ID_SCAN = 0;
    uint16_t TA_ID_TAKT = 0;
    QString TA_ID;     // up to 10 characters
    QString TA_Sonda;  // up to 20
    std::optional<float> TA_Uhel, TA_Offset_x, TA_Offset_y, TA_Rychlost;
    QString TA_Smer;    // "--", "+y", "-y", "+x", "-x" or empty
    QString TA_Povrch;  // "--", "Rovný", "Vnější", "Vnitřní" or empty
};

// All scans of the editor's last parameter file (a skipped position holds an empty record).
extern std::vector<PVP2Record> PVP2_Data;
// The chosen scan while it is merged (at most one record).
extern std::vector<PPD2Record> PPD2_Data;

// Reads every scan of the file named by SOUB_VP into PVP2_Data. All or nothing.
void CteVP2Xml();
// Reads the scan whose scan text equals SOUB_PD.CeleSken into PPD2_Data (which stays as
// it was when no scan has that text).
void CtePD2Xml();
// Reads the chosen scan of the PD file named by SOUB_PD and merges it into the current
// data set. No effect without a scan in the data set or without the chosen scan. All or
// nothing: an error throws FileIoError/FileFormatError and leaves the data set as it was.
void NactiPD2();
// Whether the file named by SOUB_VP (takt path) has "takts" within its first 70 bytes.
bool JeSouborTakty();
// The same test on a file's first bytes (only the first 70 count).
bool jeZacatekTaktu(const QByteArray& head);
// Appends one row per takt of the takt file named by SOUB_VP (takt path) to `takty`
// (an editor window's takt table), with TA_ID_SCAN = `scan`. All or nothing.
void CteTaktyXml(uint16_t scan, std::vector<Takty_PVZ_Rec>& takty);

void clearXmlParameterRecords();

// ---- the parts the functions above are made of (tests, fuzzing and the PD choice)

// The scan text of every scan of a PVZ document, in document order: num_scan, then "."
// and the orientation when there is one, then " - " and the note when there is one.
QStringList pvzScanTexts(const QByteArray& xml, const QString& fileName);
// An XML parameter or takt file read whole. Text has no size of its own: a file larger
// than any parameter file (256 MiB) is refused by its size before it is read.
constexpr size_t kNejvetsiSouborXml = size_t(256) << 20;
QByteArray nactiSouborXml(const QString& path);
// All scans of a PVZ document as the editor reads them, on top of `scans`.
void readPvzScans(const QByteArray& xml, const QString& fileName, std::vector<PVP2Record>& scans);
// The scan with the given text (read as the merge reads it), on top of `into`; false when none.
bool readPd2Scan(const QByteArray& xml, const QString& fileName, const QString& scanText, PPD2Record& into);
// The takts of a takt document as rows of the editor's table.
std::vector<Takty_PVZ_Rec> readTaktFile(const QByteArray& xml, const QString& fileName, uint16_t scan);
// Merges a read scan into `vm` (no guard); `pdName` becomes NAME_PD.
void mergePD2(VM_Rec& vm, const PPD2Record& rec, const QString& pdName);
