#pragma once
// The parameter-correction dialog: the working header of the current data set on three
// pages ("Sken", "Takty", "Informace"), taken over from the MICROPLUS or PD header on
// request, written back by "OK" or "Použít" and then recomputed for all takts with a new
// scan origin.
#include <QDialog>
#include <QPointer>
#include <array>
#include <vector>

#include "model/ParametryOprava.h"

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QTimer;
class QWidget;
class TFloatSpinEdit;
class TMessageDialog;
class TNahledParametru;

// The controls of the dialog shown last, for its pages, its preview and the tests.
struct Komponenty_Parametry_Rec {
    QPointer<QPushButton> OK, Storno, Pouzit, ParametryMP, ParametryPD;
    QPointer<QTabWidget> Pager;
    QPointer<QWidget> Sken, Takty, Informace;
    QPointer<QTableWidget> Tabulka;
    QPointer<TNahledParametru> Nahled;
    QPointer<TMessageDialog> Zprava;
};
inline Komponenty_Parametry_Rec Komponenty_Parametry;

class TFormParametry : public QDialog {
    Q_OBJECT
public:
    explicit TFormParametry(QWidget* parent = nullptr);
    ~TFormParametry() override;

    // The rows of the takt table (the preview draws them).
    const std::vector<parametry::RadekTaktu>& radky() const { return pole_.Takty; }
    // What the controls hold now.
    parametry::PoleParametru ctiPole();

    void ParametryMPClick();
    void ParametryPDClick();
    // Apply; false when a field holds no number (the header is then unchanged).
    bool ZapisParametry();
    void SpustPrepocet();
    void OKClick();
    void PouzitClick();
    void StornoClick();

    // "OK" and "Použít" only while no recomputation runs (checked every 100 ms).
    void obnovStavTlacitek();

    // Loading flags of the pages: while set, changes do not enable "Použít".
    bool NacitaniSken = false;
    bool NacitaniInformace = false;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // Pages.
    void FormShow();
    void VytvorSken();
    void VytvorTakty();
    void VytvorInformace();
    void naplnSken(const parametry::PoleParametru& p);
    void naplnTakty();
    void naplnInformace(const parametry::PoleParametru& p);
    // "Sken" handlers.
    void SpoctiStart();
    void KontrolaStartu(QLineEdit* e);
    void KontrolaOsy(QLineEdit* e);
    void ZmenOsuClick(int osa, int pozice);
    void DveOsyClick();
    void TypPohybuClick();
    void ZmenaSken();
    void ZmenaInformace();
    void zobrazOsyManipulatoru(int osa);
    void nastavPar(int par, bool aktivni, bool vynulovat);
    // "Takty" handlers.
    void ZobrazEditorTakty(int radek, int sloupec);
    void UlozEditorTakty();
    void obnovBunky(int radek);
    void ObnovNahled();
    void zmena();
    bool mp1() const;

    parametry::PoleParametru pole_;  // the takt rows live here; the pages' texts in their controls
    bool postaveno_ = false;
    bool zmeneno_ = false;

    // "Sken": per axis the edits "ED1ap" (p 1..5), unit list, radios "RB1ap" (p 1..6)
    // and axis table "ED2ak" (k 1..12).
    std::array<std::array<QLineEdit*, 5>, 2> ed_{};
    std::array<QComboBox*, 2> jednotka_{};
    std::array<std::array<QRadioButton*, 6>, 2> rb_{};
    std::array<std::array<QLineEdit*, 12>, 2> tab_{};
    std::array<std::array<QLabel*, 17>, 2> popisky_{};
    QLineEdit* delka_ = nullptr;
    QLineEdit* sirka_ = nullptr;
    std::array<QLineEdit*, 4> drahy_{};
    std::array<QLabel*, 4> popiskyDrah_{};
    QCheckBox* meandr_ = nullptr;
    QCheckBox* dveOsy_ = nullptr;
    QRadioButton* obousmerne_ = nullptr;
    QRadioButton* jednosmerne_ = nullptr;
    QRadioButton* sroubovice_ = nullptr;
    QRadioButton* deska_ = nullptr;
    bool vOse_ = false;        // ZmenOsuClick runs for the other axis
    bool kontrola_ = false;    // KontrolaStartu's message is up

    // "Takty": the in-place editors of columns 2..10.
    std::array<QWidget*, 11> editory_{};
    int editRadek_ = -1, editSloupec_ = -1;

    // "Informace".
    std::array<QLineEdit*, 13> info_{};
    std::array<QPlainTextEdit*, 3> poznamky_{};

    QTimer* stavVypoctu_ = nullptr;
    TNahledParametru* nahled_ = nullptr;
};
