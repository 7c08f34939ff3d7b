// The indication list of a MICROPLUS I takt: building the row table of a takt of two
// million peaks, and the texts of one screenful of rows at a place deep in the list (what
// a scroll repaints). The floor is the plain number-to-text of the same cells.
#include <benchmark/benchmark.h>

#include "parameters/CteniMPLogika.h"

namespace {

constexpr int kPeaks = 2000000;
constexpr int kScreen = 40;  // rows a repaint asks for

const Peak_Channels_MP1_rec& takt() {
    static const Peak_Channels_MP1_rec p = [] {
        Peak_Channels_MP1_rec r;
        for (int i = 0; i < kPeaks; ++i) {
            const int c = 1 + i % 100;
            PeakEntry_MP1_Rec e;
            e.Amplitude = uint8_t(c);
            e.axial_qp = i;
            e.circ_posnDB = -i;
            e.depth = uint16_t(i);
            r.Amplitude[size_t(c)].PeakEntry.push_back(e);
            ++r.Amplitude[size_t(c)].Suma_Amplitude;
        }
        r.Suma_Chanel = kPeaks;
        return r;
    }();
    return p;
}

void BM_IndicationRowsBuild(benchmark::State& s) {
    const Peak_Channels_MP1_rec& p = takt();
    for (auto _ : s) {
        mpview::IndicationRows r(&p);
        benchmark::DoNotOptimize(r.rowCount());
    }
}
BENCHMARK(BM_IndicationRowsBuild);

void BM_IndicationScreenTexts(benchmark::State& s) {
    const mpview::IndicationRows r(&takt());
    int64_t start = 1234567;
    for (auto _ : s) {
        for (int64_t row = start; row < start + kScreen; ++row)
            for (int c = 0; c < 6; ++c) benchmark::DoNotOptimize(r.cell(row, c));
        start = (start + 104729) % (r.rowCount() - kScreen);
    }
    s.SetItemsProcessed(s.iterations() * kScreen * 6);
}
BENCHMARK(BM_IndicationScreenTexts);

// Floor: the same number of cells turned into text with no row lookup.
void BM_FloorScreenNumbers(benchmark::State& s) {
    const Peak_Channels_MP1_rec& p = takt();
    const auto& list = p.Amplitude[50].PeakEntry;
    size_t start = 1234;
    for (auto _ : s) {
        for (size_t k = start; k < start + kScreen; ++k) {
            const PeakEntry_MP1_Rec& e = list[k];
            benchmark::DoNotOptimize(QString::number(k + 1) + QLatin1Char('.'));
            benchmark::DoNotOptimize(QString::number(e.Amplitude));
            benchmark::DoNotOptimize(QString::number(e.Level));
            benchmark::DoNotOptimize(QString::number(e.axial_qp));
            benchmark::DoNotOptimize(QString::number(e.circ_posnDB));
            benchmark::DoNotOptimize(QString::number(e.depth));
        }
        start = (start + 1009) % (list.size() - kScreen);
    }
    s.SetItemsProcessed(s.iterations() * kScreen * 6);
}
BENCHMARK(BM_FloorScreenNumbers);

}  // namespace
