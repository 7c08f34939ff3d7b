/*
 * Writes the parameter record back as a fixed-width file. The public forms of ZapisujVP1() lead to
 * the one with a stamp, which builds the bytes with vp1Bytes(), has proverDruhVP1() test them and
 * only then hands them to ulozPrecteny(). The test works on the finished bytes rather than on the
 * fields, because a forbidden text can arise where two fields meet. poleHlavicky() translates a
 * byte's place back into the editor's box for the message.
 */
#include "ZapisujPDUnit.h"

#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cstddef>

#include "TvorbaVPPDUnit.h"
#include "binary_io.h"
#include "errors.h"
#include "stale_copy.h"

QByteArray vp1Bytes(const PVP1Record& r, const DVP1Record* pohyby) {
    // The counts are checked first because they drive the loops over the record's probe and takt
    // blocks below.
    if (r.num_probe > kMaxPD1Probes || r.num_channels > kMaxPD1Channels)
        throw FileFormatError(QStringLiteral("Soubor parametrů smí mít nejvýše %1 sond a %2 taktů; záznam uvádí %3 sond "
                                             "a %4 taktů.")
                                  .arg(kMaxPD1Probes)
                                  .arg(kMaxPD1Channels)
                                  .arg(r.num_probe)
                                  .arg(r.num_channels));
    BinaryWriter w;
    // The record's fields are character arrays laid out as in the file.
    w.writeRaw(&r, kPD1HeaderSize);
    for (int k = 0; k < r.num_probe; ++k) w.writeRaw(&r.probes_parametres[k], kPD1ProbeSize);
    for (int k = 0; k < r.num_channels; ++k) w.writeRaw(&r.channels_parametres[k], kPD1ChannelSize);
    // Without moves the file ends right after the last takt block; even the start position is left
    // out.
    if (pohyby) {
        for (const uint16_t p : pohyby->start_position) w.write(p);
        // The smaller of the stated count and the moves held is written, and a negative count
        // becomes zero: a count of 5 with 3 moves held writes 3.
        const size_t n = std::min(size_t(std::max(0, pohyby->N_move_parametres)), pohyby->move_parametres.size());
        for (size_t m = 0; m < n; ++m) {
            const move_parametres_Record& mv = pohyby->move_parametres[m];
            w.write(mv.zero);
            // The file holds y ahead of x, so these lines must not be sorted.
            w.write(mv.coordinate_y);
            w.write(mv.coordinate_x);
            w.write(mv.trip_direction);
        }
    }
    return w.bytes();
}

namespace {

// The editor's box of each header byte the kind test reads (the first 80); the two
// spacer bytes have none. The places come from the record, which lies as in the file.
QString poleHlavicky(int bajt) {
    struct Pole {
        size_t konec;  // first byte after the field: where the next one begins
        const char* nazev;
    };
    // A row names the field that ends where its offset begins: the offset of block closes the
    // field of "Orientace". The first row whose end lies beyond the byte wins, so the rows must
    // stay in rising order.
    static const Pole pole[] = {{offsetof(PPD1Record, orientace), "Číslo skenu"},
                                {offsetof(PPD1Record, block), "Orientace"},
                                {offsetof(PPD1Record, space1), "Blok"},
                                {offsetof(PPD1Record, part), nullptr},
                                {offsetof(PPD1Record, radius), "Část"},
                                {offsetof(PPD1Record, step_length), "Rádius"},
                                {offsetof(PPD1Record, test_year), "Krok"},
                                {offsetof(PPD1Record, test_hour), "Datum"},
                                {offsetof(PPD1Record, names_workshift), "Čas"},
                                {offsetof(PPD1Record, ZERX), "Směna"}};
    for (const Pole& p : pole)
        if (size_t(bajt) < p.konec) return p.nazev ? QString::fromUtf8(p.nazev) : QString();
    return QString();
}

}  // namespace

void proverDruhVP1(const QByteArray& bajty) {
    uint16_t druh = 0;
    if (druhSouboruParametru(bajty, druh) && druh == 1) return;
    QStringList duvody;
    if (!zacinaCislemSkenu(bajty))
        duvody << QStringLiteral("Pole „Číslo skenu“ musí obsahovat čtyři číslice (například 0012), jinak program "
                                 "soubor nepozná jako soubor parametrů.");
    const QByteArray hlava = bajty.left(80);
    if (const qsizetype i = hlava.indexOf("PVZ"); i >= 0) {
        QStringList pole;
        // The three letters may lie across two or more boxes, as when one field ends in "P" and
        // the next begins with "VZ". Each letter's box is looked up, and a box is named once.
        for (int b = int(i); b < int(i) + 3; ++b) {
            const QString p = poleHlavicky(b);
            if (p.isEmpty()) continue;
            const QString jmeno = QStringLiteral("„%1“").arg(p);
            if (!pole.contains(jmeno)) pole << jmeno;
        }
        duvody << QStringLiteral("Text „PVZ“ nesmí stát v prvních 80 bajtech souboru, jinak jej program čte jako "
                                 "soubor PVZ%1.")
                      .arg(pole.isEmpty() ? QString() : QStringLiteral("; změňte pole %1").arg(pole.join(QStringLiteral(", "))));
    }
    throw RefusedError(QStringLiteral("Soubor parametrů nelze uložit. ") + duvody.join(QLatin1Char(' ')));
}

bool ZapisujVP1() {
    if (PVP1_Data.empty())
        throw RefusedError(QStringLiteral("Není načten žádný soubor parametrů, který by bylo možno uložit."));
    return ZapisujVP1(cestaVP(), PVP1_Data[0], pohybyKZapisu(TvorbaVPPD.Pohyby, DVP1_Data));
}

const DVP1Record* pohybyKZapisu(bool pohyby, const std::vector<DVP1Record>& d) {
    // The empty record is static so that the returned pointer outlives the call. In the other case
    // the pointer leads into `d` and holds only as long as that vector is not changed.
    static const DVP1Record prazdne;
    if (!pohyby) return nullptr;
    return d.empty() ? &prazdne : &d[0];
}

bool ZapisujVP1(const QString& cesta, const PVP1Record& r, const DVP1Record* pohyby) {
    return ZapisujVP1(cesta, r, pohyby, TvorbaVPPD.Precteno);
}

bool ZapisujVP1(const QString& cesta, const PVP1Record& r, const DVP1Record* pohyby, FileStamp& precteno) {
    const QByteArray bajty = vp1Bytes(r, pohyby);
    // What the kind test would not take back as a fixed-width file is not written at all.
    proverDruhVP1(bajty);
    return ulozPrecteny(cesta, bajty, precteno);
}
