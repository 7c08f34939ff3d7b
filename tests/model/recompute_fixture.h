#pragma once
// A data set built directly, as the imports and the PD merge would leave it, for the
// recomputation tests: one slot, `takty` takts with their channel blocks, and helpers
// that add recorded peaks.
#include <cmath>

#include "CteNastaveniUnit.h"
#include "CteVMUnit.h"
#include "SouboryUnit.h"
#include "TypyUnit.h"

namespace rfx {

inline VM_Rec& novyVM(int takty, uint16_t mpVersion = 2) {
    VM_Data.clear();
    Stav_VM.Pocet_VM = 0;
    VytvorVM();
    VM_Rec& vm = aktualniVM();
    vm.Offset0.Data = true;
    vm.Offset0.Version = 1;
    vm.Offset0.Type_File = 1;
    vm.Offset1.Data = true;
    vm.Offset1.Channel_Show = 0;
    vm.Offset1.ZoomH = 1.0f;
    VM_Header_Rec& h = vm.Offset4;
    h.Data = true;
    h.VM_Num_Channels = takty;
    h.VM_Channels_Data_Block.resize(size_t(takty));
    for (auto& b : h.VM_Channels_Data_Block) {
        b.Material_velocity = 2000;  // MICROPLUS II: sound path = O.Z / Digi_freq (mm)
        b.Digi_freq = 100;
        b.Probe_surface = 1;
        b.Probe_direction = 1;
    }
    h.Scale_X = h.Scale_Y = 1;
    h.Meandr = true;
    h.Fast_axes_zobraz = 0;
    h.Slow_axes_zobraz = 1;
    h.Axial_Raster_Length = 200;
    vm.Offset8->Data = true;
    vm.Offset8->Num_Channels = takty;
    vm.Offset8->Peak_Channels.resize(size_t(takty));
    SOUB_MP.MP_Version = mpVersion;
    return vm;
}

inline Peak_Channels_rec& takt(int k) { return aktualniVM().Offset8->Peak_Channels.at(size_t(k)); }

inline uint32_t pridejBod(Peak_Channels_rec& tk, double x, double y, double z, uint8_t amp = 50, uint8_t step = 0,
                          uint16_t nStep = 0) {
    tk.Ma_Data = true;
    tk.OR_Position.push_back(Position{x, y, z});
    tk.OR_Amplitude.push_back(amp);
    tk.Step.push_back(step);
    tk.N_Step.push_back(nStep);
    return tk.Suma_chanel_All++;
}

// Levels dB[j] = 20 log10(j / 100), as float32.
inline void urovneLog() {
    for (int j = 1; j <= 100; ++j) Urovne.dB[size_t(j - 1)] = float(20 * std::log10((long double)j / 100));
}

inline void vychoziNastaveni() {
    Nastaveni = Nastaveni_Rec{};
    Nastaveni.Zavislost_Na_Zoomu = 0;
    for (size_t a = 0; a <= 100; ++a) Nastaveni.Velikost_Bodu[a] = 2;
    Nastaveni.Zoom_Bodu = 100;
    Nastaveni.Typ_Zobrazeni = 1;
    Nastaveni.Vychozi_Zoom = 1;
}

}  // namespace rfx
