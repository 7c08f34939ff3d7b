#pragma once
// Criteria of the open noise evaluation: whether the means and the record counts are
// judged and by how much they may change against the first file. Every change goes
// into the record at once; "OK" makes the window evaluate again.
#include "DialogSumu.h"

class QCheckBox;
class QLineEdit;
class TFloatSpinEdit;

class TFormKriteriaSumu : public DialogSumu {
    Q_OBJECT
public:
    explicit TFormKriteriaSumu(TFormVyhodnoceniSumu* okno);
    TFloatSpinEdit* prumer() const { return prumer_; }
    TFloatSpinEdit* zaznamy() const { return zaznamy_; }
    QLineEdit* druhy() const { return druhy_; }
    QCheckBox* zesileni() const { return zes_; }
    QCheckBox* pocet() const { return zaz_; }

private:
    QPointer<TFormVyhodnoceniSumu> okno_;
    TFloatSpinEdit* prumer_ = nullptr;
    TFloatSpinEdit* zaznamy_ = nullptr;
    QLineEdit* druhy_ = nullptr;
    QCheckBox* zes_ = nullptr;
    QCheckBox* zaz_ = nullptr;
};
