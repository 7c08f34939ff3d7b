#pragma once
// Binary (fixed-width) PD and VP parameter files: the readers, the PD merge into the
// current data set, the carry-over of the PD header into the combined header (shared
// with the XML merge) and the kind test of the PD choice.
//
// A PD file and a VP file share the fixed part (138-byte header, probe records of 30
// bytes, channel records of 24 bytes); a PD file goes on with the motion part.
#include <QByteArray>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class BinaryReader;
struct VM_Rec;

constexpr int kMaxPD1Probes = 32;
constexpr int kMaxPD1Channels = 32;
constexpr size_t kPD1HeaderSize = 138;
constexpr size_t kPD1ProbeSize = 30;
constexpr size_t kPD1ChannelSize = 24;
// The motion part of a PD file: the start position (nine 2-byte values), then moves of
// 6 bytes each.
constexpr size_t kPD1StartPositionSize = 18;
constexpr size_t kPD1MoveSize = 6;
// The moves run to the end of the file and no count bounds them. A manipulator's raster
// over the whole range of its 16-bit coordinates turns 131,072 times; 128 times that is
// more than any scan path, and keeps a file of gigabytes from being read.
constexpr size_t kMaxPD1Moves = size_t(1) << 24;
// The largest PD or VP file: every probe and takt slot, the start position and the moves.
constexpr size_t kNejvetsiSouborPD1 = kPD1HeaderSize + kMaxPD1Probes * kPD1ProbeSize +
                                      kMaxPD1Channels * kPD1ChannelSize + kPD1StartPositionSize +
                                      kMaxPD1Moves * kPD1MoveSize;

#pragma pack(push, 1)
struct probes_parametres_Record {
    char Uhel[3];
    char xs[4];
    char ys[4];
    char c[4];
    char Smer[1];
    char Povrch[1];
    char Vyrobnicislo[10];
    char Typ[3];
};

struct channels_parametres_Record {
    char Sonda[2];
    char DAC[2];
    char Gain[4];
    char Uroven[3];
    char Zac_br[3];
    char Delka_br[3];
    char Probe_Delay[4];
    char extra1[2];
    char extra2[1];
};

// The fixed part as it lies in the file, byte for byte.
struct PPD1Record {
    char num_sken[4];
    char orientace[1];
    char block[10];
    char space1[2];
    char part[13];
    char radius[4];
    char step_length[2];
    char test_year[2];
    char test_month[2];
    char test_day[2];
    char test_hour[2];
    char test_minute[2];
    char names_workshift[5][10];
    char ZERX[6];
    char num_moving_union_x[1];
    char scale_x[8];
    char size_x[2];
    char ZERY[6];
    char num_moving_union_y[1];
    char scale_y[8];
    char size_y[2];
    uint8_t num_probe;
    uint8_t num_channels;
    char space2[3];
    char thickness[3];
    probes_parametres_Record probes_parametres[kMaxPD1Probes];
    channels_parametres_Record channels_parametres[kMaxPD1Channels];
};
#pragma pack(pop)
static_assert(sizeof(probes_parametres_Record) == kPD1ProbeSize);
static_assert(sizeof(channels_parametres_Record) == kPD1ChannelSize);
static_assert(offsetof(PPD1Record, probes_parametres) == kPD1HeaderSize);
// The VP reader's record has the same layout.
using PVP1Record = PPD1Record;

struct move_parametres_Record {
    uint8_t zero = 0;
    uint16_t coordinate_y = 0;
    uint16_t coordinate_x = 0;
    uint8_t trip_direction = 0;
};
using move_parametres_Record_1 = move_parametres_Record;
static_assert(sizeof(move_parametres_Record::zero) + sizeof(move_parametres_Record::coordinate_y) +
                  sizeof(move_parametres_Record::coordinate_x) + sizeof(move_parametres_Record::trip_direction) ==
              kPD1MoveSize);

// The motion part: start positions of the moving units 1..9 and the moves.
struct DPD1Record {
    std::array<uint16_t, 9> start_position{};
    int32_t N_move_parametres = 0;
    std::vector<move_parametres_Record> move_parametres;
};
using DVP1Record = DPD1Record;
static_assert(sizeof(DPD1Record::start_position) == kPD1StartPositionSize);

// One record each while a PD file is read and merged.
extern std::vector<PPD1Record> PPD1_Data;
extern std::vector<DPD1Record> DPD1_Data;
// The probe number of each channel, made by the last binary merge.
extern std::vector<uint16_t> Sondy_PD1;
// The last VP file read by the editor.
extern std::vector<PVP1Record> PVP1_Data;
extern std::vector<DVP1Record> DVP1_Data;

// Readers of the PD file named by SOUB_PD (folder + name). CtePD1Parametry answers the
// warning of a file that ends inside a block (zkracenySouborPD1; empty: whole).
QString CtePD1Parametry();
void CtePD1Pohyby();
// Reads the PD file named by SOUB_PD and merges it into the current data set. Returns
// without effect when the data set holds no scan. All or nothing: a file that cannot
// be read or converted throws FileIoError/FileFormatError and leaves the data set as it was.
// A file that ends inside a block is merged as read with a warning, or its refusal says
// that it is cut.
void NactiPD1();

// Readers of the VP file named by SOUB_VP (the editor's road). CteVP1Parametry sets
// Je_PD of Stav_VM when the file goes on after its channel records, and warns when the
// file ends inside a block; CteVP1Pohyby reads whole move records only.
void CteVP1Parametry();
void CteVP1Pohyby();

// Empties the record arrays of the binary and XML parameter readers (start-up).
void clearParameterFileRecords();

// The kind test of the PD choice: kind 1 when the first four bytes are digits, kind 2
// when "PVZ" stands within the first 80 bytes (kind 2 wins). A file without a hit
// leaves `kind` as it was and answers false; a file that cannot be opened gives kind 0.
bool ProverPD(const QString& path, uint16_t& kind);
// The same test on a file's first bytes (only the first 80 count): the one rule for the
// files read and for the bytes a writer is about to write.
bool druhSouboruParametru(const QByteArray& head, uint16_t& kind);
// Its test of kind 1: the first four bytes are digits (the fixed-width scan number).
bool zacinaCislemSkenu(const QByteArray& bajty);

// ---- the parts the functions above are made of (tests and fuzzing use them directly)

// Reads the fixed part into a zeroed record. Throws FileFormatError when the counts
// exceed the record's 32 slots. Returns true when bytes follow the channel records.
bool readPD1FixedPart(BinaryReader& r, PPD1Record& rec, const QString& fileName);
// Reads the motion part. The merge's road reads at least one move record, as the
// format's loop yields (a cut last record keeps zeros where the file ended); with
// `wholeMovesOnly` (the editor's road) only complete 6-byte records are moves, so a file
// saved again does not grow by a move that was never there.
void readPD1MotionPart(BinaryReader& r, const PPD1Record& rec, DPD1Record& out, bool wholeMovesOnly = false);
// The warning for a fixed-width file of `velikost` bytes, whose header (as read, zeros
// past the end) is `rec`, that ends inside a block: which block (header, probe, takt,
// start position or move) and how many of its bytes are missing. Empty for a file that
// ends after its takt blocks, after its start position or after a whole move.
QString zkracenySouborPD1(const PPD1Record& rec, size_t velikost, const QString& jmeno);
// Merges a read PD file into `vm` (no guard): all conversions first, then the change.
// `pdName` becomes NAME_PD.
void mergePD1(VM_Rec& vm, const PPD1Record& rec, const DPD1Record& moves, const QString& pdName);

// Carries the PD header (Offset3) over into the combined header (Offset4) and keeps the
// takt array at VM_Num_Channels records. `copyProbeDelay`: take the PD probe delays
// (a MICROPLUS I scan read with a binary PD file).
void transferPdHeader(VM_Rec& vm, bool copyProbeDelay);
// Whether the data set holds a scan a PD file can be merged into.
bool canMergePd(const VM_Rec& vm);
// Shows the takt-count warning when the counts differ.
void warnTaktCount(int32_t scanTakts, int32_t pdTakts);
