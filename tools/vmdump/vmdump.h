#pragma once
// vmdump: prints what the program made of its files as one JSON document.
// Each subcommand lives in its own file and registers itself with VMDUMP_COMMAND.
#include <QString>
#include <QStringList>
#include <functional>
#include <map>

#include "json.h"

// The arguments of a command, checked against its usage string before it runs: every
// option is one the usage names, with its value, given once unless the usage lets it
// repeat ("..."), and the number of positional arguments fits.
struct VmdumpArgs {
    QStringList positional;  // after the subcommand, without the options below
    QStringList all;         // every argument after the subcommand, as given (without --progdir)
    QString progdir;         // --progdir DIR, empty when not given
    std::map<QString, QStringList> values;  // option -> its values in order ("" for a flag)
    // Value of an option "--name VALUE" (the last one given), or empty.
    QString option(const QString& name) const;
    QStringList options(const QString& name) const;
    bool flag(const QString& name) const;
};

// A command reads everything first and prints afterwards, so that a refused input
// (a ProgramError thrown while reading) prints only {"refused": ..., "messages": [...]}.
// Exit codes: 0 success, 2 input refused (the message is printed) or the output not
// written (said on the error output), 1 usage error.
using VmdumpCommand = std::function<int(const VmdumpArgs&, Json&)>;

struct VmdumpRegistrar {
    VmdumpRegistrar(const char* name, const char* usage, VmdumpCommand cmd);
};
// Kept for older commands: the usage string alone now says whether an option takes a
// value ("[--flag]" does not, "[--opt VALUE]" does).
struct VmdumpFlag {
    explicit VmdumpFlag(const char* name);
};
#define VMDUMP_FLAG(name) static VmdumpFlag VMDUMP_CONCAT(vmdump_flag_, __LINE__)(name)

#define VMDUMP_CONCAT2(a, b) a##b
#define VMDUMP_CONCAT(a, b) VMDUMP_CONCAT2(a, b)
// `usage` is "NAME POS [--opt VALUE] [--flag]": see main.cpp for what it may say.
#define VMDUMP_COMMAND(name, usage, fn) static VmdumpRegistrar VMDUMP_CONCAT(vmdump_reg_, __LINE__)(name, usage, fn)

// Start-up as the program does it (reset, program folder, the three start-up files,
// colours, conversion tables, the one data-set slot). With an empty progdir the
// built-in defaults are used.
void vmdumpStartup(const QString& progdir);

// Prints the messages collected so far as "messages": [{"kind","text"}...].
void vmdumpMessages(Json& j);

// A file argument as the program's records name a file: the folder as given (with its
// separator, empty for a bare name), the extension with its dot, the name. Joined again
// by spojCestu, the path is the one given, so messages name it as the user wrote it.
struct VmdumpPath {
    QString folder, extension, name;
};
VmdumpPath vmdumpPath(const QString& path);
