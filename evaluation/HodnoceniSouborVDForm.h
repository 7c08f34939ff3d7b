#pragma once
// The evaluation window of a results file: the working records in a grid coloured by
// takt state, the detail of the current row, the preview of its stored image, and the
// file commands. One window exists at a time.
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>

#include "model/ZaznamyVDUnit.h"
#include "platform/DialogWindow.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QTimer;
class QToolBar;
class TDBEdit;
class TDBNumberEdit;
class QLineEdit;
class TDBGrid;
class TDBMemo;
class TNahledVD;
class TRecordTable;

// The commands of the window, in the order of the menu.
enum class PrikazVD {
    Novy,
    Otevrit,
    Ulozit,
    UlozitJako,
    Exportovat,
    Nahled,
    Tisk,
    Konec,
    UpravitZaznam,
    PridatSken,
    OdstranitSken,
    PridatZaznam,
    OdstranitZaznam,
    Pocet
};

class TFormHodnoceniSouborVD;

// Handlers of the commands that other parts of the program provide (record editing,
// the add-scan dialog, the report); an empty one does nothing. Also the state box's
// change handler.
struct SlotyHodnoceniVD {
    std::array<std::function<void(TFormHodnoceniSouborVD&)>, size_t(PrikazVD::Pocet)> Obsluha;
    std::function<void(TFormHodnoceniSouborVD&, int index)> ZmenaStavu;
};
inline SlotyHodnoceniVD SlotyHodnoceni;

// The window's file choice: filter in the program's "text|pattern|" form, the preset
// name, save or open. Returns the chosen path or empty (the dialog, or what a test put
// in its place).
QString vyberSouboruVD(const QString& filtr, const QString& nazev, bool ulozit);

class TFormHodnoceniSouborVD : public TDialogWindow {
    Q_OBJECT
public:
    explicit TFormHodnoceniSouborVD(QWidget* parent = nullptr);
    ~TFormHodnoceniSouborVD() override;

    // The window that exists, or null.
    static TFormHodnoceniSouborVD* instance();

    void NovyClick();
    void OtevritClick();
    void UlozitClick();
    void UlozitJakoClick();
    void ExportCSVClick();
    void KonecClick();
    void ZobrazeniClick(int zobrazeni);  // 1 C, 2 B, 3 D; 0 "JPG" only redraws

    // Fills the table from PVD_Data again and selects row `vyber` (from 1).
    void NaplnZaznamyVD(int vyber);
    // Enabled state of the file and scan commands.
    void ZmenPanelyHodnoceni();
    // Follows the current row: state box, memo, record commands, preview.
    void DataSource_DataChange();
    void ObnovNahled();

    // Unsaved changes in the working records.
    bool zmeneno() const { return zmeneno_; }
    void oznacZmenu() { zmeneno_ = true; }
    // The full path of the file the window saves to (empty: not named yet).
    QString soubor() const;
    // The window shows results read from, or saved to, the file `cesta`.
    bool zobrazujeSoubor(const QString& cesta) const;
    // Before another command writes the window's file: true when nothing unsaved would
    // be dropped, or the user agreed to drop it.
    bool potvrdPrevzeti();
    // Takes the content that another command wrote to the window's file; keeps the
    // current row where the table still has it.
    void prevezmiSoubor(PVDRecord v);
    // The caption names the file the window saves to.
    void obnovTitulek();

    TRecordTable* table() const { return table_; }
    TDBGrid* grid() const { return grid_; }
    QAction* akce(PrikazVD p, bool menu) const;
    QComboBox* stavBox() const { return stav_; }
    TDBMemo* memo() const { return memo_; }
    // The edit bound to field `pole` (a text edit, or a value box).
    QLineEdit* edit(int pole) const;
    TDBNumberEdit* cislo(int pole) const;
    // The seven value edits (Ax, Ay, Az, An, dx, dy, dz): enabled by "Upravit záznam",
    // locked again by moving in the grid.
    void odemkniHodnoty(bool ano);
    TNahledVD* nahled() const { return nahled_; }
    QPushButton* tlacitkoNahledu(int i) const { return tlacitka_.at(size_t(i)); }
    // The working records as the table holds them (the stored editors' text included).
    std::vector<ZaznamVD> zaznamy() const;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void PanelyHodnoceni();
    void vytvorPanely();
    void nastavPrikaz(PrikazVD p, bool povolit);
    void zapisDo(const QString& cesta);
    bool potvrdZahozeni();
    void spust(const std::function<void()>& f);
    // The end of an entry into "Stav": a listed state is chosen, any other text gives way
    // to the stored state.
    void konecZadaniStavu();

    TRecordTable* table_ = nullptr;
    TDBGrid* grid_ = nullptr;
    QWidget* dock_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    std::array<QMenu*, 2> submenu_{};
    std::array<QToolBar*, 2> listy_{};  // "Nástroje", "Soubor"
    std::array<QAction*, size_t(PrikazVD::Pocet)> menuAkce_{};
    std::array<QAction*, size_t(PrikazVD::Pocet)> listAkce_{};
    std::array<QWidget*, 4> panely_{};
    std::vector<TDBEdit*> edity_;
    std::vector<TDBNumberEdit*> cisla_;
    QComboBox* stav_ = nullptr;
    TDBMemo* memo_ = nullptr;
    TNahledVD* nahled_ = nullptr;
    std::array<QPushButton*, 4> tlacitka_{};
    QTimer* casovac_ = nullptr;
    bool zmeneno_ = false;
    bool plni_ = false;
    bool plnimStav_ = false;  // the state box is being filled for the current row
    bool menimStav_ = false;  // a choice of the state box is being carried out
};

// The launcher's creator: raises the window that exists (returns null then).
QWidget* vytvorHodnoceniSouborVD();
