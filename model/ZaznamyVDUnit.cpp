/*
 * Converts a results record into a flat list of grid rows and back, and formats the rows' values
 * as text and as a CSV export. naplnZaznamyVD() gives one row per indication, or one per takt in
 * the states without indications, and ulozZaznamyVD() regroups the rows into scans and takts. The
 * way back relies on the identity fields (VD_P_...), because the visible scan and takt fields are
 * filled only where a scan or takt begins. kPole gives a field's kind, which decides its rounding
 * and text; kCislaIndikace pairs number fields with record members for both directions.
 */
#include "ZaznamyVDUnit.h"

#include <QList>
#include <utility>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "binary_io.h"
#include "cp1250.h"
#include "errors.h"
#include "number_format.h"
#include "numeric.h"

namespace {

// The position in this table is the field's number: poleVD() indexes it by the VD_ value. A row
// moved here without the constants would give other fields its kind, and with it the wrong
// rounding and text.
const std::array<PoleZaznamuVD, kPoliZaznamu> kPole = {{
    {"Sken", DruhPole::Text, 10},
    {"Takt", DruhPole::Cele, 0},
    {"Sonda", DruhPole::Text, 10},
    {"Směr", DruhPole::Text, 10},
    {"Ax", DruhPole::Mm, 0},
    {"Ay", DruhPole::Mm, 0},
    {"Az", DruhPole::Mm, 0},
    {"Ap", DruhPole::Mm, 0},
    {"An", DruhPole::Desetinne, 0},
    {"Dn", DruhPole::Desetinne, 0},
    {"dx", DruhPole::Mm, 0},
    {"dy", DruhPole::Mm, 0},
    {"dz", DruhPole::Mm, 0},
    {"Poznámka", DruhPole::Text, 1000},
    {"P_Sken", DruhPole::Text, 10},
    {"P_Takt", DruhPole::Cele, 0},
    {"P_Sonda", DruhPole::Text, 10},
    {"P_Směr", DruhPole::Text, 10},
    {"P_Stav", DruhPole::Cele, 0},
    {"NAME_MP", DruhPole::Text, 100},
    {"NAME_VM", DruhPole::Text, 100},
    {"NAME_PD", DruhPole::Text, 100},
    {"NAME_GD", DruhPole::Text, 100},
    {"IMAGE_JE", DruhPole::Logicke, 0},
    {"IMAGE_DA", DruhPole::Cele, 0},
    {"X1", DruhPole::Mm, 0},
    {"X2", DruhPole::Mm, 0},
    {"Y1", DruhPole::Mm, 0},
    {"Y2", DruhPole::Mm, 0},
    {"Z1", DruhPole::Mm, 0},
    {"Z2", DruhPole::Mm, 0},
    {"CH_Note", DruhPole::Text, 1000},
}};

// The number fields of an indication and the row fields that hold them.
const std::pair<int, float Indik_Chanel_VD_Rec::*> kCislaIndikace[] = {
    {VD_Ax, &Indik_Chanel_VD_Rec::Ax}, {VD_Ay, &Indik_Chanel_VD_Rec::Ay}, {VD_Az, &Indik_Chanel_VD_Rec::Az},
    {VD_Ap, &Indik_Chanel_VD_Rec::Ap}, {VD_An, &Indik_Chanel_VD_Rec::Ad}, {VD_Dn, &Indik_Chanel_VD_Rec::Dn},
    {VD_dx, &Indik_Chanel_VD_Rec::dx}, {VD_dy, &Indik_Chanel_VD_Rec::dy}, {VD_dz, &Indik_Chanel_VD_Rec::dz},
    {VD_X1, &Indik_Chanel_VD_Rec::x1}, {VD_X2, &Indik_Chanel_VD_Rec::x2}, {VD_Y1, &Indik_Chanel_VD_Rec::y1},
    {VD_Y2, &Indik_Chanel_VD_Rec::y2}, {VD_Z1, &Indik_Chanel_VD_Rec::z1}, {VD_Z2, &Indik_Chanel_VD_Rec::z2},
};

// These fields go only on the scan's first row. They are set even when the texts are empty, and a
// QVariant holding an empty string is still valid, which is how ulozZaznamyVD() finds the start of
// a scan without a name.
void polePrvnihoRadkuSkenu(ZaznamVD& z, const ListOfScan_Rec& s) {
    z[VD_Sken] = s.Scan;
    z[VD_NAME_MP] = s.NAME_MP;
    z[VD_NAME_VM] = s.NAME_VM;
    z[VD_NAME_PD] = s.NAME_PD;
    z[VD_NAME_GD] = s.NAME_GD;
}

void polePrvnihoRadkuTaktu(ZaznamVD& z, const Chanel_Work_Rec& t) {
    z[VD_Takt] = int(t.channel);
    z[VD_Sonda] = t.Angle;
    z[VD_Smer] = t.probe_direction;
}

// Unlike the visible fields, these are repeated on each row of the takt, so a row can be assigned
// without looking at the ones above it.
void poleIdentity(ZaznamVD& z, const ListOfScan_Rec& s, const Chanel_Work_Rec& t) {
    z[VD_P_Sken] = s.Scan;
    z[VD_P_Takt] = int(t.channel);
    z[VD_P_Sonda] = t.Angle;
    z[VD_P_Smer] = t.probe_direction;
}

// A field that was not set converts to 0.
float naFloat(const QVariant& v) { return float(v.toDouble()); }

uint16_t pocet16(size_t n, const char* co) {
    // The counts are stored in 16 bits; without this check 65536 would be stored as 0.
    if (n > 65535)
        throw RefusedError(QStringLiteral("Výsledky nelze uložit: %1 (%2) je víc, než soubor výsledků pojme (65535).")
                               .arg(QString::fromUtf8(co))
                               .arg(n));
    return uint16_t(n);
}

Indik_Chanel_VD_Rec indikaceZRadku(const ZaznamVD& z) {
    Indik_Chanel_VD_Rec a;
    // The same pairs fill the row in naplnZaznamyVD(), so a number field added there is carried
    // both ways. The row's VD_An is held in the member Ad.
    for (const auto& [pole, clen] : kCislaIndikace) a.*clen = naFloat(z[size_t(pole)]);
    a.Note = z[VD_Poznamka].toString();
    a.Image = z[VD_IMAGE_JE].toBool();
    a.Data_Image = uint16_t(std::clamp(z[VD_IMAGE_DA].toInt(), 0, 65535));
    return a;
}

// A scan made from its row: the name and the file names the row carries.
ListOfScan_Rec novySken(const ZaznamVD& z) {
    ListOfScan_Rec s;
    // The name comes from the identity field, because VD_Sken is blank on rows that do not begin a
    // scan.
    s.Scan = z[VD_P_Sken].toString();
    s.NAME_MP = z[VD_NAME_MP].toString();
    s.NAME_VM = z[VD_NAME_VM].toString();
    s.NAME_PD = z[VD_NAME_PD].toString();
    s.NAME_GD = z[VD_NAME_GD].toString();
    return s;
}

// A takt made from its row, with the row's indication when it is in state 4. Such a takt
// keeps its own note from the field the grid does not show.
Chanel_Work_Rec novyTakt(const ZaznamVD& z) {
    const int stav = stavZaznamu(z);
    Chanel_Work_Rec t;
    t.Stav = uint8_t(std::clamp(stav, 0, 255));
    t.channel = z[VD_P_Takt].toInt();
    t.Angle = z[VD_P_Sonda].toString();
    t.probe_direction = z[VD_P_Smer].toString();
    // In state 4 the visible note belongs to the indication, so the takt's own note travels in
    // VD_PoznamkaTaktu. In the other states the visible note is the takt's.
    t.CH_Note = stav == kStavHodnoceno ? z[VD_PoznamkaTaktu].toString() : z[VD_Poznamka].toString();
    if (stav == kStavHodnoceno) t.Indik_Chanel.push_back(indikaceZRadku(z));
    return t;
}

// A field of the text export: quoted when it holds the separator, a quote or a line break.
QString poleCSV(const QString& s) {
    if (!s.contains(QLatin1Char(';')) && !s.contains(QLatin1Char('"')) && !s.contains(QLatin1Char('\r')) &&
        !s.contains(QLatin1Char('\n')))
        return s;
    // Quotes inside are doubled before the outer ones are added: a;"b" becomes "a;""b""".
    QString q = s;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

}  // namespace

// A number outside the table throws std::out_of_range instead of reading past its end.
const PoleZaznamuVD& poleVD(int pole) { return kPole.at(size_t(pole)); }

QString textStavu(int stav) {
    switch (stav) {
        case kStavBezZaznamu: return QStringLiteral("BEZ ZÁZNAMU");
        case kStavNehodnoceno: return QStringLiteral("NEHODNOCENO");
        case kStavBezIndikaci: return QStringLiteral("BEZ INDIKACÍ");
        case kStavHodnoceno: return QStringLiteral("HODNOCENO");
        default: return QString();
    }
}

int stavZaznamu(const ZaznamVD& z) { return z[VD_P_Stav].toInt(); }

std::vector<ZaznamVD> naplnZaznamyVD(const PVDRecord& v) {
    std::vector<ZaznamVD> out;
    const Work_Data_Rec& wd = v.Offset2;
    // The stored count and the list's real length may differ; the smaller one bounds the loop.
    // Takts and indications are bounded the same way below.
    const size_t skenu = std::min<size_t>(wd.NON_Scan, wd.ListOfScan.size());
    for (size_t i = 0; i < skenu; ++i) {
        const ListOfScan_Rec& s = wd.ListOfScan[i];
        // Set until a row has carried the scan's names. Separators and takts that give no row
        // leave it set, so the names move on to the next takt that does.
        bool prvni = true;
        const size_t taktu = std::min<size_t>(s.NON_Chanel_Work, s.Chanel_Work.size());
        for (size_t j = 0; j < taktu; ++j) {
            const Chanel_Work_Rec& t = s.Chanel_Work[j];
            switch (t.Stav) {
                // A separator row has nothing but its state set, and its other fields stay
                // invalid, so textPole() shows them blank.
                case kStavOddelovac: {
                    ZaznamVD z;
                    z[VD_P_Stav] = 0;
                    out.push_back(std::move(z));
                    break;
                }
                case kStavBezZaznamu:
                case kStavNehodnoceno:
                case kStavBezIndikaci: {
                    ZaznamVD z;
                    if (prvni) {
                        prvni = false;
                        polePrvnihoRadkuSkenu(z, s);
                    }
                    polePrvnihoRadkuTaktu(z, t);
                    z[VD_Poznamka] = t.CH_Note;
                    poleIdentity(z, s, t);
                    // A takt in this state shows 0 in Ay, while the two states above leave the
                    // field blank.
                    if (t.Stav == kStavBezIndikaci) z[VD_Ay] = 0.0;
                    z[VD_P_Stav] = int(t.Stav);
                    out.push_back(std::move(z));
                    break;
                }
                case kStavHodnoceno: {
                    // With no indications held, the loop gives no row for the takt.
                    const size_t n = std::min<size_t>(t.NON_Indik_Chanel, t.Indik_Chanel.size());
                    for (size_t k = 0; k < n; ++k) {
                        const Indik_Chanel_VD_Rec& a = t.Indik_Chanel[k];
                        ZaznamVD z;
                        // Only the first indication's row shows the scan, the takt and the probe.
                        // The takt's hidden note is placed on it as well, since novyTakt() builds
                        // the takt from that row.
                        if (k == 0) {
                            if (prvni) {
                                prvni = false;
                                polePrvnihoRadkuSkenu(z, s);
                            }
                            polePrvnihoRadkuTaktu(z, t);
                            z[VD_PoznamkaTaktu] = t.CH_Note;
                        }
                        for (const auto& [pole, clen] : kCislaIndikace)
                            z[size_t(pole)] = hodnotaPoleVD(pole, double(a.*clen));
                        z[VD_Poznamka] = a.Note;
                        z[VD_IMAGE_JE] = a.Image;
                        z[VD_IMAGE_DA] = int(a.Data_Image);
                        poleIdentity(z, s, t);
                        z[VD_P_Stav] = kStavHodnoceno;
                        out.push_back(std::move(z));
                    }
                    break;
                }
                // A takt in a state not listed above gives no row.
                default: break;
            }
        }
    }
    return out;
}

// The rows are gathered into a new list, and the record is replaced only at the end, so a refused
// count leaves it as it was. Three rows with P_Sken "A" and P_Takt 1, 1 and 2, all in state 4,
// give one scan with two takts, the first holding two indications.
void ulozZaznamyVD(const std::vector<ZaznamVD>& zaznamy, PVDRecord& v) {
    std::vector<ListOfScan_Rec> skeny;
    // The scan without a name being rebuilt and its last takt (indexes, the lists grow).
    constexpr size_t kZadny = size_t(-1);
    size_t bezJmena = kZadny, taktBezJmena = kZadny;
    for (const ZaznamVD& z : zaznamy) {
        const int stav = stavZaznamu(z);
        if (stav == kStavOddelovac) {
            ListOfScan_Rec o;
            // A separator is kept as a scan without a name that holds one default takt.
            o.Chanel_Work.resize(1);
            skeny.push_back(std::move(o));
            // The separator closes the scan being rebuilt, so the next row without a name starts a
            // new one.
            bezJmena = taktBezJmena = kZadny;
            continue;
        }
        const QString jmeno = z[VD_P_Sken].toString();
        const int channel = z[VD_P_Takt].toInt();
        if (jmeno.isEmpty()) {
            // A scan without a name cannot be told from the separators by its name, so its
            // rows stay together by their order: the scan starts at its first row (or after
            // a separator or another scan's row), a takt at its first row.
            if (bezJmena == kZadny || z[VD_Sken].isValid()) {
                skeny.push_back(novySken(z));
                bezJmena = skeny.size() - 1;
                taktBezJmena = kZadny;
            }
            // The reference is taken after the possible push_back above, which may move the scans
            // to other memory.
            ListOfScan_Rec& s = skeny[bezJmena];
            const Chanel_Work_Rec* t = taktBezJmena == kZadny ? nullptr : &s.Chanel_Work[taktBezJmena];
            // A row joins the takt before it only when both are in state 4, the takt number is the
            // same and the row does not begin a takt itself. Anything else makes a new takt, so
            // two takts with equal numbers stay apart.
            if (!t || z[VD_Takt].isValid() || stav != kStavHodnoceno || t->Stav != kStavHodnoceno ||
                channel != t->channel) {
                s.Chanel_Work.push_back(novyTakt(z));
                taktBezJmena = s.Chanel_Work.size() - 1;
            } else {
                s.Chanel_Work[taktBezJmena].Indik_Chanel.push_back(indikaceZRadku(z));
            }
            continue;
        }
        // A named row ends the scan without a name, even if more rows without a name follow.
        bezJmena = taktBezJmena = kZadny;
        // A named row joins its scan by name and its takt by number, wherever they stand.
        bool skenNalezen = false, taktNalezen = false;
        for (ListOfScan_Rec& s : skeny) {
            // Scans without a name, separators among them, cannot match here, since `jmeno` is not
            // empty at this point.
            if (s.Scan != jmeno) continue;
            skenNalezen = true;
            for (Chanel_Work_Rec& t : s.Chanel_Work) {
                if (t.channel != channel) continue;
                taktNalezen = true;
                // A further row of a takt that is not in state 4 only replaces the takt's note.
                // For a takt in state 4 another state-4 row adds an indication, and a row in
                // another state changes nothing.
                if (t.Stav != kStavHodnoceno)
                    t.CH_Note = z[VD_Poznamka].toString();
                else if (stav == kStavHodnoceno)
                    t.Indik_Chanel.push_back(indikaceZRadku(z));
            }
            if (!taktNalezen) {
                // The takt is added after the loop over the same list has ended, since adding to
                // it inside would invalidate the loop's iterators.
                s.Chanel_Work.push_back(novyTakt(z));
                taktNalezen = true;
            }
        }
        if (!skenNalezen) {
            skeny.push_back(novySken(z));
            // The new scan begins with the takt of the row that caused it, so a scan is not left
            // without takts.
            skeny.back().Chanel_Work.push_back(novyTakt(z));
        }
    }
    // Counts are checked before the record changes.
    for (ListOfScan_Rec& s : skeny) {
        s.NON_Chanel_Work = pocet16(s.Chanel_Work.size(), "počet taktů skenu");
        for (Chanel_Work_Rec& t : s.Chanel_Work)
            t.NON_Indik_Chanel = pocet16(t.Indik_Chanel.size(), "počet indikací taktu");
    }
    const uint16_t n = pocet16(skeny.size(), "počet skenů");
    v.Offset2.ListOfScan = std::move(skeny);
    v.Offset2.NON_Scan = n;
}

PVDRecord novyVD(double datum) {
    PVDRecord v;
    v.Offset0.date_time_zaloz = datum;
    // A new record starts with its two dates equal.
    v.Offset0.date_time_uloz = datum;
    return v;
}

void zrusOdkazyNaObrazy(std::vector<ZaznamVD>& zaznamy) {
    // Only rows that carry image fields are reset. The others keep them invalid, so their text
    // stays blank instead of turning into "False" and "0".
    for (ZaznamVD& z : zaznamy)
        if (z[VD_IMAGE_JE].isValid()) {
            z[VD_IMAGE_JE] = false;
            z[VD_IMAGE_DA] = 0;
        }
}

double naJednoDesetinne(double v) {
    // Such a number has no decimals to round, and its text would not fit.
    if (!std::isfinite(v) || std::fabs(v) >= 1e15) return v;
    return num::zaokrouhliJakoPrintf(v, 1);
}

// This is the rounding a value gets when it enters a row. For millimetres the added 0.0 turns a
// negative zero into a plain one, so -0.3 becomes 0 and not -0. A value that is not finite goes
// through the 32-bit rounding instead.
double hodnotaPoleVD(int pole, double v) {
    switch (poleVD(pole).druh) {
        // A whole value beyond 32 bits (a single-precision field holds whole numbers only
        // there) stays as it is: a save writes what the row shows.
        case DruhPole::Mm: return std::isfinite(v) ? double(num::roundEven(v)) + 0.0 : double(num::Round<int32_t>(v));
        case DruhPole::Desetinne: return naJednoDesetinne(v);
        default: return v;
    }
}

QString textPole(const ZaznamVD& z, int pole, const QString& oddelovac) {
    const QVariant& v = z.at(size_t(pole));
    // A field that was not set is blank, which keeps it apart from a measured 0.
    if (!v.isValid()) return QString();
    switch (poleVD(pole).druh) {
        case DruhPole::Text: return v.toString();
        case DruhPole::Cele: return QString::number(v.toLongLong());
        case DruhPole::Mm: {
            // The value is rounded here as well, because a row may hold a number that did not come
            // through hodnotaPoleVD().
            const double d = v.toDouble();
            // Beyond 64 bits the whole number itself, as the file keeps it.
            if (std::isfinite(d) && std::fabs(d) >= 9.2e18) return QString::number(d, 'f', 0);
            return QString::number(num::Round<int64_t>(d));
        }
        case DruhPole::Desetinne: {
            const double d = naJednoDesetinne(v.toDouble());
            // Infinity and NaN keep their own text and skip the trimming below.
            if (!std::isfinite(d)) return QString::number(d);
            QString s = QString::asprintf("%.1f", d);
            // 12.0 becomes "12" and 12.5 stays. A small negative value printed as "-0.0" is first
            // cut to "-0" and then loses its sign. The separator is exchanged last, because the
            // trimming looks for the point.
            if (s.endsWith(QStringLiteral(".0"))) s.chop(2);
            if (s == QStringLiteral("-0")) s = QStringLiteral("0");
            return s.replace(QLatin1Char('.'), oddelovac);
        }
        case DruhPole::Logicke: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    }
    return QString();
}

QByteArray csvZaznamuVD(const std::vector<ZaznamVD>& zaznamy) {
    // The order here is the order of the export's columns. Ap, the identity fields and the image
    // fields are left out.
    static constexpr int kSloupce[] = {VD_Sken, VD_Takt, VD_Sonda, VD_Smer, VD_Ax, VD_Ay,      VD_Az,
                                       VD_An,   VD_Dn,   VD_dx,    VD_dy,   VD_dz, VD_Poznamka};
    QString text;
    for (const ZaznamVD& z : zaznamy) {
        // The separator follows each field, the last one too, with a space on both sides. A
        // separator row has no values, so its line consists of the thirteen separators alone.
        for (int p : kSloupce) text += poleCSV(textPole(z, p)) + QStringLiteral(" ; ");
        text += QStringLiteral("\r\n");
    }
    // The text is built in Unicode and converted once at the end, so the quoting works on
    // characters and not on code page bytes.
    return cp1250::encode(text);
}

void exportujCSV(const std::vector<ZaznamVD>& zaznamy, const QString& path) {
    // The whole export is encoded before the save begins, so an exception while it is being built
    // leaves an existing file untouched.
    saveFileAtomically(path, csvZaznamuVD(zaznamy));
}
