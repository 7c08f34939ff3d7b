#pragma once
// The search of the PD choice: the parameter files of one folder, tested on their first
// bytes, the scan texts of the XML files, and the preselection of the file that belongs
// to the scan. No window: the dialog shows what this finds.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

struct Pomocna_PVZ {
    QString Soubor_PVZ;   // file name
    QStringList Sken_PVZ; // scan texts in document order
};

struct VysledekHledaniPD {
    bool prohledano = false;         // false: the folder could not be listed
    QStringList souboryTORV;         // fixed-width PD files, by name
    std::vector<Pomocna_PVZ> souboryPVZ;  // XML PD files, by name
    int vybranyTORV = -1;            // preselected index into souboryTORV
    int vybranyPVZ = -1;             // preselected index into souboryPVZ
    int vybranySken = -1;            // preselected scan of that file
    QStringList chyby;               // XML files that could not be read, one message each
};

// Whether a directory entry is tested at all: its name begins with "PD" or its
// extension is exactly ".xml".
bool jeKandidatPD(const QString& jmeno);

// Whether a file of kind `druh` (1 fixed-width, 2 XML) is listed under this name: an XML
// file's extension is ".xml" (in any case), a fixed-width file's one character (the
// orientation, as in PD1234.C). A save's temporary file, the name with six random
// characters appended (PD0101_A.xml.suLmHX), has neither and is never listed.
bool maPriponuDruhuPD(const QString& jmeno, uint16_t druh);

// The scan of an XML PD file that belongs to the scan file: the last scan text equal to
// the expected one (a scan with a note does not match); -1 when none is, or when nothing
// is expected (an empty text).
int vybranySkenPVZ(const QStringList& skeny, const QString& sken);

// Lists the files of `slozka` sorted by name (the working directory is left alone),
// tests each candidate with ProverPD (the expected or chosen name `jmeno` whatever its
// extension, any other name only with its kind's extension) and preselects the fixed-width file named `jmeno`
// and the XML file named `jmeno` or holding the scan text `sken` (empty texts expect
// nothing). A damaged XML file is left out and named in `chyby`; the search goes on.
VysledekHledaniPD Hledej_PD(const QString& slozka, const QString& jmeno, const QString& sken);
