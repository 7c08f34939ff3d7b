/*
 * Turns the editor's tables into two XML documents, one of all scans and one of a single scan's
 * takts, and saves them over the file that was read. Control runs from the ZapisujVP2Xml() and
 * ZapisujTaktyXml() forms to pvzXml() and taktyXml(), which build the whole document in memory,
 * and then to ulozPrecteny(). What the checks refuse throws while the document is being built, so
 * the file is not touched. Both documents share the takt() element writer and differ there in the
 * attribute's name and the decimal separator.
 */
#include "ZapisujPD2XmlUnit.h"

#include <QDate>
#include <QTime>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cmath>
#include <optional>

#include "CtePDUnit.h"
#include "TabulkyPVZUnit.h"
#include "TvorbaVPPDUnit.h"
#include "binary_io.h"
#include "errors.h"
#include "number_format.h"
#include "ole_date.h"
#include "parameter_text.h"
#include "stale_copy.h"

namespace {

// The takt file's reals carry the decimal comma (see docs/decisions.md).
const QChar kCarkaTaktu = QLatin1Char(',');
const QChar kTeckaPVZ = QLatin1Char('.');

}  // namespace

// The time of day is cut off by the floor before the conversion, so 45000.75 gives the same text
// as 45000.
QString textDataPVZ(double d) {
    // Zero is the value of a date that was never given.
    if (d == 0 || !std::isfinite(d)) return QString();
    return ole::toDateTime(std::floor(d)).date().toString(QStringLiteral("dd.MM.yyyy"));
}

// Only the fraction of the day counts: 45000.5 gives "12:00:00". Zero is a real time here,
// midnight, and is written as "0:00:00", unlike the zero date.
QString textCasuPVZ(double t) {
    if (!std::isfinite(t)) return QString();
    const double frac = t - std::floor(t);
    long long ms = std::llround(frac * 86400000.0);
    // A fraction just short of 1 can round up to the full 86400000 ms, which is no valid QTime and
    // would give an empty text; one millisecond less keeps it at 23:59:59.
    if (ms >= 86400000) ms = 86400000 - 1;
    return QTime::fromMSecsSinceStartOfDay(int(ms)).toString(QStringLiteral("H:mm:ss"));
}

namespace {

void hodnota(QXmlStreamWriter& w, const char* jmeno, const QString& text) {
    w.writeTextElement(QString::fromLatin1(jmeno), text);
}

// The element is the same in both documents except for its attribute's name and the separator,
// which the caller passes. A real that was not given still gets its element, left empty, so it
// stays distinct from a zero.
void takt(QXmlStreamWriter& w, const Takty_PVZ_Rec& t, const char* atribut, QChar oddelovac) {
    auto realny = [&](const char* jmeno, const std::optional<float>& v) {
        hodnota(w, jmeno, v ? textRealuXml(*v, oddelovac) : QString());
    };
    w.writeStartElement(QStringLiteral("takt"));
    w.writeAttribute(QString::fromLatin1(atribut), t.TA_ID);
    hodnota(w, "probe_ID", t.TA_Sonda);
    realny("angle", t.TA_Uhel);
    realny("offset_x", t.TA_Offset_x);
    realny("offset_y", t.TA_Offset_y);
    realny("material_velocity", t.TA_Rychlost);
    hodnota(w, "probe_direction", QString::number(kodSmeru(t.TA_Smer)));
    hodnota(w, "probe_surface", QString::number(kodPovrchu(t.TA_Povrch)));
    w.writeEndElement();
}

std::vector<size_t> taktySkenu(const TabulkyPVZ& t, uint16_t sken, const QString& popis) {
    // The indexes point into the table of all takts, not into the scan, so callers use them with
    // t.Takty directly.
    std::vector<size_t> r = radkyTaktu(t, sken);
    if (r.size() > size_t(kMaxPD1Channels))
        throw FileFormatError(QStringLiteral("Sken %1 má %2 taktů; soubor parametrů smí mít nejvýše %3 taktů.")
                                  .arg(popis)
                                  .arg(r.size())
                                  .arg(kMaxPD1Channels));
    return r;
}

// The takt file's reader skips a takt without a probe number: such a takt would be
// written and lost, so the file is not written.
void proverTaktSouboru(const Takty_PVZ_Rec& t, size_t radek) {
    if (!t.TA_Sonda.isEmpty()) return;
    const QString ktery = t.TA_ID.isEmpty() ? QStringLiteral("na řádku %1 (bez „Číslo“)").arg(radek + 1)
                                            : QStringLiteral("„Číslo“ %1").arg(t.TA_ID);
    throw RefusedError(QStringLiteral("Takty nelze uložit: takt %1 nemá vyplněné pole „Výrobní č.“ a ze souboru taktů "
                                      "by se nenačetl. Vyplňte u něj „Výrobní č.“.")
                           .arg(ktery));
}

// The stream writer ends the document with a line end; the files have none.
QByteArray bezKonceRadku(QByteArray b) {
    while (b.endsWith('\n')) b.chop(1);
    return b;
}

}  // namespace

namespace {

// The general format of printf's "%.<p>g" with the files' exponent ("E7", "E-6": no
// plus sign, no leading zeros), from the digits and the exponent of the first digit.
QString obecnyTvar(const num::Cifry& c) {
    // Digits "12345678" with exponent 4 give "12345.678"; with exponent 9 they give "1.2345678E9".
    // The plain form reaches at least to exponent 6 however few the digits are: "1" with exponent
    // 6 is "1000000", with 7 it is "1E7".
    const int p = int(c.cifry.size());
    QString t;
    if (c.exponent >= -4 && c.exponent < std::max(p, 7)) {
        if (c.exponent < 0) {
            // The zeros between the point and the first digit number one less than the exponent's
            // size: "15" with exponent -3 gives "0.0015".
            t = QStringLiteral("0.") + QString(-c.exponent - 1, QLatin1Char('0')) + c.cifry;
        } else {
            t = c.cifry.left(c.exponent + 1);
            // Fewer digits than whole places are filled up with zeros: "12" with exponent 4 gives
            // "12000".
            if (t.size() < c.exponent + 1) t += QString(c.exponent + 1 - t.size(), QLatin1Char('0'));
            if (p > c.exponent + 1) t += QLatin1Char('.') + c.cifry.mid(c.exponent + 1);
        }
    } else {
        t = c.cifry.left(1);
        if (p > 1) t += QLatin1Char('.') + c.cifry.mid(1);
        t += QLatin1Char('E') + QString::number(c.exponent);
    }
    return c.zaporne ? QLatin1Char('-') + t : t;
}

}  // namespace

// The PVZ reader skips a scan whose orientation element is empty; a blank is an
// orientation to it, so it is one here too.
void proverSkenPVZ(const Hlavicka_PVZ_Rec& h) {
    if (!h.HL_Orientace.isEmpty()) return;
    throw RefusedError(QStringLiteral("Soubor PVZ nelze uložit: sken „%1“ nemá vyplněné pole „Orientace“ a ze souboru "
                                      "by se nenačetl.")
                           .arg(h.HL_Num_sken));
}

QString textRealuXml(double v, QChar oddelovac) {
    if (!std::isfinite(v)) return QString();
    // Negative zero compares equal too, so it is written without a sign.
    if (v == 0) return QStringLiteral("0");
    QString t = QString::number(v, 'g', 7);
    // Exponent as "E7" / "E-6": no plus sign, no leading zeros.
    const qsizetype e = t.indexOf(QLatin1Char('e'));
    if (e >= 0) {
        // "1.5e-06" is split into "1.5" and "-06"; the sign comes off, then the leading zeros, and
        // "1.5E-6" is put together. The loop leaves the last digit standing, so an exponent is not
        // emptied.
        QString mant = t.left(e);
        QString exp = t.mid(e + 1);
        bool zaporny = exp.startsWith(QLatin1Char('-'));
        if (exp.startsWith(QLatin1Char('+')) || zaporny) exp.remove(0, 1);
        while (exp.size() > 1 && exp.startsWith(QLatin1Char('0'))) exp.remove(0, 1);
        t = mant + QLatin1Char('E') + (zaporny ? QStringLiteral("-") : QString()) + exp;
    }
    // Seven digits hold most singles; one they do not (12345.678) gets the fewest digits
    // that read back to the same single, so a file saved unchanged keeps its values.
    const float f = float(v);
    // Only a value that is exactly a single takes this check. A double such as 0.1, which no
    // single equals, keeps its seven digits.
    if (std::isfinite(f) && double(f) == v) {
        // 12345.678 comes out of the seven digits as "12345.68", which reads back as another
        // single, so the text is rebuilt from the shortest digits.
        const std::optional<double> zpet = partext::parseReal(t);
        if (!zpet || float(*zpet) != f) t = obecnyTvar(num::nejkratsiCifry(f));
    }
    // The separator is put in last, because both forms above are built with a point and the check
    // reads the text back in that form.
    t.replace(QLatin1Char('.'), oddelovac);
    return t;
}

QByteArray pvzXml(const TabulkyPVZ& t) {
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(false);
    w.writeStartDocument(QStringLiteral("1.0"));
    w.writeStartElement(QStringLiteral("data_PVZ"));
    auto realny = [&](const char* jmeno, double v) { hodnota(w, jmeno, textRealuXml(v, kTeckaPVZ)); };
    // The orientations of all scans are checked in a pass of their own, so a missing one is
    // reported ahead of a takt count that is too high in an earlier scan.
    for (const Hlavicka_PVZ_Rec& h : t.Hlavicky) proverSkenPVZ(h);
    for (const Hlavicka_PVZ_Rec& h : t.Hlavicky) {
        const std::vector<size_t> takty = taktySkenu(t, h.HL_ID_SCAN, popisSkenuPVZ(h));
        w.writeStartElement(QStringLiteral("Scan"));
        w.writeAttribute(QStringLiteral("num_scan"), h.HL_Num_sken);
        hodnota(w, "orientation", h.HL_Orientace);
        hodnota(w, "note_rep", h.HL_Note_rep);
        hodnota(w, "remark_scan", h.HL_Remark_scan);
        hodnota(w, "block", h.HL_Block);
        hodnota(w, "part", h.HL_Part);
        realny("radius", h.HL_Radius);
        realny("thickness", h.HL_Thickness);
        realny("ZERX", h.HL_ZERX);
        realny("ZERY", h.HL_ZERY);
        hodnota(w, "num_moving_union_x", QString::number(h.HL_Num_moving_union_x));
        hodnota(w, "num_moving_union_y", QString::number(h.HL_Num_moving_union_y));
        realny("vel_moving_union_x", h.HL_Vel_moving_union_x);
        realny("vel_moving_union_y", h.HL_Vel_moving_union_y);
        realny("step_length", h.HL_Step_length);
        hodnota(w, "name_operator", h.HL_Name_operator);
        hodnota(w, "test_date_start", textDataPVZ(h.HL_Test_date_start));
        hodnota(w, "test_time_start", textCasuPVZ(h.HL_Test_time_start));
        hodnota(w, "test_date_end", textDataPVZ(h.HL_Test_date_end));
        hodnota(w, "test_time_end", textCasuPVZ(h.HL_Test_time_end));

        // Always six units, numbered 1..6: the readers take exactly the first six.
        w.writeStartElement(QStringLiteral("start_position_unit"));
        const std::vector<size_t> jednotky = radkyJednotek(t, h.HL_ID_SCAN);
        for (int j = 1; j <= 6; ++j) {
            // A unit without a row keeps the default record, so its element is still written and
            // the later units stay in their places. When two rows carry the same number, the first
            // one counts.
            Jednotka_PVZ_Rec u;
            for (const size_t i : jednotky)
                if (t.Jednotky[i].SP_ID_POSITION == j) {
                    u = t.Jednotky[i];
                    break;
                }
            w.writeStartElement(QStringLiteral("union"));
            w.writeAttribute(QStringLiteral("num_moving_union"), QString::number(j));
            realny("position", u.SP_Position_div);
            realny("moving_union", u.SP_Meritko);
            realny("offset_union", u.SP_Offset_union_div);
            w.writeEndElement();
        }
        w.writeEndElement();

        w.writeStartElement(QStringLiteral("takts"));
        for (const size_t i : takty) takt(w, t.Takty[i], "Id_takt", kTeckaPVZ);
        w.writeEndElement();

        // The start-position row is the units' start, not a step of the file; the
        // shown move numbers are the file's step numbers plus one.
        w.writeStartElement(QStringLiteral("move_parameters"));
        for (const size_t i : radkyPohybu(t, h.HL_ID_SCAN)) {
            const Pohyb_PVZ_Rec& m = t.Pohyby[i];
            if (m.MP_ID_MOVING == 0) continue;
            w.writeStartElement(QStringLiteral("Step"));
            // Shown move 1 becomes step 0. The clamp keeps a move number of 0 from turning into -1
            // and a large one within 16 bits.
            w.writeAttribute(QStringLiteral("num_step"), QString::number(std::clamp(m.MP_ID_Step - 1, 0, 65535)));
            realny("coordinate_x", m.MP_Coordinate_x_div);
            realny("coordinate_y", m.MP_Coordinate_y_div);
            realny("temperature_UT", m.MP_Temperature_UT);
            realny("humidity_UT", m.MP_Humidity_UT);
            w.writeEndElement();
        }
        w.writeEndElement();
        w.writeEndElement();  // Scan
    }
    w.writeEndElement();
    w.writeEndDocument();
    return bezKonceRadku(out);
}

QByteArray taktyXml(const TabulkyPVZ& t, uint16_t sken) {
    const std::vector<size_t> takty = taktySkenu(t, sken, QString::number(sken));
    // The row passed on is the takt's place within this scan, not in the table, since the message
    // names a takt without a number by it.
    for (size_t r = 0; r < takty.size(); ++r) proverTaktSouboru(t.Takty[takty[r]], r);
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(false);
    w.writeStartDocument(QStringLiteral("1.0"));
    w.writeStartElement(QStringLiteral("takts"));
    for (const size_t i : takty) takt(w, t.Takty[i], "Id_Takt", kCarkaTaktu);
    w.writeEndElement();
    w.writeEndDocument();
    return bezKonceRadku(out);
}

bool ZapisujVP2Xml(const TabulkyPVZ& t) { return ZapisujVP2Xml(t, cestaVP()); }

// Without a stamp of its own the call uses the editor's, which ulozPrecteny() gets by reference
// and so can renew for the next save.
bool ZapisujVP2Xml(const TabulkyPVZ& t, const QString& cesta) { return ZapisujVP2Xml(t, cesta, TvorbaVPPD.Precteno); }

bool ZapisujVP2Xml(const TabulkyPVZ& t, const QString& cesta, FileStamp& precteno) {
    // pvzXml() runs to its end before ulozPrecteny() is entered, so an exception from it leaves
    // both the file and the stamp as they were.
    return ulozPrecteny(cesta, pvzXml(t), precteno);
}

bool ZapisujTaktyXml(const TabulkyPVZ& t, uint16_t sken) {
    // This form starts from a fresh stamp and drops it afterwards, so it carries nothing over from
    // an earlier read or to a later save. A caller that wants that passes its own stamp.
    FileStamp zadne;
    return ZapisujTaktyXml(t, sken, zadne);
}

bool ZapisujTaktyXml(const TabulkyPVZ& t, uint16_t sken, FileStamp& precteno) {
    return ulozPrecteny(cestaTakty(), taktyXml(t, sken), precteno);
}
