#include "scan_import_common.h"

#include "ScanImportDiagnostics.h"
#include "ui_callbacks.h"

ScanImportDiagnostics Scan_Import_Diagnostics;

void setProgress(uint8_t& store, int percent) {
    if (percent < 0) percent = 0;
    if (percent > 100) percent = 100;
    store = uint8_t(percent);
    ui().progressPosition(percent);
    ui().processEvents();
}

void fillVMHeaderFromMP(const MP_File_Header_Rec& mp, VM_Header_Rec& h) {
    h.Data = true;
    h.Name_npp = mp.Name_npp;
    h.Num_scan = mp.Num_scan;
    h.Orientation = mp.Orientation;
    h.Part = mp.Part;
    h.Num_operator_ut = mp.Num_operator_ut;
    h.Note_MP = mp.Note;
    h.Note_VM.clear();
    for (QString& s : h.Name_staff) s.clear();
    h.VM_Num_Channels = mp.MP_Num_Channels;
    h.VM_Channels_Data_Block.assign(mp.MP_Channels_Data_Block.size(), VM_Channels_data_block_Rec{});
    for (size_t k = 0; k < mp.MP_Channels_Data_Block.size(); ++k) {
        const MP_Channels_data_block_Rec& s = mp.MP_Channels_Data_Block[k];
        VM_Channels_data_block_Rec& d = h.VM_Channels_Data_Block[k];
        d.Probe_id = s.Probe_id;
        d.Angle = s.Angle;
        d.Material_velocity = s.Material_velocity;
        d.Probe_dilay = s.Probe_dilay;
        d.Digi_freq = s.Digi_freq;
        d.Offset_X = s.Offset_X;
        d.Offset_Y = s.Offset_Y;
        d.Probe_direction = s.Probe_direction;
        d.Probe_surface = 1;
    }
    h.ZERX = 0;
    h.Radius_X = 0;
    h.Size_X = mp.Size_X;
    h.Scale_X = 1.0f;
    h.Coordinate_x = 0;
    h.ZERY = 0;
    h.Radius_Y = 0;
    h.Size_Y = mp.Size_Y;
    h.Scale_Y = 1.0f;
    h.Coordinate_y = 0;
    h.Axial_Raster_Length = mp.Axial_Raster_Length;
    h.Circular_scan_Length = mp.Circular_scan_Length;
    h.Scaling_factor = mp.scaling_factor;
    h.Enc_circum = mp.Enc_circum;
    h.CPR = mp.CPR;
    h.Fast_axes = 0;
    h.Slow_axes = 1;
    h.Fast_axes_zobraz = 0;
    h.Slow_axes_zobraz = 1;
    h.Scan_bidirect = mp.Scan_bidirect;
    h.Direct = mp.Direct;
    h.Meandr = true;
    h.Dve_Osy = false;
    h.Dve_Osy_Typ = 0;
    h.Dve_Osy_Draha = {0, 0};
}

void initTaktWithData(Peak_Channels_rec& t, int16_t dacCurve) {
    t = Peak_Channels_rec{};
    t.Ma_Data = true;
    t.Ma_Nacteno = true;
    t.OR_DAC.DAC_Curve = dacCurve;
    t.RE_DAC.DAC_Curve = 0;
}

void sizeTaktArrays(Peak_Channels_rec& t, uint32_t n) {
    t.Suma_chanel_All = n;
    t.N_Step.resize(n);
    t.Step.resize(n);
    t.OR_Amplitude.resize(n);
    t.OR_Position.resize(n);
}

void beginImportedScan(const VM_Rec& vm, ImportedScan& s) {
    s.Offset0 = vm.Offset0;
    s.Offset2 = vm.Offset2;
    s.Offset4 = vm.Offset4;
}

void commitImportedScan(ImportedScan&& s, VM_Rec& vm) {
    vm.Offset0 = std::move(s.Offset0);
    vm.Offset2 = std::move(s.Offset2);
    vm.Offset4 = std::move(s.Offset4);
    if (!s.HasPeaks) return;
    if (!vm.Offset8) vm.Offset8 = std::make_unique<Pulse_Echo_Data_Rec>();
    Pulse_Echo_Data_Rec& pe = *vm.Offset8;
    pe.Data = true;
    pe.Suma_Indication = s.Suma_Indication;
    pe.Peak_Channels = std::move(s.Peak_Channels);
}
