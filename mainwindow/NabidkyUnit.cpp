/*
 * Builds the menus and toolbar items from the command tables in prikazy and keeps toolbars, check
 * marks and settings flags in step. VytvorNabidky fills the menu bar, then the toolbars, then puts
 * one shared action in place of command 2; the toolbars and command actions must exist by then,
 * since they are looked up here, not created. What is built is stored in Komponenty_Plocha for
 * later lookup by index. NastavListy and NastavStavovyRadek apply the flags in Nastaveni.Panely,
 * and the two Prepni functions flip them and ask for a new layout.
 */
#include "NabidkyUnit.h"

#include <QAction>
#include <QColor>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "PlochaUnit.h"
#include "SluzbyUnit.h"
#include "model/CteNastaveniUnit.h"

using prikazy::Polozka;

namespace {

// Registers the menu in PL_SUBMENU under its table number; naplnPodmenu finds it there, so a menu
// has to be created before it is filled.
QMenu* vytvorPodmenu(int i, QWidget* parent) {
    auto* m = new QMenu(prikazy::popiskyPodmenu()[static_cast<size_t>(i)], parent);
    m->setObjectName(QStringLiteral("PL_SUBMENU%1").arg(i));
    m->setEnabled(true);
    Komponenty_Plocha.PL_SUBMENU[static_cast<size_t>(i)] = m;
    return m;
}

// Fills submenu i (and the nested ones) in table order.
void naplnPodmenu(int i) {
    auto& K = Komponenty_Plocha;
    QMenu* m = K.PL_SUBMENU[static_cast<size_t>(i)];
    for (const Polozka& p : prikazy::polozkyPodmenu(i)) {
        switch (p.druh) {
            case Polozka::Akce: {
                QAction* a = akce(p.cislo);
                m->addAction(a);
                // Numbers 0 .. 7 are the menus on the bar; a submenu with a higher number gets no
                // entry in these per-menu lists.
                if (i < 8) K.PL_SUBITE[static_cast<size_t>(i)].push_back(a);
                if (i == prikazy::kPodmenuPanely) K.PL_SUB1_SUB8ITE.push_back(a);
                break;
            }
            case Polozka::Oddelovac: {
                QAction* s = m->addSeparator();
                if (i < 8) K.PL_SUBSEP[static_cast<size_t>(i)].push_back(s);
                break;
            }
            case Polozka::Podmenu: {
                QMenu* sub = vytvorPodmenu(p.cislo, m);
                m->addMenu(sub);
                // The recursion handles nesting to the depth of the tables, so a table must not
                // lead back to a submenu that contains it.
                naplnPodmenu(p.cislo);
                break;
            }
        }
    }
}

QToolBar* list(int i) { return Komponenty_Plocha.PL_TOOB[static_cast<size_t>(i)]; }

}  // namespace

void VytvorMenu(QMainWindow* okno) {
    auto& K = Komponenty_Plocha;
    auto* bar = new QMenuBar(list(0));
    bar->setObjectName(QStringLiteral("PL_MENUBAR"));
    // The bar is a widget inside toolbar 0; a native bar would be moved out to the desktop's own
    // menu on platforms that have one.
    bar->setNativeMenuBar(false);
    K.PL_MENUBAR = bar;
    for (int i = 0; i < 8; ++i) {
        QMenu* m = vytvorPodmenu(i, okno);
        bar->addMenu(m);
    }
    for (int i = 0; i < 8; ++i) naplnPodmenu(i);
    list(0)->addWidget(bar);
}

void VytvorPolozkyListu(QMainWindow*) {
    auto& K = Komponenty_Plocha;
    // Toolbar 0 holds the menu bar and toolbar 8 the readouts, so the tables cover 1 .. 7. The
    // actions are the ones the menus use, so enabled and checked states are shared.
    for (int t = 1; t <= 7; ++t) {
        for (const Polozka& p : prikazy::polozkyListu(t)) {
            if (p.druh == Polozka::Akce) {
                list(t)->addAction(akce(p.cislo));
                K.PL_PANITE[static_cast<size_t>(t)].push_back(akce(p.cislo));
            } else {
                K.PL_PANSEP[static_cast<size_t>(t)].push_back(list(t)->addSeparator());
            }
        }
    }
    // The coordinates toolbar: X, Y, Z readouts and the zoom with its arrows.
    QToolBar* t8 = list(8);
    const QStringList texts = {QStringLiteral(" X: "), QStringLiteral(" Y: "), QStringLiteral(" Z: "),
                               QStringLiteral("  Zoom: ")};
    QFont bold(QStringLiteral("Arial"), 8, QFont::Bold);
    QFont regular(QStringLiteral("Arial"), 8);
    for (int i = 0; i < 4; ++i) {
        auto* la = new QLabel(texts[i], t8);
        la->setObjectName(QStringLiteral("PL_PAN8LA1_%1").arg(i));
        la->setFont(bold);
        t8->addWidget(la);
        K.PL_PAN8LA1[static_cast<size_t>(i)] = la;
        auto* pa = new QLabel(t8);
        pa->setObjectName(QStringLiteral("PL_PAN8PA1_%1").arg(i));
        pa->setFont(regular);
        pa->setFixedSize(70, 19);
        pa->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        pa->setStyleSheet(stylCtecky(barvaStinuTlacitka(), false));
        pa->setEnabled(i != 0);
        t8->addWidget(pa);
        K.PL_PAN8PA1[static_cast<size_t>(i)] = pa;
    }
    auto* ud = new TUpDown(K.PL_PAN8PA1[3]);
    ud->setObjectName(QStringLiteral("PL_PAN8UD1"));
    // The arrows are a child of the Zoom readout, outside the toolbar's layout. With the readout
    // 70 wide they span x 50 .. 68, inside its border.
    ud->setGeometry(K.PL_PAN8PA1[3]->width() - 20, 1, 18, 17);
    ud->setRange(0, 0);
    ud->setValue(0);
    ud->setEnabled(false);
    ud->setVisible(true);
    K.PL_PAN8UD1 = ud;
}

QColor barvaStinuTlacitka() { return QColor(0xA0, 0xA0, 0xA0); }

// The colour is written as its #rrggbb name, so an alpha value is lost: the button-shadow colour
// gives #a0a0a0.
QString stylCtecky(const QColor& pozadi, bool tucne) {
    // Without a weight here the readout keeps the font it was given.
    return QStringLiteral("QLabel { background-color: %1; color: black; border: 1px solid #404040;"
                          " padding-left: 3px;%2 } QLabel:disabled { color: #606060; }")
        .arg(pozadi.name(), tucne ? QStringLiteral(" font-weight: bold;") : QString());
}

namespace {

// "Přehled dat" of the loaded kind: the settings viewers 1 (MICROPLUS I), 2 (MICROPLUS II)
// and 3 (drawing data set) share the one item of the "Soubor" menu and toolbar, which
// runs whichever of them is enabled (the loaded kind enables one).
void sladPrehledDat() {
    QAction* p = Komponenty_Plocha.PL_PrehledDat;
    if (!p) return;
    p->setEnabled(akce(1)->isEnabled() || akce(2)->isEnabled() || akce(3)->isEnabled());
}

// The insertion must come first: it needs command 2 as its anchor, and without that anchor in the
// widget the new action would land at the end.
void nahradPrikaz2(QWidget* kde) {
    kde->insertAction(akce(2), Komponenty_Plocha.PL_PrehledDat);
    kde->removeAction(akce(2));
}

}  // namespace

void VytvorNabidky(QMainWindow* okno) {
    VytvorMenu(okno);
    VytvorPolozkyListu(okno);
    auto& K = Komponenty_Plocha;
    QAction* a2 = akce(2);
    // Icon, text and tips are copied once here; later changes of command 2 reach this action only
    // through its enabled state.
    auto* p = new QAction(a2->icon(), a2->text(), K.PL_ActionList_N);
    p->setObjectName(QStringLiteral("PL_PrehledDat"));
    p->setToolTip(a2->toolTip());
    p->setStatusTip(a2->statusTip());
    K.PL_PrehledDat = p;
    QObject::connect(p, &QAction::triggered, p, [] {
        // The lowest enabled number wins: with 2 and 3 both enabled, 2 runs.
        for (int n : {1, 2, 3}) {
            if (akce(n)->isEnabled()) {
                akce(n)->trigger();
                return;
            }
        }
    });
    nahradPrikaz2(K.PL_SUBMENU[0]);
    nahradPrikaz2(list(1));
    for (int n : {1, 2, 3}) QObject::connect(akce(n), &QAction::changed, p, sladPrehledDat);
    // The signal reports later changes only, so the present state is taken over once by hand.
    sladPrehledDat();
}

void NastavListy(QMainWindow* okno) {
    // Rows of the dock: the menu bar; Soubor, Program .. Nástroje; Souřadnice and Takty.
    for (int i : prikazy::poradiListu()) okno->removeToolBar(list(i));
    // A break is added where the row number changes: rows 0, 1, 1, 2 give breaks before the second
    // and the fourth toolbar.
    int radek = 0;
    for (int i : prikazy::poradiListu()) {
        if (prikazy::radekListu(i) != radek) {
            okno->addToolBarBreak(Qt::TopToolBarArea);
            radek = prikazy::radekListu(i);
        }
        okno->addToolBar(Qt::TopToolBarArea, list(i));
    }
    // removeToolBar has hidden the toolbars, so each one has to be shown again explicitly.
    list(0)->setVisible(true);
    for (int i = 0; i < 8; ++i) {
        const bool on = Nastaveni.Panely[static_cast<size_t>(i)];
        // Flag i belongs to command 12 + i and toolbar i + 1: flag 0 to command 12 and toolbar 1,
        // flag 7 to command 19 and toolbar 8.
        zaskrtni(12 + i, on);
        list(i + 1)->setEnabled(on);
        list(i + 1)->setVisible(on);
    }
    // Overrides what the loop did for flag 1. The flag itself is left as it was in the settings,
    // and the disabled command keeps the user from showing the toolbar.
    list(2)->setEnabled(false);
    list(2)->setVisible(false);
    zaskrtni(13, false);
    povol(13, false);
}

namespace {

void ukazStavovyRadek(bool on) {
    TStavovyRadek* s = Komponenty_Plocha.PL_STAB1;
    zaskrtni(20, on);
    // The height follows the flag too, so a hidden row has no fixed height left to claim.
    s->setFixedHeight(on ? prikazy::kVyskaStavovehoRadku : 0);
    s->setEnabled(on);
    s->setVisible(on);
}

}  // namespace

void NastavStavovyRadek() { ukazStavovyRadek(Nastaveni.Panely[8]); }

void NastavPocatecniStav() {
    auto& K = Komponenty_Plocha;
    K.PL_SUBMENU[3]->setEnabled(false);
    K.PL_SUBMENU[prikazy::kPodmenuTakty]->setEnabled(false);
    for (int n = 0; n < prikazy::kPocetAkci; ++n) {
        if (n == 13 || (n >= 14 && n <= 29)) continue;  // 13 set by NastavListy, 14 .. 29 unchanged
        povol(n, prikazy::pocatecniPovoleni(n));
    }
}

void PrepniListClick(QObject* sender) {
    // A null sender gives -1 and one without a Tag gives 0; both miss the range, so no flag
    // changes and only the layout call runs.
    const int t = sender ? sender->property("Tag").toInt() : -1;
    if (t >= 12 && t <= 19) {
        bool& flag = Nastaveni.Panely[static_cast<size_t>(t - 12)];
        // Tag 15 means flag 3 and toolbar 4, the same mapping as in NastavListy.
        QToolBar* tb = list(t - 11);
        if (flag) {
            zaskrtni(t, false);
            flag = false;
            tb->setEnabled(false);
            tb->setVisible(false);
        } else {
            zaskrtni(t, true);
            flag = true;
            tb->setEnabled(true);
            tb->setVisible(true);
        }
    }
    zavolej(Sluzby.RozmistiPanely);
}

void PrepniStavovyRadekClick() {
    bool& flag = Nastaveni.Panely[8];
    flag = !flag;
    ukazStavovyRadek(flag);
    zavolej(Sluzby.RozmistiPanely);
}
