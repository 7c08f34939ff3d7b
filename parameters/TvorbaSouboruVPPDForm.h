#pragma once
// "Soubor parametrů": the editor of the scan-parameter files. Opens a fixed-width VP/PD
// file of the TORV, VAB and ZL manipulators or an XML file of the PVZ manipulator, shows
// it on its page and saves it again. It works on the records of the parameter-file
// readers and never on the opened scan.
#include <QWidget>
#include <array>
#include <cstdint>

#include "model/file_stamp.h"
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

    // The file this window's caption names and its kind (1 fixed-width, 2 PVZ): set only
    // by an open or a save of this window that succeeded. "Uložit" writes to it without
    // asking; the program-wide parameter-file path may name another window's file.
    const QString& soubor() const { return soubor_; }
    uint16_t druhSouboru() const { return druhSouboru_; }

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
    // The question before the work of either page is dropped: true when there is none
    // or the user lets it go.
    bool smiZahodit();
    void ukazPanel(int i);
    void nastavSoubor(const QString& cesta, uint16_t druh);
    bool postaveno_ = false;
    QString soubor_;
    uint16_t druhSouboru_ = 0;
    FileStamp precteno_;  // soubor_ as this window opened or last saved it
};
