#include "PripojAZamer.h"

#include "AutomatickeZamerovaniUnit.h"
#include "mainwindow/PlochaUnit.h"
#include "mainwindow/SluzbyUnit.h"
#include "mainwindow/TaktyUnit.h"
#include "viewtools/InfoPanelyUnit.h"

void PripojAZamer() {
    ObsahInfoPanelu[kPanelAutomaticke] = {VytvorObsahAutomatickeZamerovani, ZrusObsahAutomatickeZamerovani};
    // Loading a file and a takt choice re-bind the store button; the locating button
    // follows them.
    NavazUlozeniAZ = [](int prikaz) {
        NavazTlacitkoUlozeniAZ(prikaz);
        NastavPrikazZamereni();
    };
    setHlaseniAZ(ZobrazZamereneIndikace);
    Sluzby.PoVytvoreniPlochy.push_back([] {
        Komponenty_Plocha.Obsluha[56] = [](QObject*) { AutomatickeZamereniClick(); };
    });

    // A run never outlives its takt being shown, and the list never shows another
    // takt's indications.
    for (std::function<void()>* hak : {&PanelyTaktu.ZmenaTaktu, &PanelyTaktu.PoZavreni})
        *hak = [puvodni = *hak] {
            if (puvodni) puvodni();
            ZastavFreeAZamer();
            VyprazdniSeznamAZ();
            NastavPrikazZamereni();
        };
}
