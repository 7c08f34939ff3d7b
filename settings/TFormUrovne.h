#pragma once
// The level editor "Nastavení úrovní": the 100 amplitude levels in four tables of 25
// (%, dB, Dn, colour), the calibration level and base reflector with the Dn rule, the
// standard and key-level palettes, *.COL files, and "OK"/"Pouzit" that write
// "Urovne.dat" and make the view follow.
#include <QDialog>

#include "NastaveniOkna.h"
#include <array>
#include <cstdint>
#include <vector>

#include "model/CteNastaveniUnit.h"
#include "model/file_stamp.h"

class QColorDialog;
class QFileDialog;
class QPushButton;
class QTableWidget;
class TFloatSpinEdit;

class TFormUrovne : public TStavenyDialog {
    Q_OBJECT
public:
    explicit TFormUrovne(QWidget* parent = nullptr);
    ~TFormUrovne() override;

    Urovne_Rec Urovne_Kopie;
    uint8_t Aktualni_Tabulka = 1;
    std::vector<uint8_t> Klicove_Urovne;

    QPushButton *OK = nullptr, *Storno = nullptr, *Pouzit = nullptr;
    QPushButton *NactiNastaveni = nullptr, *UlozNastaveni = nullptr, *StandartniPaleta = nullptr,
                *VytvorPaletu = nullptr;
    TFloatSpinEdit *SE11 = nullptr, *SE12 = nullptr, *SE21 = nullptr, *SE22 = nullptr;
    std::array<QTableWidget*, 4> GR{};
    QFileDialog* OpenDialog1 = nullptr;
    QFileDialog* SaveDialog1 = nullptr;
    QColorDialog* ColorDialog1 = nullptr;

    // The colour a row was filled with or last picked ("[BarvaBy]").
    uint32_t barvaBy(int uroven) const;

    void NaplnTabulky();
    void D_GridClick(int tabulka, int radek, int sloupec);
    void SE2Exit(TFloatSpinEdit* editor);
    void PrepocitejDn(bool prepisZakladni);
    void StandartniPaletaClick();
    void VytvorPaletuClick();
    void NactiNastaveniClick();
    void UlozNastaveniClick();
    void OKClick();
    void PouzitClick();
    void StornoClick();

protected:
    void done(int r) override;

protected:
    void postav() override;

private:
    void prekresli();
    void rozsirSloupce();
    bool prevezmi();
    void zmena();

    TFloatSpinEdit* upravovany_ = nullptr;  // the cell editor shown, or null
    int radekEditoru_ = -1;
    FileStamp prectenyCOL_;  // the level file last read or saved here
};
