// Settings, levels and report-header files: any bytes read into sound records (checked
// values in range), and what was read writes and reads back to the same bytes.
#include <QByteArray>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "CteNastaveniUnit.h"
#include "UrovneUnit.h"
#include "binary_io.h"
#include "ui_callbacks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* p = reinterpret_cast<const char*>(data);
    recordingUi().messages.clear();

    Nastaveni_Rec n = vychoziNastaveni();
    BinaryReader rn(p, size);
    ctiNastaveni(rn, n);
    zkontrolujNastaveni(n, QStringLiteral("fuzz"));
    if (n.Typ_Zobrazeni < 1 || n.Typ_Zobrazeni > 5 || !(n.Zoom_Bodu > 0) || !std::isfinite(n.Zoom_Bodu))
        __builtin_trap();
    const QByteArray an = zapisNastaveni(n);
    if (an.size() != kNastaveniSize) __builtin_trap();
    Nastaveni_Rec n2{};
    BinaryReader rn2(an);
    ctiNastaveni(rn2, n2);
    if (zapisNastaveni(n2) != an) __builtin_trap();

    Urovne_Rec u = vychoziUrovne();
    BinaryReader ru(p, size);
    ctiUrovne(ru, u);
    zkontrolujUrovne(u, QStringLiteral("fuzz"));
    if (u.Uroven_Kalibrace < 1 || u.Uroven_Kalibrace > 100 || !vadyUrovni(u).empty()) __builtin_trap();
    const QByteArray au = zapisUrovne(u);
    if (au.size() != kUrovneSize) __builtin_trap();

    Hlavicka_Zaznamu_Rec h;
    BinaryReader rh(p, size);
    ctiLoginApp(rh, h);
    // A field's length is in characters: one outside the basic plane is two code units.
    if (characterCount(h.JE) > kLoginJE || characterCount(h.Jmeno) > kLoginJmeno ||
        characterCount(h.Manipulator) > kLoginManipulator)
        __builtin_trap();
    const QByteArray ah = zapisLoginApp(h);
    Hlavicka_Zaznamu_Rec h2;
    BinaryReader rh2(ah);
    ctiLoginApp(rh2, h2);
    if (zapisLoginApp(h2) != ah) __builtin_trap();
    return 0;
}
