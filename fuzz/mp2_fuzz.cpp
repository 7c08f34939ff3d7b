// MICROPLUS II scans: any bytes give a data set or a refusal, never a crash, a hang or a
// huge allocation; an accepted import is consistent.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "CteMP2Unit.h"
#include "CteVMUnit.h"
#include "errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* d = reinterpret_cast<const char*>(data);
    VM_Rec vm;
    vm.Offset8 = std::make_unique<Pulse_Echo_Data_Rec>();
    ScanImportDiagnostics diag;
    try {
        importMP2(d, size, vm, diag);
    } catch (const ProgramError&) {
        if (vm.Offset0.Data || vm.Offset4.Data || vm.Offset8->Data) __builtin_trap();
        return 0;
    }
    const Pulse_Echo_Data_Rec& pe = *vm.Offset8;
    if (pe.Data) {
        if (pe.Peak_Channels.size() != size_t(vm.Offset4.VM_Num_Channels)) __builtin_trap();
        uint64_t sum = 0;
        for (const Peak_Channels_rec& t : pe.Peak_Channels) {
            const size_t n = t.Suma_chanel_All;
            if (t.N_Step.size() != n || t.Step.size() != n || t.OR_Amplitude.size() != n ||
                t.OR_Position.size() != n)
                __builtin_trap();
            for (uint8_t a : t.OR_Amplitude)
                if (a > 100) __builtin_trap();
            if (t.OR_DAC.DR_DAC_Data.size() != size_t(t.OR_DAC.NON_Point)) __builtin_trap();
            sum += n;
        }
        if (sum != pe.Suma_Indication) __builtin_trap();
    }
    // The raw readers of the settings viewer and the noise evaluation on the same bytes.
    PMPRecord h;
    cteMP2Parametry(d, size, h);
    DMPRecord raw;
    if (cteMP2Data(d, size, h, raw)) {
        if (raw.Offset20.dwPeaks.size() != raw.Offset20.Basic.dwRasters) __builtin_trap();
        if (raw.Offset20.Suma_indication < pe.Suma_Indication) __builtin_trap();
    }
    return 0;
}
