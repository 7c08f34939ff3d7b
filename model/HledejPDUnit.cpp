#include "HledejPDUnit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <dirent.h>

#include "CtePD2XmlUnit.h"
#include "CtePDUnit.h"
#include "OtevritSouborUnit.h"
#include "SouboryUnit.h"
#include "errors.h"
#include "system_error.h"

namespace {

QStringList skenyPVZ(const QString& cesta, const QString& jmeno) { return pvzScanTexts(nactiSouborXml(cesta), jmeno); }

// The names in `slozka` that no text names again (their bytes are not UTF-8), as shown.
QStringList nazvyMimoUtf8(const QString& slozka) {
    QStringList out;
    DIR* d = ::opendir(QFile::encodeName(slozka).constData());
    if (!d) return out;
    while (const dirent* e = ::readdir(d)) {
        const QByteArray nazev(e->d_name);
        if (QFile::encodeName(QFile::decodeName(nazev)) != nazev) out << QFile::decodeName(nazev);
    }
    ::closedir(d);
    out.sort();
    return out;
}

}  // namespace

bool jeKandidatPD(const QString& jmeno) {
    if (jmeno.startsWith(QLatin1String("PD"))) return true;
    const int tecka = int(jmeno.lastIndexOf(QLatin1Char('.')));
    return tecka >= 0 && jmeno.mid(tecka) == QLatin1String(".xml");
}

bool maPriponuDruhuPD(const QString& jmeno, uint16_t druh) {
    const int tecka = int(jmeno.lastIndexOf(QLatin1Char('.')));
    if (tecka < 0) return false;
    const QStringView pripona = QStringView(jmeno).mid(tecka + 1);
    if (druh == 1) return pripona.size() == 1;
    if (druh == 2) return pripona.compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0;
    return false;
}

int vybranySkenPVZ(const QStringList& skeny, const QString& sken) {
    return sken.isEmpty() ? -1 : int(skeny.lastIndexOf(sken));
}

VysledekHledaniPD Hledej_PD(const QString& slozka, const QString& jmeno, const QString& sken) {
    VysledekHledaniPD v;
    const QDir dir(slozka);
    if (slozka.isEmpty() || !dir.exists() || !dir.isReadable()) return v;
    v.prohledano = true;
    // Sorted by name, so that "the last match" is the same on every file system.
    const QStringList jmena =
        dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    // Qt's listing leaves out a name in another code page (an old share): no text names
    // that file again. Such a candidate is named as one that cannot be opened.
    for (const QString& n : nazvyMimoUtf8(slozka))
        if (jeKandidatPD(n))
            v.chyby << QStringLiteral("Soubor „%1“ nelze otevřít: název souboru není zapsán v kódování UTF-8 (je z "
                                      "jiné kódové stránky) a program jej nemůže otevřít; přejmenujte soubor.")
                           .arg(n);
    uint16_t druh = 0;
    for (const QString& n : jmena) {
        if (!jeKandidatPD(n)) continue;
        // A save's temporary file (and anything else without its kind's extension) is not
        // even read: a cut one would be named as damaged at every search.
        const bool zvoleny = !jmeno.isEmpty() && n == jmeno;
        if (!zvoleny && !maPriponuDruhuPD(n, 1) && !maPriponuDruhuPD(n, 2)) continue;
        const QString cesta = spojCestu(slozka, n);
        // A pipe or device under a fitting name is skipped like a file that cannot be opened.
        if (!jeBeznySoubor(cesta) || !ProverPD(cesta, druh)) continue;
        if (!zvoleny && !maPriponuDruhuPD(n, druh)) continue;
        if (druh == 1) {
            v.souboryTORV << n;
        } else if (druh == 2) {
            try {
                v.souboryPVZ.push_back({n, skenyPVZ(cesta, n)});
            } catch (const ProgramError& e) {
                v.chyby << e.message();
            }
        }
    }

    if (!jmeno.isEmpty())
        for (int i = 0; i < v.souboryTORV.size(); ++i)
            if (v.souboryTORV[i] == jmeno) v.vybranyTORV = i;

    for (int i = 0; i < int(v.souboryPVZ.size()); ++i) {
        const Pomocna_PVZ& p = v.souboryPVZ[size_t(i)];
        if (p.Sken_PVZ.isEmpty()) continue;
        const bool podleJmena = !jmeno.isEmpty() && p.Soubor_PVZ == jmeno;
        const bool podleSkenu = !sken.isEmpty() && p.Sken_PVZ.contains(sken);
        if (podleJmena || podleSkenu) v.vybranyPVZ = i;
    }
    // The scan is looked for in the chosen file only, so the two indexes belong together.
    if (v.vybranyPVZ >= 0) v.vybranySken = vybranySkenPVZ(v.souboryPVZ[size_t(v.vybranyPVZ)].Sken_PVZ, sken);
    return v;
}
