/*
 * Shows one PD 1 parameter record as header boxes and two editable grids, and turns the edits back
 * into a record and its bytes. NaplnTORV takes the loaded record and moves, formats each field as
 * text and keeps that text as a baseline beside the original bytes. sestav goes the other way: it
 * starts from the original record and rewrites a field when its text differs from the baseline, so
 * an untouched field keeps its bytes exactly. bajty serialises that result, and zmeneno compares
 * it with the bytes stored by oznacNaplneno. VytvorStrankuTORV has to run before everything else,
 * because the other methods use the controls it creates.
 */
#include "TvorbaSouboruVPPDTorv.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <cstring>
#include <optional>

#include "TvorbaSouboruVPPDRozvrh.h"
#include "TvorbaSouboruVPPDZnaky.h"
#include "mainwindow/PlochaUnit.h"
#include "model/TabulkyPVZUnit.h"
#include "model/TvorbaVPPDUnit.h"
#include "model/ZapisujPDUnit.h"
#include "model/cp1250.h"
#include "model/errors.h"
#include "model/parameter_text.h"
#include "platform/CharacterFilter.h"
#include "platform/FloatSpin.h"
#include "platform/RecordGrid.h"

using namespace tvorbavppd;

namespace {

// N is deduced from the array, so the whole field is decoded: a char[10] gives ten bytes to the
// decoder, zero bytes included. The record's fields have no terminator, so a plain C string
// conversion would run on into the next field.
template <size_t N>
QString znaky(const char (&f)[N]) {
    return cp1250::decode(QByteArray(f, int(N)));
}

// A text field as the user edits it: without the blanks (spaces, or zero bytes of a
// record not completed) that fill it up to its width. A full box would refuse every typed
// character; the record keeps its bytes until the box is changed, and the writer fills
// the field up again. Leading blanks are part of the value.
QString bezVyplne(QString t, QChar vypln = QLatin1Char(' ')) {
    while (!t.isEmpty() && (t.back() == QLatin1Char(' ') || t.back() == QChar(0) || t.back() == vypln)) t.chop(1);
    return t;
}
template <size_t N>
QString textPole(const char (&f)[N]) {
    return bezVyplne(znaky(f));
}

// The digits of a scale after "0,": the writer fills them up with zeros, so trailing
// zeros are no part of what is shown ("50000000" is 0,5); a zero scale shows "0".
template <size_t N>
QString meritkoPole(const char (&f)[N]) {
    // Zeros and blanks are cut from the right end in any mix, while leading zeros stay because
    // they carry value: "05000000" shows as "05", and "00000000" is cut to nothing and then shown
    // as "0".
    const QString t = bezVyplne(znaky(f), QLatin1Char('0'));
    return t.isEmpty() ? QStringLiteral("0") : t;
}

// One number of the date or time, right-aligned in its field.
template <size_t N>
QString castCasu(const char (&f)[N]) {
    QString t = znaky(f);
    // trimmed() does not treat a zero byte as white space, so zero bytes become blanks first. A
    // field holding " 5" gives "5", and a field of blanks or zero bytes gives an empty string,
    // which naplnHlavicku takes as not given.
    t.replace(QChar(0), QLatin1Char(' '));
    return t.trimmed();
}

// The value of a number field as shown: the number when the characters hold one,
// otherwise the characters themselves, so nothing is hidden.
template <size_t N>
QString cisloPole(const char (&f)[N]) {
    const QString t = znaky(f);
    // The 'g' format drops trailing zeros, so "45.0" shows as "45". The shown text may therefore
    // differ from the file's characters; this does no harm, because sestav compares shown text
    // with shown text and not with the bytes.
    const auto v = partext::parseReal(t);
    return v ? zobrazCislo(*v, 'g', 15) : t.trimmed();
}

// Like cisloPole, but for fields shown as whole numbers. A fraction in the file disappears from
// the display only: the record keeps its characters until the user changes the box.
template <size_t N>
QString celePole(const char (&f)[N]) {
    const QString t = znaky(f);
    const auto v = partext::parseReal(t);
    return v ? QString::number(num::Round<int64_t>(*v)) : t.trimmed();
}

// The texts offered for the direction. Their codes come from textSmeru and kodSmeru, not from the
// position in this list, so a text changed here has to match those two functions as well.
const QStringList kSmery = {QStringLiteral("--"), QStringLiteral("+y"), QStringLiteral("-y"), QStringLiteral("+x"),
                            QStringLiteral("-x")};
// The position in this list is the code stored in the file: "Vnější" stands at 2 and is written as
// '2'. Reordering the items would change the meaning of files. The empty item at 0 stands for a
// surface that is not given.
const QStringList kPovrchy = {QString(), QStringLiteral("Rovný"), QStringLiteral("Vnější"), QStringLiteral("Vnitřní")};

// Throws RefusedError when the text is no number. `pole` goes into the message, so the grid code
// passes a name with the row in it, such as "sonda 2, xs", to tell the user which cell to correct.
double cislo(const QString& text, const QString& pole) {
    // Typed with the user's separator or with the other one.
    const auto p = partext::parseReal(text);
    if (!p) throw RefusedError(QStringLiteral("Hodnota „%1“ pole „%2“ není číslo.").arg(text, pole));
    return *p;
}

// Both limits belong to the range. sestav calls this for changed values, so a number read from a
// file beyond the limits passes through untouched and is checked once the user edits it.
double vRozsahu(const QString& text, const QString& pole, double lo, double hi) {
    const double v = cislo(text, pole);
    if (v < lo || v > hi)
        throw RefusedError(QStringLiteral("Hodnota %1 pole „%2“ není v rozsahu %3 až %4.").arg(text, pole).arg(lo).arg(hi));
    return v;
}

// The parts of a date or time: one or two digits each, within their range.
bool castCasuVRozsahu(const QString& cast, int od, int po) {
    // The length is limited before toInt, so the conversion cannot overflow, and the comparison
    // with '0' and '9' refuses signs and the digits of other scripts. "7" and "07" both pass;
    // "007" and "+7" do not.
    const QString c = cast.trimmed();
    if (c.isEmpty() || c.size() > 2) return false;
    for (QChar ch : c)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return false;
    const int v = c.toInt();
    return v >= od && v <= po;
}

// How the header's own boxes end an entry. The digits of a scale after "0,": one to eight
// digits ("0" for a zero scale).
std::optional<QString> konecMeritka(const QString& text, QString* poznamka) {
    // Gives the trimmed text when the entry is acceptable, otherwise nothing and a note for the
    // user. " 25 " becomes "25"; "0,25" is refused, because the "0," already stands in the label
    // before the box.
    const QString t = text.trimmed();
    bool cislice = !t.isEmpty() && t.size() <= 8;
    for (QChar ch : t) cislice = cislice && ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
    if (cislice) return t;
    *poznamka = QStringLiteral("„%1“ není měřítko: za „0,“ patří jedna až osm číslic.").arg(text);
    return std::nullopt;
}

// A date "den.měsíc.rok" (dd.mm.rr), or nothing (the fields stay blank).
std::optional<QString> konecData(const QString& text, QString* poznamka) {
    // Each part is checked on its own and the length of the month is not considered. "5.11.07"
    // passes and is returned as typed, without padding; "5.11.2007" is refused, because a part has
    // at most two digits.
    const QString t = text.trimmed();
    if (t.isEmpty()) return t;
    const QStringList d = t.split(QLatin1Char('.'));
    if (d.size() == 3 && castCasuVRozsahu(d[0], 1, 31) && castCasuVRozsahu(d[1], 1, 12) && castCasuVRozsahu(d[2], 0, 99))
        return t;
    *poznamka = QStringLiteral("„%1“ není datum ve tvaru den.měsíc.rok (dd.mm.rr).").arg(text);
    return std::nullopt;
}

// A time "hodina:minuta" (hh:mm), or nothing.
std::optional<QString> konecCasu(const QString& text, QString* poznamka) {
    // Works as konecData does, with two parts: "7:05" passes as typed, "24:00" is refused because
    // hours end at 23, and "7" is refused because the minutes are missing.
    const QString t = text.trimmed();
    if (t.isEmpty()) return t;
    const QStringList c = t.split(QLatin1Char(':'));
    if (c.size() == 2 && castCasuVRozsahu(c[0], 0, 23) && castCasuVRozsahu(c[1], 0, 59)) return t;
    *poznamka = QStringLiteral("„%1“ není čas ve tvaru hodina:minuta (hh:mm).").arg(text);
    return std::nullopt;
}

// The order of the columns is the index into RadekSondy::bunky. NaplnTORV, insertRecord and sestav
// use the same numbers (1 is the angle, 8 the type), so a column inserted or moved here must be
// moved in all of them. The text lengths 10 and 3 are the widths of the record's fields.
std::vector<RecordColumn> sloupceSond() {
    using C = RecordColumn;
    return {C(QStringLiteral("Sonda"), 0.08),
            C::number(QStringLiteral("Úhel [°]"), 0.1, 0, 999, 5, 1),
            C::number(QStringLiteral("xs [mm]"), 0.1, -999, 9999, 1, 1),
            C::number(QStringLiteral("ys [mm]"), 0.1, -999, 9999, 1, 1),
            C::number(QStringLiteral("c [m/s]"), 0.1, 0, 9999, 10, 1),
            C::list(QStringLiteral("Směr"), 0.1, kSmery),
            C::list(QStringLiteral("Povrch"), 0.12, kPovrchy),
            sloupecZnakuSouboru(C::text(QStringLiteral("Výrobní č."), 0.2, 10)),
            sloupecZnakuSouboru(C::text(QStringLiteral("Typ"), 0.08, 3))};
}

// The order is again the index into bunky, here of RadekTaktu. The probe number may go up to 32 in
// the grid, while sestav narrows a changed one to the number of probes present.
std::vector<RecordColumn> sloupceTaktu() {
    using C = RecordColumn;
    return {C(QStringLiteral("Takt"), 0.12),
            C::number(QStringLiteral("Sonda"), 0.12, 1, 32, 1, 0),
            C::number(QStringLiteral("DAC"), 0.12, 0, 99, 1, 0),
            C::number(QStringLiteral("Gain"), 0.12, -999, 9999, 1, 1),
            C::number(QStringLiteral("Úroveň"), 0.12, 0, 999, 1, 0),
            C::number(QStringLiteral("Zač. br."), 0.13, 0, 999, 1, 0),
            C::number(QStringLiteral("Délka br."), 0.13, 0, 999, 1, 0),
            C::number(QStringLiteral("Probe Delay"), 0.13, -99, 999, 0.1, 1)};
}

// Connects a grid to a vector of rows without copying them. The callbacks keep a reference to the
// vector itself, so it must live as long as the grid uses them, while adding and erasing rows is
// harmless. Column 0 is computed from the row index, counted from 1, which is why bunky[0] stays
// empty. The callbacks do not check the row, so callers must stay below rows().
template <typename Row>
void napojTabulku(RecordGrid* g, std::vector<Row>& rows) {
    g->table()->guard = chranene;
    g->table()->rows = [&rows] { return int(rows.size()); };
    g->table()->cell = [&rows](int r, int c) { return c == 0 ? QString::number(r + 1) : rows[size_t(r)].bunky[size_t(c)]; };
    g->table()->setCell = [&rows](int r, int c, const QString& t) { rows[size_t(r)].bunky[size_t(c)] = t; };
}

}  // namespace

TStrankaTORV::TStrankaTORV(QWidget* parent) : QWidget(parent) {}

// Positions are computed once from the page's size at the time of the call, so the page must have
// its final size beforehand. The end of the method takes a baseline of the empty page, which lets
// a new record be composed without any file.
void TStrankaTORV::VytvorStrankuTORV() {
    Zalozky = new QTabWidget(this);
    Zalozky->setGeometry(rect());
    Zalozky->setFont(arial(13, false));
    auto* s1 = new QWidget;
    auto* s2 = new QWidget;
    Zalozky->addTab(s1, QStringLiteral("Parametry pro TORV, VAB, ZL - Základní data"));
    Zalozky->addTab(s2, QStringLiteral("Parametry pro TORV, VAB, ZL - Parametry pohybů"));
    const QSize S(width(), height() - 34);
    const int titulek = r(0.015 * S.height());

    // Header.
    QGroupBox* hl = panel(s1, QStringLiteral("Hlavička"), S, 0.01, 0.01, 0.53, 0.32, titulek);
    const QSize H = hl->size();
    const QFont pf = arial(r(0.05 * H.height()) * 2 / 3, true);
    const QFont cf = arial(r(0.05 * H.height()) * 2 / 3, true);
    // `max` is the width of the record's field, the same number sestav gives to vp1pole::text. For
    // the date and the time it counts the separators too: 2+1+2+1+2 = 8 and 2+1+2 = 5.
    auto edit = [&](double l, double t, double w, int max) {
        QLineEdit* e = editBox(hl, H, l, t, w, max, cf);
        jenZnakySouboru(e);
        return e;
    };
    // Inside this method `cislo` means this lambda, which makes a number box; it hides the
    // function of the same name that parses a text.
    auto cislo = [&](double l, double t, double w, double lo, double hi, double step) {
        return cisloBox(hl, H, l, t, w, lo, hi, step, cf);
    };
    auto seznam = [&](double l, double t, double w, const QStringList& items) {
        auto* c = new QComboBox(hl);
        c->setFont(cf);
        c->addItems(items);
        poloz(c, H, l, t, w);
        return c;
    };
    popisek(hl, QStringLiteral("Číslo skenu:"), H, 0.02, 0.22, pf);
    CisloSkenu = edit(0.14, 0.21, 0.09, 4);
    popisek(hl, QStringLiteral("Blok:"), H, 0.45, 0.22, pf);
    Blok = edit(0.51, 0.21, 0.12, 10);
    popisek(hl, QStringLiteral("Část:"), H, 0.65, 0.22, pf);
    Cast = edit(0.73, 0.21, 0.25, 13);
    popisek(hl, QStringLiteral("Datum:"), H, 0.65, 0.37, pf);
    Datum = edit(0.73, 0.36, 0.1, 8);
    popisek(hl, QStringLiteral("Čas:"), H, 0.85, 0.37, pf);
    Cas = edit(0.91, 0.36, 0.07, 5);
    popisek(hl, QStringLiteral("Směna:"), H, 0.02, 0.52, pf);
    // Five boxes 0.16 wide at steps of 0.17: the last starts at 0.14 + 4 * 0.17 = 0.82 and ends at
    // 0.98, still inside the panel.
    for (int i = 0; i < 5; ++i) Smena[size_t(i)] = edit(0.14 + 0.17 * i, 0.51, 0.16, 10);
    // A scale reads "0," digits, size, "/ div". The rows of the coordinates give up some of
    // the wide ZERX and ZERY boxes, so that "/ div" stands after the size list, not under it.
    popisek(hl, QStringLiteral("Měřítko:  0,"), H, 0.61, 0.67, pf);
    QLabel* divX = popisek(hl, QStringLiteral("/ div"), H, 0.94, 0.67, pf);
    MeritkoX = edit(0.71, 0.66, 0.12, 8);
    popisek(hl, QStringLiteral("Měřítko:  0,"), H, 0.61, 0.82, pf);
    QLabel* divY = popisek(hl, QStringLiteral("/ div"), H, 0.94, 0.82, pf);
    MeritkoY = edit(0.71, 0.81, 0.12, 8);
    // Each ends its entry by its rule, with the note beside it, as the number boxes do: a
    // text the save would refuse is not kept on the screen until then.
    endEntriesBy(Datum, konecData);
    endEntriesBy(Cas, konecCasu);
    for (QLineEdit* e : {MeritkoX, MeritkoY}) endEntriesBy(e, konecMeritka);
    popisek(hl, QStringLiteral("Orientace:"), H, 0.25, 0.22, pf);
    Orientace = edit(0.36, 0.21, 0.08, 1);
    jenOrientace(Orientace);
    popisek(hl, QStringLiteral("Rádius:"), H, 0.02, 0.37, pf);
    Radius = cislo(0.14, 0.36, 0.09, 0, 9999, 10);
    popisek(hl, QStringLiteral("Stěna:"), H, 0.25, 0.37, pf);
    Stena = cislo(0.36, 0.36, 0.08, 0, 999, 5);
    popisek(hl, QStringLiteral("Krok:"), H, 0.45, 0.37, pf);
    Krok = cislo(0.51, 0.36, 0.12, 0, 99, 1);
    popisek(hl, QStringLiteral("Souřadnice x:"), H, 0.02, 0.67, pf);
    popisek(hl, QStringLiteral("ZERX:"), H, 0.18, 0.67, pf);
    ZERX = cislo(0.25, 0.66, 0.15, -40000, 40000, 10);
    popisek(hl, QStringLiteral("Souřadnice y:"), H, 0.02, 0.82, pf);
    popisek(hl, QStringLiteral("ZERY:"), H, 0.18, 0.82, pf);
    ZERY = cislo(0.25, 0.81, 0.15, -40000, 40000, 10);
    for (TFloatSpinEdit* e : {Radius, Stena, Krok, ZERX, ZERY}) e->Decimals = 0;  // whole numbers in the file
    QStringList jednotky;
    // The items run from "1" to "9", so index i stands for unit i + 1. naplnHlavicku and sestav
    // rely on this when they convert between the index and the digit in the record.
    for (int i = 1; i <= 9; ++i) jednotky << QString::number(i);
    popisek(hl, QStringLiteral("Jednotka:"), H, 0.41, 0.67, pf);
    JednotkaX = seznam(0.51, 0.66, 0.08, jednotky);
    popisek(hl, QStringLiteral("Jednotka:"), H, 0.41, 0.82, pf);
    JednotkaY = seznam(0.51, 0.81, 0.08, jednotky);
    VelikostX = seznam(0.84, 0.66, 0.09, {QStringLiteral("mm"), QStringLiteral("st")});
    VelikostY = seznam(0.84, 0.81, 0.09, {QStringLiteral("mm"), QStringLiteral("st")});
    // A space of the label's font after the list.
    const int mezera = QFontMetrics(pf).horizontalAdvance(QLatin1Char(' '));
    // QRect::right() is left + width - 1, so the 1 is added to reach the first pixel after the
    // list.
    divX->move(VelikostX->geometry().right() + 1 + mezera, divX->y());
    divY->move(VelikostY->geometry().right() + 1 + mezera, divY->y());

    // Scan parameters: what the moves say, shown only (the moves are not edited here).
    QGroupBox* ps = panel(s1, QStringLiteral("Parametry skenu"), S, 0.55, 0.01, 0.23, 0.32, titulek);
    const QSize P = ps->size();
    const struct {
        const char* t;
        double l, tp;
    } popisky[] = {{"TRIP", 0.02, 0.2},  {"Začátek", 0.05, 0.4}, {"Konec", 0.05, 0.6}, {"STEP", 0.52, 0.2},
                   {"Začátek", 0.55, 0.4}, {"Délka", 0.55, 0.6}, {"Počet", 0.55, 0.8}};
    for (const auto& p : popisky) popisek(ps, QString::fromUtf8(p.t), P, p.l, p.tp, pf);
    // The order of the boxes is the index into ParametrySkenu that NaplnTORV fills: 0 and 1 are
    // the start and end under TRIP, 2 to 4 the start, length and count under STEP.
    const struct {
        double l, t, lo, hi;
    } boxy[5] = {{0.23, 0.39, -40000, 40000}, {0.23, 0.59, -40000, 40000}, {0.73, 0.39, -20000, 20000},
                 {0.73, 0.59, -20000, 20000}, {0.73, 0.79, 0, 1000}};
    for (int i = 0; i < 5; ++i) {
        TFloatSpinEdit* e = cisloBox(ps, P, boxy[i].l, boxy[i].t, 0.23, boxy[i].lo, boxy[i].hi, 1, cf);
        e->setValue(0);
        e->setReadOnly(true);
        ParametrySkenu[size_t(i)] = e;
    }

    QGroupBox* ul = panel(s1, QStringLiteral("Uložení"), S, 0.79, 0.01, 0.2, 0.32, titulek);
    const char* tl[4] = {"Uložit", "Uložit jako ...", "Uložit jen jako VP", "Převést a uložit jako PD 2 (xml)"};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(tl[i]), ul);
        b->setFont(arial(12, false));
        poloz(b, ul->size(), 0.05, 0.2 * (i + 1) - 0.04, 0.9, 0.15);
        // The conversion into a PVZ file has no action: shown, but disabled.
        b->setEnabled(i < 3);
        Ulozeni[size_t(i)] = b;
    }

    QGroupBox* so = panel(s1, QStringLiteral("Sondy"), S, 0.01, 0.34, 0.98, 0.32, titulek);
    Sondy = new RecordGrid(sloupceSond(), true, so);
    poloz(Sondy, so->size(), 0.01, 0.2, 0.78, 0.75);
    napojTabulku(Sondy, sondy);
    // Appends a row and returns its index. The starting texts must be ones sestav can write,
    // because it writes every cell of a row that did not come from a file: the numbers have to
    // parse and the two list texts have to be items of their lists.
    Sondy->insertRecord = [this] {
        RadekSondy n;
        n.bunky = {QString(), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                   QStringLiteral("--"), QStringLiteral("Rovný"), QString(), QString()};
        sondy.push_back(n);
        return int(sondy.size()) - 1;
    };
    // `r` must be an existing row. The later probes move up and get lower numbers, since the
    // number is the row's position; the probe numbers held by the takts stay as they are.
    Sondy->deleteRecord = [this](int r) { sondy.erase(sondy.begin() + r); };
    NavigatorSond = new RecordNavigator(Sondy, so);
    poloz(NavigatorSond, so->size(), 0.81, 0.2, 0.17, 0.15);

    QGroupBox* ta = panel(s1, QStringLiteral("Takty"), S, 0.01, 0.67, 0.98, 0.32, titulek);
    Takty = new RecordGrid(sloupceTaktu(), true, ta);
    poloz(Takty, ta->size(), 0.01, 0.2, 0.78, 0.75);
    napojTabulku(Takty, takty);
    // Probe "1" is within the range sestav allows even when there are no probes yet, because its
    // upper limit never falls below 1.
    Takty->insertRecord = [this] {
        RadekTaktu n;
        n.bunky = {QString(), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                   QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
        takty.push_back(n);
        return int(takty.size()) - 1;
    };
    Takty->deleteRecord = [this](int r) { takty.erase(takty.begin() + r); };
    NavigatorTaktu = new RecordNavigator(Takty, ta);
    poloz(NavigatorTaktu, ta->size(), 0.81, 0.2, 0.17, 0.15);

    // Second tab: start position and moves.
    QGroupBox* pp = panel(s2, QStringLiteral("Pohybové parametry"), S, 0.01, 0.01, 0.98, 0.98, titulek);
    const QSize M = pp->size();
    popisek(pp, QStringLiteral("Výchozí pozice"), M, 0.02, 0.08, pf);
    for (int i = 0; i < 9; ++i) {
        popisek(pp, QStringLiteral("Jednotka %1:").arg(i + 1), M, 0.05 + 0.1 * i, 0.12, pf);
        auto* e = new QLineEdit(pp);
        e->setMaxLength(10);
        e->setEnabled(false);
        poloz(e, M, 0.05 + 0.1 * i, 0.16, 0.09);
        VychoziPozice[size_t(i)] = e;
    }
    Pohyby = new RecordGrid({RecordColumn{QStringLiteral("Číslo pohybu"), 0.15},
                             RecordColumn{QStringLiteral("Nula"), 0.15},
                             RecordColumn{QStringLiteral("Souřadnice \"y\" (STEP)"), 0.2},
                             RecordColumn{QStringLiteral("Souřadnice \"x\" (TRIP)"), 0.2},
                             RecordColumn{QStringLiteral("Směr pohybu (TRIP DIRECTION)"), 0.25}},
                            false, pp);
    poloz(Pohyby, M, 0.01, 0.21, 0.98, 0.77);
    // The moves of the first record are shown. With no record the count is 0, and the cell
    // callback depends on that: it takes pohybyZaznam_[0] without a check of its own.
    Pohyby->table()->rows = [this] { return pohybyZaznam_.empty() ? 0 : int(pohybyZaznam_[0].move_parametres.size()); };
    Pohyby->table()->cell = [this](int r, int c) {
        const move_parametres_Record& m = pohybyZaznam_[0].move_parametres[size_t(r)];
        switch (c) {
            // Moves are numbered from 0, unlike the probes and takts, which are numbered from 1.
            case 0: return QString::number(r);
            case 1: return QString::number(m.zero);
            case 2: return QString::number(m.coordinate_y);
            case 3: return QString::number(m.coordinate_x);
            default: return QString::number(m.trip_direction);
        }
    };
    // The header's baseline must exist before oznacNaplneno: that call reaches sestav, which
    // indexes this list.
    naplnenaHlavicka_ = textyHlavicky();
    oznacNaplneno();
}

// Sets the controls only. The caller has to take the baseline with textyHlavicky afterwards,
// otherwise the values shown here would count as the user's changes.
void TStrankaTORV::naplnHlavicku(const PVP1Record& r) {
    CisloSkenu->setText(textPole(r.num_sken));
    Blok->setText(textPole(r.block));
    Cast->setText(textPole(r.part));
    // A date or time not given shows as an empty box, not as its separators between blanks.
    const QString den = castCasu(r.test_day), mesic = castCasu(r.test_month), rok = castCasu(r.test_year);
    // The parts are joined without padding, so " 5", "11" and "07" show as "5.11.07". When at
    // least one part is present both separators appear, and a missing part leaves an empty place
    // between them.
    Datum->setText(den.isEmpty() && mesic.isEmpty() && rok.isEmpty()
                       ? QString()
                       : den + QLatin1Char('.') + mesic + QLatin1Char('.') + rok);
    const QString hodina = castCasu(r.test_hour), minuta = castCasu(r.test_minute);
    Cas->setText(hodina.isEmpty() && minuta.isEmpty() ? QString() : hodina + QLatin1Char(':') + minuta);
    for (int i = 0; i < 5; ++i) Smena[size_t(i)]->setText(textPole(r.names_workshift[i]));
    MeritkoX->setText(meritkoPole(r.scale_x));
    MeritkoY->setText(meritkoPole(r.scale_y));
    setTextAsIs(Orientace, textPole(r.orientace));
    // A file's value is held as read while untouched, beyond the box's limits too.
    Radius->setHeldText(celePole(r.radius));
    Stena->setHeldText(celePole(r.thickness));
    Krok->setHeldText(celePole(r.step_length));
    ZERX->setHeldText(celePole(r.ZERX));
    ZERY->setHeldText(celePole(r.ZERY));
    // '3' gives index 2, the item "3". A character other than '1' to '9' selects nothing; sestav
    // then sees index -1 and leaves the record's byte alone.
    const int ux = r.num_moving_union_x[0] - '1', uy = r.num_moving_union_y[0] - '1';
    JednotkaX->setCurrentIndex(ux >= 0 && ux < 9 ? ux : -1);
    JednotkaY->setCurrentIndex(uy >= 0 && uy < 9 ? uy : -1);
    // Whatever is not "st" shows as "mm". The record still keeps its own two characters until the
    // user picks the other item.
    VelikostX->setCurrentIndex(std::memcmp(r.size_x, "st", 2) == 0 ? 1 : 0);
    VelikostY->setCurrentIndex(std::memcmp(r.size_y, "st", 2) == 0 ? 1 : 0);
}

// The order of this list is a contract: sestav asks for changes by index (0 is the scan number, 16
// the size for y, 17 to 21 the shifts) and sestavZaznam reads the orientation at 7. A new text
// belongs at the end, or all the later indexes must be moved.
QStringList TStrankaTORV::textyHlavicky() const {
    QStringList l{CisloSkenu->text(), Blok->text(),      Cast->text(),      Datum->text(),     Cas->text(),
                  MeritkoX->text(),   MeritkoY->text(),  Orientace->text(), Radius->text(),    Stena->text(),
                  Krok->text(),       ZERX->text(),      ZERY->text(),      JednotkaX->currentText(),
                  JednotkaY->currentText(), VelikostX->currentText(), VelikostY->currentText()};
    for (QLineEdit* e : Smena) l << e->text();
    return l;
}

void TStrankaTORV::obnovTabulky() {
    Sondy->refresh();
    Takty->refresh();
    Pohyby->refresh();
    NavigatorSond->updateButtons();
    NavigatorTaktu->updateButtons();
}

// Takes over the loaded data and rebuilds the whole page from it. The steps depend on each other:
// the header and the rows are filled first, then the baseline texts are taken, and last the
// baseline bytes, which are composed from both.
void TStrankaTORV::NaplnTORV() {
    // A further file replaces what the page showed.
    sondy.clear();
    takty.clear();
    zaznam_ = PVP1_Data;
    pohybyZaznam_ = DVP1_Data;
    jePD_ = TvorbaVPPD.Pohyby;
    zeSouboru_ = !zaznam_.empty();
    if (zeSouboru_) {
        const PVP1Record& r = zaznam_[0];
        naplnHlavicku(r);
        // The count comes from the file, so it is also held below the size of the array; a count
        // too high shows the rows that exist and does not read past the end.
        for (int n = 0; n < r.num_probe && n < kMaxPD1Probes; ++n) {
            const probes_parametres_Record& p = r.probes_parametres[n];
            RadekSondy row;
            row.zeSouboru = true;
            row.blok = p;
            // A blank gives 32 - 48 = -16 and so falls outside 1 to 3: the surface shows as empty.
            // The original character stays in row.blok and is written back unless the cell is
            // changed.
            const int smer = p.Smer[0] - '0', povrch = p.Povrch[0] - '0';
            row.bunky = {QString(),
                         cisloPole(p.Uhel),
                         cisloPole(p.xs),
                         cisloPole(p.ys),
                         cisloPole(p.c),
                         textSmeru(smer),
                         povrch >= 1 && povrch <= 3 ? kPovrchy[povrch] : QString(),
                         textPole(p.Vyrobnicislo),
                         textPole(p.Typ)};
            // The baseline of this row. sestav compares it with bunky cell by cell, so one edited
            // cell does not cause its neighbours to be reformatted.
            row.naplneno = row.bunky;
            sondy.push_back(row);
        }
        for (int n = 0; n < r.num_channels && n < kMaxPD1Channels; ++n) {
            const channels_parametres_Record& ch = r.channels_parametres[n];
            RadekTaktu row;
            row.zeSouboru = true;
            row.blok = ch;
            // Shown with one decimal in the user's form; the record keeps its own bytes.
            const auto delay = partext::parseReal(znaky(ch.Probe_Delay));
            row.bunky = {QString(),          cisloPole(ch.Sonda),  cisloPole(ch.DAC),
                         cisloPole(ch.Gain), cisloPole(ch.Uroven), cisloPole(ch.Zac_br),
                         cisloPole(ch.Delka_br),
                         delay ? zobrazCislo(*delay, 'f', 1) : znaky(ch.Probe_Delay).trimmed()};
            row.naplneno = row.bunky;
            takty.push_back(row);
        }
    }
    for (TFloatSpinEdit* e : ParametrySkenu) e->setValue(0);
    for (QLineEdit* e : VychoziPozice) e->clear();
    if (!pohybyZaznam_.empty()) {
        const DVP1Record& d = pohybyZaznam_[0];
        const auto& m = d.move_parametres;
        if (!m.empty()) {
            // The first move gives the start in both directions and the second the end along x.
            // These boxes are a display: sestav does not read them.
            ParametrySkenu[0]->setValue(m[0].coordinate_x);
            ParametrySkenu[2]->setValue(m[0].coordinate_y);
        }
        // Without a second move the end is the start.
        ParametrySkenu[1]->setValue(m.size() > 1 ? m[1].coordinate_x : (m.empty() ? 0 : m[0].coordinate_x));
        for (int i = 0; i < 9; ++i) VychoziPozice[size_t(i)]->setText(QString::number(d.start_position[size_t(i)]));
        // Two moves count as one step, so 10 moves show 5. Dividing by 2.0L keeps the half of an
        // odd count for Round to decide; an integer division would drop it beforehand.
        ParametrySkenu[4]->setValue(num::Round(m.size() / 2.0L));
    }
    if (zeSouboru_) {
        const auto krok = partext::parseReal(znaky(zaznam_[0].step_length));
        ParametrySkenu[3]->setValue(krok ? *krok : 0);
    }
    // Must follow the filling of the header and precede oznacNaplneno. With an older baseline, the
    // bytes would be composed as if the user had typed the new file's values.
    naplnenaHlavicka_ = textyHlavicky();
    obnovTabulky();
    oznacNaplneno();
}

// Composes the file's content from the current state without changing the page. It neither ends an
// open edit nor checks the orientation; zmeneno and sestavZaznam take care of those before they
// compose.
QByteArray TStrankaTORV::bajty() const { return vp1Bytes(sestav(), pohybyKZapisu()); }

// Remembers the present content as unchanged. When it cannot be composed, a null array is stored,
// which zmeneno tells apart from real content and answers with true.
void TStrankaTORV::oznacNaplneno() {
    try {
        naplnenoBajty_ = bajty();
    } catch (const ProgramError&) {
        naplnenoBajty_ = QByteArray();
    }
}

// Compares the composed bytes, not a flag set by typing, so a value changed and then typed back
// counts as no change.
bool TStrankaTORV::zmeneno() {
    // Finish an edit still open in a grid: its value counts.
    if (QWidget* f = focusWidget()) f->clearFocus();
    try {
        return naplnenoBajty_.isNull() || bajty() != naplnenoBajty_;
    } catch (const ProgramError&) {
        // A value typed that cannot be written was typed since.
        return true;
    }
}

// The checked way to the record, for which an empty orientation matters in three cases: a new
// record is refused, a file's letter deleted by the user is refused, and a field already blank in
// the file passes. It is not const, because ending the open edit writes the cell's text into the
// rows.
PVP1Record TStrankaTORV::sestavZaznam() {
    // Finish an edit still open in a grid.
    if (QWidget* f = focusWidget()) f->clearFocus();
    // A blank orientation reads back as "1" on the open road. A file's own blank stays
    // as it was; the user's empty box is refused.
    if (Orientace->text().isEmpty() && (zaznam_.empty() || !naplnenaHlavicka_[7].isEmpty()))
        throw RefusedError(QStringLiteral("Pole „Orientace“ je prázdné: zadejte orientaci skenu (písmeno nebo číslici)."));
    return sestav();
}

// Builds the record in a local copy, so a value refused halfway through leaves the page and
// zaznam_ as they were. Fields the page does not show keep what the file had.
PVP1Record TStrankaTORV::sestav() const {
    PVP1Record z;
    if (!zaznam_.empty()) {
        z = zaznam_[0];
    } else {
        // A new record starts as all blanks, the filler of its text fields. The two counts are
        // binary numbers, and a blank would make each of them 32, so they are set to 0 after the
        // fill.
        std::memset(&z, ' ', sizeof z);
        NaplnPopis(z);
        z.num_probe = z.num_channels = 0;
    }
    const QStringList ted = textyHlavicky();
    // Only what was changed since the page was filled (or built, for a new record).
    auto zmeneno = [&](int i) { return ted[i] != naplnenaHlavicka_[i]; };
    if (zmeneno(0)) vp1pole::text(z.num_sken, 4, CisloSkenu->text(), QStringLiteral("Číslo skenu"));
    if (zmeneno(1)) vp1pole::text(z.block, 10, Blok->text(), QStringLiteral("Blok"));
    if (zmeneno(2)) vp1pole::text(z.part, 13, Cast->text(), QStringLiteral("Část"));
    // An emptied date is written as blanks, the form naplnHlavicku shows as an empty box again.
    // The width 2 is written out because f is a plain pointer here and sizeof would give the
    // pointer's size.
    if (zmeneno(3) && Datum->text().trimmed().isEmpty()) {
        for (char* f : {z.test_day, z.test_month, z.test_year}) std::memset(f, ' ', 2);
    } else if (zmeneno(3)) {
        // The number of parts is checked before they are indexed, whatever the box let through.
        // The parts then go into three separate fields of two characters.
        const QStringList d = Datum->text().split(QLatin1Char('.'));
        if (d.size() != 3) throw RefusedError(QStringLiteral("Datum „%1“ má tvar den.měsíc.rok (dd.mm.rr).").arg(Datum->text()));
        vp1pole::cislo(z.test_day, 2, d[0].trimmed(), QStringLiteral("Datum"));
        vp1pole::cislo(z.test_month, 2, d[1].trimmed(), QStringLiteral("Datum"));
        vp1pole::cislo(z.test_year, 2, d[2].trimmed(), QStringLiteral("Datum"));
    }
    if (zmeneno(4) && Cas->text().trimmed().isEmpty()) {
        for (char* f : {z.test_hour, z.test_minute}) std::memset(f, ' ', 2);
    } else if (zmeneno(4)) {
        const QStringList c = Cas->text().split(QLatin1Char(':'));
        if (c.size() != 2) throw RefusedError(QStringLiteral("Čas „%1“ má tvar hodina:minuta (hh:mm).").arg(Cas->text()));
        vp1pole::cislo(z.test_hour, 2, c[0].trimmed(), QStringLiteral("Čas"));
        vp1pole::cislo(z.test_minute, 2, c[1].trimmed(), QStringLiteral("Čas"));
    }
    // Writes the digits from the left and turns the filling blanks into zeros: "25" becomes
    // "25000000", which still means 0,25. isDigit also accepts digits of other scripts, hence the
    // second test on the character's code.
    auto meritko = [&](char* f, QLineEdit* e) {
        const QString t = e->text().trimmed();
        for (QChar ch : t)
            if (!ch.isDigit() || ch.unicode() > 127)
                throw RefusedError(QStringLiteral("Měřítko „%1“ smí obsahovat jen číslice za „0,“.").arg(t));
        vp1pole::text(f, 8, t, QStringLiteral("Měřítko"));
        for (int i = 0; i < 8; ++i)
            if (f[i] == ' ') f[i] = '0';
    };
    if (zmeneno(5)) meritko(z.scale_x, MeritkoX);
    if (zmeneno(6)) meritko(z.scale_y, MeritkoY);
    if (zmeneno(7)) vp1pole::text(z.orientace, 1, Orientace->text(), QStringLiteral("Orientace"));
    if (zmeneno(8)) vp1pole::cele(z.radius, 4, vRozsahu(Radius->text(), QStringLiteral("Rádius"), 0, 9999), QStringLiteral("Rádius"));
    if (zmeneno(9)) vp1pole::cele(z.thickness, 3, vRozsahu(Stena->text(), QStringLiteral("Stěna"), 0, 999), QStringLiteral("Stěna"));
    if (zmeneno(10)) vp1pole::cele(z.step_length, 2, vRozsahu(Krok->text(), QStringLiteral("Krok"), 0, 99), QStringLiteral("Krok"));
    // The field has six characters, just enough for the longest value allowed, "-40000".
    if (zmeneno(11)) vp1pole::cele(z.ZERX, 6, vRozsahu(ZERX->text(), QStringLiteral("ZERX"), -40000, 40000), QStringLiteral("ZERX"));
    if (zmeneno(12)) vp1pole::cele(z.ZERY, 6, vRozsahu(ZERY->text(), QStringLiteral("ZERY"), -40000, 40000), QStringLiteral("ZERY"));
    if (zmeneno(13) && JednotkaX->currentIndex() >= 0) z.num_moving_union_x[0] = char('1' + JednotkaX->currentIndex());
    if (zmeneno(14) && JednotkaY->currentIndex() >= 0) z.num_moving_union_y[0] = char('1' + JednotkaY->currentIndex());
    if (zmeneno(15)) std::memcpy(z.size_x, VelikostX->currentIndex() == 1 ? "st" : "mm", 2);
    if (zmeneno(16)) std::memcpy(z.size_y, VelikostY->currentIndex() == 1 ? "st" : "mm", 2);
    for (int i = 0; i < 5; ++i)
        if (zmeneno(17 + i)) vp1pole::text(z.names_workshift[i], 10, Smena[size_t(i)]->text(), QStringLiteral("Směna"));

    // Stands before the loops because they write into arrays of fixed size, and before the sizes
    // are narrowed to uint8_t below.
    if (sondy.size() > size_t(kMaxPD1Probes) || takty.size() > size_t(kMaxPD1Channels))
        throw RefusedError(QStringLiteral("Soubor parametrů smí mít nejvýše %1 sond a %2 taktů.").arg(kMaxPD1Probes).arg(kMaxPD1Channels));
    // The separators belong to the file format and do not follow the user's locale: Probe_Delay is
    // written with a comma, the other real numbers of the probes and takts with a point.
    const QLatin1Char tecka('.'), carka(',');
    for (size_t n = 0; n < sondy.size(); ++n) {
        const RadekSondy& s = sondy[n];
        // A row from the file starts from its own bytes; a new row starts from blanks, since its
        // blok holds nothing read.
        probes_parametres_Record b = s.blok;
        if (!s.zeSouboru) std::memset(&b, ' ', sizeof b);
        // In a new row every cell counts as changed. The order of the test matters: naplneno is
        // filled for rows from the file, so it may be read only after zeSouboru is known to be
        // true.
        auto zm = [&](int c) { return !s.zeSouboru || s.bunky[size_t(c)] != s.naplneno[size_t(c)]; };
        const QString radek = QStringLiteral("sonda %1, ").arg(n + 1);
        if (zm(1)) vp1pole::realne(b.Uhel, 3, cislo(s.bunky[1], radek + QStringLiteral("Úhel")), 1, tecka, radek + QStringLiteral("Úhel"));
        if (zm(2)) vp1pole::realne(b.xs, 4, cislo(s.bunky[2], radek + QStringLiteral("xs")), 1, tecka, radek + QStringLiteral("xs"));
        if (zm(3)) vp1pole::realne(b.ys, 4, cislo(s.bunky[3], radek + QStringLiteral("ys")), 1, tecka, radek + QStringLiteral("ys"));
        if (zm(4)) vp1pole::realne(b.c, 4, cislo(s.bunky[4], radek + QStringLiteral("c")), 1, tecka, radek + QStringLiteral("c"));
        if (zm(5)) b.Smer[0] = char('0' + kodSmeru(s.bunky[5]));
        // A text not in the list gives -1, which is raised to 0 and stored as '0', the same as the
        // empty item. The template argument is needed because both sides of max must have one
        // type.
        if (zm(6)) b.Povrch[0] = char('0' + std::max<qsizetype>(0, kPovrchy.indexOf(s.bunky[6])));
        if (zm(7)) vp1pole::text(b.Vyrobnicislo, 10, s.bunky[7], radek + QStringLiteral("Výrobní č."));
        if (zm(8)) vp1pole::text(b.Typ, 3, s.bunky[8], radek + QStringLiteral("Typ"));
        z.probes_parametres[n] = b;
    }
    for (size_t n = 0; n < takty.size(); ++n) {
        const RadekTaktu& t = takty[n];
        channels_parametres_Record b = t.blok;
        if (!t.zeSouboru) std::memset(&b, ' ', sizeof b);
        auto zm = [&](int c) { return !t.zeSouboru || t.bunky[size_t(c)] != t.naplneno[size_t(c)]; };
        const QString radek = QStringLiteral("takt %1, ").arg(n + 1);
        // A changed probe number must name an existing probe: with 3 probes, 4 is refused. Without
        // probes the range is 1 to 1, so the first takt can be entered before the first probe.
        if (zm(1)) vp1pole::cele(b.Sonda, 2, vRozsahu(t.bunky[1], radek + QStringLiteral("Sonda"), 1, double(std::max<size_t>(1, sondy.size()))), radek + QStringLiteral("Sonda"));
        if (zm(2)) vp1pole::cele(b.DAC, 2, cislo(t.bunky[2], radek + QStringLiteral("DAC")), radek + QStringLiteral("DAC"));
        if (zm(3)) vp1pole::realne(b.Gain, 4, cislo(t.bunky[3], radek + QStringLiteral("Gain")), 1, tecka, radek + QStringLiteral("Gain"));
        if (zm(4)) vp1pole::cele(b.Uroven, 3, cislo(t.bunky[4], radek + QStringLiteral("Úroveň")), radek + QStringLiteral("Úroveň"));
        if (zm(5)) vp1pole::cele(b.Zac_br, 3, cislo(t.bunky[5], radek + QStringLiteral("Zač. br.")), radek + QStringLiteral("Zač. br."));
        if (zm(6)) vp1pole::cele(b.Delka_br, 3, cislo(t.bunky[6], radek + QStringLiteral("Délka br.")), radek + QStringLiteral("Délka br."));
        if (zm(7)) vp1pole::realne(b.Probe_Delay, 4, cislo(t.bunky[7], radek + QStringLiteral("Probe Delay")), 1, carka, radek + QStringLiteral("Probe Delay"));
        z.channels_parametres[n] = b;
    }
    // The counts decide how many slots are valid. After a row is deleted, the slots beyond the
    // count still hold the bytes of the record that was read: with 5 probes cut to 4, the fifth
    // slot is left as it was.
    z.num_probe = uint8_t(sondy.size());
    z.num_channels = uint8_t(takty.size());
    return z;
}

// The leading :: is needed: inside the class the bare name finds this method, which takes no
// arguments, and the call would not compile.
const DVP1Record* TStrankaTORV::pohybyKZapisu() const { return ::pohybyKZapisu(jePD_, pohybyZaznam_); }
