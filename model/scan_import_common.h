#pragma once
// Steps shared by the MICROPLUS I and II imports: progress, the working header made
// from the MICROPLUS header, the start values of a takt that receives peaks, and the
// commit of the temporaries into the data set.
#include <QString>
#include <cstdint>
#include <memory>

#include "CteVMUnit.h"

// Stores the percentage, shows it and lets the window repaint.
void setProgress(uint8_t& store, int percent);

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
void beginImportedScan(const VM_Rec& vm, ImportedScan& s);
// Moves the temporaries into the data set; nothing here can fail.
void commitImportedScan(ImportedScan&& s, VM_Rec& vm);

// Gives back the pages of a read-only file mapping that a pass has finished with, a
// large block at a time; the next pass maps them again from the page cache.
class PageReleaser {
public:
    PageReleaser(const char* base, bool enabled) : base_(base), on_(enabled) {}
    void upTo(size_t pos);
    void reset() { done_ = 0; }

private:
    const char* base_;
    bool on_;
    size_t done_ = 0;
};
