#pragma once
// Shared pieces of the tests of the program's own files (drawing sets, evaluations,
// geometry): reading a written file back, the command states a reader sets, and the
// vmdump tool's exit code and output.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <vector>

#include "ui_callbacks.h"
#include "vmdump_runner.h"

namespace file_test {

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
