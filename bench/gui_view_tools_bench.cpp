// The point searches that run on every mouse move over the scan view: the status-row
// readout (one box of +-2 mm) and the amplitude tool (a box widened by 50 mm a step), on a
// takt of 2 million points filed into the recomputation's tiles. The floor, measured in the
// same run, is a plain pass over the same tile lists that the status-row search reads.
#include <benchmark/benchmark.h>

#include <random>

#include "model/PocitejDataUnit.h"
#include "viewtools/NastrojeUnit.h"

namespace {

constexpr uint32_t kBodu = 2'000'000;

struct Data {
    Peak_Channels_rec tk;
    Window_Data_Rec w;
    std::vector<std::pair<float, float>> kurzory;  // C-window pixels
};

const Data& data() {
    static const Data d = [] {
        Data q;
        std::mt19937 g(7);
        std::uniform_real_distribution<double> X(0, 2000), Y(0, 400), Z(0, 80);
        std::uniform_int_distribution<int> A(1, 100);
        q.tk.Ma_Data = q.tk.Spoctena_Data = true;
        q.tk.RE_Position.resize(kBodu);
        q.tk.RE_Amplitude.resize(kBodu);
        q.tk.VE_Bodu.assign(kBodu, 2.0f);
        for (uint32_t i = 0; i < kBodu; ++i) {
            q.tk.RE_Position[i] = {X(g), Y(g), Z(g)};
            q.tk.RE_Amplitude[i] = uint8_t(A(g));
        }
        q.tk.Suma_chanel_All = kBodu;
        ZarazovacOblasti z(q.tk);
        for (uint32_t i = 0; i < kBodu; ++i) z.zarad(i);
        q.w.Viewport = {{{1000, 400}, {1000, 200}, {200, 400}}};
        q.w.MINX = 500, q.w.MAXX = 1500, q.w.MINY = 0, q.w.MAXY = 400, q.w.MINZ = 0, q.w.MAXZ = 80;
        q.w.MINAMPLITUDA = 1;
        std::uniform_real_distribution<float> px(53, 1053), py(23, 423);
        for (int i = 0; i < 256; ++i) q.kurzory.push_back({px(g), py(g)});
        return q;
    }();
    return d;
}

// One search per iteration at the next cursor of the list.
template <typename Hledani>
void hledej(benchmark::State& s, Hledani f) {
    const Data& d = data();
    size_t k = 0;
    for (auto _ : s) {
        const auto& c = d.kurzory[k++ % d.kurzory.size()];
        benchmark::DoNotOptimize(f(d, *kurzorVOkne(1, d.w, c.first, c.second)));
    }
}

void BM_StatusRowSearch(benchmark::State& s) {
    hledej(s, [](const Data& d, const KurzorVOkne& k) { return HledejBodStavu(d.tk, d.w, k); });
}
BENCHMARK(BM_StatusRowSearch);

void BM_AmplitudeToolSearch(benchmark::State& s) {
    hledej(s, [](const Data& d, const KurzorVOkne& k) { return HledejBodAmplitudy(d.tk, d.w, k); });
}
BENCHMARK(BM_AmplitudeToolSearch);

// Floor: the same walk as a plain loop (levels, the tiles whose box meets the +-2 mm box,
// every listed point read and compared), without the candidate rule.
void BM_FloorTileBoxesPerLevel(benchmark::State& s) {
    hledej(s, [](const Data& d, const KurzorVOkne& k) {
        const float x = float(k.a), y = float(k.b);
        uint64_t n = 0;
        for (int A = 1; A <= 100; ++A)
            for (const Oblasti_Rec& o : d.tk.Oblasti) {
                if (!(x - 2 <= o.O_MAXX && o.O_MINX <= x + 2 && y - 2 <= o.O_MAXY && o.O_MINY <= y + 2)) continue;
                for (uint32_t i : o.N_Data[size_t(A)]) {
                    const Position& p = d.tk.RE_Position[i];
                    n += (p.X >= x - 2 && p.X <= x + 2 && p.Y >= y - 2 && p.Y <= y + 2);
                }
            }
        return n;
    });
}
BENCHMARK(BM_FloorTileBoxesPerLevel);

}  // namespace
