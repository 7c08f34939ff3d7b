#include "SestavaUnit.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

#include "binary_io.h"
#include "platform/Nahrady.h"
#include "ui_callbacks.h"

using namespace xlsx;

namespace {
// Column A takes a whole scan file name ("SK0202B.scn"). A column is widened where a text
// written into it needs more (the workbook sees to that); the page is then printed one A4
// page wide, scaled down as far as the widths need.
constexpr std::array<double, 13> kSirky = {12, 4, 9, 4, 7, 7, 7, 5, 5, 6, 6, 6, 14};
const char* const kTitulky[13] = {"Sken",    "CH",      "Sonda",   "PO",      "Xm [mm]", "Ym [mm]",  "Zm [mm]",
                                  "An [dB]", "Dn [mm]", "dx [mm]", "dy [mm]", "dz [mm]", "Poznámka"};

Format tucne(Vodorovne v = Vodorovne::Zadne, bool podtrzeno = false) {
    Format f;
    f.tucne = true;
    f.vodorovne = v;
    // The application's free lines under the header values become a bottom border.
    if (podtrzeno) f.dole = Cara::Stredni;
    return f;
}

// The bordered table: a thin inner grid, a thick outline around the titles and around the
// data rows. A record whose note goes on over rows below is one block of rows
// `prvni`..`posledni`: its outline as the grid's, no lines between its own rows.
Format blok(Format f, int prvni, int posledni, int sloupec, int posledniRadek) {
    f.nahore = (prvni == 5 || prvni == 6) ? Cara::Silna : Cara::Tenka;
    f.dole = (posledni == 5 || posledni == posledniRadek) ? Cara::Silna : Cara::Tenka;
    f.vlevo = sloupec == 0 ? Cara::Silna : Cara::Tenka;
    f.vpravo = sloupec == 12 ? Cara::Silna : Cara::Tenka;
    return f;
}
// Row `radek` of such a block.
Format vBloku(const Format& blokovy, int prvni, int posledni, int radek) {
    Format f = blokovy;
    if (radek > prvni) f.nahore = Cara::Zadna;
    if (radek < posledni) f.dole = Cara::Zadna;
    return f;
}

bool jeCislo(const QVariant& v) {
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float || v.typeId() == QMetaType::Int ||
           v.typeId() == QMetaType::UInt || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::ULongLong;
}

}  // namespace

Format titulekSestavy() {
    Format f;
    f.tucne = true;
    f.vodorovne = Vodorovne::Na_Stred;
    f.svisle = Svisle::Na_Stred;
    f.zalamovat = true;
    return f;
}

void zahlaviSestavy(List& l, const Hlavicka_Zaznamu_Rec& h, int prvniStrana) {
    for (int c = 0; c < 13; ++c) l.sirkaSloupce(c, kSirky[size_t(c)]);

    l.text(0, 0, QStringLiteral("JE"), tucne());
    l.text(0, 1, h.JE, tucne(Vodorovne::Zadne, true));
    l.text(0, 2, QStringLiteral("BLOK"), tucne(Vodorovne::Na_Stred));
    l.cislo(0, 3, h.Blok, tucne(Vodorovne::Na_Stred, true));
    l.sloucit(0, 4, 0, 5, QStringLiteral("JMÉNO"), tucne(Vodorovne::Na_Stred));
    l.sloucit(0, 6, 0, 8, h.Jmeno, tucne(Vodorovne::Na_Stred, true));
    l.sloucit(0, 9, 0, 10, QStringLiteral("DATUM"), tucne(Vodorovne::Vlevo));
    {
        Format d = tucne(Vodorovne::Vlevo, true);
        d.cisla = QStringLiteral("d. m. yyyy");  // the Czech short date
        l.sloucit(0, 11, 0, 12, QString(), d);
        l.cislo(0, 11, double(int64_t(h.Datum)), d);
    }
    l.sloucit(2, 0, 2, 2, QStringLiteral("ZKOUŠENÁ ČÁST"), tucne(Vodorovne::Vlevo));
    l.sloucit(2, 3, 2, 4, h.Zkousena_cast, tucne(Vodorovne::Vlevo, true));
    l.sloucit(2, 5, 2, 6, QStringLiteral("UT PŘÍSTROJ"), tucne(Vodorovne::Vlevo));
    l.sloucit(2, 7, 2, 8, h.UT_Pristroj, tucne(Vodorovne::Vlevo, true));
    l.sloucit(2, 9, 2, 11, QStringLiteral("MANIPULÁTOR"), tucne(Vodorovne::Vlevo));
    l.text(2, 12, h.Manipulator, tucne(Vodorovne::Vlevo, true));

    l.opakovatRadky(0, 5);
    l.zahlavi(QStringLiteral("&R&B List č. &P      "));
    l.zapati(QStringLiteral("&L&06 Tisknuto: &D ; &T&R&B PODPIS ") + QString(57, QLatin1Char('.')));
    l.okraje(28, 28, 50, 50, 20, 20);
    l.prvniStrana(prvniStrana);
    // The users' paper; without it the sheet prints on Letter.
    l.papirA4();
    l.naSirkuStrany();
}

std::vector<RadekSestavyVD> radkySestavyVD(const std::vector<ZaznamVD>& zaznamy) {
    static constexpr int kSloupce[13] = {VD_Sken, VD_Takt, VD_Sonda, VD_Smer, VD_Ax, VD_Ay,      VD_Az,
                                         VD_An,   VD_Dn,   VD_dx,    VD_dy,   VD_dz, VD_Poznamka};
    std::vector<RadekSestavyVD> out;
    out.reserve(zaznamy.size());
    for (const ZaznamVD& z : zaznamy) {
        RadekSestavyVD r;
        for (size_t c = 0; c < 13; ++c) {
            const int p = kSloupce[c];
            const QString t = textPole(z, p);
            if (t.isEmpty()) continue;
            if (poleVD(p).druh == DruhPole::Text) {
                r[c] = t;
            } else {
                bool ok = false;
                const double d = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
                r[c] = ok ? QVariant(d) : QVariant(t);
            }
        }
        out.push_back(std::move(r));
    }
    return out;
}

void ZapisSestavuVD(const std::vector<RadekSestavyVD>& radky, const Hlavicka_Zaznamu_Rec& h, int prvniStrana,
                    const QString& cesta) {
    sesitJakoSoubor(cesta, [&] {
        Workbook wb;
        List& l = wb.pridejList(QStringLiteral("Export VD"));
        zahlaviSestavy(l, h, prvniStrana);
        for (int c = 0; c < 13; ++c)
            l.text(5, c, QString::fromUtf8(kTitulky[c]), blok(titulekSestavy(), 5, 5, c, 5));
        auto format = [](int c) {
            Format f;
            f.vodorovne = Vodorovne::Na_Stred;
            f.svisle = Svisle::Na_Stred;
            f.zalamovat = c == 12;
            return f;
        };
        auto text = [&](size_t i, int c) {
            const QVariant& v = radky[i][size_t(c)];
            return jeCislo(v) ? QString() : v.toString();
        };
        // A long note (or any text too long for a row) goes on in the rows below its
        // record. The texts widen their columns first (up to the widest a text makes a
        // column), then each record takes the rows its longest text needs at the widths the
        // columns end with.
        for (size_t i = 0; i < radky.size(); ++i)
            for (int c = 0; c < 13; ++c) l.rozsirPro(c, c, text(i, c), format(c));
        std::vector<int> radku(radky.size(), 1);
        int posledni = 5;
        for (size_t i = 0; i < radky.size(); ++i) {
            for (int c = 0; c < 13; ++c) radku[i] = std::max(radku[i], l.radkuPro(c, c, text(i, c), format(c)));
            posledni += radku[i];
        }
        int r = 6;
        for (size_t i = 0; i < radky.size(); ++i) {
            const int konec = r + radku[i] - 1;
            for (int c = 0; c < 13; ++c) {
                const Format b = blok(format(c), r, konec, c, posledni);
                const QVariant& v = radky[i][size_t(c)];
                const QString t = text(i, c);
                int hotovo = 1;
                if (jeCislo(v)) {
                    l.cislo(r, c, v.toDouble(), vBloku(b, r, konec, r));
                } else if (!t.isEmpty()) {
                    // A text goes on over its own rows; the block's bottom line is its only
                    // where it reaches the block's last row.
                    Format f = b;
                    if (r + l.radkuPro(c, c, t, f) - 1 < konec) f.dole = Cara::Zadna;
                    hotovo = l.text(r, c, t, f);
                } else {
                    l.prazdna(r, c, vBloku(b, r, konec, r));
                }
                for (int k = r + hotovo; k <= konec; ++k) l.prazdna(k, c, vBloku(b, r, konec, k));
            }
            r = konec + 1;
        }
        saveFileAtomically(cesta, wb.obsah());
    });
}

void ukazSestavu(const QString& cesta) {
    const auto& otevri = nahrady().otevriSesit;
    const bool otevreno = otevri ? otevri(cesta) : QDesktopServices::openUrl(QUrl::fromLocalFile(cesta));
    if (!otevreno)
        ui().message(MessageKind::Information, QString(),
                     QStringLiteral("Sestava byla uložena do souboru %1.").arg(QDir::toNativeSeparators(cesta)));
}
