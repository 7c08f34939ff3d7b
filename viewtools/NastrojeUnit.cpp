/*
 * Turns a cursor position into millimetres, finds the scan points near it and words the result for
 * the readouts. A cursor is first mapped through the window that holds it, the mapped values shape
 * a search box, and the box searches share one walk over the tiles of a takt. They hand back
 * indices into that takt's point arrays, so an index has meaning only together with the takt it
 * came from. The resets write the shared Ovladani_2, while the searches work on the state or takt
 * they are given. HledejVSeznamu reads the candidate list left in that state, so the list has to
 * be filled before it is called.
 */
#include "NastrojeUnit.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

#include "model/number_format.h"
#include "model/numeric.h"

// ---------------------------------------------------------------- resets

namespace {
// Works through references so that one body serves three axes; the five arguments must all belong
// to the same tool, or a reset would clear half of another one.
void nulujVzdalenost(bool& on, bool& w1, bool& w2, float& s1, float& s2) {
    on = w1 = w2 = false;
    s1 = s2 = 0;
}
}  // namespace

void NulujMereniX() {
    auto& o = Ovladani_2;
    nulujVzdalenost(o.Mereni_X, o.Mereni_X1, o.Mereni_X2, o.Mereni_SX1, o.Mereni_SX2);
}

void NulujMereniY() {
    auto& o = Ovladani_2;
    nulujVzdalenost(o.Mereni_Y, o.Mereni_Y1, o.Mereni_Y2, o.Mereni_SY1, o.Mereni_SY2);
}

void NulujMereniZ() {
    auto& o = Ovladani_2;
    nulujVzdalenost(o.Mereni_Z, o.Mereni_Z1, o.Mereni_Z2, o.Mereni_SZ1, o.Mereni_SZ2);
}

void NulujMereniAmp() {
    auto& o = Ovladani_2;
    o.Mereni_Amp = o.Mereni_Amp_Vse = o.Mereni_Amp_Max = false;
    o.Mereni_Amp_C_Bod = 0;
    o.Mereni_Amp_V_Bod = 0;
    o.Mereni_Amp_A = 0;
    o.Mereni_Amp_X = o.Mereni_Amp_Y = o.Mereni_Amp_Z = 0;
    o.Mereni_Max_A = 0;
    // The count and the list are cleared together because HledejVSeznamu uses the smaller of the
    // two; a stale count alone would describe entries that are gone.
    o.Mereni_Max_N_Bod = 0;
    o.Mereni_Max_P.clear();
}

// The SZ pair has no separate X and Y variant, so the two position tools are reset as one;
// clearing just one tool would disturb the other's Z values.
void NulujMereniPoloha() {
    auto& o = Ovladani_2;
    o.Mereni_Poloha_X = o.Mereni_Poloha_Y = false;
    o.Mereni_Poloha_X1 = o.Mereni_Poloha_X2 = o.Mereni_Poloha_Y1 = o.Mereni_Poloha_Y2 = false;
    o.Mereni_Poloha_SX1 = o.Mereni_Poloha_SX2 = o.Mereni_Poloha_SY1 = o.Mereni_Poloha_SY2 = 0;
    o.Mereni_Poloha_SZ1 = o.Mereni_Poloha_SZ2 = 0;
}

void NulujMereniVakl() {
    auto& o = Ovladani_2;
    o.Mereni_Vakl = o.Mereni_Vakl1 = o.Mereni_Vakl2 = false;
    o.Mereni_Vakl_SX1 = o.Mereni_Vakl_SX2 = o.Mereni_Vakl_SY1 = o.Mereni_Vakl_SY2 = 0;
    o.Mereni_Vakl_SZ1 = o.Mereni_Vakl_SZ2 = 0;
}

// ---------------------------------------------------------------- waiting

bool cekaNastroj(Nastroj n, const Promene_Ovladani_2_Rec& o) {
    // Being on is not enough to wait: at least one of the two point flags must still be set. With
    // Mereni_X true and both X1 and X2 false the tool stays on but takes no further point. For the
    // amplitude tool its two mode flags play that part.
    switch (n) {
        case Nastroj::X: return o.Mereni_X && (o.Mereni_X1 || o.Mereni_X2);
        case Nastroj::Y: return o.Mereni_Y && (o.Mereni_Y1 || o.Mereni_Y2);
        case Nastroj::Z: return o.Mereni_Z && (o.Mereni_Z1 || o.Mereni_Z2);
        case Nastroj::Amp: return o.Mereni_Amp && (o.Mereni_Amp_Vse || o.Mereni_Amp_Max);
        case Nastroj::PolohaX: return o.Mereni_Poloha_X && (o.Mereni_Poloha_X1 || o.Mereni_Poloha_X2);
        case Nastroj::PolohaY: return o.Mereni_Poloha_Y && (o.Mereni_Poloha_Y1 || o.Mereni_Poloha_Y2);
        case Nastroj::Vakl: return o.Mereni_Vakl && (o.Mereni_Vakl1 || o.Mereni_Vakl2);
    }
    return false;
}

bool cekaNejakyNastroj(const Promene_Ovladani_2_Rec& o) {
    // The bound and the cast rely on Nastroj running from 0 to 6 without gaps; a new tool needs a
    // higher bound here and its own case in cekaNastroj.
    for (int i = 0; i < 7; ++i)
        if (cekaNastroj(Nastroj(i), o)) return true;
    return false;
}

// ---------------------------------------------------------------- hit test and mapping

bool oknoUkazujeOsu(const OknoPohledu& ok, Osa osa) { return ok.vodorovna == osa || ok.svisla == osa; }

std::optional<long double> souradniceNaOse(int typ, const Window_Data_Rec& w, float x, float y, Osa osa) {
    for (const auto& ok : oknaRozlozeni(typ, w)) {
        // A window that holds the cursor but does not show the axis is passed over and the loop
        // goes on, so the result may still come from a later window.
        if (!oknoUkazujeOsu(ok, osa) || !ok.obsahuje(x, y)) continue;
        return ok.vodorovna == osa ? naVodorovnou(ok, w, x) : naSvislou(ok, w, y);
    }
    return std::nullopt;
}

std::optional<std::array<float, 3>> bodNaOse(int typ, const Window_Data_Rec& w, float x, float y, Osa osa) {
    for (const auto& ok : oknaRozlozeni(typ, w)) {
        if (!oknoUkazujeOsu(ok, osa) || !ok.obsahuje(x, y)) continue;
        std::array<float, 3> p{};
        // The slots are addressed by axis, not by screen direction, so the result is in X, Y, Z
        // order whichever window was hit. A third axis viewed from 100 to 300 gives 200.
        p[size_t(ok.vodorovna)] = float(naVodorovnou(ok, w, x));
        p[size_t(ok.svisla)] = float(naSvislou(ok, w, y));
        const long double mn = minOsy(w, ok.treti), mx = maxOsy(w, ok.treti);
        p[size_t(ok.treti)] = float(mn + std::fabs(mx - mn) / 2);
        return p;
    }
    return std::nullopt;
}

// Unlike the two functions above it asks for no particular axis: whichever window lies under the
// cursor decides which two axes the caller gets.
std::optional<KurzorVOkne> kurzorVOkne(int typ, const Window_Data_Rec& w, float x, float y) {
    const auto ok = oknoPodKurzorem(typ, w, x, y);
    if (!ok) return std::nullopt;
    return KurzorVOkne{*ok, naVodorovnou(*ok, w, x), naSvislou(*ok, w, y)};
}

// ---------------------------------------------------------------- searches

namespace {

double slozka(const Position& p, Osa o) { return o == Osa::X ? p.X : o == Osa::Y ? p.Y : p.Z; }

// Touching edges count as overlap, to agree with the inclusive test in bodVBoxu: a tile ending at
// 50 is still walked for a box starting at 50, otherwise its points on that edge would be lost.
bool boxPrekryvaDlazdici(const BoxHledani& b, const Oblasti_Rec& t) {
    return b.lo[0] <= t.O_MAXX && t.O_MINX <= b.hi[0] && b.lo[1] <= t.O_MAXY && t.O_MINY <= b.hi[1] &&
           b.lo[2] <= t.O_MAXZ && t.O_MINZ <= b.hi[2];
}

bool bodVBoxu(const BoxHledani& b, const Position& p) {
    return b.lo[0] <= p.X && p.X <= b.hi[0] && b.lo[1] <= p.Y && p.Y <= b.hi[1] && b.lo[2] <= p.Z && p.Z <= b.hi[2];
}

// Walks the points of levels minAmp..100 inside the box in the order of the searches;
// `f(i, level)` returns false to stop. Every index is checked against the arrays.
template <typename F>
void projdiBody(const Peak_Channels_rec& tk, uint8_t minAmp, const BoxHledani& box, F&& f) {
    if (!tk.Spoctena_Data || !tk.Ma_Data) return;
    // The stored counts may differ from the real array lengths, so the smaller one limits each
    // loop.
    const size_t nt = std::min<size_t>(tk.NON_Oblasti, tk.Oblasti.size());
    const size_t np = std::min(tk.RE_Position.size(), tk.RE_Amplitude.size());
    // The level itself is the index into N_Data and NON_Data, which therefore need entries 0 to
    // 100. A minAmp above 100 leaves the loop empty.
    for (int A = std::max<int>(minAmp, 0); A <= 100; ++A) {
        for (size_t t = 0; t < nt; ++t) {
            const Oblasti_Rec& ob = tk.Oblasti[t];
            if (!boxPrekryvaDlazdici(box, ob)) continue;
            const auto& seznam = ob.N_Data[size_t(A)];
            const size_t n = std::min<size_t>(ob.NON_Data[size_t(A)], seznam.size());
            for (size_t j = 0; j < n; ++j) {
                const uint32_t i = seznam[j];
                // The range check must stand first, since the second half already reads the
                // position.
                if (i >= np || !bodVBoxu(box, tk.RE_Position[i])) continue;
                if (!f(i, uint8_t(A))) return;
            }
        }
    }
}

// Uses the axis value as the index; the tile and point tests read slots 0, 1, 2 as X, Y, Z, so Osa
// has to keep that numbering.
BoxHledani celyPohled(const Window_Data_Rec& w) {
    BoxHledani b;
    for (Osa o : {Osa::X, Osa::Y, Osa::Z}) {
        b.lo[size_t(o)] = minOsy(w, o);
        b.hi[size_t(o)] = maxOsy(w, o);
    }
    return b;
}

}  // namespace

std::optional<uint32_t> HledejNejblizsiBod(const Peak_Channels_rec& tk, uint8_t minAmp, Osa a, Osa b, float ca,
                                           float cb, const BoxHledani& box) {
    // Starting from the box sides lets the first point qualify whenever the target lies inside the
    // box.
    float bestA = std::fabs(box.hi[size_t(a)] - box.lo[size_t(a)]);
    float bestB = std::fabs(box.hi[size_t(b)] - box.lo[size_t(b)]);
    std::optional<uint32_t> kandidat;
    projdiBody(tk, minAmp, box, [&](uint32_t i, uint8_t) {
        const Position& p = tk.RE_Position[i];
        const float da = float(std::fabs(ca - slozka(p, a)));
        const float db = float(std::fabs(cb - slozka(p, b)));
        // Both distances must hold at once: after a candidate at (5, 1), a point at (1, 2) is not
        // taken, one at (4, 1) is. Equal distances go to the later point, which is of the same or
        // a higher level.
        if (da <= bestA && db <= bestB) {
            kandidat = i;
            bestA = da;
            bestB = db;
        }
        return true;
    });
    return kandidat;
}

// Since the walk starts at the lowest level, this is a point of the weakest level present in the
// box, not the strongest.
std::optional<uint32_t> PrvniBodVBoxu(const Peak_Channels_rec& tk, uint8_t minAmp, const BoxHledani& box) {
    std::optional<uint32_t> prvni;
    projdiBody(tk, minAmp, box, [&](uint32_t i, uint8_t) {
        prvni = i;
        return false;
    });
    return prvni;
}

std::optional<uint32_t> HledejBodAmplitudy(const Peak_Channels_rec& tk, const Window_Data_Rec& w,
                                           const KurzorVOkne& k) {
    const Osa a = k.okno.vodorovna, b = k.okno.svisla;
    const float ca = float(k.a), cb = float(k.b);
    const BoxHledani cely = celyPohled(w);
    // A value that is not finite would never satisfy the whole-view test below, and the widening
    // would run through all its rounds.
    for (const float v : cely.lo)
        if (!std::isfinite(v)) return std::nullopt;
    for (const float v : cely.hi)
        if (!std::isfinite(v)) return std::nullopt;
    if (!std::isfinite(ca) || !std::isfinite(cb)) return std::nullopt;
    auto omez = [](long double v, float lo, float hi) -> float { return float(v < lo ? lo : v > hi ? hi : v); };
    // A widening beyond any real view ends the walk (a view range of absurd size).
    for (int64_t krok = 1; krok <= 1000000; ++krok) {
        // Each round starts again from the whole view and narrows just the two window axes; the
        // third keeps its full range. With a view of 0 to 1000 and the cursor at 30, the first
        // round covers 0 to 80, the second 0 to 130.
        BoxHledani box = cely;
        const long double r = 50.0L * krok;
        for (auto [o, c] : {std::pair{a, ca}, std::pair{b, cb}}) {
            const size_t i = size_t(o);
            box.lo[i] = omez(c - r, cely.lo[i], cely.hi[i]);
            box.hi[i] = omez(c + r, cely.lo[i], cely.hi[i]);
        }
        if (const auto i = HledejNejblizsiBod(tk, w.MINAMPLITUDA, a, b, ca, cb, box)) return i;
        const bool cely_a = box.lo[size_t(a)] <= cely.lo[size_t(a)] && box.hi[size_t(a)] >= cely.hi[size_t(a)];
        const bool cely_b = box.lo[size_t(b)] <= cely.lo[size_t(b)] && box.hi[size_t(b)] >= cely.hi[size_t(b)];
        // The whole view has just been searched without a hit, so a wider round could find nothing
        // new.
        if (cely_a && cely_b) break;
    }
    return std::nullopt;
}

std::optional<uint32_t> HledejBodStavu(const Peak_Channels_rec& tk, const Window_Data_Rec& w, const KurzorVOkne& k) {
    const Osa a = k.okno.vodorovna, b = k.okno.svisla;
    const float ca = float(k.a), cb = float(k.b);
    BoxHledani box = celyPohled(w);
    // Without clamping, a point slightly outside the view range can be found too. A cursor at 100
    // searches 98 to 102.
    box.lo[size_t(a)] = ca - 2.0f, box.hi[size_t(a)] = ca + 2.0f;
    box.lo[size_t(b)] = cb - 2.0f, box.hi[size_t(b)] = cb + 2.0f;
    return HledejNejblizsiBod(tk, w.MINAMPLITUDA, a, b, ca, cb, box);
}

BoxHledani boxVzdalenosti(const Promene_Ovladani_2_Rec& o) {
    BoxHledani b;
    const std::array<std::array<float, 2>, 3> konce = {
        {{o.Mereni_SX1, o.Mereni_SX2}, {o.Mereni_SY1, o.Mereni_SY2}, {o.Mereni_SZ1, o.Mereni_SZ2}}};
    for (size_t i = 0; i < 3; ++i) {
        // The ends may have been taken in either order: 120 and 80 give 78 to 122. An axis still
        // at its reset zeros gives -2 to 2, so all three pairs must be set beforehand.
        b.lo[i] = std::min(konce[i][0], konce[i][1]) - 2.0f;
        b.hi[i] = std::max(konce[i][0], konce[i][1]) + 2.0f;
    }
    return b;
}

void SestavSeznamMaxima(const Peak_Channels_rec& tk, uint8_t minAmp, const BoxHledani& box,
                        Promene_Ovladani_2_Rec& o) {
    o.Mereni_Max_P.clear();
    o.Mereni_Max_A = 0;
    o.Mereni_Max_N_Bod = 0;
    projdiBody(tk, minAmp, box, [&](uint32_t i, uint8_t A) {
        const Position& p = tk.RE_Position[i];
        const Mereni_Max_P_Rec r{i, float(p.X), float(p.Y), float(p.Z)};
        // Levels arrive in rising order, so a higher one throws the weaker entries away: two
        // points at 40 followed by one at 55 leave a list of one. Points at level 0 equal the
        // starting maximum and are collected by the other branch.
        if (A > o.Mereni_Max_A) {
            o.Mereni_Max_P.assign(1, r);
            o.Mereni_Max_A = A;
        } else if (A == o.Mereni_Max_A) {
            // The count is a 16-bit field: a list stops growing where it can no longer be counted.
            if (o.Mereni_Max_P.size() < 0xFFFF) o.Mereni_Max_P.push_back(r);
        }
        return true;
    });
    o.Mereni_Max_N_Bod = uint16_t(o.Mereni_Max_P.size());
}

std::optional<uint32_t> HledejVSeznamu(const Promene_Ovladani_2_Rec& o, Osa a, Osa b, float ca, float cb) {
    const size_t n = std::min<size_t>(o.Mereni_Max_N_Bod, o.Mereni_Max_P.size());
    if (n == 0) return std::nullopt;
    auto slozkaZaznamu = [](const Mereni_Max_P_Rec& r, Osa s) {
        return s == Osa::X ? r.Mereni_Amp_X : s == Osa::Y ? r.Mereni_Amp_Y : r.Mereni_Amp_Z;
    };
    // The first entry sets the limits and then meets them itself, so a list with ordinary numbers
    // gives a candidate however far the cursor is.
    float bestA = std::fabs(ca - slozkaZaznamu(o.Mereni_Max_P[0], a));
    float bestB = std::fabs(cb - slozkaZaznamu(o.Mereni_Max_P[0], b));
    std::optional<uint32_t> kandidat;
    for (size_t j = 0; j < n; ++j) {
        const auto& r = o.Mereni_Max_P[j];
        const float da = std::fabs(ca - slozkaZaznamu(r, a)), db = std::fabs(cb - slozkaZaznamu(r, b));
        if (da <= bestA && db <= bestB) {
            // Hands out the point's index in the takt, not its place in the list.
            kandidat = r.Mereni_Amp_C_Bod;
            bestA = da;
            bestB = db;
        }
    }
    return kandidat;
}

// ---------------------------------------------------------------- texts

int64_t zaokrouhli(long double v) { return num::Round<int64_t>(v); }

std::array<QString, 4> textyVzdalenosti(float e1, float e2) {
    // The ends are rounded before they are subtracted, so the distance agrees with the two numbers
    // shown: 10.4 and 20.6 give 10, 21, 11 and a middle of 15.5, shown as 16.
    const int64_t s1 = zaokrouhli(e1), s2 = zaokrouhli(e2);
    // Differences of saturated values stay inside 64 bits through long double.
    const long double d = (long double)s2 - (long double)s1;
    return {QString::number(s1), QString::number(s2), QString::number(zaokrouhli(std::fabs(d))),
            QString::number(zaokrouhli(s1 + d / 2))};
}

std::array<QString, 4> textyVzdalenostiVypnuto() {
    const QString p = QStringLiteral("--");
    return {p, p, p, p};
}

namespace {
// Entry e of A_Am and list e belong together. A matching level with an empty list is skipped and
// the search continues; the 0 at the end cannot be told from a stored 0.
template <typename V>
float prvniHodnota(uint8_t a, const std::vector<std::vector<V>>& seznamy) {
    const auto& P = Prevody;
    for (size_t e = 0; e < P.A_Am.size() && e < seznamy.size(); ++e)
        if (P.A_Am[e] == a && !seznamy[e].empty()) return float(seznamy[e].front());
    return 0;
}
}  // namespace

float dBUrovne(uint8_t a) { return prvniHodnota(a, Prevody.P_Am_dB); }
float DnUrovne(uint8_t a) { return prvniHodnota(a, Prevody.P_Am_Dn); }

QString formatCisla(long double v, int sirka, int mista) { return num::formatF(v, sirka, mista, QLocale()); }

QString textAmplitudy(uint8_t a, uint8_t coZobraz) {
    switch (coZobraz) {
        case 1: return QString::number(a) + QStringLiteral(" %");
        case 2: return formatCisla(dBUrovne(a), 2, 1) + QStringLiteral(" dB");
        case 3: return formatCisla(DnUrovne(a), 2, 1) + QStringLiteral(" mm");
        default: return QString();
    }
}

QString textBezAmplitudy(uint8_t coZobraz) {
    switch (coZobraz) {
        case 1: return QStringLiteral("-- %");
        case 2: return QStringLiteral("-- dB");
        case 3: return QStringLiteral("-- mm");
        // Empty but not null, so an isNull test tells it apart from the null string of
        // textAmplitudy.
        default: return QStringLiteral("");
    }
}

// Here the raw ends are subtracted and then rounded, keeping the sign: 10.4 and 20.6 give 10,
// where textyVzdalenosti shows 11.
QString textPosunu(float s1, float s2) { return QString::number(zaokrouhli((long double)s2 - s1)); }

// Halved before rounding: ends 0 and 5 give 2.5 and so 2, ends 0 and 7 give 3.5 and so 4.
QString textPoloviny(float s1, float s2) { return QString::number(zaokrouhli(((long double)s2 - s1) / 2)); }

int64_t zoomProcenta(float zoomH) { return zaokrouhli((long double)zoomH * 100); }

QString textStavPoloha(const Position& p) {
    return QStringLiteral("Pos: %1, %2, %3 mm")
        .arg(zaokrouhli(p.X))
        .arg(zaokrouhli(p.Y))
        .arg(zaokrouhli(p.Z));
}

QString textStavAmplituda(uint8_t a, uint8_t coZobraz) {
    const QString t = textAmplitudy(a, coZobraz);
    // The null string is passed on before the prefix is added; joined to it, it would become a
    // visible text without a value.
    return t.isNull() ? QString() : QStringLiteral("Amp: ") + t;
}

// Channels count from 0, so channel 0 reads "Ch: 1". Widening before the addition keeps the
// largest 32-bit value from overflowing.
QString textStavTakt(int32_t channelShow) { return QStringLiteral("Ch: ") + QString::number(int64_t(channelShow) + 1); }

// The order of the tests is the priority: without data the result is 55 whatever the other two
// say, and amplituda matters once both data and vysledky hold.
int prikazUlozeni(bool data, bool vysledky, bool amplituda) {
    if (!data) return 55;
    if (!vysledky) return 54;
    return amplituda ? 52 : 53;
}
