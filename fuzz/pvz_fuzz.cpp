// XML parameter and takt files: any bytes give records and a merged data set, or a
// refusal that leaves the data set as it was; never a crash, a hang or an index past
// an array.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "CtePD2XmlUnit.h"
#include "CtePDUnit.h"
#include "CteVMUnit.h"
#include "errors.h"
#include "ui_callbacks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    recordingUi().messages.clear();
    const QByteArray xml = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString name = QStringLiteral("f");
    try {
        std::vector<PVP2Record> scans;
        readPvzScans(xml, name, scans);
    } catch (const ProgramError&) {
    }
    try {
        (void)readTaktFile(xml, name, 1);
    } catch (const ProgramError&) {
    }

    VM_Rec vm;
    vm.Offset0.Version = 2;
    vm.Offset1.Data = true;
    vm.Offset4.Data = true;
    vm.Offset4.VM_Num_Channels = 2;
    vm.Offset4.VM_Channels_Data_Block.resize(2);
    vm.Offset8 = std::make_unique<Pulse_Echo_Data_Rec>();
    vm.Offset8->Data = true;
    vm.Offset8->Peak_Channels.resize(2);
    vm.Offset1.Channel_Show = 1;
    try {
        const QStringList texts = pvzScanTexts(xml, name);
        PPD2Record rec;
        if (texts.isEmpty() || !readPd2Scan(xml, name, texts.first(), rec)) return 0;
        mergePD2(vm, rec, name);
    } catch (const ProgramError&) {
        if (vm.Offset3.Data || vm.Offset4.VM_Num_Channels != 2 || !recordingUi().messages.empty()) __builtin_trap();
        return 0;
    }
    const size_t n = size_t(vm.Offset4.VM_Num_Channels);
    if (n > 32 || vm.Offset8->Peak_Channels.size() != n || vm.Offset4.VM_Channels_Data_Block.size() != n ||
        vm.Offset4.Fast_axes > 3 || vm.Offset4.Slow_axes > 3 || !(vm.Offset4.Scale_X != 0) ||
        vm.Offset1.Channel_Show >= int32_t(n))
        __builtin_trap();
    return 0;
}
