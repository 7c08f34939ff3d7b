#pragma once
// The page of the XML parameter files of the PVZ manipulator: the list of scans, the
// header of the current scan, its takts (with loading and saving a takt file), its
// units and moves. The page keeps its own four tables (TabulkyPVZUnit): it shows them,
// the header edits and the takt grid write into them at once, and its saves write them,
// whatever another editor window opens or edits meanwhile.
#include <QWidget>
#include <array>
#include <vector>

#include "model/TabulkyPVZUnit.h"
#include "model/file_stamp.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class RecordGrid;
class RecordNavigator;
class TFloatSpinEdit;

class TStrankaPVZ : public QWidget {
    Q_OBJECT
public:
    explicit TStrankaPVZ(QWidget* parent = nullptr);
    ~TStrankaPVZ() override;

    void VytvorStrankuPVZ();
    // Takes `t` as the page's tables and shows them; the first scan becomes current.
    void NaplnPVZ(TabulkyPVZ t);
    // The page's tables: what it shows and what its saves write.
    const TabulkyPVZ& tabulky() const { return tabulky_; }
    // The tables differ from what they were last filled with or saved as.
    bool zmeneno() const { return tabulkyPVZZmeneny(tabulky_); }
    // The stamp of the file the window names, which "Uložit jako ..." keeps up to date.
    void sdilejPrecteno(FileStamp* s) { precteno_ = s; }
    void ObnovHlavickuPVZ();
    void UlozHlavickuPVZ(QObject* sender);
    void UlozitPVZClick();
    void NacistTaktyClick();
    void UlozitTaktyClick();

    // Index of the current scan in the scan table, -1 without scans.
    int aktualniSken() const { return aktualni_; }
    void vyberSken(int row);

    QTabWidget* Zalozky = nullptr;
    RecordGrid* Skeny = nullptr;
    // Editable header controls.
    QLineEdit *CisloSkenu = nullptr, *Poznamka = nullptr, *Blok = nullptr, *Cast = nullptr, *Opakovani = nullptr,
              *Operator = nullptr;
    // The scan's orientation as the file has it: letters or digits.
    QLineEdit* Orientace = nullptr;
    TFloatSpinEdit *Radius = nullptr, *Stena = nullptr, *ZERX = nullptr, *ZERY = nullptr;
    // Shown only.
    QLineEdit *JednotkaX = nullptr, *JednotkaY = nullptr, *MeritkoX = nullptr, *MeritkoY = nullptr,
              *DatumStart = nullptr, *DatumKonec = nullptr, *CasStart = nullptr, *CasKonec = nullptr,
              *RychlostX = nullptr, *RychlostY = nullptr, *Delka = nullptr;
    // "Parametry skenu": two unit lists and seven number boxes, disabled (no file holds them).
    std::array<QComboBox*, 2> ParametryJednotky{};
    std::array<TFloatSpinEdit*, 7> ParametryCisla{};
    RecordGrid* Takty = nullptr;
    RecordNavigator* NavigatorTaktu = nullptr;
    QPushButton *NacistTakty = nullptr, *UlozitTakty = nullptr;
    QListWidget *SeznamSkenu = nullptr, *SeznamVybranych = nullptr;
    // ">", "<", "Uložit" (left, right), "Uložit jako ..." (left, right), "Převést a uložit aktuální sken jako PD 1".
    std::array<QPushButton*, 7> Ulozeni{};
    RecordGrid *Jednotky = nullptr, *Pohyby = nullptr;

signals:
    // The PVZ file was written to `cesta`.
    void souborUlozen(const QString& cesta);

private:
    // Every scan has an orientation; else says which has none, shows it and answers false.
    bool orientaceVyplneny();
    void obnovDetaily();
    void obnovPopisy();
    uint16_t idSkenu() const;
    TabulkyPVZ tabulky_;
    std::vector<size_t> takty_, jednotky_, pohyby_;
    int aktualni_ = -1;
    bool plni_ = false;
    FileStamp* precteno_ = nullptr;
    FileStamp prectenyTakty_;  // the takt file last read or saved here
};
