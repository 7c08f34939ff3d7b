#pragma once
// Drawing data sets (*.DRW): the names of the source files, the combined header with
// its takts and axes, and the index of the recorded peaks per takt. Read only.
#include <cstddef>

#include "CteVMUnit.h"

// The header and block 4 into vm (Type_File 2). The whole file is checked first, so a
// refused file (FileFormatError) leaves vm as it was; a file that ends early leaves
// the fields past its end as they were.
void cteVMHlavickuData(const char* data, size_t size, VM_Rec& vm);
// Block 8, the pulse-echo index, into vm's pulse-echo record, one entry per takt of
// vm.Offset4.VM_Num_Channels. A refused file leaves vm as it was.
void cteVMPulseEchoData(const char* data, size_t size, VM_Rec& vm);

// The same for the file SOUB_VM names, into the current data set.
void CteVMHlavicku();
void CteVMPulseEcho();
// True when the file SPUB_OBEC names can be opened for reading.
bool JeSouborVM();
// Saving a drawing set writes nothing: the file keeps what it holds.
void ZapisujVM();
