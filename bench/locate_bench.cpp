// Automatic locating on one takt of 5 million points over a weld-sized volume
// (1000 x 100 x 50 mm): 10 % of the points at or above the start level, in about 2,000
// clusters and as scattered single points. Beside it the floor: a plain pass that reads
// every point's position and amplitude. A run keeps its working memory for the next, so
// the runs measured are those of a user locating takt after takt.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>

#include "CteVMUnit.h"
#include "FreeAZamerUnit.h"

namespace {

constexpr uint32_t kBodu = 5'000'000;

const Peak_Channels_rec& takt() {
    static Peak_Channels_rec tk = [] {
        Peak_Channels_rec t;
        t.Suma_chanel_All = kBodu;
        t.RE_Position.resize(kBodu);
        t.RE_Amplitude.resize(kBodu);
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> ux(0, 1000), uy(0, 100), uz(0, 50), u01(0, 1);
        std::normal_distribution<double> n01(0, 1);
        // Cluster centres on a 20 x 20 x 6.25 mm lattice (50 x 5 x 8 = 2,000), far enough
        // apart for the default neighbour distances (5, 6, 2 mm) to keep them separate.
        std::vector<Position> stredy;
        for (int ix = 0; ix < 50; ++ix)
            for (int iy = 0; iy < 5; ++iy)
                for (int iz = 0; iz < 8; ++iz) stredy.push_back({10 + 20.0 * ix, 10 + 20.0 * iy, 3 + 6.25 * iz});
        const auto odchylka = [&](double sigma) { return std::clamp(n01(rng), -3.0, 3.0) * sigma; };
        for (uint32_t i = 0; i < kBodu; ++i) {
            const double v = u01(rng);
            if (v < 0.0999) {  // cluster points at or above the start level
                const Position& s = stredy[rng() % stredy.size()];
                t.RE_Position[i] = {s.X + odchylka(1.5), s.Y + odchylka(1.5), s.Z + odchylka(0.5)};
                t.RE_Amplitude[i] = uint8_t(50 + rng() % 51);
            } else if (v < 0.1) {  // scattered strong single points (500)
                t.RE_Position[i] = {ux(rng), uy(rng), uz(rng)};
                t.RE_Amplitude[i] = uint8_t(50 + rng() % 51);
            } else {  // noise below the start level
                t.RE_Position[i] = {ux(rng), uy(rng), uz(rng)};
                t.RE_Amplitude[i] = uint8_t(1 + rng() % 49);
            }
        }
        t.aMinX = -5, t.aMaxX = 1005, t.aMinY = -5, t.aMaxY = 105, t.aMinZ = -5, t.aMaxZ = 55;
        return t;
    }();
    return tk;
}

ParametryAZ parametry() {
    ParametryAZ p;
    p.startUroven = 50;
    p.hlasitOd = 60;
    p.cX = 5, p.cY = 6, p.cZ = 2;  // the settings' defaults
    return p;
}

void podlaha(const Peak_Channels_rec& tk) {
    double s = 0;
    uint64_t a = 0;
    for (uint32_t i = 0; i < kBodu; ++i) {
        const Position& q = tk.RE_Position[i];
        s += q.X + q.Y + q.Z;
        a += tk.RE_Amplitude[i];
    }
    benchmark::DoNotOptimize(s);
    benchmark::DoNotOptimize(a);
}

// Each measurement starts warm: the floor after one pass, the locating after two runs
// (the first ones fault in the pages of the memory it then keeps, some 40 ms more on
// the first run on a virtual machine).
void BM_Podlaha(benchmark::State& st) {
    const Peak_Channels_rec& tk = takt();
    podlaha(tk);
    for (auto _ : st) podlaha(tk);
}

// Milliseconds of f().
template <typename F>
double ms(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Beside the time of a run, the floor measured in the same benchmark (five passes
// before the runs and five after, so that a slower or faster spell of the machine
// weighs on both) and the run's multiple of it.
void BM_Zamereni(benchmark::State& st) {
    Peak_Channels_rec tk = takt();
    size_t n = 0;
    for (int i = 0; i < 2; ++i) ZamerTakt(tk, 45, parametry());
    podlaha(tk);
    double podlahy = 0, behy = 0;
    for (int i = 0; i < 5; ++i) podlahy += ms([&] { podlaha(tk); });
    for (auto _ : st) {
        behy += ms([&] { ZamerTakt(tk, 45, parametry()); });
        n = tk.AZ_Indikace.size();
    }
    for (int i = 0; i < 5; ++i) podlahy += ms([&] { podlaha(tk); });
    st.counters["indikace"] = double(n);
    st.counters["podlaha_ms"] = podlahy / 10;
    st.counters["nasobek_podlahy"] = (behy / double(st.iterations())) / (podlahy / 10);
}

}  // namespace

BENCHMARK(BM_Podlaha)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Zamereni)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Podlaha)->Unit(benchmark::kMillisecond)->Iterations(5)->Name("BM_Podlaha_again");
