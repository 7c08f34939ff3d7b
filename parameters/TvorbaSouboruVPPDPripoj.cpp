#include "TvorbaSouboruVPPDPripoj.h"

#include "TvorbaSouboruVPPDForm.h"
#include "mainwindow/Form1Unit.h"
#include "mainwindow/ZobrazUnit.h"

void PripojTvorbuVPPD() {
    // A new window each time; owned by the main window, so it is freed at program end.
    nastavTvurceOkna(Okno::TvorbuVPPD, [] { return new TFormTvorbasouboruVPPD(Form1); });
}
