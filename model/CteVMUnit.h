#pragma once
// The data set of one opened inspection (VM_Rec), its parts Offset0..Offset8, the takt
// record, and the program-wide array VM_Data. Plain data: the readers, the merges and
// the recomputation fill it, the view and the dialogs read it.
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// ---------------------------------------------------------------- takt record parts

struct DAC_Data_Point_Rec {
    float Hloubka = 0;  // mm: sound path in DR_DAC_Data, depth in HL_DAC_Data
    float Gain = 0;     // dB
};

struct Dac_Data_Rec {
    int16_t DAC_Curve = 0;  // number of the curve in the scan file; 0 = none
    bool DAC_Data = false;
    int32_t NON_Point = 0;
    std::vector<DAC_Data_Point_Rec> DR_DAC_Data;
    std::vector<DAC_Data_Point_Rec> HL_DAC_Data;
};

constexpr int kLevels = 101;  // amplitude levels 0..100

struct Oblasti_Rec {
    std::array<uint32_t, kLevels> NON_Data{};
    std::array<std::vector<uint32_t>, kLevels> N_Data;
    std::array<uint32_t, kLevels> NON_Data_Redukce{};
    std::array<std::vector<uint32_t>, kLevels> N_Data_Redukce;
    std::array<uint32_t, kLevels> NON_Data_Pohyb{};
    float O_MINX = 0, O_MAXX = 0, O_MINY = 0, O_MAXY = 0, O_MINZ = 0, O_MAXZ = 0;
};

struct AZ_P_Amp_Rec {
    uint32_t AZ_CB = 0;
    float AZ_AX = 0, AZ_AY = 0, AZ_AZ = 0;
};

struct AZ_Indikace_Rec {
    uint8_t AZ_Amp = 0;
    uint16_t AZ_N_Amp = 0;
    std::vector<AZ_P_Amp_Rec> AZ_P_Amp;
    float AZ_X1 = 0, AZ_X2 = 0, AZ_Y1 = 0, AZ_Y2 = 0, AZ_Z1 = 0, AZ_Z2 = 0;
};

// A recorded or recomputed position: X, Y, Z in this order.
struct Position {
    double X = 0, Y = 0, Z = 0;
};

// One takt (probe channel) of the data set.
struct Peak_Channels_rec {
    bool Ma_Data = false;
    bool Spoctena_Data = false;
    bool Ma_Nacteno = false;
    bool Ma_Ulozit = false;
    bool Ma_Zamereno = false;
    uint32_t Suma_chanel_All = 0;
    uint32_t Suma_chanel_Red = 0;
    float aMinX = 0, aMaxX = 0, aMinY = 0, aMaxY = 0, aMinZ = 0, aMaxZ = 0;
    float Koef_Redukce_Zoom = 0, Koef_Redukce_Body = 0;
    int32_t Coordation_x = 0, Coordation_y = 0;
    int32_t Composition_falsity = 0;
    float Difference_gain = 0;
    uint32_t NON_Oblasti = 0;  // widened from 16 bits: a takt may hold more tiles
    std::vector<Oblasti_Rec> Oblasti;
    // The tiles of the previous run between a recomputation's reset and its filing,
    // whose lists the filing reuses (fresh memory costs more in page faults than the
    // filing itself); empty otherwise.
    std::vector<Oblasti_Rec> Oblasti_Rezerva;
    bool ZapnutaDAC = false;
    Dac_Data_Rec OR_DAC;
    Dac_Data_Rec RE_DAC;
    std::vector<uint16_t> N_Step;
    std::vector<uint8_t> Step;
    std::vector<float> VE_Bodu;
    std::vector<uint8_t> OR_Amplitude;
    std::vector<Position> OR_Position;
    std::vector<uint8_t> RE_Amplitude;
    std::vector<Position> RE_Position;
    bool AZ_Zamereno = false;
    int32_t AZ_N_Indikace = 0;
    std::vector<AZ_Indikace_Rec> AZ_Indikace;
};

// ---------------------------------------------------------------- data set parts

struct VM_File_Header_Rec {  // Offset0
    bool Data = false;
    uint16_t Version = 0;
    double Date_time = 0;  // OLE date
    uint8_t Type_File = 0;  // 0 nothing, 1 MICROPLUS import, 2 drawing set
    QString NAME_MP, NAME_VM, NAME_PD, NAME_GD, NAME_VD;
    uint32_t Offset4 = 0, Offset7 = 0, Offset8 = 0;
};

struct Window_Data_Rec {  // Offset1
    bool Data = false;
    void* HW = nullptr;
    void* DC = nullptr;
    uint32_t Hrc = 0;
    bool InitGL = false;
    std::array<std::array<int32_t, 2>, 3> Viewport{};  // C, B, D: width, height
    float MINX = 0, MAXX = 0, MINY = 0, MAXY = 0, MINZ = 0, MAXZ = 0;
    float ZoomH = 0;
    int32_t Channel_Show = 0;
    uint8_t MINAMPLITUDA = 0;
    uint8_t Meritko_Amplitudy = 0;
    uint8_t Co_Zobraz = 0;  // 1 %, 2 dB, 3 Dn
    uint8_t N_Pole_dB = 0, N_Pole_Dn = 0;
    std::vector<uint8_t> N_Pole_Am_dB, N_Pole_Am_Dn;
    std::vector<float> A_Pole_dB, A_Pole_Dn;
    std::vector<std::vector<uint8_t>> A_Pole_Am_dB, A_Pole_Am_Dn;
    bool Zobraz_Okna = false;
    bool Zobraz_Souradnice = false;
    bool Zobraz_Data = false;
    bool Zobraz_GD = false;
    bool Zobraz_VD = false;
};

struct MP_Channels_data_block_Rec {
    QString Probe_id;
    float Angle = 0, Material_velocity = 0, Probe_dilay = 0, Digi_freq = 0, Offset_X = 0, Offset_Y = 0;
    uint8_t Probe_direction = 0;  // 1 +y, 2 -y, 3 +x, 4 -x
};

struct MP_File_Header_Rec {  // Offset2
    bool Data = false;
    QString Name_npp, Num_scan, Orientation, Part, Num_operator_ut, Note;
    int32_t MP_Num_Channels = 0;
    std::vector<MP_Channels_data_block_Rec> MP_Channels_Data_Block;
    uint8_t Size_X = 0, Size_Y = 0;
    float Axial_Raster_Length = 0, Circular_scan_Length = 0;
    std::array<int32_t, 4> scaling_factor{}, Enc_circum{}, CPR{};
    bool Scan_bidirect = false;
    uint8_t Direct = 0;
};

struct PD_Channels_data_block_Rec {
    QString Probe_id;
    float Angle = 0, Material_velocity = 0, Probe_dilay = 0, Offset_X = 0, Offset_Y = 0;
    uint8_t Probe_direction = 0;
    uint8_t Probe_surface = 0;  // 1 flat, 2 outer, 3 inner
};

struct PD_File_Header_Rec {  // Offset3
    bool Data = false;
    QString Num_scan, Orientation, Note, Part;
    std::array<QString, 5> Name_staff;
    float Temperature_UT = 0, Humidity_UT = 0;
    int32_t PD_Num_Channels = 0;
    std::vector<PD_Channels_data_block_Rec> PD_Channels_Data_Block;
    float ZERX = 0, Radius_X = 0;
    uint8_t Size_X = 0;
    float Scale_X = 0, Coordinate_x = 0;
    float ZERY = 0, Radius_Y = 0;
    uint8_t Size_Y = 0;
    float Scale_Y = 0, Coordinate_y = 0;
    uint8_t Fast_axes = 0, Slow_axes = 0;
};

struct VM_Channels_data_block_Rec {
    QString Probe_id;
    float Angle = 0, Material_velocity = 0, Probe_dilay = 0, Digi_freq = 0, Offset_X = 0, Offset_Y = 0;
    uint8_t Probe_direction = 0;
    uint8_t Probe_surface = 0;
};

struct VM_Header_Rec {  // Offset4
    bool Data = false;
    QString Name_npp, Num_scan, Orientation, Part, Num_operator_ut;
    QString Note_MP, Note_PD, Note_VM;
    std::array<QString, 6> Name_staff;
    float Temperature_UT = 0, Humidity_UT = 0;
    int32_t VM_Num_Channels = 0;
    std::vector<VM_Channels_data_block_Rec> VM_Channels_Data_Block;
    float ZERX = 0, Radius_X = 0;
    uint8_t Size_X = 0;
    float Scale_X = 0, Coordinate_x = 0;
    float ZERY = 0, Radius_Y = 0;
    uint8_t Size_Y = 0;
    float Scale_Y = 0, Coordinate_y = 0;
    float Axial_Raster_Length = 0, Circular_scan_Length = 0;
    std::array<int32_t, 4> Scaling_factor{}, Enc_circum{}, CPR{};
    uint8_t Fast_axes = 0, Slow_axes = 0;
    uint8_t Fast_axes_zobraz = 0, Slow_axes_zobraz = 0;  // 0 drawn as X, 1 as Y
    bool Scan_bidirect = false;
    uint8_t Direct = 0;
    bool Meandr = false;
    bool Dve_Osy = false;
    uint8_t Dve_Osy_Typ = 0;
    std::array<float, 2> Dve_Osy_Draha{};
};

struct Lines_Rec {
    std::array<float, 3> Barva{};
    float Tloustka = 0;
    float X1 = 0, Y1 = 0, Z1 = 0, X2 = 0, Y2 = 0, Z2 = 0;
};

struct Planes_Rec {
    bool JePlane = false;
    uint16_t N_Lines = 0;
    std::vector<bool> JeLines;
    std::vector<std::array<float, 3>> Barva;
    std::vector<float> Tloustka, X1, Y1, Z1, X2, Y2, Z2;
};

struct GEO_File_Rec {  // Offset5
    bool Data = false;
    uint16_t N_Lines = 0;
    uint16_t N_Planes = 0;
    std::vector<Lines_Rec> Lines;
    std::vector<Planes_Rec> Planes;
};

struct Indik_Rec {
    float X = 0, Y = 0, Z = 0;
    float X1 = 0, X2 = 0, Y1 = 0, Y2 = 0, Z1 = 0, Z2 = 0;
    QString Cislo;
    QString Note;
};

struct Indik_Chanel_Rec {
    uint16_t N_Indik_Chanel = 0;
    std::vector<Indik_Rec> Indik;
};

struct VD_File_Rec {  // Offset6
    bool Data = false;
    std::vector<Indik_Chanel_Rec> Indik_Chanel;
};

struct AScan_Data_Rec {  // Offset7
    bool Data = false;
};

struct Pulse_Echo_Data_Rec {  // reached through Offset8
    bool Data = false;
    float Scan_start_x = 0, Scan_start_y = 0;
    uint32_t Suma_Indication = 0;
    std::vector<uint32_t> Offset_Channel;
    int32_t Num_Channels = 0;
    std::vector<Peak_Channels_rec> Peak_Channels;
};

struct VM_Rec {
    VM_File_Header_Rec Offset0;
    Window_Data_Rec Offset1;
    MP_File_Header_Rec Offset2;
    PD_File_Header_Rec Offset3;
    VM_Header_Rec Offset4;
    GEO_File_Rec Offset5;
    VD_File_Rec Offset6;
    AScan_Data_Rec Offset7;
    std::unique_ptr<Pulse_Echo_Data_Rec> Offset8;  // owned by the slot
};

// The program-wide array of data sets; exactly one slot exists after start-up.
extern std::vector<VM_Rec> VM_Data;

// The current data set (index Aktualni_VM of Stav_VM).
VM_Rec& aktualniVM();

// Adds a data-set slot with its start values.
void VytvorVM();
// The close reset of a data set: clears the data, keeps the view (and a few PD fields).
void NulujVM(VM_Rec& vm);
