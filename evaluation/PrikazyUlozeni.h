#pragma once
// The four store commands of the locating panels (52 "Ulož zaměření", 53 "Bez
// indikací", 54 "Připojite soubor VD", 55 "---"): which one the panels' store button
// carries and which are enabled, decided once from the data state.
#include <array>

struct StavPrikazuUlozeni {
    int tlacitko = 55;                 // the command the store button carries
    std::array<bool, 4> povoleno{};    // commands 52..55
};

// `data`: the shown takt has peak data; `pripojeno`: results are attached to the data
// set; `zmrazeny`: the amplitude tool holds a frozen point.
StavPrikazuUlozeni stavPrikazuUlozeni(bool data, bool pripojeno, bool zmrazeny);
// The same for the program's current state.
StavPrikazuUlozeni stavPrikazuUlozeni();
// Sets the enabled state of commands 52..55 of the main window from it and binds the
// store buttons of the locating panels that exist; every change of the data state that
// matters (takt choice, load, close, the amplitude tool, attaching) ends here.
void ObnovPrikazyUlozeni();

// The handler of commands 52 and 53: refuses while the evaluation window has unsaved
// changes; stores or marks, then shows the stored row in the evaluation window.
void UlozZamereniClick();
