#pragma once
// Steps shared by the MICROPLUS I and II imports: progress, the working header made
// from the MICROPLUS header, the start values of a takt that receives peaks, and the
// commit of the temporaries into the data set.
#include <QString>
#include <functional>
#include <cstdint>
#include <memory>

#include "CteVMUnit.h"
#include "file_stamp.h"

// Stores the percentage, shows it and lets the window repaint.
void setProgress(uint8_t& store, int percent);

// The read command's run of an import under the progress splash, which closes by itself
// after timeoutMs: `release` frees the tables of a parsed file before and after, and the
// splash is closed when import() throws.
void runImportUnderSplash(int timeoutMs, uint8_t& progress, const std::function<void()>& release,
                          const std::function<void()>& import);

// Offset4 fields that both imports derive from Offset2 (the axis values stay for the PD merge).
void fillVMHeaderFromMP(const MP_File_Header_Rec& mp, VM_Header_Rec& vm);

// A takt that received peaks: its flags and the curve number of its DAC.
void initTaktWithData(Peak_Channels_rec& t, int16_t dacCurve);

// Sizes the four peak arrays of every takt k to counts[k] elements (Suma_chanel_All too).
void sizeTaktArrays(std::vector<Peak_Channels_rec>& takts, const std::vector<uint32_t>& counts);

// The parts an import builds before it touches the data set.
struct ImportedScan {
    VM_File_Header_Rec Offset0;
    MP_File_Header_Rec Offset2;
    VM_Header_Rec Offset4;
    bool HasPeaks = false;
    uint32_t Suma_Indication = 0;
    std::vector<Peak_Channels_rec> Peak_Channels;
};

// Starts the temporaries from the data set's current header parts (the fields an import
// does not set keep the values the close reset left).
// Starts the import's copy of the headers and marks it as a scan import of the given
// instrument generation (1 or 2) with its file names.
void beginImportedScan(const VM_Rec& vm, ImportedScan& s, uint16_t version, const QString& nameMP,
                       const QString& nameVM);
// Moves the temporaries into the data set; nothing here can fail.
void commitImportedScan(ImportedScan&& s, VM_Rec& vm);

// Where the passes over the peaks read the file: the bytes in memory, or, when fd is an
// open descriptor of the same file, positioned reads into a window of each reader's own.
struct BulkSource {
    const char* data = nullptr;
    size_t size = 0;
    int fd = -1;
    QString path;  // named by the message of a file cut while it is read
};
constexpr size_t kBulkWindow = size_t(1) << 20;

class BulkWindow {
public:
    BulkWindow(const BulkSource& src, size_t capacity) : src_(src), cap_(capacity) {}
    // With `hashed`: the bytes read from its start on, asked for in order without a gap,
    // go into that run of the file's whole-content hash (the rest at finish()).
    BulkWindow(const BulkSource& src, size_t capacity, ContentHash::Run* hashed)
        : src_(src), cap_(capacity), run_(hashed) {}
    // The bytes pos..pos+len-1 (len at most the capacity; the caller has checked them
    // against the size). Throws FileIoError when the file cannot be read.
    const uint8_t* at(size_t pos, size_t len) {
        if (src_.fd < 0) return reinterpret_cast<const uint8_t*>(src_.data) + pos;
        if (pos < start_ || pos + len > end_) refill(pos);
        return buf_.data() + (pos - start_);
    }
    // The run's bytes up to `end` were all asked for: the last of them are hashed.
    void finish(size_t end);

private:
    void refill(size_t pos);
    void hashUpTo(size_t pos);
    BulkSource src_;
    size_t cap_;
    ContentHash::Run* run_ = nullptr;
    std::vector<uint8_t> buf_;
    size_t start_ = 0, end_ = 0;
};

// How many blocks a pass over `bytes` bytes is split into (1 for small files).
size_t parallelBlocks(size_t bytes);

// Runs work(0..n-1), on up to n threads (paralelne::proKazdySPrubehem); meanwhile the
// calling thread calls progress() now and then, so the splash stays alive. A worker's
// exception is passed on after all have finished.
void runBlocks(size_t n, const std::function<void(size_t)>& work, const std::function<void()>& progress);
