#include "PripojHodnoceni.h"

#include "HodnoceniSouborVDForm.h"
#include "OtevreniVDForm.h"
#include "PrikazyUlozeni.h"
#include "mainwindow/PlochaUnit.h"
#include "mainwindow/SluzbyUnit.h"
#include "mainwindow/ZobrazUnit.h"

void PripojHodnoceni() {
    nastavTvurceOkna(Okno::HodnoceniSouborVD, vytvorHodnoceniSouborVD);
    nastavTvurceOkna(Okno::OtevreniVD, vytvorOtevreniVD);
    Sluzby.PoVytvoreniPlochy.push_back([] {
        auto& H = Komponenty_Plocha.Obsluha;
        H[52] = [](QObject*) { UlozZamereniClick(); };
        H[53] = [](QObject*) { UlozZamereniClick(); };
        ObnovPrikazyUlozeni();
    });
}
