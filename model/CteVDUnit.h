#pragma once
// Results files (*.OTP): the evaluated scans with their takts and located indications,
// and the point images of the indications. PVD_Data holds the results in use; the
// indications of the current data set's scan are copied into its Offset6 for the view.
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "CteVMUnit.h"
#include "file_stamp.h"

struct File_Header_VD_Rec {
    uint32_t offset0 = 0, offset1 = 0, offset2 = 0, offset3 = 0, offset4 = 0;  // as read
    uint16_t Version = 0;
    double date_time_zaloz = 0;  // OLE date: created
    double date_time_uloz = 0;   // OLE date: last saved
};

struct History_Information_Rec {};

// One located indication.
struct Indik_Chanel_VD_Rec {
    float Ax = 0, Ay = 0, Az = 0;  // position of the amplitude maximum, mm
    float Ap = 0;                  // amplitude, %
    float Ad = 0;                  // amplitude, dB
    float Dn = 0;                  // equivalent reflector size, mm
    float dx = 0, dy = 0, dz = 0;  // size, mm
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0, z1 = 0, z2 = 0;  // bounds, mm
    QString Note;
    bool Image = false;
    uint16_t Data_Image = 0;
};

// One takt of an evaluated scan. Stav: 0 separator, 1 no data, 2 not evaluated,
// 3 without indications, 4 with indications.
struct Chanel_Work_Rec {
    uint8_t Stav = 0;
    int32_t channel = 0;  // takt number, from 1
    QString Angle;
    QString probe_direction;  // "+y", "-y", "+x", "-x" or "---"
    QString CH_Note;
    uint16_t NON_Indik_Chanel = 0;
    std::vector<Indik_Chanel_VD_Rec> Indik_Chanel;
};

struct ListOfScan_Rec {
    QString Scan;
    QString NAME_MP, NAME_VM, NAME_PD, NAME_GD;
    uint16_t NON_Chanel_Work = 0;
    std::vector<Chanel_Work_Rec> Chanel_Work;
};

struct Work_Data_Rec {
    uint16_t NON_Scan = 0;
    std::vector<ListOfScan_Rec> ListOfScan;
};

struct Protokor_Data_Rec {};

// A point image: per point a colour (R, G, B) and a position (X, Y, Z, mm).
struct ListOfImage_Rec {
    uint32_t NON_Peak = 0;
    std::vector<std::array<double, 3>> Color;
    std::vector<std::array<double, 3>> Position;
};

struct Image_Data_Rec {
    uint16_t NON_Image = 0;
    std::vector<ListOfImage_Rec> ListOfImage;
};

struct PVDRecord {
    File_Header_VD_Rec Offset0;
    History_Information_Rec Offset1;
    Work_Data_Rec Offset2;
    Protokor_Data_Rec Offset3;
    Image_Data_Rec Offset4;
    // Not in the file: the file this record was read from or last written to, as it was
    // then. A save over that file checks it first (another program may have changed it).
    FileStamp Precteno;
};

// The results in use: one record while a results file is in use, empty otherwise.
extern std::vector<PVDRecord> PVD_Data;

// The evaluation state shared by the evaluation window, the attach dialog, the store
// command and the results reader and writer.
struct Promene_Hodnoceni_Rec {
    bool JeEditVD = false;     // set: the evaluation window's own file (SOUB_VD_ED)
    uint16_t VyberRadku = 0;   // working-table row to select, from 1
    uint8_t Zobrazeni = 0;     // preview projection: 1 C, 2 B, 3 D
    bool NewSken = false;      // attach the data set as a new scan
    QString ScenName;          // the data set's scan name inside the results
    uint16_t NOSken = 0;       // index of the existing scan to attach, from 0
};
extern Promene_Hodnoceni_Rec Hodnoceni;

// Parses the bytes of a results file. A file that ends early leaves the fields past
// its end as they are in a fresh record; a count the remaining bytes cannot hold, a
// file shorter than the 38-byte header and a block position inside the header or past
// the end of the file throw FileFormatError.
PVDRecord cteVDData(const char* data, size_t size);
// The bytes of a results file for `v`, with `ulozeno` as the date of saving.
// Throws FileFormatError, before anything is written, for a text too long for its
// field or a count larger than its list.
QByteArray zapisVDData(const PVDRecord& v, double ulozeno);

// Reads a whole results file (throws FileIoError / FileFormatError with the file name),
// with the stamp of the bytes read in Precteno.
PVDRecord cteVDSoubor(const QString& path);

// The file CteVD and ZapisujVD use, chosen by Hodnoceni.JeEditVD.
QString cestaVD();

// Replaces vm.Offset6 by the indications of the scan named `scen` (the last one of
// that name); with no such scan Offset6 stays empty.
void obnovIndikaceVD(VM_Rec& vm, const PVDRecord& v, const QString& scen);

// Reads the chosen results file into PVD_Data (one record). A refused file leaves
// PVD_Data as it was.
void CteVD();
// Writes PVD_Data's record to the chosen file, atomically; outside edit mode first
// refreshes the indications shown for the current data set (scan Hodnoceni.ScenName).
// Writes whatever the file holds now: the caller asks first (smiPrepsatPrecteny with
// the record's stamp).
void ZapisujVD();
// Attaches the current data set to the results in PVD_Data: as a new scan (written
// to the file at once) or as the existing scan Hodnoceni.NOSken; shows its
// indications and checks command 35. Empties PVD_Data at the end.
// When another program changed the file since PVD_Data was read, the file is read
// again: a new scan is added to what the file holds now (under the next free name when
// its own is taken there, with a word to the user), an existing scan is looked up by
// its name in it.
void NactiVD();
// The model side of "Zobraz zaměření": with loaded indications, inverts Zobraz_VD and
// checks command 35 accordingly. The caller then resizes the points and redraws.
void ZobrazZamereniClick();

// The beam angle as the results file keeps it: general format, 15 significant digits,
// decimal comma.
QString textUhlu(float angle);

// Empties the results records and the evaluation state (start-up and exit).
void NulujVD();
