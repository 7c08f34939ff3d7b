/*
 * Holds the fixed description of the commands and of where they appear. A command number is the
 * row in kTabulka, and the menus, toolbars, categories and initial states all refer to commands by
 * it. The rows are converted to QString once, on first use, and prikaz hands out references to the
 * result. Menus and toolbars are described as lists of actions, separators and submenus, from
 * which the real widgets can be built.
 */
#include "PrikazyTabulka.h"

#include "model/numeric.h"

namespace prikazy {
namespace {

// Caption, hint (empty = the caption), icon.
struct Radek {
    // Source text in UTF-8, decoded by tabulka().
    const char* caption;
    const char* hint;
    int icon;
};

// The position of a row is its command number, so inserting or moving one renumbers the rows after
// it and breaks the ranges used below and in the handler table. There must be exactly kPocetAkci
// rows: a missing one would leave null pointers, which tabulka() reads through.
constexpr Radek kTabulka[kPocetAkci] = {
    {"Otevřít soubor...", "", 0},
    {"Přehled dat", "", 1},
    {"Přehled dat", "", 1},
    {"Přehled dat", "", 1},
    {"Uložit soubor", "", 2},
    {"Uložit soubor jako...", "", 3},
    {"Zavřít soubor", "", 4},
    {"Parametry PD", "", 5},
    {"Parametry GD", "", 6},
    {"Parametry VD", "", 7},
    {"Tisk", "", 8},
    {"Konec", "", -1},
    {"Soubor", "", -1},
    {"Takty", "", -1},
    {"Program", "", -1},
    {"Sken", "", -1},
    {"Geometrie", "", -1},
    {"Výsledky", "", -1},
    {"Nástroje", "", -1},
    {"Souřadnice", "", -1},
    {"Stavový řádek", "", 9},
    {"Amplituda", "", 10},
    {"Informace", "", 11},
    {"Ruční zaměřování", "", 12},
    {"Automatické zaměřování", "", 13},
    {"Jdi na...", "", 14},
    {"Posun souřadnic", "", 15},
    {"Kompenzace vůle", "", 16},
    {"Změna zasílení", "", 17},
    {"Velikost bodu", "", 18},
    {"Nastavení", "", 19},
    {"Úrovně", "", 20},
    {"Změna parametrů", "", 21},
    {"Změna křivky DAC", "", 22},
    {"Zobraz geometrii", "", 23},
    {"Zobraz zaměření", "", 24},
    {"Zapnout/Vypnout DAC", "", 25},
    {"100% Zoom", "", 26},
    {"Začátek skenu", "", 27},
    {"Tvorba geometrie", "", 28},
    {"Přizpůsobení dat", "", 29},
    {"Pracovní záznamy", "", 30},
    {"Protokoly", "", 31},
    {"Modelování pravděpodobných rozměrů", "", 32},
    {"Kontola citlivosti", "", 33},
    {"Soubor VP a PD", "", 34},
    {"Help", "", -1},
    {"O programu", "", -1},
    {"X", "Souřadnice X", -1},
    {"Y", "Souřadnice Y", -1},
    {"Z", "Souřadnice Z", -1},
    {"Maximum", "Amplituda", -1},
    {"Ulož zaměření", "", -1},
    {"Bez indikací", "", -1},
    {"Připojite soubor VD", "", -1},
    {"---", "", -1},
    {"Atomatické zaměření", "", -1},
    {"---", "", -1},
    {"<", "Ukaž předchozí", -1},
    {">", "Ukaž další", -1},
    {"Jdi na", "", -1},
    {"Posun souřadnic", "", -1},
    {"Kompenzace vůle", "", -1},
    {"Změna zasílení", "", -1},
    {"Velikost bodu", "", -1},
    {"Proved", "", -1},
    {"Zaměř", "", -1},
    {"Zaměř", "", -1},
    {"Proved", "", -1},
    {"Zaměř", "", -1},
    {"Proved", "", -1},
    {"Proved", "", -1},
    {"Základní velikost bodů", "Obnov velikost bodů", -1},
};

// Built once and kept until the program ends, so references into it stay valid.
const std::array<Prikaz, kPocetAkci>& tabulka() {
    static const std::array<Prikaz, kPocetAkci> t = [] {
        std::array<Prikaz, kPocetAkci> a;
        for (int i = 0; i < kPocetAkci; ++i) {
            const Radek& r = kTabulka[i];
            const QString caption = QString::fromUtf8(r.caption);
            // Row 48 has its own hint, "Souřadnice X", for the caption "X"; row 30 has none and
            // shows "Nastavení" for both.
            const QString hint = r.hint[0] ? QString::fromUtf8(r.hint) : caption;
            a[i] = Prikaz{caption, hint, r.icon};
        }
        return a;
    }();
    return t;
}

// The number means a command for an action and a submenu index for a submenu; a separator carries
// -1.
Polozka A(int n) { return {Polozka::Akce, n}; }
Polozka S() { return {Polozka::Oddelovac, -1}; }
Polozka M(int i) { return {Polozka::Podmenu, i}; }

}  // namespace

// A number outside the table throws from at().
const Prikaz& prikaz(int n) { return tabulka().at(static_cast<size_t>(n)); }

// The tests run upwards and each relies on the ones before it, so only upper bounds are needed: 25
// fails the first test, passes n <= 29 and belongs to "Zobrazit". Numbers from 48 up fall through
// to "Ostatni".
QString kategorie(int n) {
    if (n <= 11) return QStringLiteral("Soubor");
    if (n <= 29) return QStringLiteral("Zobrazit");
    if (n <= 31) return QStringLiteral("Program");
    if (n <= 38) return QStringLiteral("Sken");
    if (n <= 40) return QStringLiteral("Geometrie");
    if (n <= 43) return QStringLiteral("Hodnoceni");
    if (n <= 45) return QStringLiteral("Nastroje");
    if (n <= 47) return QStringLiteral("Help");
    return QStringLiteral("Ostatni");
}

// The index is the toolbar number. Entries 1 to 8 match the captions of commands 12 to 19, which
// switch those toolbars, so the order must be kept the same in both places.
const std::array<QString, kPocetListu>& popiskyListu() {
    static const std::array<QString, kPocetListu> p = {
        QStringLiteral("Nabídka"),   QStringLiteral("Soubor"),   QStringLiteral("Takty"),
        QStringLiteral("Program"),   QStringLiteral("Sken"),     QStringLiteral("Geometrie"),
        QStringLiteral("Výsledky"),  QStringLiteral("Nástroje"), QStringLiteral("Souřadnice")};
    return p;
}

// The index is the one used by polozkyPodmenu. The first eight belong to the menu bar; "Panely"
// and "Takty" open from within "Zobrazit" and "Sken".
const std::array<QString, 10>& popiskyPodmenu() {
    static const std::array<QString, 10> p = {
        QStringLiteral("Soubor"),    QStringLiteral("Zobrazit"), QStringLiteral("Program"),
        QStringLiteral("Sken"),      QStringLiteral("Geometrie"), QStringLiteral("Výsledky"),
        QStringLiteral("Nástroje"),  QStringLiteral("Help"),     QStringLiteral("Panely"),
        QStringLiteral("Takty")};
    return p;
}

const std::vector<Polozka>& polozkyPodmenu(int i) {
    // Of the three "Přehled dat" commands only number 2 is listed, so the menu has a single such
    // item. The last list is empty because the takt items depend on the data sets and not on fixed
    // commands.
    static const std::array<std::vector<Polozka>, 10> m = {
        std::vector<Polozka>{A(0), A(2), S(), A(4), A(5), A(6), S(), A(7), A(8), A(9), S(), A(10), A(11)},
        std::vector<Polozka>{M(kPodmenuPanely), S(), A(20), S(), A(21), A(22), A(23), A(24), A(25), A(26),
                             A(27), A(28), A(29)},
        std::vector<Polozka>{A(30), A(31)},
        std::vector<Polozka>{M(kPodmenuTakty), S(), A(32), A(33), S(), A(34), A(35), A(36), S(), A(37), A(38)},
        std::vector<Polozka>{A(39), A(40)},
        std::vector<Polozka>{A(41), A(42), A(43)},
        std::vector<Polozka>{A(44), A(45)},
        std::vector<Polozka>{A(46), S(), A(47)},
        std::vector<Polozka>{A(12), A(13), A(14), A(15), A(16), A(17), A(18), A(19)},
        std::vector<Polozka>{},
    };
    return m.at(static_cast<size_t>(i));
}

const std::vector<Polozka>& polozkyListu(int i) {
    // Toolbars 0, 2 and 8 have no fixed commands: 0 carries the menu bar and 2 the takt items.
    // Toolbar 1 repeats the "Soubor" menu without closing the file (6) and ending the program
    // (11).
    static const std::array<std::vector<Polozka>, kPocetListu> l = {
        std::vector<Polozka>{},
        std::vector<Polozka>{A(0), A(2), S(), A(4), A(5), S(), A(7), A(8), A(9), S(), A(10)},
        std::vector<Polozka>{},
        std::vector<Polozka>{A(30), A(31)},
        std::vector<Polozka>{A(32), A(33), S(), A(34), A(35), A(36), S(), A(37), A(38)},
        std::vector<Polozka>{A(39), A(40)},
        std::vector<Polozka>{A(41), A(42), A(43)},
        std::vector<Polozka>{A(44), A(45)},
        std::vector<Polozka>{},
    };
    return l.at(static_cast<size_t>(i));
}

// Row 0 is for the menu bar alone, row 2 for "Takty" and "Souřadnice", and row 1 for the remaining
// toolbars.
int radekListu(int i) {
    if (i == 0) return 0;
    if (i == 2 || i == 8) return 2;
    return 1;
}

// Grouped by the rows of radekListu: first 0, then 1 and 3 to 7, then row 2, where "Souřadnice"
// (8) comes before "Takty" (2). A change of row there needs a matching change here.
const std::vector<int>& poradiListu() {
    static const std::vector<int> p = {0, 1, 3, 4, 5, 6, 7, 8, 2};
    return p;
}

// Enabled state of a command at the start. VytvorAkce makes its actions enabled, so these values
// take effect only when they are applied to them. Command 13 is the one toolbar switch that starts
// disabled, and a number outside the table gives false.
bool pocatecniPovoleni(int n) {
    if (n == 0) return true;
    if (n >= 1 && n <= 10) return false;
    if (n == 11 || n == 12) return true;
    if (n == 13) return false;
    if (n >= 14 && n <= 31) return true;
    if (n >= 32 && n <= 38) return false;
    if (n == 39) return true;
    if (n == 40) return false;
    if (n == 41) return true;
    if (n == 42 || n == 43) return false;
    if (n == 44 || n == 45) return true;
    return false;  // 46 .. 72
}

// The shares add up to 1.45 of the window, so the last panel is cut by design of the row: a width
// of 1000 gives 600, 100, 150, 100 and 500, the fifth panel starts at 950 and only 50 px of it
// show.
std::array<int, 5> sirkyPanelu(int sirkaOkna) {
    const long double w = sirkaOkna;
    return {num::Round(0.6L * w), num::Round(0.1L * w), num::Round(0.15L * w), num::Round(0.1L * w),
            num::Round(0.5L * w)};
}

}  // namespace prikazy
