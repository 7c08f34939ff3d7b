/*
 * Computes on the data set and view state handed in by the caller, with no widgets and no state of
 * its own. It writes corrections into takts, groups amplitude levels into the rows of four grids,
 * and carries a row's size back to the levels it stands for. The size array is indexed directly by
 * level, so entry 0 is not used.
 */
#include "KorekceTaktuUnit.h"

#include <QLocale>
#include <algorithm>
#include <cmath>


QString chybaVelikostiBodu(const QString& text) {
    return QStringLiteral("Hodnota „%1“ není velikost bodu v rozsahu 0 až 50.").arg(text);
}

std::vector<int> zapisDoTaktu(VM_Rec& vm, bool vsechny, const std::function<void(Peak_Channels_rec&)>& zapis) {
    std::vector<int> zapsane;
    if (!vm.Offset8) return zapsane;
    auto& takty = vm.Offset8->Peak_Channels;
    const int n = std::min<int>(vm.Offset4.VM_Num_Channels, int(takty.size()));
    auto jeden = [&](int i) {
        // A takt without data is neither changed nor reported. The range test also rejects a
        // negative Channel_Show when only the shown takt is wanted.
        if (i < 0 || i >= int(takty.size()) || !takty[size_t(i)].Ma_Data) return;
        zapis(takty[size_t(i)]);
        zapsane.push_back(i);
    };
    if (vsechny)
        for (int i = 0; i < n; ++i) jeden(i);
    else
        jeden(vm.Offset1.Channel_Show);
    return zapsane;
}

// In the default rounding mode a tie goes to the even digit: 0.25 gives 2.5, then 2, then 0.2.
double naJednoMisto(double v) { return std::nearbyint(v * 10.0) / 10.0; }

std::array<std::vector<RadekVelikosti>, 4> radkyVelikosti(int coZobraz, const Window_Data_Rec& w,
                                                          const std::array<float, 101>& vel) {
    std::array<std::vector<RadekVelikosti>, 4> g;
    if (coZobraz == 1) {
        // Each grid takes 25 levels: level 25 gives 24 / 25 = 0, level 26 gives 1 and level 100
        // gives 3.
        for (int L = 1; L <= 100; ++L) g[size_t((L - 1) / 25)].push_back({double(L), vel[size_t(L)], {L}});
        return g;
    }
    if (coZobraz != 2 && coZobraz != 3) return g;
    const bool dB = coZobraz == 2;
    const int n = dB ? w.N_Pole_dB : w.N_Pole_Dn;
    const auto& hodnoty = dB ? w.A_Pole_dB : w.A_Pole_Dn;
    const auto& pocty = dB ? w.N_Pole_Am_dB : w.N_Pole_Am_Dn;
    const auto& urovne = dB ? w.A_Pole_Am_dB : w.A_Pole_Am_Dn;
    for (int j = 0; j < n; ++j) {
        // A table shorter than its count ends the rows: nothing past it is read.
        if (size_t(j) >= hodnoty.size() || size_t(j) >= pocty.size() || size_t(j) >= urovne.size()) break;
        RadekVelikosti r;
        r.typ = hodnoty[size_t(j)];
        const size_t k = std::min<size_t>(pocty[size_t(j)], urovne[size_t(j)].size());
        for (size_t i = 0; i < k; ++i) r.urovne.push_back(urovne[size_t(j)][i]);
        // The first level supplies the size shown for the whole row, so it must be a valid index
        // into vel; otherwise the row is dropped.
        if (r.urovne.empty() || r.urovne.front() < 1 || r.urovne.front() > 100) continue;
        r.velikost = vel[size_t(r.urovne.front())];
        // Rows 0 to 25 go to the first grid, which thus holds 26; the next two hold 25 each. The
        // index counts dropped rows too.
        const size_t t = j <= 25 ? 0 : j <= 50 ? 1 : j <= 75 ? 2 : 3;
        g[t].push_back(std::move(r));
    }
    return g;
}

int sirkaPaneluVelikosti(int coZobraz, const Window_Data_Rec& w) {
    if (coZobraz != 2 && coZobraz != 3) return 410;
    const int n = coZobraz == 2 ? w.N_Pole_dB : w.N_Pole_Dn;
    // For example, 49 rows give 210, 50 give 310 and 75 give 410.
    return n <= 49 ? 210 : n <= 74 ? 310 : 410;
}

void nastavVelikostRadku(const RadekVelikosti& r, float v, std::array<float, 101>& vel) {
    for (int L : r.urovne)
        if (L >= 1 && L <= 100) vel[size_t(L)] = v;
}
