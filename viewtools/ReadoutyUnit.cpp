/*
 * Writes the zoom, the cursor position and the point under the cursor into widgets owned by
 * Komponenty_Plocha. Each readout returns early while its bar is switched off in the settings or
 * no data set is loaded, so callers need not check first. The two cursor readouts take the
 * position from Poloha_Mysi, which must be updated before they are called, and share kurzorVOkne
 * to find the window under the cursor.
 */
#include "ReadoutyUnit.h"

#include <QLabel>
#include <QVariant>
#include <algorithm>

#include "NastrojeUnit.h"
#include "mainwindow/PlochaUnit.h"
#include "model/CteNastaveniUnit.h"

namespace {

constexpr size_t kListSouradnice = 7;  // Panely entry of the "Souřadnice" toolbar
constexpr size_t kStavovyRadek = 8;    // Panely entry of the status row

// An axis panel of the "Souřadnice" toolbar: active (sky blue, bold, the value) or
// inactive (button shadow, regular, empty).
void nastavPanel(QLabel* l, bool aktivni, const QString& text = QString()) {
    if (!l) return;
    // The look changes only when the state does: restyling on every mouse move is costly.
    const QVariant byl = l->property("aktivni");
    // On the first call the label has no "aktivni" property, so the variant is invalid and the
    // full styling below runs once, whichever state is asked for.
    if (byl.isValid() && byl.toBool() == aktivni) {
        l->setText(aktivni ? text : QString());
        return;
    }
    l->setProperty("aktivni", aktivni);
    l->setStyleSheet(aktivni ? QStringLiteral("QLabel { background-color: #a6caf0; color: black; border: 1px solid "
                                              "#404040; padding-left: 3px; font-weight: bold; }")
                             : QStringLiteral("QLabel { background-color: #a0a0a0; color: black; border: 1px solid "
                                              "#404040; padding-left: 3px; font-weight: normal; }"));
    QFont f = l->font();
    f.setBold(aktivni);
    l->setFont(f);
    l->setText(aktivni ? text : QString());
}

}  // namespace

void ZobrazZoom() {
    if (!Nastaveni.Panely[kListSouradnice] || VM_Data.empty()) return;
    auto& K = Komponenty_Plocha;
    const int64_t z = zoomProcenta(aktualniVM().Offset1.ZoomH);
    if (QLabel* l = K.PL_PAN8PA1[3]) l->setText(QString::number(z));
    if (TUpDown* ud = K.PL_PAN8UD1) {
        ud->setRange(1, 32000);
        // The clamp works on 64 bits before the cast to int. The label above gets the unclamped
        // number: a zoom of 40000 reads 40000 there and 32000 in the up-down.
        ud->setValue(int(std::clamp<int64_t>(z, 1, 32000)));
    }
}

void ZobrazSouradniceKurzoru() {
    if (!Nastaveni.Panely[kListSouradnice] || VM_Data.empty()) return;
    const int t = Nastaveni.Typ_Zobrazeni;
    if (t < 1 || t > 4) return;
    const Window_Data_Rec& w = aktualniVM().Offset1;
    auto& P = Komponenty_Plocha.PL_PAN8PA1;
    const auto k = kurzorVOkne(t, w, Poloha_Mysi.Mys_X, Poloha_Mysi.Mys_Y);
    for (Osa o : {Osa::X, Osa::Y, Osa::Z}) {
        QLabel* l = P[size_t(o)];
        // A window spans two axes, so the third label goes inactive; with the cursor outside every
        // window k is empty and all three do.
        if (k && k->okno.vodorovna == o)
            nastavPanel(l, true, formatCisla(k->a, 5, 1));
        else if (k && k->okno.svisla == o)
            nastavPanel(l, true, formatCisla(k->b, 5, 1));
        else
            nastavPanel(l, false);
    }
}

void ZobrazBodPodKurzorem() {
    if (!Nastaveni.Panely[kStavovyRadek] || VM_Data.empty()) return;
    const int t = Nastaveni.Typ_Zobrazeni;
    if (t < 1 || t > 4) return;
    TStavovyRadek* s = Komponenty_Plocha.PL_STAB1;
    if (!s) return;
    const VM_Rec& vm = aktualniVM();
    const Window_Data_Rec& w = vm.Offset1;
    std::optional<uint32_t> i;
    const Peak_Channels_rec* tk = nullptr;
    if (vm.Offset8 && w.Channel_Show >= 0 && size_t(w.Channel_Show) < vm.Offset8->Peak_Channels.size())
        tk = &vm.Offset8->Peak_Channels[size_t(w.Channel_Show)];
    // A point is searched only when tk is set, so a value in i also guarantees that tk may be
    // dereferenced below.
    if (tk)
        if (const auto k = kurzorVOkne(t, w, Poloha_Mysi.Mys_X, Poloha_Mysi.Mys_Y)) i = HledejBodStavu(*tk, w, *k);
    if (i) {
        const QString amp = textStavAmplituda(tk->RE_Amplitude[*i], w.Co_Zobraz);
        // The amplitude text is checked before the first panel is written, so a null text leaves
        // all three panels as they were instead of mixing two points.
        if (amp.isNull()) return;
        s->setPanelText(2, textStavPoloha(tk->RE_Position[*i]));
        s->setPanelText(3, amp);
        s->setPanelText(4, textStavTakt(w.Channel_Show));
    } else {
        s->setPanelText(2, QStringLiteral("Pos:"));
        s->setPanelText(3, QStringLiteral("Amp:"));
        s->setPanelText(4, QStringLiteral("Ch:"));
    }
}
