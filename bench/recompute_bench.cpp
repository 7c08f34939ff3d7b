// Recomputation of a large synthetic scan (20 million peaks in four takts): positions,
// amplitudes with DAC, point sizes and tiles on all cores, beside a plain pass that reads
// the same inputs and writes the same outputs, and the memory floor of such a pass.
// Curved-surface takts and the thinning are measured on their own.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "CteNastaveniUnit.h"
#include "CteVMUnit.h"
#include "PocitejDataUnit.h"
#include "SouboryUnit.h"
#include "TypyUnit.h"

namespace {

constexpr int kTakty = 4;
constexpr uint32_t kBodyNaTakt = 5'000'000;

void nastaveni() {
    for (int j = 1; j <= 100; ++j) Urovne.dB[size_t(j - 1)] = float(20 * std::log10((long double)j / 100));
    Nastaveni.Zavislost_Na_Zoomu = 1;
    for (size_t a = 0; a <= 100; ++a) Nastaveni.Velikost_Bodu[a] = 1 + float(a) / 50;
    Nastaveni.Zoom_Bodu = 100;
    Nastaveni.Redukce = {true, true};
    Nastaveni.Redukce_Hodnoty = {1, 20, 20, 20000};
}

// A raster scan of 1000 x 500 mm, depth 5 .. 80 mm, MICROPLUS II, meander, with a
// three-point DAC curve switched on.
VM_Rec& scan(uint8_t surface) {
    static bool hotovo = false;
    static uint8_t povrch = 0;
    if (hotovo && povrch == surface) return aktualniVM();
    if (!hotovo) {
        nastaveni();
        VM_Data.clear();
        Stav_VM.Pocet_VM = 0;
        VytvorVM();
        VM_Rec& vm = aktualniVM();
        vm.Offset0.Type_File = 1;
        vm.Offset1.ZoomH = 0.5f;
        VM_Header_Rec& h = vm.Offset4;
        h.Data = true;
        h.VM_Num_Channels = kTakty;
        h.VM_Channels_Data_Block.resize(kTakty);
        h.Scale_X = h.Scale_Y = 1;
        h.Meandr = true;
        h.Scan_bidirect = true;
        h.Direct = 1;
        h.Axial_Raster_Length = 1000;
        h.Radius_X = 800;
        h.Radius_Y = 800;
        vm.Offset8->Peak_Channels.resize(kTakty);
        SOUB_MP.MP_Version = 2;
        std::mt19937 rng(1);
        for (int k = 0; k < kTakty; ++k) {
            auto& b = h.VM_Channels_Data_Block[size_t(k)];
            b.Angle = 45;
            b.Material_velocity = 5920;
            b.Digi_freq = 100;
            b.Probe_dilay = 1.5f;
            b.Offset_X = 12;
            b.Probe_direction = uint8_t(1 + k % 4);
            auto& tk = vm.Offset8->Peak_Channels[size_t(k)];
            tk.Ma_Data = true;
            tk.Suma_chanel_All = kBodyNaTakt;
            tk.OR_Position.resize(kBodyNaTakt);
            tk.OR_Amplitude.resize(kBodyNaTakt);
            tk.Step.resize(kBodyNaTakt);
            tk.N_Step.resize(kBodyNaTakt);
            for (uint32_t i = 0; i < kBodyNaTakt; ++i) {
                const uint32_t radek = i / 10000;  // 500 lines of 10000 peaks
                tk.OR_Position[i] = Position{double(i % 10000) / 10, double(radek), double(500 + rng() % 2500)};
                tk.OR_Amplitude[i] = uint8_t(rng() % 101);
                tk.Step[i] = uint8_t(radek % 2);
                tk.N_Step[i] = uint16_t(radek);
            }
            tk.ZapnutaDAC = true;
            tk.OR_DAC.DAC_Data = true;
            tk.OR_DAC.DR_DAC_Data = {{10, 4}, {50, 9}, {110, 15}};
            tk.OR_DAC.NON_Point = 3;
            tk.RE_DAC = tk.OR_DAC;
            tk.Difference_gain = 2;
        }
        hotovo = true;
    }
    for (auto& b : aktualniVM().Offset4.VM_Channels_Data_Block) b.Probe_surface = surface;
    povrch = surface;
    return aktualniVM();
}

void prepocet(benchmark::State& state, uint8_t surface, bool upravenaDac = false) {
    VM_Rec& vm = scan(surface);
    // An edited curve makes every peak look up both curves at its depth.
    for (auto& tk : vm.Offset8->Peak_Channels) {
        tk.RE_DAC = tk.OR_DAC;
        if (upravenaDac)
            for (auto& p : tk.RE_DAC.DR_DAC_Data) p.Gain += 2;
    }
    const PocitejFlags f{true, true, true, true};
    const bool redukce = Nastaveni.Redukce[0];
    Nastaveni.Redukce[0] = false;  // the thinning is measured on its own
    for (auto _ : state) {
        ProblemyVypoctu pr;
        SpoctiPocatekSkenu(vm.Offset4, *vm.Offset8);
        for (int k = 0; k < kTakty; ++k) pripravTakt(vm.Offset8->Peak_Channels[size_t(k)], f);
        for (int k = 0; k < kTakty; ++k) pocitejTakt(vm, k, f, 2, vm.Offset1.ZoomH, pr);
        benchmark::DoNotOptimize(vm.Offset8->Peak_Channels[0].Oblasti.data());
    }
    Nastaveni.Redukce[0] = redukce;
    state.SetItemsProcessed(int64_t(state.iterations()) * kTakty * kBodyNaTakt);
    state.counters["tiles"] = double(vm.Offset8->Peak_Channels[0].NON_Oblasti);
}

void BM_Recompute_Flat(benchmark::State& state) { prepocet(state, 1); }
void BM_Recompute_Flat_EditedDac(benchmark::State& state) { prepocet(state, 1, true); }
void BM_Recompute_Outer(benchmark::State& state) { prepocet(state, 2); }
void BM_Recompute_Inner(benchmark::State& state) { prepocet(state, 3); }

// The floor: the same inputs read, the same outputs written (positions, levels,
// sizes, one list entry per peak), with the least arithmetic that does so.
void BM_PlainPass(benchmark::State& state) {
    VM_Rec& vm = scan(1);
    const PocitejFlags f{true, true, true, true};
    std::array<float, 101> velikost{};
    for (size_t a = 0; a <= 100; ++a) velikost[a] = Nastaveni.Velikost_Bodu[a] / 2;
    for (auto _ : state) {
        for (int k = 0; k < kTakty; ++k) pripravTakt(vm.Offset8->Peak_Channels[size_t(k)], f);
        for (int k = 0; k < kTakty; ++k) {
            auto& tk = vm.Offset8->Peak_Channels[size_t(k)];
            const auto& b = vm.Offset4.VM_Channels_Data_Block[size_t(k)];
            tk.Oblasti.resize(1);
            Oblasti_Rec& o = tk.Oblasti[0];
            for (uint32_t i = 0; i < tk.Suma_chanel_All; ++i) {
                const Position& p = tk.OR_Position[i];
                tk.RE_Position[i] = Position{p.X + b.Offset_X + tk.Step[i], p.Y + tk.N_Step[i], p.Z / b.Digi_freq};
                const uint8_t a = tk.OR_Amplitude[i];
                tk.RE_Amplitude[i] = a;
                tk.VE_Bodu[i] = velikost[a];
                ++o.NON_Data[a];
                o.N_Data[a].push_back(i);
            }
        }
        benchmark::DoNotOptimize(vm.Offset8->Peak_Channels[0].RE_Position.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kTakty * kBodyNaTakt);
}

// The memory floor: the same inputs read and the same outputs written (positions,
// levels, sizes, one list entry per peak into a list sized beforehand), one add per
// value, no allocation, one core. The recomputation is measured against this.
void BM_MemoryFloor(benchmark::State& state) {
    VM_Rec& vm = scan(1);
    const PocitejFlags f{true, true, true, true};
    for (int k = 0; k < kTakty; ++k) pripravTakt(vm.Offset8->Peak_Channels[size_t(k)], f);
    std::vector<std::vector<uint32_t>> seznam(kTakty, std::vector<uint32_t>(kBodyNaTakt));
    for (auto _ : state) {
        for (int k = 0; k < kTakty; ++k) {
            auto& tk = vm.Offset8->Peak_Channels[size_t(k)];
            const Position* in = tk.OR_Position.data();
            const uint8_t* amp = tk.OR_Amplitude.data();
            const uint8_t* step = tk.Step.data();
            const uint16_t* nStep = tk.N_Step.data();
            Position* out = tk.RE_Position.data();
            uint8_t* outAmp = tk.RE_Amplitude.data();
            float* vel = tk.VE_Bodu.data();
            uint32_t* s = seznam[size_t(k)].data();
            for (uint32_t i = 0; i < kBodyNaTakt; ++i) {
                out[i] = Position{in[i].X + step[i], in[i].Y + nStep[i], in[i].Z + 1};
                outAmp[i] = uint8_t(amp[i] + 1);
                vel[i] = float(amp[i]) + 1;
                s[i] = i + 1;
            }
        }
        benchmark::DoNotOptimize(vm.Offset8->Peak_Channels[0].RE_Position.data());
        benchmark::DoNotOptimize(seznam[0].data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kTakty * kBodyNaTakt);
}

// Thinning by position and moving counts over the tiles of a flat recomputation.
void BM_Thinning(benchmark::State& state) {
    VM_Rec& vm = scan(1);
    {
        ProblemyVypoctu pr;
        const PocitejFlags f{true, true, true, true};
        for (int k = 0; k < kTakty; ++k) pripravTakt(vm.Offset8->Peak_Channels[size_t(k)], f);
        for (int k = 0; k < kTakty; ++k) pocitejTakt(vm, k, f, 2, vm.Offset1.ZoomH, pr);
    }
    Nastaveni.Redukce_Hodnoty[0] = float(state.range(0));
    for (auto _ : state) {
        for (int k = 0; k < kTakty; ++k) {
            auto& tk = vm.Offset8->Peak_Channels[size_t(k)];
            redukujPolohou(tk);
            spoctiPohyb(tk, vm.Offset1.ZoomH);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kTakty * kBodyNaTakt);
    state.counters["kept"] = double(vm.Offset8->Peak_Channels[0].Suma_chanel_Red);
}

}  // namespace

BENCHMARK(BM_MemoryFloor)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PlainPass)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Recompute_Flat)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Recompute_Flat_EditedDac)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainPass)->Unit(benchmark::kMillisecond)->Iterations(3)->Name("BM_PlainPass_again");
BENCHMARK(BM_Recompute_Outer)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Recompute_Inner)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_MemoryFloor)->Unit(benchmark::kMillisecond)->Iterations(5)->Name("BM_MemoryFloor_again");
BENCHMARK(BM_Thinning)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(1)->Arg(5);
