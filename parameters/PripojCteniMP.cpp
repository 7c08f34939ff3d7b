/*
 * Registers one creator for each viewer window; a window is built only when its creator runs.
 */
#include "PripojCteniMP.h"

#include "CteniMP1Form.h"
#include "CteniMP2Form.h"
#include "mainwindow/ZobrazUnit.h"

void PripojCteniMP() {
    nastavTvurceOkna(Okno::CteniMP1, [] { return static_cast<QWidget*>(new TFormCteniMP1); });
    nastavTvurceOkna(Okno::CteniMP2, [] { return static_cast<QWidget*>(new TFormCteniMP2); });
}
