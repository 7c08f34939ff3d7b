#include "PripojParametry.h"

#include "DACForm.h"
#include "ParametryForm.h"
#include "mainwindow/PlochaUnit.h"
#include "mainwindow/SluzbyUnit.h"
#include "mainwindow/ZobrazUnit.h"

void PripojParametry() {
    nastavTvurceOkna(Okno::Parametry, [] { return new TFormParametry; });
    nastavTvurceOkna(Okno::DAC, [] { return new TFormDAC; });
    Sluzby.PoVytvoreniPlochy.push_back([] {
        // "Zapnout/Vypnout DAC" works on the shown takt without an editor.
        Komponenty_Plocha.Obsluha[36] = [](QObject*) { TFormDAC::ZapniDAC(); };
    });
}
