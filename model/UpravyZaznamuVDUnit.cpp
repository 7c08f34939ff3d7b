/*
 * Edits the table rows in memory and empties the images of indications that disappear. Rows form
 * groups: the scan cell is filled only in a scan's first row and the takt cell only in a takt's
 * first row, so the functions find a group by walking to the nearest filled cell. Each edit must
 * keep those first rows, which is why removing a takt's first indication moves the next one up
 * instead of deleting the row. An image is emptied while its row still holds the link, before the
 * row is overwritten or erased.
 */
#include "UpravyZaznamuVDUnit.h"

#include <algorithm>

namespace {

int stav(const ZaznamVD& r) { return stavZaznamu(r); }
// A separator has an empty takt cell too, so a false result alone does not prove that the row
// continues a takt.
bool prvniTaktu(const ZaznamVD& r) { return !textPole(r, VD_Takt).isEmpty(); }
bool prvniSkenu(const ZaznamVD& r) { return !textPole(r, VD_Sken).isEmpty(); }

// The columns that say which scan and takt a row belongs to; they survive when its indication is
// removed.
constexpr int kIdentita[] = {VD_Sken,   VD_Takt,    VD_Sonda,   VD_Smer,    VD_P_Sken,  VD_P_Takt,
                             VD_P_Sonda, VD_P_Smer, VD_NAME_MP, VD_NAME_VM, VD_NAME_PD, VD_NAME_GD};
// The columns of the indication itself, moved or cleared together. The image link is not among
// them and has to be handled separately.
constexpr int kHodnoty[] = {VD_Ax, VD_Ay, VD_Az, VD_Ap, VD_An, VD_Dn, VD_dx, VD_dy, VD_dz, VD_Poznamka,
                            VD_X1, VD_X2, VD_Y1, VD_Y2, VD_Z1, VD_Z2};

// The columns a new indication row starts with.
void novaIndikace(ZaznamVD& r) {
    r[VD_Dn] = 0.0;
    r[VD_P_Stav] = kStavHodnoceno;
    r[VD_IMAGE_JE] = false;
    r[VD_IMAGE_DA] = 0;
    for (int p : {VD_X1, VD_X2, VD_Y1, VD_Y2, VD_Z1, VD_Z2}) r[size_t(p)] = 0.0;
}

// A row holding only the identity columns of `r`.
ZaznamVD jenIdentita(const ZaznamVD& r) {
    ZaznamVD n{};
    for (int p : kIdentita) n[size_t(p)] = r[size_t(p)];
    return n;
}

// The row after the removed one has moved to its index and becomes current. If index 5 was the
// last and 5 rows remain, the result is 4.
int poOdstraneni(const std::vector<ZaznamVD>& z, int smazany) {
    if (z.empty()) return -1;
    return std::min(smazany, int(z.size()) - 1);
}

}  // namespace

void vyprazdniObrazZaznamu(ZaznamVD& r, PVDRecord& v) {
    // A second call on the same row does nothing, because the first one cleared the flag. The flag
    // is cleared even when the index lies outside the list.
    if (!r[VD_IMAGE_JE].toBool()) return;
    r[VD_IMAGE_JE] = false;
    const int i = r[VD_IMAGE_DA].toInt();
    auto& l = v.Offset4.ListOfImage;
    if (i < 0 || size_t(i) >= l.size()) return;
    l[size_t(i)].NON_Peak = 0;
    l[size_t(i)].Color.clear();
    l[size_t(i)].Position.clear();
}

int PridatZaznamVD(std::vector<ZaznamVD>& z, int a) {
    if (a < 0 || size_t(a) >= z.size()) return a;
    ZaznamVD& r = z[size_t(a)];
    switch (stav(r)) {
        case kStavHodnoceno: {
            ZaznamVD n{};
            // Only the hidden identity columns are copied. A filled takt cell would make the new
            // row look like the start of another takt.
            for (int p : {VD_P_Sken, VD_P_Takt, VD_P_Sonda, VD_P_Smer}) n[size_t(p)] = r[size_t(p)];
            novaIndikace(n);
            z.insert(z.begin() + a + 1, std::move(n));
            return a + 1;
        }
        case kStavBezIndikaci: {
            // Starting from the identity alone drops the other values of the row, such as the 0 in
            // VD_Ay and the note.
            ZaznamVD n = jenIdentita(r);
            novaIndikace(n);
            z[size_t(a)] = std::move(n);
            return a;
        }
        case kStavNehodnoceno:
            novaIndikace(r);
            return a;
        default: return a;
    }
}

// Works only on a row in the state kStavHodnoceno. A takt never vanishes here: removing its only
// indication leaves one row marked as without indications.
int OdstranitZaznamVD(std::vector<ZaznamVD>& z, int a, PVDRecord& v) {
    if (a < 0 || size_t(a) >= z.size() || stav(z[size_t(a)]) != kStavHodnoceno) return a;
    ZaznamVD& r = z[size_t(a)];
    if (!prvniTaktu(r)) {
        vyprazdniObrazZaznamu(r, v);
        z.erase(z.begin() + a);
        return poOdstraneni(z, a);
    }
    // The next row continues this takt only if its takt cell is empty and it holds an indication;
    // the state test rules out a separator.
    const bool dalsiTehozTaktu = size_t(a) + 1 < z.size() && !prvniTaktu(z[size_t(a) + 1]) &&
                                 stav(z[size_t(a) + 1]) == kStavHodnoceno;
    // Must come before the link is overwritten below, or the image of the indication moving up
    // would be emptied instead.
    vyprazdniObrazZaznamu(r, v);
    if (!dalsiTehozTaktu) {
        ZaznamVD n = jenIdentita(r);
        n[VD_Ay] = 0.0;
        n[VD_Poznamka] = QString();
        n[VD_P_Stav] = kStavBezIndikaci;
        z[size_t(a)] = std::move(n);
        return a;
    }
    // The second indication moves into the takt's first row, with its own image link.
    const ZaznamVD& d = z[size_t(a) + 1];
    for (int p : kHodnoty) r[size_t(p)] = d[size_t(p)];
    r[VD_IMAGE_JE] = d[VD_IMAGE_JE];
    r[VD_IMAGE_DA] = d[VD_IMAGE_DA];
    z.erase(z.begin() + a + 1);
    return a;
}

// A separator has an empty scan cell and so counts to the scan above it. With scans starting at
// rows 0 and 4 and a separator at row 3, any current row from 0 to 3 removes rows 0 to 3, and row
// 0 is current afterwards.
bool OdstranitSkenVD(std::vector<ZaznamVD>& z, int& a, PVDRecord& v) {
    if (a < 0 || size_t(a) >= z.size()) return false;
    int f = a;
    while (f >= 0 && !prvniSkenu(z[size_t(f)])) --f;
    if (f < 0) return false;
    int l = a + 1;
    while (size_t(l) < z.size() && !prvniSkenu(z[size_t(l)])) ++l;
    --l;  // the row before the next scan's first row, or the last row
    // The separator that ends the scan goes with it; otherwise one that precedes a last
    // scan stays, as it stood.
    for (int i = f; i <= l; ++i)
        if (stav(z[size_t(i)]) == kStavHodnoceno) vyprazdniObrazZaznamu(z[size_t(i)], v);
    z.erase(z.begin() + f, z.begin() + l + 1);
    a = poOdstraneni(z, f);
    return true;
}

int ZmenStavTaktuVD(std::vector<ZaznamVD>& z, int a, int novyStav, PVDRecord& v) {
    if (a < 0 || size_t(a) >= z.size()) return a;
    if (novyStav != kStavNehodnoceno && novyStav != kStavBezIndikaci) return a;
    // The walk up stops at the takt's first row, at a separator or at row 0. On a separator no
    // takt is found and nothing changes.
    int f = a;
    while (f > 0 && !prvniTaktu(z[size_t(f)]) && stav(z[size_t(f)]) != kStavOddelovac) --f;
    ZaznamVD& r = z[size_t(f)];
    if (!prvniTaktu(r)) return a;
    if (stav(r) == kStavHodnoceno) vyprazdniObrazZaznamu(r, v);
    r[VD_P_Stav] = novyStav;
    for (int p : kHodnoty) r[size_t(p)] = QVariant();
    if (novyStav == kStavBezIndikaci) r[VD_Ay] = 0.0;
    r[VD_IMAGE_JE] = false;
    r[VD_IMAGE_DA] = 0;
    size_t konec = size_t(f) + 1;
    // Collects the takt's further rows up to the next takt or separator and empties their images;
    // they are then erased together, leaving one row for the takt.
    while (konec < z.size() && !prvniTaktu(z[konec]) && stav(z[konec]) != kStavOddelovac) {
        if (stav(z[konec]) == kStavHodnoceno) vyprazdniObrazZaznamu(z[konec], v);
        ++konec;
    }
    z.erase(z.begin() + f + 1, z.begin() + ptrdiff_t(konec));
    return f;
}

// The count is held between 0 and 50. Going from 3 to 5 adds takts 4 and 5 and leaves the first
// three alone; going down drops rows from the end.
void nastavPocetTaktu(std::vector<TaktNovehoSkenu>& t, int pocet) {
    pocet = std::clamp(pocet, 0, 50);
    const size_t stare = t.size();
    t.resize(size_t(pocet));
    for (size_t i = stare; i < t.size(); ++i) t[i].Takt = int(i) + 1;
}

bool skenVZaznamechVD(const std::vector<ZaznamVD>& z, const QString& sken) {
    // Separators are skipped because their scan name is empty and would match a blank name.
    return std::any_of(z.begin(), z.end(), [&](const ZaznamVD& r) {
        // Blanks around a name do not tell two scans apart in the table.
        return stavZaznamu(r) != kStavOddelovac && r[VD_P_Sken].toString().trimmed() == sken.trimmed();
    });
}

// Without takts it returns before adding a separator. Two takts appended to a table that has rows
// give 1 + 2 = 3 new rows.
int VlozSkenVD(std::vector<ZaznamVD>& z, const QString& sken, const std::vector<TaktNovehoSkenu>& t) {
    if (t.empty()) return 0;
    int pridano = 0;
    if (!z.empty()) {
        ZaznamVD o{};
        o[VD_P_Stav] = kStavOddelovac;
        z.push_back(std::move(o));
        ++pridano;
    }
    for (size_t i = 0; i < t.size(); ++i) {
        ZaznamVD r{};
        r[VD_P_Stav] = kStavNehodnoceno;
        // The visible scan name goes only into the first row, where prvniSkenu looks for it, while
        // the hidden VD_P_Sken is filled in each takt row.
        if (i == 0) r[VD_Sken] = sken;
        r[VD_Takt] = t[i].Takt;
        r[VD_Sonda] = t[i].Sonda;
        r[VD_Smer] = t[i].Smer;
        r[VD_P_Sken] = sken;
        r[VD_P_Takt] = t[i].Takt;
        r[VD_P_Sonda] = t[i].Sonda;
        r[VD_P_Smer] = t[i].Smer;
        for (int p : {VD_NAME_MP, VD_NAME_VM, VD_NAME_PD, VD_NAME_GD}) r[size_t(p)] = QString();
        z.push_back(std::move(r));
        ++pridano;
    }
    return pridano;
}
