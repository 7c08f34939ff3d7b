#pragma once
// The model steps of opening and closing a data set: the extension test, the scan
// number and orientation taken from the file name, the expected PD file name and scan
// text, the data test and the close reset. The main window's open road calls them.
#include <QString>
#include <cstdint>

struct VM_Rec;

// What an extension opens: only these exact spellings count (".Scn" is refused).
enum class DruhPripony { Nepripustna, Sken, VM };
DruhPripony druhPripony(const QString& pripona);

// Scan number (characters 3 to 6 of the name, counted from 1) and orientation
// (character 7). A shorter name gives the characters it has, possibly none.
struct SkenZeJmena {
    QString sken;
    QString orientace;
};
SkenZeJmena skenZeJmena(const QString& jmeno);
// Sets SPUB_PROG.CeleSken and CeleOrientace from a file name.
void NastavSkenZeJmena(const QString& jmeno);

// The expected name of a fixed-width PD file ("PD1234.C") and the expected scan text
// of an XML PD file ("1234.C").
QString ocekavaneJmenoPD(const QString& sken, const QString& orientace);
QString ocekavanySkenPD(const QString& sken, const QString& orientace);

// Whether a path may be opened for a test of its first bytes: anything but a regular file
// (or a link to one) that exists is refused, since opening a named pipe for reading
// waits for a writer and would hold the program. A missing path is left to the open.
bool jeBeznySoubor(const QString& cesta);

// Why the file at `cesta` cannot be read at all, in Czech for a message that names it: it
// is missing, a folder, a device or pipe, a loop of links, empty, its name is not in
// UTF-8, or the system refuses to open it. Empty for a plain file that opens and holds
// bytes (whatever they are).
QString pricinaNecitelnehoSouboru(const QString& cesta);
// The program's message `text` for a data file it cannot open, with the file and the cause
// after it when the file cannot be read at all.
QString zpravaNeotevrenehoSouboru(const QString& text, const QString& cesta);

// The most takts a data set may have: no scan import makes more (a MICROPLUS II scan has
// at most 1024 channels). A drawing set that claims more is refused, since every takt gets
// a menu and a toolbar item and tens of thousands of them take minutes to build.
constexpr int32_t kMaxTaktu = 1024;

// The data test: the view part, the combined header and the peak record all hold data.
bool drziData(const VM_Rec& vm);
// Whether at least one takt has recorded peaks.
bool maTaktSDaty(const VM_Rec& vm);
// The lowest takt index with data, -1 when none.
int prvniTaktSDaty(const VM_Rec& vm);

// Clears the recomputation requests and the flags Je_PD, Prelet and Vypocet
// (Obnovit and Pohyb keep their values).
void NulujPozadavky();
// The model part of the close: stops a running recomputation, ends the mouse modes and
// measuring tools, clears the requests and resets the current data set.
void ZavritDataModel();
