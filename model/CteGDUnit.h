#pragma once
// Geometry files (*.GEO): the tested part as planes of coloured line segments.
// PGD_Data holds the geometry the editor works on; NactiGD copies a file's geometry
// into the current data set for the scan view.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

#include "CteVMUnit.h"
#include "file_stamp.h"

struct File_Header_GD_Rec {
    uint32_t offset0 = 0, offset1 = 0, offset2 = 0;  // block positions as read
    uint16_t Version = 0;
    double date_time_zaloz = 0;  // OLE date: created
    double date_time_uloz = 0;   // OLE date: last saved
};

using GLinesRecord = Lines_Rec;
using GPlanesRecord = Planes_Rec;

struct Data_Rec {
    bool JsouData = false;
    uint16_t N_Lines = 0;  // free lines: only their count is stored
    uint16_t N_Planes = 0;
    std::vector<GLinesRecord> Lines;
    std::vector<GPlanesRecord> Planes;
};

struct Coordation_Rec {};

struct PGDRecord {
    File_Header_GD_Rec Offset0;
    Data_Rec Offset1;
    Coordation_Rec Offset2;
    FileStamp Precteno;  // the file as read or last written; none for a new geometry
};

// The geometry in use: one record while the editor holds a geometry, empty otherwise.
extern std::vector<PGDRecord> PGD_Data;

// State of the geometry editor. Soubor_Editoru chooses the file of CteGD and ZapisujGD
// (set: the editor's SOUB_GD_ED, clear: the main window's SOUB_GD).
struct Promene_Geometrie_Rec {
    bool Soubor_Editoru = false;
    bool Vklada_Rovinu = false;
    bool Vklada_Kruznici = false;
    bool Necinny = false;
    int32_t Mys_X = 0, Mys_Y = 0;
    bool Okno_XY = false, Okno_XZ = false, Okno_YZ = false;
    bool Posun_XY = false, Posun_XZ = false, Posun_YZ = false, Posun_3D = false;
    bool Rotace_3D = false;
};
extern Promene_Geometrie_Rec Geometrie;

// Sizes every per-line list of a plane to n lines (new lines zero) and sets its count;
// n is at most 65535.
void zmenPocetCar(GPlanesRecord& r, size_t n);

// Parses the bytes of a geometry file. A file that ends early leaves the fields past
// its end as they are in a fresh record; a count the remaining bytes cannot hold, a
// file shorter than the 30-byte header and a block 1 that starts inside the header or
// past the end of the file throw FileFormatError.
PGDRecord cteGDData(const char* data, size_t size);
// The bytes of a geometry file for `g`, with `ulozeno` as the date of saving.
// Throws FileFormatError when the counts do not match the lists.
QByteArray zapisGDData(const PGDRecord& g, double ulozeno);

// Reads a whole geometry file (throws FileIoError / FileFormatError with the file name),
// with the stamp of the bytes read in Precteno.
PGDRecord cteGDSoubor(const QString& path);

// The file CteGD and ZapisujGD use, chosen by Geometrie.Soubor_Editoru.
QString cestaGD();

// Reads the chosen geometry file into PGD_Data (one record). A refused file leaves
// PGD_Data as it was.
void CteGD();
// Writes PGD_Data's record to the chosen file, atomically; the saved date is now
// (the record in memory keeps its own). Over the file the record was read from, changed
// by another program since, only when the user says so: false, nothing written.
bool ZapisujGD();
// The main window's geometry: when the current data set holds recorded peaks, loads
// the main window's file (SOUB_GD) into Offset5, shows it and checks command 34.
// The editor's geometry and file choice are left alone.
void NactiGD();
// The model side of "Zobraz geometrii": with a loaded geometry, inverts Zobraz_GD and
// checks command 34 accordingly. The caller then resizes the points and redraws.
void ZobrazGeometriiClick();
// True when the file SPUB_OBEC names can be opened for reading.
bool JeSouborGD();

// Empties the geometry records (start-up and exit).
void NulujGD();
