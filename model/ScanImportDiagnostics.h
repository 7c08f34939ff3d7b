#pragma once
// What a scan import had to leave out. The formats carry no checks of their own, so
// peaks that cannot belong to the data set are skipped and counted here instead of
// being stored out of range; vmdump prints the record under "diagnostics".
#include <cstdint>

struct ScanImportDiagnostics {
    uint64_t PeaksChannelOutOfRange = 0;    // channel number outside the takts
    uint64_t PeaksAmplitudeOutOfRange = 0;  // MICROPLUS I code outside 1..16, MICROPLUS II amplitude above 100
    uint64_t TruncatedTailBytes = 0;        // bytes of an item the end of the file cut short (dropped)
    uint64_t LastLineMissingBytes = 0;      // bytes the last line announces (line_len) beyond the end of the file
    uint32_t AxisNumbersOutOfRange = 0;     // fast/slow axis numbers that name no scanner axis
};

// Diagnostics of the last import (cleared when an import starts).
extern ScanImportDiagnostics Scan_Import_Diagnostics;
