#include "PanelyNastrojuUnit.h"

#include <QAction>
#include <QFont>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <cmath>

#include "AmplitudaUnit.h"
#include "InfoPanelyUnit.h"
#include "InformaceUnit.h"
#include "KorekceTaktuUnit.h"
#include "MereniUnit.h"
#include "NastrojeUnit.h"
#include "RucniZamerovaniUnit.h"
#include "mainwindow/CasovaceUnit.h"
#include "mainwindow/NavigaceUnit.h"
#include "mainwindow/OknoGLUnit.h"
#include "mainwindow/PlochaUnit.h"
#include "mainwindow/SluzbyUnit.h"
#include "mainwindow/TaktyUnit.h"
#include "model/CteNastaveniUnit.h"
#include "model/CteVMUnit.h"
#include "model/TypyUnit.h"
#include "model/errors.h"
#include "platform/CellEditors.h"
#include "platform/FocusKeys.h"
#include "platform/FloatSpin.h"
#include "platform/NumberText.h"
#include "platform/TextFit.h"

Komponenty_Nastroje_Rec Komponenty_Nastroje;

namespace {

constexpr int kSirkaSloupceVelikosti = 30;  // the point-size grids' columns

struct PopisPanelu {
    const char* jmeno;
    const char* caption;
    int sirka, vyska;
};
constexpr PopisPanelu kPanely[5] = {
    {"tmsJdiNa", "Přejít na souřadnice", 120, 150},
    {"tmsPosunSouradnic", "Posun souřadnic", 140, 240},
    {"tmsKompenzaceVule", "Kompenzace vůle", 140, 155},
    {"tmsZesileni", "Úprava zesílení", 140, 155},
    {"tmsVelikostBodu", "Nastavit velikost bodu", 410, 575},
};

// The rows of the point-size grids as the last fill made them.
std::array<std::vector<RadekVelikosti>, 4> g_radky;
// The size of the edited row before its editor opened (put back when the typed text is refused).
float g_predEditaci = 0;

bool platny(int k) { return k >= 0 && k < 5; }

TRozbalovaciTlacitko* tlacitkoListy(int k) { return platny(k) ? Komponenty_Plocha.PL_Button_NeGL_HL_TMS[size_t(k)] : nullptr; }

// The current data set shows a takt that has data: the panels take values from it.
bool maTakt() {
    if (VM_Data.empty()) return false;
    const VM_Rec& vm = aktualniVM();
    const int k = vm.Offset1.Channel_Show;
    return vm.Offset1.Data && vm.Offset8 && vm.Offset8->Data && k >= 0 &&
           size_t(k) < vm.Offset8->Peak_Channels.size() && vm.Offset8->Peak_Channels[size_t(k)].Ma_Data;
}

const Peak_Channels_rec& zobrazenyTakt() {
    const VM_Rec& vm = aktualniVM();
    return vm.Offset8->Peak_Channels[size_t(vm.Offset1.Channel_Show)];
}

QFont arial(int pt, bool tucne) {
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(pt);
    f.setBold(tucne);
    return f;
}

QLabel* popisek(QWidget* p, const QString& text, int x, int y) {
    auto* l = new QLabel(text, p);
    l->setFont(arial(9, true));
    l->setAttribute(Qt::WA_TranslucentBackground);
    l->move(x, y);
    l->adjustSize();
    return l;
}

// A box of whole millimetres (jump target, shift, backlash): the program's number box, so
// that every road into it ends by one rule and it shows what "Proved" applies.
TFloatSpinEdit* editace(QWidget* p, const char* jmeno, int x, int y, int w) {
    auto* e = new TFloatSpinEdit(p);
    e->setObjectName(QString::fromLatin1(jmeno));
    e->MinValue = -kMaxMm;
    e->MaxValue = kMaxMm;
    e->Increment = 1;
    e->Decimals = 0;
    e->setFont(arial(8, false));
    e->move(x, y);
    e->resize(w, e->sizeHint().height());
    return e;
}

// A button bound to command n: caption, hint and enabled state follow the command; a
// click runs it with the button as sender.
QPushButton* tlacitkoPrikazu(QWidget* p, const char* jmeno, int n, QRect r, bool prepinaci) {
    auto* b = new QPushButton(p);
    b->setObjectName(QString::fromLatin1(jmeno));
    b->setGeometry(r);
    b->setCheckable(prepinaci);
    b->setChecked(false);
    // Reached by Tab and pressed by Space or Return; a click leaves the focus with the view,
    // whose keys keep working.
    b->setFocusPolicy(Qt::TabFocus);
    pressedByReturn(b);
    navazTlacitko(b, n);
    return b;
}

QListWidget* seznamTaktu(QWidget* p, const char* jmeno, int x, int y) {
    auto* l = new QListWidget(p);
    l->setObjectName(QString::fromLatin1(jmeno));
    l->setGeometry(x, y, 120, 46);
    l->setFont(arial(8, true));
    l->setSpacing(1);
    l->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    l->addItem(QStringLiteral("Pro všechny takty"));
    l->addItem(QStringLiteral("Pro takt č.: "));
    for (int i = 0; i < 2; ++i) l->item(i)->setSizeHint(QSize(110, 20));
    if (maTakt()) l->setCurrentRow(0);
    else l->clearSelection();
    return l;
}

void obnovSeznam(QListWidget* l, bool data) {
    if (!l) return;
    if (data) {
        l->item(1)->setText(QStringLiteral("Pro takt č.: %1").arg(aktualniVM().Offset1.Channel_Show + 1));
        l->setEnabled(true);
    } else {
        l->clearSelection();
        l->setCurrentRow(-1);
        l->setEnabled(false);
    }
}

// Item 0 selected means all takts; item 1 or no selection the shown takt only.
bool vsechnyTakty(const QListWidget* l) { return l && l->item(0) && l->item(0)->isSelected(); }

QWidget* novyPanel(int k) {
    auto& K = Komponenty_Plocha;
    QWidget* lista = K.PL_Panel_NeGL_HL[1];
    auto* p = new QFrame(lista ? lista->parentWidget() : nullptr);
    const PopisPanelu& d = kPanely[k];
    p->setObjectName(QString::fromLatin1(d.jmeno));
    p->setProperty("Tag", 4 + k);
    p->setStyleSheet(QStringLiteral("#%1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #e3efff,"
                                    " stop:1 #afd2ff); border: 1px solid #6593cf; border-radius: 4px; }")
                         .arg(QString::fromLatin1(d.jmeno)));
    p->resize(d.sirka, d.vyska);
    // What stands in the panel without a label of its own is named by the panel's caption.
    p->setAccessibleName(QString::fromUtf8(d.caption));
    auto* c = new QLabel(QString::fromUtf8(d.caption), p);
    c->setObjectName(QStringLiteral("Caption"));
    c->setFont(arial(8, true));
    c->move(5, 5);
    c->adjustSize();
    p->setEnabled(false);
    p->hide();
    K.PL_Panel_NeGL_TMS[size_t(k)] = p;
    return p;
}

// Drop-down placement under toolbar button k.
void umisti(int k, int sirka, int vyska) {
    QWidget* p = panelNastroje(k);
    QWidget* lista = Komponenty_Plocha.PL_Panel_NeGL_HL[1];
    TRozbalovaciTlacitko* b = tlacitkoListy(k);
    if (!p || !lista || !b) return;
    const int x = lista->x() + b->x() + (k == 0 ? 5 : -5);
    p->setGeometry(x, lista->y() + lista->height() - 4, sirka, vyska);
    p->raise();
}

void prepniDropDown(int k, bool ukaz) {
    if (TRozbalovaciTlacitko* b = tlacitkoListy(k)) {
        b->ShowDropDown = ukaz;
        b->update();
    }
}

void pustTlacitko(QPushButton* b) {
    if (b) b->setChecked(false);
}

void pozadavek(bool polohy, bool amplitudy, bool vsechny) {
    Stav_VM.Pocitej_Polohy = polohy;
    Stav_VM.Pocitej_Amplitudy = amplitudy;
    Stav_VM.Pocitej_Body = false;
    Stav_VM.Pocitej_Oblasti = true;
    if (Sluzby.SpustPocitejData) Sluzby.SpustPocitejData(vsechny, vsechny ? 0 : aktualniVM().Offset1.Channel_Show, false);
}

// The mouse modes and the measuring tools except the amplitude tool end.
void ukonciRezimyAMereni() {
    NulujVsechnyRezimy();
    NulujMereniX();
    NulujMereniY();
    NulujMereniZ();
    NulujMereniPoloha();
    NulujMereniVakl();
}

// The closing of the panels' commands: the mouse modes and the measuring tools except the
// amplitude tool end, the default cursor, the view gets the keyboard.
void zaverPrikazu() {
    ukonciRezimyAMereni();
    nastavKurzorKriz(false);
    if (rucniZamerovaniExistuje()) NaplnRucniZamerovani();
    AktivujPohled();
}

// A measured value (a whole number) or "0" written into a box of whole millimetres.
void zapisEdit(TFloatSpinEdit* e, const QString& t) {
    if (!e) return;
    if (const std::optional<double> v = numtext::parse(t))
        e->setValue(*v);
    else
        e->setText(t);
}

// Value labels of "Informace" after takts were written.
void popiskyPoZapisu(const std::vector<int>& zapsane, const std::function<void()>& zapis) {
    const int k = aktualniVM().Offset1.Channel_Show;
    for (int i : zapsane)
        if (i == k) zapis();
}

// The whole millimetres a box holds: its entry has ended (the command's road ends it), so
// its value is whole and within its limits.
int32_t celeZEditu(const TFloatSpinEdit* e) { return e ? int32_t(std::lround(e->Value())) : 0; }

// ------------------------------------------------------------------ builders

void vytvorJdiNa() {
    auto& K = Komponenty_Nastroje;
    QWidget* p = novyPanel(0);
    popisek(p, QStringLiteral("X:"), 10, 28);
    popisek(p, QStringLiteral("Y:"), 10, 58);
    popisek(p, QStringLiteral("Z:"), 10, 88);
    const char* jmena[3] = {"JdiNaX", "JdiNaY", "JdiNaZ"};
    for (int i = 0; i < 3; ++i) {
        K.JdiNa[size_t(i)] = editace(p, jmena[i], 30, 25 + 30 * i, 70);
        K.JdiNa[size_t(i)]->setValue(0);
    }
    povol(65, !VM_Data.empty() && aktualniVM().Offset8 && aktualniVM().Offset8->Data &&
                  aktualniVM().Offset1.Channel_Show >= 0);
    K.JdiNaProved = tlacitkoPrikazu(p, "JdiNaProved", 65, QRect(10, 115, 100, 30), false);
    ObnovPanelJdiNa();
}

void povolPrikazy(std::initializer_list<int> n) {
    const bool b = !VM_Data.empty() && aktualniVM().Offset8 && aktualniVM().Offset8->Data &&
                   aktualniVM().Offset1.Channel_Show >= 0;
    for (int i : n) povol(i, b);
}

void vytvorPosun() {
    auto& K = Komponenty_Nastroje;
    QWidget* p = novyPanel(1);
    popisek(p, QStringLiteral("Posun polohy po X:"), 10, 30);
    K.PosunX = editace(p, "PosunX", 10, 55, 50);
    povolPrikazy({66, 67, 68});
    K.ZamerX = tlacitkoPrikazu(p, "ZamerX", 66, QRect(70, 50, 60, 30), true);
    popisek(p, QStringLiteral("Posun polohy po Y:"), 10, 90);
    K.PosunY = editace(p, "PosunY", 10, 115, 50);
    K.ZamerY = tlacitkoPrikazu(p, "ZamerY", 67, QRect(70, 110, 60, 30), true);
    K.PosunTakty = seznamTaktu(p, "PosunTakty", 10, 150);
    K.PosunProved = tlacitkoPrikazu(p, "PosunProved", 68, QRect(10, 205, 120, 30), false);
    VystupyPoloh.PosunX = [](const QString& t) { zapisEdit(Komponenty_Nastroje.PosunX, t); };
    VystupyPoloh.PosunY = [](const QString& t) { zapisEdit(Komponenty_Nastroje.PosunY, t); };
    ObnovPanelPosunSouradnic();
}

void vytvorVuli() {
    auto& K = Komponenty_Nastroje;
    QWidget* p = novyPanel(2);
    K.Vule = editace(p, "Vule", 10, 30, 50);
    povolPrikazy({69, 70});
    K.ZamerVule = tlacitkoPrikazu(p, "ZamerVule", 69, QRect(70, 25, 60, 30), true);
    K.VuleTakty = seznamTaktu(p, "VuleTakty", 10, 65);
    K.VuleProved = tlacitkoPrikazu(p, "VuleProved", 70, QRect(10, 120, 120, 30), false);
    VystupyPoloh.Vakl = [](const QString& t) { zapisEdit(Komponenty_Nastroje.Vule, t); };
    ObnovPanelKompenzaceVule();
}

void vytvorZesileni() {
    auto& K = Komponenty_Nastroje;
    QWidget* p = novyPanel(3);
    auto* e = new TFloatSpinEdit(p);
    e->setObjectName(QStringLiteral("Zesileni"));
    e->MinValue = -40;
    e->MaxValue = 40;
    e->Increment = 0.5;
    // Hundredths of a decibel, as the information panel shows the gain applied ("+ 2,55"):
    // a finer entry is rounded to them with the note, so the value applied is the one shown.
    e->Decimals = 2;
    e->setFont(arial(8, false));
    e->move(5, 30);
    e->resize(70, e->sizeHint().height());
    K.Zesileni = e;
    popisek(p, QStringLiteral("dB"), 80, 35);
    K.ZesileniTakty = seznamTaktu(p, "ZesileniTakty", 10, 65);
    povolPrikazy({71});
    K.ZesileniProved = tlacitkoPrikazu(p, "ZesileniProved", 71, QRect(10, 120, 120, 30), false);
    ObnovPanelZesileni();
}

QString textVelikosti(double v) { return QLocale().toString(naJednoMisto(v)); }

// A point size as its cell shows it: whole, with the decimals it has (one read from the
// settings file may have more than one), so that the cell shows what the file keeps.
QString textVelikostiBodu(float v) { return numtext::show(double(v), 0); }

// The size a text of the editor stores: the row's size before the edit while the editor
// shows it (one of more decimals from the settings file too), else one decimal rounded as
// typed (half away from zero), in the range of sizes; none for a text that is no such size.
std::optional<float> velikostZTextu(const QString& text) {
    if (text == textVelikostiBodu(g_predEditaci)) return g_predEditaci;
    const std::optional<double> v = numtext::rounded(text, 1);
    if (!v || !std::isfinite(*v) || *v < 0 || *v > 50) return std::nullopt;
    return float(*v);
}

void otevriEditorVelikosti(int t, int r, int c);
void zmenaVelikosti(int t);
void konecEditaceVelikosti(int t);

// Ends the edit of a size at Return or Enter (the spin edit refuses them as characters)
// and when the editor loses the keyboard, before the spin edit bounds its text.
class KonecEditoru : public QObject {
public:
    KonecEditoru(int t, QObject* parent) : QObject(parent), t_(t) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                chranene([this] { konecEditaceVelikosti(t_); });
                return true;
            }
        } else if (e->type() == QEvent::FocusOut) {
            chranene([this] { konecEditaceVelikosti(t_); });
        }
        return false;
    }

private:
    int t_;
};

void vytvorVelikostBodu() {
    auto& K = Komponenty_Nastroje;
    QWidget* p = novyPanel(4);
    for (int t = 0; t < 4; ++t) {
        auto* g = new QTableWidget(0, 2, p);
        g->setObjectName(QStringLiteral("VelikostBodu%1").arg(t + 1));
        g->setProperty("Tag", t + 1);
        g->setGeometry(10 + 100 * t, 25, 90, 505);
        g->setFont(arial(8, false));
        g->horizontalHeader()->setFont(arial(8, true));
        g->horizontalHeader()->setMinimumSectionSize(10);
        g->horizontalHeader()->setDefaultSectionSize(kSirkaSloupceVelikosti);
        g->verticalHeader()->setVisible(false);
        g->verticalHeader()->setDefaultSectionSize(19);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        g->setStyleSheet(QStringLiteral("QTableWidget { background: white; }"));
        g->setEnabled(false);
        g->hide();
        K.Velikosti[size_t(t)] = g;
        auto* e = new TFloatSpinEdit(p);
        e->setObjectName(QStringLiteral("EditorVelikosti%1").arg(t + 1));
        e->setProperty("Tag", t + 1);
        e->setFont(g->font());
        e->MinValue = 0;
        e->MaxValue = 50;
        e->Increment = 0.5;
        e->hide();
        K.EditoryVelikosti[size_t(t)] = e;
        // Moving to a size (the arrows, a click) opens nothing; typing, F2, Return or a
        // double click open its editor.
        CellEditorRoads cesty;
        cesty.editable = [t](int r, int c) { return c == 1 && r >= 0 && size_t(r) < g_radky[size_t(t)].size(); };
        cesty.open = [t, e](int r, int c, bool) -> QWidget* {
            chranene([=] { otevriEditorVelikosti(t, r, c); });
            return e->isVisible() && e->property("Radek").toInt() == r ? e : nullptr;
        };
        opensCellEditors(g, std::move(cesty));
        QObject::connect(e, &QLineEdit::textChanged, e, [t](const QString&) { chranene([t] { zmenaVelikosti(t); }); });
        e->setProperty("Radek", -1);
        e->installEventFilter(new KonecEditoru(t, e));
    }
    povolPrikazy({72});
    K.ZakladniVelikost = tlacitkoPrikazu(p, "ZakladniVelikost", 72, QRect(20, 540, 369, 30), false);
    ObnovPanelVelikostBodu();
}

// The spin editor over the size cell that got the focus.
void otevriEditorVelikosti(int t, int r, int c) {
    auto& K = Komponenty_Nastroje;
    QTableWidget* g = K.Velikosti[size_t(t)];
    TFloatSpinEdit* e = K.EditoryVelikosti[size_t(t)];
    if (!g || !e || c != 1 || r < 0 || size_t(r) >= g_radky[size_t(t)].size()) return;
    const QRect cell = g->visualRect(g->model()->index(r, 1));
    const QPoint v = g->viewport()->mapTo(g->parentWidget(), cell.topLeft());
    g_predEditaci = g_radky[size_t(t)][size_t(r)].velikost;
    const bool b = e->blockSignals(true);
    e->setGeometry(v.x() + 2, v.y() + 2, cell.width() + 20, cell.height());
    // The row's size is what the editor holds (a refused text gives it back).
    e->setHeldText(g->item(r, 1) ? g->item(r, 1)->text() : QString());
    e->blockSignals(b);
    e->setProperty("Radek", r);
    e->show();
    e->raise();
    e->setFocus(Qt::OtherFocusReason);
}

// A typed size takes effect at once (refused text waits for the end of the edit).
void zmenaVelikosti(int t) {
    auto& K = Komponenty_Nastroje;
    TFloatSpinEdit* e = K.EditoryVelikosti[size_t(t)];
    if (!e || !e->isVisible() || VM_Data.empty() || !aktualniVM().Offset1.Data) return;
    const int r = e->property("Radek").toInt();
    if (r < 0 || size_t(r) >= g_radky[size_t(t)].size()) return;
    const auto v = velikostZTextu(e->text());
    if (!v) return;
    RadekVelikosti& radek = g_radky[size_t(t)][size_t(r)];
    radek.velikost = *v;
    nastavVelikostRadku(radek, *v, Nastaveni.Velikost_Bodu);
    VytvorCasovacVelikostBodu();
}

void konecEditaceVelikosti(int t) {
    auto& K = Komponenty_Nastroje;
    TFloatSpinEdit* e = K.EditoryVelikosti[size_t(t)];
    QTableWidget* g = K.Velikosti[size_t(t)];
    if (!e || !g) return;
    const int r = e->property("Radek").toInt();
    // Once per edit: hiding the editor takes its focus away again.
    e->setProperty("Radek", -1);
    // Return ends the edit in the grid, as in the other grids.
    const bool klavesnice = e->hasFocus();
    e->hide();
    if (klavesnice) g->setFocus(Qt::OtherFocusReason);
    if (r < 0 || size_t(r) >= g_radky[size_t(t)].size()) return;
    RadekVelikosti& radek = g_radky[size_t(t)][size_t(r)];
    const QString text = e->text();
    const auto v = velikostZTextu(text);
    if (!v) {
        // The row keeps the size it had before the edit.
        radek.velikost = g_predEditaci;
        nastavVelikostRadku(radek, g_predEditaci, Nastaveni.Velikost_Bodu);
        VytvorCasovacVelikostBodu();
        if (g->item(r, 1)) g->item(r, 1)->setText(textVelikostiBodu(g_predEditaci));
        throw RefusedError(chybaVelikostiBodu(text));
    }
    radek.velikost = *v;
    nastavVelikostRadku(radek, *v, Nastaveni.Velikost_Bodu);
    VytvorCasovacVelikostBodu();
    if (g->item(r, 1)) g->item(r, 1)->setText(textVelikostiBodu(*v));
}

}  // namespace

// ------------------------------------------------------------------ frame

QWidget* panelNastroje(int k) { return platny(k) ? Komponenty_Plocha.PL_Panel_NeGL_TMS[size_t(k)] : nullptr; }

void VytvorPanelNastroje(int k) {
    if (!platny(k) || panelNastroje(k)) return;
    switch (k) {
        case 0: vytvorJdiNa(); break;
        case 1: vytvorPosun(); break;
        case 2: vytvorVuli(); break;
        case 3: vytvorZesileni(); break;
        case 4: vytvorVelikostBodu(); break;
    }
}

void VytvorPanelyNastroju() {
    for (int k = 0; k < 5; ++k)
        if (Nastaveni.Panely[size_t(13 + k)]) VytvorPanelNastroje(k);
}

void ZobrazPanelNastroje(int k) {
    if (!platny(k)) return;
    Nastaveni.Panely[size_t(13 + k)] = true;
    zaskrtni(25 + k, true);
    if (TRozbalovaciTlacitko* b = tlacitkoListy(k)) {
        b->setChecked(false);
        prepniDropDown(k, b->isEnabled());
    }
    if (QWidget* p = panelNastroje(k)) {
        p->setEnabled(false);
        p->hide();
    }
}

void ZrusPanelNastroje(int k) {
    if (!platny(k)) return;
    auto& K = Komponenty_Nastroje;
    Nastaveni.Panely[size_t(13 + k)] = false;
    zaskrtni(25 + k, false);
    // A measuring tool of the panel must not write into freed edits.
    if (k == 1) {
        if (Ovladani_2.Mereni_Poloha_X || Ovladani_2.Mereni_Poloha_Y) nastavKurzorKriz(false);
        NulujMereniPoloha();
        VystupyPoloh.PosunX = VystupyPoloh.PosunY = nullptr;
    } else if (k == 2) {
        if (Ovladani_2.Mereni_Vakl) nastavKurzorKriz(false);
        NulujMereniVakl();
        VystupyPoloh.Vakl = nullptr;
    }
    delete Komponenty_Plocha.PL_Panel_NeGL_TMS[size_t(k)];
    Komponenty_Plocha.PL_Panel_NeGL_TMS[size_t(k)] = nullptr;
    switch (k) {
        case 0:
            K.JdiNa = {};
            K.JdiNaProved = nullptr;
            break;
        case 1:
            K.PosunX = K.PosunY = nullptr;
            K.ZamerX = K.ZamerY = K.PosunProved = nullptr;
            K.PosunTakty = nullptr;
            break;
        case 2:
            K.Vule = nullptr;
            K.ZamerVule = K.VuleProved = nullptr;
            K.VuleTakty = nullptr;
            break;
        case 3:
            K.Zesileni = nullptr;
            K.ZesileniTakty = nullptr;
            K.ZesileniProved = nullptr;
            break;
        case 4:
            K.Velikosti = {};
            K.EditoryVelikosti = {};
            K.ZakladniVelikost = nullptr;
            g_radky = {};
            break;
    }
    if (TRozbalovaciTlacitko* b = tlacitkoListy(k)) b->setChecked(false);
}

void ObnovPanelNastroje(int k) {
    switch (k) {
        case 0: ObnovPanelJdiNa(); break;
        case 1: ObnovPanelPosunSouradnic(); break;
        case 2: ObnovPanelKompenzaceVule(); break;
        case 3: ObnovPanelZesileni(); break;
        case 4: ObnovPanelVelikostBodu(); break;
    }
}

void PrepniPanelNastrojeClick(QObject* sender) {
    auto* b = qobject_cast<TRozbalovaciTlacitko*>(sender);
    if (!b || !platny(b->Tag)) return;
    const int k = b->Tag;
    auto& K = Komponenty_Nastroje;
    nastavKurzorKriz(false);
    if (k == 1) {
        NulujMereniPoloha();
        pustTlacitko(K.ZamerX);
        pustTlacitko(K.ZamerY);
    } else if (k == 2) {
        NulujMereniVakl();
        pustTlacitko(K.ZamerVule);
    }
    QWidget* p = panelNastroje(k);
    if (!p) return;
    if (b->isChecked()) {
        ObnovPanelNastroje(k);
        prepniDropDown(k, false);
        p->setEnabled(true);
        p->show();
        p->raise();
    } else {
        prepniDropDown(k, true);
        p->setEnabled(false);
        p->hide();
        zavolej(Sluzby.VytvorCasovacGL);
        if (QWidget* gl = aktualniPanelGL()) gl->setFocus(Qt::OtherFocusReason);
    }
}

// ------------------------------------------------------------------ refreshes

void ObnovPanelJdiNa() {
    auto& K = Komponenty_Nastroje;
    const bool data = maTakt();
    if (data) umisti(0, 120, 150);
    for (TFloatSpinEdit* e : K.JdiNa)
        if (e) e->setEnabled(data);
}

namespace {

// The panels that correct a value of the shown takt (coordinate shift, clearance
// compensation, gain) refresh alike: their tool buttons mirror the tools (a refresh after a
// recomputation keeps a running one), the panel goes under its button, the editors show the
// takt's values (0 without data) and the list of takts names the shown one.
struct PoleKorekce {
    TFloatSpinEdit* Komponenty_Nastroje_Rec::*box = nullptr;
    int32_t Peak_Channels_rec::*cele = nullptr;      // a whole number of millimetres
    float Peak_Channels_rec::*desetinne = nullptr;   // or a decimal (the gain)
};

struct TlacitkoNastroje {
    QPushButton* Komponenty_Nastroje_Rec::*tlacitko;
    bool Promene_Ovladani_2_Rec::*nastroj;
};

struct PanelKorekce {
    int panel, sirka, vyska;
    std::vector<PoleKorekce> pole;
    std::vector<TlacitkoNastroje> nastroje;
    QListWidget* Komponenty_Nastroje_Rec::*takty;
};

using K_ = Komponenty_Nastroje_Rec;
using T_ = Peak_Channels_rec;
using O_ = Promene_Ovladani_2_Rec;

const PanelKorekce kPosunSouradnic{1, 140, 240,
                                   {{.box = &K_::PosunX, .cele = &T_::Coordation_x},
                                    {.box = &K_::PosunY, .cele = &T_::Coordation_y}},
                                   {{&K_::ZamerX, &O_::Mereni_Poloha_X}, {&K_::ZamerY, &O_::Mereni_Poloha_Y}},
                                   &K_::PosunTakty};
const PanelKorekce kKompenzaceVule{2, 140, 155,
                                   {{.box = &K_::Vule, .cele = &T_::Composition_falsity}},
                                   {{&K_::ZamerVule, &O_::Mereni_Vakl}},
                                   &K_::VuleTakty};
const PanelKorekce kZesileni{3, 140, 155,
                             {{.box = &K_::Zesileni, .desetinne = &T_::Difference_gain}},
                             {},
                             &K_::ZesileniTakty};

void obnovPanelKorekce(const PanelKorekce& p) {
    auto& K = Komponenty_Nastroje;
    const PoleKorekce& prvni = p.pole.front();
    if (!(K.*prvni.box)) return;
    const bool data = maTakt();
    for (const TlacitkoNastroje& n : p.nastroje) (K.*n.tlacitko)->setChecked(Ovladani_2.*n.nastroj);
    if (data) umisti(p.panel, p.sirka, p.vyska);
    for (const PoleKorekce& f : p.pole) {
        TFloatSpinEdit* e = K.*f.box;
        double v = 0;
        if (data) v = f.cele ? double(zobrazenyTakt().*f.cele) : double(zobrazenyTakt().*f.desetinne);
        // The takt's value as it is, limits or not: "Proved" without a touch keeps it.
        e->setStoredValue(v);
        e->setEnabled(data);
    }
    obnovSeznam(K.*p.takty, data);
}

}  // namespace

void ObnovPanelPosunSouradnic() { obnovPanelKorekce(kPosunSouradnic); }

void ObnovPanelKompenzaceVule() { obnovPanelKorekce(kKompenzaceVule); }

void ObnovPanelZesileni() { obnovPanelKorekce(kZesileni); }

void ObnovPanelVelikostBodu() {
    auto& K = Komponenty_Nastroje;
    if (!K.Velikosti[0]) return;
    if (!maTakt()) {
        for (QTableWidget* g : K.Velikosti) g->setEnabled(false), g->hide();
        for (TFloatSpinEdit* e : K.EditoryVelikosti) e->hide();
        return;
    }
    const Window_Data_Rec& w = aktualniVM().Offset1;
    const int jednotka = w.Co_Zobraz;
    const int sirka = sirkaPaneluVelikosti(jednotka, w);
    umisti(4, sirka, 575);
    g_radky = radkyVelikosti(jednotka, w, Nastaveni.Velikost_Bodu);
    K.JednotkaVelikosti = jednotka;
    const QString titul = jednotka == 1 ? QStringLiteral("%") : jednotka == 2 ? QStringLiteral("dB") : QStringLiteral("mm");
    for (size_t t = 0; t < 4; ++t) {
        QTableWidget* g = K.Velikosti[t];
        TFloatSpinEdit* e = K.EditoryVelikosti[t];
        e->hide();
        const bool b = g->blockSignals(true);
        g->setEnabled(false);
        g->hide();
        g->clearContents();
        g->setHorizontalHeaderLabels({titul, QStringLiteral("Vel.")});
        const auto& radky = g_radky[t];
        g->setRowCount(int(radky.size()));
        for (size_t r = 0; r < radky.size(); ++r) {
            auto* a = new QTableWidgetItem(jednotka == 1 ? QString::number(int(radky[r].typ)) : textVelikosti(radky[r].typ));
            a->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            a->setTextAlignment(Qt::AlignCenter);
            auto* v = new QTableWidgetItem(textVelikostiBodu(radky[r].velikost));
            v->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            v->setTextAlignment(Qt::AlignCenter);
            g->setItem(int(r), 0, a);
            g->setItem(int(r), 1, v);
        }
        g->setCurrentCell(-1, -1);
        // The designed 30 px, wider where a value would be cut (a dB level with its sign).
        for (int c = 0; c < g->columnCount(); ++c) g->setColumnWidth(c, kSirkaSloupceVelikosti);
        growColumnsToText(g);
        g->blockSignals(b);
        if (!radky.empty()) {
            g->setEnabled(true);
            g->show();
        }
    }
    if (K.ZakladniVelikost)
        K.ZakladniVelikost->setGeometry(int(std::nearbyint(0.05 * sirka)), 540, int(std::nearbyint(0.9 * sirka)), 30);
}

// ------------------------------------------------------------------ commands

void ProvedJdiNaClick() {
    auto& K = Komponenty_Nastroje;
    if (!K.JdiNaProved || !maTakt()) return;
    // All three texts are checked before anything moves.
    const int32_t Z = celeZEditu(K.JdiNa[2]);
    const int32_t Y = celeZEditu(K.JdiNa[1]);
    const int32_t X = celeZEditu(K.JdiNa[0]);
    QPointer<QPushButton> b = K.JdiNaProved;
    b->setEnabled(false);
    PreletNaBod(X, Y, Z, 80, 10);
    if (b) b->setEnabled(akce(65) ? akce(65)->isEnabled() : true);
    zaverPrikazu();
}

namespace {

struct Zamereni {
    bool Promene_Ovladani_2_Rec::*nastroj;
    int32_t Peak_Channels_rec::*hodnota;
    TFloatSpinEdit* Komponenty_Nastroje_Rec::*edit;
    QListWidget* Komponenty_Nastroje_Rec::*seznam;
    int popisek;  // index of the value in "Informace"
};

// Whether the chosen takts carry a value of `pole` to clear.
bool jeCoMazat(int32_t Peak_Channels_rec::*pole, bool vsechny) {
    const VM_Rec& vm = aktualniVM();
    if (!vm.Offset8) return false;
    const auto& takty = vm.Offset8->Peak_Channels;
    if (vsechny) {
        for (int i = 0; i < vm.Offset4.VM_Num_Channels && size_t(i) < takty.size(); ++i)
            if (takty[size_t(i)].Ma_Data && takty[size_t(i)].*pole != 0) return true;
        return false;
    }
    const int k = vm.Offset1.Channel_Show;
    return k >= 0 && size_t(k) < takty.size() && takty[size_t(k)].Ma_Data && takty[size_t(k)].*pole != 0;
}

void smazHodnotu(int32_t Peak_Channels_rec::*pole, bool vsechny, int popisek) {
    VM_Rec& vm = aktualniVM();
    const auto zapsane = zapisDoTaktu(vm, vsechny, [pole](Peak_Channels_rec& t) { t.*pole = 0; });
    popiskyPoZapisu(zapsane, [popisek] { ZapisInformaci(popisek, textCelehoCisla(0)); });
    pozadavek(true, false, vsechny);
}

// The "Zaměř" buttons: switch their measuring tool on or off; the chosen takts lose the
// value that the measurement replaces.
void zamer(int druh) {
    auto& K = Komponenty_Nastroje;
    if (!maTakt()) return;
    auto& o = Ovladani_2;
    QListWidget* seznam = druh == 2 ? K.VuleTakty : K.PosunTakty;
    TFloatSpinEdit* edit = druh == 0 ? K.PosunX : druh == 1 ? K.PosunY : K.Vule;
    QPushButton* moje = druh == 0 ? K.ZamerX : druh == 1 ? K.ZamerY : K.ZamerVule;
    int32_t Peak_Channels_rec::*pole = druh == 0   ? &Peak_Channels_rec::Coordation_x
                                       : druh == 1 ? &Peak_Channels_rec::Coordation_y
                                                   : &Peak_Channels_rec::Composition_falsity;
    const int popisek = druh == 0 ? 6 : druh == 1 ? 7 : 8;
    const bool vsechny = vsechnyTakty(seznam);
    const bool mazat = jeCoMazat(pole, vsechny);
    const bool zapnuty = druh == 0 ? o.Mereni_Poloha_X : druh == 1 ? o.Mereni_Poloha_Y : o.Mereni_Vakl;
    auto ukonci = [druh] {
        NulujVsechnyRezimy();
        if (druh == 2) {
            NulujMereniX();
            NulujMereniY();
            NulujMereniZ();
            NulujMereniVakl();
        }
        NulujMereniPoloha();
    };
    if (zapnuty) {
        if (druh == 2) pustTlacitko(K.ZamerVule);
        else pustTlacitko(K.ZamerX), pustTlacitko(K.ZamerY);
        ukonci();
        nastavKurzorKriz(false);
    } else {
        if (moje) moje->setChecked(true);
        if (druh == 0) pustTlacitko(K.ZamerY);
        if (druh == 1) pustTlacitko(K.ZamerX);
        ukonci();
        if (druh == 0) ZapniMereniPolohaX();
        else if (druh == 1) ZapniMereniPolohaY();
        else ZapniMereniVakl();
    }
    if (mazat) smazHodnotu(pole, vsechny, popisek);
    zapisEdit(edit, QStringLiteral("0"));
    if (druh == 2 && rucniZamerovaniExistuje()) NaplnRucniZamerovani();
    AktivujPohled();
}

}  // namespace

void ZamerPosunXClick() { zamer(0); }
void ZamerPosunYClick() { zamer(1); }
void ZamerKompenzaceVuleClick() { zamer(2); }

void ProvedPosunSouradnicClick() {
    auto& K = Komponenty_Nastroje;
    if (!K.PosunX || !maTakt()) return;
    // Both texts are checked first: a bad Y never leaves X stored alone.
    const int32_t x = celeZEditu(K.PosunX);
    const int32_t y = celeZEditu(K.PosunY);
    const bool vsechny = vsechnyTakty(K.PosunTakty);
    const auto zapsane = zapisDoTaktu(aktualniVM(), vsechny, [x, y](Peak_Channels_rec& t) {
        t.Coordation_x = x;
        t.Coordation_y = y;
    });
    popiskyPoZapisu(zapsane, [x, y] {
        ZapisInformaci(6, textCelehoCisla(x));
        ZapisInformaci(7, textCelehoCisla(y));
    });
    pozadavek(true, false, vsechny);
    pustTlacitko(K.ZamerX);
    pustTlacitko(K.ZamerY);
    zaverPrikazu();
}

void ProvedKompenzaceVuleClick() {
    auto& K = Komponenty_Nastroje;
    if (!K.Vule || !maTakt()) return;
    const int32_t v = celeZEditu(K.Vule);
    ukonciRezimyAMereni();
    const bool vsechny = vsechnyTakty(K.VuleTakty);
    const auto zapsane = zapisDoTaktu(aktualniVM(), vsechny, [v](Peak_Channels_rec& t) { t.Composition_falsity = v; });
    popiskyPoZapisu(zapsane, [v] { ZapisInformaci(8, textCelehoCisla(v)); });
    pozadavek(true, false, vsechny);
    pustTlacitko(K.ZamerVule);
    zaverPrikazu();
}

void ProvedZesileniClick() {
    auto& K = Komponenty_Nastroje;
    if (!K.Zesileni || !maTakt()) return;
    // The entry has ended (the command's road ends it): the value is the one the box shows.
    const float g = float(K.Zesileni->Value());
    const bool vsechny = vsechnyTakty(K.ZesileniTakty);
    const auto zapsane = zapisDoTaktu(aktualniVM(), vsechny, [g](Peak_Channels_rec& t) { t.Difference_gain = g; });
    popiskyPoZapisu(zapsane, [g] { ZapisInformaci(9, textZesileni(g)); });
    pozadavek(false, true, vsechny);
    zaverPrikazu();
}

void ObnovVelikostBoduClick() {
    if (VM_Data.empty() || !aktualniVM().Offset1.Data) return;
    auto& v = Nastaveni.Velikost_Bodu;
    for (size_t L = 1; L <= 100; ++L) v[L] = v[0];
    ObnovPanelVelikostBodu();
    VytvorCasovacVelikostBodu();
}

// ------------------------------------------------------------------ wiring

void PripojPanelyNastroju() {
    for (int k = 0; k < 5; ++k)
        PostranniPanely[size_t(4 + k)] = {[k] { VytvorPanelNastroje(k); }, [k] { ZobrazPanelNastroje(k); },
                                          [k] { ZrusPanelNastroje(k); }};
    Sluzby.VytvorPanelyNastroju = VytvorPanelyNastroju;
    Sluzby.PoVytvoreniPlochy.push_back([] {
        auto& H = Komponenty_Plocha.Obsluha;
        for (int n = 60; n <= 64; ++n) H[size_t(n)] = [](QObject* s) { PrepniPanelNastrojeClick(s); };
        H[65] = [](QObject*) { ProvedJdiNaClick(); };
        H[66] = [](QObject*) { ZamerPosunXClick(); };
        H[67] = [](QObject*) { ZamerPosunYClick(); };
        H[68] = [](QObject*) { ProvedPosunSouradnicClick(); };
        H[69] = [](QObject*) { ZamerKompenzaceVuleClick(); };
        H[70] = [](QObject*) { ProvedKompenzaceVuleClick(); };
        H[71] = [](QObject*) { ProvedZesileniClick(); };
        H[72] = [](QObject*) { ObnovVelikostBoduClick(); };
    });
    // The takt choice and the close: each built panel follows the shown takt.
    PanelyTaktu.Nastroje = [](bool sDaty, int) {
        for (int k = 0; k < 5; ++k) {
            if (!panelNastroje(k)) continue;
            TRozbalovaciTlacitko* b = tlacitkoListy(k);
            prepniDropDown(k, sDaty && !(b && b->isChecked()));
            ObnovPanelNastroje(k);
        }
    };
    // The table follows the amplitude unit, so an edit never indexes past the level tables.
    ZmenaJednotkyAmplitudy = [] {
        if (panelNastroje(4)) ObnovPanelVelikostBodu();
    };
}
