/*
 * Turns the panel's readout texts into numbers and stores them as an indication in the results
 * file, or marks the shown takt as having none. UlozZamereni drives it: it checks the shared
 * globals, parses the readouts, then repeats read, change and serialise until the file on disk
 * still matches what was read, and only then writes. The two functions that change the record
 * first find the scan by name and then the takt by index. That lookup also adds up the rows
 * passed, which gives the row returned. A record's count is capped by the real length of its list
 * before it bounds a loop.
 */
#include "UlozeniZamereniUnit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "SouboryUnit.h"
#include "TypyUnit.h"
#include "binary_io.h"
#include "errors.h"
#include "numeric.h"
#include "ole_date.h"
#include "ui_callbacks.h"

namespace {

// Besides the scan, gives in `radek` the rows of all takts in the scans before it. If the first
// scan has one takt in state 3 and one in state 4 with 3 indications, the second scan is returned
// with `radek` = 1 + 3 = 4. Of several scans with one name the first wins.
ListOfScan_Rec* najdiSken(PVDRecord& v, const QString& scen, int& radek) {
    radek = 0;
    Work_Data_Rec& wd = v.Offset2;
    const size_t n = std::min<size_t>(wd.NON_Scan, wd.ListOfScan.size());
    for (size_t i = 0; i < n; ++i) {
        ListOfScan_Rec& s = wd.ListOfScan[i];
        if (s.Scan == scen) return &s;
        const size_t taktu = std::min<size_t>(s.NON_Chanel_Work, s.Chanel_Work.size());
        for (size_t j = 0; j < taktu; ++j) radek += radkuTaktu(s.Chanel_Work[j]);
    }
    return nullptr;
}

// Adds to `radek` without resetting it, so it must run after najdiSken, which sets the starting
// value. The range check comes first and throws with the record untouched; the message shows takt
// + 1 because `takt` counts from 0.
Chanel_Work_Rec& taktSkenu(ListOfScan_Rec& s, int takt, int& radek) {
    const size_t taktu = std::min<size_t>(s.NON_Chanel_Work, s.Chanel_Work.size());
    if (takt < 0 || size_t(takt) >= taktu)
        throw RefusedError(QStringLiteral("Sken „%1“ má v souboru výsledků jen %2 taktů; takt %3 v něm není.")
                               .arg(s.Scan)
                               .arg(taktu)
                               .arg(takt + 1));
    for (int j = 0; j < takt; ++j) radek += radkuTaktu(s.Chanel_Work[size_t(j)]);
    return s.Chanel_Work[size_t(takt)];
}

// The takt's list trimmed to its count, so that appending keeps them equal.
void srovnejIndikace(Chanel_Work_Rec& t) {
    // With a count of 2 and 5 entries in the list, the last 3 are dropped; otherwise an appended
    // entry would land at index 5 while the count said 3.
    t.Indik_Chanel.resize(std::min<size_t>(t.NON_Indik_Chanel, t.Indik_Chanel.size()));
    t.NON_Indik_Chanel = uint16_t(t.Indik_Chanel.size());
}

// A readout's number: its text without the unit `pripona`, with a decimal point or comma
// (the amplitude value is written with the user's separator). Nothing for "--", an
// empty text, another unit or a value a float cannot hold.
std::optional<float> cisloOdectu(const QString& text, QStringView pripona = {}) {
    QString t = text.trimmed();
    if (!pripona.isEmpty()) {
        // The unit is checked before it is cut off, so "6 dB" is refused when "%" is expected
        // instead of being stored as 6 %.
        if (!t.endsWith(pripona)) return std::nullopt;
        t.chop(pripona.size());
        t = t.trimmed();
    }
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok || !std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max())) return std::nullopt;
    return float(d);
}

// The walk over the keys of one unit: the last position p whose key is not above the
// value and whose next key (when there is one) is not below it gives the first values of
// its two member lists; with none the two stay 0.
template <typename K, typename A, typename B>
void prevedPodleKlicu(float hodnota, size_t pocet, const std::vector<K>& klice, const std::vector<std::vector<A>>& prvni,
                      const std::vector<std::vector<B>>& druhe, float& a, float& b) {
    // The shortest of the four lengths bounds the walk, so a count larger than a table or tables
    // of unequal length cannot lead to reading past an end.
    const size_t n = std::min({pocet, klice.size(), prvni.size(), druhe.size()});
    for (size_t p = 0; p < n; ++p) {
        const bool posledni = p + 1 == n;
        // There is no break, so a later match overwrites an earlier one. With keys 10, 20, 30 the
        // value 20 matches at 10 and again at 20, and 20 wins; 35 takes the last key; 5 matches
        // nothing and leaves `a` and `b` as the caller set them.
        if (float(klice[p]) <= hodnota && (posledni || float(klice[p + 1]) >= hodnota)) {
            a = prvni[p].empty() ? 0.0f : float(prvni[p].front());
            b = druhe[p].empty() ? 0.0f : float(druhe[p].front());
        }
    }
}

// The points of the takt from level `minAmp` up inside the box, level by level, tile by tile.
ListOfImage_Rec obrazIndikace(const Peak_Channels_rec& t, uint8_t minAmp, const Indik_Chanel_VD_Rec& a) {
    ListOfImage_Rec o;
    const double x1 = a.x1 - 3.0, x2 = a.x2 + 3.0, y1 = a.y1 - 3.0, y2 = a.y2 + 3.0, z1 = a.z1 - 3.0,
                 z2 = a.z2 + 3.0;
    const size_t dlazdic = std::min<size_t>(t.NON_Oblasti, t.Oblasti.size());
    // A `minAmp` above 100 gives no pass at all and so an image without points.
    for (int L = minAmp; L <= 100; ++L) {
        for (size_t i = 0; i < dlazdic; ++i) {
            const Oblasti_Rec& ob = t.Oblasti[i];
            // Skips a tile whose bounds do not overlap the widened box, which saves testing its
            // points. A tile that passes may still hold points outside, so each point is tested
            // again below.
            if (!(x1 <= ob.O_MAXX && x2 >= ob.O_MINX && y1 <= ob.O_MAXY && y2 >= ob.O_MINY && z1 <= ob.O_MAXZ &&
                  z2 >= ob.O_MINZ))
                continue;
            // The level itself is the index, so both tables must reach index 100.
            const std::vector<uint32_t>& seznam = ob.N_Data[size_t(L)];
            const size_t n = std::min<size_t>(ob.NON_Data[size_t(L)], seznam.size());
            for (size_t k = 0; k < n; ++k) {
                const uint32_t idx = seznam[k];
                // The lists hold indices into two separate arrays, and an index must fit both
                // before either is read.
                if (idx >= t.RE_Position.size() || idx >= t.RE_Amplitude.size()) continue;
                const Position& p = t.RE_Position[idx];
                if (p.X < x1 || p.X > x2 || p.Y < y1 || p.Y > y2 || p.Z < z1 || p.Z > z2) continue;
                // The colour follows the point's own amplitude, not the level being walked.
                // Capping at 100 keeps the index between 9 and 109.
                const auto& c = Barvy_GL[9 + std::min<size_t>(t.RE_Amplitude[idx], 100)];
                o.Color.push_back({double(c[0]), double(c[1]), double(c[2])});
                o.Position.push_back({p.X, p.Y, p.Z});
            }
        }
    }
    o.NON_Peak = uint32_t(o.Position.size());
    return o;
}

}  // namespace

// In view 2 the text "6 dB" sets `ad` to 6, and the dB tables then supply `ap` and `dn`. The
// readouts are parsed in a fixed order, which decides which bad text is reported when several are
// bad.
std::optional<ZamereniVD> zamereniZOdectu(const OdectyZamereni& o, uint8_t coZobraz, bool rozmer, QString* chybny) {
    ZamereniVD m;
    bool chyba = false;
    // After the first failure every later call returns at once, so `chybny` keeps the first bad
    // text and is not overwritten by a later one.
    auto cti = [&](const QString& text, float& cil, QStringView pripona = {}) {
        if (chyba) return;
        if (const std::optional<float> v = cisloOdectu(text, pripona)) {
            cil = *v;
        } else {
            chyba = true;
            if (chybny) *chybny = text;
        }
    };
    cti(o.bod[0], m.ax);
    cti(o.bod[1], m.ay);
    cti(o.bod[2], m.az);
    const Promene_Prevody_Rec& p = Prevody;
    switch (coZobraz) {
        case 1:
            cti(o.amplituda, m.ap, u"%");
            // Skipped after a failure, when the amplitude may still be its initial 0 and would be
            // looked up as if it had been measured.
            if (!chyba) prevedPodleKlicu(m.ap, p.N_Am, p.A_Am, p.P_Am_dB, p.P_Am_Dn, m.ad, m.dn);
            break;
        case 2:
            cti(o.amplituda, m.ad, u"dB");
            if (!chyba) prevedPodleKlicu(m.ad, p.N_dB, p.A_dB, p.P_dB_Am, p.P_dB_Dn, m.ap, m.dn);
            break;
        case 3:
            cti(o.amplituda, m.dn, u"mm");
            if (!chyba) prevedPodleKlicu(m.dn, p.N_Dn, p.A_Dn, p.P_Dn_Am, p.P_Dn_dB, m.ap, m.ad);
            break;
        default: break;
    }
    m.rozmer = rozmer;
    if (rozmer) {
        std::array<float, 3> d{}, z{}, k{};
        for (size_t i = 0; i < 3; ++i) {
            cti(o.delka[i], d[i]);
            cti(o.zacatek[i], z[i]);
            cti(o.konec[i], k[i]);
        }
        // The lengths are taken from their own readouts, not computed from the ends.
        m.dx = d[0];
        m.dy = d[1];
        m.dz = d[2];
        // Measured right to left the end lies before the start; on equality the start.
        auto serad = [](float a, float b, float& mn, float& mx) {
            mn = b < a ? b : a;
            mx = b < a ? a : b;
        };
        // A start of 12 and an end of 5 become x1 = 5 and x2 = 12. obrazIndikace relies on this
        // order, since it lowers the first bound and raises the second.
        serad(z[0], k[0], m.x1, m.x2);
        serad(z[1], k[1], m.y1, m.y2);
        serad(z[2], k[2], m.z1, m.z2);
    }
    if (chyba) return std::nullopt;
    return m;
}

// The amplitude tool must be on with neither of its two other modes set. UlozZamereni uses this to
// choose between storing an indication and marking the takt.
bool jeZmrazenyBod() { return Ovladani_2.Mereni_Amp && !Ovladani_2.Mereni_Amp_Vse && !Ovladani_2.Mereni_Amp_Max; }

// In state 4 there is a row per indication, so an empty list gives 0 rows. In states up to 3 the
// takt takes one row even if its list still holds indications.
int radkuTaktu(const Chanel_Work_Rec& t) {
    if (t.Stav <= 3) return 1;
    if (t.Stav == 4) return int(std::min<size_t>(t.NON_Indik_Chanel, t.Indik_Chanel.size()));
    return 0;
}

// Both limits and the takt are checked before anything is changed, so a refusal leaves the record
// as it was. The order must stay that way when code is added here.
std::optional<int> UlozIndikaci(PVDRecord& v, const QString& scen, int takt, const ZamereniVD& m,
                                const Peak_Channels_rec& body, uint8_t minAmp) {
    int radek = 0;
    ListOfScan_Rec* s = najdiSken(v, scen, radek);
    if (!s) return std::nullopt;
    Chanel_Work_Rec& t = taktSkenu(*s, takt, radek);
    const size_t indikaci = std::min<size_t>(t.NON_Indik_Chanel, t.Indik_Chanel.size());
    // The count is stored in 16 bits; one more than 65535 would wrap to 0.
    if (indikaci >= 65535)
        throw RefusedError(QStringLiteral("Takt %1 má v souboru výsledků už 65535 indikací, další nelze uložit.").arg(takt + 1));
    Image_Data_Rec& im = v.Offset4;
    const size_t obrazu = std::min<size_t>(im.NON_Image, im.ListOfImage.size());
    // The image limit matters only when distances were measured, as no image is added otherwise.
    if (m.rozmer && obrazu >= 65535)
        throw RefusedError(QStringLiteral("Soubor výsledků má už 65535 obrazů, další nelze uložit."));

    Indik_Chanel_VD_Rec a;
    a.Ax = m.ax;
    a.Ay = m.ay;
    a.Az = m.az;
    a.Ap = m.ap;
    a.Ad = m.ad;
    a.Dn = m.dn;
    if (m.rozmer) {
        a.dx = m.dx;
        a.dy = m.dy;
        a.dz = m.dz;
        a.x1 = m.x1;
        a.x2 = m.x2;
        a.y1 = m.y1;
        a.y2 = m.y2;
        a.z1 = m.z1;
        a.z2 = m.z2;
        ListOfImage_Rec o = obrazIndikace(body, minAmp, a);
        // Trimming to the count first puts the new image right after the counted ones. With 4
        // images it lands at index 4, the count becomes 5 and Data_Image becomes 4.
        im.ListOfImage.resize(obrazu);
        im.ListOfImage.push_back(std::move(o));
        im.NON_Image = uint16_t(im.ListOfImage.size());
        a.Image = true;
        a.Data_Image = uint16_t(im.NON_Image - 1);
    }
    srovnejIndikace(t);
    t.Indik_Chanel.push_back(std::move(a));
    t.NON_Indik_Chanel = uint16_t(t.Indik_Chanel.size());
    // A takt marked "BEZ INDIKACÍ" before had one row, now it has its indications.
    t.Stav = 4;
    // The new indication is the takt's last, so with 4 rows before the takt and 2 indications
    // already in it the result is 4 + 3 = 7. Indications kept while the takt was in state 3 are
    // counted as well.
    return radek + t.NON_Indik_Chanel;
}

std::optional<int> OznacTaktBezIndikaci(PVDRecord& v, const QString& scen, int takt) {
    int radek = 0;
    ListOfScan_Rec* s = najdiSken(v, scen, radek);
    if (!s) return std::nullopt;
    Chanel_Work_Rec& t = taktSkenu(*s, takt, radek);
    // Only the state changes: indications stored before stay in the file with their images.
    t.Stav = 3;
    // A takt in state 3 takes a single row, the one right after those counted.
    return radek + 1;
}

// Up to the file loop, each early return leaves both the file and the data set unchanged. Missing
// data, a takt out of range or no attached file end it silently.
std::optional<VysledekUlozeni> UlozZamereni(const OdectyZamereni& odecty) {
    if (VM_Data.empty()) return std::nullopt;
    VM_Rec& vm = aktualniVM();
    if (!vm.Offset8 || !vm.Offset8->Data) return std::nullopt;
    const int takt = vm.Offset1.Channel_Show;
    if (takt < 0 || size_t(takt) >= vm.Offset8->Peak_Channels.size()) return std::nullopt;
    if (SOUB_VD.CeleJmeno.isEmpty()) return std::nullopt;
    const bool zmrazeny = jeZmrazenyBod();
    // The recomputation rebuilds the takt's point arrays: the image waits until it is done.
    if (zmrazeny && !vm.Offset8->Peak_Channels[size_t(takt)].Spoctena_Data) {
        ui().message(MessageKind::Warning, QString(),
                     QStringLiteral("Takt se právě přepočítává. Zaměření uložte po dokončení výpočtu."));
        return std::nullopt;
    }
    if (!zmrazeny && !ui().question(QString(), QStringLiteral("Jste si jistý, že tento takt je bez indikací? ")))
        return std::nullopt;
    std::optional<ZamereniVD> zamereni;
    if (zmrazeny) {
        const Promene_Ovladani_2_Rec& o = Ovladani_2;
        QString chybny;
        zamereni = zamereniZOdectu(odecty, vm.Offset1.Co_Zobraz, o.Mereni_X && o.Mereni_Y && o.Mereni_Z, &chybny);
        if (!zamereni) {
            ui().message(MessageKind::Warning, QString(),
                         QStringLiteral("Odečet „%1“ není číslo. Zaměření nebylo uloženo.").arg(chybny));
            return std::nullopt;
        }
    }

    const QString cesta = spojCestu(SOUB_VD.CeleCesta, SOUB_VD.CeleJmeno);
    VysledekUlozeni out;
    const QString scen = Hodnoceni.ScenName;
    std::optional<int> radek;
    QByteArray bajty;
    // Taken once, so that repeated attempts and the returned record carry the same time.
    const double ted = ole::now();
    // The file is read just before it is written; should another program change it in
    // between, the indication is added to what it holds then.
    for (int pokus = 0;; ++pokus) {
        // Each attempt starts from a new reading, which discards the change made in the previous
        // one; reusing the record would add the indication twice.
        out.zaznam = cteVDSoubor(cesta);
        if (zamereni)
            radek = UlozIndikaci(out.zaznam, scen, takt, *zamereni, vm.Offset8->Peak_Channels[size_t(takt)],
                                 vm.Offset1.MINAMPLITUDA);
        else
            radek = OznacTaktBezIndikaci(out.zaznam, scen, takt);
        if (!radek) {
            ui().message(MessageKind::Warning, QString(),
                         QStringLiteral("Sken „%1“ v souboru výsledků %2 není. Nic nebylo uloženo.").arg(scen, SOUB_VD.CeleJmeno));
            return std::nullopt;
        }
        bajty = zapisVDData(out.zaznam, ted);
        // Checked after serialising, so that little time passes between the check and the write.
        if (!zmenenJinde(cesta, out.zaznam.Precteno)) break;
        // Attempts are numbered 0, 1 and 2; if the file has changed after the third as well, the
        // command gives up before writing.
        if (pokus == 2)
            throw FileIoError(QStringLiteral("Soubor výsledků %1 jiný program stále mění. Zaměření nebylo uloženo.")
                                  .arg(SOUB_VD.CeleJmeno));
    }
    saveFileAtomically(cesta, bajty);
    // The returned record must describe the file as just written. With the old stamp, a later
    // comparison would take this write for another program's change.
    out.zaznam.Precteno = fileStamp(cesta, bajty);
    out.zaznam.Offset0.date_time_uloz = ted;
    // Comes after the write, so an exception before this point leaves the shown indications as
    // they were.
    obnovIndikaceVD(vm, out.zaznam, scen);
    out.radek = *radek;
    return out;
}
