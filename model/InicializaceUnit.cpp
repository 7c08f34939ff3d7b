/*
 * Brings the program's global records to their starting state and derives the lookup data that
 * depends on settings and levels. The start-up routine clears the records, sets defaults, lets the
 * files in the program folder replace them, and only then builds the drawing colours and the
 * conversion tables between level, dB and Dn. Other units can hook in their own data resets and be
 * told when the tables were rebuilt. The tables must be built again whenever the levels change,
 * since lookups by dB read them and not the levels.
 */
#include "InicializaceUnit.h"

#include <vector>

#include "CteGDUnit.h"
#include "CteMP1Unit.h"
#include "CteMP2Unit.h"
#include "CtePD2XmlUnit.h"
#include "CtePDUnit.h"
#include "CteVDUnit.h"
#include "CteVMUnit.h"
#include "GeneraceBodu.h"
#include "OtevritSouborUnit.h"
#include "SouboryUnit.h"

namespace {
// A static inside the function is built at its first use, so a unit may register from its own
// static initializer whatever the order in which units are initialized.
std::vector<std::function<void()>>& resetyDat() {
    static std::vector<std::function<void()>> r;
    return r;
}
}  // namespace

// Entries stay for the rest of the run and are called without a test for empty, so a reset must be
// callable and whatever it captures must live as long.
void registerNulujDataSouboru(std::function<void()> reset) { resetyDat().push_back(std::move(reset)); }

namespace {
std::vector<std::function<void()>>& poZmeneUrovni() {
    static std::vector<std::function<void()>> r;
    return r;
}
}  // namespace

void registerZmenaUrovni(std::function<void()> f) { poZmeneUrovni().push_back(std::move(f)); }

void NulujJmenaSouboru() {
    SPUB_PROG = SPUB_PROG_Rec{};
    SPUB_OBEC = SPUB_OBEC_Rec{};
    SOUB_MP = SOUB_MP_Rec{};
    SOUB_VM = SOUB_VM_Rec{};
    SOUB_PD = SOUB_PD_Rec{};
    SOUB_VP = SOUB_VP_Rec{};
    SOUB_GD = SOUB_GD_Rec{};
    SOUB_GD_ED = SOUB_GD_ED_Rec{};
    SOUB_VD = SOUB_VD_Rec{};
    SOUB_VD_ED = SOUB_VD_ED_Rec{};
    SOUB_SU = SOUB_SU_Rec{};
}

void NulujDataSouboru() {
    VM_Data.clear();
    PMP1_Data.clear();
    DMP1_Data.clear();
    PMP_Data.clear();
    DMP_Data.clear();
    PPD1_Data.clear();
    DPD1_Data.clear();
    PVP1_Data.clear();
    DVP1_Data.clear();
    PVP2_Data.clear();
    PGD_Data.clear();
    PVD_Data.clear();
    // Records of readers added later register their own reset.
    for (const auto& reset : resetyDat()) reset();
}

void NulujOvladani() {
    Ovladani_1 = Promene_Ovladani_1_Rec{};
    Ovladani_2 = Promene_Ovladani_2_Rec{};
    Ovladani_2_Rezerva = 0;
    Velikost_Znacky = 0;
    Velikost_Krize = 0;
}

void NulujStavVM() {
    Stav_VM.Pocet_VM = 0;
    Stav_VM.Aktualni_VM = 0;
    Stav_VM.Obnovit = false;
    NulujPozadavky();
    Stav_VM.Pohyb = false;
}

std::array<float, 3> barvaNaRGB(uint32_t barva) {
    // The lowest byte is red: 0xFF8000 gives red 0, green 128/255 (about 0.502) and blue 1.
    auto c = [&](int shift) { return float((long double)((barva >> shift) & 0xFF) / 255.0L); };
    return {c(0), c(8), c(16)};
}

// Fills one array from two sources: places 0 to 8 hold the settings' colours, and level k sits at
// 9 + k, so level 100 is at 109. Both Nastaveni and Urovne must be in place before the call.
void PrevedBarvy() {
    for (int k = 0; k < 9; ++k) Barvy_GL[k] = barvaNaRGB(Nastaveni.Barvy[k]);
    // Level 0 (points of amplitude 0) has no colour of its own: it takes level 1's.
    Barvy_GL[9] = barvaNaRGB(Urovne.Barva[0]);
    for (int k = 1; k <= 100; ++k) Barvy_GL[9 + k] = barvaNaRGB(Urovne.Barva[k - 1]);
    // Level colours are part of the drawn point layer, so it has to be drawn anew.
    zmenaBodu();
}

// Rebuilds the tables from nothing, so a repeated call doesn't pile up entries. Groups stand in
// the order their value first appears, and levels within a group ascend; urovenProDB relies on
// both.
void VytvorPrevody() {
    Promene_Prevody_Rec& p = Prevody;
    p = Promene_Prevody_Rec{};
    for (int i = 1; i <= 100; ++i) {
        const float d = Urovne.dB[i - 1];
        const float n = Urovne.Dn[i - 1];
        const uint8_t lvl = uint8_t(i);

        // Amplitude entries: one per level.
        bool found = false;
        for (size_t e = 0; e < p.A_Am.size(); ++e)
            if (p.A_Am[e] == lvl) {
                p.P_Am_dB[e].push_back(d);
                p.P_Am_Dn[e].push_back(n);
                ++p.N_Am_dB[e];
                ++p.N_Am_Dn[e];
                found = true;
            }
        if (!found) {
            p.A_Am.push_back(lvl);
            p.P_Am_dB.push_back({d});
            p.P_Am_Dn.push_back({n});
            p.N_Am_dB.push_back(1);
            p.N_Am_Dn.push_back(1);
            ++p.N_Am;
        }

        // dB groups by exact equality of the 32-bit values.
        found = false;
        // Levels 40 and 41 with the same dB share one group holding {40, 41} and a count of 2; the
        // slightest difference in value opens a new group.
        for (size_t g = 0; g < p.A_dB.size(); ++g)
            if (p.A_dB[g] == d) {
                p.P_dB_Am[g].push_back(lvl);
                p.P_dB_Dn[g].push_back(n);
                ++p.N_dB_Am[g];
                ++p.N_dB_Dn[g];
                found = true;
            }
        if (!found) {
            p.A_dB.push_back(d);
            p.P_dB_Am.push_back({lvl});
            p.P_dB_Dn.push_back({n});
            p.N_dB_Am.push_back(1);
            p.N_dB_Dn.push_back(1);
            ++p.N_dB;
        }

        // Dn groups, the same way.
        found = false;
        for (size_t g = 0; g < p.A_Dn.size(); ++g)
            if (p.A_Dn[g] == n) {
                p.P_Dn_Am[g].push_back(lvl);
                p.P_Dn_dB[g].push_back(d);
                ++p.N_Dn_Am[g];
                ++p.N_Dn_dB[g];
                found = true;
            }
        if (!found) {
            p.A_Dn.push_back(n);
            p.P_Dn_Am.push_back({lvl});
            p.P_Dn_dB.push_back({d});
            p.N_Dn_Am.push_back(1);
            p.N_Dn_dB.push_back(1);
            ++p.N_Dn;
        }
    }
    // Called last, so that listeners find all three tables complete.
    for (const auto& f : poZmeneUrovni())
        if (f) f();
}

// Finds the lowest level of the group that fits dB: an exact key first, then a neighbouring pair
// around it, then the nearest key. Returns 1 when there are no groups to search.
int urovenProDB(const Promene_Prevody_Rec& p, float dB) {
    const size_t n = p.A_dB.size();
    if (n == 0 || p.P_dB_Am.size() < n) return 1;
    auto prvni = [&](size_t g) { return p.P_dB_Am[g].empty() ? 1 : int(p.P_dB_Am[g].front()); };
    for (size_t g = 0; g < n; ++g)
        if (p.A_dB[g] == dB) return prvni(g);
    for (size_t g = 0; g + 1 < n; ++g) {
        const float a = p.A_dB[g], b = p.A_dB[g + 1];
        // Between two keys the lower dB wins, whichever way the table runs: with neighbours -6.5
        // and -5.5, asking for -6.0 gives the first level of the -6.5 group.
        if ((a < dB && dB < b) || (b < dB && dB < a)) return prvni(a < b ? g : g + 1);
    }
    // Outside every pair: the group whose key is nearest.
    size_t best = 0;
    // The strict comparison leaves a tie with the earlier group.
    for (size_t g = 1; g < n; ++g)
        if (std::abs(p.A_dB[g] - dB) < std::abs(p.A_dB[best] - dB)) best = g;
    return prvni(best);
}

void InicializujProgram(const QString& programFolder, uint16_t screenW, uint16_t screenH) {
    NulujJmenaSouboru();
    NulujDataSouboru();
    NulujOvladani();

    SPUB_PROG.CeleCestaProgram = programFolder;

    // Start from the defaults, so that a missing or short file leaves sound values.
    nastavRozliseniObrazovky(screenW, screenH);
    Nastaveni = vychoziNastaveni();
    Urovne = vychoziUrovne();
    nulujHlavickuZaznamu(Hlavicka_Zaznamu);
    bool maNastaveni = false;
    if (!programFolder.isEmpty()) {
        maNastaveni = CteNastaveni();
        CteUrovne();
        CteLoginApp();
    }

    PrevedBarvy();
    VytvorPrevody();
    // Needs the tables built just above. An empty program folder also ends here, since no file was
    // read.
    if (!maNastaveni) {
        // Without a settings file the locating levels follow the levels in force.
        Nastaveni.Zamerovani_Hodnoty[1] = urovenProDB(Prevody, 0.0f);
        Nastaveni.AZ_Urovne = {urovenProDB(Prevody, -6.0f), urovenProDB(Prevody, 0.0f)};
    }
    NulujStavVM();
    VytvorVM();
}
