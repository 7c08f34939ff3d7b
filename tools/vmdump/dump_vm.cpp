/*
 * Turns a loaded data set into JSON, one function per record, printing values as stored without
 * checking them against each other. dumpVMFields handles a whole set: it writes a key and then
 * calls the record's function, which opens and closes its own object; the pulse-echo record leads
 * on to its takts and their DAC curves. The functions share nothing but the Json writer, whose
 * pending key and open brackets link them. A function that opens its own object must therefore be
 * called right after key() or inside an array. Lists are streamed as they are walked, without an
 * intermediate copy.
 */
#include "dump_vm.h"

#include "ScanImportDiagnostics.h"

namespace {
// Accepts any container whose elements Json::value() takes; the overload is picked by element
// type, so a float prints with float precision. A value that is not finite comes out as a string
// such as "NaN", so a reader of these arrays must expect strings among the numbers.
template <typename A>
void numbers(Json& j, const char* k, const A& a) {
    j.key(k).beginArray();
    for (const auto& v : a) j.value(v);
    j.endArray();
}
// As numbers(), but for text. An empty string still prints as "", so the entries after it keep
// their index.
template <typename A>
void strings(Json& j, const char* k, const A& a) {
    j.key(k).beginArray();
    for (const QString& v : a) j.value(v);
    j.endArray();
}
// A point is a bare triple in the order X, Y, Z, without names, which keeps long lists short: X=1,
// Y=2.5, Z=0 prints as [1,2.5,0]. Changing the order would change the meaning of the output
// without any error.
void positions(Json& j, const char* k, const std::vector<Position>& a) {
    j.key(k).beginArray();
    for (const Position& p : a) j.beginArray().value(p.X).value(p.Y).value(p.Z).endArray();
    j.endArray();
}
}  // namespace

void dumpOffset0(Json& j, const VM_File_Header_Rec& h) {
    j.beginObject();
    j.field("Data", h.Data);
    j.field("Version", h.Version);
    j.field("Date_time", h.Date_time);
    j.field("Type_File", h.Type_File);
    j.field("NAME_MP", h.NAME_MP);
    j.field("NAME_VM", h.NAME_VM);
    j.field("NAME_PD", h.NAME_PD);
    j.field("NAME_GD", h.NAME_GD);
    j.field("NAME_VD", h.NAME_VD);
    // These three are plain values of the file header. They share their names with records of
    // VM_Rec that dumpVMFields prints as objects one level higher, so a search by key alone finds
    // both.
    j.field("Offset4", h.Offset4);
    j.field("Offset7", h.Offset7);
    j.field("Offset8", h.Offset8);
    j.endObject();
}

void dumpOffset2(Json& j, const MP_File_Header_Rec& h) {
    j.beginObject();
    j.field("Data", h.Data);
    j.field("Name_npp", h.Name_npp);
    j.field("Num_scan", h.Num_scan);
    j.field("Orientation", h.Orientation);
    j.field("Part", h.Part);
    j.field("Num_operator_ut", h.Num_operator_ut);
    j.field("Note", h.Note);
    j.field("MP_Num_Channels", h.MP_Num_Channels);
    j.key("MP_Channels_Data_Block").beginArray();
    // The list is walked to its own end and is not cut or padded to MP_Num_Channels. If the stored
    // number is 8 and the list holds 6 entries, the output shows 8 and 6 objects.
    for (const auto& c : h.MP_Channels_Data_Block) {
        j.beginObject();
        j.field("Probe_id", c.Probe_id);
        j.field("Angle", c.Angle);
        j.field("Material_velocity", c.Material_velocity);
        j.field("Probe_dilay", c.Probe_dilay);
        j.field("Digi_freq", c.Digi_freq);
        j.field("Offset_X", c.Offset_X);
        j.field("Offset_Y", c.Offset_Y);
        j.field("Probe_direction", c.Probe_direction);
        j.endObject();
    }
    j.endArray();
    j.field("Size_X", h.Size_X);
    j.field("Size_Y", h.Size_Y);
    j.field("Axial_Raster_Length", h.Axial_Raster_Length);
    j.field("Circular_scan_Length", h.Circular_scan_Length);
    // The key starts in lower case, as the field does in this record; dumpOffset4 writes
    // "Scaling_factor". Readers that match case need both spellings.
    numbers(j, "scaling_factor", h.scaling_factor);
    numbers(j, "Enc_circum", h.Enc_circum);
    numbers(j, "CPR", h.CPR);
    j.field("Scan_bidirect", h.Scan_bidirect);
    j.field("Direct", h.Direct);
    j.endObject();
}

// The channel objects here carry Probe_surface but no Digi_freq, the reverse of dumpOffset2, so
// the two channel lists cannot be read with one fixed set of keys.
void dumpOffset3(Json& j, const PD_File_Header_Rec& h) {
    j.beginObject();
    j.field("Data", h.Data);
    j.field("Num_scan", h.Num_scan);
    j.field("Orientation", h.Orientation);
    j.field("Note", h.Note);
    j.field("Part", h.Part);
    strings(j, "Name_staff", h.Name_staff);
    j.field("Temperature_UT", h.Temperature_UT);
    j.field("Humidity_UT", h.Humidity_UT);
    j.field("PD_Num_Channels", h.PD_Num_Channels);
    j.key("PD_Channels_Data_Block").beginArray();
    for (const auto& c : h.PD_Channels_Data_Block) {
        j.beginObject();
        j.field("Probe_id", c.Probe_id);
        j.field("Angle", c.Angle);
        j.field("Material_velocity", c.Material_velocity);
        j.field("Probe_dilay", c.Probe_dilay);
        j.field("Offset_X", c.Offset_X);
        j.field("Offset_Y", c.Offset_Y);
        j.field("Probe_direction", c.Probe_direction);
        j.field("Probe_surface", c.Probe_surface);
        j.endObject();
    }
    j.endArray();
    j.field("ZERX", h.ZERX);
    j.field("Radius_X", h.Radius_X);
    j.field("Size_X", h.Size_X);
    j.field("Scale_X", h.Scale_X);
    j.field("Coordinate_x", h.Coordinate_x);
    j.field("ZERY", h.ZERY);
    j.field("Radius_Y", h.Radius_Y);
    j.field("Size_Y", h.Size_Y);
    j.field("Scale_Y", h.Scale_Y);
    j.field("Coordinate_y", h.Coordinate_y);
    j.field("Fast_axes", h.Fast_axes);
    j.field("Slow_axes", h.Slow_axes);
    j.endObject();
}

// The channel objects of this record hold the keys of both dumpOffset2 and dumpOffset3, Digi_freq
// and Probe_surface included. The notes stay apart as Note_MP, Note_PD and Note_VM instead of
// being joined.
void dumpOffset4(Json& j, const VM_Header_Rec& h) {
    j.beginObject();
    j.field("Data", h.Data);
    j.field("Name_npp", h.Name_npp);
    j.field("Num_scan", h.Num_scan);
    j.field("Orientation", h.Orientation);
    j.field("Part", h.Part);
    j.field("Num_operator_ut", h.Num_operator_ut);
    j.field("Note_MP", h.Note_MP);
    j.field("Note_PD", h.Note_PD);
    j.field("Note_VM", h.Note_VM);
    strings(j, "Name_staff", h.Name_staff);
    j.field("Temperature_UT", h.Temperature_UT);
    j.field("Humidity_UT", h.Humidity_UT);
    j.field("VM_Num_Channels", h.VM_Num_Channels);
    j.key("VM_Channels_Data_Block").beginArray();
    for (const auto& c : h.VM_Channels_Data_Block) {
        j.beginObject();
        j.field("Probe_id", c.Probe_id);
        j.field("Angle", c.Angle);
        j.field("Material_velocity", c.Material_velocity);
        j.field("Probe_dilay", c.Probe_dilay);
        j.field("Digi_freq", c.Digi_freq);
        j.field("Offset_X", c.Offset_X);
        j.field("Offset_Y", c.Offset_Y);
        j.field("Probe_direction", c.Probe_direction);
        j.field("Probe_surface", c.Probe_surface);
        j.endObject();
    }
    j.endArray();
    j.field("ZERX", h.ZERX);
    j.field("Radius_X", h.Radius_X);
    j.field("Size_X", h.Size_X);
    j.field("Scale_X", h.Scale_X);
    j.field("Coordinate_x", h.Coordinate_x);
    j.field("ZERY", h.ZERY);
    j.field("Radius_Y", h.Radius_Y);
    j.field("Size_Y", h.Size_Y);
    j.field("Scale_Y", h.Scale_Y);
    j.field("Coordinate_y", h.Coordinate_y);
    j.field("Axial_Raster_Length", h.Axial_Raster_Length);
    j.field("Circular_scan_Length", h.Circular_scan_Length);
    numbers(j, "Scaling_factor", h.Scaling_factor);
    numbers(j, "Enc_circum", h.Enc_circum);
    numbers(j, "CPR", h.CPR);
    j.field("Fast_axes", h.Fast_axes);
    j.field("Slow_axes", h.Slow_axes);
    j.field("Fast_axes_zobraz", h.Fast_axes_zobraz);
    j.field("Slow_axes_zobraz", h.Slow_axes_zobraz);
    j.field("Scan_bidirect", h.Scan_bidirect);
    j.field("Direct", h.Direct);
    j.field("Meandr", h.Meandr);
    j.field("Dve_Osy", h.Dve_Osy);
    j.field("Dve_Osy_Typ", h.Dve_Osy_Typ);
    numbers(j, "Dve_Osy_Draha", h.Dve_Osy_Draha);
    j.endObject();
}

void dumpDac(Json& j, const Dac_Data_Rec& d) {
    j.beginObject();
    j.field("DAC_Curve", d.DAC_Curve);
    j.field("DAC_Data", d.DAC_Data);
    j.field("NON_Point", d.NON_Point);
    // Both lists share one loop through pointers, so they are not copied. The braces compile only
    // while the two members have the same type.
    for (const auto* list : {&d.DR_DAC_Data, &d.HL_DAC_Data}) {
        // The key is chosen by comparing addresses, not contents, so two equal or two empty lists
        // still get their own names. A third list added to the loop would need its own case here,
        // or it would print as a second "HL_DAC_Data".
        j.key(list == &d.DR_DAC_Data ? "DR_DAC_Data" : "HL_DAC_Data").beginArray();
        for (const DAC_Data_Point_Rec& p : *list) {
            j.beginObject();
            j.field("Hloubka", p.Hloubka);
            j.field("Gain", p.Gain);
            j.endObject();
        }
        j.endArray();
    }
    j.endObject();
}

// Prints one takt: flags and limits first, then the two DAC records, then the point lists. The
// lists are written one after another rather than point by point, so a reader pairs an amplitude
// with its position by index.
void dumpTakt(Json& j, const Peak_Channels_rec& t) {
    j.beginObject();
    j.field("Ma_Data", t.Ma_Data);
    j.field("Spoctena_Data", t.Spoctena_Data);
    j.field("Ma_Nacteno", t.Ma_Nacteno);
    j.field("Ma_Ulozit", t.Ma_Ulozit);
    j.field("Ma_Zamereno", t.Ma_Zamereno);
    j.field("Suma_chanel_All", t.Suma_chanel_All);
    j.field("Suma_chanel_Red", t.Suma_chanel_Red);
    j.field("aMinX", t.aMinX);
    j.field("aMaxX", t.aMaxX);
    j.field("aMinY", t.aMinY);
    j.field("aMaxY", t.aMaxY);
    j.field("aMinZ", t.aMinZ);
    j.field("aMaxZ", t.aMaxZ);
    j.field("Koef_Redukce_Zoom", t.Koef_Redukce_Zoom);
    j.field("Koef_Redukce_Body", t.Koef_Redukce_Body);
    j.field("Coordation_x", t.Coordation_x);
    j.field("Coordation_y", t.Coordation_y);
    j.field("Composition_falsity", t.Composition_falsity);
    j.field("Difference_gain", t.Difference_gain);
    j.field("NON_Oblasti", t.NON_Oblasti);
    j.field("ZapnutaDAC", t.ZapnutaDAC);
    // The key must directly precede the call: dumpDac starts with beginObject(), which uses up the
    // pending key. Without it the object would stand in the takt with no name.
    j.key("OR_DAC");
    dumpDac(j, t.OR_DAC);
    j.key("RE_DAC");
    dumpDac(j, t.RE_DAC);
    numbers(j, "N_Step", t.N_Step);
    numbers(j, "Step", t.Step);
    numbers(j, "OR_Amplitude", t.OR_Amplitude);
    positions(j, "OR_Position", t.OR_Position);
    numbers(j, "RE_Amplitude", t.RE_Amplitude);
    positions(j, "RE_Position", t.RE_Position);
    numbers(j, "VE_Bodu", t.VE_Bodu);
    j.field("AZ_Zamereno", t.AZ_Zamereno);
    j.field("AZ_N_Indikace", t.AZ_N_Indikace);
    j.endObject();
}

void dumpPulseEcho(Json& j, const Pulse_Echo_Data_Rec& pe) {
    j.beginObject();
    j.field("Data", pe.Data);
    j.field("Scan_start_x", pe.Scan_start_x);
    j.field("Scan_start_y", pe.Scan_start_y);
    j.field("Suma_Indication", pe.Suma_Indication);
    numbers(j, "Offset_Channel", pe.Offset_Channel);
    j.field("Num_Channels", pe.Num_Channels);
    j.key("Peak_Channels").beginArray();
    // No key is written, since these are array elements; the writer puts the commas in. A takt
    // carries no number of its own in the output, only its place in the array, counted from 0.
    for (const Peak_Channels_rec& t : pe.Peak_Channels) dumpTakt(j, t);
    j.endArray();
    j.endObject();
}

// The fields are printed even when they are zero, so the set of keys does not depend on the file
// that was imported. The full type comes from ScanImportDiagnostics.h, as dump_vm.h only declares
// it.
void dumpDiagnostics(Json& j, const ScanImportDiagnostics& d) {
    j.beginObject();
    j.field("PeaksChannelOutOfRange", d.PeaksChannelOutOfRange);
    j.field("PeaksAmplitudeOutOfRange", d.PeaksAmplitudeOutOfRange);
    j.field("TruncatedTailBytes", d.TruncatedTailBytes);
    j.field("LastLineMissingBytes", d.LastLineMissingBytes);
    j.field("AxisNumbersOutOfRange", d.AxisNumbersOutOfRange);
    j.endObject();
}

// Opens no object of its own, unlike the record functions it calls, so that cmdScan can add
// diagnostics and messages next to these members. The caller must have an object open.
void dumpVMFields(Json& j, const VM_Rec& vm) {
    j.key("Offset0");
    dumpOffset0(j, vm.Offset0);
    j.key("Offset2");
    dumpOffset2(j, vm.Offset2);
    j.key("Offset3");
    dumpOffset3(j, vm.Offset3);
    j.key("Offset4");
    dumpOffset4(j, vm.Offset4);
    j.key("Offset8");
    // Offset8 can be null: an import that finds no data reports a message and returns, and the
    // scan command still comes here. The key is then kept with a null value, because a key left
    // without a value would break the document.
    if (vm.Offset8) dumpPulseEcho(j, *vm.Offset8);
    else j.null();
}
