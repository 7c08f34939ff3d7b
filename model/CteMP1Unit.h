#pragma once
// MICROPLUS I scan files (*.SCN): the packed 10,709-byte header, the peak stream
// from position 10,658, and the import into the current data set.
//
// The readers fill the raw records PMP1_Data and DMP1_Data (the settings viewer and the
// noise evaluation use them). The import converts straight from the file bytes into
// temporaries and commits them to the data set only when the whole file was accepted.
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ScanImportDiagnostics.h"

struct VM_Rec;

constexpr size_t kMP1HeaderSize = 10709;
constexpr size_t kMP1StreamStart = 10658;
constexpr int kMP1ChannelSlots = 65;
constexpr int kMP1DacEntries = 6;
constexpr int kMP1DacPoints = 16;

// ---------------------------------------------------------------- header entries

struct Playback_Channel_Rec {  // 4 bytes
    uint16_t Value = 0;
    uint8_t Rep = 0;
    uint8_t Flag = 0;
};

struct Old_DAC_Point_Rec {  // 3 bytes
    uint16_t Distance = 0;
    uint8_t Gain = 0;
};

struct Old_DAC_Rec {  // 16 bytes
    uint16_t Value1 = 0, Value2 = 0;
    std::array<Old_DAC_Point_Rec, 4> Point{};
};

// One channel slot of channel_block (56 bytes); fields 1..31 in file order.
struct Channel_Block_Rec {
    uint16_t Field1 = 0;
    uint16_t Func = 0;        // "BW" when not 0, "DS" when 0
    uint16_t Probe = 0;       // "Comp" when not 0, "Shear" when 0
    uint8_t DAC_Number = 0;   // entry of i16_point_DAC_block; 0 = no DAC
    uint8_t Gain = 0;
    uint16_t Field6 = 0;
    uint8_t Tx = 0;
    float Angle = 0;          // beam angle, degrees
    uint8_t Rx = 0;
    uint16_t Start = 0;
    uint16_t Width = 0;
    uint16_t Probe_Delay = 0;  // tenths
    std::array<uint16_t, 6> Fields13_18{};
    uint16_t Trig = 0;        // "IF" when not 0, "TX" when 0
    uint16_t Field20 = 0, Field21 = 0;
    std::array<uint8_t, 3> Fields22_24{};
    std::array<uint16_t, 4> Fields25_28{};
    uint8_t Field29 = 0;
    uint16_t Field30 = 0;
    uint16_t Velocity = 0;    // sound velocity of the channel
};

struct Channel_Information_Rec {  // 21 bytes
    std::array<uint8_t, 16> Probe_Name{};  // text
    uint8_t Field2 = 0;
    uint8_t Rec = 0;
    uint8_t Bank = 0;  // "Fwd" for 0 and 4, "Rev" for 1 and 3
    uint16_t Off = 0;
};

struct Colour_Block_Rec {  // 449 bytes
    uint8_t Field1 = 0;
    std::array<uint8_t, 192> Field2{};
    std::array<uint8_t, 256> Field3{};
};

struct DAC_Point_MP1_Rec {  // 3 bytes
    uint16_t Distance = 0;
    uint8_t Gain = 0;  // dB
};

struct Point_DAC_Rec {  // 53 bytes
    uint16_t Value1 = 0, Value2 = 0;
    uint8_t Num_Points = 0;
    std::array<DAC_Point_MP1_Rec, kMP1DacPoints> Point{};
};

struct Axis_MP1_Rec {  // 83 bytes
    uint8_t Field1 = 0;
    std::array<uint8_t, 4> Field2{};
    std::array<uint16_t, 4> Field3{};
    std::array<uint8_t, 4> Field4{};
    int32_t CPR = 0;             // counts per revolution
    int32_t Enc_circum = 0;      // encoder circumference
    int32_t scaling_factor = 0;
    std::array<std::array<uint8_t, 4>, 5> Field8{};
    uint16_t Field9 = 0;
    std::array<uint8_t, 4> Field10{};
    std::array<uint8_t, 18> Field11{};
    uint8_t Field12 = 0;
    std::array<uint8_t, 9> Field13{};
};

template <size_t N>
using Bytes_N = std::array<uint8_t, N>;

// The header as read: 149 fields, text fields as their raw bytes.
struct PMP1Record {
    Bytes_N<60> file_id{};
    int32_t axial_posn = 0;
    int32_t circ_posn = 0;
    Bytes_N<16> weld_reference{};
    uint8_t weld_type = 0;
    uint16_t axial_length = 0;
    uint32_t circ_length = 0;
    uint32_t circ_start_posn = 0;
    uint8_t rester_pitch = 0;
    Bytes_N<26> collection_date{};
    Bytes_N<16> weld_left_string{};
    Bytes_N<16> weld_right_string{};
    int32_t pitch_posn = 0;
    float kaxial = 0;
    float kcirc = 0;
    uint8_t channels_per_mm = 0;
    uint32_t wcl_from_home = 0;
    uint16_t scan_bidirect = 0;
    uint16_t defined1 = 0;
    uint16_t velocity_global = 0;
    uint16_t shear_material_velocity = 0;
    uint16_t comp_material_velocity = 0;
    uint16_t couplant_velocity = 0;
    uint16_t prf = 0;
    uint8_t system_gain = 0;
    uint16_t eht_global = 0;
    uint16_t eht_voltage1 = 0;
    uint16_t pw_global = 0;
    uint16_t pulse_width1 = 0;
    uint16_t filter_global = 0;
    uint16_t high_pass_filter1 = 0;
    uint16_t low_pass_filter1 = 0;
    uint16_t rectifier_filter1 = 0;
    uint16_t rectifier_enable1 = 0;
    uint16_t left_defined = 0;
    uint8_t left = 0;
    uint16_t right_defined = 0;
    uint8_t right = 0;
    Bytes_N<16> operator_name{};
    Bytes_N<16> vessel_name{};
    Bytes_N<16> inspection_procedure{};
    uint16_t hardcopy4 = 0;
    uint16_t store_data = 0;
    uint16_t defined5 = 0;
    uint8_t resolution = 0;
    uint32_t axial_scaling = 0;
    uint32_t circ_scaling = 0;
    uint16_t axial_pp_mm = 0;
    uint16_t circ_pp_mm = 0;
    uint16_t defined6 = 0;
    uint16_t hardcopy6 = 0;
    uint8_t prn_scale = 0;
    uint8_t dis_scale = 0;
    int16_t axial_start = 0;
    int16_t axial_end = 0;
    uint8_t playback_format = 0;
    std::array<Playback_Channel_Rec, kMP1ChannelSlots> playback_channel_block{};
    uint8_t old_num_dacs = 0;
    std::array<Old_DAC_Rec, 16> old_DAC_block{};
    uint8_t num_channels = 0;
    std::array<Channel_Block_Rec, kMP1ChannelSlots> channel_block{};
    std::array<Channel_Information_Rec, kMP1ChannelSlots> channel_information_block{};
    int32_t mode11 = 0;
    uint16_t abort = 0;
    uint16_t forward_one_frame = 0;
    uint16_t black_one_frame = 0;
    uint16_t repeat_one_frame = 0;
    uint16_t depth_mode = 0;
    int32_t cursor_x = 0;
    int32_t cursor_y = 0;
    int32_t cursor_axial_position = 0;
    int32_t cursor_depth = 0;
    uint16_t draw_line = 0;
    int32_t line_position = 0;
    uint16_t print_bscan = 0;
    uint16_t colour_quantisation = 0;
    uint16_t echo_dynamic = 0;
    uint16_t print_echo_dynamic = 0;
    Bytes_N<130> probe_radial_offset{};
    uint16_t tube_min_ovality = 0;
    uint16_t tube_max_ovality = 0;
    uint16_t discriminator = 0;
    uint16_t axial_duration = 0;
    uint16_t tube_nom_ovality = 0;
    uint16_t tube_nom_thickness = 0;
    uint16_t tube_min_thickness = 0;
    uint16_t tube_max_thickness = 0;
    uint8_t tube_depth_mode = 0;
    uint8_t remote_pulser = 0;
    int32_t internal_radius = 0;
    uint8_t curved_geom_flag = 0;
    uint8_t ascan_reduction = 0;
    Bytes_N<40> future_expansion_room{};
    uint8_t ascan_dig_freq = 0;
    uint16_t mode12 = 0;
    uint16_t thickness = 0;
    uint8_t axial_overshoot = 0;
    Bytes_N<30> szTitle{};
    Bytes_N<30> szReportNumber{};
    Bytes_N<30> szContractNumber{};
    Bytes_N<30> szClient{};
    Bytes_N<30> szLocation{};
    Bytes_N<30> szItem{};
    Bytes_N<30> szDrwingNumber{};
    Bytes_N<30> szWeldNumber{};
    Bytes_N<30> szMaterial{};
    Bytes_N<30> szDimensions{};
    Bytes_N<30> szNominalThickness{};
    Bytes_N<30> szDatum{};
    Bytes_N<30> szOperator{};
    Bytes_N<30> szProcedure{};
    Bytes_N<30> szTestDate{};
    Bytes_N<30> szEquipment{};
    Bytes_N<30> szProbes{};
    Bytes_N<30> szScanner{};
    Bytes_N<30> szCalibFile{};
    Bytes_N<30> szFileRef{};
    Bytes_N<30> szVarsRef{};
    Bytes_N<30> szPrintoutRef{};
    Bytes_N<30> szScanType{};
    Bytes_N<1000> szRemarks{};
    Bytes_N<30> szSpare0{};
    Bytes_N<30> szSpare1{};
    Bytes_N<30> szSpare2{};
    Bytes_N<30> szSpare3{};
    Bytes_N<30> szSpare4{};
    Bytes_N<150> circ_offset{};
    std::array<Colour_Block_Rec, 4> colourblock{};
    uint8_t bCscanColourScheme = 0;
    uint8_t bDscanColourScheme = 0;
    uint8_t bBscanColourScheme = 0;
    Bytes_N<4> abAxisPosnStamp{};
    uint8_t bSensitiveAxis = 0;
    uint8_t bOtherAxis = 0;
    Bytes_N<16> dwAxisStartPosn{};
    uint8_t bWarnTooManyFlaws = 0;
    uint8_t bRangeDivisor = 0;
    std::array<Bytes_N<9>, 4> aszHighBP{};
    std::array<Bytes_N<9>, 8> aszLowBP{};
    std::array<Bytes_N<9>, 3> aszRectBP{};
    uint8_t remote_encoder = 0;
    uint8_t num_dacs = 0;
    std::array<Point_DAC_Rec, kMP1DacEntries> i16_point_DAC_block{};
    Bytes_N<18> abSpare{};
    Bytes_N<30> reference{};
    uint8_t version = 0;
    uint8_t d_type = 0;
    uint32_t encoder_sampling = 0;
    std::array<Axis_MP1_Rec, 4> axis{};
};

// ---------------------------------------------------------------- peak stream

struct Size_Rec_Record {
    uint32_t line_len = 0;
    uint32_t prev_line_len = 0;
};

struct PeakEntry_MP1_Rec {
    int32_t axial_qp = 0;
    int32_t circ_posnDB = 0;
    uint16_t depth = 0;
    uint8_t Label_step = 0;
    uint8_t Level = 0;      // amplitude code as read
    uint8_t Channel = 0;
    uint8_t Amplitude = 0;  // amplitude class, %
    uint32_t N_Step = 0;    // line index
    uint8_t Step = 0;       // 1 on an odd line, 0 on an even one
};

struct Amplitude_Record {
    uint32_t Suma_Amplitude = 0;
    std::vector<PeakEntry_MP1_Rec> PeakEntry;
};

struct Peak_Channels_MP1_rec {
    uint32_t Suma_Chanel = 0;
    // Indexed by the amplitude class 1..100 (element 0 stays empty).
    std::array<Amplitude_Record, 101> Amplitude;
};

struct DMP1Record {
    std::vector<Size_Rec_Record> size_rec;
    uint32_t Suma_indication = 0;
    uint32_t Suma_Steps = 0;
    std::vector<Peak_Channels_MP1_rec> Peak_Channels;
};

extern std::vector<PMP1Record> PMP1_Data;
extern std::vector<DMP1Record> DMP1_Data;
extern uint8_t Procenta_MP1;  // progress of the current phase, %

// Amplitude class (%) of an amplitude code: Trunc((25 * code + 3) / 4).
constexpr int tridaAmplitudyMP1(int code) { return (25 * code + 3) / 4; }

// The text of a fixed-size text field: its bytes before the first zero, at most maxLen.
QString textPoleMP1(const uint8_t* bytes, size_t maxLen);

// ---------------------------------------------------------------- operations

// Reads the header of the file SOUB_MP into PMP1_Data.
void CteMP1Parametry();
// Reads the peak stream of the file SOUB_MP into DMP1_Data (needs PMP1_Data).
void CteMP1Data();
// Imports the file SOUB_MP into the current data set.
void NactiMP1();
// Empties PMP1_Data and DMP1_Data.
void UvolniMP1();

// The warning for a scan named `jmeno` whose file ends inside a line (an item or the
// line cut short), by the diagnostics of its reading; empty for a file that ends on a
// line's end. The peaks before the end are read all the same.
QString varovaniKonceSouboruMP1(const ScanImportDiagnostics& d, const QString& jmeno);
// The same warning for the scan SOUB_MP just imported (empty after a MICROPLUS II import).
QString varovaniPoImportuMP();

// The checks of the file at `path` that the import makes before reading a peak: its
// size and its header. Throws as the import would; nothing is stored.
void proverMP1(const QString& path);

// Cores on a byte buffer (the file operations wrap them). All throw FileFormatError
// with a Czech message for bytes that cannot be a MICROPLUS I scan.
void cteMP1Parametry(const char* data, size_t size, PMP1Record& out);
void cteMP1Data(const char* data, size_t size, const PMP1Record& header, DMP1Record& out,
                ScanImportDiagnostics& diag);
// The import of a whole file's bytes into `vm`; `vm` is changed only when the bytes
// were accepted. `nameMP` and `nameVM` become Offset0.NAME_MP / NAME_VM.
void importMP1(const char* data, size_t size, VM_Rec& vm, ScanImportDiagnostics& diag,
               const QString& nameMP = QString(), const QString& nameVM = QString());
