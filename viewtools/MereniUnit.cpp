/*
 * Runs the mouse measurements in the view: distances between two lines on an axis, the amplitude
 * of a found point, and shifts or half-spans between two points. A click routine switches a tool
 * on, move handlers update it and press handlers fix its values. The results and mode flags live
 * in Ovladani_2, and the handlers read the cursor from Poloha_Mysi, which must be current before
 * they are called. The amplitude tool also changes a point's size in the takt's arrays, so it must
 * restore that size before it lets go of the point or its takt.
 */
#include "MereniUnit.h"

#include <QCursor>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>

#include "InfoPanelyUnit.h"
#include "RucniZamerovaniUnit.h"
#include "SluzbyUlozeniUnit.h"
#include "mainwindow/PlochaUnit.h"
#include "model/CteNastaveniUnit.h"
#include "model/GeneraceBodu.h"

namespace {

// Mirrors whether this unit's cross cursor is on Qt's override stack.
bool g_kriz = false;
// The takt the amplitude tool works in (its found point and candidate list index that
// takt's arrays), -1 when none; and whether a point has been taken since switch-on.
int g_taktAmp = -1;
bool g_bodVzat = false;

int typ() { return Nastaveni.Typ_Zobrazeni; }
const Window_Data_Rec& pohled() { return aktualniVM().Offset1; }

// Null when there is no data set, no Offset8 or no such takt; a negative index is rejected before
// the cast.
Peak_Channels_rec* takt(int c) {
    if (VM_Data.empty()) return nullptr;
    VM_Rec& vm = aktualniVM();
    if (!vm.Offset8 || c < 0 || size_t(c) >= vm.Offset8->Peak_Channels.size()) return nullptr;
    return &vm.Offset8->Peak_Channels[size_t(c)];
}
Peak_Channels_rec* zobrazenyTakt() { return VM_Data.empty() ? nullptr : takt(aktualniVM().Offset1.Channel_Show); }

// ---- distance tools

struct Vzdalenost {
    // The members are references into Ovladani_2, so writing through a local Vzdalenost changes
    // the shared tool state. w1 and w2 mean that the first and second line still wait to be fixed.
    bool &on, &w1, &w2;
    float &s1, &s2;
};
Vzdalenost vzdalenost(Osa osa) {
    auto& o = Ovladani_2;
    switch (osa) {
        case Osa::X: return {o.Mereni_X, o.Mereni_X1, o.Mereni_X2, o.Mereni_SX1, o.Mereni_SX2};
        case Osa::Y: return {o.Mereni_Y, o.Mereni_Y1, o.Mereni_Y2, o.Mereni_SY1, o.Mereni_SY2};
        default: return {o.Mereni_Z, o.Mereni_Z1, o.Mereni_Z2, o.Mereni_SZ1, o.Mereni_SZ2};
    }
}

void nulujVzdalenost(Osa osa) {
    switch (osa) {
        case Osa::X: NulujMereniX(); break;
        case Osa::Y: NulujMereniY(); break;
        default: NulujMereniZ(); break;
    }
}

bool dataPritomna();

void prepniVzdalenost(Osa osa) {
    // The commands stay enabled after a close; without shown data they do nothing.
    if (!dataPritomna()) return;
    Vzdalenost v = vzdalenost(osa);
    const int tl = int(osa);
    if (v.on) {
        NastavTlacitkoNastroje(tl, false);
        NulujVsechnyRezimy();
        nulujVzdalenost(osa);
        nastavKurzorKriz(false);
    } else {
        NastavTlacitkoNastroje(tl, true);
        NulujVsechnyRezimy();
        nulujVzdalenost(osa);
        const Window_Data_Rec& w = pohled();
        // The start lines lie just inside the view: at the right edge for X, below the top
        // for Y and Z.
        const float start = osa == Osa::X   ? float((long double)w.MAXX - 0.5L)
                            : osa == Osa::Y ? float((long double)w.MINY + 0.5L)
                                            : float((long double)w.MINZ + 0.5L);
        v.on = v.w1 = v.w2 = true;
        v.s1 = v.s2 = start;
        nastavKurzorKriz(true);
    }
    ZapisVzdalenost(osa);
    AktivujPohled();
}

void krokVzdalenosti(Osa osa, bool stisk) {
    if (VM_Data.empty()) return;
    Vzdalenost v = vzdalenost(osa);
    // Both lines fixed: the tool stays on and later events leave the result alone.
    if (!v.w1 && !v.w2) return;
    const auto c = souradniceNaOse(typ(), pohled(), Poloha_Mysi.Mys_X, Poloha_Mysi.Mys_Y, osa);
    // Without a coordinate on this axis the step is dropped, so a press there fixes nothing.
    if (!c) return;
    const float x = float(*c);
    if (v.w1) {
        v.s1 = x;
        if (stisk)
            v.w1 = false;
        else
            v.s2 = x;
    } else {
        v.s2 = x;
        if (stisk) {
            v.w2 = false;
            nastavKurzorKriz(false);
        }
    }
    ZapisVzdalenost(osa);
}

// ---- amplitude tool

// The found point gets its own size back, in the takt it was found in; never while that
// takt's arrays are being rebuilt.
void vratVelikost() {
    // A reset of the whole tool state (closing the data set) has let the point go already.
    if (!g_bodVzat || !Ovladani_2.Mereni_Amp) {
        g_bodVzat = false;
        return;
    }
    // Cleared before the checks, so a point is given back at most once even when its takt has no
    // usable arrays now.
    g_bodVzat = false;
    Peak_Channels_rec* tk = takt(g_taktAmp);
    const uint32_t i = Ovladani_2.Mereni_Amp_C_Bod;
    // The saved index is checked again because the array may have another length than when the
    // point was taken.
    if (tk && tk->Spoctena_Data && i < tk->VE_Bodu.size()) {
        const float zvetsena = tk->VE_Bodu[i];
        tk->VE_Bodu[i] = Ovladani_2.Mereni_Amp_V_Bod;
        // The array already holds the restored size here; the third argument hands over the size
        // it had before.
        zmenaVelikostiBodu(*tk, i, zvetsena);
    }
}

// Forgets the takt and the taken point, so vratVelikost has to run before it; afterwards the
// enlarged point could no longer be found.
void nulujProAmplitudu() {
    NulujVsechnyRezimy();
    NulujMereniAmp();
    NulujMereniPoloha();
    NulujMereniVakl();
    g_taktAmp = -1;
    g_bodVzat = false;
}

bool dataPritomna() {
    if (VM_Data.empty()) return false;
    const VM_Rec& vm = aktualniVM();
    return vm.Offset8 && vm.Offset8->Data && vm.Offset1.Channel_Show >= 0;
}

// ---- position tools

struct Poloha {
    // References and pointers into Ovladani_2: a Poloha passed by value still writes the shared
    // state.
    bool &on, &w1, &w2;
    std::array<float*, 3> p1, p2;
};

// Takes the same two-press course as krokVzdalenosti, but stores all three coordinates of a point
// instead of one value on the axis.
void krokPolohy(Poloha p, Osa osa, bool stisk) {
    if (!p.w1 && !p.w2) return;
    const auto b = bodNaOse(typ(), pohled(), Poloha_Mysi.Mys_X, Poloha_Mysi.Mys_Y, osa);
    if (!b) return;
    if (p.w1) {
        for (size_t i = 0; i < 3; ++i) *p.p1[i] = (*b)[i];
        if (stisk)
            p.w1 = false;
        else
            for (size_t i = 0; i < 3; ++i) *p.p2[i] = (*b)[i];
    } else {
        for (size_t i = 0; i < 3; ++i) *p.p2[i] = (*b)[i];
        if (stisk) {
            p.w2 = false;
            nastavKurzorKriz(false);
        }
    }
}

Poloha polohaX() {
    auto& o = Ovladani_2;
    return {o.Mereni_Poloha_X, o.Mereni_Poloha_X1, o.Mereni_Poloha_X2,
            {&o.Mereni_Poloha_SX1, &o.Mereni_Poloha_SY1, &o.Mereni_Poloha_SZ1},
            {&o.Mereni_Poloha_SX2, &o.Mereni_Poloha_SY2, &o.Mereni_Poloha_SZ2}};
}
// Only the mode flags differ from polohaX; both tools share the same two points, so a step of one
// overwrites the points of the other.
Poloha polohaY() {
    Poloha p = polohaX();
    auto& o = Ovladani_2;
    return {o.Mereni_Poloha_Y, o.Mereni_Poloha_Y1, o.Mereni_Poloha_Y2, p.p1, p.p2};
}
Poloha vakl() {
    auto& o = Ovladani_2;
    return {o.Mereni_Vakl, o.Mereni_Vakl1, o.Mereni_Vakl2,
            {&o.Mereni_Vakl_SX1, &o.Mereni_Vakl_SY1, &o.Mereni_Vakl_SZ1},
            {&o.Mereni_Vakl_SX2, &o.Mereni_Vakl_SY2, &o.Mereni_Vakl_SZ2}};
}

void zapniPolohu(Poloha p) {
    if (VM_Data.empty()) return;
    const Window_Data_Rec& w = pohled();
    p.on = p.w1 = p.w2 = true;
    const std::array<float, 3> start = {w.MAXX, w.MINY, w.MINZ};
    // Both points begin equal, at (MAXX, MINY, MINZ), so they differ only after the first point is
    // fixed and the cursor moves on.
    for (size_t i = 0; i < 3; ++i) *p.p1[i] = *p.p2[i] = start[i];
    nastavKurzorKriz(true);
}

// The displayed fast axis as the half-span tool measures it; none for another value.
std::optional<Osa> osaVakl() {
    if (VM_Data.empty()) return std::nullopt;
    switch (aktualniVM().Offset4.Fast_axes_zobraz) {
        case 0: return Osa::X;
        case 1: return Osa::Y;
        default: return std::nullopt;
    }
}

// A step of a position or half-span tool, then its result into the panel's edit.
void krokAZapis(Poloha p, Osa osa, bool stisk, const std::function<void(const QString&)>& kam, QString (*text)()) {
    if (VM_Data.empty()) return;
    krokPolohy(p, osa, stisk);
    // An unset output skips the text only; the points have been updated already.
    if (kam) kam(text());
}

}  // namespace

// ---------------------------------------------------------------- cursor

void nastavKurzorKriz(bool kriz) {
    // Qt keeps override cursors on a stack. Ignoring a repeated request keeps one push for one
    // pop; two pushes and one restore would leave the cross on the screen.
    if (kriz == g_kriz) return;
    g_kriz = kriz;
    if (kriz)
        QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
    else
        QGuiApplication::restoreOverrideCursor();
}

bool kurzorJeKriz() { return g_kriz; }

// ---------------------------------------------------------------- distance tools

void MereniXClick() { prepniVzdalenost(Osa::X); }
void MereniYClick() { prepniVzdalenost(Osa::Y); }
void MereniZClick() { prepniVzdalenost(Osa::Z); }
void MereniXMouseMove() { krokVzdalenosti(Osa::X, false); }
void MereniXMouseDown() { krokVzdalenosti(Osa::X, true); }
void MereniYMouseMove() { krokVzdalenosti(Osa::Y, false); }
void MereniYMouseDown() { krokVzdalenosti(Osa::Y, true); }
void MereniZMouseMove() { krokVzdalenosti(Osa::Z, false); }
void MereniZMouseDown() { krokVzdalenosti(Osa::Z, true); }

// ---------------------------------------------------------------- amplitude tool

int taktBoduAmplitudy() { return g_bodVzat ? g_taktAmp : -1; }

void VezmiBodAmplitudy(uint32_t i, bool zvetsit) {
    Peak_Channels_rec* tk = zobrazenyTakt();
    // A refused point returns before vratVelikost, so the previously taken point stays taken and
    // enlarged.
    if (!tk || !tk->Spoctena_Data || i >= tk->RE_Position.size() || i >= tk->RE_Amplitude.size()) return;
    auto& o = Ovladani_2;
    // Must come before the size is read below. If the same point is found again, its enlarged size
    // would otherwise be saved as its own: with 50 percent, 2 becomes 3, then 4.5, growing with
    // each mouse move.
    vratVelikost();
    o.Mereni_Amp_C_Bod = i;
    o.Mereni_Amp_V_Bod = i < tk->VE_Bodu.size() ? tk->VE_Bodu[i] : 0.0f;
    o.Mereni_Amp_A = tk->RE_Amplitude[i];
    const Position& p = tk->RE_Position[i];
    o.Mereni_Amp_X = float(p.X);
    o.Mereni_Amp_Y = float(p.Y);
    o.Mereni_Amp_Z = float(p.Z);
    if (zvetsit && Nastaveni.Zamerovani[0] && i < tk->VE_Bodu.size()) {
        // The setting is a percentage added to the point's own size: 50 and size 2 give (0.5 + 1)
        // * 2 = 3.
        tk->VE_Bodu[i] = float(((long double)Nastaveni.Zamerovani_Hodnoty[0] / 100 + 1) * o.Mereni_Amp_V_Bod);
        zmenaVelikostiBodu(*tk, i, o.Mereni_Amp_V_Bod);
    }
    // Recorded only now, because vratVelikost above still needed the takt of the previous point.
    g_taktAmp = pohled().Channel_Show;
    g_bodVzat = true;
    ZapisBodAmplitudy();
}

void MereniAmpClick() {
    auto& o = Ovladani_2;
    // Switching off is allowed without data; only switching on requires it.
    if (!o.Mereni_Amp && !dataPritomna()) return;
    if (o.Mereni_Amp) {
        UkonciMereniAmp();
        AktivujPohled();
        return;
    }
    NastavTlacitkoNastroje(3, true);
    // Gives the size back while the takt and index are still known; the reset on the next line
    // wipes them.
    vratVelikost();
    nulujProAmplitudu();
    o.Mereni_Amp = true;
    // The list mode needs its setting and all three distance tools on, as their flags stand after
    // the reset above. Otherwise the tool searches the points directly.
    if (Nastaveni.Zamerovani[1] && o.Mereni_X && o.Mereni_Y && o.Mereni_Z)
        o.Mereni_Amp_Max = true;
    else
        o.Mereni_Amp_Vse = true;
    // The reset left -1 here, so the takt is bound again before a point is looked for.
    g_taktAmp = pohled().Channel_Show;
    nastavKurzorKriz(false);
    if (Peak_Channels_rec* tk = zobrazenyTakt(); tk && tk->Ma_Data) {
        const Window_Data_Rec& w = pohled();
        if (o.Mereni_Amp_Max) {
            SestavSeznamMaxima(*tk, w.MINAMPLITUDA, boxVzdalenosti(o), o);
            // Taking the first listed point at once gives a result before the mouse moves.
            if (o.Mereni_Max_N_Bod > 0) VezmiBodAmplitudy(o.Mereni_Max_P.front().Mereni_Amp_C_Bod);
        } else {
            // Without the list, the box spans the view's whole range on each axis, and the point
            // found in it is loaded as the starting one.
            BoxHledani cely;
            for (Osa s : {Osa::X, Osa::Y, Osa::Z}) {
                cely.lo[size_t(s)] = minOsy(w, s);
                cely.hi[size_t(s)] = maxOsy(w, s);
            }
            if (const auto i = PrvniBodVBoxu(*tk, w.MINAMPLITUDA, cely)) VezmiBodAmplitudy(*i);
        }
    }
    // Searching again: no frozen point to store.
    ObnovPrikazyUlozeniNastroju();
    AktivujPohled();
}

void UkonciMereniAmp() {
    NastavTlacitkoNastroje(3, false);
    vratVelikost();
    nulujProAmplitudu();
    nastavKurzorKriz(false);
    // Written after the reset, so the output reflects the cleared state and not the last point.
    ZapisBodAmplitudy();
    ObnovPrikazyUlozeniNastroju();
}

void ZapniMereniAmpSeznamem(const std::vector<Mereni_Max_P_Rec>& seznam, uint8_t uroven) {
    if (VM_Data.empty()) return;
    auto& o = Ovladani_2;
    // Comes before NulujMereniAmp and before the takt changes, since the old point must be
    // restored in the takt it was taken from.
    vratVelikost();
    NulujMereniAmp();
    g_bodVzat = false;
    o.Mereni_Amp = o.Mereni_Amp_Max = true;
    // The count below is 16 bits wide, so the list is cut to 65535 entries; a count of 70000 would
    // wrap to 4464 and disagree with the list.
    o.Mereni_Max_P.assign(seznam.begin(), seznam.begin() + std::min<size_t>(seznam.size(), 0xFFFF));
    o.Mereni_Max_N_Bod = uint16_t(o.Mereni_Max_P.size());
    o.Mereni_Max_A = uroven;
    g_taktAmp = pohled().Channel_Show;
    NastavTlacitkoNastroje(3, true);
    // The located point is loaded at its present size; it is enlarged only once the
    // tool itself finds it under the cursor.
    if (!o.Mereni_Max_P.empty()) VezmiBodAmplitudy(o.Mereni_Max_P.front().Mereni_Amp_C_Bod, false);
    ObnovPrikazyUlozeniNastroju();
}

void MereniAmpPriZmeneTaktu() {
    if (!Ovladani_2.Mereni_Amp || VM_Data.empty()) return;
    // By now the view shows the new takt, yet the size is restored correctly because vratVelikost
    // goes by g_taktAmp and not by Channel_Show.
    if (g_taktAmp != pohled().Channel_Show) UkonciMereniAmp();
}

void MereniAmpMouseMove() {
    if (VM_Data.empty()) return;
    const auto& o = Ovladani_2;
    const Window_Data_Rec& w = pohled();
    // A point belongs to its takt: the tool never searches another takt's arrays.
    if (g_taktAmp < 0) g_taktAmp = w.Channel_Show;
    if (g_taktAmp != w.Channel_Show) return;
    const auto k = kurzorVOkne(typ(), w, Poloha_Mysi.Mys_X, Poloha_Mysi.Mys_Y);
    Peak_Channels_rec* tk = zobrazenyTakt();
    if (!k || !tk) return;
    // Stays empty when neither search mode is on, which is the frozen state after a press, and
    // when nothing is found; in both cases the last point is kept.
    std::optional<uint32_t> i;
    if (o.Mereni_Amp_Vse)
        i = HledejBodAmplitudy(*tk, w, *k);
    else if (o.Mereni_Amp_Max && tk->Spoctena_Data)
        i = HledejVSeznamu(o, k->okno.vodorovna, k->okno.svisla, float(k->a), float(k->b));
    if (i) VezmiBodAmplitudy(*i);
}

void MereniAmpMouseDown() {
    if (VM_Data.empty()) return;
    auto& o = Ovladani_2;
    // Stops the search but leaves Mereni_Amp on, so the point stays taken and enlarged until the
    // tool is ended or restarted.
    o.Mereni_Amp_Vse = o.Mereni_Amp_Max = false;
    ObnovPrikazyUlozeniNastroju();
}

// ---------------------------------------------------------------- position tools

void ZapniMereniPolohaX() { zapniPolohu(polohaX()); }
void ZapniMereniPolohaY() { zapniPolohu(polohaY()); }
void ZapniMereniVakl() { zapniPolohu(vakl()); }

QString textMereniPolohaX() { return textPosunu(Ovladani_2.Mereni_Poloha_SX1, Ovladani_2.Mereni_Poloha_SX2); }
QString textMereniPolohaY() { return textPosunu(Ovladani_2.Mereni_Poloha_SY1, Ovladani_2.Mereni_Poloha_SY2); }
QString textMereniVakl() {
    const auto& o = Ovladani_2;
    const auto osa = osaVakl();
    // Only the Y axis is told apart here; with no valid axis the text falls back to the X
    // coordinates.
    if (osa == Osa::Y) return textPoloviny(o.Mereni_Vakl_SY1, o.Mereni_Vakl_SY2);
    return textPoloviny(o.Mereni_Vakl_SX1, o.Mereni_Vakl_SX2);
}

void MereniPolohaXMouseMove() { krokAZapis(polohaX(), Osa::X, false, VystupyPoloh.PosunX, textMereniPolohaX); }
void MereniPolohaXMouseDown() { krokAZapis(polohaX(), Osa::X, true, VystupyPoloh.PosunX, textMereniPolohaX); }
void MereniPolohaYMouseMove() { krokAZapis(polohaY(), Osa::Y, false, VystupyPoloh.PosunY, textMereniPolohaY); }
void MereniPolohaYMouseDown() { krokAZapis(polohaY(), Osa::Y, true, VystupyPoloh.PosunY, textMereniPolohaY); }
void MereniVaklMouseMove() {
    // The axis is read anew at each event, and with another axis value the event is ignored.
    if (const auto osa = osaVakl()) krokAZapis(vakl(), *osa, false, VystupyPoloh.Vakl, textMereniVakl);
}
void MereniVaklMouseDown() {
    if (const auto osa = osaVakl()) krokAZapis(vakl(), *osa, true, VystupyPoloh.Vakl, textMereniVakl);
}
