#include "ZapisujPDUnit.h"

#include <QFileInfo>
#include <algorithm>

#include "TvorbaVPPDUnit.h"
#include "binary_io.h"
#include "errors.h"

QByteArray vp1Bytes(const PVP1Record& r, const DVP1Record* pohyby) {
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
    if (pohyby) {
        for (const uint16_t p : pohyby->start_position) w.write(p);
        const size_t n = std::min(size_t(std::max(0, pohyby->N_move_parametres)), pohyby->move_parametres.size());
        for (size_t m = 0; m < n; ++m) {
            const move_parametres_Record& mv = pohyby->move_parametres[m];
            w.write(mv.zero);
            w.write(mv.coordinate_y);
            w.write(mv.coordinate_x);
            w.write(mv.trip_direction);
        }
    }
    return w.bytes();
}

void ZapisujVP1() {
    if (PVP1_Data.empty())
        throw RefusedError(QStringLiteral("Není načten žádný soubor parametrů, který by bylo možno uložit."));
    ZapisujVP1(cestaVP(), PVP1_Data[0], pohybyKZapisu(TvorbaVPPD.Pohyby, DVP1_Data));
}

const DVP1Record* pohybyKZapisu(bool pohyby, const std::vector<DVP1Record>& d) {
    static const DVP1Record prazdne;
    if (!pohyby) return nullptr;
    return d.empty() ? &prazdne : &d[0];
}

void ZapisujVP1(const QString& cesta, const PVP1Record& r, const DVP1Record* pohyby) {
    saveFileAtomically(cesta, vp1Bytes(r, pohyby));
}
