/*
 * Carries a scan import from its progress splash to the data set. The headers are first copied
 * into an ImportedScan, and commitImportedScan later moves that into the data set, so work on the
 * temporaries leaves the data set unchanged. Takt arrays are sized in parallel once the peak
 * counts are known. File bytes are read through BulkWindow, which points into memory or refills
 * its own buffer by positioned reads, and can pass the consumed bytes to a content hash on the
 * way.
 */
#include "scan_import_common.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <exception>
#include <thread>
#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "Paralelne.h"
#include "ScanImportDiagnostics.h"
#include "binary_io.h"
#include "errors.h"
#include "system_error.h"
#include "ui_callbacks.h"

ScanImportDiagnostics Scan_Import_Diagnostics;

void setProgress(uint8_t& store, int percent) {
    // Clamped before the narrowing: -1 would otherwise be stored as 255.
    if (percent < 0) percent = 0;
    if (percent > 100) percent = 100;
    store = uint8_t(percent);
    ui().progressPosition(percent);
    ui().processEvents();
}

void runImportUnderSplash(int timeoutMs, uint8_t& progress, const std::function<void()>& release,
                          const std::function<void()>& import) {
    ui().progressBegin(QString(), QString());
    ui().progressTimeout(timeoutMs);
    ui().progressRange(100);
    setProgress(progress, 0);
    release();
    // Starts empty for each run, so nothing noted by an earlier import is left in it.
    Scan_Import_Diagnostics = ScanImportDiagnostics{};
    ui().pause(300);
    try {
        import();
    } catch (...) {
        ui().progressEnd();
        throw;
    }
    release();
    setProgress(progress, 100);
    ui().pause(500);
    ui().progressEnd();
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
    // Every channel block starts from fresh values, so fields not copied below keep their defaults
    // and nothing survives from a previous scan.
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

namespace {
// The arrays are first touched right after they are sized; asking for huge pages
// before that saves most of the page faults of a large import.
template <typename T>
void sizeLarge(std::vector<T>& v, size_t n) {
    // reserve fixes the address without writing to the elements, which leaves room for the advice
    // before resize touches the pages.
    v.reserve(n);
#ifdef __linux__
    const size_t bytes = n * sizeof(T);
    if (bytes >= (size_t(4) << 20)) {
        // madvise needs a page-aligned start, so the start is rounded up and the end down: only
        // pages wholly inside the array are named. Its result is ignored because the call is only
        // advice; the array works the same without it.
        const uintptr_t a = (reinterpret_cast<uintptr_t>(v.data()) + 4095) & ~uintptr_t(4095);
        const uintptr_t e = (reinterpret_cast<uintptr_t>(v.data()) + bytes) & ~uintptr_t(4095);
        if (e > a) madvise(reinterpret_cast<void*>(a), e - a, MADV_HUGEPAGE);
    }
#endif
    v.resize(n);
}

void sizeOne(Peak_Channels_rec& t, uint32_t n) {
    t.Suma_chanel_All = n;
    sizeLarge(t.N_Step, n);
    sizeLarge(t.Step, n);
    sizeLarge(t.OR_Amplitude, n);
    sizeLarge(t.OR_Position, n);
}
}  // namespace

void sizeTaktArrays(std::vector<Peak_Channels_rec>& takts, const std::vector<uint32_t>& counts) {
    std::vector<size_t> todo;
    uint64_t total = 0;
    // Takts with a count of zero are left out: their arrays and Suma_chanel_All stay as they are.
    for (size_t k = 0; k < takts.size() && k < counts.size(); ++k)
        if (counts[k] > 0) {
            todo.push_back(k);
            total += counts[k];
        }
    // Below a million peaks in total one thread does the work; above, at most one per takt that
    // has peaks.
    const size_t nThreads = total < 1000000 ? 1 : todo.size();
    // Each takt's arrays are independent: size (and so zero) them side by side.
    paralelne::proKazdy(
        todo.size(), [&](size_t j) { sizeOne(takts[todo[j]], counts[todo[j]]); },
        int(std::min<size_t>(nThreads, size_t(paralelne::pocetVlaken()))));
}

void beginImportedScan(const VM_Rec& vm, ImportedScan& s, uint16_t version, const QString& nameMP,
                       const QString& nameVM) {
    // Copies, not references: the import may change them freely while vm keeps its values until
    // the commit.
    s.Offset0 = vm.Offset0;
    s.Offset2 = vm.Offset2;
    s.Offset4 = vm.Offset4;
    s.Offset0.Data = true;
    s.Offset0.Version = version;  // the instrument generation, tested by the PD merges
    s.Offset0.Type_File = 1;      // a scan import: the only kind that may be recomputed
    s.Offset0.NAME_MP = nameMP;
    s.Offset0.NAME_VM = nameVM;
}

void commitImportedScan(ImportedScan&& s, VM_Rec& vm) {
    vm.Offset0 = std::move(s.Offset0);
    vm.Offset2 = std::move(s.Offset2);
    vm.Offset4 = std::move(s.Offset4);
    // Without peaks only the headers are replaced; Offset8 is not touched.
    if (!s.HasPeaks) return;
    if (!vm.Offset8) vm.Offset8 = std::make_unique<Pulse_Echo_Data_Rec>();
    Pulse_Echo_Data_Rec& pe = *vm.Offset8;
    pe.Data = true;
    pe.Suma_Indication = s.Suma_Indication;
    pe.Peak_Channels = std::move(s.Peak_Channels);
}

// Hashes the run's bytes from where it stands up to `pos`: those of the window it has,
// the bytes the reader took from it.
void BulkWindow::hashUpTo(size_t pos) {
    if (!run_) return;
    // The run's own position says where hashing stands, so repeated calls never add a byte twice.
    const size_t od = size_t(run_->position());
    if (src_.fd < 0) {
        if (pos > od) run_->add(src_.data + od, qint64(std::min(pos, src_.size) - od));
        return;
    }
    // Also leaves here on the first refill, when start_ and end_ are both 0 and no bytes are held
    // yet.
    if (od < start_ || od >= end_) return;  // not asked for in order: the hash stays incomplete
    // Only bytes before pos are added. With a window of 0 to 1000 and a refill at 900, bytes 0 to
    // 899 are hashed now; 900 to 999 are read again and hashed from the next window.
    const size_t po = std::min(pos, end_);
    if (po > od) run_->add(reinterpret_cast<const char*>(buf_.data()) + (od - start_), qint64(po - od));
}

// The last window is not followed by a refill, so its bytes reach the hash only through this call.
void BulkWindow::finish(size_t end) { hashUpTo(end); }

void BulkWindow::refill(size_t pos) {
    // Must come before the read, which overwrites the bytes still to be hashed. The read also
    // replaces what earlier pointers from at() refer to.
    hashUpTo(pos);
    if (buf_.size() < cap_) buf_.resize(cap_);
    // Near the end of the file the window is shorter than the capacity; a pos past the end gives
    // 0.
    const size_t want = std::min(cap_, src_.size - std::min(pos, src_.size));
    size_t got = 0;
    // pread may return fewer bytes than asked for or be interrupted by a signal, so it is repeated
    // from where it stopped.
    while (got < want) {
        const ssize_t r = ::pread(src_.fd, buf_.data() + got, want - got, off_t(pos + got));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0)
            throw FileIoError(QStringLiteral("Soubor „%1“ nelze přečíst: %2").arg(src_.path, systemErrorText(errno)));
        if (r == 0) break;
        got += size_t(r);
    }
    // The end came before the size recorded in src_, so the file is shorter now than that.
    if (got < want)
        throw FileIoError(cutFileMessage(src_.path, qint64(src_.size)));
    start_ = pos;
    end_ = pos + got;
}

size_t parallelBlocks(size_t bytes) {
    if (bytes < (size_t(16) << 20)) return 1;
    // hardware_concurrency may return 0 when the count is unknown; that counts as one core.
    const size_t hw = std::max(1u, std::thread::hardware_concurrency());
    // At least 4 MiB per block and at most 16 blocks: 20 MiB on 8 cores gives 5 blocks, 64 MiB
    // gives 8.
    return std::min<size_t>(std::min<size_t>(hw, 16), bytes / (size_t(4) << 20));
}

void runBlocks(size_t n, const std::function<void(size_t)>& work, const std::function<void()>& progress) {
    paralelne::proKazdySPrubehem(n, work, progress, int(n));
}
