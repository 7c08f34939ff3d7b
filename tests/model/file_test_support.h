#pragma once
// Shared pieces of the tests of the program's own files (drawing sets, evaluations,
// geometry): a fresh data set, reading a written file back, the command states a reader
// sets, and the vmdump tool's exit code and output.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <vector>

#include "CteVMUnit.h"
#include "TypyUnit.h"
#include "ui_callbacks.h"
#include "vmdump_runner.h"

namespace file_test {

// A fresh program state holding one empty data set, the current one.
inline VM_Rec& novaSada() {
    VM_Data.clear();
    Stav_VM.Pocet_VM = 0;
    Stav_VM.Aktualni_VM = 0;
    VytvorVM();
    return aktualniVM();
}

// The same with `takty` takts, each with its channel block and peaks, as an import leaves it.
inline VM_Rec& novaSada(int takty) {
    VM_Rec& vm = novaSada();
    vm.Offset4.VM_Num_Channels = takty;
    vm.Offset4.VM_Channels_Data_Block.resize(size_t(takty));
    vm.Offset8->Data = true;
    vm.Offset8->Peak_Channels.resize(size_t(takty));
    return vm;
}

// The whole file, or nothing when it cannot be opened.
inline QByteArray nacti(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// Notes every command state the code under test sets, in order.
struct CommandUi : RecordingUi {
    struct Stav {
        int number;
        bool enabled, checked;
    };
    std::vector<Stav> commands;
    void commandState(int number, bool enabled, bool checked) override { commands.push_back({number, enabled, checked}); }
};

// Runs vmdump; returns its exit code, stdout in `out`.
inline int vmdump(const QStringList& args, QByteArray* out = nullptr) {
    const VmdumpRun r = runVmdumpTool(args);
    if (out) *out = r.out;
    return r.exitCode;
}

}  // namespace file_test
