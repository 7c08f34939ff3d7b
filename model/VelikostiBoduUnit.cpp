/*
 * Fits the shown takt to the zoom in force. Its point sizes are refilled from a table by
 * amplitude, then the marker sizes are set, and last spoctiPohyb() recounts its moves. Without a
 * shown takt nothing changes, the marker sizes included.
 */
#include "VelikostiBoduUnit.h"

#include <algorithm>
#include <cmath>

#include "CteNastaveniUnit.h"
#include "GeneraceBodu.h"
#include "PocitejDataUnit.h"
#include "TypyUnit.h"
#include "numeric.h"

void spoctiVelikostiBodu(VM_Rec& vm) {
    Window_Data_Rec& w = vm.Offset1;
    const long double z = (long double)w.ZoomH * 100;
    const int c = w.Channel_Show;
    Peak_Channels_rec* tk = nullptr;
    if (vm.Offset8 && vm.Offset8->Data && c >= 0 && size_t(c) < vm.Offset8->Peak_Channels.size())
        tk = &vm.Offset8->Peak_Channels[size_t(c)];
    if (!tk) return;
    // A takt under recomputation is left alone: its arrays may be resized meanwhile (the
    // run clears Spoctena_Data of its takts before it touches them).
    const bool hotovo = tk->Spoctena_Data;
    if (tk->Ma_Data && hotovo && Nastaveni.Zavislost_Na_Zoomu <= 2) {
        std::array<float, kLevels> tab{};
        for (size_t a = 0; a < size_t(kLevels); ++a) tab[a] = velikostBodu(uint8_t(a), w.ZoomH, 0);
        const size_t n = std::min({size_t(tk->Suma_chanel_All), tk->RE_Amplitude.size(), tk->VE_Bodu.size()});
        // An amplitude above 100 takes the size of level 100, so 180 reads tab[100].
        for (size_t i = 0; i < n; ++i) tk->VE_Bodu[i] = tab[std::min<size_t>(tk->RE_Amplitude[i], 100)];
        zmenaBodu();
    }
    // At ZoomH 1 z is 100: mode 1 gives 100 * 0.1 / 2 = 5 and 10, the same as mode 0, and mode 2
    // gives 7.5 and 14.75.
    switch (Nastaveni.Zavislost_Na_Zoomu) {
        case 0: Velikost_Znacky = 5, Velikost_Krize = 10; break;
        case 1: Velikost_Znacky = float(z * 0.1L / 2), Velikost_Krize = float(z * 0.2L / 2); break;
        case 2: Velikost_Znacky = float((z * 0.145L + 0.5L) / 2), Velikost_Krize = float((z * 0.29L + 0.5L) / 2); break;
        default: break;
    }
    if (hotovo) spoctiPohyb(*tk, w.ZoomH, true);
}
