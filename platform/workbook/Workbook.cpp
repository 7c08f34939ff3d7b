#include "Workbook.h"

#include "SirkyPisma.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QXmlStreamReader>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <locale.h>
#include <unistd.h>
#include <list>
#include <vector>
#include <xlsxwriter.h>
#include <zlib.h>

namespace xlsx {

struct Workbook::Data {
    QTemporaryDir dir;
    QString soubor;
    QByteArray slozka;  // the library's temporary files go here too
    lxw_workbook* wb = nullptr;
    std::list<List> listy;
    std::vector<std::pair<Format, lxw_format*>> formaty;
};

namespace {
// Half of a surrogate pair (from a damaged file) is no character: the cell gets the
// replacement mark a box shows in its place, not a byte the encoder makes up.
QByteArray u8(const QString& s) {
    QString t = s;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i].isHighSurrogate() && i + 1 < t.size() && t[i + 1].isLowSurrogate())
            ++i;
        else if (t[i].isSurrogate())
            t[i] = QChar::ReplacementCharacter;
    }
    return t.toUtf8();
}
uint8_t cara(Cara c) {
    switch (c) {
        case Cara::Tenka: return LXW_BORDER_THIN;
        case Cara::Stredni: return LXW_BORDER_MEDIUM;
        case Cara::Silna: return LXW_BORDER_THICK;
        case Cara::Zadna: break;
    }
    return LXW_BORDER_NONE;
}
[[noreturn]] void chyba(const char* co, lxw_error e) {
    throw ChybaSesitu(QStringLiteral("Sešit nelze vytvořit (%1): %2").arg(QString::fromUtf8(co), QString::fromUtf8(lxw_strerror(e))));
}
void over(const char* co, lxw_error e) {
    if (e != LXW_NO_ERROR) chyba(co, e);
}
lxw_worksheet* ws(void* p) { return static_cast<lxw_worksheet*>(p); }

// The library writes the workbook's numbers with snprintf, which follows the C locale:
// under one with a decimal comma it writes "-5,7", which no spreadsheet reads as a number.
// While it writes the file, this thread formats numbers in the C locale, whatever the
// process's locale is.
class CislaVLocaleC {
public:
    CislaVLocaleC() {
        const locale_t zaklad = duplocale(uselocale(locale_t(0)));
        if (zaklad == locale_t(0)) return;
        c_ = newlocale(LC_NUMERIC_MASK, "C", zaklad);
        if (c_ == locale_t(0)) {
            freelocale(zaklad);
            return;
        }
        puvodni_ = uselocale(c_);
    }
    ~CislaVLocaleC() {
        if (c_ == locale_t(0)) return;
        uselocale(puvodni_);
        freelocale(c_);
    }
    CislaVLocaleC(const CislaVLocaleC&) = delete;
    CislaVLocaleC& operator=(const CislaVLocaleC&) = delete;

private:
    locale_t c_ = locale_t(0), puvodni_ = locale_t(0);
};

lxw_error zavri(lxw_workbook* wb) {
    CislaVLocaleC c;
    return workbook_close(wb);
}
}  // namespace

Workbook::Workbook() : d_(std::make_unique<Data>()) {
    if (!d_->dir.isValid()) throw ChybaSesitu(QStringLiteral("Sešit nelze vytvořit: chybí dočasná složka."));
    d_->soubor = d_->dir.filePath(QStringLiteral("sesit.xlsx"));
    const QByteArray cesta = QFile::encodeName(d_->soubor);
    d_->slozka = QFile::encodeName(d_->dir.path());
    lxw_workbook_options volby{};
    volby.tmpdir = d_->slozka.data();
    d_->wb = workbook_new_opt(cesta.constData(), &volby);
    if (!d_->wb) throw ChybaSesitu(QStringLiteral("Sešit nelze vytvořit."));
}

Workbook::~Workbook() {
    // A workbook never saved still owns its memory; closing it writes the temporary file,
    // which goes with the temporary folder.
    if (d_ && d_->wb) zavri(d_->wb);
}

List& Workbook::pridejList(const QString& jmeno) {
    lxw_worksheet* w = workbook_add_worksheet(d_->wb, u8(jmeno).constData());
    if (!w) throw ChybaSesitu(QStringLiteral("Sešit nelze vytvořit: list „%1“.").arg(jmeno));
    d_->listy.push_back(List(this, w));
    return d_->listy.back();
}

void* Workbook::format(const Format& f) {
    for (auto& [k, v] : d_->formaty)
        if (k == f) return v;
    lxw_format* x = workbook_add_format(d_->wb);
    if (f.tucne) format_set_bold(x);
    switch (f.vodorovne) {
        case Vodorovne::Vlevo: format_set_align(x, LXW_ALIGN_LEFT); break;
        case Vodorovne::Na_Stred: format_set_align(x, LXW_ALIGN_CENTER); break;
        case Vodorovne::Vpravo: format_set_align(x, LXW_ALIGN_RIGHT); break;
        case Vodorovne::Zadne: break;
    }
    switch (f.svisle) {
        case Svisle::Nahoru: format_set_align(x, LXW_ALIGN_VERTICAL_TOP); break;
        case Svisle::Na_Stred: format_set_align(x, LXW_ALIGN_VERTICAL_CENTER); break;
        case Svisle::Dolu: format_set_align(x, LXW_ALIGN_VERTICAL_BOTTOM); break;
        case Svisle::Zadne: break;
    }
    if (f.zalamovat) format_set_text_wrap(x);
    if (f.nahore != Cara::Zadna) format_set_top(x, cara(f.nahore));
    if (f.dole != Cara::Zadna) format_set_bottom(x, cara(f.dole));
    if (f.vlevo != Cara::Zadna) format_set_left(x, cara(f.vlevo));
    if (f.vpravo != Cara::Zadna) format_set_right(x, cara(f.vpravo));
    if (!f.cisla.isEmpty()) format_set_num_format(x, u8(f.cisla).constData());
    d_->formaty.emplace_back(f, x);
    return x;
}

namespace {
bool pricinaZapisu(int e) { return e == ENOSPC || e == EDQUOT || e == EFBIG || e == EIO; }

// What a write into the temporary folder meets now: a file larger than any part the
// library wrote there, written, synced and removed again. 0 when it goes through.
int zkusZapis(const QString& slozka, qint64 bajtu) {
    const QByteArray cesta = QFile::encodeName(slozka + QStringLiteral("/zkouska"));
    const int fd = ::open(cesta.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    const QByteArray blok(65536, '\0');
    int e = 0;
    for (qint64 hotovo = 0; hotovo < bajtu && !e;) {
        const ssize_t n = ::write(fd, blok.constData(), size_t(std::min<qint64>(blok.size(), bajtu - hotovo)));
        if (n < 0 && errno != EINTR) e = errno;
        if (n > 0) hotovo += n;
    }
    if (!e && ::fsync(fd) != 0) e = errno;
    ::close(fd);
    ::unlink(cesta.constData());
    return e;
}
}  // namespace

QByteArray Workbook::obsah() {
    for (List& l : d_->listy) l.zapisRozmery();
    errno = 0;
    const lxw_error e = zavri(d_->wb);
    const int pricina = errno;
    d_->wb = nullptr;
    // The library writes each part into a temporary file and checks none of those writes:
    // a full temporary folder gives a workbook of cut parts without an error. So what it
    // made is read back. The cause of a failed write is the one the library left, or else
    // the one a write into the same folder meets now.
    qint64 nejvetsi = 0;
    auto nezapsano = [&] {
        const int p = pricinaZapisu(pricina) ? pricina : zkusZapis(d_->dir.path(), nejvetsi + 65536);
        throw ChybaSesitu(QStringLiteral("Sešit nelze celý zapsat do dočasné složky „%1“.").arg(d_->dir.path()),
                          d_->dir.path(), pricinaZapisu(p) ? p : 0);
    };
    switch (e) {
        case LXW_NO_ERROR: break;
        case LXW_ERROR_CREATING_XLSX_FILE:
        case LXW_ERROR_CREATING_TMPFILE:
        case LXW_ERROR_READING_TMPFILE:
        case LXW_ERROR_ZIP_FILE_OPERATION:
        case LXW_ERROR_ZIP_FILE_ADD:
        case LXW_ERROR_ZIP_CLOSE: nezapsano(); break;
        default: chyba("uložení", e);
    }
    QFile f(d_->soubor);
    if (!f.open(QIODevice::ReadOnly)) throw ChybaSesitu(QStringLiteral("Sešit nelze přečíst z dočasné složky."));
    const QByteArray b = f.readAll();
    nejvetsi = b.size();
    if (!celySesit(b, &nejvetsi)) nezapsano();
    // A number that a spreadsheet program would refuse or "repair" is not saved.
    const QString cislo = cisloMimoFormat(b);
    if (!cislo.isEmpty())
        throw ChybaSesitu(QStringLiteral("Sešit nelze uložit: hodnota %1 není číslo zapsané s desetinnou tečkou, "
                                         "jak je sešit vyžaduje.").arg(cislo));
    return b;
}

namespace {
// Walks the parts of a whole package, each unpacked and checked against the directory's
// size and check sum; false as soon as the package or a part is not whole, or `cast` says
// so.
bool castiSesitu(const QByteArray& z, qint64* nejvetsiCast,
                 const std::function<bool(const QByteArray& jmeno, const QByteArray& cast)>& kazdaCast) {
    const qsizetype n = z.size();
    auto u16 = [&](qsizetype p) { return p + 2 <= n ? uint32_t(uint8_t(z[p])) | uint32_t(uint8_t(z[p + 1])) << 8 : 0u; };
    auto u32 = [&](qsizetype p) { return u16(p) | u16(p + 2) << 16; };
    // The end record closes the package (the library writes no comment after it); the
    // central directory stands just before it and names every part.
    if (n < 22) return false;
    const qsizetype konec = n - 22;
    if (u32(konec) != 0x06054b50u) return false;
    const uint32_t polozek = u16(konec + 10);
    const qsizetype zacatek = u32(konec + 16);
    if (zacatek + qsizetype(u32(konec + 12)) != konec) return false;
    qsizetype p = zacatek;
    for (uint32_t i = 0; i < polozek; ++i) {
        if (p + 46 > konec || u32(p) != 0x02014b50u) return false;
        const uint32_t metoda = u16(p + 10), kontrola = u32(p + 16);
        const qsizetype bajtu = u32(p + 20), velikost = u32(p + 24);
        const qsizetype delkaJmena = u16(p + 28);
        const QByteArray jmeno = z.mid(p + 46, delkaJmena);
        const qsizetype mistni = u32(p + 42);
        p += 46 + delkaJmena + u16(p + 30) + u16(p + 32);
        if (p > konec || mistni + 30 > zacatek || u32(mistni) != 0x04034b50u) return false;
        const qsizetype data = mistni + 30 + u16(mistni + 26) + u16(mistni + 28);
        if (data + bajtu > zacatek) return false;
        if (nejvetsiCast) *nejvetsiCast = std::max<qint64>(*nejvetsiCast, velikost);
        QByteArray cast;
        if (metoda == 0) {
            cast = z.mid(data, bajtu);
        } else if (metoda == 8) {
            if (velikost > bajtu * 1032 + 64) return false;  // more than deflate can give
            cast.resize(velikost + 1);
            z_stream s{};
            if (inflateInit2(&s, -MAX_WBITS) != Z_OK) return false;
            s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(z.constData() + data));
            s.avail_in = uInt(bajtu);
            s.next_out = reinterpret_cast<Bytef*>(cast.data());
            s.avail_out = uInt(cast.size());
            const int r = inflate(&s, Z_FINISH);
            cast.resize(qsizetype(s.total_out));
            inflateEnd(&s);
            if (r != Z_STREAM_END) return false;
        } else {
            return false;
        }
        if (cast.size() != velikost ||
            crc32(0, reinterpret_cast<const Bytef*>(cast.constData()), uInt(cast.size())) != kontrola)
            return false;
        if (!kazdaCast(jmeno, cast)) return false;
    }
    return true;
}

bool jeXml(const QByteArray& jmeno) { return jmeno.endsWith(".xml") || jmeno.endsWith(".rels"); }

// The attributes that hold numbers, by element, of what the library writes.
const std::vector<std::pair<QString, QStringList>>& ciselneAtributy() {
    static const std::vector<std::pair<QString, QStringList>> t = {
        {QStringLiteral("col"), {QStringLiteral("min"), QStringLiteral("max"), QStringLiteral("width")}},
        {QStringLiteral("row"), {QStringLiteral("r"), QStringLiteral("ht")}},
        {QStringLiteral("sheetFormatPr"),
         {QStringLiteral("defaultRowHeight"), QStringLiteral("baseColWidth"), QStringLiteral("defaultColWidth")}},
        {QStringLiteral("pageMargins"),
         {QStringLiteral("left"), QStringLiteral("right"), QStringLiteral("top"), QStringLiteral("bottom"),
          QStringLiteral("header"), QStringLiteral("footer")}},
        {QStringLiteral("pageSetup"),
         {QStringLiteral("paperSize"), QStringLiteral("scale"), QStringLiteral("firstPageNumber"),
          QStringLiteral("fitToWidth"), QStringLiteral("fitToHeight"), QStringLiteral("horizontalDpi"),
          QStringLiteral("verticalDpi"), QStringLiteral("copies")}},
        {QStringLiteral("sz"), {QStringLiteral("val")}},
        {QStringLiteral("color"), {QStringLiteral("theme"), QStringLiteral("tint"), QStringLiteral("indexed")}},
        {QStringLiteral("workbookView"),
         {QStringLiteral("xWindow"), QStringLiteral("yWindow"), QStringLiteral("windowWidth"),
          QStringLiteral("windowHeight"), QStringLiteral("tabRatio")}},
    };
    return t;
}

// A number as the file format writes it (xsd:double without its INF and NaN).
bool cisloFormatu(QStringView s) {
    static const QRegularExpression re(QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    return re.match(s.toString()).hasMatch();
}
}  // namespace

bool celySesit(const QByteArray& z, qint64* nejvetsiCast) {
    return castiSesitu(z, nejvetsiCast, [](const QByteArray& jmeno, const QByteArray& cast) {
        // A part cut short in its temporary file was packed whole as it was: its XML ends early.
        if (!jeXml(jmeno)) return true;
        QXmlStreamReader x(cast);
        while (!x.atEnd()) x.readNext();
        return !x.hasError();
    });
}

QString cisloMimoFormat(const QByteArray& z) {
    QString spatne;
    auto zaznamenej = [&](QStringView hodnota, const QByteArray& jmeno) {
        spatne = QStringLiteral("„%1“ (%2)").arg(hodnota, QString::fromUtf8(jmeno));
    };
    castiSesitu(z, nullptr, [&](const QByteArray& jmeno, const QByteArray& cast) {
        if (!jeXml(jmeno)) return true;
        QXmlStreamReader x(cast);
        bool ciselnaBunka = false;
        while (!x.atEnd() && spatne.isEmpty()) {
            x.readNext();
            if (!x.isStartElement()) continue;
            const QStringView el = x.name();
            if (el == QLatin1String("c")) {
                // A cell without a type, or of type "n", holds a number in its value.
                const QStringView t = x.attributes().value(QLatin1String("t"));
                ciselnaBunka = t.isEmpty() || t == QLatin1String("n");
                continue;
            }
            if (el == QLatin1String("v")) {
                if (!ciselnaBunka) continue;
                const QString v = x.readElementText();
                if (!cisloFormatu(v)) zaznamenej(v, jmeno);
                continue;
            }
            for (const auto& [prvek, atributy] : ciselneAtributy()) {
                if (el != prvek) continue;
                for (const QString& a : atributy) {
                    const QXmlStreamAttributes at = x.attributes();
                    if (at.hasAttribute(a) && !cisloFormatu(at.value(a))) {
                        zaznamenej(at.value(a), jmeno);
                        break;
                    }
                }
            }
        }
        return spatne.isEmpty();
    });
    return spatne;
}

namespace {
// A text's width in the two fonts LibreOffice prints the sheet's font (Calibri 11) in, in
// em: Carlito, of Calibri's widths, where it is installed, and DejaVu Sans where it is not.
struct Em {
    double calibri = 0, dejavu = 0;
    Em operator+(const Em& o) const { return {calibri + o.calibri, dejavu + o.dejavu}; }
    Em& operator+=(const Em& o) { return *this = *this + o; }
};
// A character neither table knows (another script, a pictograph drawn by a fallback font):
// wider than any letter of either font.
constexpr Em kNeznamy{.91, 1.21};

// The advance of `u` in one table; 0 where the table has no glyph for it.
double zTabulky(const uint16_t* tabulka, char16_t u) {
    size_t i = 0;
    for (const pismo::Rozsah& r : pismo::kRozsahy) {
        if (u >= r.od && u <= r.po) return tabulka[i + size_t(u - r.od)] / 2048.0;
        i += size_t(r.po - r.od) + 1;
    }
    return 0;
}
Em emZnaku(QChar z, bool tucne) {
    auto sirky = [&](char16_t u) {
        return Em{zTabulky(tucne ? pismo::kCalibriTucne : pismo::kCalibri, u),
                  zTabulky(tucne ? pismo::kDejaVuTucne : pismo::kDejaVu, u)};
    };
    Em e = sirky(z.unicode());
    if (e.calibri <= 0 || e.dejavu <= 0) {
        // A letter with an accent the tables lack is as wide as its base letter.
        const QString rozlozeny = QString(z).normalized(QString::NormalizationForm_D);
        if (!rozlozeny.isEmpty() && rozlozeny.front() != z) e = sirky(rozlozeny.front().unicode());
    }
    if (e.calibri <= 0) e.calibri = kNeznamy.calibri;
    if (e.dejavu <= 0) e.dejavu = kNeznamy.dejavu;
    return e;
}
// LibreOffice counts a column's width as stored (the set width + 5/7, as the library writes
// it, its pixels rounded) in digits of the font it draws, and keeps 2 pt of margin in a cell;
// a quarter em is taken.
constexpr double kCisliceCalibri = 1038.0 / 2048, kCisliceDejaVu = 1303.0 / 2048;
constexpr double kOkraj = .25, kPridanoKSirce = 4.5 / 7;
// The width a text of `em` needs, in the units of a column width: that of the font that needs more.
double sirkaSloupcu(const Em& em) {
    return std::max((em.calibri + kOkraj) / kCisliceCalibri, (em.dejavu + kOkraj) / kCisliceDejaVu) - kPridanoKSirce;
}
constexpr double kVychoziSirka = 8.43;  // a column no width was set for
}  // namespace

namespace {
// One character as it is drawn: a grapheme cluster (a base letter with its combining marks,
// a character outside the basic plane), from `od`, `delka` UTF-16 units, `em` wide.
struct Shluk {
    qsizetype od, delka;
    Em em;
};
std::vector<Shluk> shluky(const QString& s, bool tucne) {
    std::vector<Shluk> out;
    QTextBoundaryFinder b(QTextBoundaryFinder::Grapheme, s);
    qsizetype od = 0;
    while (od < s.size()) {
        qsizetype dalsi = b.toNextBoundary();
        if (dalsi <= od || dalsi > s.size()) dalsi = od + 1;
        // A whole surrogate pair whatever the finder says.
        if (dalsi < s.size() && s[dalsi].isLowSurrogate() && s[dalsi - 1].isHighSurrogate()) ++dalsi;
        out.push_back({od, dalsi - od, s[od].isSurrogate() ? kNeznamy : emZnaku(s[od], tucne)});
        od = dalsi;
        b.setPosition(od);
    }
    return out;
}

// Where each line of a wrapped text in `sirka` begins, as a spreadsheet program lays it out:
// a line takes words while they fit, the spaces where a line ends stay on it, a '\n' ends
// it, and a word wider than a whole line is broken between its characters, as many as fit
// on each line (one at least). A line fits when it fits in both fonts.
std::vector<qsizetype> zacatkyRadku(const QString& s, bool tucne, double sirka) {
    auto vejde = [&](const Em& em) { return sirkaSloupcu(em) <= sirka + 1e-9; };
    const std::vector<Shluk> sh = shluky(s, tucne);
    auto znak = [&](size_t i) { return s[sh[i].od]; };
    std::vector<qsizetype> zacatky{0};
    Em radek;              // the line up to the end of its last word
    bool prazdny = true;   // nothing but leading spaces on the line yet
    size_t i = 0;
    while (i < sh.size()) {
        if (znak(i) == QLatin1Char('\n')) {
            ++i;
            zacatky.push_back(i < sh.size() ? sh[i].od : s.size());
            radek = {};
            prazdny = true;
            continue;
        }
        size_t j = i;
        Em mezery;
        for (; j < sh.size() && znak(j) == QLatin1Char(' '); ++j) mezery += sh[j].em;
        size_t konec = j;
        Em slovo;
        for (; konec < sh.size() && znak(konec) != QLatin1Char(' ') && znak(konec) != QLatin1Char('\n'); ++konec)
            slovo += sh[konec].em;
        i = konec;
        if (konec == j) continue;  // spaces that end the paragraph hang on its line
        if (vejde(radek + mezery + slovo)) {
            radek += mezery + slovo;
            prazdny = false;
            continue;
        }
        if (!prazdny) {  // the word begins the next line; the spaces stay behind
            zacatky.push_back(sh[j].od);
            radek = mezery = {};
        }
        if (vejde(radek + mezery + slovo)) {
            radek += mezery + slovo;
            prazdny = false;
            continue;
        }
        radek += mezery;
        bool zacatek = radek.calibri <= 0;
        for (size_t m = j; m < konec; ++m) {
            if (!zacatek && !vejde(radek + sh[m].em)) {
                zacatky.push_back(sh[m].od);
                radek = {};
            }
            radek += sh[m].em;
            zacatek = false;
        }
        prazdny = false;
    }
    return zacatky;
}
}  // namespace

double sirkaTextu(const QString& s, bool tucne) {
    Em em;
    for (const Shluk& z : shluky(s, tucne)) em += z.em;
    return sirkaSloupcu(em);
}

int radkuTextu(const QString& s, bool tucne, double sirka) { return int(zacatkyRadku(s, tucne, sirka).size()); }

QStringList dilyTextu(const QString& s, bool tucne, double sirka) {
    const std::vector<qsizetype> z = zacatkyRadku(s, tucne, sirka);
    const qsizetype radku = qsizetype(z.size());
    QStringList out;
    for (qsizetype p = 0; p < radku;) {
        qsizetype e = p + kRadkuNaDil;
        if (e >= radku) {
            out << s.mid(z[size_t(p)]);
            break;
        }
        // A piece that ends with a line break shows one more (empty) line.
        if (s[z[size_t(e)] - 1] == QLatin1Char('\n')) --e;
        out << s.mid(z[size_t(p)], z[size_t(e)] - z[size_t(p)]);
        p = e;
    }
    return out;
}

void List::sirkaSloupce(int sloupec, double sirka) { sirky_[sloupec] = sirka; }

double List::sirkaSloupce(int sloupec) const {
    const auto i = sirky_.find(sloupec);
    return i == sirky_.end() ? kVychoziSirka : i->second;
}

double List::vyskaRadku(int radek) const {
    const auto i = vysky_.find(radek);
    return i == vysky_.end() ? 0 : i->second;
}

double List::sirka(int c1, int c2) const {
    double w = 0;
    for (int c = c1; c <= c2; ++c) w += sirkaSloupce(c);
    return w;
}

namespace {
double nejdelsiRadek(const QString& s, bool tucne) {
    double w = 0;
    for (const QString& radek : s.split(QLatin1Char('\n'))) w = std::max(w, sirkaTextu(radek, tucne));
    return w;
}
}  // namespace

// A one-line text wider than the widest a text makes its columns, or of more lines than a
// row holds, is wrapped.
Format List::tvar(int c1, int c2, const QString& s, const Format& f) const {
    Format g = f;
    if (!g.zalamovat && !s.isEmpty() &&
        (nejdelsiRadek(s, g.tucne) > std::max(sirka(c1, c2), kNejsirsiText) ||
         s.count(QLatin1Char('\n')) >= kRadkuNaDil))
        g.zalamovat = true;
    return g;
}

void List::rozsirPro(int c1, int c2, const QString& s, const Format& f) {
    if (s.isEmpty()) return;
    const Format g = tvar(c1, c2, s, f);
    double potreba = 0;
    if (g.zalamovat) {
        for (const QString& slovo : QString(s).replace(QLatin1Char('\n'), QLatin1Char(' ')).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            potreba = std::max(potreba, sirkaTextu(slovo, g.tucne));
    } else {
        potreba = nejdelsiRadek(s, g.tucne);
    }
    // The last column of the range takes what is missing, up to the widest a text makes a
    // range; a longer word is broken over lines.
    const double ted = sirka(c1, c2);
    const double chybi = std::min(potreba, std::max(ted, kNejsirsiText)) - ted;
    if (chybi > 0) sirky_[c2] = sirkaSloupce(c2) + chybi;
}

int List::radkuPro(int c1, int c2, const QString& s, const Format& f) const {
    const Format g = tvar(c1, c2, s, f);
    if (s.isEmpty() || !g.zalamovat) return 1;
    return int(dilyTextu(s, g.tucne, sirka(c1, c2)).size());
}

// The one road of every text cell: the columns c1..c2 of row `radek` (and of the rows below,
// for a long wrapped text) take `s` whole.
int List::celyText(int radek, int c1, int c2, const QString& s, const Format& f) {
    rozsirPro(c1, c2, s, f);
    const Format g = tvar(c1, c2, s, f);
    const QStringList dily = g.zalamovat && !s.isEmpty() ? dilyTextu(s, g.tucne, sirka(c1, c2)) : QStringList{s};
    const int n = int(dily.size());
    for (int k = 0; k < n; ++k) {
        // One block: no lines between its own rows.
        Format h = g;
        if (k > 0) h.nahore = Cara::Zadna;
        if (k < n - 1) h.dole = Cara::Zadna;
        // A text over several rows stands at the top of each, so that it reads on from the
        // end of one row into the next (a row is sized for the widest font: room is left).
        if (n > 1) h.svisle = Svisle::Nahoru;
        const auto r = lxw_row_t(radek + k);
        auto* x = static_cast<lxw_format*>(w_->format(h));
        if (c1 == c2)
            over("text", worksheet_write_string(ws(ws_), r, lxw_col_t(c1), u8(dily[k]).constData(), x));
        else
            over("sloučení", worksheet_merge_range(ws(ws_), r, lxw_col_t(c1), r, lxw_col_t(c2), u8(dily[k]).constData(), x));
        if (s.isEmpty()) continue;
        const int radku = g.zalamovat ? radkuTextu(dily[k], g.tucne, sirka(c1, c2)) : int(s.count(QLatin1Char('\n'))) + 1;
        if (radku > 1 || g.zalamovat) {
            // The file format keeps a row at most 409 pt tall; a piece never needs more.
            const double vyska = std::min(kNejvyssiRadek, radku * kVyskaRadku);
            vysky_[radek + k] = std::max(vyskaRadku(radek + k), vyska);
        }
    }
    return n;
}

void List::zapisRozmery() {
    for (const auto& [c, w] : sirky_)
        over("šířka sloupce", worksheet_set_column(ws(ws_), lxw_col_t(c), lxw_col_t(c), w, nullptr));
    for (const auto& [r, h] : vysky_) over("výška řádku", worksheet_set_row(ws(ws_), lxw_row_t(r), h, nullptr));
}

int List::text(int radek, int sloupec, const QString& s, const Format& f) {
    return celyText(radek, sloupec, sloupec, s, f);
}

void List::cislo(int radek, int sloupec, double v, const Format& f) {
    over("číslo", worksheet_write_number(ws(ws_), lxw_row_t(radek), lxw_col_t(sloupec), v,
                                         static_cast<lxw_format*>(w_->format(f))));
}

void List::prazdna(int radek, int sloupec, const Format& f) {
    over("buňka", worksheet_write_blank(ws(ws_), lxw_row_t(radek), lxw_col_t(sloupec),
                                        static_cast<lxw_format*>(w_->format(f))));
}

int List::sloucit(int r1, int c1, int r2, int c2, const QString& s, const Format& f) {
    if (r1 == r2) return celyText(r1, c1, c2, s, f);
    over("sloučení", worksheet_merge_range(ws(ws_), lxw_row_t(r1), lxw_col_t(c1), lxw_row_t(r2), lxw_col_t(c2),
                                           u8(s).constData(), static_cast<lxw_format*>(w_->format(f))));
    return r2 - r1 + 1;
}

void List::opakovatRadky(int prvni, int posledni) {
    over("opakované řádky", worksheet_repeat_rows(ws(ws_), lxw_row_t(prvni), lxw_row_t(posledni)));
}

void List::hlavicky() {
    lxw_header_footer_options z{};
    z.margin = okrajZahlavi_;
    if (!zahlavi_.isEmpty()) over("záhlaví", worksheet_set_header_opt(ws(ws_), u8(zahlavi_).constData(), &z));
    lxw_header_footer_options p{};
    p.margin = okrajZapati_;
    if (!zapati_.isEmpty()) over("zápatí", worksheet_set_footer_opt(ws(ws_), u8(zapati_).constData(), &p));
}

void List::zahlavi(const QString& s) {
    zahlavi_ = s;
    hlavicky();
}

void List::zapati(const QString& s) {
    zapati_ = s;
    hlavicky();
}

void List::okraje(double vlevo, double vpravo, double nahore, double dole, double zahlavi, double zapati) {
    worksheet_set_margins(ws(ws_), vlevo / 72, vpravo / 72, nahore / 72, dole / 72);
    okrajZahlavi_ = zahlavi / 72;
    okrajZapati_ = zapati / 72;
    hlavicky();
}

void List::prvniStrana(int cislo) {
    worksheet_set_start_page(ws(ws_), uint16_t(std::clamp(cislo, 1, 65535)));
    // The page set-up (and with it the first page number) is written only once the
    // orientation is set; portrait is the application's default anyway.
    worksheet_set_portrait(ws(ws_));
}

void List::papirA4() {
    worksheet_set_paper(ws(ws_), 9);  // 9: A4 in the file format's paper codes
}

void List::naSirkuStrany() { worksheet_fit_to_pages(ws(ws_), 1, 0); }

}  // namespace xlsx
