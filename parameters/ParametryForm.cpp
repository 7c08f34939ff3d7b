/*
 * Builds and runs a dialog of three tabs that edits a working copy of the current VM record's
 * header. poleZHlavicky fills pole_, the napln methods show it, ctiPole gathers the controls back,
 * and ZapisParametry turns the result into a new Offset4, after which SpustPrepocet starts the
 * recomputation. Takt rows are stored into pole_.Takty as each cell edit ends, while the other
 * fields live in their controls until ctiPole reads them. NacitaniSken and NacitaniInformace keep
 * the first filling from counting as a user's change. FormShow creates the controls, so it has to
 * run before the methods that use them.
 */
#include "ParametryForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include "ParametryFormNahled.h"
#include "ParametryFormPisma.h"
#include "mainwindow/JeFormUnit.h"
#include "mainwindow/PlochaUnit.h"
#include "mainwindow/SluzbyUnit.h"
#include "model/CteVMUnit.h"
#include "model/PocitejThread.h"
#include "model/TypyUnit.h"
#include "model/binary_io.h"
#include "model/errors.h"
#include "model/numeric.h"
#include "platform/CellEditors.h"
#include "platform/FloatSpin.h"
#include "platform/MessageDialog.h"
#include "platform/RecordGrid.h"
#include "platform/TextFit.h"

using namespace parametry;

namespace {

const QColor kKremova(255, 251, 240);  // cream of the panels

int R(double v) { return num::Round(v); }

// A control at fractions of its parent's size; a width of 0 keeps the natural width.
template <class T>
T* umisti(T* w, QWidget* rodic, double l, double t, double s = 0, double v = 0) {
    // The parent is set first because setParent moves a widget to the new parent's origin, which
    // would undo a geometry set earlier. With l = 0.4 and a parent 300 pixels wide, the left edge
    // lands at 120.
    w->setParent(rodic);
    const QSize sz = w->sizeHint();
    w->setGeometry(R(l * rodic->width()), R(t * rodic->height()), s > 0 ? R(s * rodic->width()) : sz.width(),
                   v > 0 ? R(v * rodic->height()) : sz.height());
    return w;
}

QFrame* panel(QWidget* rodic, double l, double t, double s, double v, QColor barva) {
    auto* p = new QFrame(rodic);
    // Without this a plain frame does not fill itself with the Window colour set below, and the
    // parent would show through.
    p->setAutoFillBackground(true);
    QPalette pal = p->palette();
    pal.setColor(QPalette::Window, barva);
    p->setPalette(pal);
    umisti(p, rodic, l, t, s, v);
    return p;
}

QLabel* popisek(QWidget* rodic, const QString& text, double l, double t, int body, bool tucne = false) {
    auto* l1 = new QLabel(text, rodic);
    l1->setFont(arial(body, tucne));
    l1->setAttribute(Qt::WA_TranslucentBackground);
    return umisti(l1, rodic, l, t);
}

// An edit white or button face, as the page shows active and inactive fields.
void barvaEditu(QLineEdit* e, bool bila) {
    QPalette pal = e->palette();
    pal.setColor(QPalette::Base, bila ? QColor(Qt::white) : QApplication::palette().color(QPalette::Button));
    e->setPalette(pal);
}

// Unchecks a radio button of an exclusive group.
void odskrtni(QRadioButton* r) {
    // Qt does not let the checked button of an exclusive group be unchecked, so the exclusivity is
    // lifted for this one call and put back at once. The toggled signal still goes out, with
    // false.
    r->setAutoExclusive(false);
    r->setChecked(false);
    r->setAutoExclusive(true);
}

bool beziVypocet() { return PocitejDataBezi(); }

}  // namespace

TFormParametry::TFormParametry(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormParametry"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(parametry::pismoFormulare());
    // FormCreate
    JeForm[JeFormOkno::TFormParametry] = true;
    ParametryGL.InitGL = false;
    // Made before the window is shown: an OpenGL child added to a shown window has the
    // window re-created, which loses its modality.
    nahled_ = new TNahledParametru([this]() -> const std::vector<RadekTaktu>& { return pole_.Takty; }, this);
    // The preview stays hidden until VytvorTakty moves it onto the takt page. It reads the rows
    // through the function given above, so it sees pole_.Takty as it is at each call, even after
    // the list has been replaced.
    nahled_->hide();
}

// done() clears the flag as well; this covers a dialog destroyed without having gone through
// done().
TFormParametry::~TFormParametry() { JeForm[JeFormOkno::TFormParametry] = false; }

// False also when no VM data is loaded, so an empty dialog gets the layout used for versions other
// than 1. The emptiness test comes first so that aktualniVM() is asked only when there is a
// record.
bool TFormParametry::mp1() const { return !VM_Data.empty() && aktualniVM().Offset0.Version == 1; }

void TFormParametry::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A dialog can get several show events, but its controls may be built once only. The flag is
    // set before FormShow, so a build that fails is not started again on top of its own leftovers.
    if (!postaveno_) {
        postaveno_ = true;
        chranene([this] { FormShow(); });
    }
}

void TFormParametry::FormShow() {
    const double W = width(), H = height();
    auto& K = Komponenty_Parametry;
    // Clears the pointers before any control is made. Methods such as obnovStavTlacitek and
    // naplnTakty take a null entry to mean that the control does not exist yet.
    K = {};
    auto* pager = new QTabWidget(this);
    pager->setObjectName(QStringLiteral("Pager"));
    pager->setGeometry(R(0.01 * W), R(0.02 * H), R(0.97 * W), R(0.86 * H));
    pager->setMovable(false);
    pager->tabBar()->setFont(arial(10));
    // On the tab row alone: a style sheet over the pages would give the grids' headers
    // the default font instead of their own.
    pager->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { height: 26px; width: 96px; }"));
    K.Pager = pager;
    // Page size: the pager less its tab row and frame.
    const QSize strana(pager->width() - 4, pager->height() - 34);
    const char* jmena[3] = {"Sken", "Takty", "Informace"};
    QWidget* stranky[3];
    for (int i = 0; i < 3; ++i) {
        stranky[i] = new QWidget;
        stranky[i]->setObjectName(QString::fromLatin1(jmena[i]));
        // The tab widget has not laid out its pages at this point, and umisti reckons positions as
        // fractions of the parent's size, so the pages need their size before anything is placed
        // on them.
        stranky[i]->resize(strana);
        pager->addTab(stranky[i], QString::fromLatin1(jmena[i]));
    }
    K.Sken = stranky[0];
    K.Takty = stranky[1];
    K.Informace = stranky[2];
    pager->setCurrentIndex(0);

    auto tlacitko = [&](const QString& text, const char* jmeno, double l, double s) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(jmeno));
        // Buttons in a QDialog are auto-default unless told otherwise, and Return pressed in a
        // field would then click one of them.
        b->setAutoDefault(false);
        b->setGeometry(R(l * W), R(0.89 * H), R(s * W), R(0.05 * H));
        return b;
    };
    K.OK = tlacitko(QStringLiteral("OK"), "OK", 0.66, 0.10);
    K.Storno = tlacitko(QStringLiteral("Storno"), "Storno", 0.77, 0.10);
    K.Pouzit = tlacitko(QStringLiteral("Použít"), "Pouzit", 0.88, 0.10);
    K.ParametryMP = tlacitko(QStringLiteral("Parametry MP"), "ParametryMP", 0.01, 0.15);
    K.ParametryPD = tlacitko(QStringLiteral("Parametry PD"), "ParametryPD", 0.17, 0.15);
    connect(K.OK, &QPushButton::clicked, this, [this] { chranene([this] { OKClick(); }); });
    connect(K.Storno, &QPushButton::clicked, this, [this] { chranene([this] { StornoClick(); }); });
    connect(K.Pouzit, &QPushButton::clicked, this, [this] { chranene([this] { PouzitClick(); }); });
    connect(K.ParametryMP, &QPushButton::clicked, this, [this] { chranene([this] { ParametryMPClick(); }); });
    connect(K.ParametryPD, &QPushButton::clicked, this, [this] { chranene([this] { ParametryPDClick(); }); });

    auto* zprava = new TMessageDialog(TMessageDialog::Office2003Blue, this);
    zprava->setObjectName(QStringLiteral("Zprava"));
    zprava->addButton(QStringLiteral("Ano"), TMessageDialog::mrOk);
    K.Zprava = zprava;

    // Has to come before the three page builders, which fill their controls from pole_. Without VM
    // data the dialog starts from default values.
    pole_ = VM_Data.empty() ? PoleParametru{} : poleZHlavicky(aktualniVM().Offset4, mp1());
    VytvorSken();
    VytvorTakty();
    VytvorInformace();
    connect(pager, &QTabWidget::currentChanged, this, [this](int i) {
        // Index 1 is the takt page, by the order in which the pages were added.
        if (i == 1 && Komponenty_Parametry.Nahled) Komponenty_Parametry.Nahled->TaktyShow();
    });

    // "Použít" and "OK" wait while a recomputation runs: they rewrite what it reads.
    stavVypoctu_ = new QTimer(this);
    // The state of the recomputation is polled, so the buttons can lag behind it by about a tenth
    // of a second. ZapisParametry therefore tests it once more for itself.
    stavVypoctu_->setInterval(100);
    connect(stavVypoctu_, &QTimer::timeout, this, [this] { obnovStavTlacitek(); });
    stavVypoctu_->start();
    obnovStavTlacitek();
    // Built while the dialog is being shown: its new children are shown by hand.
    for (QWidget* w : std::initializer_list<QWidget*>{pager, K.OK, K.Storno, K.Pouzit, K.ParametryMP, K.ParametryPD})
        w->show();
    pager->setFocus();
}

void TFormParametry::obnovStavTlacitek() {
    auto& K = Komponenty_Parametry;
    if (!K.OK) return;
    const bool bezi = beziVypocet();
    const bool data = !VM_Data.empty();
    // OK does not depend on zmeneno_: it writes the header and recomputes even when nothing was
    // edited. "Použít" needs both a change and an idle computation.
    K.OK->setEnabled(!bezi);
    K.Pouzit->setEnabled(zmeneno_ && !bezi);
    K.ParametryMP->setEnabled(data && aktualniVM().Offset2.Data);
    K.ParametryPD->setEnabled(data && aktualniVM().Offset3.Data);
}

void TFormParametry::zmena() {
    // Set before the refresh, because obnovStavTlacitek reads it to decide about "Použít".
    zmeneno_ = true;
    obnovStavTlacitek();
}

// ---------------------------------------------------------------- "Sken"

void TFormParametry::VytvorSken() {
    QWidget* P = Komponenty_Parametry.Sken;
    // The font size follows the page height, so the text shrinks with the panels: a page 600
    // pixels high gives 12, and the edits, one smaller, get 11.
    const int F = R(0.02 * P->height());
    const bool m1 = mp1();
    const char* skupiny[3] = {"Měřící osa (Fast)", "Stepová osa (Slow)", "Nastavení skenu"};
    QFrame* G[3];
    for (int i = 0; i < 3; ++i) {
        G[i] = panel(P, 0.01 + 0.33 * i, 0.03, 0.32, 0.94, kKremova);
        G[i]->setFrameStyle(QFrame::Box | QFrame::Plain);
        auto* c = new QLabel(QString::fromUtf8(skupiny[i]), G[i]);
        c->setFont(arial(F, true));
        c->move(R(0.02 * P->width()), R(0.02 * P->height()));
        c->adjustSize();
    }

    // One label: dolni puts it in the lower frame L instead of the upper frame U, l and t are
    // fractions of that frame's size, and tucne makes it bold.
    struct Pop {
        const char* text;
        bool dolni;
        double l, t;
        bool tucne;
    };
    // One pass per axis panel, 0 the fast axis and 1 the slow one. This number is the first index
    // of ed_, tab_, jednotka_, rb_ and popisky_, and 1 - a is the opposite panel.
    for (int a = 0; a < 2; ++a) {
        QFrame* U = panel(G[a], 0.02, 0.07, 0.96, 0.49, kKremova);
        QFrame* L = panel(G[a], 0.02, 0.57, 0.96, 0.41, kKremova);
        const Pop pop[17] = {{"Zobrazit osu jako:", false, 0.04, 0.03, false},
                             {"Měřítko osy:", false, 0.04, 0.31, false},
                             {"div", false, 0.87, 0.31, false},
                             {"Rádius:", false, 0.04, 0.45, false},
                             {"mm", false, 0.87, 0.45, false},
                             {a == 0 ? "ZERX:" : "ZERY:", false, 0.04, 0.59, false},
                             {"div", false, 0.87, 0.59, false},
                             {"Vých. poloha:", false, 0.04, 0.73, false},
                             {"div", false, 0.87, 0.73, false},
                             {"Start:", false, 0.04, 0.87, true},
                             {"mm", false, 0.87, 0.87, true},
                             {"Nastavená osa manipulátoru:", true, 0.04, 0.03, false},
                             {"Měřítko:", true, 0.04, 0.51, false},
                             {"Vzdálenost:", true, 0.04, 0.67, false},
                             {"mm", true, 0.87, 0.67, false},
                             {"Počet pulzů:", true, 0.04, 0.83, false},
                             {"qp", true, 0.87, 0.83, false}};
        for (int i = 0; i < 17; ++i) {
            QLabel* l = popisek(pop[i].dolni ? L : U, QString::fromUtf8(pop[i].text), pop[i].l, pop[i].t, F,
                                pop[i].tucne);
            l->setVisible(!pop[i].dolni || m1);
            popisky_[size_t(a)][size_t(i)] = l;
        }
        const double topy[5] = {0.29, 0.43, 0.57, 0.71, 0.85};
        for (int p = 0; p < 5; ++p) {
            auto* e = new QLineEdit(U);
            e->setObjectName(QStringLiteral("ED1%1%2").arg(a + 1).arg(p + 1));
            e->setFont(arial(F - 1, p == 4));
            umisti(e, U, 0.4, topy[p], p == 0 ? 0.22 : 0.45);
            // The fifth field, Start, is a result that SpoctiStart writes. It is left disabled and
            // without a change signal, since the signal would make SpoctiStart call itself, and it
            // gets no event filter because the user cannot leave it empty.
            if (p == 4) {
                e->setEnabled(false);
                barvaEditu(e, false);
            } else {
                barvaEditu(e, true);
                connect(e, &QLineEdit::textChanged, this, [this] { SpoctiStart(); });
                e->installEventFilter(this);
            }
            ed_[size_t(a)][size_t(p)] = e;
        }
        for (int k = 0; k < 12; ++k) {
            // Twelve edits share the places of three: k / 3 is the manipulator axis and k % 3 the
            // row. So k = 7 is the middle row (t = 0.65) of the axis with index 2, labelled "Osa
            // 3". The four sets lie on top of one another, and zobrazOsyManipulatoru shows one at
            // most.
            auto* e = new QLineEdit(L);
            e->setObjectName(QStringLiteral("ED2%1%2").arg(a + 1).arg(k + 1));
            e->setFont(arial(F - 1));
            const double t = k % 3 == 0 ? 0.49 : (k % 3 == 1 ? 0.65 : 0.81);
            umisti(e, L, 0.4, t, 0.45);
            barvaEditu(e, true);
            e->setEnabled(false);
            e->setVisible(false);
            connect(e, &QLineEdit::textChanged, this, [this] { ZmenaSken(); });
            e->installEventFilter(this);
            tab_[size_t(a)][size_t(k)] = e;
        }
        auto* j = new QComboBox(U);
        j->setObjectName(QStringLiteral("CB1%1").arg(a + 1));
        j->setFont(arial(F - 1));
        // The items go in before the signal is connected: adding the first one moves the index
        // from -1 to 0, which would otherwise run SpoctiStart while the panel is half built.
        j->addItems({QStringLiteral("(mm)"), QStringLiteral("(°)")});
        umisti(j, U, 0.64, 0.29, 0.21);
        connect(j, &QComboBox::currentIndexChanged, this, [this] { SpoctiStart(); });
        jednotka_[size_t(a)] = j;
        struct Rb {
            bool dolni;
            double l, t;
        } rb[6] = {{false, 0.04, 0.17}, {false, 0.5, 0.17}, {true, 0.04, 0.19},
                   {true, 0.04, 0.35},  {true, 0.5, 0.19},  {true, 0.5, 0.35}};
        // Buttons 0 and 1 choose the axis to display, buttons 2 to 5 the manipulator axis. With p
        // - 1 in the text, button 2 reads "Osa 1" and button 5 "Osa 4".
        for (int p = 0; p < 6; ++p) {
            const QString text = p == 0 ? QStringLiteral("Osu X")
                                 : p == 1 ? QStringLiteral("Osu Y")
                                          : QStringLiteral("Osa %1").arg(p - 1);
            // Radio buttons exclude one another among the children of one parent. Putting the
            // first two in U and the other four in L makes two independent groups; in a single
            // frame, choosing a manipulator axis would clear the displayed one.
            auto* r = new QRadioButton(text, rb[p].dolni ? L : U);
            r->setObjectName(QStringLiteral("RB1%1%2").arg(a + 1).arg(p + 1));
            r->setFont(arial(F));
            umisti(r, r->parentWidget(), rb[p].l, rb[p].t, 0.4);
            if (p >= 2) {
                r->setVisible(m1);
                r->setEnabled(m1);
            }
            // A choice toggles two buttons, the one going on and the one going off; only the first
            // is acted on. ZmenOsuClick counts the buttons from 1, hence p + 1.
            connect(r, &QRadioButton::toggled, this, [this, a, p](bool on) {
                if (on) chranene([&] { ZmenOsuClick(a, p + 1); });
            });
            rb_[size_t(a)][size_t(p)] = r;
        }
        // On a smaller screen the unit box is narrower than "(mm)".
        fitRows(U);
    }

    // "Nastavení skenu"
    QFrame* U = panel(G[2], 0.02, 0.07, 0.96, 0.38, kKremova);
    QFrame* L = panel(G[2], 0.02, 0.46, 0.96, 0.52, kKremova);
    popisek(U, QStringLiteral("Délka skenu [mm]:"), 0.04, 0.04, F);
    popisek(U, QStringLiteral("Šířka skenu [mm]:"), 0.04, 0.22, F);
    popisek(U, QStringLiteral("Způsob skenování:"), 0.04, 0.4, F, true);
    popisek(L, QStringLiteral("Pohyb os manipulátoru:"), 0.04, 0.03, F, true);
    popiskyDrah_[0] = popisek(L, QStringLiteral("Stoupání šroubovice:"), 0.2, 0.42, F);
    popiskyDrah_[1] = popisek(L, QStringLiteral("Délka obvodu:"), 0.2, 0.54, F);
    popiskyDrah_[2] = popisek(L, QStringLiteral("Dráha měřící osy:"), 0.2, 0.8, F);
    popiskyDrah_[3] = popisek(L, QStringLiteral("Dráha tripové osy:"), 0.2, 0.92, F);
    auto edit = [&](QWidget* rodic, const char* jmeno, double t) {
        auto* e = new QLineEdit(rodic);
        e->setObjectName(QString::fromLatin1(jmeno));
        e->setFont(arial(F - 1));
        umisti(e, rodic, 0.7, t, 0.25);
        barvaEditu(e, true);
        connect(e, &QLineEdit::textChanged, this, [this] { ZmenaSken(); });
        return e;
    };
    delka_ = edit(U, "DelkaSkenu", 0.02);
    sirka_ = edit(U, "SirkaSkenu", 0.2);
    drahy_[0] = edit(L, "Stoupani", 0.4);
    drahy_[1] = edit(L, "Obvod", 0.52);
    drahy_[2] = edit(L, "DrahaMerici", 0.78);
    drahy_[3] = edit(L, "DrahaTripove", 0.9);
    meandr_ = umisti(new QCheckBox(QStringLiteral("Meandrovité skenování")), U, 0.04, 0.9, 0.8);
    meandr_->setObjectName(QStringLiteral("Meandr"));
    dveOsy_ = umisti(new QCheckBox(QStringLiteral("Současný pohyb obou os")), L, 0.04, 0.15, 0.8);
    dveOsy_->setObjectName(QStringLiteral("DveOsy"));
    // The two scanning directions are children of U, while the helix and plate buttons below are
    // children of L, so each pair is exclusive by itself.
    obousmerne_ = umisti(new QRadioButton(QStringLiteral("V obou směrech (bidirectional)")), U, 0.04, 0.55, 0.9);
    obousmerne_->setObjectName(QStringLiteral("Obousmerne"));
    jednosmerne_ = umisti(new QRadioButton(QStringLiteral("V jednom směru (unidirectional)")), U, 0.04, 0.72, 0.9);
    jednosmerne_->setObjectName(QStringLiteral("Jednosmerne"));
    sroubovice_ = umisti(new QRadioButton(QStringLiteral("Pohyb po šroubovici [mm]")), L, 0.12, 0.29, 0.9);
    sroubovice_->setObjectName(QStringLiteral("Sroubovice"));
    deska_ = umisti(new QRadioButton(QStringLiteral("Pohyb po desce [mm]")), L, 0.12, 0.68, 0.9);
    deska_->setObjectName(QStringLiteral("Deska"));
    for (QWidget* w : std::initializer_list<QWidget*>{meandr_, dveOsy_, obousmerne_, jednosmerne_, sroubovice_, deska_})
        w->setFont(arial(F));
    // On a smaller screen "Stoupání šroubovice:" runs into its box: the four boxes move
    // right together, keeping their right edges.
    fitRows(L);
    // x becomes the rightmost left edge of the four boxes. QRect::right() is the last pixel
    // inside, hence the + 1: a box at 100 with width 50 has right() 149, and moved to 110 it gets
    // width 40 and still ends at 149.
    int x = 0;
    for (QLineEdit* e : drahy_) x = std::max(x, e->x());
    for (QLineEdit* e : drahy_) e->setGeometry(x, e->y(), e->geometry().right() + 1 - x, e->height());
    connect(meandr_, &QCheckBox::toggled, this, [this] { ZmenaSken(); });
    connect(obousmerne_, &QRadioButton::toggled, this, [this] { ZmenaSken(); });
    connect(jednosmerne_, &QRadioButton::toggled, this, [this] { ZmenaSken(); });
    connect(dveOsy_, &QCheckBox::toggled, this, [this] { chranene([this] { DveOsyClick(); }); });
    connect(sroubovice_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) chranene([this] { TypPohybuClick(); });
    });
    connect(deska_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) chranene([this] { TypPohybuClick(); });
    });

    // While the flag is up, the signals set off by filling the fields do not reach zmena(), so
    // "Použít" stays disabled in a freshly opened dialog. SpoctiStart is called by hand because
    // setting a text equal to the old one sends no signal. The flag may be lowered only after that
    // call.
    NacitaniSken = true;
    naplnSken(pole_);
    SpoctiStart();
    NacitaniSken = false;
}

void TFormParametry::naplnSken(const PoleParametru& p) {
    const bool m1 = mp1();
    for (int a = 0; a < 2; ++a) {
        const OsaPole& o = p.Osy[size_t(a)];
        auto& e = ed_[size_t(a)];
        e[0]->setText(o.Meritko);
        e[1]->setText(o.Radius);
        e[2]->setText(o.Nula);
        e[3]->setText(o.Poloha);
        jednotka_[size_t(a)]->setCurrentIndex(o.Jednotka == 1 ? 1 : 0);
        // Both panels get the same twelve values, whichever axis each one shows. KontrolaOsy keeps
        // the two copies equal from then on.
        for (int k = 0; k < 12; ++k) tab_[size_t(a)][size_t(k)]->setText(p.TabulkaOs[size_t(k)]);
    }
    // Checking a button runs ZmenOsuClick, which moves the other panel off the same axis. If p
    // asks for X on both, the slow panel, set second, keeps X and the fast one is switched to Y.
    for (int a = 0; a < 2; ++a) rb_[size_t(a)][p.Osy[size_t(a)].Zobraz == 1 ? 1 : 0]->setChecked(true);
    if (m1) {
        // The number is clamped to 0 to 3 before it becomes an index, so an unusual value in the
        // data picks the nearest existing button: 7 checks "Osa 4".
        for (int a = 0; a < 2; ++a) rb_[size_t(a)][size_t(2 + std::clamp(p.Osy[size_t(a)].Manipulator, 0, 3))]->setChecked(true);
        // Called directly, since a button that was already checked sends no signal and the visible
        // edits would not be refreshed.
        zobrazOsyManipulatoru(0);
        zobrazOsyManipulatoru(1);
    }
    delka_->setText(p.DelkaSkenu);
    sirka_->setText(p.SirkaSkenu);
    (p.Obousmerne ? obousmerne_ : jednosmerne_)->setChecked(true);
    meandr_->setChecked(p.Meandr);

    // The motion settings are set here in full; their handlers only follow clicks.
    const QSignalBlocker b1(dveOsy_), b2(sroubovice_), b3(deska_);
    dveOsy_->setChecked(p.DveOsy);
    // Both buttons are cleared first, so that a motion type of -1 really ends with neither
    // checked.
    odskrtni(sroubovice_);
    odskrtni(deska_);
    sroubovice_->setEnabled(p.DveOsy);
    deska_->setEnabled(p.DveOsy);
    for (int i = 0; i < 4; ++i) drahy_[size_t(i)]->setText(p.Drahy[size_t(i)]);
    if (p.DveOsy && p.TypPohybu >= 0) {
        (p.TypPohybu == 0 ? sroubovice_ : deska_)->setChecked(true);
        nastavPar(0, p.TypPohybu == 0, false);
        nastavPar(1, p.TypPohybu == 1, false);
    } else {
        nastavPar(0, false, false);
        nastavPar(1, false, false);
    }
}

void TFormParametry::zobrazOsyManipulatoru(int a) {
    // m stays -1 when no axis is checked, and k / 3 never equals that, so all twelve edits are
    // hidden. With "Osa 2" checked m is 1, and edits 3 to 5 are shown.
    int m = -1;
    for (int i = 0; i < 4; ++i)
        if (rb_[size_t(a)][size_t(2 + i)]->isChecked()) m = i;
    for (int k = 0; k < 12; ++k) {
        const bool ukaz = mp1() && k / 3 == m;
        tab_[size_t(a)][size_t(k)]->setVisible(ukaz);
        tab_[size_t(a)][size_t(k)]->setEnabled(ukaz);
    }
}

void TFormParametry::nastavPar(int par, bool aktivni, bool vynulovat) {
    // Pair 0 is fields 0 and 1 (the helix), pair 1 fields 2 and 3 (the plate). Writing "0" into
    // them sends textChanged, so clearing also passes through ZmenaSken.
    for (int i = 2 * par; i < 2 * par + 2; ++i) {
        popiskyDrah_[size_t(i)]->setEnabled(aktivni);
        drahy_[size_t(i)]->setEnabled(aktivni);
        barvaEditu(drahy_[size_t(i)], aktivni);
        if (vynulovat) drahy_[size_t(i)]->setText(QStringLiteral("0"));
    }
}

void TFormParametry::SpoctiStart() {
    if (!NacitaniSken) zmena();
    for (int a = 0; a < 2; ++a) {
        const auto& e = ed_[size_t(a)];
        // A panel whose Start field has not been created yet is skipped.
        if (!e[4]) continue;
        OsaPole o;
        o.Meritko = e[0]->text();
        o.Radius = e[1]->text();
        o.Nula = e[2]->text();
        o.Poloha = e[3]->text();
        o.Jednotka = jednotka_[size_t(a)] ? jednotka_[size_t(a)]->currentIndex() : 0;
        // When the function returns no value, the Start field keeps its last text. The parametry::
        // prefix is needed because the bare name would find this method instead.
        if (const auto s = parametry::SpoctiStart(o)) e[4]->setText(QString::number(*s));
    }
}

void TFormParametry::KontrolaStartu(QLineEdit* e) {
    if (!e->text().isEmpty() || kontrola_) return;
    // Stays set until the message is closed and the focus is back in the field. Both of these
    // steps can cause further focus changes, which would otherwise queue the same message again.
    kontrola_ = true;
    // After the focus has moved on, so that the message does not fight the focus change.
    QTimer::singleShot(0, this, [this, e = QPointer<QLineEdit>(e)] {
        auto* z = Komponenty_Parametry.Zprava.data();
        if (z) {
            z->setCaption(QStringLiteral("Chyba"));
            z->setHtml(QStringLiteral("Údaje pro výpočet začátku skenu (Start) musí být správně vyplněny (číselně)."));
            z->Execute();
        }
        // The pointer is null if the edit was destroyed while the message was open. kontrola_ is
        // released after setFocus, so the focus change made here is still covered by it.
        if (e) e->setFocus();
        kontrola_ = false;
    });
}

void TFormParametry::KontrolaOsy(QLineEdit* e) {
    if (!mp1()) return;
    // An emptied field becomes 0 before it is copied, so both panels end with the same number and
    // not with a blank.
    if (e->text().isEmpty()) e->setText(QStringLiteral("0"));
    // Finds the edit's place and writes its text to the same place in the opposite panel: leaving
    // tab_[1][4] fills tab_[0][4]. ctiPole reads only the fast panel's set, so without this copy
    // an entry made in the slow panel would be lost.
    for (int a = 0; a < 2; ++a)
        for (int k = 0; k < 12; ++k)
            if (tab_[size_t(a)][size_t(k)] == e) tab_[size_t(1 - a)][size_t(k)]->setText(e->text());
}

void TFormParametry::ZmenOsuClick(int a, int p) {
    if (!NacitaniSken) zmena();
    // The two panels should not name the same axis. The panel that was clicked keeps its choice
    // and the opposite one gives way.
    const int druha = 1 - a;
    auto& rb = rb_[size_t(druha)];
    if (p <= 2) {
        // Example: Y is chosen for the fast axis (a = 0, p = 2) while the slow one also shows Y.
        // Button 1 of the slow panel is checked, so its button 0, X, is set. That brings a nested
        // call for the slow panel, which finds no clash and ends.
        if (rb[size_t(p - 1)]->isChecked()) rb[p == 1 ? 1 : 0]->setChecked(true);
        return;
    }
    if (!mp1()) return;
    const int m = p - 3;
    // Reads the radio buttons, so it relies on the new one being checked already, as it is when
    // toggled arrives.
    zobrazOsyManipulatoru(a);
    // Moving the other panel to the partner axis sends toggled, and the nested call then shows
    // that panel's own set of edits.
    if (rb[size_t(2 + m)]->isChecked()) rb[size_t(2 + partnerOsy(m))]->setChecked(true);
}

void TFormParametry::DveOsyClick() {
    if (!NacitaniSken) zmena();
    if (dveOsy_->isChecked()) {
        sroubovice_->setEnabled(true);
        deska_->setEnabled(true);
        // Checking a button that is already checked sends no signal, so the handler is called
        // directly in that case. Otherwise setChecked reaches TypPohybuClick through toggled, and
        // the helix is what a newly ticked box starts with.
        if (sroubovice_->isChecked()) TypPohybuClick();
        else sroubovice_->setChecked(true);
    } else {
        // Switching the box off leaves no motion type chosen, which ctiPole reads as -1. The
        // fields are then set to "0" as well as disabled, so their old numbers do not come back
        // when the box is ticked again.
        odskrtni(sroubovice_);
        odskrtni(deska_);
        sroubovice_->setEnabled(false);
        deska_->setEnabled(false);
        nastavPar(0, false, true);
        nastavPar(1, false, true);
    }
}

void TFormParametry::TypPohybuClick() {
    if (!NacitaniSken) zmena();
    // One pair is active and the other not. Neither is cleared, so changing between helix and
    // plate keeps the numbers typed for both.
    const bool s = sroubovice_->isChecked();
    nastavPar(0, s, false);
    nastavPar(1, !s, false);
}

void TFormParametry::ZmenaSken() {
    if (!NacitaniSken) zmena();
}

// ---------------------------------------------------------------- "Takty"

void TFormParametry::VytvorTakty() {
    QWidget* T = Komponenty_Parametry.Takty;
    auto* g = new QTableWidget(T);
    g->setObjectName(QStringLiteral("TabulkaTaktu"));
    umisti(g, T, 0.01, 0.03, 0.98, 0.44);
    const bool m2 = !mp1();
    // The columns as the record grid describes them; the table stays a QTableWidget whose
    // editors are placed over the cells by this window (it stores them itself, as typed).
    auto sloupec = [](const char* titulek, int sirka) {
        RecordColumn c(QString::fromUtf8(titulek), 0);
        c.pixels = sirka;
        return c;
    };
    auto cislo = [&](const char* titulek, int sirka, double min, double max, double krok) {
        RecordColumn c = RecordColumn::number(QString::fromUtf8(titulek), 0, min, max, krok);
        c.pixels = sirka;
        return c;
    };
    auto seznam = [&](const char* titulek, int sirka, QStringList polozky) {
        RecordColumn c = RecordColumn::list(QString::fromUtf8(titulek), 0, std::move(polozky));
        c.pixels = sirka;
        c.freeText = true;
        return c;
    };
    RecordColumn cisloSondy = RecordColumn::text(QStringLiteral("Výrobní č. sondy"), 0, 20);
    cisloSondy.pixels = m2 ? 120 : 150;
    // The position in this list is used as a number elsewhere: the texts in obnovBunky, the value
    // tables in ZobrazEditorTakty and UlozEditorTakty, and the editor range 2 to 10. A column that
    // is added or moved has to be followed in all of them.
    std::vector<RecordColumn> sloupce = {sloupec("", 64),
                                         sloupec("Takt", 50),
                                         cisloSondy,
                                         cislo("Úhel [°]", m2 ? 50 : 70, 0, 90, 1),
                                         cislo("c [m/s]", m2 ? 50 : 70, 0, 100000, 10),
                                         cislo("Probe Delay", m2 ? 80 : 90, 0, 1000, 0.1),
                                         cislo("Dig.frek.[MHz]", 80, 0, 100, 1),
                                         cislo("Offset X [mm]", 90, -1000, 1000, 1),
                                         cislo("Offset Y [mm]", 90, -1000, 1000, 1),
                                         seznam("Směr", 50, textySmeru()),
                                         seznam("Povrch", 70, textyPovrchu())};
    // Columns are hidden and not left out, so the column numbers are the same for both instrument
    // versions.
    sloupce[0].hidden = true;
    sloupce[6].hidden = !m2;
    QStringList tituly;
    for (const RecordColumn& c : sloupce) tituly << c.title;
    g->setColumnCount(int(sloupce.size()));
    g->setHorizontalHeaderLabels(tituly);
    g->horizontalHeader()->setFont(arial(8, true));
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    g->verticalHeader()->setVisible(false);
    g->setFont(arial(8));
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setSelectionBehavior(QAbstractItemView::SelectItems);
    for (int c = 0; c < int(sloupce.size()); ++c) {
        g->setColumnWidth(c, sloupce[size_t(c)].pixels);
        g->setColumnHidden(c, sloupce[size_t(c)].hidden);
    }
    growColumnsToText(g, false);
    Komponenty_Parametry.Tabulka = g;

    // In-place editors, hidden until a cell is entered.
    for (int c = 2; c <= 10; ++c) {
        editory_[size_t(c)] = makeColumnEditor(sloupce[size_t(c)], T);
        if (auto* s = qobject_cast<TFloatSpinEdit*>(editory_[size_t(c)])) s->setValue(0);
    }
    for (int c = 2; c <= 10; ++c) {
        editory_[size_t(c)]->setObjectName(QStringLiteral("EditorTakty%1").arg(c));
        editory_[size_t(c)]->setFont(g->font());
        editory_[size_t(c)]->hide();
        editory_[size_t(c)]->installEventFilter(this);
        // In an editable list the inner line edit holds the focus, so its FocusOut has to be
        // watched too. eventFilter maps it back to the list.
        if (auto* cb = qobject_cast<QComboBox*>(editory_[size_t(c)])) cb->lineEdit()->installEventFilter(this);
    }

    // Moving the preview to the page as its new parent leaves it hidden, hence the show() that
    // follows.
    umisti(nahled_, T, 0.01, 0.5, 0.98, 0.47);
    nahled_->show();
    Komponenty_Parametry.Nahled = nahled_;

    naplnTakty();
    // Moving to another cell ends an edit under way and opens nothing; typing, F2, Return or
    // a double click open the cell's editor.
    connect(g, &QTableWidget::currentCellChanged, this, [this](int r, int c) {
        if (editRadek_ >= 0 && (editRadek_ != r || editSloupec_ != c)) UlozEditorTakty();
    });
    CellEditorRoads cesty;
    cesty.editable = [this](int r, int c) { return r >= 0 && r < int(pole_.Takty.size()) && c >= 2 && c <= 10; };
    cesty.open = [this](int r, int c, bool) -> QWidget* {
        ZobrazEditorTakty(r, c);
        // ZobrazEditorTakty returns without opening anything for a cell out of range, so the
        // editor is handed over only if it was really placed on this cell.
        return editRadek_ == r && editSloupec_ == c ? editory_[size_t(c)] : nullptr;
    };
    opensCellEditors(g, std::move(cesty));
}

void TFormParametry::naplnTakty() {
    QTableWidget* g = Komponenty_Parametry.Tabulka;
    if (!g) return;
    // Changing the number of rows can move the current cell. The blocker keeps that from reaching
    // the handler that stores an open editor, which would write the old entry into a freshly
    // replaced row.
    const QSignalBlocker b(g);
    g->setRowCount(int(pole_.Takty.size()));
    for (int r = 0; r < int(pole_.Takty.size()); ++r) {
        // Takts are renumbered by position, from 1, whatever number the row came with.
        pole_.Takty[size_t(r)].Takt = r + 1;
        obnovBunky(r);
    }
    const RozsahNahledu v = rozsahNahledu(pole_.Takty);
    ParametryGL.MINX = v.MINX;
    ParametryGL.MAXX = v.MAXX;
    ParametryGL.MINY = v.MINY;
    ParametryGL.MAXY = v.MAXY;
}

void TFormParametry::obnovBunky(int r) {
    QTableWidget* g = Komponenty_Parametry.Tabulka;
    const RadekTaktu& t = pole_.Takty[size_t(r)];
    const QString texty[11] = {QString(),          QString::number(t.Takt), t.Cislo,
                               textCisla(t.Uhel),   textCisla(t.c),           textCisla(t.ProbeDylay),
                               textCisla(t.Digifreq), textCisla(t.OffsetX),   textCisla(t.OffsetY),
                               t.Smer,              t.Povrch};
    for (int c = 0; c < 11; ++c) {
        QTableWidgetItem* it = g->item(r, c);
        // Cells are created on the first filling and reused later, when only their text changes.
        if (!it) {
            it = new QTableWidgetItem;
            it->setTextAlignment(Qt::AlignCenter);
            g->setItem(r, c, it);
        }
        it->setText(texty[c]);
    }
}

void TFormParametry::ZobrazEditorTakty(int r, int c) {
    QTableWidget* g = Komponenty_Parametry.Tabulka;
    if (!g || r < 0 || r >= int(pole_.Takty.size()) || c < 2 || c > 10) return;
    QWidget* ed = editory_[size_t(c)];
    // One pair of numbers, editRadek_ and editSloupec_, describes the open editor, so an edit in
    // another cell has to be stored before they are overwritten.
    if (editRadek_ >= 0 && (editRadek_ != r || editSloupec_ != c)) UlozEditorTakty();
    const QRect bunka = g->visualRect(g->model()->index(r, c));
    // visualRect counts from the table's viewport, whereas the editors are children of the page.
    // Without this mapping they would sit too high by the header's height.
    const QPoint p = g->viewport()->mapTo(g->parentWidget(), bunka.topLeft());
    ed->setGeometry(QRect(p, bunka.size()));
    const RadekTaktu& t = pole_.Takty[size_t(r)];
    // Indexed by c - 2: column 5 takes element 3, ProbeDylay. The zeros at both ends stand for
    // text columns and are not read.
    const float hodnoty[9] = {0, t.Uhel, t.c, t.ProbeDylay, t.Digifreq, t.OffsetX, t.OffsetY, 0, 0};
    if (c == 2) {
        static_cast<QLineEdit*>(ed)->setText(t.Cislo);
    } else if (c <= 8) {
        // The row's value as it is: left untouched, it goes back unchanged.
        static_cast<TFloatSpinEdit*>(ed)->setStoredValue(hodnoty[c - 2]);
    } else {
        auto* cb = static_cast<QComboBox*>(ed);
        const int i = cb->findText(c == 9 ? t.Smer : t.Povrch);
        if (i >= 0) cb->setCurrentIndex(i);
    }
    // Set before the focus moves, because eventFilter recognises the open editor by these numbers.
    editRadek_ = r;
    editSloupec_ = c;
    ed->show();
    ed->raise();
    ed->setFocus();
}

void TFormParametry::UlozEditorTakty() {
    // The position is copied and cleared before anything else. Hiding the editor below makes it
    // lose the focus, and with the old numbers still in place eventFilter would call this method a
    // second time.
    const int r = editRadek_, c = editSloupec_;
    editRadek_ = editSloupec_ = -1;
    // Ends here when no editor was open, or when the row has gone since the editor was opened.
    if (r < 0 || r >= int(pole_.Takty.size()) || c < 2 || c > 10) return;
    QWidget* ed = editory_[size_t(c)];
    RadekTaktu& t = pole_.Takty[size_t(r)];
    if (c == 2) {
        // Whole characters: half of a pair would reach the data set's probe number.
        t.Cislo = leftCharacters(static_cast<QLineEdit*>(ed)->text(), 20);
    } else if (c <= 8) {
        // What the editor shows once its entry ends (within its limits).
        auto* n = static_cast<TFloatSpinEdit*>(ed);
        n->commitEntry();
        const float v = float(n->Value());
        // Indexed by c - 3, in column order: column 5 writes ProbeDylay, element 2. The columns
        // that reach this branch, 3 to 8, use elements 0 to 5.
        float* pole[7] = {&t.Uhel, &t.c, &t.ProbeDylay, &t.Digifreq, &t.OffsetX, &t.OffsetY};
        *pole[c - 3] = v;
    } else {
        // The user may type a text that is not in the list, so its length is limited here: 2
        // characters for column 9, the direction, and 10 for column 10, the surface.
        const QString text = static_cast<QComboBox*>(ed)->currentText();
        (c == 9 ? t.Smer : t.Povrch) = leftCharacters(text, c == 9 ? 2 : 10);
    }
    ed->hide();
    obnovBunky(r);
    ObnovNahled();
}

void TFormParametry::ObnovNahled() {
    if (Komponenty_Parametry.Nahled) Komponenty_Parametry.Nahled->ObnovNahled();
}

// ---------------------------------------------------------------- "Informace"

void TFormParametry::VytvorInformace() {
    QWidget* I = Komponenty_Parametry.Informace;
    QWidget* S = Komponenty_Parametry.Sken;
    const int F = R(0.02 * I->height());
    QFrame* P = panel(I, 0, 0.03, 0.98, 0.94, kKremova);
    P->move(R(0.01 * S->width()), P->y());
    P->setFrameStyle(QFrame::Box | QFrame::Plain);
    struct Pop {
        const char* text;
        double l, t;
    } pop[11] = {{"Elektrárna:", 0.05, 0.05},
                 {"Číslo skenu:", 0.05, 0.15},
                 {"Orientace:", 0.3, 0.15},
                 {"Zkoušená část:", 0.05, 0.25},
                 {"Operátor UT:", 0.05, 0.35},
                 {"Směna:", 0.05, 0.45},
                 {"Teplota UT:", 0.05, 0.85},
                 {"Vlhkost UT:", 0.31, 0.85},
                 {"Poznámky v souboru MP:", 0.55, 0.05},
                 {"Poznámky v souboru PD:", 0.55, 0.36},
                 {"Poznámky v souboru VM:", 0.55, 0.67}};
    for (const Pop& p : pop) popisek(P, QString::fromUtf8(p.text), p.l, p.t, F, true);
    struct Ed {
        double l, t, s;
    } ed[13] = {{0.2, 0.04, 0.3}, {0.2, 0.14, 0.08}, {0.4, 0.14, 0.1}, {0.2, 0.24, 0.3}, {0.2, 0.34, 0.3},
                {0.2, 0.44, 0.3}, {0.2, 0.5, 0.3},   {0.2, 0.56, 0.3}, {0.2, 0.62, 0.3}, {0.2, 0.68, 0.3},
                {0.2, 0.74, 0.3}, {0.2, 0.84, 0.1},  {0.4, 0.84, 0.1}};
    // The order of these edits is the order of the pointer tables in naplnInformace and ctiPole.
    // Edits 5 to 10 are the six lines of Smena, so a field inserted in one place only would shift
    // the values after it into the wrong members.
    for (int i = 0; i < 13; ++i) {
        auto* e = new QLineEdit(P);
        e->setObjectName(QStringLiteral("Info%1").arg(i + 1));
        e->setFont(arial(F - 1, true));
        umisti(e, P, ed[i].l, ed[i].t, ed[i].s);
        barvaEditu(e, true);
        connect(e, &QLineEdit::textChanged, this, [this] { ZmenaInformace(); });
        info_[size_t(i)] = e;
    }
    // On a smaller screen "Vlhkost UT:" runs into its box.
    fitRows(P);
    const double topy[3] = {0.1, 0.41, 0.72};
    const char* jmena[3] = {"PoznamkyMP", "PoznamkyPD", "PoznamkyVM"};
    for (int i = 0; i < 3; ++i) {
        auto* m = new QPlainTextEdit(P);
        m->setObjectName(QString::fromLatin1(jmena[i]));
        m->setFont(arial(F, true));
        m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        m->setLineWrapMode(QPlainTextEdit::NoWrap);
        umisti(m, P, 0.55, topy[i], 0.4, 0.25);
        connect(m, &QPlainTextEdit::textChanged, this, [this] { ZmenaInformace(); });
        poznamky_[size_t(i)] = m;
    }
    // Setting the texts sends textChanged, which ZmenaInformace must not take for typing.
    NacitaniInformace = true;
    naplnInformace(pole_);
    NacitaniInformace = false;
}

void TFormParametry::naplnInformace(const PoleParametru& p) {
    const QString* texty[13] = {&p.Elektrarna, &p.CisloSkenu, &p.Orientace, &p.Cast,    &p.Operator,
                                &p.Smena[0],   &p.Smena[1],   &p.Smena[2],  &p.Smena[3], &p.Smena[4],
                                &p.Smena[5],   &p.Teplota,    &p.Vlhkost};
    for (int i = 0; i < 13; ++i) info_[size_t(i)]->setText(*texty[i]);
    const QString* pozn[3] = {&p.PoznamkyMP, &p.PoznamkyPD, &p.PoznamkyVM};
    for (int i = 0; i < 3; ++i) poznamky_[size_t(i)]->setPlainText(*pozn[i]);
}

void TFormParametry::ZmenaInformace() {
    if (!NacitaniInformace) zmena();
}

// ---------------------------------------------------------------- fields, take-overs, apply

PoleParametru TFormParametry::ctiPole() {
    // The result is a separate set of values built from the controls. Apart from a cell edit still
    // under way, pole_ is left as it was, so a take-over or a refused write can start from it
    // again.
    PoleParametru p;
    // Has to come before Takty is copied, or a number still being typed in a cell would be missing
    // from the result.
    if (editRadek_ >= 0) UlozEditorTakty();
    p.Takty = pole_.Takty;
    QString* texty[13] = {&p.Elektrarna, &p.CisloSkenu, &p.Orientace, &p.Cast,    &p.Operator,
                          &p.Smena[0],   &p.Smena[1],   &p.Smena[2],  &p.Smena[3], &p.Smena[4],
                          &p.Smena[5],   &p.Teplota,    &p.Vlhkost};
    for (int i = 0; i < 13; ++i) *texty[i] = info_[size_t(i)]->text();
    p.PoznamkyMP = poznamky_[0]->toPlainText();
    p.PoznamkyPD = poznamky_[1]->toPlainText();
    p.PoznamkyVM = poznamky_[2]->toPlainText();
    for (int a = 0; a < 2; ++a) {
        OsaPole& o = p.Osy[size_t(a)];
        const auto& e = ed_[size_t(a)];
        o.Meritko = e[0]->text();
        o.Radius = e[1]->text();
        o.Nula = e[2]->text();
        o.Poloha = e[3]->text();
        o.Jednotka = jednotka_[size_t(a)]->currentIndex() == 1 ? 1 : 0;
        o.Zobraz = rb_[size_t(a)][1]->isChecked() ? 1 : 0;
        o.Manipulator = a;  // MICROPLUS II: axes 1 and 2
        // A checked button replaces the default set above. When none is checked, the fast axis
        // keeps 0 and the slow axis 1.
        for (int i = 0; i < 4; ++i)
            if (rb_[size_t(a)][size_t(2 + i)]->isChecked()) o.Manipulator = i;
    }
    for (int k = 0; k < 12; ++k) p.TabulkaOs[size_t(k)] = tab_[0][size_t(k)]->text();  // the fast panel's copy
    p.DelkaSkenu = delka_->text();
    p.SirkaSkenu = sirka_->text();
    p.Obousmerne = obousmerne_->isChecked();
    p.Meandr = meandr_->isChecked();
    p.DveOsy = dveOsy_->isChecked();
    // The same coding as naplnSken expects: 0 the helix, 1 the plate, -1 neither.
    p.TypPohybu = sroubovice_->isChecked() ? 0 : (deska_->isChecked() ? 1 : -1);
    for (int i = 0; i < 4; ++i) p.Drahy[size_t(i)] = drahy_[size_t(i)]->text();
    return p;
}

void TFormParametry::ParametryMPClick() {
    if (VM_Data.empty() || !aktualniVM().Offset2.Data) return;
    // Starts from what the controls show now, so entries that the take-over does not replace are
    // kept.
    PoleParametru p = ctiPole();
    prevezmiMP(p, aktualniVM().Offset2, mp1());
    // naplnTakty reads its rows from pole_, so they have to be put there first. The other values
    // go from p straight into the controls.
    pole_.Takty = p.Takty;
    // The loading flags stay down here, unlike in the first filling, so texts that differ count as
    // changes.
    naplnInformace(p);
    naplnTakty();
    naplnSken(p);
    // The unticked motion box clears the helix and plate fields as its click does.
    DveOsyClick();
    // Because NacitaniSken is down, this call also marks the dialog as changed, even if the values
    // taken over equal those already shown.
    SpoctiStart();
    ObnovNahled();
}

void TFormParametry::ParametryPDClick() {
    // prevezmiPD is given both parts, so both must hold data.
    if (VM_Data.empty() || !aktualniVM().Offset2.Data || !aktualniVM().Offset3.Data) return;
    const VM_Rec& vm = aktualniVM();
    PoleParametru p = ctiPole();
    const QString varovani = prevezmiPD(p, vm.Offset2, vm.Offset3, mp1());
    naplnInformace(p);
    // An empty text means there is nothing to report. The warning does not stop the take-over:
    // takts and scan fields are filled after it is closed.
    if (!varovani.isEmpty() && Komponenty_Parametry.Zprava) {
        Komponenty_Parametry.Zprava->setCaption(QStringLiteral("Upozornění"));
        Komponenty_Parametry.Zprava->setHtml(varovani);
        Komponenty_Parametry.Zprava->Execute();
    }
    // Stored ahead of naplnTakty, which shows pole_.Takty and not p.
    pole_.Takty = p.Takty;
    naplnTakty();
    naplnSken(p);
    SpoctiStart();
    ObnovNahled();
}

bool TFormParametry::ZapisParametry() {
    // The buttons are refreshed by a timer, so a click can still arrive just after a recomputation
    // has begun. This test keeps the header from being replaced while it is being read.
    if (VM_Data.empty() || beziVypocet()) return false;
    VM_Rec& vm = aktualniVM();
    const PoleParametru p = ctiPole();
    try {
        // The new header is completed in h before it is moved into the record. If hlavickaZPoli
        // refuses an entry by throwing, the move is not reached, Offset4 keeps its old contents,
        // and the false result leaves the dialog open.
        VM_Header_Rec h = hlavickaZPoli(p, vm.Offset4, mp1());
        vm.Offset4 = std::move(h);
    } catch (const RefusedError& e) {
        ukazChybu(e.message());
        return false;
    }
    return true;
}

void TFormParametry::SpustPrepocet() {
    // All four parts are requested before the start, so that the run finds every flag already set.
    Stav_VM.Pocitej_Polohy = true;
    Stav_VM.Pocitej_Amplitudy = true;
    Stav_VM.Pocitej_Body = true;
    Stav_VM.Pocitej_Oblasti = true;
    SpustPocitejData(true, 0, true);
}

namespace {
void fokusNaPohled() {
    const auto& gl = Komponenty_Plocha.PL_PanelGL_GL;
    // The list of views may be empty or its first entry null; the focus is then left where it is.
    if (!gl.empty() && gl.front()) gl.front()->setFocus(Qt::OtherFocusReason);
}
}  // namespace

void TFormParametry::OKClick() {
    // A refused entry or a running computation keeps the dialog open with the user's input intact.
    if (!ZapisParametry()) return;
    SpustPrepocet();
    zavolej(Sluzby.VytvorCasovacGL);
    fokusNaPohled();
    // Comes last because it closes the window, and the dialog is set to delete itself on closing.
    accept();
}

void TFormParametry::PouzitClick() {
    if (!ZapisParametry()) return;
    SpustPrepocet();
    // Cleared only after a successful write, so a refused entry leaves "Použít" enabled for
    // another try. The refresh that follows greys the button at once without waiting for the
    // timer.
    zmeneno_ = false;
    obnovStavTlacitek();
    zavolej(Sluzby.VytvorCasovacGL);
}

void TFormParametry::StornoClick() {
    // There is nothing to undo: edits stay in the controls and pole_, and the record changes in
    // ZapisParametry. What "Použít" has already written therefore remains after "Storno".
    zavolej(Sluzby.VytvorCasovacGL);
    fokusNaPohled();
    reject();
}

void TFormParametry::done(int r) {
    // accept() and reject() both end here. The timer does not exist if the dialog was never shown,
    // hence the test.
    if (stavVypoctu_) stavVypoctu_->stop();
    // The preview's GL resources are released while the window still exists, before QDialog::done
    // hides it and leads to its deletion.
    if (Komponenty_Parametry.Nahled) Komponenty_Parametry.Nahled->UvolniGL();
    JeForm[JeFormOkno::TFormParametry] = false;
    QDialog::done(r);
}

bool TFormParametry::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusOut) {
        const auto* fe = static_cast<QFocusEvent*>(e);
        // A drop-down list or context menu takes the focus with this reason. The user has not left
        // the field, so nothing is stored or checked. Returning false lets the widget handle the
        // event as usual.
        if (fe->reason() == Qt::PopupFocusReason) return false;
        // In-place editors of the takt table (a list's own edit counts as the list).
        QObject* ed = o;
        if (auto* le = qobject_cast<QLineEdit*>(o); le && qobject_cast<QComboBox*>(le->parentWidget()))
            ed = le->parentWidget();
        // With no editor open editSloupec_ is -1, so the first test also keeps the index within
        // the editors that exist.
        if (editSloupec_ >= 2 && ed == editory_[size_t(editSloupec_)]) {
            // Focus moving inside the list (to its own edit or back) is no exit.
            QWidget* nove = QApplication::focusWidget();
            if (nove && (nove == ed || static_cast<QWidget*>(ed)->isAncestorOf(nove))) return false;
            chranene([this] { UlozEditorTakty(); });
            return false;
        }
        // The sender is found by comparing pointers. Index p stops at 3 because the Start field
        // has no filter; the first four must not be left empty, and the axis fields are copied to
        // the other panel.
        for (int a = 0; a < 2; ++a) {
            for (int p = 0; p < 4; ++p)
                if (o == ed_[size_t(a)][size_t(p)]) KontrolaStartu(ed_[size_t(a)][size_t(p)]);
            for (int k = 0; k < 12; ++k)
                if (o == tab_[size_t(a)][size_t(k)]) KontrolaOsy(tab_[size_t(a)][size_t(k)]);
        }
    }
    return QDialog::eventFilter(o, e);
}
