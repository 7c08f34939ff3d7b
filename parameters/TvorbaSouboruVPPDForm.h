#pragma once
// "Soubor parametrů": the editor of the scan-parameter files. Opens a fixed-width VP/PD
// file of the TORV, VAB and ZL manipulators or an XML file of the PVZ manipulator, shows
// it on its page and saves it again. It works on the records of the parameter-file
// readers and never on the opened scan.
#include <QWidget>
#include <array>

#include "platform/DialogWindow.h"

class QPushButton;
class TStrankaTORV;
class TStrankaPVZ;

class TFormTvorbasouboruVPPD : public TDialogWindow {
    Q_OBJECT
public:
    explicit TFormTvorbasouboruVPPD(QWidget* parent = nullptr);
    ~TFormTvorbasouboruVPPD() override;

    void FormShow();
    void PrepniStrankuClick();
    void OtevritVPPDClick();
    // The fixed-width page's saves: "Uložit", "Uložit jako ...", "Uložit jen jako VP".
    enum class Ulozeni { Ulozit, UlozitJako, JenVP };
    void UlozitVPClick(Ulozeni jak);

    // "Načíst soubor parametrů PD", "Nový soubor parametrů PD pro TORV, VAB, ZL",
    // "Nový soubor parametrů PD pro PVZ", "Konec".
    std::array<QPushButton*, 4> Tlacitka{};
    std::array<QWidget*, 2> Panely{};
    TStrankaTORV* StrankaTORV = nullptr;
    TStrankaPVZ* StrankaPVZ = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void ukazPanel(int i);
    bool postaveno_ = false;
};
