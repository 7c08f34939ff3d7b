/*
 * Keeps the data sets and gives them their start and close states. Stav_VM holds their count and
 * the current index, so a slot must be added before the current one is asked for.
 */
#include "CteVMUnit.h"

#include "TypyUnit.h"

std::vector<VM_Rec> VM_Data;

VM_Rec& aktualniVM() { return VM_Data.at(Stav_VM.Aktualni_VM); }

void VytvorVM() {
    Stav_VM.Pocet_VM = uint8_t(Stav_VM.Pocet_VM + 1);
    Stav_VM.Aktualni_VM = uint8_t(Stav_VM.Pocet_VM - 1);
    // Growth may move the records, so a reference from aktualniVM() must not be kept across this
    // call.
    VM_Data.resize(Stav_VM.Pocet_VM);
    VM_Rec& vm = VM_Data[Stav_VM.Aktualni_VM];
    vm = VM_Rec{};
    vm.Offset1.ZoomH = 1.0f;
    vm.Offset1.Channel_Show = -1;
    vm.Offset8 = std::make_unique<Pulse_Echo_Data_Rec>();
}

void NulujVM(VM_Rec& vm) {
    vm.Offset0 = VM_File_Header_Rec{};

    // Reset field by field, so that HW, DC, Hrc and InitGL survive the close.
    Window_Data_Rec& w = vm.Offset1;
    w.Data = true;
    w.Viewport = {};
    w.ZoomH = 1.0f;
    w.MINX = w.MAXX = w.MINY = w.MAXY = w.MINZ = w.MAXZ = 0;
    w.Channel_Show = -1;
    w.Zobraz_Okna = true;
    w.Zobraz_Souradnice = false;
    w.Zobraz_Data = false;
    w.Zobraz_GD = false;
    w.Zobraz_VD = false;

    vm.Offset2 = MP_File_Header_Rec{};

    // A later PD merge overwrites these; the close keeps them.
    PD_File_Header_Rec pd{};
    pd.Note = vm.Offset3.Note;
    pd.Temperature_UT = vm.Offset3.Temperature_UT;
    pd.Humidity_UT = vm.Offset3.Humidity_UT;
    pd.Fast_axes = vm.Offset3.Fast_axes;
    pd.Slow_axes = vm.Offset3.Slow_axes;
    vm.Offset3 = std::move(pd);

    VM_Header_Rec h{};
    // Reading block 4 of a drawing set does not touch Note_PD, so this value outlasts opening one
    // too.
    h.Note_PD = vm.Offset4.Note_PD;
    h.Temperature_UT = vm.Offset4.Temperature_UT;
    h.Humidity_UT = vm.Offset4.Humidity_UT;
    vm.Offset4 = std::move(h);

    vm.Offset5 = GEO_File_Rec{};
    vm.Offset6 = VD_File_Rec{};
    vm.Offset7 = AScan_Data_Rec{};

    if (!vm.Offset8) vm.Offset8 = std::make_unique<Pulse_Echo_Data_Rec>();
    Pulse_Echo_Data_Rec& pe = *vm.Offset8;
    pe.Data = false;
    pe.Scan_start_x = pe.Scan_start_y = 0;
    pe.Suma_Indication = 0;
    // Swapping with an empty temporary releases the memory; clear() would keep the capacity.
    std::vector<uint32_t>().swap(pe.Offset_Channel);
    std::vector<Peak_Channels_rec>().swap(pe.Peak_Channels);
}
