#pragma once
// Spreadsheet workbooks (.xlsx) for the report exports, on libxlsxwriter. Stands where
// the program drove a spreadsheet application: the exports lay out their sheets through
// this, cell by cell, and hand its bytes on to be saved atomically. No GUI: vmdump uses it too.
#include <QByteArray>
#include <QString>
#include <map>
#include <memory>
#include <stdexcept>

namespace xlsx {

// A workbook that cannot be made or saved; the message is Czech and says why. The exports
// pass it on as their callers' file error, so the user sees this message. A workbook whose
// files could not be written whole in the temporary folder names that folder and the system
// error number of the cause where one is known (0 otherwise); the exports word it.
class ChybaSesitu : public std::runtime_error {
public:
    explicit ChybaSesitu(const QString& zprava, const QString& docasnaSlozka = {}, int pricina = 0)
        : std::runtime_error(zprava.toStdString()), zprava_(zprava), slozka_(docasnaSlozka), pricina_(pricina) {}
    const QString& zprava() const { return zprava_; }
    const QString& docasnaSlozka() const { return slozka_; }
    int pricina() const { return pricina_; }

private:
    QString zprava_, slozka_;
    int pricina_ = 0;
};

enum class Vodorovne { Zadne, Vlevo, Na_Stred, Vpravo };
enum class Svisle { Zadne, Nahoru, Na_Stred, Dolu };
enum class Cara { Zadna, Tenka, Stredni, Silna };

// What one cell looks like. Equal formats share one entry of the workbook.
struct Format {
    bool tucne = false;
    Vodorovne vodorovne = Vodorovne::Zadne;
    Svisle svisle = Svisle::Zadne;
    bool zalamovat = false;
    Cara nahore = Cara::Zadna, dole = Cara::Zadna, vlevo = Cara::Zadna, vpravo = Cara::Zadna;
    QString cisla;  // number format, e.g. "d. m. yyyy"; empty = general
    bool operator==(const Format&) const = default;
};

class Workbook;

// The width of a text in the units of a column width, with the margin a cell keeps, as
// LibreOffice lays it out: measured with the advance widths of the fonts it prints the
// sheet's font in (Carlito, of Calibri's widths, or DejaVu Sans where that is missing), each
// in digits of its own font, as it counts a column's width; the wider counts.
double sirkaTextu(const QString& s, bool tucne);
// The lines a wrapped text takes in a width: broken between words, at '\n' too, and a word
// wider than the width between its characters, as a spreadsheet program breaks it.
int radkuTextu(const QString& s, bool tucne, double sirka);
// The height of one line of the default font, in points.
constexpr double kVyskaRadku = 15;
// The tallest row the file format keeps, in points.
constexpr double kNejvyssiRadek = 409;
// The most lines of one row of a text: a longer one goes on in the rows below. 20 lines
// (300 pt) keep two rows on one A4 page with the report's repeated titles even at full
// size (742 pt between the margins), where two of 27 lines (405 pt) each took a page.
constexpr int kRadkuNaDil = 20;
// The widest a text makes the columns it stands in (in characters): a wrapped text's longer
// word, or a one-line text wider than this, is broken over lines instead, so that a sheet
// printed one page wide is not scaled down to an unreadable size by one long text.
constexpr double kNejsirsiText = 30;
// A wrapped text cut into the pieces that each fill at most one row (kRadkuNaDil lines)
// in `sirka`: between lines, so between words, or between the characters of a word broken
// over lines (never inside a character outside the basic plane or a combining sequence).
// The pieces joined give back `s` exactly; a space where a piece ends stays with it.
QStringList dilyTextu(const QString& s, bool tucne, double sirka);

// One worksheet; rows and columns count from 0. Every text cell shows its text whole: a
// column too narrow for a text (for a wrapped text, for its longest word) is widened up to
// kNejsirsiText; a one-line text wider than that is wrapped. A row of wrapped texts is made
// as tall as its most lines; a wrapped text taller than a row can be goes on in the same
// columns of the rows below, as many as it needs (the caller leaves them to it): its
// cells are one block, bordered as its format says around the block, with no lines between
// its own rows, the text at the top of each. The sizes are written with the file.
class List {
public:
    void sirkaSloupce(int sloupec, double sirka);  // in characters, as the application counts them
    double sirkaSloupce(int sloupec) const;
    double vyskaRadku(int radek) const;  // 0: the default height
    // Both return the rows the text takes from `radek` on (1 but for a long wrapped text).
    int text(int radek, int sloupec, const QString& s, const Format& f = {});
    void cislo(int radek, int sloupec, double v, const Format& f = {});
    void prazdna(int radek, int sloupec, const Format& f);
    // A merged range with its text (the whole range takes the format); a range of one row
    // goes on over the rows below as a text cell does, each row's columns merged.
    int sloucit(int r1, int c1, int r2, int c2, const QString& s, const Format& f = {});
    // What a table lays out before it writes its rows: the columns c1..c2 widened for the
    // text as writing it there would widen them, and the rows it would take at their widths
    // then. A table whose texts may widen a column widens for all of them first.
    void rozsirPro(int c1, int c2, const QString& s, const Format& f);
    int radkuPro(int c1, int c2, const QString& s, const Format& f) const;
    // Page set-up.
    void opakovatRadky(int prvni, int posledni);
    void zahlavi(const QString& s);  // header codes as the application takes them (&L, &R, &P, ...)
    void zapati(const QString& s);
    // Margins in points (1/72 inch); header and footer margins too.
    void okraje(double vlevo, double vpravo, double nahore, double dole, double zahlavi, double zapati);
    void prvniStrana(int cislo);
    void papirA4();
    // Printed one page wide, as many pages tall as the rows take.
    void naSirkuStrany();

private:
    friend class Workbook;
    List(Workbook* w, void* ws) : w_(w), ws_(ws) {}
    Workbook* w_;
    void* ws_;
    double okrajZahlavi_ = 0.3, okrajZapati_ = 0.3;
    QString zahlavi_, zapati_;
    std::map<int, double> sirky_, vysky_;
    void hlavicky();
    double sirka(int c1, int c2) const;
    Format tvar(int c1, int c2, const QString& s, const Format& f) const;
    int celyText(int radek, int c1, int c2, const QString& s, const Format& f);
    void zapisRozmery();
};

class Workbook {
public:
    Workbook();
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;
    List& pridejList(const QString& jmeno);
    // Closes the workbook and returns the bytes of its file, for the caller to save
    // atomically; throws ChybaSesitu with a Czech message, also when the file read back is
    // not whole. The workbook cannot be used afterwards.
    QByteArray obsah();

private:
    friend class List;
    void* format(const Format& f);
    struct Data;
    std::unique_ptr<Data> d_;
};

// Whether the bytes are a whole workbook package: its directory at the end, every part in
// it of the size and check sum the directory gives, and every XML part complete. Raises
// `nejvetsiCast` to the size of the largest part it names.
bool celySesit(const QByteArray& xlsx, qint64* nejvetsiCast = nullptr);

// The first number of a whole package that is not written as the file format writes
// numbers (a decimal point, no group separator, "-5,7" is none): the value of a number
// cell or a numeric attribute such as a column width, as "„-5,7“ (xl/worksheets/sheet1.xml)".
// Empty when every number is one.
QString cisloMimoFormat(const QByteArray& xlsx);

}  // namespace xlsx
