#include "CteVMUnit.h"
#include "TypyUnit.h"
#include "vmdump.h"

void vmdumpStartup(const QString& progdir) {
    (void)progdir;
    VytvorVM();
}
