#pragma once
// Drawing data sets (*.DRW): the names of the source files, the combined header with
// its takts and axes, and the index of the recorded peaks per takt. Read only.
#include <cstddef>

#include "CteVMUnit.h"

// The header and block 4 into vm (Type_File 2). The whole file is checked first, so a
// refused file (FileFormatError) leaves vm as it was: one without its whole header, or
// whose blocks start inside the header or past its end, is no drawing set. A file whose
// blocks end early leaves the fields past its end as they were.
void cteVMHlavickuData(const char* data, size_t size, VM_Rec& vm);
// Block 8, the pulse-echo index, into vm's pulse-echo record, one entry per takt of
// vm.Offset4.VM_Num_Channels. A refused file leaves vm as it was.
void cteVMPulseEchoData(const char* data, size_t size, VM_Rec& vm);

// The same for the file SOUB_VM names, into the current data set.
void CteVMHlavicku();
void CteVMPulseEcho();
// What the header and the pulse-echo index of the drawing set at `path` say, read as
// the open reads them but into no data set: the number of takts (the index is not read
// when it exceeds `nejvyseTaktu`) and whether the combined header and the peak record
// are there. Throws as the readers would.
struct HlavickaVM {
    int32_t takty = 0;
    bool data = false;
};
HlavickaVM proverVM(const QString& path, int32_t nejvyseTaktu);
// True when the file SPUB_OBEC names is a regular file that can be opened for reading
// (a named pipe or a device is refused at once, not waited on).
bool JeSouborVM();
// Saving a drawing set writes nothing: the file keeps what it holds.
void ZapisujVM();
