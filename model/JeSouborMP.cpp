#include "JeSouborMP.h"

#include <QFileInfo>

#include "OtevritSouborUnit.h"
#include "SouboryUnit.h"
#include "binary_io.h"
#include "errors.h"
#include "ui_callbacks.h"

int druhSouboruMP(const char* data, size_t size) {
    const auto* b = reinterpret_cast<const uint8_t*>(data);
    const size_t n = size < 60 ? size : 60;
    int kind = 0;
    // MICROPLUS I: V or 1, then "5.0" or "994", all four bytes within the 60.
    for (size_t p = 0; p + 3 < n; ++p) {
        if (b[p] != 0x56 && b[p] != 0x31) continue;
        if ((b[p + 1] == 0x35 && b[p + 2] == 0x2E && b[p + 3] == 0x30) ||
            (b[p + 1] == 0x39 && b[p + 2] == 0x39 && b[p + 3] == 0x34)) {
            kind = 1;
            break;
        }
    }
    if (n >= 4 && b[0] == 0xB5 && b[1] == 0x2B && b[2] == 0x49 && b[3] == 0x49) kind = 2;
    return kind;
}

bool JeSouborMP() {
    const QString cesta = spojCestu(SPUB_OBEC.CeleCesta, SPUB_OBEC.CeleJmeno);
    // Not a plain file (a pipe would wait for a writer): it cannot be opened.
    if (!jeBeznySoubor(cesta)) return false;
    bool opened = false;
    const QByteArray head = readFileHead(cesta, 60, &opened);
    if (!opened) return false;
    const int kind = druhSouboruMP(head.constData(), size_t(head.size()));
    if (kind == 0) return false;
    SOUB_MP.MP_Version = uint16_t(kind);
    return true;
}

void proverOtevrenySken(const QString& cesta, const FileStamp& precteno) {
    // A file touched since it was read is compared whole: read on the cores under a
    // progress, while the window goes on.
    bool ukazano = false;
    auto prubeh = [&](int procenta) {
        if (!ukazano) {
            ukazano = true;
            ui().progressBegin(QString(), QString());
            ui().progressText(QStringLiteral("Kontrola souboru %1").arg(QFileInfo(cesta).fileName()));
            ui().progressRange(100);
        }
        ui().progressPosition(procenta);
        ui().processEvents();
    };
    StavSouboru stav;
    try {
        stav = stavSouboru(cesta, precteno, prubeh);
    } catch (...) {
        if (ukazano) ui().progressEnd();
        throw;
    }
    if (ukazano) ui().progressEnd();
    if (stav == StavSouboru::Zmeneny)
        throw FileIoError(QStringLiteral("Soubor %1 byl od otevření změněn jiným programem, na disku už není soubor, "
                                         "který je otevřen. Přehled jeho dat nelze ukázat; otevřete soubor znovu.")
                              .arg(QFileInfo(cesta).fileName()));
}

void proverOtevrenySken() { proverOtevrenySken(spojCestu(SOUB_MP.CeleCesta, SOUB_MP.CeleJmeno), SOUB_MP.Precteno); }
