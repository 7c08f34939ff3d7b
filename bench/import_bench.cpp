// Import of large synthetic MICROPLUS II and MICROPLUS I scans (20 million peaks each),
// beside the plain read of the same file's bytes from the page cache, and with the stamp
// of the bytes read against the import alone. Each import also
// reports its peak memory (growth of the resident high-water mark during the import)
// against the size of the data set it built.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CteMP1Unit.h"
#include "CteMP2Unit.h"
#include "CteVMUnit.h"
#include "binary_io.h"
#include "file_stamp.h"
#include "mp1_builder.h"
#include "mp2_builder.h"

namespace {

QString benchDir() {
    const QString d = QDir::tempPath() + QStringLiteral("/vidometr_import_bench");
    QDir().mkpath(d);
    return d;
}

const QString& mp2File() {
    static const QString path = [] {
        const QString p = benchDir() + QStringLiteral("/synthetic_mp2.scn");
        fx::mp2::SyntheticSpec spec;  // 8 takts, 2000 rasters of 10,000 peaks
        if (fx::mp2::writeSynthetic(p, spec) < 0) std::fprintf(stderr, "cannot write %s\n", qPrintable(p));
        return p;
    }();
    return path;
}

const QString& mp1File() {
    static const QString path = [] {
        const QString p = benchDir() + QStringLiteral("/synthetic_mp1.scn");
        fx::mp1::SyntheticSpec spec;  // 8 channels, 2000 lines of 1250 groups of 8 peaks
        if (fx::mp1::writeSynthetic(p, spec) < 0) std::fprintf(stderr, "cannot write %s\n", qPrintable(p));
        return p;
    }();
    return path;
}

// Resident set figures of this process, in kB.
long statusKb(const char* key) {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long v = 0;
    const size_t n = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, n) == 0) v = std::atol(line + n);
    std::fclose(f);
    return v;
}

// Resets the high-water mark so that VmHWM measures from here.
void resetPeak() {
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

double dataSetBytes(const VM_Rec& vm) {
    double b = 0;
    for (const Peak_Channels_rec& t : vm.Offset8->Peak_Channels)
        b += double(t.N_Step.size()) * sizeof(uint16_t) + double(t.Step.size()) + double(t.OR_Amplitude.size()) +
             double(t.OR_Position.size()) * sizeof(Position);
    return b;
}

// The floor: read() of the whole file into a buffer, from the page cache.
void readFile(benchmark::State& state, const QString& path) {
    const QByteArray p = QFile::encodeName(path);
    std::vector<char> buf(size_t(QFileInfo(path).size()));
    for (auto _ : state) {
        const int fd = ::open(p.constData(), O_RDONLY);
        size_t got = 0;
        while (got < buf.size()) {
            const ssize_t r = ::read(fd, buf.data() + got, buf.size() - got);
            if (r <= 0) break;
            got += size_t(r);
        }
        ::close(fd);
        benchmark::DoNotOptimize(buf.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(buf.size()));
}

template <typename Import>
void importFile(benchmark::State& state, const QString& path, bool mp2, Import import) {
    double peakMb = 0, dataMb = 0;
    uint32_t peaks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto vm = std::make_unique<VM_Rec>();
        vm->Offset8 = std::make_unique<Pulse_Echo_Data_Rec>();
        const long base = statusKb("VmRSS:");
        resetPeak();
        state.ResumeTiming();
        {
            // As the program's import reads the file (MICROPLUS II: its peaks with
            // positioned reads).
            const std::unique_ptr<FileBytes> f = mp2 ? mp2FileBytes(path) : std::make_unique<FileBytes>(path, FileKind{});
            ScanImportDiagnostics diag;
            import(f->data(), f->size(), *vm, diag, mp2 ? f->handle() : -1);
        }
        state.PauseTiming();
        peakMb = double(statusKb("VmHWM:") - base) / 1024;
        dataMb = dataSetBytes(*vm) / (1024 * 1024);
        peaks = vm->Offset8->Suma_Indication;
        vm.reset();
        state.ResumeTiming();
    }
    state.counters["peaks"] = peaks;
    state.counters["dataset_MB"] = dataMb;
    state.counters["peak_MB"] = peakMb;
    state.counters["peak_per_dataset"] = dataMb > 0 ? peakMb / dataMb : 0;
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(path).size());
}

void BM_ReadBytesMP2(benchmark::State& state) { readFile(state, mp2File()); }
void BM_ImportMP2(benchmark::State& state) {
    importFile(state, mp2File(), true, [](const char* d, size_t n, VM_Rec& vm, ScanImportDiagnostics& diag, int fd) {
        importMP2(d, n, vm, diag, QString(), QString(), fd);
    });
}
void BM_ReadBytesMP1(benchmark::State& state) { readFile(state, mp1File()); }
void BM_ImportMP1(benchmark::State& state) {
    importFile(state, mp1File(), false, [](const char* d, size_t n, VM_Rec& vm, ScanImportDiagnostics& diag, int) {
        importMP1(d, n, vm, diag);
    });
}

// The import as the program opens a scan, with the stamp of the bytes read, against the
// import alone: both in each iteration, in turn, so that one run gives their ratio. Which
// goes first alternates: the second of a pair finds the caches and the allocator warm.
void stampCost(benchmark::State& state, const QString& path, bool mp2) {
    double plain = 0, stamped = 0, rest = 0;
    std::vector<double> ratios;
    bool stampFirst = false;
    for (auto _ : state) {
        double pair[2] = {0, 0};
        for (const bool withStamp : {stampFirst, !stampFirst}) {
            auto vm = std::make_unique<VM_Rec>();
            const auto t0 = std::chrono::steady_clock::now();
            {
                const std::unique_ptr<FileBytes> f = mp2 ? mp2FileBytes(path) : std::make_unique<FileBytes>(path, FileKind{});
                ScanImportDiagnostics diag;
                ContentHash hash(qint64(f->fileSize()));
                if (mp2) importMP2(f->data(), f->size(), *vm, diag, QString(), QString(), f->handle(),
                                   withStamp ? &hash : nullptr);
                else importMP1(f->data(), f->size(), *vm, diag);
                if (withStamp) {
                    const auto t1 = std::chrono::steady_clock::now();
                    benchmark::DoNotOptimize(stampOfRead(path, *f, hash).celyHash);
                    rest += std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();
                }
            }
            const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            (withStamp ? stamped : plain) += s;
            pair[withStamp] = s;
        }
        ratios.push_back(pair[1] / pair[0]);
        stampFirst = !stampFirst;
    }
    // The median of the pairs' ratios: one slow pass on a busy machine moves it least.
    std::sort(ratios.begin(), ratios.end());
    const double n = double(state.iterations());
    state.counters["import_ms"] = plain / n * 1000;
    state.counters["with_stamp_ms"] = stamped / n * 1000;
    state.counters["stamp_ratio"] = plain > 0 ? stamped / plain : 0;
    state.counters["median_pair_ratio"] = ratios.empty() ? 0 : ratios[ratios.size() / 2];
    // The part of the stamp after the import: what the import's reads did not hash.
    state.counters["after_import_ms"] = rest / n * 1000;
}
void BM_StampCostMP2(benchmark::State& state) { stampCost(state, mp2File(), true); }
void BM_StampCostMP1(benchmark::State& state) { stampCost(state, mp1File(), false); }

}  // namespace

BENCHMARK(BM_ReadBytesMP2)->Unit(benchmark::kMillisecond)->MinWarmUpTime(1.0)->MinTime(2.0);
BENCHMARK(BM_ImportMP2)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReadBytesMP1)->Unit(benchmark::kMillisecond)->MinWarmUpTime(1.0)->MinTime(2.0);
BENCHMARK(BM_ImportMP1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StampCostMP2)->Unit(benchmark::kMillisecond)->Iterations(25);
BENCHMARK(BM_StampCostMP1)->Unit(benchmark::kMillisecond)->Iterations(25);
