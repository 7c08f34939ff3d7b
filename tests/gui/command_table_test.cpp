// The command vocabulary, the menu tree, the toolbar rows, the start state, the
// status-row widths and the launcher geometry, checked as data without a window.
#include <gtest/gtest.h>

#include <QStringList>
#include <cstring>

#include "mainwindow/Form1Unit.h"
#include "mainwindow/PrikazyTabulka.h"
#include "mainwindow/ZobrazUnit.h"
#include "model/CteVMUnit.h"
#include "model/SouboryUnit.h"

using namespace prikazy;

namespace {

// The number n is looked up with prikaz(), so a row is checked against the command it names and
// not against its position in the table.
struct Ocekavany {
    int n;
    const char* caption;
    const char* hint;  // nullptr: the caption
    // Commands 1, 2 and 3 share icon 1, every other number from 0 to 34 occurs once, and -1 lies
    // outside the range of pictures.
    int icon;
};

// The whole command table as the program documents it.
const Ocekavany kPrikazy[] = {
    {0, "Otevřít soubor...", nullptr, 0},        {1, "Přehled dat", nullptr, 1},
    {2, "Přehled dat", nullptr, 1},              {3, "Přehled dat", nullptr, 1},
    {4, "Uložit soubor", nullptr, 2},            {5, "Uložit soubor jako...", nullptr, 3},
    {6, "Zavřít soubor", nullptr, 4},            {7, "Parametry PD", nullptr, 5},
    {8, "Parametry GD", nullptr, 6},             {9, "Parametry VD", nullptr, 7},
    {10, "Tisk", nullptr, 8},                    {11, "Konec", nullptr, -1},
    {12, "Soubor", nullptr, -1},                 {13, "Takty", nullptr, -1},
    {14, "Program", nullptr, -1},                {15, "Sken", nullptr, -1},
    {16, "Geometrie", nullptr, -1},              {17, "Výsledky", nullptr, -1},
    {18, "Nástroje", nullptr, -1},               {19, "Souřadnice", nullptr, -1},
    {20, "Stavový řádek", nullptr, 9},           {21, "Amplituda", nullptr, 10},
    {22, "Informace", nullptr, 11},              {23, "Ruční zaměřování", nullptr, 12},
    {24, "Automatické zaměřování", nullptr, 13}, {25, "Jdi na...", nullptr, 14},
    {26, "Posun souřadnic", nullptr, 15},        {27, "Kompenzace vůle", nullptr, 16},
    {28, "Změna zasílení", nullptr, 17},         {29, "Velikost bodu", nullptr, 18},
    {30, "Nastavení", nullptr, 19},              {31, "Úrovně", nullptr, 20},
    {32, "Změna parametrů", nullptr, 21},        {33, "Změna křivky DAC", nullptr, 22},
    {34, "Zobraz geometrii", nullptr, 23},       {35, "Zobraz zaměření", nullptr, 24},
    {36, "Zapnout/Vypnout DAC", nullptr, 25},    {37, "100% Zoom", nullptr, 26},
    {38, "Začátek skenu", nullptr, 27},          {39, "Tvorba geometrie", nullptr, 28},
    {40, "Přizpůsobení dat", nullptr, 29},       {41, "Pracovní záznamy", nullptr, 30},
    {42, "Protokoly", nullptr, 31},              {43, "Modelování pravděpodobných rozměrů", nullptr, 32},
    {44, "Kontola citlivosti", nullptr, 33},     {45, "Soubor VP a PD", nullptr, 34},
    {46, "Help", nullptr, -1},                   {47, "O programu", nullptr, -1},
    {48, "X", "Souřadnice X", -1},               {49, "Y", "Souřadnice Y", -1},
    {50, "Z", "Souřadnice Z", -1},               {51, "Maximum", "Amplituda", -1},
    {52, "Ulož zaměření", nullptr, -1},          {53, "Bez indikací", nullptr, -1},
    {54, "Připojite soubor VD", nullptr, -1},    {55, "---", nullptr, -1},
    {56, "Atomatické zaměření", nullptr, -1},    {57, "---", nullptr, -1},
    {58, "<", "Ukaž předchozí", -1},             {59, ">", "Ukaž další", -1},
    {60, "Jdi na", nullptr, -1},                 {61, "Posun souřadnic", nullptr, -1},
    {62, "Kompenzace vůle", nullptr, -1},        {63, "Změna zasílení", nullptr, -1},
    {64, "Velikost bodu", nullptr, -1},          {65, "Proved", nullptr, -1},
    {66, "Zaměř", nullptr, -1},                  {67, "Zaměř", nullptr, -1},
    {68, "Proved", nullptr, -1},                 {69, "Zaměř", nullptr, -1},
    {70, "Proved", nullptr, -1},                 {71, "Proved", nullptr, -1},
    {72, "Základní velikost bodů", "Obnov velikost bodů", -1},
};

// Items as text: numbers are commands, "|" a separator, "[name]" a nested submenu.
QString jakoText(const std::vector<Polozka>& polozky) {
    // The parts are collected first and joined at the end, so no comma trails the last one and an
    // empty menu gives an empty text.
    QStringList l;
    // What cislo means depends on druh: for an action it is the command number, for a submenu it
    // indexes popiskyPodmenu(), so 8 becomes "[Panely]" and 9 becomes "[Takty]".
    for (const Polozka& p : polozky) {
        if (p.druh == Polozka::Akce) l << QString::number(p.cislo);
        else if (p.druh == Polozka::Oddelovac) l << QStringLiteral("|");
        else l << QLatin1Char('[') + popiskyPodmenu()[static_cast<size_t>(p.cislo)] + QLatin1Char(']');
    }
    return l.join(QLatin1Char(','));
}

}  // namespace

TEST(CommandTable, EveryCommandHasItsCaptionHintAndIcon) {
    // The loop below sees only commands that have a row here. This count makes a command added to
    // the program without a row fail the test, and it stops before the rows are compared.
    ASSERT_EQ(std::size(kPrikazy), size_t(kPocetAkci));
    for (const Ocekavany& o : kPrikazy) {
        SCOPED_TRACE(o.n);
        const Prikaz& p = prikaz(o.n);
        // The captions hold Czech letters of two bytes each in UTF-8, so they have to be decoded
        // as UTF-8; Latin-1 would turn each such letter into two characters.
        EXPECT_EQ(p.caption, QString::fromUtf8(o.caption));
        // Command 48 must hint "Souřadnice X" although its caption is just "X", while command 0
        // has no hint of its own and must repeat "Otevřít soubor...".
        EXPECT_EQ(p.hint, QString::fromUtf8(o.hint ? o.hint : o.caption));
        EXPECT_EQ(p.icon, o.icon);
        // Every icon number names one of the 35 picture files.
        EXPECT_LT(p.icon, kPocetIkon);
    }
}

// Seven borders are probed from both sides, for example 11 and 12 or 47 and 48. A range that grows
// or shrinks by one command therefore shows up here, while a wrong category deep inside a range
// would not.
TEST(CommandTable, CategoriesFollowTheNumberRanges) {
    // The first and last number of each range, and its neighbours across the border.
    const struct {
        int n;
        const char* kat;
    } cases[] = {{0, "Soubor"},     {11, "Soubor"},    {12, "Zobrazit"}, {29, "Zobrazit"},  {30, "Program"},
                 {31, "Program"},   {32, "Sken"},      {38, "Sken"},     {39, "Geometrie"}, {40, "Geometrie"},
                 {41, "Hodnoceni"}, {43, "Hodnoceni"}, {44, "Nastroje"}, {45, "Nastroje"},  {46, "Help"},
                 {47, "Help"},      {48, "Ostatni"},   {72, "Ostatni"}};
    // The category names are plain ASCII keys, written "Nastroje" and "Hodnoceni", and must not be
    // confused with the accented captions "Nástroje" and "Výsledky" of the menus. Latin-1 is
    // enough for them.
    for (const auto& c : cases) EXPECT_EQ(kategorie(c.n), QString::fromLatin1(c.kat)) << c.n;
}

TEST(CommandTable, MenuTree) {
    // The row index is the submenu number shared by popiskyPodmenu() and polozkyPodmenu(). Rows 0
    // to 7 are not nested in another menu; rows 8 and 9 are reached through "[Panely]" in row 1
    // and "[Takty]" in row 3.
    const char* ocekavane[10][2] = {
        {"Soubor", "0,2,|,4,5,6,|,7,8,9,|,10,11"},
        {"Zobrazit", "[Panely],|,20,|,21,22,23,24,25,26,27,28,29"},
        {"Program", "30,31"},
        {"Sken", "[Takty],|,32,33,|,34,35,36,|,37,38"},
        {"Geometrie", "39,40"},
        {"Výsledky", "41,42,43"},
        {"Nástroje", "44,45"},
        {"Help", "46,|,47"},
        {"Panely", "12,13,14,15,16,17,18,19"},
        {"Takty", ""},
    };
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(popiskyPodmenu()[static_cast<size_t>(i)], QString::fromUtf8(ocekavane[i][0]));
        // Comparing the whole menu as one text checks the order of the entries and the places of
        // the separators together with the numbers.
        EXPECT_EQ(jakoText(polozkyPodmenu(i)), QString::fromUtf8(ocekavane[i][1])) << i;
    }
    // Commands 1 and 3 and the panel commands 48 .. 72 are on no menu.
    for (int i = 0; i < 10; ++i) {
        for (const Polozka& p : polozkyPodmenu(i)) {
            // The filter is needed because cislo is a command number only for actions; for a
            // submenu entry it is a submenu index.
            if (p.druh == Polozka::Akce) {
                EXPECT_TRUE(p.cislo != 1 && p.cislo != 3 && p.cislo < 48) << p.cislo;
            }
        }
    }
}

TEST(CommandTable, ToolbarsAndTheirRows) {
    // The three arrays run in parallel, indexed by the toolbar number that popiskyListu(),
    // polozkyListu() and radekListu() also take.
    const char* popisky[9] = {"Nabídka", "Soubor", "Takty", "Program", "Sken", "Geometrie",
                              "Výsledky", "Nástroje", "Souřadnice"};
    // Toolbars 0, 2 and 8 have no command items in the table, so their lists must come back empty.
    // The file toolbar is shorter than the file menu: commands 6 and 11 are on the menu only.
    const char* polozky[9] = {"", "0,2,|,4,5,|,7,8,9,|,10", "", "30,31", "32,33,|,34,35,36,|,37,38",
                              "39,40", "41,42,43", "44,45", ""};
    // Row 0 holds the menu toolbar alone, row 2 holds toolbars 2 and 8, and the remaining six
    // share row 1.
    const int radky[9] = {0, 1, 2, 1, 1, 1, 1, 1, 2};
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(popiskyListu()[static_cast<size_t>(i)], QString::fromUtf8(popisky[i]));
        EXPECT_EQ(jakoText(polozkyListu(i)), QString::fromUtf8(polozky[i]));
        EXPECT_EQ(radekListu(i), radky[i]);
    }
    // Within row 2 the coordinates come first, the takts after them.
    EXPECT_EQ(poradiListu(), (std::vector<int>{0, 1, 3, 4, 5, 6, 7, 8, 2}));
}

// The expected states form one text in which the position is the command number, split into pieces
// only for reading. A command inserted in the middle shifts all characters after it.
TEST(CommandTable, StartStateWithoutData) {
    // One character per command 0 .. 72: 1 enabled, 0 disabled.
    const char* ocekavane =
        "10000000000"          // 0 .. 10
        "11"                   // 11, 12
        "0"                    // 13
        "1111111111111111"     // 14 .. 29
        "11"                   // 30, 31
        "0000000"              // 32 .. 38
        "1" "0" "1" "00" "11"  // 39 .. 45
        "000000000000000000000000000";  // 46 .. 72
    // The loop indexes the text up to kPocetAkci - 1, so a text that is too short would be read
    // past its end. ASSERT stops the test before that; the pieces add up to 11 + 2 + 1 + 16 + 2 +
    // 7 + 7 + 27 = 73.
    ASSERT_EQ(std::strlen(ocekavane), size_t(kPocetAkci));
    for (int n = 0; n < kPocetAkci; ++n) EXPECT_EQ(pocatecniPovoleni(n), ocekavane[n] == '1') << n;
}

// The five shares add up to 1.45, so the widths are no partition of the window: at 1000 px they
// total 1450. A change to one share does not have to be balanced by another.
TEST(StatusRow, PanelWidthsAreSharesOfTheWindow) {
    // 1000 px: 0.6, 0.1, 0.15, 0.1 and 0.5 of it.
    EXPECT_EQ(sirkyPanelu(1000), (std::array<int, 5>{600, 100, 150, 100, 500}));
    // 1920 px: 1152, 192, 288, 192, 960.
    EXPECT_EQ(sirkyPanelu(1920), (std::array<int, 5>{1152, 192, 288, 192, 960}));
    // Halves go to the even neighbour: 0.5 x 1005 = 502.5 -> 502, 0.5 x 1007 = 503.5 -> 504.
    EXPECT_EQ(sirkyPanelu(1005)[4], 502);
    // Both halves are needed to pin the rule: always rounding up would give 503 for 1005 px, and
    // always rounding down would give 503 for 1007 px.
    EXPECT_EQ(sirkyPanelu(1007)[4], 504);
    // A window without width must give zero widths, with no minimum applied.
    EXPECT_EQ(sirkyPanelu(0), (std::array<int, 5>{0, 0, 0, 0, 0}));
}

TEST(Launchers, GeometryOnAFullHdScreen) {
    const QSize scr(1920, 1080);
    // The main window is 30 px lower than the screen, so taking its height by mistake shows: 0.16
    // x 1050 = 168 instead of the expected 173.
    const QRect f1(0, 0, 1920, 1050);
    const struct {
        // Each g is left, top, width and height. The four numbers are rounded one by one, so the
        // right edge is not itself a rounded share of the screen.
        Okno o;
        QRect g;
    } cases[] = {
        // 0.10 x 1920 = 192, 0.16 x 1080 = 172.8, 0.79 x 1920 = 1516.8, 0.79 x 1080 = 853.2
        {Okno::Nastaveni, QRect(192, 173, 1517, 853)},
        {Okno::Parametry, QRect(192, 173, 1517, 853)},
        {Okno::TvorbuVPPD, QRect(192, 173, 1517, 853)},
        // 211.2, 43.2, 1497.6, 993.6
        {Okno::Urovne, QRect(211, 43, 1498, 994)},
        // 576, 270, 672, 432
        {Okno::VyberPD, QRect(576, 270, 672, 432)},
        // 595.2, 216, 672, 594
        {Okno::OtevreniVD, QRect(595, 216, 672, 594)},
        // left 0.25 x main window width 1920 = 480; 162, 672, 702
        {Okno::DAC, QRect(480, 162, 672, 702)},
        {Okno::CteniMP1, QRect(100, 100, 550, 600)},
        {Okno::CteniMP2, QRect(50, 100, 700, 460)},
        {Okno::UlozeniVM, QRect(150, 100, 650, 600)},
        {Okno::VyhodnoceniSumu, QRect(50, 100, 750, 570)},
        {Okno::HodnoceniSouborVD, QRect(20, 110, 800, 650)},
        {Okno::Geometrie, QRect(20, 60, 900, 700)},
    };
    // The enum value is streamed as an int to tell which window failed.
    for (const auto& c : cases) EXPECT_EQ(geometrieOkna(c.o, scr, f1), c.g) << static_cast<int>(c.o);
}

// The main window is moved away from the origin and given a size other than the screen's, which
// separates offsets from fixed positions. In the previous test, with the window at 0, 0, the two
// look the same.
TEST(Launchers, PlacesFollowTheMainWindow) {
    const QSize scr(1280, 1024);
    const QRect f1(30, 40, 1000, 900);
    // Left and top are both offsets from the main window: 30 + 100 = 130 and 40 + 100 = 140. The
    // size stays fixed.
    EXPECT_EQ(geometrieOkna(Okno::CteniMP1, scr, f1), QRect(130, 140, 550, 600));
    EXPECT_EQ(geometrieOkna(Okno::VyhodnoceniSumu, scr, f1), QRect(80, 140, 750, 570));
    // Only the top follows the main window here, 40 + 110 = 150; the left edge stays at 20 on the
    // screen. The geometry window below behaves alike with 40 + 60 = 100.
    EXPECT_EQ(geometrieOkna(Okno::HodnoceniSouborVD, scr, f1), QRect(20, 150, 800, 650));
    EXPECT_EQ(geometrieOkna(Okno::Geometrie, scr, f1), QRect(20, 100, 900, 700));
    // The DAC window follows the main window's width, halves to even:
    // 0.25 x 1000 = 250; 0.25 x 1922 = 480.5 -> 480; 0.25 x 1926 = 481.5 -> 482.
    EXPECT_EQ(geometrieOkna(Okno::DAC, scr, f1).left(), 250);
    // The height of 10 plays no part, since only the left edge is compared.
    EXPECT_EQ(geometrieOkna(Okno::DAC, scr, QRect(0, 0, 1922, 10)).left(), 480);
    EXPECT_EQ(geometrieOkna(Okno::DAC, scr, QRect(0, 0, 1926, 10)).left(), 482);
}

// The two lists together name each of the 13 windows of the geometry table once, so a window that
// changes its modality has to move from one list to the other.
TEST(Launchers, ModalityAndPreconditions) {
    // Modal: settings, levels, parameters, PD choice, save, results open, DAC.
    const Okno modalni[] = {Okno::Nastaveni, Okno::Urovne,     Okno::Parametry, Okno::VyberPD,
                            Okno::UlozeniVM, Okno::OtevreniVD, Okno::DAC};
    for (Okno o : modalni) EXPECT_TRUE(spoustec(o).modalni) << static_cast<int>(o);
    const Okno nemodalni[] = {Okno::CteniMP1, Okno::CteniMP2, Okno::VyhodnoceniSumu, Okno::TvorbuVPPD,
                              Okno::HodnoceniSouborVD, Okno::Geometrie};
    for (Okno o : nemodalni) EXPECT_FALSE(spoustec(o).modalni) << static_cast<int>(o);
    EXPECT_TRUE(spoustec(Okno::UlozeniVM).navrchu);
    EXPECT_TRUE(spoustec(Okno::Geometrie).navrchu);
    EXPECT_FALSE(spoustec(Okno::Nastaveni).navrchu);
    // These three launchers require a data set, which is why the DAC launcher creates nothing
    // while VM_Data is empty.
    for (Okno o : {Okno::UlozeniVM, Okno::OtevreniVD, Okno::DAC}) EXPECT_TRUE(spoustec(o).jenSDaty);
    EXPECT_FALSE(spoustec(Okno::Nastaveni).jenSDaty);
}

TEST(Launchers, CaptionsNameTheFileOfTheirRecord) {
    // Each record gets a different name, so a caption built from the wrong record cannot pass. The
    // records are global and keep these names after the test, so a later test has to set the names
    // it relies on.
    SOUB_MP.CeleJmeno = QStringLiteral("SVAR1.SCN");
    SOUB_VM.CeleJmeno = QStringLiteral("SVAR1.DRW");
    SOUB_VD.CeleJmeno = QStringLiteral("VYSL.OTP");
    SOUB_GD.CeleJmeno = QStringLiteral("TRUBKA.GEO");
    EXPECT_EQ(popisekOkna(Okno::Nastaveni), QStringLiteral("Nastavení programu"));
    EXPECT_EQ(popisekOkna(Okno::Parametry), QStringLiteral("Parametry skenu: SVAR1.SCN"));
    EXPECT_EQ(popisekOkna(Okno::CteniMP2), QStringLiteral("Nastavení pro: SVAR1.SCN"));
    EXPECT_EQ(popisekOkna(Okno::OtevreniVD), QStringLiteral("Otevření dat: VYSL.OTP"));
    EXPECT_EQ(popisekOkna(Okno::HodnoceniSouborVD), QStringLiteral("Výsledky zaměřování: VYSL.OTP"));
    EXPECT_EQ(popisekOkna(Okno::Geometrie), QStringLiteral("Editor zkoušených částí: TRUBKA.GEO"));
    EXPECT_EQ(popisekOkna(Okno::TvorbuVPPD), QStringLiteral("Soubor parametrů: "));
    // The save window names the scan for MICROPLUS data, else the drawing data set.
    VM_Data.clear();
    // aktualniVM() is written to below, so a data set has to be created first.
    VytvorVM();
    aktualniVM().Offset0.Type_File = 1;
    EXPECT_EQ(popisekOkna(Okno::UlozeniVM), QStringLiteral("Uložení dat: SVAR1.SCN"));
    // The same data set is only given another type, so the change of caption can come from
    // Type_File alone.
    aktualniVM().Offset0.Type_File = 2;
    EXPECT_EQ(popisekOkna(Okno::UlozeniVM), QStringLiteral("Uložení dat: SVAR1.DRW"));
    // The list is global too; it is emptied so that the data set made here does not reach the next
    // test.
    VM_Data.clear();
}

TEST(Launchers, WindowNotYetThereDoesNothing) {
    // No window registered and no data: the launchers return at once.
    VM_Data.clear();
    ZobrazUlozeniVM();
    ZobrazNastaveni();
    // The settings launcher does not require data, so here it is the missing registration alone
    // that keeps the window from being created.
    EXPECT_EQ(posledniOkno(Okno::Nastaveni), nullptr);
    // The DAC editor needs a data set: without one its launcher creates nothing.
    ZobrazDAC();
    EXPECT_EQ(posledniOkno(Okno::DAC), nullptr);
}

TEST(FileCommands, DialogFiltersBecomeNameFilters) {
    // The input alternates description and pattern, separated by "|", and each pair gives one
    // filter. "*.*" has to become "*", because as a wildcard it would demand a dot and hide names
    // such as README.
    EXPECT_EQ(filtrDialogu(QStringLiteral("Soubor dat (*.SCN)|*.SCN|Soubor pro vidometr (*.DRW)|*.DRW|"
                                          "Všechny soubory (*.*)|*.*")),
              (QStringList{QStringLiteral("Soubor dat (*.SCN)"), QStringLiteral("Soubor pro vidometr (*.DRW)"),
                           QStringLiteral("Všechny soubory (*)")}));
    EXPECT_EQ(filtrDialogu(QStringLiteral("Soubor výsledků zaměřování (*.OTP)|*.OTP")),
              QStringList{QStringLiteral("Soubor výsledků zaměřování (*.OTP)")});
    // A description without its pattern gets it; a dangling description is dropped.
    EXPECT_EQ(filtrDialogu(QStringLiteral("Geometrie|*.GEO;*.GD|Zbytek")),
              QStringList{QStringLiteral("Geometrie (*.GEO *.GD)")});
}

TEST(FileCommands, ChosenNameIsSplitIntoFolderExtensionAndName) {
    // rozdelJmeno() leaves its result in the global SPUB_OBEC. The extension starts at the last
    // dot, so "Svar.1.SCN" gives ".SCN" and not ".1.SCN"; the folder keeps its closing slash and
    // the name keeps its extension.
    rozdelJmeno(QStringLiteral("/data/skeny/Svar.1.SCN"));
    EXPECT_EQ(SPUB_OBEC.CeleCesta, QStringLiteral("/data/skeny/"));
    EXPECT_EQ(SPUB_OBEC.CelePripona, QStringLiteral(".SCN"));
    EXPECT_EQ(SPUB_OBEC.CeleJmeno, QStringLiteral("Svar.1.SCN"));
    EXPECT_TRUE(SPUB_OBEC.CeleSken.isEmpty());
    // The second call runs on the filled record on purpose: a name without a dot must clear the
    // ".SCN" left by the first call.
    rozdelJmeno(QStringLiteral("/data/README"));
    EXPECT_EQ(SPUB_OBEC.CeleCesta, QStringLiteral("/data/"));
    EXPECT_TRUE(SPUB_OBEC.CelePripona.isEmpty());
    EXPECT_EQ(SPUB_OBEC.CeleJmeno, QStringLiteral("README"));
    // The folder and the name join back into the chosen path.
    rozdelJmeno(QStringLiteral("/a/b.OTP"));
    EXPECT_EQ(spojCestu(SPUB_OBEC.CeleCesta, SPUB_OBEC.CeleJmeno), QStringLiteral("/a/b.OTP"));
    // This also clears the shared record for whatever runs next.
    vyprazdniObec();
    EXPECT_TRUE(SPUB_OBEC.CeleCesta.isEmpty() && SPUB_OBEC.CeleJmeno.isEmpty() && SPUB_OBEC.CelePripona.isEmpty());
}
