#include "PripojSum.h"

#include "VyhodnoceniSumuForm.h"
#include "mainwindow/ZobrazUnit.h"

void PripojSum() {
    nastavTvurceOkna(Okno::VyhodnoceniSumu, [] { return static_cast<QWidget*>(new TFormVyhodnoceniSumu); });
}
