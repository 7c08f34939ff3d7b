/*
 * Builds, shows and frees the information panels, each addressed by an index from 0 to 3. Building
 * creates a panel with a scrolling frame, stores both in Komponenty_Plocha and then lets the
 * registered content hook fill the frame's inner surface. Showing sets the stored flag and the
 * check mark and reveals the panel, but does not build it, so VytvorInfoPanel has to run first.
 * Freeing runs the content's own release hook before the widgets are deleted. Panels 2 and 3
 * become tabs when the page control exists, otherwise they are plain children of the column.
 */
#include "InfoPanelyUnit.h"

#include <QMouseEvent>
#include <QScrollArea>
#include <QTabWidget>
#include <QWidget>

#include "mainwindow/PlochaUnit.h"
#include "mainwindow/SluzbyUnit.h"
#include "model/CteNastaveniUnit.h"

namespace {

struct Popis {
    const char* panel;
    const char* ramec;
    const char* caption;
};
// The order must follow the InfoPanel enum, because the same index selects the entry here, the
// widgets in Komponenty_Plocha and the hooks in ObsahInfoPanelu.
constexpr Popis kPopis[4] = {
    {"aqAmplituda", "frmAmplituda", "Amplituda"},
    {"aqInformace", "frmInformace", "Informace"},
    {"aqRucniZamerovani", "frmRucniZamerovani", "R. zaměř."},
    {"aqAutomatickeZamerovani", "frmAutomatickeZamerovani", "A. zaměř."},
};

bool platny(int i) { return i >= 0 && i < 4; }

// The inside of a panel's frame: a click or double click on its empty area gives the
// keyboard back to the view.
class TPlochaRamce : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // A press also arrives here from a child that ignores it, such as a plain label, so clicking
    // on a caption returns the focus as well.
    void mousePressEvent(QMouseEvent* e) override {
        QWidget::mousePressEvent(e);
        chranene([] { AktivujPohled(); });
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        QWidget::mouseDoubleClickEvent(e);
        chranene([] { AktivujPohled(); });
    }
};

// The frame: fills the panel and scrolls when its content is larger.
class TRamecPanelu : public QScrollArea {
public:
    explicit TRamecPanelu(QWidget* parent) : QScrollArea(parent) {
        setFrameShape(QFrame::NoFrame);
        // The surface follows the frame's size but never shrinks below its minimum size, which
        // VytvorInfoPanel sets last; that minimum is what brings up the scroll bars.
        setWidgetResizable(true);
        auto* p = new TPlochaRamce;
        p->setObjectName(QStringLiteral("plocha"));
        p->setAutoFillBackground(true);
        // The scroll area takes ownership, so deleting the frame also deletes the surface and the
        // content in it.
        setWidget(p);
    }
    // Fills the panel that holds it.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == parent() && e->type() == QEvent::Resize) setGeometry(0, 0, parentWidget()->width(), parentWidget()->height());
        return false;
    }
};

}  // namespace

bool infoPanelExistuje(int i) { return platny(i) && Komponenty_Plocha.PL_Panel_NeGL[size_t(i)] != nullptr; }

// The flags of the panels lie at 9 to 12 in Nastaveni.Panely, so panel 2 uses entry 11.
bool infoPanelZobrazen(int i) { return platny(i) && Nastaveni.Panely[size_t(9 + i)] && infoPanelExistuje(i); }

void AktivujPohled() {
    const auto& G = Komponenty_Plocha.PL_PanelGL_GL;
    // Without a view panel the focus stays where it is, but the redraw is still requested.
    if (!G.empty() && G.front()) G.front()->setFocus(Qt::OtherFocusReason);
    zavolej(Sluzby.DrawOknoGL);
}

void VytvorInfoPanel(int i) {
    // A second call for a built panel does nothing, so the stored pointers are never overwritten
    // while their widgets live.
    if (!platny(i) || infoPanelExistuje(i)) return;
    auto& K = Komponenty_Plocha;
    QWidget* sloupec = K.PL_Panel_NeGL_HL[0];
    QTabWidget* stranky = K.PL_PControl_NeGL_HL;
    const Popis& p = kPopis[i];
    auto* panel = new QWidget(sloupec);
    panel->setObjectName(QString::fromUtf8(p.panel));
    panel->setProperty("Tag", i);
    const QString caption = QString::fromUtf8(p.caption);
    // A docked panel is a page of the page control; its caption is the tab's text, and the
    // tab shows exactly while the panel is shown.
    if (i >= kPanelRucni && stranky) {
        // addTab moves the panel from the column into the page control. The tab starts hidden and
        // ZobrazInfoPanel reveals it.
        const int tab = stranky->addTab(panel, caption);
        stranky->setTabVisible(tab, false);
    }
    panel->setProperty("Caption", caption);
    panel->setEnabled(false);
    if (i < kPanelRucni || !stranky) panel->hide();

    auto* ramec = new TRamecPanelu(panel);
    ramec->setObjectName(QString::fromUtf8(p.ramec));
    // The frame takes the focus; it and what stands in it are named by the panel's caption.
    ramec->setAccessibleName(caption);
    ramec->setGeometry(0, 0, panel->width(), panel->height());
    // The panel has no layout, so this filter is what keeps the frame as large as the panel after
    // each resize.
    panel->installEventFilter(ramec);
    ramec->setEnabled(true);
    ramec->show();
    // Both pointers are stored before the content hook runs, so infoPanelExistuje already holds
    // while the content is being built.
    K.PL_Panel_NeGL[size_t(i)] = panel;
    K.PL_PanelFrame_NeGL[size_t(i)] = ramec;

    QWidget* plocha = ramec->widget();
    if (const auto& f = ObsahInfoPanelu[size_t(i)].vytvor) f(plocha);
    // The frame scrolls once the panel is smaller than what its content covers.
    const QRect r = plocha->childrenRect();
    // right() is left + width - 1, so content 100 wide from 0 gives 99 + 6 = 105, five pixels of
    // margin. Hidden children are not counted by childrenRect, so content must be shown by its
    // hook to be reachable by scrolling.
    plocha->setMinimumSize(r.right() + 6, r.bottom() + 6);
}

void ZobrazInfoPanel(int i) {
    if (!platny(i)) return;
    // The flag and the check mark are set even when the panel is not built; VytvorInfoPanely reads
    // the same flags to decide what to build.
    Nastaveni.Panely[size_t(9 + i)] = true;
    zaskrtni(21 + i, true);
    QWidget* panel = Komponenty_Plocha.PL_Panel_NeGL[size_t(i)];
    if (!panel) return;
    panel->setEnabled(true);
    QTabWidget* stranky = Komponenty_Plocha.PL_PControl_NeGL_HL;
    if (i >= kPanelRucni && stranky) {
        const int tab = stranky->indexOf(panel);
        if (tab >= 0) stranky->setTabVisible(tab, true);
    } else {
        panel->show();
    }
}

void ZrusInfoPanel(int i) {
    if (!platny(i)) return;
    auto& K = Komponenty_Plocha;
    Nastaveni.Panely[size_t(9 + i)] = false;
    zaskrtni(21 + i, false);
    // The order matters: the content drops its pointers first, then the frame goes with the
    // widgets they pointed to, and the panel last.
    if (const auto& f = ObsahInfoPanelu[size_t(i)].zrus) f();
    delete K.PL_PanelFrame_NeGL[size_t(i)];
    K.PL_PanelFrame_NeGL[size_t(i)] = nullptr;
    if (QWidget* panel = K.PL_Panel_NeGL[size_t(i)]) {
        if (QTabWidget* stranky = K.PL_PControl_NeGL_HL) {
            const int tab = stranky->indexOf(panel);
            // removeTab only takes the page out of the page control and does not delete it, hence
            // the separate delete below.
            if (tab >= 0) stranky->removeTab(tab);
        }
        delete panel;
    }
    K.PL_Panel_NeGL[size_t(i)] = nullptr;
}

void VytvorInfoPanely() {
    for (int i = 0; i < 4; ++i)
        if (Nastaveni.Panely[size_t(9 + i)]) VytvorInfoPanel(i);
}

void VytvorPanelAmplituda() { VytvorInfoPanel(kPanelAmplituda); }
void ZobrazPanelAmplituda() { ZobrazInfoPanel(kPanelAmplituda); }
void ZrusPanelAmplituda() { ZrusInfoPanel(kPanelAmplituda); }
void VytvorPanelInformace() { VytvorInfoPanel(kPanelInformace); }
void ZobrazPanelInformace() { ZobrazInfoPanel(kPanelInformace); }
void ZrusPanelInformace() { ZrusInfoPanel(kPanelInformace); }
void VytvorPanelRucniZamerovani() { VytvorInfoPanel(kPanelRucni); }
void ZobrazPanelRucniZamerovani() { ZobrazInfoPanel(kPanelRucni); }
void ZrusPanelRucniZamerovani() { ZrusInfoPanel(kPanelRucni); }
void VytvorPanelAutomatickeZamerovani() { VytvorInfoPanel(kPanelAutomaticke); }
void ZobrazPanelAutomatickeZamerovani() { ZobrazInfoPanel(kPanelAutomaticke); }
void ZrusPanelAutomatickeZamerovani() { ZrusInfoPanel(kPanelAutomaticke); }
