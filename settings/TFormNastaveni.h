#pragma once
// The settings dialog "Nastavení programu": the pages "Ovládání", "Zobrazení" (with the
// OpenGL preview) and "Zaměřování"; "OK" and "Použít" take the controls over into
// Nastaveni, write the settings file and make the main window follow.
#include <QDialog>

#include "NastaveniOkna.h"
#include "platform/Accessibility.h"
#include <QLabel>
#include <array>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QPushButton;
class QTabWidget;
class TFloatSpinEdit;
class TNahledGL;

// A plain panel that reports a click (the key fields and the colour fields). It takes the
// focus: Space or Return works as the click, and tools press it as a button: a key field
// named by its caption with the key as its value, a colour field by what it shows.
class TKlikaciPanel : public QLabel, public PressableControl {
    Q_OBJECT
public:
    explicit TKlikaciPanel(const QString& text, QWidget* parent = nullptr);
    uint32_t barva = 0;  // colour fields: the background colour (0x00BBGGRR)
    void nastavBarvu(uint32_t c);
    void press() override { emit klik(); }
signals:
    void klik();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
};

// The key-capture box: stores the first key pressed in Promene_Nastaveni.Klavesa.
class TFormKlavesnice : public QDialog {
    Q_OBJECT
public:
    explicit TFormKlavesnice(QWidget* parent = nullptr);
    ~TFormKlavesnice() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void done(int r) override;
};

class TFormNastaveni : public TStavenyDialog {
    Q_OBJECT
public:
    explicit TFormNastaveni(QWidget* parent = nullptr);
    ~TFormNastaveni() override;

    // Buttons and pages.
    QPushButton *OK = nullptr, *Storno = nullptr, *Pouzit = nullptr, *Obnov = nullptr;
    QTabWidget* Pager = nullptr;
    std::array<QWidget*, 3> Stranky{};

    // "Ovládání".
    std::array<QComboBox*, 3> MysFunkce{};
    std::array<std::array<QLabel*, 4>, 3> MysPopisky{};
    std::array<std::array<TFloatSpinEdit*, 3>, 3> MysRychlost{};
    std::array<TKlikaciPanel*, 10> Klavesy{};
    std::array<TFloatSpinEdit*, 5> KlavesyRychlost{};

    // "Zobrazení".
    QTabWidget* PagerZobrazeni = nullptr;
    std::array<QFrame*, 5> Miniatura{};  // caption bar, dock, status bar, right, top panels
    TNahledGL* Nahled = nullptr;
    std::array<QPushButton*, 5> Typ{};
    QComboBox* Rozliseni = nullptr;
    TFloatSpinEdit* PodilZ = nullptr;
    std::array<QCheckBox*, 4> Casti{};
    TFloatSpinEdit* VychoziZoom = nullptr;
    std::array<TKlikaciPanel*, 9> Barvy{};
    TFloatSpinEdit* ZoomNahledu = nullptr;
    QComboBox* Zavislost = nullptr;
    std::array<QLabel*, 4> PopiskyBodu{};  // "Velikost bodu při zoomu:" ×2, "0%", "Velikost bodu:"
    std::array<TFloatSpinEdit*, 3> VelikostBodu{};  // size, size at 0 %, reference zoom
    std::array<QCheckBox*, 2> Redukce{};
    std::array<TFloatSpinEdit*, 4> RedukceHodnoty{};

    // "Zaměřování".
    std::array<QCheckBox*, 3> Zamerovani{};
    TFloatSpinEdit *Zvetseni = nullptr, *Pokles = nullptr, *AZOd = nullptr, *AZDo = nullptr;
    std::array<QLabel*, 2> Info{};
    std::array<TFloatSpinEdit*, 3> Vzdalenost{};
    std::array<TFloatSpinEdit*, 6> Objem{};

    void ObnovNastaveniClick();
    void PrevezmiNastaveni();
    // Takes the dialog's values over and writes the settings file; a failed write puts
    // the settings back as they were and throws.
    bool prevezmiAZapis();
    void PouzijNastaveni();
    void OKNastaveniClick();
    void PouzitNastaveniClick();
    void StornoNastaveniClick();
    void KlavesaClick(TKlikaciPanel* pole);

protected:
    void done(int r) override;

protected:
    void postav() override;

private:
    void VytvorStrankuOvladani();
    void VytvorStrankuZobrazeni();
    void VytvorStrankuZamerovani();
    void ZobrazRychlostiMysi();
    void zmena();
    // "Zobrazení".
    // `omezitPodil`: also bring "Podíl souřadnice Z" into its limits (not while it is typed).
    void ZobrazCastiOkna(bool omezitPodil = true);
    void VyberRozliseni();
    void TypZobrazeniClick(int n);
    void BarvaClick(TKlikaciPanel* pole);
    void VyberZavislosti();
    void ZmenaZoomuNahledu();
    void ZmenaVelikostiBodu(int cislo);
    void RedukceClick();
    void spoctiVelikostNahledu();
    void pozadujNahled();
    // "Zaměřování".
    void ZamerovaniClick();
    void ZmenaUrovniAZ(TFloatSpinEdit* zmeneny);
    void vyplnInfo();
    void opravRozsahAZ();

    bool stavim_ = false;
};
