// Drawing sets: any bytes give a data set or a refusal, never a crash or a huge allocation.
#include <cstddef>
#include <cstdint>

#include "CteVMSouborUnit.h"
#include "errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    VM_Rec vm;
    vm.Offset8 = std::make_unique<Pulse_Echo_Data_Rec>();
    const char* d = reinterpret_cast<const char*>(data);
    try {
        cteVMHlavickuData(d, size, vm);
    } catch (const ProgramError&) {
        // Refused: nothing of the data set may have changed.
        if (vm.Offset0.Data || vm.Offset4.Data) __builtin_trap();
        return 0;
    }
    // The header accepted the whole file, block 8 included.
    try {
        cteVMPulseEchoData(d, size, vm);
    } catch (const ProgramError&) {
        __builtin_trap();
    }
    if (vm.Offset8->Data && vm.Offset8->Peak_Channels.size() != size_t(vm.Offset4.VM_Num_Channels)) __builtin_trap();
    return 0;
}
