#pragma once
// Correction of one takt of one file of the noise evaluation: its mean (in the
// window's unit) and its record count. Every change is stored at once and always starts
// from the uncorrected values; "OK" makes the window evaluate again.
#include "DialogSumu.h"

class TFloatSpinEdit;

class TFormKorekceSumu : public DialogSumu {
    Q_OBJECT
public:
    TFormKorekceSumu(TFormVyhodnoceniSumu* okno, int soubor, int takt);
    TFloatSpinEdit* prumer() const { return prumer_; }
    TFloatSpinEdit* zaznamy() const { return zaznamy_; }
    QLabel* prvniHodnota() const { return prvni_; }
    QLabel* druhaHodnota() const { return druha_; }
    QLabel* pocet() const { return pocet_; }

private:
    void popisHodnot();
    QPointer<TFormVyhodnoceniSumu> okno_;
    int soubor_, takt_;
    bool dB_;
    TFloatSpinEdit* prumer_ = nullptr;
    TFloatSpinEdit* zaznamy_ = nullptr;
    QLabel* prvni_ = nullptr;
    QLabel* druha_ = nullptr;
    QLabel* pocet_ = nullptr;
};
