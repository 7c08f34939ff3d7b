// MICROPLUS I scans: any bytes give a data set or a refusal, never a crash, a hang or a
// huge allocation. Inputs are mostly the peak stream behind a header of zeros whose key
// fields come from the input's first 15 bytes (see layout below), so the fuzzer spends
// its time on the stream; inputs that are whole files are also read as they stand.
//   byte 0        num_channels
//   bytes 1..8    DAC numbers of channels 0..7
//   bytes 9..14   point counts of DAC entries 0..5
//   bytes 15..    the stream from position 10,658
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "CteMP1Unit.h"
#include "CteVMUnit.h"
#include "errors.h"

namespace {

void check(const char* d, size_t size) {
    VM_Rec vm;
    vm.Offset8 = std::make_unique<Pulse_Echo_Data_Rec>();
    ScanImportDiagnostics diag;
    try {
        importMP1(d, size, vm, diag);
    } catch (const ProgramError&) {
        if (vm.Offset0.Data || vm.Offset4.Data || vm.Offset8->Data) __builtin_trap();
        return;
    }
    const Pulse_Echo_Data_Rec& pe = *vm.Offset8;
    if (!pe.Data) return;
    if (pe.Peak_Channels.size() != size_t(vm.Offset4.VM_Num_Channels)) __builtin_trap();
    uint64_t sum = 0;
    for (const Peak_Channels_rec& t : pe.Peak_Channels) {
        const size_t n = t.Suma_chanel_All;
        if (t.N_Step.size() != n || t.Step.size() != n || t.OR_Amplitude.size() != n || t.OR_Position.size() != n)
            __builtin_trap();
        uint8_t last = 0;
        for (uint8_t a : t.OR_Amplitude) {
            if (a < 7 || a > 100 || a < last) __builtin_trap();  // classes, lowest first
            last = a;
        }
        if (t.OR_DAC.DR_DAC_Data.size() != size_t(t.OR_DAC.NON_Point) || t.OR_DAC.NON_Point > 16) __builtin_trap();
        sum += n;
    }
    if (sum != pe.Suma_Indication) __builtin_trap();

    // The raw readers of the settings viewer on the same bytes.
    PMP1Record h;
    cteMP1Parametry(d, size, h);
    DMP1Record raw;
    ScanImportDiagnostics d2;
    cteMP1Data(d, size, h, raw, d2);
    if (raw.Suma_indication != pe.Suma_Indication) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* d = reinterpret_cast<const char*>(data);
    if (size >= kMP1StreamStart) check(d, size);
    if (size < 15) return 0;
    std::vector<char> file(kMP1StreamStart, 0);
    file[805] = char(data[0]);
    for (int k = 0; k < 8; ++k) file[size_t(806 + 56 * k + 6)] = char(data[1 + k]);
    for (int e = 0; e < 6; ++e) file[size_t(10005 + 53 * e + 4)] = char(data[9 + e]);
    file.insert(file.end(), d + 15, d + size);
    check(file.data(), file.size());
    return 0;
}
