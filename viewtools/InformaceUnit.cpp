/*
 * Turns a data set into ten value texts and keeps them in the labels of the panel. textyInformace
 * makes the texts without touching a widget, VytvorObsahInformace creates the labels and fills
 * them once, and the two Zapis functions update them later. The label pointers in
 * Komponenty_Informace are valid only between VytvorObsahInformace and ZrusObsahInformace.
 */
#include "InformaceUnit.h"

#include <QFont>
#include <QLabel>

#include "InfoPanelyUnit.h"
#include "mainwindow/TaktyUnit.h"
#include "platform/TextFit.h"

Komponenty_Informace_Rec Komponenty_Informace;

// The texts come from three sources that may be absent independently: the header, the shown takt's
// block in the header and the takt's corrections in Offset8. Each missing source leaves dashes in
// its own texts only.
std::array<QString, 10> textyInformace(const VM_Rec& vm) {
    std::array<QString, 10> t;
    const VM_Header_Rec& h = vm.Offset4;
    const int k = vm.Offset1.Channel_Show;
    const bool hlavicka = h.Data;
    const bool takt = k >= 0;
    const bool spicky = vm.Offset8 && vm.Offset8->Data;
    t[0] = hlavicka ? h.Name_npp : QStringLiteral("---");
    t[1] = hlavicka ? h.Num_scan : QStringLiteral("---");
    t[2] = hlavicka ? h.Orientation : QStringLiteral("--");
    // Stays null without a header, with a negative Channel_Show or with an index past the table,
    // so the size_t cast is never made from a negative number.
    const VM_Channels_data_block_Rec* blok =
        hlavicka && takt && size_t(k) < h.VM_Channels_Data_Block.size() ? &h.VM_Channels_Data_Block[size_t(k)] : nullptr;
    t[3] = blok ? textUhluInfo(blok->Angle) : QStringLiteral("--");
    t[4] = blok ? textSmeru(blok->Probe_direction) : QStringLiteral("--");
    t[5] = blok ? blok->Probe_id : QStringLiteral("---");
    const Peak_Channels_rec* tk =
        spicky && takt && size_t(k) < vm.Offset8->Peak_Channels.size() ? &vm.Offset8->Peak_Channels[size_t(k)] : nullptr;
    t[6] = tk ? textCelehoCisla(tk->Coordation_x) : QStringLiteral("--");
    t[7] = tk ? textCelehoCisla(tk->Coordation_y) : QStringLiteral("--");
    t[8] = tk ? textCelehoCisla(tk->Composition_falsity) : QStringLiteral("--");
    t[9] = tk ? textZesileni(tk->Difference_gain) : QStringLiteral("--");
    return t;
}

namespace {

struct Misto {
    int x, y;
    bool tucne;
    const char* text;
};
// Value i stands at entry 2 * i and captions stand at the odd entries. Probe id, value 5, is
// therefore entry 10 at (20, 160). Inserting an entry shifts this pairing and the caption loop in
// VytvorObsahInformace.
constexpr Misto kMista[19] = {
    {10, 20, true, ""},         {5, 50, false, "Sken:"},          {60, 50, true, ""},
    {5, 70, false, "Orientace:"}, {60, 70, true, ""},             {5, 100, false, "Úhel:"},
    {60, 100, true, ""},        {5, 120, false, "Směr:"},         {60, 120, true, ""},
    {5, 140, false, "Výrobní číslo:"}, {20, 160, true, ""},       {5, 210, false, "Poloha X:"},
    {55, 210, true, ""},        {5, 230, false, "Poloha Y:"},     {55, 230, true, ""},
    {5, 250, false, "Vůle:"},   {55, 250, true, ""},              {5, 270, false, "Zesílení:"},
    {50, 270, true, ""},
};

QLabel* popisek(QWidget* ramec, int x, int y, bool tucne, const QString& text) {
    auto* l = new QLabel(text, ramec);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(8);
    f.setBold(tucne);
    l->setFont(f);
    l->move(x, y);
    l->adjustSize();
    // A child added to a parent that is already visible stays hidden until it is shown.
    l->show();
    return l;
}

void zapis(int i, const QString& text) {
    QLabel* l = Komponenty_Informace.Popisky[size_t(2 * i)];
    // A null text means "leave this label as it is", while an empty but non-null text clears it.
    if (!l || text.isNull()) return;
    l->setText(text);
    l->adjustSize();
}

}  // namespace

void VytvorObsahInformace(QWidget* ramec) {
    auto& K = Komponenty_Informace;
    K.Titulek = popisek(ramec, 20, 1, true, QStringLiteral("Informace"));
    K.Titulek->setObjectName(QStringLiteral("InformaceTitulek"));
    QPalette pal = K.Titulek->palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    K.Titulek->setPalette(pal);
    for (size_t i = 0; i < std::size(kMista); ++i) {
        const Misto& m = kMista[i];
        K.Popisky[i] = popisek(ramec, m.x, m.y, m.tucne, QString::fromUtf8(m.text));
        K.Popisky[i]->setObjectName(QStringLiteral("InformacePopisek%1").arg(i));
    }
    // A caption keeps a space clear of its value beside it.
    for (size_t i = 1; i < std::size(kMista); i += 2) growToText(K.Popisky[i]);
    // The default record stands in when no data set is open, so aktualniVM is not called on an
    // empty list.
    static const VM_Rec prazdny;
    const auto t = textyInformace(VM_Data.empty() ? prazdny : aktualniVM());
    // Written directly, because ZapisInformace demands the shown flag and a panel may be built
    // before that flag is set.
    for (int i = 0; i < 10; ++i) zapis(i, t[size_t(i)]);
}

// Only forgets the pointers; the labels belong to the frame, which ZrusInfoPanel deletes right
// afterwards.
void ZrusObsahInformace() { Komponenty_Informace = Komponenty_Informace_Rec{}; }

void ZapisInformace(const std::array<QString, 10>& texty) {
    if (!infoPanelZobrazen(kPanelInformace)) return;
    for (int i = 0; i < 10; ++i) zapis(i, texty[size_t(i)]);
}

void ZapisInformaci(int i, const QString& text) {
    if (!infoPanelZobrazen(kPanelInformace) || i < 0 || i > 9) return;
    zapis(i, text);
}
