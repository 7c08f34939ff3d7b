#pragma once
// Read-only overview of the open noise evaluation: its header, the processed scan
// files, the takts of a chosen file and the amplitude histogram of a chosen takt.
#include "DialogSumu.h"

class QTableWidget;

class TFormSouborSUMSumu : public DialogSumu {
    Q_OBJECT
public:
    TFormSouborSUMSumu();
    QTableWidget* mrizka(int i) const { return mrizky_[i]; }  // 0 files, 1 takts, 2 amplitudes
    void vyberSoubor(int f);
    void vyberTakt(int t);

private:
    void naplnTakty();
    void naplnAmplitudy();
    QTableWidget* mrizky_[3] = {};
};

// The chosen file and takt of the overview; they live as long as the program.
extern uint16_t SouborPrehledu, TaktPrehledu;
