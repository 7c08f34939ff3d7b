/*
 * The helpers work on the program's global records, and the functions are inline so that several
 * test sources can include them. A test calls resetWorld first, because it puts default records in
 * SOUB_PD and SOUB_VP and so drops an earlier file choice. TempFiles then writes the input, and
 * one of the choose functions stores its folder and name in those records for the reader under
 * test. For merges, importedScan fills the current data set and returns a reference to it, whose
 * fingerprint can be compared before and after.
 */
#pragma once
// Shared set-up of the parameter-file tests: a fresh program state, a data set as a
// scan import leaves it, files in a temporary folder, and a fingerprint of everything
// a merge may touch (to prove a refused merge changed nothing).
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "CtePD2XmlUnit.h"
#include "CtePDUnit.h"
#include "CteVMUnit.h"
#include "SouboryUnit.h"
#include "TypyUnit.h"
#include "ui_callbacks.h"

namespace pdtest {

// The list and its counters go back to zero before VytvorVM runs. The recorded messages are
// emptied too, otherwise lastMessage could return the text of an earlier test.
inline void resetWorld() {
    VM_Data.clear();
    Stav_VM.Pocet_VM = 0;
    Stav_VM.Aktualni_VM = 0;
    Stav_VM.Je_PD = false;
    VytvorVM();
    clearParameterFileRecords();
    recordingUi().messages.clear();
    SOUB_PD = SOUB_PD_Rec{};
    SOUB_VP = SOUB_VP_Rec{};
}

// A data set as a MICROPLUS import leaves it: `takts` takts, each with its own probe
// delay 0.1 * (t + 1) and digitising frequency 50 + t, the takt records with data.
inline VM_Rec& importedScan(uint16_t version, int takts) {
    VM_Rec& vm = aktualniVM();
    vm.Offset0.Data = true;
    vm.Offset0.Version = version;
    vm.Offset0.Type_File = 1;
    vm.Offset1.Data = true;
    vm.Offset2.Data = true;
    vm.Offset2.MP_Num_Channels = takts;
    VM_Header_Rec& h = vm.Offset4;
    h.Data = true;
    h.Num_scan = QStringLiteral("MP");
    h.Note_MP = QStringLiteral("poznámka MP");
    h.VM_Num_Channels = takts;
    h.VM_Channels_Data_Block.resize(size_t(takts));
    for (int t = 0; t < takts; ++t) {
        VM_Channels_data_block_Rec& b = h.VM_Channels_Data_Block[size_t(t)];
        b.Probe_id = QStringLiteral("MP%1").arg(t);
        b.Angle = 70;
        b.Probe_dilay = 0.1f * float(t + 1);
        b.Digi_freq = float(50 + t);
        b.Probe_direction = 1;
        b.Probe_surface = 1;
    }
    h.Scale_X = h.Scale_Y = 1.0f;
    h.Fast_axes = 0;
    h.Slow_axes = 1;
    h.Name_staff[5] = QStringLiteral("šestý");
    vm.Offset8->Data = true;
    vm.Offset8->Peak_Channels.resize(size_t(takts));
    for (int t = 0; t < takts; ++t) {
        Peak_Channels_rec& p = vm.Offset8->Peak_Channels[size_t(t)];
        p.Ma_Data = true;
        // The sum equals the number of samples below, and it differs from takt to takt: takt 0 has
        // 10, takt 2 has 12.
        p.Suma_chanel_All = uint32_t(10 + t);
        p.OR_Amplitude.assign(size_t(10 + t), uint8_t(40));
    }
    // The index counts from zero, so three takts give 2, the last one.
    vm.Offset1.Channel_Show = takts - 1;
    return vm;
}

// Everything the merges touch, as text.
inline QString fingerprint(const VM_Rec& vm) {
    QString s;
    // The bar ends each value, so neighbours cannot run together: 1 and 12 give "1|12|", 11 and 2
    // give "11|2|".
    auto f = [&s](const auto& v) { s += QStringLiteral("%1|").arg(v); };
    f(vm.Offset0.Data);
    f(vm.Offset0.NAME_PD);
    const PD_File_Header_Rec& p = vm.Offset3;
    f(p.Data), f(p.Num_scan), f(p.Orientation), f(p.Note), f(p.Part);
    for (const QString& n : p.Name_staff) f(n);
    f(p.Temperature_UT), f(p.Humidity_UT), f(p.PD_Num_Channels);
    for (const auto& b : p.PD_Channels_Data_Block)
        f(b.Probe_id), f(b.Angle), f(b.Material_velocity), f(b.Probe_dilay), f(b.Offset_X), f(b.Offset_Y),
            f(b.Probe_direction), f(b.Probe_surface);
    f(p.ZERX), f(p.Radius_X), f(p.Size_X), f(p.Scale_X), f(p.Coordinate_x), f(p.ZERY), f(p.Radius_Y), f(p.Size_Y),
        f(p.Scale_Y), f(p.Coordinate_y), f(p.Fast_axes), f(p.Slow_axes);
    const VM_Header_Rec& h = vm.Offset4;
    f(h.Data), f(h.Num_scan), f(h.Orientation), f(h.Part), f(h.Note_PD);
    for (const QString& n : h.Name_staff) f(n);
    f(h.Temperature_UT), f(h.Humidity_UT), f(h.VM_Num_Channels);
    for (const auto& b : h.VM_Channels_Data_Block)
        f(b.Probe_id), f(b.Angle), f(b.Material_velocity), f(b.Probe_dilay), f(b.Digi_freq), f(b.Offset_X),
            f(b.Offset_Y), f(b.Probe_direction), f(b.Probe_surface);
    f(h.ZERX), f(h.Radius_X), f(h.Size_X), f(h.Scale_X), f(h.Coordinate_x), f(h.ZERY), f(h.Radius_Y), f(h.Size_Y),
        f(h.Scale_Y), f(h.Coordinate_y), f(h.Fast_axes), f(h.Slow_axes);
    f(qulonglong(vm.Offset8->Peak_Channels.size()));
    // A takt enters with its flag and its sample count, not its samples. The different lengths
    // from importedScan make a dropped or moved takt show up.
    for (const auto& t : vm.Offset8->Peak_Channels) f(t.Ma_Data), f(qulonglong(t.OR_Amplitude.size()));
    f(vm.Offset1.Channel_Show);
    return s;
}

// The folder lives as long as this object and is deleted with it, so the reader has to run before
// the object goes out of scope.
class TempFiles {
public:
    // Returns the full path, or a null string if the file cannot be opened. A second write under
    // the same name replaces the first.
    QString write(const QString& name, const QByteArray& bytes) {
        QFile f(dir_.filePath(name));
        if (!f.open(QIODevice::WriteOnly)) return {};
        f.write(bytes);
        return f.fileName();
    }
    QString folder() const { return dir_.path() + QLatin1Char('/'); }

private:
    QTemporaryDir dir_;
};

// Names a file of the temporary folder as the PD choice would.
inline void choosePd(const TempFiles& t, const QString& name, const QString& scanText = QString()) {
    SOUB_PD.CeleCesta = t.folder();
    SOUB_PD.CeleJmeno = name;
    SOUB_PD.CeleSken = scanText;
}

inline void chooseVp(const TempFiles& t, const QString& name) {
    SOUB_VP.CeleCesta_VP = t.folder();
    SOUB_VP.CeleJmeno_VP = name;
}

// Shares SOUB_VP with chooseVp but sets other fields, so both choices can stand at once.
inline void chooseTakts(const TempFiles& t, const QString& name) {
    SOUB_VP.CeleCesta_Takty = t.folder();
    SOUB_VP.CeleJmeno_Takty = name;
}

inline QString lastMessage() {
    const auto& m = recordingUi().messages;
    // back() on an empty list is undefined, hence the empty string when nothing was reported.
    return m.empty() ? QString() : m.back().text;
}

}  // namespace pdtest
