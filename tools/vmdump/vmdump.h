#pragma once
// vmdump: prints what the program made of its files as one JSON document.
// Each subcommand lives in its own file and registers itself with VMDUMP_COMMAND.
#include <QString>
#include <QStringList>
#include <functional>

#include "json.h"

struct VmdumpArgs {
    QStringList positional;  // after the subcommand, without the options below
    QStringList all;         // every argument after the subcommand, as given
    QString progdir;         // --progdir DIR, empty when not given
    // Value of an option "--name VALUE" (the last one given), or empty.
    QString option(const QString& name) const;
    QStringList options(const QString& name) const;
    bool flag(const QString& name) const;
};

// A command reads everything first and prints afterwards, so that a refused input
// (a ProgramError thrown while reading) prints only {"refused": ..., "messages": [...]}.
// Exit codes: 0 success, 2 input refused (the message is printed), 1 usage error.
using VmdumpCommand = std::function<int(const VmdumpArgs&, Json&)>;

struct VmdumpRegistrar {
    VmdumpRegistrar(const char* name, const char* usage, VmdumpCommand cmd);
};
// Options that take no value ("--recompute"); every other "--name" takes the next argument.
struct VmdumpFlag {
    explicit VmdumpFlag(const char* name);
};
#define VMDUMP_FLAG(name) static VmdumpFlag VMDUMP_CONCAT(vmdump_flag_, __LINE__)(name)

#define VMDUMP_CONCAT2(a, b) a##b
#define VMDUMP_CONCAT(a, b) VMDUMP_CONCAT2(a, b)
#define VMDUMP_COMMAND(name, usage, fn) static VmdumpRegistrar VMDUMP_CONCAT(vmdump_reg_, __LINE__)(name, usage, fn)

// Start-up as the program does it (reset, program folder, the three start-up files,
// colours, conversion tables, the one data-set slot). With an empty progdir the
// built-in defaults are used.
void vmdumpStartup(const QString& progdir);

// Prints the messages collected so far as "messages": [{"kind","text"}...].
void vmdumpMessages(Json& j);
