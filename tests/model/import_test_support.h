#pragma once
// Shared pieces of the scan import tests: a data-set slot as the close reset leaves it
// with the diagnostics of its import, the check that a refused import left it alone, and
// the check of a point's position.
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

// The slot of freshSlot() untouched, as a refused import must leave it.
inline void expectCleanSlot(const Imported& r) {
    EXPECT_FALSE(r.vm.Offset0.Data);
    EXPECT_FALSE(r.vm.Offset2.Data);
    EXPECT_FALSE(r.vm.Offset4.Data);
    EXPECT_EQ(r.vm.Offset4.Note_PD, QStringLiteral("zachovat"));
    EXPECT_FALSE(r.vm.Offset8->Data);
    EXPECT_TRUE(r.vm.Offset8->Peak_Channels.empty());
}

inline void expectPos(const Position& p, double x, double y, double z) {
    EXPECT_EQ(p.X, x);
    EXPECT_EQ(p.Y, y);
    EXPECT_EQ(p.Z, z);
}

}  // namespace import_test
