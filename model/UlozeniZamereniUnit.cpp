#include "UlozeniZamereniUnit.h"

#include <algorithm>
#include <cmath>

#include "SouboryUnit.h"
#include "TypyUnit.h"
#include "binary_io.h"
#include "errors.h"
#include "numeric.h"
#include "ole_date.h"
#include "ui_callbacks.h"

namespace {

// Whole millimetres as the readouts show them.
float mm(float v) { return float(num::roundEven(v)); }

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
    t.Indik_Chanel.resize(std::min<size_t>(t.NON_Indik_Chanel, t.Indik_Chanel.size()));
    t.NON_Indik_Chanel = uint16_t(t.Indik_Chanel.size());
}

// Ad and Dn of amplitude level `ap`: the last key not above it whose next key is not below it.
void prevedAmplitudu(uint8_t ap, float& ad, float& dn) {
    const Promene_Prevody_Rec& p = Prevody;
    const size_t n = std::min({size_t(p.N_Am), p.A_Am.size(), p.P_Am_dB.size(), p.P_Am_Dn.size()});
    for (size_t i = 0; i < n; ++i) {
        const bool posledni = i + 1 == n;
        if (p.A_Am[i] <= ap && (posledni || p.A_Am[i + 1] >= ap)) {
            ad = p.P_Am_dB[i].empty() ? 0.0f : p.P_Am_dB[i].front();
            dn = p.P_Am_Dn[i].empty() ? 0.0f : p.P_Am_Dn[i].front();
        }
    }
}

// The points of the takt from level `minAmp` up inside the box, level by level, tile by tile.
ListOfImage_Rec obrazIndikace(const Peak_Channels_rec& t, uint8_t minAmp, const Indik_Chanel_VD_Rec& a) {
    ListOfImage_Rec o;
    const double x1 = a.x1 - 3.0, x2 = a.x2 + 3.0, y1 = a.y1 - 3.0, y2 = a.y2 + 3.0, z1 = a.z1 - 3.0,
                 z2 = a.z2 + 3.0;
    const size_t dlazdic = std::min<size_t>(t.NON_Oblasti, t.Oblasti.size());
    for (int L = minAmp; L <= 100; ++L) {
        for (size_t i = 0; i < dlazdic; ++i) {
            const Oblasti_Rec& ob = t.Oblasti[i];
            if (!(x1 <= ob.O_MAXX && x2 >= ob.O_MINX && y1 <= ob.O_MAXY && y2 >= ob.O_MINY && z1 <= ob.O_MAXZ &&
                  z2 >= ob.O_MINZ))
                continue;
            const std::vector<uint32_t>& seznam = ob.N_Data[size_t(L)];
            const size_t n = std::min<size_t>(ob.NON_Data[size_t(L)], seznam.size());
            for (size_t k = 0; k < n; ++k) {
                const uint32_t idx = seznam[k];
                if (idx >= t.RE_Position.size() || idx >= t.RE_Amplitude.size()) continue;
                const Position& p = t.RE_Position[idx];
                if (p.X < x1 || p.X > x2 || p.Y < y1 || p.Y > y2 || p.Z < z1 || p.Z > z2) continue;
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

ZamereniVD zamereniZNastroju() {
    const Promene_Ovladani_2_Rec& o = Ovladani_2;
    ZamereniVD m;
    m.amplituda = o.Mereni_Amp_A;
    m.ax = o.Mereni_Amp_X;
    m.ay = o.Mereni_Amp_Y;
    m.az = o.Mereni_Amp_Z;
    m.rozmer = o.Mereni_X && o.Mereni_Y && o.Mereni_Z;
    m.x1 = o.Mereni_SX1;
    m.x2 = o.Mereni_SX2;
    m.y1 = o.Mereni_SY1;
    m.y2 = o.Mereni_SY2;
    m.z1 = o.Mereni_SZ1;
    m.z2 = o.Mereni_SZ2;
    return m;
}

bool jeZmrazenyBod() { return Ovladani_2.Mereni_Amp && !Ovladani_2.Mereni_Amp_Vse && !Ovladani_2.Mereni_Amp_Max; }

int radkuTaktu(const Chanel_Work_Rec& t) {
    if (t.Stav <= 3) return 1;
    if (t.Stav == 4) return int(std::min<size_t>(t.NON_Indik_Chanel, t.Indik_Chanel.size()));
    return 0;
}

std::optional<int> UlozIndikaci(PVDRecord& v, const QString& scen, int takt, const ZamereniVD& m,
                                const Peak_Channels_rec& body, uint8_t minAmp) {
    int radek = 0;
    ListOfScan_Rec* s = najdiSken(v, scen, radek);
    if (!s) return std::nullopt;
    Chanel_Work_Rec& t = taktSkenu(*s, takt, radek);
    const size_t indikaci = std::min<size_t>(t.NON_Indik_Chanel, t.Indik_Chanel.size());
    if (indikaci >= 65535)
        throw RefusedError(QStringLiteral("Takt %1 má v souboru výsledků už 65535 indikací, další nelze uložit.").arg(takt + 1));
    Image_Data_Rec& im = v.Offset4;
    const size_t obrazu = std::min<size_t>(im.NON_Image, im.ListOfImage.size());
    if (m.rozmer && obrazu >= 65535)
        throw RefusedError(QStringLiteral("Soubor výsledků má už 65535 obrazů, další nelze uložit."));

    Indik_Chanel_VD_Rec a;
    a.Ax = mm(m.ax);
    a.Ay = mm(m.ay);
    a.Az = mm(m.az);
    a.Ap = m.amplituda;
    prevedAmplitudu(m.amplituda, a.Ad, a.Dn);
    if (m.rozmer) {
        const float x1 = mm(m.x1), x2 = mm(m.x2), y1 = mm(m.y1), y2 = mm(m.y2), z1 = mm(m.z1), z2 = mm(m.z2);
        a.dx = std::fabs(x2 - x1);
        a.dy = std::fabs(y2 - y1);
        a.dz = std::fabs(z2 - z1);
        a.x1 = std::min(x1, x2);
        a.x2 = std::max(x1, x2);
        a.y1 = std::min(y1, y2);
        a.y2 = std::max(y1, y2);
        a.z1 = std::min(z1, z2);
        a.z2 = std::max(z1, z2);
        ListOfImage_Rec o = obrazIndikace(body, minAmp, a);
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
    return radek + t.NON_Indik_Chanel;
}

int indikaciTaktu(const PVDRecord& v, const QString& scen, int takt) {
    int radek = 0;
    ListOfScan_Rec* s = najdiSken(const_cast<PVDRecord&>(v), scen, radek);
    if (!s || takt < 0 || size_t(takt) >= std::min<size_t>(s->NON_Chanel_Work, s->Chanel_Work.size())) return 0;
    const Chanel_Work_Rec& t = s->Chanel_Work[size_t(takt)];
    return int(std::min<size_t>(t.NON_Indik_Chanel, t.Indik_Chanel.size()));
}

std::optional<int> OznacTaktBezIndikaci(PVDRecord& v, const QString& scen, int takt) {
    int radek = 0;
    ListOfScan_Rec* s = najdiSken(v, scen, radek);
    if (!s) return std::nullopt;
    Chanel_Work_Rec& t = taktSkenu(*s, takt, radek);
    Image_Data_Rec& im = v.Offset4;
    srovnejIndikace(t);
    // The images keep their places in the list, so the other indications' links hold.
    for (const Indik_Chanel_VD_Rec& a : t.Indik_Chanel)
        if (a.Image && a.Data_Image < std::min<size_t>(im.NON_Image, im.ListOfImage.size()))
            im.ListOfImage[a.Data_Image] = ListOfImage_Rec{};
    t.Indik_Chanel.clear();
    t.NON_Indik_Chanel = 0;
    t.Stav = 3;
    return radek + 1;
}

std::optional<VysledekUlozeni> UlozZamereni() {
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

    const QString cesta = spojCestu(SOUB_VD.CeleCesta, SOUB_VD.CeleJmeno);
    VysledekUlozeni out;
    out.zaznam = cteVDSoubor(cesta);
    const QString scen = Hodnoceni.ScenName;
    std::optional<int> radek;
    if (zmrazeny) {
        radek = UlozIndikaci(out.zaznam, scen, takt, zamereniZNastroju(), vm.Offset8->Peak_Channels[size_t(takt)],
                             vm.Offset1.MINAMPLITUDA);
    } else {
        const int n = indikaciTaktu(out.zaznam, scen, takt);
        if (n > 0 && !ui().question(QString(), QStringLiteral("Takt má v souboru výsledků uložené indikace (%1). "
                                                              "Budou odstraněny. Pokračovat?")
                                                   .arg(n)))
            return std::nullopt;
        radek = OznacTaktBezIndikaci(out.zaznam, scen, takt);
    }
    if (!radek) {
        ui().message(MessageKind::Warning, QString(),
                     QStringLiteral("Sken „%1“ v souboru výsledků %2 není. Nic nebylo uloženo.").arg(scen, SOUB_VD.CeleJmeno));
        return std::nullopt;
    }
    const double ted = ole::now();
    saveFileAtomically(cesta, zapisVDData(out.zaznam, ted));
    out.zaznam.Offset0.date_time_uloz = ted;
    obnovIndikaceVD(vm, out.zaznam, scen);
    out.radek = *radek;
    return out;
}
