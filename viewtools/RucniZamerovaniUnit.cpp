/*
 * Builds, fills and frees the manual-locating panel, whose widgets are kept in
 * Komponenty_RucniZamerovani. The values come from the tool state in Ovladani_2 and the current
 * data set: NaplnRucniZamerovani refreshes everything, while the Zapis functions rewrite one part
 * after a tool step. The functions that write to the panel do nothing while it is not built, so
 * they can be called at any time. The label texts also serve as data, since odectyRucnihoZamereni
 * reads them back for storing.
 */
#include "RucniZamerovaniUnit.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

#include "InfoPanelyUnit.h"
#include "SluzbyUlozeniUnit.h"
#include "mainwindow/PlochaUnit.h"
#include "model/CteNastaveniUnit.h"

Komponenty_RucniZamerovani_Rec Komponenty_RucniZamerovani;

namespace {

// The two connections of the store button, kept so that binding another command can drop them
// first. Disconnecting an empty handle has no effect, so the first binding needs no special case.
QMetaObject::Connection g_ulozitKlik, g_ulozitZmena;

QFont arial(int body, bool tucne) {
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(body);
    f.setBold(tucne);
    return f;
}

// A readout: right-aligned text in a single border on a coloured ground.
QLabel* hodnota(QWidget* rodic, int x, int y, int w, int h, int body, const char* barva) {
    auto* l = new QLabel(rodic);
    l->setGeometry(x, y, w, h);
    l->setFont(arial(body, true));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setStyleSheet(QStringLiteral("QLabel { background-color: %1; color: black; border: 1px solid #404040;"
                                    " padding-right: 2px; }")
                         .arg(QString::fromLatin1(barva)));
    l->show();
    return l;
}

constexpr const char* kSvetleModra = "#a6caf0";  // RGB 166, 202, 240
constexpr const char* kStribrna = "#c0c0c0";

// The empty check must come first, because aktualniVM is only asked for a data set when there is
// one. A negative Channel_Show counts as no data even when the set is loaded.
bool dataPritomna() {
    if (VM_Data.empty()) return false;
    const VM_Rec& vm = aktualniVM();
    return vm.Offset8 && vm.Offset8->Data && vm.Offset1.Channel_Show >= 0;
}

uint8_t jednotka() { return VM_Data.empty() ? 0 : aktualniVM().Offset1.Co_Zobraz; }

void nastavText(QLabel* l, const QString& t) {
    if (l) l->setText(t);
}

}  // namespace

// Ulozit is the last pointer set while building, so once it is non-null the other controls exist
// too. During the build this still returns false.
bool rucniZamerovaniExistuje() { return infoPanelExistuje(kPanelRucni) && Komponenty_RucniZamerovani.Ulozit; }

void VytvorObsahRucniZamerovani(QWidget* ramec) {
    auto& R = Komponenty_RucniZamerovani;
    // The reset drops the old pointers without deleting the widgets, so an earlier content has to
    // be freed by ZrusObsahRucniZamerovani beforehand.
    R = {};
    const char* nazvy[4] = {"X", "Y", "Z", "Maximum"};
    const int tlX[4] = {25, 72, 119, 25}, tlY[4] = {36, 36, 36, 11}, tlW[4] = {45, 45, 45, 70};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QToolButton(ramec);
        b->setObjectName(QStringLiteral("tlRucni%1").arg(QString::fromLatin1(nazvy[i])));
        // The button takes its caption, checked and enabled state from the command's action, so
        // later code changes the action and not the button. Entry 2, "Z", carries command 50.
        b->setDefaultAction(akce(48 + i));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setAutoRaise(true);
        b->setFont(arial(10, true));
        b->setGeometry(tlX[i], tlY[i], tlW[i], 20);
        b->show();
        R.Tlacitka[size_t(i)] = b;
    }
    R.Amplituda = hodnota(ramec, 103, 10, 63, 23, 8, kSvetleModra);
    R.Amplituda->setObjectName(QStringLiteral("RucniAmplituda"));
    const int sloupce[3] = {25, 72, 119};
    for (int k = 0; k < 3; ++k) {
        // Start and end of an axis lie side by side in Konce: for Y, k = 1 gives entries 2 and 3.
        // ZapisVzdalenost and odectyRucnihoZamereni rely on the same layout.
        R.Konce[size_t(2 * k)] = hodnota(ramec, sloupce[k], 61, 45, 20, 7, kSvetleModra);
        R.Konce[size_t(2 * k + 1)] = hodnota(ramec, sloupce[k], 81, 45, 20, 7, kSvetleModra);
        R.Delky[size_t(k)] = hodnota(ramec, sloupce[k], 105, 45, 20, 7, kStribrna);
        R.Stredy[size_t(k)] = hodnota(ramec, sloupce[k], 130, 45, 20, 7, kStribrna);
        R.Bod[size_t(k)] = hodnota(ramec, sloupce[k], 150, 45, 20, 7, kSvetleModra);
        const QString osa = QString(QChar("XYZ"[k]));
        R.Konce[size_t(2 * k)]->setObjectName(QStringLiteral("Rucni1_") + osa);
        R.Konce[size_t(2 * k + 1)]->setObjectName(QStringLiteral("Rucni2_") + osa);
        R.Delky[size_t(k)]->setObjectName(QStringLiteral("RucniD_") + osa);
        R.Stredy[size_t(k)]->setObjectName(QStringLiteral("RucniGS_") + osa);
        R.Bod[size_t(k)]->setObjectName(QStringLiteral("RucniAS_") + osa);
    }
    const char* popisky[5] = {"1:", "2:", "D:", "GS:", "AS:"};
    const int popY[5] = {66, 86, 110, 135, 155};
    for (int i = 0; i < 5; ++i) {
        auto* l = new QLabel(QString::fromLatin1(popisky[i]), ramec);
        l->setFont(i == 0 ? arial(7, true) : arial(8, false));
        l->move(5, popY[i]);
        l->adjustSize();
        l->show();
        R.Popisky[size_t(i)] = l;
    }
    auto* u = new QPushButton(ramec);
    u->setObjectName(QStringLiteral("RucniUlozit"));
    u->setFont(arial(8, true));
    u->setGeometry(25, 175, 139, 20);
    u->show();
    R.Ulozit = u;
    // Filling has to wait until R.Ulozit is set, as NaplnRucniZamerovani returns at once before
    // that.
    NaplnRucniZamerovani();
}

void ZrusObsahRucniZamerovani() {
    auto& R = Komponenty_RucniZamerovani;
    QObject::disconnect(g_ulozitKlik);
    QObject::disconnect(g_ulozitZmena);
    // Takes the pointer by reference and nulls it after the delete, so rucniZamerovaniExistuje
    // turns false and a repeated call deletes nothing twice.
    auto smaz = [](auto*& w) {
        delete w;
        w = nullptr;
    };
    for (auto*& w : R.Popisky) smaz(w);
    for (auto*& w : R.Konce) smaz(w);
    for (auto*& w : R.Delky) smaz(w);
    for (auto*& w : R.Stredy) smaz(w);
    for (auto*& w : R.Bod) smaz(w);
    smaz(R.Amplituda);
    smaz(R.Ulozit);
    for (auto*& w : R.Tlacitka) smaz(w);
    R.PrikazUlozit = 55;
}

void NavazTlacitkoUlozeni(int prikaz) {
    auto& R = Komponenty_RucniZamerovani;
    if (!rucniZamerovaniExistuje() || prikaz < 52 || prikaz > 55) return;
    R.PrikazUlozit = prikaz;
    // Without dropping the earlier pair, one click would run the old command as well as the new
    // one, and changes of the old action would still rewrite the caption.
    QObject::disconnect(g_ulozitKlik);
    QObject::disconnect(g_ulozitZmena);
    QPushButton* b = R.Ulozit;
    QAction* a = akce(prikaz);
    if (!a) return;
    // The button carries the command: its caption and enabled state, and it runs it.
    auto sync = [a, b] {
        b->setText(a->iconText());
        b->setToolTip(a->toolTip());
        b->setEnabled(a->isEnabled());
    };
    // The changed signal reports only later changes, so the present state is copied once by hand.
    sync();
    // The button is the context object of both connections, so Qt removes them when it is deleted
    // and the captured pointer is not used afterwards.
    g_ulozitZmena = QObject::connect(a, &QAction::changed, b, sync);
    g_ulozitKlik = QObject::connect(b, &QPushButton::clicked, b, [b, prikaz] { spustAkci(prikaz, b); });
}

void NastavTlacitkoNastroje(int i, bool dole) {
    if (i < 0 || i > 3) return;
    if (akce(48 + i)) zaskrtni(48 + i, dole);
}

void ZapisVzdalenost(Osa osa) {
    auto& R = Komponenty_RucniZamerovani;
    if (!rucniZamerovaniExistuje() || VM_Data.empty()) return;
    const auto& o = Ovladani_2;
    bool on = false;
    float e1 = 0, e2 = 0;
    switch (osa) {
        case Osa::X: on = o.Mereni_X, e1 = o.Mereni_SX1, e2 = o.Mereni_SX2; break;
        case Osa::Y: on = o.Mereni_Y, e1 = o.Mereni_SY1, e2 = o.Mereni_SY2; break;
        case Osa::Z: on = o.Mereni_Z, e1 = o.Mereni_SZ1, e2 = o.Mereni_SZ2; break;
    }
    // The four texts are start, end, length and the GS value, in that order. A tool that is on but
    // has no data shows the same texts as one that is off.
    const auto t = on && dataPritomna() ? textyVzdalenosti(e1, e2) : textyVzdalenostiVypnuto();
    const size_t k = size_t(osa);
    nastavText(R.Konce[2 * k], t[0]);
    nastavText(R.Konce[2 * k + 1], t[1]);
    nastavText(R.Delky[k], t[2]);
    nastavText(R.Stredy[k], t[3]);
}

void ZapisHodnotuAmplitudy() {
    auto& R = Komponenty_RucniZamerovani;
    if (!rucniZamerovaniExistuje() || VM_Data.empty()) return;
    const auto& o = Ovladani_2;
    if (o.Mereni_Amp && dataPritomna()) {
        const QString t = textAmplitudy(o.Mereni_Amp_A, jednotka());
        // A null text means there is nothing to show for this value, and the label keeps its
        // previous text.
        if (!t.isNull()) nastavText(R.Amplituda, t);
    } else {
        nastavText(R.Amplituda, textBezAmplitudy(jednotka()));
    }
}

void ZapisBodAmplitudy() {
    auto& R = Komponenty_RucniZamerovani;
    if (!rucniZamerovaniExistuje() || VM_Data.empty()) return;
    const auto& o = Ovladani_2;
    const bool on = o.Mereni_Amp && dataPritomna();
    const std::array<float, 3> p = {o.Mereni_Amp_X, o.Mereni_Amp_Y, o.Mereni_Amp_Z};
    // The coordinates are rounded to whole numbers because the store reads these labels back as
    // text.
    for (size_t k = 0; k < 3; ++k)
        nastavText(R.Bod[k], on ? QString::number(zaokrouhli(p[k])) : QStringLiteral("--"));
    ZapisHodnotuAmplitudy();
}

OdectyZamereni odectyRucnihoZamereni() {
    OdectyZamereni o;
    auto& R = Komponenty_RucniZamerovani;
    if (rucniZamerovaniExistuje()) {
        // Reading the labels hands over exactly what the panel displays. The GS text is not
        // copied, here or in the branch without a panel.
        auto text = [](const QLabel* l) { return l ? l->text() : QString(); };
        for (size_t k = 0; k < 3; ++k) {
            o.bod[k] = text(R.Bod[k]);
            o.zacatek[k] = text(R.Konce[2 * k]);
            o.konec[k] = text(R.Konce[2 * k + 1]);
            o.delka[k] = text(R.Delky[k]);
        }
        o.amplituda = text(R.Amplituda);
        return o;
    }
    // The fill rules of the panel with data present.
    const auto& s = Ovladani_2;
    const std::array<float, 3> bod = {s.Mereni_Amp_X, s.Mereni_Amp_Y, s.Mereni_Amp_Z};
    const std::array<bool, 3> on = {s.Mereni_X, s.Mereni_Y, s.Mereni_Z};
    const std::array<std::pair<float, float>, 3> konce = {
        {{s.Mereni_SX1, s.Mereni_SX2}, {s.Mereni_SY1, s.Mereni_SY2}, {s.Mereni_SZ1, s.Mereni_SZ2}}};
    for (size_t k = 0; k < 3; ++k) {
        o.bod[k] = s.Mereni_Amp ? QString::number(zaokrouhli(bod[k])) : QStringLiteral("--");
        // Uses the same text functions as ZapisVzdalenost, so both routes deliver the same format;
        // a change to one must be made in the other.
        const auto t = on[k] ? textyVzdalenosti(konce[k].first, konce[k].second) : textyVzdalenostiVypnuto();
        o.zacatek[k] = t[0];
        o.konec[k] = t[1];
        o.delka[k] = t[2];
    }
    o.amplituda = s.Mereni_Amp ? textAmplitudy(s.Mereni_Amp_A, jednotka()) : textBezAmplitudy(jednotka());
    return o;
}

void NaplnRucniZamerovani(bool prikazyNastroju) {
    if (!rucniZamerovaniExistuje() || VM_Data.empty()) return;
    const auto& o = Ovladani_2;
    const bool data = dataPritomna();
    const uint8_t t = Nastaveni.Typ_Zobrazeni;
    if (prikazyNastroju) {
        // View types 4, 2 and 3 each switch off one distance tool: in type 2, for example, command
        // 49 (Y) is disabled while 48, 50 and 51 follow the presence of data.
        povol(48, data && t != 4);
        povol(49, data && t != 2);
        povol(50, data && t != 3);
        povol(51, data);
    }
    // The buttons are down while their tools are on.
    NastavTlacitkoNastroje(0, o.Mereni_X);
    NastavTlacitkoNastroje(1, o.Mereni_Y);
    NastavTlacitkoNastroje(2, o.Mereni_Z);
    NastavTlacitkoNastroje(3, o.Mereni_Amp);
    ObnovPrikazyUlozeniNastroju();
    for (Osa s : {Osa::X, Osa::Y, Osa::Z}) ZapisVzdalenost(s);
    ZapisBodAmplitudy();
}
