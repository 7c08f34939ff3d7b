/*
 * Registers one factory per window, so a dialog is constructed when its factory runs, not here.
 */
#include "PripojNastaveni.h"

#include <QApplication>

#include "TFormNastaveni.h"
#include "TFormUrovne.h"
#include "mainwindow/ZobrazUnit.h"

void PripojNastaveni() {
    nastavTvurceOkna(Okno::Nastaveni, [] { return static_cast<QWidget*>(new TFormNastaveni); });
    nastavTvurceOkna(Okno::Urovne, [] { return static_cast<QWidget*>(new TFormUrovne); });
}
