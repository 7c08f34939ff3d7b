#pragma once
// The open-window flags: one per window class, set when the window is created and
// cleared when it closes.
#include <array>

enum class JeFormOkno {
    TForm1,
    TFormVyberPD,
    TFormNastaveni,
    TFormKlavesnice,
    TFormUrovne,
    TFormParametry,
    TFormDAC,
    TFormTvorbasouboruVPPD,
    TFormCteniMP1,
    TFormTaktMP1,
    TFormPotrubiMP1,
    TFormDataMP1,
    TFormCteniMP2,
    TFormVyhodnoceniSumu,
    TFormKriteriaSumu,
    TFormSouborSUMSumu,
    TFormKorekceSumu,
    TFormHodnoceniSouborVD,
    TFormHodnoceniDoplnitSken,
    TFormOtevreniVD,
    TFormGeometrie,
    TFormGemetrieBodRucne,
    TFormUlozeniVM,
    Pocet
};

struct JeForm_Table {
    std::array<bool, static_cast<int>(JeFormOkno::Pocet)> flags{};
    bool& operator[](JeFormOkno o) { return flags[static_cast<int>(o)]; }
    bool operator[](JeFormOkno o) const { return flags[static_cast<int>(o)]; }
};

inline JeForm_Table JeForm;
