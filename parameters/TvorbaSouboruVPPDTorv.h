#pragma once
// The page of the fixed-width parameter files of the TORV, VAB and ZL manipulators:
// header, probes and takts on the first tab, start position and moves on the second.
// The page shows copies of the record's values; sestavZaznam builds the record to save
// from its edits, checking every value first.
#include <QWidget>
#include <array>
#include <vector>

#include "model/CtePDUnit.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class RecordGrid;
class RecordNavigator;
class TFloatSpinEdit;

class TStrankaTORV : public QWidget {
    Q_OBJECT
public:
    explicit TStrankaTORV(QWidget* parent = nullptr);

    // Builds the controls for the page's present size.
    void VytvorStrankuTORV();
    // Shows PVP1_Data and DVP1_Data (the tables are emptied first). The page keeps its
    // own copy of them and of the moves flag: it saves what it shows, whatever another
    // window opens meanwhile.
    void NaplnTORV();
    // The page's record with what was changed on it carried in (a new record when the
    // page shows none). All values are checked first: a value that does not fit throws,
    // and so does an orientation emptied (or not given for a new record).
    // Nothing changes, neither the page nor the records.
    PVP1Record sestavZaznam();
    // The start position and moves the page shows when it shows a PD file, else null.
    const DVP1Record* pohybyKZapisu() const;
    // What the page shows differs from what it was last filled with (a file opened or
    // saved): the fixed-width writer would write other bytes for it now,
    // or a value typed cannot be written at all.
    bool zmeneno();

    QTabWidget* Zalozky = nullptr;
    QLineEdit *CisloSkenu = nullptr, *Blok = nullptr, *Cast = nullptr, *Datum = nullptr, *Cas = nullptr;
    std::array<QLineEdit*, 5> Smena{};
    QLineEdit *MeritkoX = nullptr, *MeritkoY = nullptr;
    // The file's character as it is: a letter or a digit.
    QLineEdit* Orientace = nullptr;
    TFloatSpinEdit *Radius = nullptr, *Stena = nullptr, *Krok = nullptr, *ZERX = nullptr,
                   *ZERY = nullptr;
    QComboBox *JednotkaX = nullptr, *JednotkaY = nullptr, *VelikostX = nullptr, *VelikostY = nullptr;
    // TRIP start, TRIP end, STEP start, STEP length, count: shown from the moves.
    std::array<TFloatSpinEdit*, 5> ParametrySkenu{};
    // "Uložit", "Uložit jako ...", "Uložit jen jako VP", "Převést a uložit jako PD 2 (xml)".
    std::array<QPushButton*, 4> Ulozeni{};
    RecordGrid *Sondy = nullptr, *Takty = nullptr, *Pohyby = nullptr;
    RecordNavigator *NavigatorSond = nullptr, *NavigatorTaktu = nullptr;
    std::array<QLineEdit*, 9> VychoziPozice{};

    // One row of the probe or takt grid: the texts shown, the texts as filled (to tell
    // what was edited) and the block the row came from.
    template <typename Blok, size_t N>
    struct Radek {
        std::array<QString, N> bunky, naplneno;
        bool zeSouboru = false;
        Blok blok{};
    };
    using RadekSondy = Radek<probes_parametres_Record, 9>;
    using RadekTaktu = Radek<channels_parametres_Record, 8>;
    std::vector<RadekSondy> sondy;
    std::vector<RadekTaktu> takty;

private:
    void naplnHlavicku(const PVP1Record& r);
    QStringList textyHlavicky() const;
    PVP1Record sestav() const;
    QByteArray bajty() const;
    void oznacNaplneno();
    // The bytes of what the page was last filled with; null when they could not be made.
    QByteArray naplnenoBajty_;
    void obnovTabulky();
    QStringList naplnenaHlavicka_;
    bool zeSouboru_ = false;
    // What the page was filled from.
    std::vector<PVP1Record> zaznam_;
    std::vector<DVP1Record> pohybyZaznam_;
    bool jePD_ = false;
};
