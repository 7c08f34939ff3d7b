#pragma once
// The file-name records: directory, extension and name of each kind of file last used.
// A full path is the folder part followed by the name part.
#include <QString>
#include <cstdint>

#include "file_stamp.h"

struct SPUB_PROG_Rec {
    QString CeleCestaProgram;  // program folder, taken once at start-up
    QString CeleSken;
    QString CeleOrientace;
};
struct SPUB_OBEC_Rec {
    QString CeleCesta, CelePripona, CeleJmeno, CeleSken;
};
struct SOUB_MP_Rec {
    QString CeleCesta, CelePripona, CeleJmeno;
    uint16_t MP_Version = 0;
    FileStamp Precteno;  // the scan file as its import read it
};
struct SOUB_VM_Rec {
    QString CeleCesta, CelePripona, CeleJmeno;
};
struct SOUB_PD_Rec {
    QString CeleCesta, CelePripona, CeleJmeno, CeleSken;
    uint16_t PD_Version = 0;
};
struct SOUB_VP_Rec {
    QString CeleCesta_VP, CelePripona_VP, CeleJmeno_VP;
    QString CeleCesta_Takty, CelePripona_Takty, CeleJmeno_Takty;
};
struct SOUB_GD_Rec {
    QString CeleCesta, CelePripona, CeleJmeno;
};
struct SOUB_GD_ED_Rec {
    QString CeleCesta, CelePripona, CeleJmeno;
};
struct SOUB_VD_Rec {
    QString CeleCesta, CelePripona, CeleJmeno;
    uint16_t VD_Version = 0;
};
struct SOUB_VD_ED_Rec {
    QString CeleCesta, CelePripona, CeleJmeno;
};
struct SOUB_SU_Rec {
    QString CeleCesta, CelePripona, CeleJmeno;
    QString CeleCesta_MP, CelePripona_MP, CeleJmeno_MP;
    uint16_t MP_Version = 0;
    uint32_t VelikostSouboru_MP = 0;
};

extern SPUB_PROG_Rec SPUB_PROG;
extern SPUB_OBEC_Rec SPUB_OBEC;
extern SOUB_MP_Rec SOUB_MP;
extern SOUB_VM_Rec SOUB_VM;
extern SOUB_PD_Rec SOUB_PD;
extern SOUB_VP_Rec SOUB_VP;
extern SOUB_GD_Rec SOUB_GD;
extern SOUB_GD_ED_Rec SOUB_GD_ED;
extern SOUB_VD_Rec SOUB_VD;
extern SOUB_VD_ED_Rec SOUB_VD_ED;
extern SOUB_SU_Rec SOUB_SU;

// Joins a folder part and a name part into a path.
QString spojCestu(const QString& folder, const QString& name);

// The absolute folder of a name's file. A folder spelled with ".." or "." is followed
// through the file system: after a linked folder ".." is not where the spelling points.
QString realFolder(const QString& path);

// True when the two names reach one file: through a symbolic link, "..", "." or a
// relative name as well. A file not there yet is its real folder and its name. An
// empty name is no file.
bool sameFile(const QString& a, const QString& b);
