#pragma once
// The noise-scan evaluation window: the *.SUM file commands, the list of scan files
// with add, remove and move, the takt list, the result grid and the two charts of the
// selected takt, the display options, and the dialogs (criteria, overview,
// corrections), the report preview and the workbook export.
#include <QByteArray>
#include <QWidget>
#include <array>
#include <functional>

#include "platform/DialogWindow.h"

class QAction;
class QChart;
class QChartView;
class QGroupBox;
class QListWidget;
class QMenu;
class QPrinter;
class QPushButton;
class QTableWidget;
struct SestavaSUM;
class QToolBar;
class QToolButton;

// Prints the noise report on the preview's printer. A printer that writes a PDF file paints
// into a private temporary file, which is then saved as every file of the program is (a link
// another user could have put at the name is refused); FileIoError when it cannot be saved.
void tiskniSestavuSUMNaTiskarne(QPrinter& tiskarna, const SestavaSUM& r);

class TFormVyhodnoceniSumu : public TDialogWindow {
    Q_OBJECT
public:
    TFormVyhodnoceniSumu();
    ~TFormVyhodnoceniSumu() override;

    // Display flags: 0..2 chart choice, 3 dB, 4..6 averages chart content, 7 file open,
    // 8 has data, 9 averages chart shown.
    std::array<uint8_t, 12> Znacky{};

    // Refills the whole display with file `soubor` and takt `takt` selected.
    void NaplnKomponenty(int soubor, int takt);

    // Commands (the menu items and buttons run these).
    void NovySouborClick();
    void OtevritSouborClick();
    void UlozitSouborClick();
    void SouborSUMClick();
    void NahledClick();
    void TiskClick();
    void KriteriaClick();
    void KorekceClick();
    void ZnackaClick(int z);  // 1..7
    void PridejSoubor();
    void OdebratClick();
    void PosunDoluClick();
    void PosunNahoruClick();
    void SouboryClick();
    void TaktyClick();

    // For the dialogs and the tests.
    QListWidget* soubory() const { return lbox_[0]; }
    QListWidget* takty() const { return lbox_[1]; }
    QPushButton* tlacitko(int i) const { return bu_[size_t(i)]; }
    QTableWidget* mrizka() const { return sg1_; }
    QChartView* graf(int i) const { return graf_[size_t(i)]; }
    QAction* polozka(const QString& text) const;  // a menu item by its text
    QAction* tlacitkoLisy(const QString& text) const;
    QMenu* podnabidka(int i) const { return menu_[size_t(i)]; }
    bool dB() const { return Znacky[3] != 0; }
    int vybranySoubor() const;  // file of the selected grid row
    int vybranyTakt() const;    // takt shown in the grid and the charts, -1 for none
    // Writes the workbook to `cesta` (what "Tisk" does after asking).
    void zapisSesit(const QString& cesta);
    // The evaluation shown differs from what was last created, opened or saved.
    bool neulozeneZmeny() const;

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void VytvorNabidku();
    void StavNabidky();
    void rozvrhGrafu();
    void vymazZobrazeni();
    void stavTlacitek(int f);
    void naplnTakt();
    void prazdneVyhodnoceni();
    void vyplnGrafy(int t);
    void cestaSUM(const QString& cesta);
    bool smiZahoditZmeny();
    void zapamatujUlozene();

    QToolBar* lisa_[2] = {};
    std::array<QMenu*, 4> menu_{};
    std::array<QToolButton*, 3> hlavniMenu_{};
    std::array<QAction*, 7> z_{};
    std::array<QListWidget*, 2> lbox_{};
    std::array<QPushButton*, 4> bu_{};
    QTableWidget* sg1_ = nullptr;
    std::array<QChartView*, 2> graf_{};
    std::array<QGroupBox*, 2> gbox_{};
    bool zaneprazdnen_ = false;
    int zobrazenyTakt_ = -1;
    // The bytes "Uložit" wrote, or the file held, when the evaluation was last created,
    // opened or saved.
    QByteArray ulozene_;
    QString titulek_;  // the caption naming the window's file, empty while it has none
};

// Index of the file whose grid row is selected; survives refills and new windows.
extern uint16_t Radek_Mrizky;
