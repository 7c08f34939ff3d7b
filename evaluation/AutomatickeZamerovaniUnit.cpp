/*
 * Builds the content of a small panel with two command buttons and a list, and carries a locating
 * run from its start to the use of its results. A click starts the run for the shown takt; the
 * report copies that takt's indications into the list, and a double click goes back through the
 * row's `TA_ID` to the full record. The panel's controls and rows share one global structure,
 * where `TaktRadku` ties the rows to their takt. Rows may be used only while that number equals
 * the shown takt. Building and releasing the content come in pairs, because building forgets the
 * old pointers.
 */
#include "AutomatickeZamerovaniUnit.h"

#include <QAction>
#include <cmath>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>

#include "PrikazyUlozeni.h"
#include "mainwindow/NavigaceUnit.h"
#include "mainwindow/PlochaUnit.h"
#include "mainwindow/SluzbyUnit.h"
#include "model/CteNastaveniUnit.h"
#include "model/ui_callbacks.h"
#include "platform/RecordGrid.h"
#include "viewtools/InfoPanelyUnit.h"
#include "viewtools/MereniUnit.h"
#include "viewtools/RucniZamerovaniUnit.h"

Komponenty_AutomatickeZamerovani_Rec Komponenty_AutomatickeZamerovani;

namespace {

// The two connections of one button, kept so that a rebinding or the release of the panel can cut
// exactly these.
struct Vazba {
    QMetaObject::Connection klik, zmena;
};
Vazba g_zamerit, g_ulozit;

QFont arial(int body, bool tucne) {
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(body);
    f.setBold(tucne);
    return f;
}

// The button carries command n: its caption, hint and enabled state, and runs it.
void nesePrikaz(QPushButton* b, int n, Vazba& v) {
    // The old binding goes before the null test, so a missing button or action leaves nothing
    // connected. Without the cut, a button moved from command 57 to 56 would run both on one
    // click.
    QObject::disconnect(v.klik);
    QObject::disconnect(v.zmena);
    QAction* a = akce(n);
    if (!b || !a) return;
    auto sync = [a, b] {
        b->setText(a->iconText());
        b->setToolTip(a->toolTip());
        b->setEnabled(a->isEnabled());
    };
    sync();
    // The button is the context object of both connections, so Qt drops them when it is destroyed
    // and the captured `b` is not used after that.
    v.zmena = QObject::connect(a, &QAction::changed, b, sync);
    v.klik = QObject::connect(b, &QPushButton::clicked, b, [b, n] { spustAkci(n, b); });
}

// The emptiness test must stay first, as the current data set is read right after it. Only a
// negative takt is refused here; the upper bound is checked in `zobrazenyTakt`.
bool dataPritomna() {
    if (VM_Data.empty()) return false;
    const VM_Rec& vm = aktualniVM();
    return vm.Offset8 && vm.Offset8->Data && vm.Offset1.Channel_Show >= 0;
}

Peak_Channels_rec* zobrazenyTakt() {
    if (!dataPritomna()) return nullptr;
    VM_Rec& vm = aktualniVM();
    const size_t k = size_t(vm.Offset1.Channel_Show);
    // The result points into `Peak_Channels` itself, so it must not be held across a change of
    // that container.
    return k < vm.Offset8->Peak_Channels.size() ? &vm.Offset8->Peak_Channels[k] : nullptr;
}

// A row without a maximum gives an empty cell. In unit 1 the conversion to an integer cuts the
// fraction off instead of rounding it: 87.9 is shown as 87.
QString textMaxima(const RadekAZ& r, uint8_t jednotka) {
    if (!r.maMax) return QString();
    if (jednotka == 1) return QString::number(int64_t(r.TA_Max));
    return formatCisla(r.TA_Max, 2, 1);
}

void obnovTabulku() {
    auto& A = Komponenty_AutomatickeZamerovani;
    if (A.Tabulka) A.Tabulka->refresh();
}

}  // namespace

bool automatickeZamerovaniExistuje() {
    return infoPanelExistuje(kPanelAutomaticke) && Komponenty_AutomatickeZamerovani.Tabulka;
}

// The command number is stored even when the panel is closed; only the rebinding of the button
// needs the panel.
void NastavPrikazZamereni() {
    auto& A = Komponenty_AutomatickeZamerovani;
    A.PrikazZamerit = dataPritomna() ? 56 : 57;
    if (automatickeZamerovaniExistuje()) nesePrikaz(A.Zamerit, A.PrikazZamerit, g_zamerit);
}

namespace {
// After a run: the command is free again where the main window had it on (a shown takt
// with data); otherwise it stays as the main window set it.
void uvolniPrikaz() {
    const Peak_Channels_rec* tk = zobrazenyTakt();
    if (tk && tk->Ma_Data) povol(56, true);
    NastavPrikazZamereni();
}
}  // namespace

void VytvorObsahAutomatickeZamerovani(QWidget* ramec) {
    auto& A = Komponenty_AutomatickeZamerovani;
    // This only forgets the former controls and rows. Controls still alive must be released by
    // `ZrusObsahAutomatickeZamerovani` beforehand.
    A = {};
    const auto tlacitko = [ramec](const char* jmeno, int y) {
        auto* b = new QPushButton(ramec);
        b->setObjectName(QString::fromLatin1(jmeno));
        b->setFont(arial(8, true));
        b->setGeometry(10, y, 150, 20);
        b->show();
        return b;
    };
    A.Zamerit = tlacitko("AutomatickeZamerit", 10);
    A.Ulozit = tlacitko("AutomatickeUlozit", 190);

    // The order of the columns is the numbering used in the `switch` of the cell callback; the
    // hidden first one is column 0.
    std::vector<RecordColumn> sloupce{RecordColumn::hiddenColumn(QStringLiteral("TA_ID")),
                                      RecordColumn(QStringLiteral("X"), 0.2), RecordColumn(QStringLiteral("Y"), 0.2),
                                      RecordColumn(QStringLiteral("Z"), 0.2), RecordColumn(QStringLiteral("Max"), 0.2)};
    auto* g = new RecordGrid(std::move(sloupce), false, ramec);
    g->setObjectName(QStringLiteral("TabulkaAZ"));
    g->setGeometry(10, 35, 150, 150);
    g->setFont(arial(7, false));
    g->horizontalHeader()->setFont(arial(8, true));
    g->setStyleSheet(QStringLiteral("QTableView { background-color: white; color: black; }"));
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    RecordTableModel* t = g->table();
    // The callbacks read the global rows at the moment of drawing and keep no copy. Whoever
    // changes `Radky` must therefore refresh the grid, and a row number past the end gives an
    // empty text.
    t->rows = [] { return int(Komponenty_AutomatickeZamerovani.Radky.size()); };
    t->cell = [](int row, int col) -> QString {
        const auto& R = Komponenty_AutomatickeZamerovani.Radky;
        if (row < 0 || size_t(row) >= R.size()) return QString();
        const RadekAZ& r = R[size_t(row)];
        switch (col) {
            case 0: return QString::number(r.TA_ID);
            case 1: return QString::number(r.TA_X);
            case 2: return QString::number(r.TA_Y);
            case 3: return QString::number(r.TA_Z);
            case 4: return textMaxima(r, VM_Data.empty() ? 0 : aktualniVM().Offset1.Co_Zobraz);
            default: return QString();
        }
    };
    QObject::connect(g, &QAbstractItemView::doubleClicked, g, [g](const QModelIndex& i) {
        const int radek = i.isValid() ? i.row() : g->currentRecord();
        chranene([radek] { TabulkaAZDblClick(radek); });
    });
    g->setEnabled(false);
    g->show();
    // The pointer has to be stored before the commands are bound below:
    // `automatickeZamerovaniExistuje` tests it, and without it both bindings would be skipped.
    A.Tabulka = g;
    g->refresh();

    NastavPrikazZamereni();
    ObnovPrikazyUlozeni();
}

void ZrusObsahAutomatickeZamerovani() {
    auto& A = Komponenty_AutomatickeZamerovani;
    for (Vazba* v : {&g_zamerit, &g_ulozit}) {
        QObject::disconnect(v->klik);
        QObject::disconnect(v->zmena);
    }
    delete A.Tabulka;
    delete A.Zamerit;
    delete A.Ulozit;
    A = {};
}

// The command is disabled only when the run really started. `ZobrazZamereneIndikace` frees it
// again through `uvolniPrikaz`.
void AutomatickeZamereniClick() {
    if (VM_Data.empty() || FreeAZamerBezi()) return;
    const int takt = aktualniVM().Offset1.Channel_Show;
    if (takt < 0) return;
    // The shown takt is below 256: its low byte is the takt. One run at a time: the
    // command waits for the running one's report.
    if (SpustFreeAZamer(takt & 0xFF)) povol(56, false);
}

void VyprazdniSeznamAZ() {
    auto& A = Komponenty_AutomatickeZamerovani;
    A.Radky.clear();
    // The value -1 matches no shown takt, so a late double click finds nothing to open.
    A.TaktRadku = -1;
    obnovTabulku();
    if (A.Tabulka) A.Tabulka->setEnabled(false);
}

void ZobrazZamereneIndikace(int takt, const QString& zprava) {
    auto& A = Komponenty_AutomatickeZamerovani;
    // Released before the early returns, so a cancelled or failed run gives the command back as
    // well. A report with a message leaves the present list as it is.
    uvolniPrikaz();
    if (!zprava.isEmpty()) ui().message(MessageKind::Warning, QString(), zprava);
    if (takt < 0 || !zprava.isEmpty() || VM_Data.empty()) return;
    const VM_Rec& vm = aktualniVM();
    if (!vm.Offset8 || size_t(takt) >= vm.Offset8->Peak_Channels.size()) return;
    // The results stay in the takt; without the panel there is no list to fill.
    if (!automatickeZamerovaniExistuje()) return;
    A.Radky = radkyAZ(vm.Offset8->Peak_Channels[size_t(takt)], vm.Offset1.Co_Zobraz);
    A.TaktRadku = takt;
    A.Tabulka->setEnabled(true);
    obnovTabulku();
}

// Window 1 is searched through the whole layout before window 2 gets its turn. The box's share of
// the window width is taken in percent and 10 is added: 60 mm in a window 400 wide gives 15 + 10 =
// 25. The test of `o.w` keeps the division from zero.
int32_t zoomPreletuAZ(int typ, const Window_Data_Rec& w, float dX) {
    const std::vector<OknoPohledu> okna = oknaRozlozeni(typ, w);
    for (int cislo : {1, 2})
        for (const OknoPohledu& o : okna)
            if (o.cislo == cislo && o.w > 0 && (o.vodorovna == Osa::X || o.svisla == Osa::X))
                return int32_t(zaokrouhli((long double)dX / o.w * 100) + 10);
    return int32_t(zaokrouhli((long double)w.ZoomH * 100));
}

void TabulkaAZDblClick(int radek) {
    auto& A = Komponenty_AutomatickeZamerovani;
    if (radek < 0 || size_t(radek) >= A.Radky.size() || FreeAZamerBezi()) return;
    Peak_Channels_rec* tk = zobrazenyTakt();
    const VM_Rec* vm = VM_Data.empty() ? nullptr : &aktualniVM();
    // A row of another takt never indexes the shown one's indications.
    if (!tk || !vm || A.TaktRadku != vm->Offset1.Channel_Show) return;
    // `TA_ID` is the position in the takt's indications, not in the list, so the list may be
    // sorted freely.
    const size_t k = size_t(A.Radky[size_t(radek)].TA_ID);
    if (k >= tk->AZ_Indikace.size()) return;
    // A copy, so the calls below work with fixed values whatever they do to the takt.
    const AZ_Indikace_Rec I = tk->AZ_Indikace[k];
    const float dX = std::fabs(I.AZ_X2 - I.AZ_X1), dY = std::fabs(I.AZ_Y2 - I.AZ_Y1), dZ = std::fabs(I.AZ_Z2 - I.AZ_Z1);

    // The target is the middle of the box, counted from its first edge: 100 to 140 gives 100 + 40
    // / 2 = 120.
    PreletNaBod(int32_t(zaokrouhli(I.AZ_X1 + (long double)dX / 2)), int32_t(zaokrouhli(I.AZ_Y1 + (long double)dY / 2)),
                int32_t(zaokrouhli(I.AZ_Z1 + (long double)dZ / 2)), 80,
                zoomPreletuAZ(Nastaveni.Typ_Zobrazeni, vm->Offset1, dX));

    // All the clearing stands before the writes to `Ovladani_2`, so whatever it resets cannot undo
    // the new measurement.
    NulujRezimPohyb();
    NulujRezimAmplituda();
    NulujRezimPlynulyZoom();
    NulujRezimSkokovyZoom();
    NulujMereniX();
    NulujMereniY();
    NulujMereniZ();
    NulujMereniPoloha();
    NulujMereniVakl();
    nastavKurzorKriz(false);

    auto& o = Ovladani_2;
    o.Mereni_X = true, o.Mereni_SX1 = I.AZ_X1, o.Mereni_SX2 = I.AZ_X2;
    o.Mereni_Y = true, o.Mereni_SY1 = I.AZ_Y1, o.Mereni_SY2 = I.AZ_Y2;
    o.Mereni_Z = true, o.Mereni_SZ1 = I.AZ_Z1, o.Mereni_SZ2 = I.AZ_Z2;

    std::vector<Mereni_Max_P_Rec> seznam;
    // The stated count is limited by the number of points held: 12 stated over 10 held reads 10.
    const size_t n = std::min<size_t>(I.AZ_N_Amp, I.AZ_P_Amp.size());
    for (size_t i = 0; i < n; ++i) {
        const AZ_P_Amp_Rec& b = I.AZ_P_Amp[i];
        seznam.push_back({b.AZ_CB, b.AZ_AX, b.AZ_AY, b.AZ_AZ});
    }
    ZapniMereniAmpSeznamem(seznam, I.AZ_Amp);

    if (Nastaveni.Panely[11] && rucniZamerovaniExistuje()) {
        auto& K = Komponenty_Plocha;
        if (QTabWidget* s = K.PL_PControl_NeGL_HL)
            for (int i = 0; i < std::min(2, s->count()); ++i)
                if (s->widget(i) && s->widget(i)->objectName() == QStringLiteral("aqRucniZamerovani"))
                    s->setCurrentIndex(i);
        // The values of `Osa` serve directly as numbers of the tool buttons, so a change of that
        // enum would switch the wrong ones.
        for (Osa s : {Osa::X, Osa::Y, Osa::Z}) {
            ZapisVzdalenost(s);
            NastavTlacitkoNastroje(int(s), true);
        }
        ZapisBodAmplitudy();
        NastavTlacitkoNastroje(3, true);
    }
    AktivujPohled();
}

// Another number, or a closed panel, changes nothing, not even the stored command.
void NavazTlacitkoUlozeniAZ(int prikaz) {
    auto& A = Komponenty_AutomatickeZamerovani;
    if (!automatickeZamerovaniExistuje() || prikaz < 52 || prikaz > 55) return;
    A.PrikazUlozit = prikaz;
    nesePrikaz(A.Ulozit, prikaz, g_ulozit);
}
