#pragma once
// The command vocabulary of the main window as plain data: captions, hints, icons and
// categories of the 73 numbered commands, the menu tree, the toolbar items, the start
// state of each command and the status-row widths. No widget is needed to read them.
#include <QString>
#include <array>
#include <vector>

namespace prikazy {

constexpr int kPocetAkci = 73;
constexpr int kPocetIkon = 35;
constexpr int kPocetListu = 9;
constexpr int kPocetPanelu = 6;

struct Prikaz {
    QString caption;
    QString hint;
    int icon;  // index into the image list, -1 = no picture
};

// The command n (0 .. 72) as the command table holds it.
const Prikaz& prikaz(int n);
// Category of command n: "Soubor", "Zobrazit", "Program", "Sken", "Geometrie",
// "Hodnoceni", "Nastroje", "Help" or "Ostatni".
QString kategorie(int n);

// Captions of the nine toolbars, index 0 is the menu bar.
const std::array<QString, kPocetListu>& popiskyListu();

// One entry of a menu or a toolbar: a command, a separator or a nested submenu.
struct Polozka {
    enum Druh { Akce, Oddelovac, Podmenu } druh;
    int cislo;  // command number, or the submenu index (8 "Panely", 9 "Takty")
};

// Ten submenus: the eight of the menu bar, then "Panely" and "Takty".
constexpr int kPodmenuPanely = 8;
constexpr int kPodmenuTakty = 9;
const std::array<QString, 10>& popiskyPodmenu();
// Items of submenu i (0 .. 9); "Takty" starts empty.
const std::vector<Polozka>& polozkyPodmenu(int i);
// Items of toolbar i (1 .. 7; "Takty" starts empty, 8 holds the coordinate fields).
const std::vector<Polozka>& polozkyListu(int i);
// Dock row of toolbar i and the order of the toolbars within each row.
int radekListu(int i);
const std::vector<int>& poradiListu();

// Enabled state of command n in a window without data.
bool pocatecniPovoleni(int n);

// Status-row panel widths from the window width: panels 0 .. 4 (panel 5 keeps its
// default width). Their sum exceeds the window; the row cuts them at its right edge.
std::array<int, 5> sirkyPanelu(int sirkaOkna);
constexpr int kVychoziSirkaPanelu = 50;
constexpr int kVyskaStavovehoRadku = 20;

}  // namespace prikazy
