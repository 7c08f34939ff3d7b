#include "CteMP1Unit.h"

#include <atomic>
#include <cstdint>
#include <memory>

#include "CteVMUnit.h"
#include "SouboryUnit.h"
#include "binary_io.h"
#include "cp1250.h"
#include "errors.h"
#include "numeric.h"
#include "scan_import_common.h"
#include "ui_callbacks.h"

// Holds one record after CteMP1Parametry and none after UvolniMP1. CteMP1Data takes its header
// from here, whereas importMP1 parses a header of its own and leaves both lists alone.
std::vector<PMP1Record> PMP1_Data;
std::vector<DMP1Record> DMP1_Data;
// The percentage handed to setProgress. importMP1 starts it from 0 twice, once for counting and
// once for storing.
uint8_t Procenta_MP1 = 0;

namespace {

const QString kNotMP1 = QStringLiteral("Soubor není platný záznam MICROPLUS I: ");
// The peak stream runs to the end of the file: a scan has no largest size, its header is
// checked instead.
const FileKind kDruhMP1{};

// ---------------------------------------------------------------- header

template <typename T>
void rd(BinaryReader& r, T& v) {
    // Takes the types without an overload of their own: plain numbers, and arrays of numbers or of
    // Bytes_N<9>, which reach the reader in one call.
    r.read(v);
}

// This and the following overloads read a structure field by field in file order, so padding that
// the compiler puts between members does not shift the reading. Adding, dropping or swapping a
// line moves every header field after it.
void rd(BinaryReader& r, Playback_Channel_Rec& e) {
    rd(r, e.Value);
    rd(r, e.Rep);
    rd(r, e.Flag);
}

void rd(BinaryReader& r, Old_DAC_Rec& e) {
    rd(r, e.Value1);
    rd(r, e.Value2);
    for (auto& p : e.Point) {
        rd(r, p.Distance);
        rd(r, p.Gain);
    }
}

void rd(BinaryReader& r, Channel_Block_Rec& e) {
    rd(r, e.Field1);
    rd(r, e.Func);
    rd(r, e.Probe);
    rd(r, e.DAC_Number);
    rd(r, e.Gain);
    rd(r, e.Field6);
    rd(r, e.Tx);
    rd(r, e.Angle);
    rd(r, e.Rx);
    rd(r, e.Start);
    rd(r, e.Width);
    rd(r, e.Probe_Delay);
    for (auto& v : e.Fields13_18) rd(r, v);
    rd(r, e.Trig);
    rd(r, e.Field20);
    rd(r, e.Field21);
    rd(r, e.Fields22_24);
    for (auto& v : e.Fields25_28) rd(r, v);
    rd(r, e.Field29);
    rd(r, e.Field30);
    rd(r, e.Velocity);
}

void rd(BinaryReader& r, Channel_Information_Rec& e) {
    rd(r, e.Probe_Name);
    rd(r, e.Field2);
    rd(r, e.Rec);
    rd(r, e.Bank);
    rd(r, e.Off);
}

void rd(BinaryReader& r, Colour_Block_Rec& e) {
    rd(r, e.Field1);
    rd(r, e.Field2);
    rd(r, e.Field3);
}

void rd(BinaryReader& r, Point_DAC_Rec& e) {
    rd(r, e.Value1);
    rd(r, e.Value2);
    rd(r, e.Num_Points);
    for (auto& p : e.Point) {
        rd(r, p.Distance);
        rd(r, p.Gain);
    }
}

void rd(BinaryReader& r, Axis_MP1_Rec& e) {
    rd(r, e.Field1);
    rd(r, e.Field2);
    for (auto& v : e.Field3) rd(r, v);
    rd(r, e.Field4);
    rd(r, e.CPR);
    rd(r, e.Enc_circum);
    rd(r, e.scaling_factor);
    rd(r, e.Field8);
    rd(r, e.Field9);
    rd(r, e.Field10);
    rd(r, e.Field11);
    rd(r, e.Field12);
    rd(r, e.Field13);
}

// Reads arrays of structures element by element. It has to stand below the structure overloads,
// because the call in its body chooses among those already declared. The constraint leaves arrays
// of numbers and of Bytes_N<9> to the general template.
template <typename E, size_t N>
void rd(BinaryReader& r, std::array<E, N>& a)
    requires(!std::is_arithmetic_v<E> && !std::is_same_v<E, Bytes_N<9>>)
{
    for (auto& e : a) rd(r, e);
}

// Throws when a header value would index past what the header holds.
void checkHeader(const PMP1Record& h) {
    // walkStream passes on peaks of channels below num_channels, so this bound also limits the
    // channel numbers that reach the sinks. A count equal to the number of slots is accepted.
    if (h.num_channels > kMP1ChannelSlots)
        throw FileFormatError(kNotMP1 + QStringLiteral("počet kanálů %1 je větší než %2.")
                                            .arg(h.num_channels)
                                            .arg(kMP1ChannelSlots));
    for (int k = 0; k < h.num_channels; ++k) {
        // Only the channels in use are checked, so whatever the remaining slots contain cannot
        // make the file refused.
        const int d = h.channel_block[size_t(k)].DAC_Number;
        if (d >= kMP1DacEntries)
            throw FileFormatError(kNotMP1 + QStringLiteral("kanál %1 odkazuje na křivku DAC číslo %2, "
                                                           "hlavička jich má jen %3 (0 až %4).")
                                                .arg(k)
                                                .arg(d)
                                                .arg(kMP1DacEntries)
                                                .arg(kMP1DacEntries - 1));
        // Number 0 means a channel without a curve, which is why entry 0 is not checked here and
        // importMP1 copies no points for it. For the other numbers the bound keeps the copying of
        // points within the entry's Point array.
        if (d != 0 && h.i16_point_DAC_block[size_t(d)].Num_Points > kMP1DacPoints)
            throw FileFormatError(kNotMP1 + QStringLiteral("křivka DAC číslo %1 má %2 bodů, nejvýše %3.")
                                                .arg(d)
                                                .arg(h.i16_point_DAC_block[size_t(d)].Num_Points)
                                                .arg(kMP1DacPoints));
    }
}

// ---------------------------------------------------------------- peak stream

// Class of each amplitude code, 0 for the codes outside 1..16.
struct ClassTable {
    // Indexed by the raw code byte, so any value from 0 to 255 can be looked up without a range
    // test. Class 0 serves as the mark for a peak to skip.
    uint8_t c[256];
    constexpr ClassTable() : c{} {
        for (int code = 1; code <= 16; ++code) c[code] = uint8_t(tridaAmplitudyMP1(code));
    }
};
constexpr ClassTable kClass{};

// Puts the value together from single bytes, so it works at any address and on any byte order.
// This matters because a group of peaks ends with a single byte, after which the words can lie at
// odd positions.
inline uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
// Each byte is widened to uint32_t before its shift: p[3] would otherwise be a signed int, and a
// value of 0x80 or more shifted by 24 would not fit in it.
inline uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Walks the peak stream and hands every storable peak to the sink:
//   sink.line(line_len, prev_line_len)
//   sink.peak(channel, class, code, depth, axial, circ, lineIndex)
//   sink.progress(pos)  - at line starts once pos passed sink.nextProgress
//   sink.lineStart(pos, lineIndex) - before each line header
// The walk starts at `from` with line index firstLine and stops before a line that
// starts at `until` or later.
// Peaks of channels from numChannels on and peaks with codes outside 1..16 are skipped
// (counted in diag when given). Returns the number of lines.
template <typename Sink>
uint32_t walkStream(const uint8_t* p, size_t size, unsigned numChannels, Sink& sink,
                    ScanImportDiagnostics* diag, size_t from = kMP1StreamStart, size_t until = SIZE_MAX,
                    uint32_t firstLine = 0) {
    size_t pos = from;
    uint32_t lineIndex = firstLine;
    uint64_t skippedChannel = 0, skippedAmplitude = 0;
    size_t truncated = 0;
    size_t lineMissing = 0;
    while (pos < size && pos < until) {
        // Both calls come before the check of the line header, so a sink can hear of a line start
        // for which no line() follows when the file ends within those 12 bytes.
        if (pos >= sink.nextProgress) sink.progress(pos);
        sink.lineStart(pos, lineIndex);
        // A line header is 12 bytes: the line's length, the length of the line before it and the
        // circumferential position shared by all its peaks. An incomplete one is counted as a
        // truncated tail and does not raise the line index.
        if (size - pos < 12) {
            truncated = size - pos;
            break;
        }
        const size_t lineStart = pos;
        const uint32_t lineLen = le32(p + pos);
        const uint32_t prevLen = le32(p + pos + 4);
        const int32_t circ = int32_t(le32(p + pos + 8));
        pos += 12;
        sink.line(lineLen, prevLen);
        const uint32_t idx = lineIndex++;
        bool lineEnded = false;
        for (;;) {
            if (size - pos < 2) {
                truncated = size - pos;
                pos = size;
                break;
            }
            const uint16_t w = le16(p + pos);
            pos += 2;
            // 0xFFFF may also be the low half of a position, such as -1, so it ends the line only
            // when it reaches past the stated length. Take a length of 21: 12 header bytes, a
            // 4-byte position, one 4-byte peak and the closing 0xFF. A 0xFFFF right after the
            // header ends at offset 14 and is read as a position; the one after the group ends at
            // 23 and closes the line.
            if (w == 0xFFFF && pos - lineStart > lineLen) {
                lineEnded = true;
                break;
            }
            // This word carries no position and no peaks follow it, so reading goes on with the
            // next word.
            if (w == 0xFFFE) continue;
            if (size - pos < 2) {
                // The 2 added bytes are the low half already read, which is lost together with the
                // missing high half.
                truncated = size - pos + 2;
                pos = size;
                break;
            }
            // The halves are joined unsigned and converted last, so negative positions come out
            // right: low 0xFFF6 with high 0xFFFF gives 0xFFFFFFF6, which is -10.
            const int32_t axial = int32_t(uint32_t(w) + 65536u * le16(p + pos));
            pos += 2;
            // Peaks until the 0xFF channel byte, which ends the group by itself.
            for (;;) {
                // The data ends exactly between two peaks, so no tail bytes are counted. The
                // length check after the line still notices that the line was cut short.
                if (pos >= size) break;
                const uint8_t ch = p[pos];
                if (ch == 0xFF) {
                    ++pos;
                    break;
                }
                // A peak takes 4 bytes: channel, amplitude code and a 16-bit depth. Channel 0xFF
                // cannot occur, since that byte closes the group.
                if (size - pos < 4) {
                    truncated = size - pos;
                    pos = size;
                    break;
                }
                const uint8_t code = p[pos + 1];
                const uint16_t depth = le16(p + pos + 2);
                pos += 4;
                const uint8_t cls = kClass.c[code];
                // The skip tests come after pos has moved on, so a rejected peak does not disturb
                // the reading of the next one. The channel is tested first, so a peak wrong in
                // both ways is counted once, under its channel.
                if (ch >= numChannels) {
                    ++skippedChannel;
                } else if (cls == 0) {
                    ++skippedAmplitude;
                } else {
                    sink.peak(ch, cls, code, depth, axial, circ, idx);
                }
            }
            if (pos >= size) break;
        }
        // A line the file ends in before the length its header gives was cut short, even
        // where the end falls between two of its items.
        if (!lineEnded && size - lineStart < lineLen) lineMissing = lineLen - (size - lineStart);
    }
    // The figures are added to what diag already holds. A second pass over the same bytes
    // therefore gets a null diag, or everything would be counted twice.
    if (diag) {
        diag->PeaksChannelOutOfRange += skippedChannel;
        diag->PeaksAmplitudeOutOfRange += skippedAmplitude;
        diag->TruncatedTailBytes += truncated;
        diag->LastLineMissingBytes += lineMissing;
    }
    // This is the index after the last line, so it equals the number of lines only when firstLine
    // is 0.
    return lineIndex;
}

// Reports the reading progress by stream position (the file-size based percentage).
struct StreamProgress {
    size_t size = 0;
    size_t nextProgress = 0;
    size_t step = 1;
    // Needs sz to be at least kMP1StreamStart, or the unsigned subtraction wraps; the callers
    // refuse shorter files first. The step is about one hundredth of the stream, and the 1 added
    // keeps it above zero: 1000 bytes of stream give a step of 11.
    explicit StreamProgress(size_t sz) : size(sz) {
        step = (sz - kMP1StreamStart) / 100 + 1;
        nextProgress = kMP1StreamStart + step;
    }
    void progress(size_t pos) {
        const long double span = (long double)(size - kMP1StreamStart);
        setProgress(Procenta_MP1, num::Round<int>((long double)(pos - kMP1StreamStart) / span * 100));
        nextProgress = pos + step;
    }
    void lineStart(size_t, uint32_t) {}
};

// Where a block of lines starts, with the counts of every channel and class before it.
struct StreamCheckpoint {
    size_t pos = 0;
    uint32_t lineIndex = 0;
    std::vector<uint32_t> countsBefore;
};

// The sink of the first pass. Each channel has 101 slots so that classes 1 to 100 index directly;
// slot 0 stays empty because peaks of class 0 never get here. The caller must size counts before
// the walk, as peak() indexes it unchecked and each checkpoint copies it.
struct CountSink : StreamProgress {
    using StreamProgress::StreamProgress;
    // counts[channel * 101 + class]
    std::vector<uint32_t> counts;
    uint64_t lines = 0;
    // Block starts for the second pass, one every checkpointBytes of the stream.
    std::vector<StreamCheckpoint> checkpoints;
    size_t checkpointBytes = SIZE_MAX;
    // Starting at 0 makes the first line always open a block. With checkpointBytes left at
    // SIZE_MAX that is the only one, and it covers the whole stream.
    size_t nextCheckpoint = 0;
    void lineStart(size_t pos, uint32_t lineIndex) {
        if (pos < nextCheckpoint) return;
        checkpoints.push_back({pos, lineIndex, counts});
        nextCheckpoint = checkpointBytes == SIZE_MAX ? SIZE_MAX : pos + checkpointBytes;
    }
    void line(uint32_t, uint32_t) {}
    void peak(uint8_t ch, uint8_t cls, uint8_t, uint16_t, int32_t, int32_t, uint32_t) {
        ++counts[size_t(ch) * 101 + cls];
    }
};

QString samePath() { return spojCestu(SOUB_MP.CeleCesta, SOUB_MP.CeleJmeno); }

}  // namespace

// Stops at the first zero byte or after maxLen bytes, so a field filled to its end needs no
// terminator. maxLen must not be greater than the field itself.
QString textPoleMP1(const uint8_t* bytes, size_t maxLen) {
    QString s;
    for (size_t i = 0; i < maxLen && bytes[i] != 0; ++i) s.append(QChar(cp1250::toUnicode(bytes[i])));
    return s;
}

// The order of the reads is the layout of the header, with no seeking in between. Results of the
// reads are not tested: when the data ends early, the fields past its end keep what h held, so
// callers pass a fresh record. Values are not judged here either; that is left to checkHeader.
void cteMP1Parametry(const char* data, size_t size, PMP1Record& h) {
    BinaryReader r(data, size);
    rd(r, h.file_id);
    rd(r, h.axial_posn);
    rd(r, h.circ_posn);
    rd(r, h.weld_reference);
    rd(r, h.weld_type);
    rd(r, h.axial_length);
    rd(r, h.circ_length);
    rd(r, h.circ_start_posn);
    rd(r, h.rester_pitch);
    rd(r, h.collection_date);
    rd(r, h.weld_left_string);
    rd(r, h.weld_right_string);
    rd(r, h.pitch_posn);
    rd(r, h.kaxial);
    rd(r, h.kcirc);
    rd(r, h.channels_per_mm);
    rd(r, h.wcl_from_home);
    rd(r, h.scan_bidirect);
    rd(r, h.defined1);
    rd(r, h.velocity_global);
    rd(r, h.shear_material_velocity);
    rd(r, h.comp_material_velocity);
    rd(r, h.couplant_velocity);
    rd(r, h.prf);
    rd(r, h.system_gain);
    rd(r, h.eht_global);
    rd(r, h.eht_voltage1);
    rd(r, h.pw_global);
    rd(r, h.pulse_width1);
    rd(r, h.filter_global);
    rd(r, h.high_pass_filter1);
    rd(r, h.low_pass_filter1);
    rd(r, h.rectifier_filter1);
    rd(r, h.rectifier_enable1);
    rd(r, h.left_defined);
    rd(r, h.left);
    rd(r, h.right_defined);
    rd(r, h.right);
    rd(r, h.operator_name);
    rd(r, h.vessel_name);
    rd(r, h.inspection_procedure);
    rd(r, h.hardcopy4);
    rd(r, h.store_data);
    rd(r, h.defined5);
    rd(r, h.resolution);
    rd(r, h.axial_scaling);
    rd(r, h.circ_scaling);
    rd(r, h.axial_pp_mm);
    rd(r, h.circ_pp_mm);
    rd(r, h.defined6);
    rd(r, h.hardcopy6);
    rd(r, h.prn_scale);
    rd(r, h.dis_scale);
    rd(r, h.axial_start);
    rd(r, h.axial_end);
    rd(r, h.playback_format);
    rd(r, h.playback_channel_block);
    rd(r, h.old_num_dacs);
    rd(r, h.old_DAC_block);
    rd(r, h.num_channels);
    rd(r, h.channel_block);
    rd(r, h.channel_information_block);
    rd(r, h.mode11);
    rd(r, h.abort);
    rd(r, h.forward_one_frame);
    rd(r, h.black_one_frame);
    rd(r, h.repeat_one_frame);
    rd(r, h.depth_mode);
    rd(r, h.cursor_x);
    rd(r, h.cursor_y);
    rd(r, h.cursor_axial_position);
    rd(r, h.cursor_depth);
    rd(r, h.draw_line);
    rd(r, h.line_position);
    rd(r, h.print_bscan);
    rd(r, h.colour_quantisation);
    rd(r, h.echo_dynamic);
    rd(r, h.print_echo_dynamic);
    rd(r, h.probe_radial_offset);
    rd(r, h.tube_min_ovality);
    rd(r, h.tube_max_ovality);
    rd(r, h.discriminator);
    rd(r, h.axial_duration);
    rd(r, h.tube_nom_ovality);
    rd(r, h.tube_nom_thickness);
    rd(r, h.tube_min_thickness);
    rd(r, h.tube_max_thickness);
    rd(r, h.tube_depth_mode);
    rd(r, h.remote_pulser);
    rd(r, h.internal_radius);
    rd(r, h.curved_geom_flag);
    rd(r, h.ascan_reduction);
    rd(r, h.future_expansion_room);
    rd(r, h.ascan_dig_freq);
    rd(r, h.mode12);
    rd(r, h.thickness);
    rd(r, h.axial_overshoot);
    rd(r, h.szTitle);
    rd(r, h.szReportNumber);
    rd(r, h.szContractNumber);
    rd(r, h.szClient);
    rd(r, h.szLocation);
    rd(r, h.szItem);
    rd(r, h.szDrwingNumber);
    rd(r, h.szWeldNumber);
    rd(r, h.szMaterial);
    rd(r, h.szDimensions);
    rd(r, h.szNominalThickness);
    rd(r, h.szDatum);
    rd(r, h.szOperator);
    rd(r, h.szProcedure);
    rd(r, h.szTestDate);
    rd(r, h.szEquipment);
    rd(r, h.szProbes);
    rd(r, h.szScanner);
    rd(r, h.szCalibFile);
    rd(r, h.szFileRef);
    rd(r, h.szVarsRef);
    rd(r, h.szPrintoutRef);
    rd(r, h.szScanType);
    rd(r, h.szRemarks);
    rd(r, h.szSpare0);
    rd(r, h.szSpare1);
    rd(r, h.szSpare2);
    rd(r, h.szSpare3);
    rd(r, h.szSpare4);
    rd(r, h.circ_offset);
    rd(r, h.colourblock);
    rd(r, h.bCscanColourScheme);
    rd(r, h.bDscanColourScheme);
    rd(r, h.bBscanColourScheme);
    rd(r, h.abAxisPosnStamp);
    rd(r, h.bSensitiveAxis);
    rd(r, h.bOtherAxis);
    rd(r, h.dwAxisStartPosn);
    rd(r, h.bWarnTooManyFlaws);
    rd(r, h.bRangeDivisor);
    rd(r, h.aszHighBP);
    rd(r, h.aszLowBP);
    rd(r, h.aszRectBP);
    rd(r, h.remote_encoder);
    rd(r, h.num_dacs);
    rd(r, h.i16_point_DAC_block);
    rd(r, h.abSpare);
    rd(r, h.reference);
    rd(r, h.version);
    rd(r, h.d_type);
    rd(r, h.encoder_sampling);
    rd(r, h.axis);
}

// Works in a local record and moves it to `out` as the last step, so an exception leaves `out` as
// it was. The header passed in may come unchecked from CteMP1Parametry, hence the call of
// checkHeader here.
void cteMP1Data(const char* data, size_t size, const PMP1Record& h, DMP1Record& out,
                ScanImportDiagnostics& diag) {
    if (size < kMP1StreamStart)
        throw FileFormatError(kNotMP1 + QStringLiteral("soubor má jen %1 bajtů, data začínají na pozici %2.")
                                            .arg(size)
                                            .arg(kMP1StreamStart));
    checkHeader(h);
    const auto* p = reinterpret_cast<const uint8_t*>(data);
    const unsigned n = h.num_channels;

    // First pass: counts, so that every list is sized once.
    CountSink counter(size);
    counter.counts.assign(size_t(n) * 101, 0);
    const uint32_t lines = walkStream(p, size, n, counter, &diag);

    DMP1Record d;
    d.size_rec.reserve(lines);
    d.Peak_Channels.resize(n);
    for (unsigned ch = 0; ch < n; ++ch) {
        Peak_Channels_MP1_rec& pc = d.Peak_Channels[ch];
        for (int cls = 1; cls <= 100; ++cls) {
            const uint32_t c = counter.counts[size_t(ch) * 101 + size_t(cls)];
            pc.Amplitude[size_t(cls)].PeakEntry.reserve(c);
        }
    }

    // The sink of the second pass. It sees the same peaks as the counting pass because both walks
    // get the same bytes and the same channel count, so the lists grow exactly to their reserved
    // size.
    struct FillSink : StreamProgress {
        using StreamProgress::StreamProgress;
        DMP1Record* d = nullptr;
        void line(uint32_t len, uint32_t prev) { d->size_rec.push_back({len, prev}); }
        void peak(uint8_t ch, uint8_t cls, uint8_t code, uint16_t depth, int32_t axial, int32_t circ, uint32_t li) {
            Peak_Channels_MP1_rec& pc = d->Peak_Channels[ch];
            Amplitude_Record& a = pc.Amplitude[cls];
            PeakEntry_MP1_Rec e;
            e.axial_qp = axial;
            e.circ_posnDB = circ;
            e.depth = depth;
            e.Level = code;
            e.Channel = ch;
            e.Amplitude = cls;
            e.N_Step = li;
            e.Step = uint8_t(li & 1u);
            a.PeakEntry.push_back(e);  // capacity reserved from the first pass
            ++a.Suma_Amplitude;
            ++pc.Suma_Chanel;
            ++d->Suma_indication;
        }
    } filler(size);
    // No position reaches this value, so the second pass reports no progress.
    filler.nextProgress = size_t(-1);
    filler.d = &d;
    walkStream(p, size, n, filler, nullptr);
    d.Suma_Steps = lines;
    out = std::move(d);
}

// Builds the whole scan in `s` and hands it to `vm` in the last call, after every check of this
// function that can throw. The header is parsed again from `data`, so CteMP1Parametry need not
// have run.
void importMP1(const char* data, size_t size, VM_Rec& vm, ScanImportDiagnostics& diag, const QString& nameMP,
               const QString& nameVM) {
    if (size < kMP1StreamStart)
        throw FileFormatError(kNotMP1 + QStringLiteral("soubor má jen %1 bajtů, data začínají na pozici %2.")
                                            .arg(size)
                                            .arg(kMP1StreamStart));
    auto hp = std::make_unique<PMP1Record>();
    const PMP1Record& h = *hp;
    cteMP1Parametry(data, size, *hp);
    checkHeader(h);
    const auto* p = reinterpret_cast<const uint8_t*>(data);
    const unsigned n = h.num_channels;

    // Reading: count the peaks of every channel and class.
    ui().progressText(QStringLiteral("Čtení dat <FONT color=\"clRed\"> MP 1. </FONT>"));
    ui().pause(300);
    setProgress(Procenta_MP1, 0);
    CountSink counter(size);
    counter.counts.assign(size_t(n) * 101, 0);
    const size_t blocks = parallelBlocks(size - kMP1StreamStart);
    // The 1 added keeps the checkpoints from outnumbering the blocks. A stream of 1000 bytes in 4
    // blocks gives 251 bytes each, so starts are possible at 0, 251, 502 and 753, and a fifth
    // would lie past the end. Real starts come later, at the next line start.
    if (blocks > 1) counter.checkpointBytes = (size - kMP1StreamStart) / blocks + 1;
    walkStream(p, size, n, counter, &diag);
    setProgress(Procenta_MP1, 100);
    ui().pause(300);

    ui().progressText(QStringLiteral("Uložení dat <FONT color=\"clGreen\"> MP 1. </FONT> do paměti"));
    ui().pause(300);
    setProgress(Procenta_MP1, 0);

    ImportedScan s;
    beginImportedScan(vm, s, 1, nameMP, nameVM);

    MP_File_Header_Rec& mp = s.Offset2;
    mp.Data = true;
    mp.Name_npp = textPoleMP1(h.szClient.data(), 29);
    mp.Num_scan = SPUB_PROG.CeleSken.left(29);
    mp.Orientation = SPUB_PROG.CeleOrientace.left(29);
    mp.Part = textPoleMP1(h.szItem.data(), 29);
    mp.Num_operator_ut = textPoleMP1(h.szOperator.data(), 29);
    mp.Note = textPoleMP1(h.szRemarks.data(), 999);
    mp.MP_Num_Channels = int32_t(n);
    mp.MP_Channels_Data_Block.assign(n, MP_Channels_data_block_Rec{});
    for (unsigned k = 0; k < n; ++k) {
        const Channel_Block_Rec& cb = h.channel_block[k];
        MP_Channels_data_block_Rec& c = mp.MP_Channels_Data_Block[k];
        c.Probe_id = textPoleMP1(h.channel_information_block[k].Probe_Name.data(), 16);
        c.Angle = cb.Angle;
        c.Material_velocity = float(cb.Velocity);
        // The header holds the delay in tenths: 125 becomes 12.5.
        c.Probe_dilay = float((long double)cb.Probe_Delay / 10);
        c.Digi_freq = c.Offset_X = c.Offset_Y = 0;
        c.Probe_direction = cb.Angle != 0 ? 1 : 0;
    }
    mp.Size_X = mp.Size_Y = 0;
    mp.Axial_Raster_Length = float(h.axial_length);
    mp.Circular_scan_Length = float(h.circ_length);
    for (size_t i = 0; i < 4; ++i) {
        mp.CPR[i] = h.axis[i].CPR;
        mp.Enc_circum[i] = h.axis[i].Enc_circum;
        mp.scaling_factor[i] = h.axis[i].scaling_factor;
    }
    mp.Scan_bidirect = h.scan_bidirect != 0;
    mp.Direct = h.scan_bidirect != 0 ? 0 : 1;
    // Called once `mp` is complete, because the header in Offset4 is filled from it.
    fillVMHeaderFromMP(mp, s.Offset4);

    // Peaks: every takt's arrays hold its classes 1..100 in turn, each class in stream order.
    uint64_t total = 0;
    std::vector<uint32_t> cursor(size_t(n) * 101, 0);
    std::vector<uint32_t> perChannel(n, 0);
    for (unsigned ch = 0; ch < n; ++ch) {
        uint64_t sum = 0;
        for (int cls = 1; cls <= 100; ++cls) {
            // Each class starts where the one before it ends. With 3 peaks of class 1, none of
            // class 2 and 5 of class 3 the starts are 0, 3 and 3, and the sum is 8.
            cursor[size_t(ch) * 101 + size_t(cls)] = uint32_t(sum);
            sum += counter.counts[size_t(ch) * 101 + size_t(cls)];
        }
        // The sum is kept in 64 bits because the cursors have only 32. A cursor that did not fit
        // is never used, since the import stops here.
        if (sum > UINT32_MAX)
            throw FileFormatError(kNotMP1 + QStringLiteral("kanál %1 má víc záznamů, než program pojme.").arg(ch));
        perChannel[ch] = uint32_t(sum);
        total += sum;
    }
    if (total > UINT32_MAX)
        throw FileFormatError(kNotMP1 + QStringLiteral("soubor má víc záznamů, než program pojme."));

    if (total > 0) {
        s.HasPeaks = true;
        s.Suma_Indication = uint32_t(total);
        s.Peak_Channels.resize(n);
        for (unsigned ch = 0; ch < n; ++ch) {
            // A channel without peaks keeps its default record but still has its place in the
            // list, so that indices go on matching the channel numbers.
            if (perChannel[ch] == 0) continue;
            Peak_Channels_rec& t = s.Peak_Channels[ch];
            const int d = h.channel_block[ch].DAC_Number;
            initTaktWithData(t, int16_t(d));
            if (d != 0) {
                const Point_DAC_Rec& dac = h.i16_point_DAC_block[size_t(d)];
                t.ZapnutaDAC = true;
                // Both curves start as equal but separate copies of the header's points.
                for (Dac_Data_Rec* r : {&t.OR_DAC, &t.RE_DAC}) {
                    r->DAC_Data = true;
                    r->NON_Point = dac.Num_Points;
                    r->DR_DAC_Data.resize(dac.Num_Points);
                    for (size_t i = 0; i < dac.Num_Points; ++i) {
                        r->DR_DAC_Data[i].Hloubka = float(dac.Point[i].Distance);
                        r->DR_DAC_Data[i].Gain = float(dac.Point[i].Gain);
                    }
                }
            }
        }
        sizeTaktArrays(s.Peak_Channels, perChannel);

        struct Out {
            uint16_t* nStep;
            uint8_t* step;
            uint8_t* amp;
            Position* pos;
        };
        // The sink of one block. Progress goes through lineStart rather than progress(), because
        // the blocks share one counter of finished bytes. Relaxed order is enough, as the counter
        // only feeds the percentage. The last line of a block is not added, so the sum stays a
        // little below the whole.
        struct FillSink {
            size_t nextProgress = SIZE_MAX;
            void progress(size_t) {}
            std::atomic<uint64_t>* done = nullptr;
            size_t lastPos = 0;
            void lineStart(size_t pos, uint32_t) {
                done->fetch_add(pos - lastPos, std::memory_order_relaxed);
                lastPos = pos;
            }
            uint32_t* cursor = nullptr;
            const Out* out = nullptr;
            void line(uint32_t, uint32_t) {}
            void peak(uint8_t ch, uint8_t cls, uint8_t, uint16_t depth, int32_t axial, int32_t circ, uint32_t li) {
                // The cursor gives the peak's final place and moves on, so peaks of a class keep
                // the order of the stream.
                const uint32_t i = cursor[size_t(ch) * 101 + cls]++;
                const Out& o = out[ch];
                o.nStep[i] = uint16_t(li);
                // Step is the parity of the line's index in the whole file, so a block has to be
                // started with its true first index.
                o.step[i] = uint8_t(li & 1u);
                o.amp[i] = cls;
                o.pos[i] = Position{double(axial), double(circ), double(depth)};
            }
        };
        std::vector<Out> outs(n, Out{nullptr, nullptr, nullptr, nullptr});
        // The pointers are taken only after sizeTaktArrays, because resizing a list later would
        // leave them pointing at freed memory.
        for (unsigned ch = 0; ch < n; ++ch) {
            Peak_Channels_rec& t = s.Peak_Channels[ch];
            outs[ch] = Out{t.N_Step.data(), t.Step.data(), t.OR_Amplitude.data(), t.OR_Position.data()};
        }
        // The blocks of lines found by the first pass are filled side by side; each starts
        // its classes where the peaks of the lines before it end.
        std::vector<StreamCheckpoint>& cps = counter.checkpoints;
        if (cps.empty()) cps.push_back({kMP1StreamStart, 0, std::vector<uint32_t>(cursor.size(), 0)});
        std::atomic<uint64_t> done{0};
        const long double span = (long double)(size - kMP1StreamStart);
        runBlocks(
            cps.size(),
            [&](size_t b) {
                FillSink filler;
                std::vector<uint32_t> cur(cursor);
                // Moves each start past the peaks of earlier blocks. If a class starts at 3 and
                // the earlier blocks hold 2 of its peaks, this block writes from 5. The blocks
                // thus write to separate elements and need no lock.
                for (size_t i = 0; i < cur.size(); ++i) cur[i] += cps[b].countsBefore[i];
                filler.cursor = cur.data();
                filler.out = outs.data();
                filler.done = &done;
                filler.lastPos = cps[b].pos;
                const size_t until = b + 1 < cps.size() ? cps[b + 1].pos : SIZE_MAX;
                walkStream(p, size, n, filler, nullptr, cps[b].pos, until, cps[b].lineIndex);
            },
            [&] { setProgress(Procenta_MP1, num::Round<int>((long double)done.load() / span * 100)); });
    }
    commitImportedScan(std::move(s), vm);
}

QString varovaniKonceSouboruMP1(const ScanImportDiagnostics& d, const QString& jmeno) {
    // Either figure is enough: a cut between two items leaves no tail bytes, and a cut within a
    // line header leaves no line with a known length.
    if (d.TruncatedTailBytes == 0 && d.LastLineMissingBytes == 0) return QString();
    return QStringLiteral("Soubor %1 končí uprostřed záznamu, jeho data mohou být neúplná.").arg(jmeno);
}

QString varovaniPoImportuMP() {
    if (SOUB_MP.MP_Version != 1) return QString();
    return varovaniKonceSouboruMP1(Scan_Import_Diagnostics, SOUB_MP.CeleJmeno);
}

void UvolniMP1() {
    // Swapping with an empty temporary gives the memory back, while clear() would keep the
    // capacity.
    std::vector<PMP1Record>().swap(PMP1_Data);
    std::vector<DMP1Record>().swap(DMP1_Data);
}

void CteMP1Parametry() {
    // The header lies before the stream.
    FileBytes f(samePath(), kDruhMP1, kMP1StreamStart);
    PMP1_Data.assign(1, PMP1Record{});
    cteMP1Parametry(f.data(), f.size(), PMP1_Data[0]);
}

void CteMP1Data() {
    // Without a header from CteMP1Parametry nothing is read and DMP1_Data stays as it was.
    if (PMP1_Data.empty()) return;
    ui().progressText(QStringLiteral("Čtení dat <FONT color=\"clRed\"> MP 1. </FONT>"));
    ui().pause(300);
    setProgress(Procenta_MP1, 0);
    FileBytes f(samePath(), kDruhMP1);
    DMP1Record d;
    // A local record, so this way of reading does not change the figures that varovaniPoImportuMP
    // reports.
    ScanImportDiagnostics diag;
    cteMP1Data(f.data(), f.size(), PMP1_Data[0], d, diag);
    DMP1_Data.clear();
    DMP1_Data.push_back(std::move(d));
    setProgress(Procenta_MP1, 100);
}

void proverMP1(const QString& path) {
    FileBytes f(path, kDruhMP1, kMP1StreamStart);
    // fileSize() is the length on disk, while size() counts the bytes read, here limited to the
    // header. The peaks are not looked at, so a file that passes can still end in the middle of a
    // line.
    if (f.fileSize() < kMP1StreamStart)
        throw FileFormatError(kNotMP1 + QStringLiteral("soubor má jen %1 bajtů, data začínají na pozici %2.")
                                            .arg(f.fileSize())
                                            .arg(kMP1StreamStart));
    auto h = std::make_unique<PMP1Record>();
    cteMP1Parametry(f.data(), f.size(), *h);
    checkHeader(*h);
}

void NactiMP1() {
    const QString path = samePath();
    FileBytes f(path, kDruhMP1);
    const qint64 S = qint64(f.size());
    // The splash closes by itself after T.
    const int T = num::Round<int>((long double)S / 500) + num::Round<int>((long double)S / 4000);
    // What "Přehled dat" later compares with the file on disk: the bytes the import read,
    // hashed on the cores while the splash lives.
    FileStamp precteno;
    runImportUnderSplash(T, Procenta_MP1, UvolniMP1, [&] {
        importMP1(f.data(), f.size(), aktualniVM(), Scan_Import_Diagnostics, SOUB_MP.CeleJmeno, SOUB_VM.CeleJmeno);
        ContentHash obsah(qint64(f.size()));
        precteno = stampOfRead(path, f, obsah, [](int) { ui().processEvents(); });
    });
    // Stored only after the run has returned, so an exception coming out of it leaves the earlier
    // stamp in place.
    SOUB_MP.Precteno = std::move(precteno);
}
