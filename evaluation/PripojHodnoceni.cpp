/*
 * Hands the evaluation's functions to the hook tables of the main window, the evaluation window
 * and the locating tools, which call them later. PripojAZamer runs first, so its PoVytvoreniPlochy
 * entry is queued ahead of the one added here. Both entries only fill command handlers once that
 * list is run.
 */
#include "PripojHodnoceni.h"

#include "HlavickaZaznamu.h"
#include "HodnoceniSouborVDForm.h"
#include "OtevreniVDForm.h"
#include "PrikazyUlozeni.h"
#include "UpravyZaznamu.h"
#include "PripojAZamer.h"
#include "mainwindow/PlochaUnit.h"
#include "mainwindow/SluzbyUnit.h"
#include "mainwindow/ZobrazUnit.h"
#include "viewtools/SluzbyUlozeniUnit.h"

void PripojHodnoceni() {
    PripojAZamer();
    // The locating tools refresh the store commands, which are ours, through this.
    SluzbyUlozeni.ObnovPrikazy = ObnovPrikazyUlozeni;
    nastavTvurceOkna(Okno::HodnoceniSouborVD, vytvorHodnoceniSouborVD);
    nastavTvurceOkna(Okno::OtevreniVD, vytvorOtevreniVD);
    auto& O = SlotyHodnoceni.Obsluha;
    O[size_t(PrikazVD::UpravitZaznam)] = UpravitZaznamClick;
    O[size_t(PrikazVD::PridatSken)] = PridatSkenClick;
    O[size_t(PrikazVD::OdstranitSken)] = OdstranitSkenClick;
    O[size_t(PrikazVD::PridatZaznam)] = PridatZaznamClick;
    O[size_t(PrikazVD::OdstranitZaznam)] = OdstranitZaznamClick;
    O[size_t(PrikazVD::Tisk)] = HlavickaZaznamuClick;
    SlotyHodnoceni.ZmenaStavu = StavZaznamuChange;
    Sluzby.PoVytvoreniPlochy.push_back([] {
        auto& H = Komponenty_Plocha.Obsluha;
        H[52] = [](QObject*) { UlozZamereniClick(); };
        H[53] = [](QObject*) { UlozZamereniClick(); };
        // Gives commands 52 to 55 their first enabled state, before any change of data triggers
        // it.
        ObnovPrikazyUlozeni();
    });
}
