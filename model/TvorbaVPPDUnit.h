#pragma once
// The parameter-file editor's own state and its file roads without a window: the kind
// test, the completion of a fixed-width header after reading, the open of either kind
// and the checked carrying of edited values into fixed-width fields.
#include <QString>
#include <cstdint>

#include "CtePDUnit.h"
#include "file_stamp.h"

struct TvorbaVPPD_Rec {
    uint16_t Druh = 0;     // 0 none or not recognised, 1 fixed-width file, 2 PVZ file
    // The fixed-width file read goes on after its takt blocks (a PD file): its start
    // position and moves are written back. The editor's own flag, so nothing the main
    // window opens or closes meanwhile changes what a save writes.
    bool Pohyby = false;
    // The parameter file as the editor last opened it (a window keeps its own copy); a
    // save over it asks first when another program has changed it since.
    FileStamp Precteno;
};
extern TvorbaVPPD_Rec TvorbaVPPD;

// Splits a path into the editor's parameter-file path (folder with its separator,
// extension with its dot, name with extension) or its takt-file path.
void nastavCestuVP(const QString& path);
void nastavCestuTakty(const QString& path);
QString cestaVP();
QString cestaTakty();
// Empties the takt-file path.
void vymazCestuTakty();

// The kind test of the file at the parameter-file path: sets TvorbaVPPD.Druh (0 when
// the file cannot be opened) and answers whether it is a parameter file.
bool ProverPVP();

// Completes a fixed-width header after reading: blank (zero) bytes of the texts become
// spaces, a missing unit code becomes "1" (X) or "2" (Y), blanks of the scales become
// "0" and blanks of the sizes "m".
void NaplnPopis(PVP1Record& r);

// Opens `cesta` as the editor does: tests its kind and reads it (kind 1 also completed
// by NaplnPopis) into the records of its kind, after emptying the records of both kinds
// and clearing the moves flag; the path becomes the parameter-file path and its stamp
// TvorbaVPPD.Precteno (taken before the read). Answers the
// kind. A file that is refused (0, after the message "Tento soubor nemá strukturu dat
// parametrů."), cannot be opened or fails to read (throws) leaves the path, the kind,
// the moves flag and all records as they were.
uint16_t otevritSouborVPPD(const QString& cesta);
// The same for the file at the parameter-file path.
uint16_t otevritSouborVPPD();

// Checked writing of an edited value into a fixed-width field. Each throws
// RefusedError with a Czech message naming `pole` when the value does not fit; the
// field is left as it was.
namespace vp1pole {
// Left-aligned, filled up with spaces (Windows-1250 bytes).
void text(char* f, int width, const QString& value, const QString& pole);
// Right-aligned with leading spaces; `value` is already the number's text.
void cislo(char* f, int width, const QString& value, const QString& pole);
// An integer, rounded, right-aligned; refused outside what the width holds.
void cele(char* f, int width, double value, const QString& pole);
// A real number with at most `desetin` decimals (trailing zeros dropped), the given
// separator, right-aligned.
void realne(char* f, int width, double value, int desetin, QChar oddelovac, const QString& pole);
}  // namespace vp1pole
