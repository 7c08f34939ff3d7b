#pragma once
// Shared pieces of the scan import tests: a data-set slot as the close reset leaves it,
// with the diagnostics of its import, and the check of a point's position.
#include <gtest/gtest.h>

#include <QString>
#include <memory>

#include "CteVMUnit.h"
#include "ScanImportDiagnostics.h"

namespace import_test {

struct Imported {
    VM_Rec vm;
    ScanImportDiagnostics diag;
};

// A slot as the close reset leaves it, with one field the import must not touch.
inline std::unique_ptr<Imported> freshSlot() {
    auto r = std::make_unique<Imported>();
    r->vm.Offset8 = std::make_unique<Pulse_Echo_Data_Rec>();
    r->vm.Offset4.Note_PD = QStringLiteral("zachovat");
    return r;
}

inline void expectPos(const Position& p, double x, double y, double z) {
    EXPECT_EQ(p.X, x);
    EXPECT_EQ(p.Y, y);
    EXPECT_EQ(p.Z, z);
}

}  // namespace import_test
