#pragma once
// Noise-evaluation files (*.SUM): per scan file and per takt the peak counts, the
// amplitude histogram in 1 % classes, the mean amplitudes and their corrections, and
// the acceptance criteria of the whole series. SUM_Data holds the open evaluation.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

#include "file_stamp.h"

struct Stat_amplitude_Rec {
    uint8_t Amplitude = 0;  // class 1..100
    uint32_t Suma_Peak_Amplitude_Nemen = 0;
    uint32_t Suma_Peak_Amplitude = 0;
};

struct Stat_chanel_Rec {
    QString probe_id;
    float Angle = 0;
    uint32_t Suma_Peak_chanel_Nemen = 0;
    uint32_t Suma_Peak_chanel = 0;
    uint8_t NumberAmplitude = 0;
    std::vector<Stat_amplitude_Rec> Stat_amplitude;
    float Average_Amplitud_Proc = 0;
    float Average_Amplitud_Deci = 0;
    float Korekce_Proc = 0;
    float Korekce_Deci = 0;
    float Korekce_Zaznam = 0;
};

struct Data_FileMP_Rec {
    QString neme_FileMP;
    int32_t size_FileMP = 0;
    uint32_t Suma_Steps = 0;
    uint32_t Suma_Peak = 0;
    std::vector<Stat_chanel_Rec> Stat_chanel;
    float Average_Amplitud_Proc = 0;
    float Average_Amplitud_Deci = 0;
};

struct SUMRecord {
    double date_time = 0;  // OLE date of creation
    uint16_t num_FileMP = 0;
    uint16_t num_chanel = 0;
    bool p_kr_zes = false;
    bool p_kr_zaz = false;
    float kr_proc = 0;
    float kr_deci = 0;
    float kr_zazn = 0;
    std::vector<Data_FileMP_Rec> Data_FileMP;
    FileStamp Precteno;  // the file as read or last written (no part of the file)
};

// The open evaluation: empty, or one record.
extern std::vector<SUMRecord> SUM_Data;

// A new evaluation created at OLE date `now`: no files, gain criterion on at 5 % and
// 2 dB, record-count criterion off at 20 %.
SUMRecord novySUMRecord(double now);

// Parses the bytes of a *.SUM file. Every count is checked against the bytes left and
// every class against 1..100 (in any order, repeats allowed); a file that cannot hold
// what it announces throws FileFormatError. Bytes after the last file block are ignored.
SUMRecord cteSUMData(const char* data, size_t size);
// The bytes of a *.SUM file for `s`. Throws FileFormatError when the counts do not
// match the lists or a text cannot be stored.
QByteArray zapisSUMData(const SUMRecord& s);

// A new evaluation (now) into SUM_Data, written to `path`.
void NovySUM(const QString& path);
// Reads `path` into SUM_Data. A refused or unreadable file leaves SUM_Data as it was and
// throws with a Czech message naming the file.
void CteSUM(const QString& path);
// Writes SUM_Data's record to `path`, atomically. Over the file the record was read
// from, changed by another program since, only when the user says so: false, nothing written.
bool ZapisujSUM(const QString& path);
