// Fixed-width PD/VP files: any bytes give records and a merged data set, or a refusal
// that leaves the data set as it was; never a crash or an index past an array.
#include <cstddef>
#include <cstdint>

#include "CtePDUnit.h"
#include "CteVMUnit.h"
#include "binary_io.h"
#include "errors.h"
#include "ui_callbacks.h"

namespace {
// Builds a minimal scan for a merge to work on. Both per-channel arrays are sized to takts, so the
// counts agree beforehand, and Channel_Show is the last valid index. With takts 3 it is 2, so a
// merge down to 2 channels has to lower it to pass the final check.
VM_Rec scanWithTakts(int takts) {
    VM_Rec vm;
    vm.Offset0.Version = 1;
    vm.Offset1.Data = true;
    vm.Offset4.Data = true;
    vm.Offset4.VM_Num_Channels = takts;
    vm.Offset4.VM_Channels_Data_Block.resize(size_t(takts));
    vm.Offset8 = std::make_unique<Pulse_Echo_Data_Rec>();
    vm.Offset8->Data = true;
    vm.Offset8->Peak_Channels.resize(size_t(takts));
    vm.Offset1.Channel_Show = takts - 1;
    return vm;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The recorded messages outlive one call; without this, one from an earlier input would trip
    // the refusal check below.
    recordingUi().messages.clear();
    const char* d = reinterpret_cast<const char*>(data);
    BinaryReader r(d, size);
    PPD1Record rec;
    try {
        readPD1FixedPart(r, rec, QStringLiteral("f"));
    } catch (const ProgramError&) {
        return 0;
    }
    DPD1Record moves;
    // A fresh reader starts again at byte 0. This read stands outside any try: once the fixed part
    // is accepted, an exception here ends the run as a failure.
    BinaryReader r2(d, size);
    readPD1MotionPart(r2, rec, moves);
    if (moves.N_move_parametres < 1 || size_t(moves.N_move_parametres) != moves.move_parametres.size())
        __builtin_trap();

    VM_Rec vm = scanWithTakts(3);
    try {
        mergePD1(vm, rec, moves, QStringLiteral("f"));
    } catch (const ProgramError&) {
        if (vm.Offset3.Data || vm.Offset4.VM_Num_Channels != 3 || !recordingUi().messages.empty()) __builtin_trap();
        return 0;
    }
    const size_t n = size_t(vm.Offset4.VM_Num_Channels);
    // A negative channel count turns huge in the cast to size_t and so fails n > 32.
    if (n > 32 || vm.Offset8->Peak_Channels.size() != n || vm.Offset4.VM_Channels_Data_Block.size() != n ||
        vm.Offset3.PD_Channels_Data_Block.size() != n || vm.Offset4.Fast_axes > 3 || vm.Offset4.Slow_axes > 3 ||
        vm.Offset4.Scale_X == 0 || vm.Offset1.Channel_Show >= int32_t(n))
        __builtin_trap();
    return 0;
}
