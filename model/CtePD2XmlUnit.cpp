/*
 * Reads XML parameter files, addressing their values by the position of child elements, and merges
 * a chosen scan into the VM_Rec in memory. The bytes go through loadRoot, which builds the element
 * tree; Kids then finds children by index and Values turns their texts into fields, throwing
 * FileFormatError on damage. PVP2_Data and PPD2_Data keep the results between calls, while SOUB_VP
 * and SOUB_PD name the files and the scan to take. NactiPD2 runs the merge in a fixed order:
 * canMergePd, CtePD2Xml, mergePD2. The Cte functions read into copies or local rows first, so a
 * read that throws leaves the shared data as it was.
 */
#include "CtePD2XmlUnit.h"

#include <QDate>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>
#include <QTime>
#include <QXmlStreamReader>
#include <cmath>
#include <limits>

#include "CtePDUnit.h"
#include "CteVMUnit.h"
#include "SouboryUnit.h"
#include "binary_io.h"
#include "cp1250.h"
#include "errors.h"
#include "ole_date.h"
#include "parameter_text.h"
#include "ui_callbacks.h"

// Indexed by the position of the scan in its file, so a slot may be a default record where
// readPvzScans skipped a scan.
std::vector<PVP2Record> PVP2_Data;
// CtePD2Xml stores exactly one record here; an empty vector after it tells NactiPD2 that no scan
// had the chosen text.
std::vector<PPD2Record> PPD2_Data;

namespace {

// Deeper nesting than this is no parameter file; refusing it before building the tree
// keeps a hostile file from exhausting the stack.
constexpr int kMaxDepth = 64;

QString damaged(const QString& file) { return QStringLiteral("Soubor „%1“ je poškozený: ").arg(file); }

// XML white space: what the DOM parser drops when a text holds nothing else.
bool jenMezery(const QString& t) {
    for (const QChar c : t)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            return false;
    // An empty text ends here too, so bezHodnoty counts it as no value.
    return true;
}

// An element's text as a number, date or code: blanks alone are no value, as before.
bool bezHodnoty(const QString& t) { return jenMezery(t); }

// The DOM parser drops a text of white space only, so a field of blanks would read
// back empty. An element without child elements gets its text as the file holds it.
void vratMezery(QDomElement root, const std::vector<std::optional<QString>>& texty) {
    // Counts the visited elements and must advance once for each of them, children or not, to stay
    // in step with the entries that loadRoot made at the start tags.
    size_t i = 0;
    // Elements in document order: the order the stream met their start tags.
    std::vector<QDomElement> zasobnik{root};
    while (!zasobnik.empty()) {
        QDomElement e = zasobnik.back();
        zasobnik.pop_back();
        if (i >= texty.size()) return;
        const std::optional<QString>& t = texty[i++];
        // An entry without a value marks an element that has child elements; it is left alone. A
        // text that already matches is left too, so only leaves whose text the parser changed are
        // rebuilt.
        if (t && e.firstChildElement().isNull() && e.text() != *t) {
            while (!e.firstChild().isNull()) e.removeChild(e.firstChild());
            e.appendChild(e.ownerDocument().createTextNode(*t));
        }
        std::vector<QDomElement> deti;
        for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) deti.push_back(c);
        // Pushed in reverse so that the first child is on top: children a, b, c go in as c, b, a,
        // then a is taken with all its descendants before b. Any other order would give texts to
        // the wrong elements.
        zasobnik.insert(zasobnik.end(), deti.rbegin(), deti.rend());
    }
}

// Parses the bytes twice. The stream pass checks the depth and collects the leaf texts without
// recursion in this code; only then is the tree built, and vratMezry puts the collected texts back
// into it. Throws FileFormatError on bad XML, so callers get a root that is not null.
QDomElement loadRoot(const QByteArray& xml, const QString& file) {
    // The text of each element without child elements, in document order (the others
    // keep what the DOM parser makes of them).
    std::vector<std::optional<QString>> texty;
    {
        // An element whose end tag has not come yet; index is its place in texty, reserved at the
        // start tag.
        struct Otevreny {
            size_t index;
            QString text;
            bool maPrvky = false;
        };
        std::vector<Otevreny> otevrene;
        QXmlStreamReader r(xml);
        while (!r.atEnd()) {
            const auto t = r.readNext();
            if (t == QXmlStreamReader::StartElement) {
                // Checked before the push: the root opens with 0 elements on the stack, level 64
                // with 63, and level 65 finds 64 there and is refused.
                if (int(otevrene.size()) >= kMaxDepth)
                    throw FileFormatError(damaged(file) + QStringLiteral("prvky jsou vnořeny příliš hluboko."));
                // The parent now has a child element, so its own text, mostly indentation, is not
                // recorded at its end tag.
                if (!otevrene.empty()) otevrene.back().maPrvky = true;
                // The place is taken at the start tag although the text is complete only at the
                // end tag. In a with children b and c the end tags come as b, c, a, but the
                // entries must stand as a, b, c, the order in which vratMezery walks.
                otevrene.push_back({texty.size(), QString()});
                texty.emplace_back();
            } else if (t == QXmlStreamReader::Characters) {
                // Appended, not assigned: the reader may deliver one text in several pieces, for
                // instance around a CDATA section.
                if (!otevrene.empty()) otevrene.back().text += r.text();
            } else if (t == QXmlStreamReader::EndElement && !otevrene.empty()) {
                // An empty leaf stores an empty string, which differs from the missing value left
                // for an element with children.
                if (!otevrene.back().maPrvky) texty[otevrene.back().index] = std::move(otevrene.back().text);
                otevrene.pop_back();
            }
        }
        // The loop also ends on an error, since atEnd is then true, so a broken document is told
        // from a finished one only here.
        if (r.hasError())
            throw FileFormatError(QStringLiteral("Soubor „%1“ není platný soubor XML (řádek %2, sloupec %3): %4")
                                      .arg(file)
                                      .arg(r.lineNumber())
                                      .arg(r.columnNumber())
                                      .arg(r.errorString()));
    }
    QDomDocument doc;
    QString err;
    int line = 0, col = 0;
    if (!doc.setContent(xml, &err, &line, &col))
        throw FileFormatError(QStringLiteral("Soubor „%1“ není platný soubor XML (řádek %2, sloupec %3): %4")
                                  .arg(file)
                                  .arg(line)
                                  .arg(col)
                                  .arg(err));
    const QDomElement root = doc.documentElement();
    if (root.isNull()) throw FileFormatError(damaged(file) + QStringLiteral("chybí kořenový prvek."));
    // Must follow setContent, because it corrects the finished tree; the readers then see fields
    // of blanks as the file holds them.
    vratMezery(root, texty);
    return root;
}

QByteArray loadFile(const QString& path) { return nactiSouborXml(path); }

// The element children of an element, in order; the readers address them by position.
class Kids {
public:
    Kids(const QDomElement& e, const QString& file) : e_(e), file_(file) {
        // Only elements are collected, so comments and white space between the children do not
        // shift the positions.
        for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) v_.push_back(c);
    }
    int size() const { return int(v_.size()); }
    // Gives the child at a position counted from 0 and throws when the element has too few: at(6)
    // on 5 children reports 5 found and at least 7 expected. The index must not be negative. The
    // reference is valid only while this Kids object lives.
    const QDomElement& at(int i) const {
        if (i >= size())
            throw FileFormatError(damaged(file_) + QStringLiteral("prvek „%1“ má %2 podřízených prvků, očekáváno "
                                                                  "alespoň %3.")
                                                       .arg(e_.tagName())
                                                       .arg(size())
                                                       .arg(i + 1));
        return v_[size_t(i)];
    }
    const std::vector<QDomElement>& all() const { return v_; }

private:
    QDomElement e_;
    QString file_;
    std::vector<QDomElement> v_;
};

// Reading values. A child with an empty text leaves its field as it was.
class Values {
public:
    explicit Values(QString file) : file_(std::move(file)) {}

    // Text in 8-bit characters of the code page, cut to the field's length.
    static QString narrowText(const QString& s, int len) {
        // Cut before narrowing; the loop replaces character for character, so the result is never
        // longer than len.
        QString out = s.left(len);
        for (QChar& c : out) c = cp1250::narrow(c);
        return out;
    }
    void text(const QDomElement& e, QString& f, int len) const {
        const QString t = e.text();
        // Only a truly empty text leaves the field alone. Blanks are a value here, unlike in the
        // number readers, which is why loadRoot restores them.
        if (!t.isEmpty()) f = narrowText(t, len);
    }
    // Blanks are not accepted as "no value" here, so callers test bezHodnoty first. The range is
    // checked on the wider number before the cast: 1e39 is refused because a float ends near
    // 3.4e38.
    float realValue(const QDomElement& e) const {
        const QString t = e.text();
        const auto v = partext::parseReal(t);
        // A number beyond what the float field holds is as damaged as a word: kept as an
        // infinity it would be written back as nothing and read again as 0.
        if (!v || !std::isfinite(*v) || std::fabs(*v) > double(std::numeric_limits<float>::max()))
            throw FileFormatError(damaged(file_) + QStringLiteral("prvek „%1“ má obsahovat číslo, obsahuje „%2“.")
                                                       .arg(e.tagName(), t));
        return float(*v);
    }
    void real(const QDomElement& e, float& f) const {
        if (!bezHodnoty(e.text())) f = realValue(e);
    }
    // Both bounds are inclusive, and a caller may cast the result to a narrower type as long as it
    // passes that type's range. The text in what names the element or attribute in the message.
    int64_t integerValue(const QString& t, const QString& what, int64_t lo, int64_t hi) const {
        const auto v = partext::parseInteger(t);
        if (!v || *v < lo || *v > hi)
            throw FileFormatError(damaged(file_) + QStringLiteral("%1 má obsahovat celé číslo od %2 do %3, obsahuje „%4“.")
                                                       .arg(what)
                                                       .arg(lo)
                                                       .arg(hi)
                                                       .arg(t));
        return *v;
    }
    void byteValue(const QDomElement& e, uint8_t& f) const {
        const QString t = e.text();
        // Strict, unlike code(): 300 or a word throws instead of being brought into range.
        if (!bezHodnoty(t))
            f = uint8_t(integerValue(t, QStringLiteral("prvek „%1“").arg(e.tagName()), 0, 255));
    }
    // Codes: leading digits, whatever follows them.
    void code(const QDomElement& e, uint8_t& f) const {
        const QString t = e.text();
        if (bezHodnoty(t)) return;
        const int64_t v = partext::parseLeadingInteger(t);
        // Clamped before the cast, which would otherwise wrap: 300 becomes 255, not 44, and -3
        // becomes 0.
        f = uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v));
    }
    // A missing attribute throws, but one that is present and empty is returned as an empty
    // string.
    QString attribute(const QDomElement& e, const QString& name) const {
        if (!e.hasAttribute(name))
            throw FileFormatError(damaged(file_) + QStringLiteral("prvku „%1“ chybí atribut „%2“.").arg(e.tagName(), name));
        return e.attribute(name);
    }
    // The takt identifier, in either spelling the files use.
    QString taktId(const QDomElement& e) const {
        // Id_takt wins when both spellings are present; when neither is, the message names
        // Id_Takt.
        if (e.hasAttribute(QStringLiteral("Id_takt"))) return e.attribute(QStringLiteral("Id_takt"));
        return attribute(e, QStringLiteral("Id_Takt"));
    }
    int64_t integerAttribute(const QDomElement& e, const QString& name, int64_t lo, int64_t hi) const {
        return integerValue(attribute(e, name), QStringLiteral("atribut „%1“ prvku „%2“").arg(name, e.tagName()), lo, hi);
    }
    void date(const QDomElement& e, double& f) const {
        const QString t = e.text().trimmed();
        if (t.isEmpty()) return;
        // The first format that gives a valid date wins; 2020-03-05 is taken only by the last one.
        // A text that fits none throws.
        for (const char* fmt : {"d.M.yyyy", "dd.MM.yyyy", "yyyy-MM-dd"}) {
            const QDate d = QDate::fromString(t, QString::fromLatin1(fmt));
            if (d.isValid()) {
                // Stored at midnight, so the value carries no time of day; the time goes to a
                // separate field as a fraction of a day.
                f = ole::fromDateTime(QDateTime(d, QTime(0, 0)));
                return;
            }
        }
        throw FileFormatError(damaged(file_) + QStringLiteral("prvek „%1“ má obsahovat datum, obsahuje „%2“.")
                                                   .arg(e.tagName(), t));
    }
    void time(const QDomElement& e, double& f) const {
        const QString t = e.text().trimmed();
        if (t.isEmpty()) return;
        for (const char* fmt : {"H:mm:ss", "HH:mm:ss", "H:mm"}) {
            const QTime tm = QTime::fromString(t, QString::fromLatin1(fmt));
            if (tm.isValid()) {
                // A fraction of a day: 6:00:00 is 21600000 ms, and divided by 86400000 it gives
                // 0.25.
                f = tm.msecsSinceStartOfDay() / 86400000.0;
                return;
            }
        }
        throw FileFormatError(damaged(file_) + QStringLiteral("prvek „%1“ má obsahovat čas, obsahuje „%2“.")
                                                   .arg(e.tagName(), t));
    }

private:
    QString file_;
};

// Reads one scan element into a record (shared by the editor's and the merge's reader).
void readScan(const QDomElement& scan, PVP2Record& r, int partLen, const QString& file) {
    const Values v(file);
    const Kids k(scan, file);
    // The attribute is required, and it overwrites the old value even when it is empty, unlike the
    // child texts below.
    r.num_sken = Values::narrowText(v.attribute(scan, QStringLiteral("num_scan")), 20);
    v.text(k.at(0), r.orientace, 10);
    v.text(k.at(1), r.note_rep, 40);
    v.text(k.at(2), r.remark_scan, 255);
    v.text(k.at(3), r.block, 10);
    v.text(k.at(4), r.part, partLen);
    v.real(k.at(5), r.radius);
    v.real(k.at(6), r.thickness);
    v.real(k.at(7), r.ZERX);
    v.real(k.at(8), r.ZERY);
    v.byteValue(k.at(9), r.num_moving_union_x);
    v.byteValue(k.at(10), r.num_moving_union_y);
    v.real(k.at(11), r.vel_moving_union_x);
    v.real(k.at(12), r.vel_moving_union_y);
    v.real(k.at(13), r.step_length);
    v.text(k.at(14), r.name_operator, 50);
    v.date(k.at(15), r.test_date_start);
    v.time(k.at(16), r.test_time_start);
    v.date(k.at(17), r.test_date_end);
    v.time(k.at(18), r.test_time_end);

    const Kids units(k.at(19), file);
    // Fewer than six units throw, and further ones are ignored.
    for (int u = 0; u < 6; ++u) {
        const QDomElement& e = units.at(u);
        Start_unit_Rec& s = r.Start_positin_units[size_t(u)];
        // The number is only stored. The slot is given by the position in the file, and mergePD2
        // later looks a unit up by slot, not by this number.
        s.num_moving_union = uint8_t(v.integerAttribute(e, QStringLiteral("num_moving_union"), 0, 255));
        const Kids c(e, file);
        v.real(c.at(0), s.position);
        v.real(c.at(1), s.moving_union);
        v.real(c.at(2), s.offset_union);
    }

    const Kids takts(k.at(20), file);
    for (int j = 0; j < takts.size(); ++j) {
        const QDomElement& e = takts.at(j);
        // Also shrinks: a record that already held five takts is cut to one at j = 0. That first
        // takt keeps its old values where the file has empty children, and the later ones start
        // from defaults. If the file lists no takts, the old list stays.
        r.Takts_parametres.resize(size_t(j) + 1);
        Channels_Parametres_Record_2& t = r.Takts_parametres[size_t(j)];
        t.ID_Takts = Values::narrowText(v.taktId(e), 10);
        const Kids c(e, file);
        v.text(c.at(0), t.probe_id, 20);
        v.real(c.at(1), t.angle);
        v.real(c.at(2), t.offset_x);
        v.real(c.at(3), t.offset_y);
        v.real(c.at(4), t.material_velocity);
        // Direction and surface are clamped to 0..255 here, not checked against the known codes.
        v.code(c.at(5), t.probe_direction);
        v.code(c.at(6), t.probe_surface);
    }

    const Kids steps(k.at(21), file);
    for (int j = 0; j < steps.size(); ++j) {
        const QDomElement& e = steps.at(j);
        // Resized step by step like the takts, with the same effect on a record that already held
        // steps.
        r.Move_parameters.resize(size_t(j) + 1);
        Move_parameters_Record_2& m = r.Move_parameters[size_t(j)];
        m.ID_Step = uint16_t(v.integerAttribute(e, QStringLiteral("num_step"), 0, 65535));
        const Kids c(e, file);
        v.real(c.at(0), m.coordinate_x);
        v.real(c.at(1), m.coordinate_y);
        v.real(c.at(2), m.temperature_UT);
        v.real(c.at(3), m.humidity_UT);
    }
}

// Builds the text by which a scan is chosen: num_scan 12, orientation X and note A give "12.X -
// A", and empty parts drop out with their separators. pvzScanTexts offers these texts and
// readPd2Scan compares against them, so both must keep using this function. A missing num_scan is
// tolerated here, though readScan throws on it.
QString scanText(const QDomElement& scan, const QString& file) {
    const Kids k(scan, file);
    QString s;
    if (scan.hasAttribute(QStringLiteral("num_scan"))) s += scan.attribute(QStringLiteral("num_scan"));
    const QString o = k.at(0).text();
    if (!o.isEmpty()) s += QLatin1Char('.') + o;
    const QString n = k.at(1).text();
    if (!n.isEmpty()) s += QStringLiteral(" - ") + n;
    return s;
}

// The paths are put together at each call, so they follow the current selection in SOUB_VP and
// SOUB_PD.
QString vpPath() { return spojCestu(SOUB_VP.CeleCesta_VP, SOUB_VP.CeleJmeno_VP); }
QString pdPath() { return spojCestu(SOUB_PD.CeleCesta, SOUB_PD.CeleJmeno); }
QString taktPath() { return spojCestu(SOUB_VP.CeleCesta_Takty, SOUB_VP.CeleJmeno_Takty); }

// Indexed by the code in the file; the limits 0..4 here and 0..3 for kPovrch are repeated in
// readTaktFile and must change with the tables.
const QString kSmer[] = {QStringLiteral("--"), QStringLiteral("+y"), QStringLiteral("-y"), QStringLiteral("+x"),
                         QStringLiteral("-x")};
const QString kPovrch[] = {QStringLiteral("--"), QStringLiteral("Rovný"), QStringLiteral("Vnější"),
                           QStringLiteral("Vnitřní")};

}  // namespace

QStringList pvzScanTexts(const QByteArray& xml, const QString& fileName) {
    const QDomElement root = loadRoot(xml, fileName);
    const Kids scans(root, fileName);
    QStringList out;
    // No scan is left out, not even one with an empty orientation that readPvzScans skips, so an
    // index into this list is also the scan's index in the file.
    for (const QDomElement& scan : scans.all()) out << scanText(scan, fileName);
    return out;
}

// Puts the scan at file position i into scans[i], over the values already there. If it throws, the
// scans before the damaged one have already been changed.
void readPvzScans(const QByteArray& xml, const QString& fileName, std::vector<PVP2Record>& scans) {
    const QDomElement root = loadRoot(xml, fileName);
    const Kids k(root, fileName);
    for (int i = 0; i < k.size(); ++i) {
        const QDomElement& scan = k.at(i);
        // An empty first child, the orientation, means the scan is skipped, but its position still
        // counts: with scans 0 and 2 filled and 1 empty, the vector has three slots and slot 1 is
        // not written.
        if (Kids(scan, fileName).at(0).text().isEmpty()) continue;
        // Only grows, so slots beyond the number of scans in the file keep their old records.
        if (scans.size() < size_t(i) + 1) scans.resize(size_t(i) + 1);
        readScan(scan, scans[size_t(i)], 50, fileName);
    }
}

bool readPd2Scan(const QByteArray& xml, const QString& fileName, const QString& text, PPD2Record& into) {
    const QDomElement root = loadRoot(xml, fileName);
    const Kids scans(root, fileName);
    bool found = false;
    for (const QDomElement& scan : scans.all()) {
        // An exact comparison of the full text, before any cutting or narrowing to the field
        // lengths.
        if (scanText(scan, fileName) != text) continue;
        // Several scans with the chosen text all go into the one record, in order.
        readScan(scan, into, 10, fileName);
        found = true;
    }
    // False means that no scan matched and the record was not touched.
    return found;
}

std::vector<Takty_PVZ_Rec> readTaktFile(const QByteArray& xml, const QString& fileName, uint16_t scan) {
    const QDomElement root = loadRoot(xml, fileName);
    const Values v(fileName);
    const Kids k(root, fileName);
    // The index goes into a 16-bit number, so 65536 takts, numbered 0 to 65535, are the most that
    // fit.
    if (k.size() > 65536)
        throw FileFormatError(damaged(fileName) + QStringLiteral("soubor má víc taktů, než lze očíslovat."));
    std::vector<Takty_PVZ_Rec> rows;
    for (int i = 0; i < k.size(); ++i) {
        const Kids c(k.at(i), fileName);
        // A takt without a probe gives no row, but it still uses up its number: with child 1
        // empty, children 0 and 2 become TA_ID_TAKT 0 and 2.
        if (c.at(0).text().isEmpty()) continue;
        Takty_PVZ_Rec r;
        r.TA_ID_SCAN = scan;
        r.TA_ID_TAKT = uint16_t(i);
        r.TA_ID = Values::narrowText(v.taktId(k.at(i)), 10);
        r.TA_Sonda = Values::narrowText(c.at(0).text(), 20);
        // In the order of the children 1 to 4, hence n + 1 below. A blank child leaves its
        // optional without a value, so a missing number stays distinct from 0.
        std::optional<float>* reals[] = {&r.TA_Uhel, &r.TA_Offset_x, &r.TA_Offset_y, &r.TA_Rychlost};
        for (int n = 0; n < 4; ++n)
            if (!bezHodnoty(c.at(n + 1).text())) *reals[n] = v.realValue(c.at(n + 1));
        const QString smer = c.at(5).text();
        if (!bezHodnoty(smer)) {
            const int64_t s = v.integerValue(smer, QStringLiteral("prvek „%1“").arg(c.at(5).tagName()), INT32_MIN, INT32_MAX);
            // A whole number outside the table, such as 7, leaves the direction unset without a
            // message; text that is no whole number has already thrown in integerValue.
            if (s >= 0 && s <= 4) r.TA_Smer = kSmer[s];
        }
        const QString povrch = c.at(6).text();
        if (!bezHodnoty(povrch)) {
            const int64_t p = v.integerValue(povrch, QStringLiteral("prvek „%1“").arg(c.at(6).tagName()), INT32_MIN, INT32_MAX);
            // As for the direction: an unknown code leaves the surface unset.
            if (p >= 0 && p <= 3) r.TA_Povrch = kPovrch[p];
        }
        rows.push_back(std::move(r));
    }
    return rows;
}

// Moves the values of one XML scan into the parameter header of vm. The checks come first and the
// header is built in a copy, so a refused record leaves vm unchanged.
void mergePD2(VM_Rec& vm, const PPD2Record& rec, const QString& pdName) {
    // Limited before the cast, so that a huge size cannot turn into a negative count and pass the
    // check below.
    const int32_t count = int32_t(std::min<size_t>(rec.Takts_parametres.size(), INT32_MAX));
    if (count > kMaxPD1Channels)
        throw FileFormatError(QStringLiteral("Soubor parametrů „%1“ uvádí %2 taktů; soubor smí mít nejvýše %3 taktů.")
                                  .arg(pdName)
                                  .arg(count)
                                  .arg(kMaxPD1Channels));
    // The axis lambda uses the number minus one as an index into the six start units, so 0 or 7
    // would read outside the array.
    for (const uint8_t u : {rec.num_moving_union_x, rec.num_moving_union_y})
        if (u < 1 || u > 6)
            throw FileFormatError(QStringLiteral("Soubor parametrů „%1“ je poškozený: číslo pohybové jednotky %2 "
                                                 "není v rozsahu 1 až 6.")
                                      .arg(pdName)
                                      .arg(u));

    // Starts from the present header, so the fields not set below keep their values.
    PD_File_Header_Rec pd = vm.Offset3;
    pd.Data = true;
    pd.Num_scan = rec.num_sken;
    pd.Orientation = rec.orientace;
    pd.Note = rec.remark_scan;
    pd.Part = rec.part;
    pd.Name_staff[0] = rec.name_operator;
    // Without steps there is no measured temperature and humidity.
    pd.Temperature_UT = rec.Move_parameters.empty() ? 0.0f : rec.Move_parameters.front().temperature_UT;
    pd.Humidity_UT = rec.Move_parameters.empty() ? 0.0f : rec.Move_parameters.front().humidity_UT;

    pd.PD_Num_Channels = count;
    // Resized, not rebuilt: channels that already exist keep the fields that the loop does not
    // set.
    pd.PD_Channels_Data_Block.resize(size_t(count));
    for (size_t t = 0; t < size_t(count); ++t) {
        const Channels_Parametres_Record_2& s = rec.Takts_parametres[t];
        PD_Channels_data_block_Rec& b = pd.PD_Channels_Data_Block[t];
        b.Probe_id = s.probe_id;
        b.Angle = s.angle;
        b.Material_velocity = s.material_velocity;
        b.Offset_X = s.offset_x;
        b.Offset_Y = s.offset_y;
        // A probe with angle 0 gets direction 0 whatever the file says; with angle 45 and code 3
        // the 3 is kept.
        b.Probe_direction = b.Angle != 0 ? s.probe_direction : 0;
        b.Probe_surface = s.probe_surface;
    }

    auto axis = [&](uint8_t u, uint8_t& size, float& scale, float& coordinate) {
        // The units 2, 5 and 6 give 1, the units 1, 3 and 4 give 0.
        size = (u == 2 || u == 5 || u == 6) ? 1 : 0;
        // Found by position: unit 3 reads the third entry, whatever num_moving_union that entry
        // carries.
        const Start_unit_Rec& unit = rec.Start_positin_units[size_t(u - 1)];
        const float s = float(1.0L / static_cast<long double>(unit.moving_union));
        // The scale is the reciprocal of moving_union: 4 gives 0.25. A value of 0, or one so small
        // that the reciprocal overflows a float, gives infinity, and 1 is used so that no infinite
        // scale reaches the header.
        scale = (s == 0 || !std::isfinite(s)) ? 1.0f : s;
        coordinate = unit.position;
    };
    pd.ZERX = rec.ZERX;
    pd.Radius_X = rec.radius;
    pd.ZERY = rec.ZERY;
    // The scan element holds a single radius, which goes to the X axis.
    pd.Radius_Y = 0;
    axis(rec.num_moving_union_x, pd.Size_X, pd.Scale_X, pd.Coordinate_x);
    axis(rec.num_moving_union_y, pd.Size_Y, pd.Scale_Y, pd.Coordinate_y);
    // As the binary merge: the unit number minus one, 4 or more is 3.
    pd.Fast_axes = uint8_t(std::min(rec.num_moving_union_x - 1, 3));
    // Units 1 to 6 become 0, 1, 2, 3, 3, 3; the range check above keeps the result from going
    // below 0.
    pd.Slow_axes = uint8_t(std::min(rec.num_moving_union_y - 1, 3));

    warnTaktCount(vm.Offset4.VM_Num_Channels, count);
    // The first change to vm; transferPdHeader below gets only vm, so the new header must be in
    // place before it is called.
    vm.Offset3 = std::move(pd);
    vm.Offset0.Data = true;
    vm.Offset0.NAME_PD = pdName;
    // The XML file carries no probe delay: the scan's own delays stay.
    transferPdHeader(vm, false);
}

// Reads over a copy of the present records: empty fields keep their earlier values, and PVP2_Data
// is replaced only after the whole file was read.
void CteVP2Xml() {
    const QString path = vpPath();
    std::vector<PVP2Record> scans = PVP2_Data;
    readPvzScans(loadFile(path), QFileInfo(path).fileName(), scans);
    PVP2_Data = std::move(scans);
}

void CtePD2Xml() {
    const QString path = pdPath();
    // Empty fields of the scan are filled from the record already held, so a caller that wants
    // only the file's values must clear PPD2_Data first, as NactiPD2 does.
    PPD2Record rec = PPD2_Data.empty() ? PPD2Record{} : PPD2_Data.front();
    if (readPd2Scan(loadFile(path), QFileInfo(path).fileName(), SOUB_PD.CeleSken, rec)) PPD2_Data.assign(1, rec);
}

void NactiPD2() {
    VM_Rec& vm = aktualniVM();
    // Asked before anything is read or cleared; on false PPD2_Data keeps its content.
    if (!canMergePd(vm)) return;
    // Clears PPD2_Data on each way out from here, also when reading or merging throws, so the
    // record does not outlive the merge.
    struct Release {
        ~Release() { PPD2_Data.clear(); }
    } release;
    // Without this, CtePD2Xml would start from an earlier record, and its values would show
    // through the empty fields of the new scan.
    PPD2_Data.clear();
    CtePD2Xml();
    // The chosen text was not found in the file; vm stays as it is and no message is given here.
    if (PPD2_Data.empty()) return;
    mergePD2(vm, PPD2_Data.front(), SOUB_PD.CeleJmeno);
}

// The word must lie wholly within the first 70 bytes and in lower case; a shorter head is searched
// as it is.
bool jeZacatekTaktu(const QByteArray& head) { return head.left(70).contains("takts"); }

bool JeSouborTakty() {
    bool opened = false;
    const QByteArray head = readFileHead(taktPath(), 70, &opened);
    // A file that could not be opened counts as no takt file, without an exception.
    return opened && jeZacatekTaktu(head);
}

// Appends to takty and does not remove earlier rows, so a second call for the same scan adds them
// again. The rows are read completely first, so a damaged file adds none.
void CteTaktyXml(uint16_t scan, std::vector<Takty_PVZ_Rec>& takty) {
    const QString path = taktPath();
    std::vector<Takty_PVZ_Rec> rows = readTaktFile(loadFile(path), QFileInfo(path).fileName(), scan);
    takty.insert(takty.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
}

void clearXmlParameterRecords() {
    PVP2_Data.clear();
    PPD2_Data.clear();
}

QByteArray nactiSouborXml(const QString& path) {
    const FileBytes f(path, FileKind{kNejvetsiSouborXml});
    // Copies the bytes, because f and the data it holds end with this function.
    return QByteArray(f.data(), qsizetype(f.size()));
}
