#pragma once
// The frame of the main window: toolbars, the numbered commands, the status row, the
// side-panel hosts, the message dialogs and the import splash, all reachable through
// Komponenty_Plocha. Commands are enabled, checked and run by number.
#include <QAbstractSlider>
#include <QIcon>
#include <QStatusBar>
#include <QToolButton>
#include <array>
#include <functional>
#include <vector>

#include "PrikazyTabulka.h"
#include "platform/Accessibility.h"

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QTabWidget;
class QMainWindow;
class QToolBar;
class TMessageDialog;
class TProgressSplash;

// The status row: six panels side by side; the widths come from the window width and
// may add up to more than it: the row cuts the last panels at its right edge. It paints
// the panels itself, so it hands their texts to assistive tools as well.
class TStavovyRadek : public QStatusBar, public PaintedTexts {
    Q_OBJECT
public:
    explicit TStavovyRadek(QWidget* parent = nullptr);
    void setPanelWidths(const std::array<int, prikazy::kPocetPanelu>& w);
    int panelWidth(int i) const { return widths_.at(static_cast<size_t>(i)); }
    void setPanelText(int i, const QString& t);
    QString panelText(int i) const { return texts_.at(static_cast<size_t>(i)); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    QAccessible::Role paintedRole() const override { return QAccessible::StatusBar; }
    int paintedTextCount() const override { return prikazy::kPocetPanelu; }
    QString paintedText(int i) const override { return panelText(i); }
    QRect paintedTextRect(int i) const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    std::array<int, prikazy::kPocetPanelu> widths_{};
    std::array<QString, prikazy::kPocetPanelu> texts_{};
};

// A toggle button with a drop-down arrow whose colour the tool panels set.
class TRozbalovaciTlacitko : public QToolButton {
    Q_OBJECT
public:
    explicit TRozbalovaciTlacitko(QWidget* parent = nullptr);
    int Tag = 0;
    bool ShowDropDown = true;
    QColor DropDownColor = Qt::red;
    QWidget* DropDownControl = nullptr;

protected:
    void paintEvent(QPaintEvent* e) override;
};

// The top dock of the main window: the band the toolbars of the top area fill. The
// window's own layout places the toolbars; the dock lies under them, draws nothing,
// takes no mouse input and follows the band, so that its height is the toolbars' height
// (0 when none is shown), as those who size things by the dock read it.
class TDok : public QWidget {
    Q_OBJECT
public:
    explicit TDok(QMainWindow* okno);
    // Watches a toolbar: it moving, changing size, showing or hiding moves the band.
    void sleduj(QToolBar* t);
    // Fits the dock to the toolbars as they stand now.
    void prizpusob();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QMainWindow* okno_;
};

// The pair of arrows of the zoom readout.
class TUpDown : public QAbstractSlider {
    Q_OBJECT
public:
    explicit TUpDown(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
};

struct Komponenty_Plocha_Rec {
    QObject* PL_ActionList_N = nullptr;
    std::array<QAction*, prikazy::kPocetAkci> PL_Action_N{};
    std::vector<QIcon> PL_ImagePanel;   // icon n is file "Icony/nn.ico"; a missing file leaves it null
    std::vector<QIcon> PL_ImageDoking;  // kept empty
    TStavovyRadek* PL_STAB1 = nullptr;
    std::vector<QWidget*> PL_Panel_GL;    // per data set: the container of its view
    std::vector<QWidget*> PL_PanelGL_GL;  // per data set: its view panel
    std::array<QWidget*, 2> PL_Panel_NeGL_HL{};  // 0 host of the page control, 1 the tool buttons
    QTabWidget* PL_PControl_NeGL_HL = nullptr;
    std::array<TRozbalovaciTlacitko*, 5> PL_Button_NeGL_HL_TMS{};
    std::array<QWidget*, 4> PL_Panel_NeGL{};
    std::array<QWidget*, 4> PL_PanelFrame_NeGL{};
    std::array<QWidget*, 5> PL_Panel_NeGL_TMS{};
    TProgressSplash* PL_Splash_TMS = nullptr;
    std::array<TMessageDialog*, 2> PL_Mesage_TMS{};  // 0 question "Ano"/"Ne", 1 the error dialog
    QWidget* PL_DOCK = nullptr;  // the top dock: its height is that of the toolbar rows
    std::array<QToolBar*, prikazy::kPocetListu> PL_TOOB{};
    QMenuBar* PL_MENUBAR = nullptr;  // the menu bar inside toolbar 0

    // Menus: ten submenus (eight of the menu bar, "Panely", "Takty"); the items of each
    // are the command actions themselves.
    std::array<QMenu*, 10> PL_SUBMENU{};
    std::array<std::vector<QAction*>, 8> PL_SUBITE;  // items of the eight menus
    std::array<std::vector<QAction*>, 8> PL_SUBSEP;  // their separators
    std::vector<QAction*> PL_SUB1_SUB8ITE;  // "Panely"
    std::vector<QAction*> PL_SUB3_SUB9ITE;  // takt items of "Takty", per data set
    std::array<std::vector<QAction*>, prikazy::kPocetListu> PL_PANITE;  // toolbar items, index = toolbar
    std::array<std::vector<QAction*>, prikazy::kPocetListu> PL_PANSEP;
    std::vector<QAction*> PL_PAN2ITE;  // takt items of the "Takty" toolbar
    // The one "Přehled dat" item of the "Soubor" menu and toolbar: runs whichever of the
    // viewers 1, 2, 3 the loaded kind has enabled; disabled while none is.
    QAction* PL_PrehledDat = nullptr;
    std::array<QLabel*, 4> PL_PAN8LA1{};
    std::array<QLabel*, 4> PL_PAN8PA1{};
    TUpDown* PL_PAN8UD1 = nullptr;

    // Execute handler of each command; an empty one does nothing. The sender is the
    // action, or the tool button that passes itself.
    std::array<std::function<void(QObject* sender)>, prikazy::kPocetAkci> Obsluha;
};

extern Komponenty_Plocha_Rec Komponenty_Plocha;

// Builds the frame on `okno` (the main window).
void VytvorPlochu(class QMainWindow* okno);
void VytvorListy(QMainWindow* okno);
void NactiIkony();
void VytvorAkce(QMainWindow* okno);
void VytvorStavovyRadek(QMainWindow* okno);
void VytvorPanely(QMainWindow* okno);
void VytvorDialogy(QMainWindow* okno);

// Loads one icon file by its content; a missing or unreadable file gives a null icon.
QIcon nactiIkonu(const QString& path);

// The action of command n.
QAction* akce(int n);
// Sets the check mark of command n (making the action checkable when it must show one).
void zaskrtni(int n, bool checked);
void povol(int n, bool enabled);
// Runs the handler of command n inside the error handling: a ProgramError never leaves.
void spustAkci(int n, QObject* sender);
class QAbstractButton;
// Binds a button to command n: caption, hint and enabled state follow the command, and
// a click runs it with the button as sender.
void navazTlacitko(QAbstractButton* b, int n);
// Runs any entry point of the event loop: errors are shown in the error dialog.
void chranene(const std::function<void()>& f);
// The error dialog with the caption "Chyba" and the button "Konec".
void ukazChybu(const QString& text);
// The same, once the event being handled has returned: for failures met inside an event
// (a paint above all), where a modal dialog would run the event loop in the middle of it.
// A failure already waiting or shown is not listed again.
void ukazChybuPozdeji(const QString& text) noexcept;
