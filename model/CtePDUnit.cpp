/*
 * Fixed-width parameter files are read into character records that mirror the file, and one such
 * record is then converted and merged into the current data set. A read has two stages: the fixed
 * part supplies the probe and channel counts, and from these the motion part works out where it
 * starts, so the order cannot be swapped. The PD road ends in a merge that converts into local
 * copies first and then writes Offset3 and, through it, Offset4 and the takt array. The VP road
 * stops at the filled records. Global vectors carry the records between the stages.
 */
#include "CtePDUnit.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "CtePD2XmlUnit.h"
#include "CteVMUnit.h"
#include "InicializaceUnit.h"
#include "SouboryUnit.h"
#include "TypyUnit.h"
#include "binary_io.h"
#include "cp1250.h"
#include "errors.h"
#include "parameter_text.h"
#include "ui_callbacks.h"

// The readers here clear a record vector before opening the file and fill it with one element only
// after a successful read. An empty vector therefore means that nothing usable was read, and the
// motion readers test for that.
std::vector<PPD1Record> PPD1_Data;
std::vector<DPD1Record> DPD1_Data;
// Indexed by channel from 0, while the probe numbers stored in it count from 1.
std::vector<uint16_t> Sondy_PD1;
std::vector<PVP1Record> PVP1_Data;
std::vector<DVP1Record> DVP1_Data;

namespace {
// The start-up reset empties the records of both parameter units.
const bool kResetRegistered = (registerNulujDataSouboru(clearParameterFileRecords), true);
}  // namespace

namespace {

// The character arrays have no initialisers, so the record is cleared by hand. Fields the file
// does not reach then hold NUL bytes, which normaliseRecord later turns into blanks or default
// digits.
PPD1Record zeroRecord() {
    PPD1Record r;
    std::memset(&r, 0, sizeof r);
    return r;
}

// The fields have no terminator, so the full width N is decoded; padding blanks and NUL bytes stay
// in the text.
template <size_t N>
QString fieldText(const char (&f)[N]) {
    return cp1250::decode(QByteArray(f, int(N)));
}

// Number conversions of the merge; a text that is no number ends the merge before
// anything in the data set changed.
class Converter {
public:
    explicit Converter(QString file) : file_(std::move(file)) {}

    // There is no fallback value: fail throws, so the dereference is reached only when the text
    // was parsed.
    double real(const QString& text, const char* field) const {
        const auto v = partext::parseReal(text);
        if (!v) fail(text, field, QStringLiteral("reálné číslo"));
        return *v;
    }
    template <size_t N>
    double real(const char (&f)[N], const char* field) const {
        return real(fieldText(f), field);
    }
    template <size_t N>
    int64_t integer(const char (&f)[N], const char* field) const {
        const QString text = fieldText(f);
        const auto v = partext::parseInteger(text);
        if (!v) fail(text, field, QStringLiteral("celé číslo"));
        return *v;
    }

private:
    [[noreturn]] void fail(const QString& text, const char* field, const QString& what) const {
        throw FileFormatError(QStringLiteral("Soubor parametrů „%1“ je poškozený: pole %2 má obsahovat %3, obsahuje „%4“.")
                                  .arg(file_, QString::fromLatin1(field), what, text));
    }
    QString file_;
};

// Within a field: NUL becomes `nul`, a blank becomes `blank` (0 = stays).
template <size_t N>
void normalise(char (&f)[N], char nul, char blank = 0) {
    for (char& c : f) {
        if (c == '\0') c = nul;
        else if (c == ' ' && blank) c = blank;
    }
}

// Prepares the fields that mergePD1 uses; others, such as block, the test date and thickness, stay
// as read. Text and number fields get blanks for NUL. One-digit codes get a default digit for NUL
// or blank, so they still convert to an integer: an empty num_moving_union_y becomes '2', which
// axisFromUnit turns into 1.
void normaliseRecord(PPD1Record& r) {
    normalise(r.num_sken, ' ');
    normalise(r.part, ' ');
    normalise(r.radius, ' ');
    for (auto& n : r.names_workshift) normalise(n, ' ');
    normalise(r.ZERX, ' ');
    normalise(r.scale_x, ' ');
    normalise(r.size_x, ' ');
    normalise(r.ZERY, ' ');
    normalise(r.scale_y, ' ');
    normalise(r.size_y, ' ');
    normalise(r.orientace, '1', '1');
    normalise(r.num_moving_union_x, '1', '1');
    normalise(r.num_moving_union_y, '2', '2');
    for (auto& p : r.probes_parametres) {
        normalise(p.Uhel, ' ');
        normalise(p.xs, ' ');
        normalise(p.ys, ' ');
        normalise(p.c, ' ');
        normalise(p.Vyrobnicislo, ' ');
        normalise(p.Smer, '1', '1');
        normalise(p.Povrch, '1', '1');
    }
    for (auto& ch : r.channels_parametres) {
        normalise(ch.Sonda, ' ');
        normalise(ch.Probe_Delay, ' ');
        // Probe delays may be written with a point; it becomes the comma that the merge also uses
        // when it builds its scale fractions.
        for (char& c : ch.Probe_Delay)
            if (c == '.') c = ',';
    }
}

// The counts are single bytes and can say up to 255, but the record has 32 slots of each kind.
// This must run before any loop that uses a count as its bound.
void checkCounts(const PPD1Record& r, const QString& file) {
    if (r.num_probe > kMaxPD1Probes)
        throw FileFormatError(QStringLiteral("Soubor parametrů „%1“ uvádí %2 sond; soubor smí mít nejvýše %3 sond.")
                                  .arg(file)
                                  .arg(r.num_probe)
                                  .arg(kMaxPD1Probes));
    if (r.num_channels > kMaxPD1Channels)
        throw FileFormatError(QStringLiteral("Soubor parametrů „%1“ uvádí %2 taktů; soubor smí mít nejvýše %3 taktů.")
                                  .arg(file)
                                  .arg(r.num_channels)
                                  .arg(kMaxPD1Channels));
}

// Fast_axes/Slow_axes: the unit digit minus one in an unsigned byte; 4 or more is 3.
uint8_t axisFromUnit(int64_t unit) {
    // Unit 1 gives 0, 2 gives 1 and 4 gives 3. Unit 9 gives 8 and is cut to 3; unit 0 wraps to 255
    // and also ends as 3.
    const uint8_t a = uint8_t(unit - 1);
    return a >= 4 ? 3 : a;
}

QString pdPath() { return spojCestu(SOUB_PD.CeleCesta, SOUB_PD.CeleJmeno); }
QString vpPath() { return spojCestu(SOUB_VP.CeleCesta_VP, SOUB_VP.CeleJmeno_VP); }

// Reads the fixed part; answers the file's size.
size_t readFixedFile(const QString& path, PPD1Record& rec, bool* more) {
    FileBytes file(path, FileKind{kNejvetsiSouborPD1});
    BinaryReader r = file.reader();
    const bool m = readPD1FixedPart(r, rec, QFileInfo(path).fileName());
    if (more) *more = m;
    return file.size();
}

void readMotionFile(const QString& path, const PPD1Record& rec, DPD1Record& out, bool wholeMovesOnly) {
    FileBytes file(path, FileKind{kNejvetsiSouborPD1});
    BinaryReader r = file.reader();
    readPD1MotionPart(r, rec, out, wholeMovesOnly);
}

}  // namespace

bool readPD1FixedPart(BinaryReader& r, PPD1Record& rec, const QString& fileName) {
    rec = zeroRecord();
    // The fields are character arrays laid out as in the file, so the header read field
    // by field and read as one block put the same bytes in the same places, also when
    // the file ends inside it.
    r.readRaw(&rec, kPD1HeaderSize);
    checkCounts(rec, fileName);
    // The file holds only as many probe records as counted, directly followed by the channels,
    // while the record in memory has 32 fixed slots. One block read would therefore put the
    // channels in the wrong place unless all 32 probes were present.
    for (int k = 0; k < rec.num_probe; ++k) r.readRaw(&rec.probes_parametres[k], kPD1ProbeSize);
    for (int k = 0; k < rec.num_channels; ++k) r.readRaw(&rec.channels_parametres[k], kPD1ChannelSize);
    // Bytes left over here are how CteVP1Parametry recognises a probable PD file.
    return !r.atEnd();
}

void readPD1MotionPart(BinaryReader& r, const PPD1Record& rec, DPD1Record& out, bool wholeMovesOnly) {
    out = DPD1Record{};
    // The offset depends on the counts in rec, so rec must come from the same file. With 2 probes
    // and 3 channels the motion part starts at 138 + 60 + 72 = 270.
    r.seek(kPD1HeaderSize + kPD1ProbeSize * rec.num_probe + kPD1ChannelSize * rec.num_channels);
    for (uint16_t& p : out.start_position) r.read(p);
    // The extra place is for a cut last move, or for the single zero move of a file without moves.
    out.move_parametres.reserve(r.remaining() / kPD1MoveSize + 1);
    // Fields are read one at a time because this struct, unlike the file records, is not packed
    // and may contain padding. In the file y comes before x. The counter is raised together with
    // the vector, so both give the same number of moves.
    auto readMove = [&] {
        ++out.N_move_parametres;
        move_parametres_Record& m = out.move_parametres.emplace_back();
        r.read(m.zero);
        r.read(m.coordinate_y);
        r.read(m.coordinate_x);
        r.read(m.trip_direction);
    };
    // With 20 bytes left this road yields 3 moves and ignores the last 2 bytes; the other road
    // yields a fourth move from them.
    if (wholeMovesOnly) {
        while (r.remaining() >= kPD1MoveSize) readMove();
        return;
    }
    // The end is tested after each record: a file that ends after the start position
    // still yields one move of zeros.
    do readMove();
    while (!r.atEnd());
}

// Walks the block boundaries in file order, with zacatek as the start of the block being tested,
// and reports the first block that the size does not cover. With one probe and a size of 150, the
// header fits, but the probe block would end at 168, so 18 of its 30 bytes are missing. The counts
// in rec must already have passed checkCounts.
QString zkracenySouborPD1(const PPD1Record& rec, size_t velikost, const QString& jmeno) {
    size_t zacatek = 0;
    auto konciV = [&](size_t delka) { return velikost < zacatek + delka; };
    auto zprava = [&](const QString& blok, size_t delka) {
        return QStringLiteral("Soubor parametrů „%1“ je zkrácený: končí po %2 bajtech v bloku %3, kterému chybí %4 z %5 "
                              "bajtů. Chybějící bajty jsou čteny jako nuly, údaje souboru mohou být neúplné.")
            .arg(jmeno)
            .arg(velikost)
            .arg(blok)
            .arg(zacatek + delka - velikost)
            .arg(delka);
    };
    if (konciV(kPD1HeaderSize)) return zprava(QStringLiteral("hlavičky"), kPD1HeaderSize);
    zacatek = kPD1HeaderSize;
    for (int k = 0; k < rec.num_probe; ++k, zacatek += kPD1ProbeSize)
        if (konciV(kPD1ProbeSize)) return zprava(QStringLiteral("sondy %1").arg(k + 1), kPD1ProbeSize);
    for (int k = 0; k < rec.num_channels; ++k, zacatek += kPD1ChannelSize)
        if (konciV(kPD1ChannelSize)) return zprava(QStringLiteral("taktu %1").arg(k + 1), kPD1ChannelSize);
    // A VP file ends here; a PD file goes on with its start position and whole moves.
    if (velikost == zacatek) return QString();
    if (konciV(kPD1StartPositionSize)) return zprava(QStringLiteral("výchozí polohy"), kPD1StartPositionSize);
    zacatek += kPD1StartPositionSize;
    // Whole moves are skipped by division. With one probe and one channel the moves start at 210;
    // a size of 220 holds one whole move up to 216, so move 2 is reported with 2 of its 6 bytes
    // missing.
    const size_t pohybu = (velikost - zacatek) / kPD1MoveSize;
    zacatek += pohybu * kPD1MoveSize;
    if (velikost == zacatek) return QString();
    return zprava(QStringLiteral("pohybu %1").arg(pohybu + 1), kPD1MoveSize);
}

// The record is stored only after the read succeeded, so an exception leaves PPD1_Data empty. A
// cut file is no error here: its record is stored and the warning is returned for the caller to
// show.
QString CtePD1Parametry() {
    PPD1_Data.clear();
    PPD1Record rec;
    const size_t velikost = readFixedFile(pdPath(), rec, nullptr);
    PPD1_Data.assign(1, rec);
    return zkracenySouborPD1(rec, velikost, SOUB_PD.CeleJmeno);
}

// Needs the record left by CtePD1Parametry, whose counts locate the motion part; without it
// DPD1_Data just stays empty. The file is opened a second time.
void CtePD1Pohyby() {
    DPD1_Data.clear();
    if (PPD1_Data.empty()) return;
    DPD1Record d;
    readMotionFile(pdPath(), PPD1_Data[0], d, false);
    DPD1_Data.push_back(std::move(d));
}

void CteVP1Parametry() {
    // Reset before the read, so that a file that throws does not leave the flag of the previous
    // one.
    Stav_VM.Je_PD = false;
    PVP1_Data.clear();
    PVP1Record rec;
    bool more = false;
    const size_t velikost = readFixedFile(vpPath(), rec, &more);
    PVP1_Data.assign(1, rec);
    if (more) {
        ui().message(MessageKind::Information, QString(),
                     QStringLiteral("Tento soubor je z největší pravděpodobností soubor PD."));
        Stav_VM.Je_PD = true;
    }
    // Read as the format reads it, but not without a word.
    if (const QString z = zkracenySouborPD1(rec, velikost, SOUB_VP.CeleJmeno_VP); !z.isEmpty())
        ui().message(MessageKind::Warning, QString(), z);
}

// Runs after CteVP1Parametry, whose counts it needs. A file that ends with its channel records
// gives a motion record without moves.
void CteVP1Pohyby() {
    DVP1_Data.clear();
    if (PVP1_Data.empty()) return;
    DVP1Record d;
    readMotionFile(vpPath(), PVP1_Data[0], d, true);
    DVP1_Data.push_back(std::move(d));
}

// Offset8 is a pointer and is tested before its Data flag. transferPdHeader dereferences it
// without a test, so callers of the merge must have this condition met.
bool canMergePd(const VM_Rec& vm) { return vm.Offset1.Data && vm.Offset4.Data && vm.Offset8 && vm.Offset8->Data; }

void warnTaktCount(int32_t scanTakts, int32_t pdTakts) {
    if (scanTakts != pdTakts)
        ui().message(MessageKind::Information, QString(),
                     QStringLiteral("V souboru MP je jiný počet taktů než v souboru PD.Parametry budou změněny pro "
                                    "takty uvedené v souboru PD."));
}

// Everything that can refuse the file works on the copies n and pd; vm is first written after the
// last conversion. The caller's record keeps its raw bytes, and the counts are checked again
// because a record may be passed in directly.
void mergePD1(VM_Rec& vm, const PPD1Record& rec, const DPD1Record& moves, const QString& pdName) {
    PPD1Record n = rec;
    checkCounts(n, pdName);
    normaliseRecord(n);
    const Converter cv(pdName);

    // Probe numbers first: a channel that names no probe refuses the file.
    std::vector<uint16_t> sondy;
    for (int t = 0; t < n.num_channels; ++t) {
        const int64_t s = cv.integer(n.channels_parametres[t].Sonda, "Sonda");
        // The number later indexes probes_parametres as s - 1, so 0 or a number above num_probe
        // has to stop the merge here.
        if (s < 1 || s > n.num_probe)
            throw FileFormatError(
                QStringLiteral("Soubor parametrů „%1“ je poškozený: takt %2 používá sondu %3, soubor ale uvádí %4 sond.")
                    .arg(pdName)
                    .arg(t + 1)
                    .arg(s)
                    .arg(n.num_probe));
        sondy.push_back(uint16_t(s));
    }

    // Starts from the present header, so members not assigned below keep their values.
    PD_File_Header_Rec pd = vm.Offset3;
    pd.Data = true;
    pd.Num_scan = fieldText(n.num_sken);
    pd.Orientation = fieldText(n.orientace);
    pd.Note.clear();
    pd.Part = fieldText(n.part);
    for (int i = 0; i < 5; ++i) pd.Name_staff[size_t(i)] = fieldText(n.names_workshift[i]);
    pd.Temperature_UT = 0;
    pd.Humidity_UT = 0;

    pd.PD_Num_Channels = n.num_channels;
    pd.PD_Channels_Data_Block.resize(n.num_channels);
    for (int t = 0; t < n.num_channels; ++t) {
        const channels_parametres_Record& ch = n.channels_parametres[t];
        // Several channels may name the same probe; each gets its own copy of the probe's values.
        // A Sonda of "02" picks slot 1.
        const probes_parametres_Record& p = n.probes_parametres[sondy[size_t(t)] - 1];
        PD_Channels_data_block_Rec& b = pd.PD_Channels_Data_Block[size_t(t)];
        b.Probe_id = fieldText(p.Vyrobnicislo);
        b.Angle = float(cv.real(p.Uhel, "Uhel"));
        b.Material_velocity = float(cv.real(p.c, "c"));
        b.Probe_dilay = float(cv.real(ch.Probe_Delay, "Probe_Delay"));
        b.Offset_X = float(cv.real(p.xs, "xs"));
        b.Offset_Y = float(cv.real(p.ys, "ys"));
        // At angle 0 the direction is set to 0 and Smer is not converted at all, so an unreadable
        // Smer matters only for angled probes.
        b.Probe_direction = b.Angle != 0 ? uint8_t(cv.integer(p.Smer, "Smer")) : 0;
        b.Probe_surface = uint8_t(cv.integer(p.Povrch, "Povrch"));
    }

    // The first move supplies the start coordinates of both axes; without moves they are 0.
    const move_parametres_Record first = moves.move_parametres.empty() ? move_parametres_Record{}
                                                                        : moves.move_parametres.front();
    // The field holds only the digits after the decimal comma: "50000000" becomes "0,50000000",
    // which is 0.5. A scale of zero is replaced by 1.
    auto scale = [&](const char(&digits)[8], const char* field) {
        const float s = float(cv.real(QStringLiteral("0,") + fieldText(digits), field));
        return (s == 0 || !std::isfinite(s)) ? 1.0f : s;
    };
    pd.ZERX = float(cv.real(n.ZERX, "ZERX"));
    pd.Radius_X = float(cv.real(n.radius, "radius"));
    pd.Size_X = std::memcmp(n.size_x, "st", 2) == 0 ? 1 : 0;
    pd.Scale_X = scale(n.scale_x, "scale_x");
    pd.Coordinate_x = float(first.coordinate_x);
    pd.ZERY = float(cv.real(n.ZERY, "ZERY"));
    pd.Radius_Y = 0;
    pd.Size_Y = std::memcmp(n.size_y, "st", 2) == 0 ? 1 : 0;
    pd.Scale_Y = scale(n.scale_y, "scale_y");
    pd.Coordinate_y = float(first.coordinate_y);
    pd.Fast_axes = axisFromUnit(cv.integer(n.num_moving_union_x, "num_moving_union_x"));
    pd.Slow_axes = axisFromUnit(cv.integer(n.num_moving_union_y, "num_moving_union_y"));

    // Everything converted: now the data set changes.
    warnTaktCount(vm.Offset4.VM_Num_Channels, pd.PD_Num_Channels);
    // The takt-count warning has to come before this point, since transferPdHeader overwrites the
    // scan's old count. Offset3 must be in place before that call, which reads the PD header from
    // there.
    vm.Offset3 = std::move(pd);
    vm.Offset0.Data = true;
    vm.Offset0.NAME_PD = pdName;
    Sondy_PD1 = std::move(sondy);
    transferPdHeader(vm, vm.Offset0.Version == 1);
}

void NactiPD1() {
    VM_Rec& vm = aktualniVM();
    if (!canMergePd(vm)) return;
    // The destructor empties both vectors on every way out, including exceptions, so the raw
    // records do not outlive the merge.
    struct Release {
        ~Release() {
            PPD1_Data.clear();
            DPD1_Data.clear();
        }
    } release;
    PPD1_Data.clear();
    DPD1_Data.clear();
    // The warning is held back until the merge has succeeded. If the merge refuses the file, the
    // text goes into the exception instead, and the user gets one message.
    const QString zkraceni = CtePD1Parametry();
    CtePD1Pohyby();
    if (PPD1_Data.empty() || DPD1_Data.empty()) return;
    try {
        mergePD1(vm, PPD1_Data[0], DPD1_Data[0], SOUB_PD.CeleJmeno);
    } catch (const FileFormatError& e) {
        // The zeros of a cut file are what the merge then refuses: say both.
        if (zkraceni.isEmpty()) throw;
        throw FileFormatError(zkraceni + QLatin1Char(' ') + e.message());
    }
    if (!zkraceni.isEmpty()) ui().message(MessageKind::Warning, QString(), zkraceni);
}

void transferPdHeader(VM_Rec& vm, bool copyProbeDelay) {
    const PD_File_Header_Rec& pd = vm.Offset3;
    // A negative count is treated as no takts.
    const int32_t count = std::max<int32_t>(0, pd.PD_Num_Channels);

    // The takt array follows the takt count; new takts hold no data. Grown first, since
    // that is the one step that can fail.
    std::vector<Peak_Channels_rec>& takts = vm.Offset8->Peak_Channels;
    // A smaller count drops the takts at the end together with their data.
    takts.resize(size_t(count));
    // Keeps the shown takt within the new array: with 4 takts left, a value of 6 becomes 3.
    if (vm.Offset1.Channel_Show >= count) vm.Offset1.Channel_Show = count - 1;

    VM_Header_Rec& h = vm.Offset4;
    h.Data = true;
    h.Num_scan = pd.Num_scan;
    h.Orientation = pd.Orientation;
    h.Part = pd.Part;
    h.Note_PD = pd.Note;
    for (size_t i = 0; i < pd.Name_staff.size(); ++i) h.Name_staff[i] = pd.Name_staff[i];
    h.Temperature_UT = pd.Temperature_UT;
    h.Humidity_UT = pd.Humidity_UT;
    h.VM_Num_Channels = count;
    h.VM_Channels_Data_Block.resize(size_t(count));
    // Bounded by both sizes, since the PD block list may be shorter than the count; takts beyond
    // it keep what the resize left.
    for (size_t t = 0; t < size_t(count) && t < pd.PD_Channels_Data_Block.size(); ++t) {
        const PD_Channels_data_block_Rec& s = pd.PD_Channels_Data_Block[t];
        VM_Channels_data_block_Rec& d = h.VM_Channels_Data_Block[t];
        d.Probe_id = s.Probe_id;
        d.Angle = s.Angle;
        d.Material_velocity = s.Material_velocity;
        d.Offset_X = s.Offset_X;
        d.Offset_Y = s.Offset_Y;
        d.Probe_direction = s.Probe_direction;
        d.Probe_surface = s.Probe_surface;
        // Without the flag the scan keeps its own probe delays and the PD values stay in Offset3
        // only.
        if (copyProbeDelay) d.Probe_dilay = s.Probe_dilay;
    }
    h.ZERX = pd.ZERX;
    h.Radius_X = pd.Radius_X;
    h.Size_X = pd.Size_X;
    h.Scale_X = pd.Scale_X;
    h.Coordinate_x = pd.Coordinate_x;
    h.ZERY = pd.ZERY;
    h.Radius_Y = pd.Radius_Y;
    h.Size_Y = pd.Size_Y;
    h.Scale_Y = pd.Scale_Y;
    h.Coordinate_y = pd.Coordinate_y;
    h.Fast_axes = pd.Fast_axes;
    h.Slow_axes = pd.Slow_axes;
}

// Stav_VM and the data set are left alone; only the readers' vectors are emptied.
void clearParameterFileRecords() {
    PPD1_Data.clear();
    DPD1_Data.clear();
    Sondy_PD1.clear();
    PVP1_Data.clear();
    DVP1_Data.clear();
    clearXmlParameterRecords();
}

bool zacinaCislemSkenu(const QByteArray& bajty) {
    // The length test comes first, so a short or empty file is simply no hit and no byte past its
    // end is read.
    if (bajty.size() < 4) return false;
    for (int i = 0; i < 4; ++i)
        if (bajty[i] < '0' || bajty[i] > '9') return false;
    return true;
}

bool druhSouboruParametru(const QByteArray& head, uint16_t& kind) {
    // All three letters of "PVZ" must lie inside these 80 bytes, so it may start at index 77 at
    // the latest.
    const QByteArray h = head.left(80);
    bool hit = false;
    if (zacinaCislemSkenu(h)) {
        kind = 1;
        hit = true;
    }
    // Not an else branch: a file that starts with four digits and also contains "PVZ" first gets
    // kind 1 and is then overwritten with 2.
    if (h.contains("PVZ")) {
        kind = 2;
        hit = true;
    }
    return hit;
}

bool ProverPD(const QString& path, uint16_t& kind) {
    bool opened = false;
    // The opened flag separates a file that cannot be opened from an empty one. The empty one
    // gives no hit and leaves kind untouched, so the caller should set kind beforehand.
    const QByteArray head = readFileHead(path, 80, &opened);
    if (!opened) {
        kind = 0;
        return false;
    }
    return druhSouboruParametru(head, kind);
}
