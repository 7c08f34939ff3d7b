#pragma once
// The report header panel of the evaluation window ("Tisk"): the header kept in
// Login.app, then the report of the working records written to a workbook and opened.
#include <QFrame>
#include <functional>

class QDateEdit;
class QLineEdit;
class QPushButton;
class TFloatSpinEdit;
class TFormHodnoceniSouborVD;

class THlavickaZaznamu : public QFrame {
    Q_OBJECT
public:
    explicit THlavickaZaznamu(TFormHodnoceniSouborVD& okno);

    // The click of both buttons: "BU1" prints, any other closes.
    void HlavickaTiskClick(QPushButton* tlacitko);

    QLineEdit* JE = nullptr;
    TFloatSpinEdit* Blok = nullptr;
    QDateEdit* Datum = nullptr;
    QLineEdit* Jmeno = nullptr;
    QLineEdit* UT_Pristroj = nullptr;
    QLineEdit* Zkousena_cast = nullptr;
    QLineEdit* Manipulator = nullptr;
    TFloatSpinEdit* PrvniStrana = nullptr;
    QPushButton* Tisk = nullptr;
    QPushButton* Storno = nullptr;

private:
    void tisk();
    TFormHodnoceniSouborVD& okno_;
};

// "Tisk" of the evaluation window: opens the panel (or brings up the open one).
void HlavickaZaznamuClick(TFormHodnoceniSouborVD& w);
// The open panel, or null.
THlavickaZaznamu* hlavickaZaznamu();
