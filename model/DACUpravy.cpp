/*
 * Edits the list of DAC curve points by copying it, changing the copy and writing it back whole.
 * Reading goes through body, which cuts the list to the stated count, and writing through nastav,
 * so entries past that count vanish at the first edit. Only the working curve RE_DAC is written by
 * the two functions that take a whole takt; they may switch ZapnutaDAC on but never off.
 */
#include "DACUpravy.h"

#include <algorithm>
#include <cmath>

#include "ParametryOprava.h"
#include "errors.h"

namespace dac {

// NaN fails both comparisons and so lands on the lower limit.
double omezVzdalenost(double v) {
    if (v > 1000) return 1000;
    return v >= 0 ? v : 0;
}

double omezZesileni(double v) {
    if (v > 100) return 100;
    return v >= -100 ? v : -100;
}

namespace {

// The points the curve holds; NON_Point is trusted no further than the list.
std::vector<DAC_Data_Point_Rec> body(const Dac_Data_Rec& d) {
    if (!d.DAC_Data || d.NON_Point <= 0) return {};
    const size_t n = std::min(size_t(d.NON_Point), d.DR_DAC_Data.size());
    return {d.DR_DAC_Data.begin(), d.DR_DAC_Data.begin() + std::ptrdiff_t(n)};
}

// Sets flag, count and list together so they cannot disagree; an empty list clears the flag.
void nastav(Dac_Data_Rec& d, std::vector<DAC_Data_Point_Rec> b) {
    d.DAC_Data = !b.empty();
    d.NON_Point = int32_t(b.size());
    d.DR_DAC_Data = std::move(b);
}

}  // namespace

int pridejBod(Dac_Data_Rec& d, int vybrany) {
    std::vector<DAC_Data_Point_Rec> b = body(d);
    if (b.empty()) {
        nastav(d, {DAC_Data_Point_Rec{}});
        return 0;
    }
    // With three points, a selection of 7 becomes 2 and the new point gets index 3; -1 becomes 0
    // and gives index 1.
    const int v = std::clamp(vybrany, 0, int(b.size()) - 1);
    b.insert(b.begin() + v + 1, DAC_Data_Point_Rec{});
    nastav(d, std::move(b));
    return v + 1;
}

int odeberBod(Dac_Data_Rec& d, int vybrany) {
    std::vector<DAC_Data_Point_Rec> b = body(d);
    if (b.empty()) {
        nastav(d, {});
        return 0;
    }
    const int v = std::clamp(vybrany, 0, int(b.size()) - 1);
    b.erase(b.begin() + v);
    const int n = int(b.size());
    nastav(d, std::move(b));
    if (n == 0) return 0;
    // Of three points, removing index 2 leaves n = 2 and selects 1; removing index 0 keeps 0.
    return v < n ? v : v - 1;
}

void obnovOriginal(Peak_Channels_rec& t) {
    nastav(t.RE_DAC, {});
    if (t.OR_DAC.NON_Point != 0) {
        // A negative count is raised to 0 before the unsigned cast, which would otherwise make it
        // huge.
        const size_t n = std::min(size_t(std::max(t.OR_DAC.NON_Point, 0)), t.OR_DAC.DR_DAC_Data.size());
        std::vector<DAC_Data_Point_Rec> b(t.OR_DAC.DR_DAC_Data.begin(),
                                          t.OR_DAC.DR_DAC_Data.begin() + std::ptrdiff_t(n));
        if (!b.empty()) t.ZapnutaDAC = true;
        nastav(t.RE_DAC, std::move(b));
    }
}

void provedZRadku(Peak_Channels_rec& t, const std::vector<std::array<QString, 2>>& radky) {
    // Rows collect in a local list, so a throw midway leaves the takt untouched.
    std::vector<DAC_Data_Point_Rec> b;
    for (size_t i = 0; i < radky.size(); ++i) {
        DAC_Data_Point_Rec p;
        for (size_t s = 0; s < 2; ++s) {
            const auto v = parametry::ctiCislo(radky[i][s]);
            // The 1.0e30 bound keeps the narrowing to float finite.
            if (!v || !std::isfinite(*v) || std::fabs(*v) > 1.0e30)
                throw RefusedError(QStringLiteral("Bod %1: „%2“ není číslo. Křivka DAC nebyla změněna.")
                                       .arg(i + 1)
                                       .arg(radky[i][s]));
            (s == 0 ? p.Hloubka : p.Gain) = float(*v);
        }
        b.push_back(p);
    }
    // The depth look-up of the recomputation walks the curve in rising order.
    std::stable_sort(b.begin(), b.end(),
                     [](const DAC_Data_Point_Rec& a, const DAC_Data_Point_Rec& c) { return a.Hloubka < c.Hloubka; });
    if (!b.empty()) t.ZapnutaDAC = true;
    nastav(t.RE_DAC, std::move(b));
}

}  // namespace dac
