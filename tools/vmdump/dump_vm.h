#pragma once
// Printing of a data set (VM_Rec) and its parts as JSON, keyed by the records' field
// names. Shared by the subcommands that load a data set.
#include "CteVMUnit.h"
#include "json.h"

struct ScanImportDiagnostics;

void dumpOffset0(Json& j, const VM_File_Header_Rec& h);
void dumpOffset2(Json& j, const MP_File_Header_Rec& h);
void dumpOffset3(Json& j, const PD_File_Header_Rec& h);
void dumpOffset4(Json& j, const VM_Header_Rec& h);
void dumpDac(Json& j, const Dac_Data_Rec& d);
void dumpTakt(Json& j, const Peak_Channels_rec& t);
void dumpPulseEcho(Json& j, const Pulse_Echo_Data_Rec& pe);
void dumpDiagnostics(Json& j, const ScanImportDiagnostics& d);
// The header parts and the pulse-echo record, as members of the current object.
void dumpVMFields(Json& j, const VM_Rec& vm);
