#pragma once
// What the locating tools ask of the store commands (52 "Ulož zaměření", 53 "Bez indikací",
// 54 "Připojite soubor VD", 55 "---"). Those commands belong to the evaluation of results,
// which fills this in when it connects; an empty one does nothing, so the tools run on their
// own before it.
#include <functional>

struct SluzbyUlozeni_Rec {
    // Sets the enabled state of the store commands and binds the store buttons of the
    // locating panels from the data state: every change of it that matters (takt choice,
    // load, close, the amplitude tool, attaching) calls this.
    std::function<void()> ObnovPrikazy;
};

inline SluzbyUlozeni_Rec SluzbyUlozeni;

inline void ObnovPrikazyUlozeniNastroju() {
    if (SluzbyUlozeni.ObnovPrikazy) SluzbyUlozeni.ObnovPrikazy();
}
