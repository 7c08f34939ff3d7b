#include <QCoreApplication>
#ifdef VMDUMP_GUI
#include <QGuiApplication>
#endif
#include <cstring>
#include <memory>
#include <cstdio>
#include <map>
#include <string>

#include "errors.h"
#include "ui_callbacks.h"
#include "vmdump.h"

namespace {
struct Entry {
    std::string usage;
    VmdumpCommand cmd;
};
std::map<std::string, Entry>& registry() {
    static std::map<std::string, Entry> r;
    return r;
}

QStringList& flagOptions() {
    static QStringList f;
    return f;
}

int usage() {
    std::fprintf(stderr, "usage: vmdump [--progdir DIR] COMMAND ...\n");
    for (const auto& [name, e] : registry()) std::fprintf(stderr, "  %s\n", e.usage.c_str());
    return 1;
}
}  // namespace

VmdumpRegistrar::VmdumpRegistrar(const char* name, const char* u, VmdumpCommand cmd) {
    registry()[name] = Entry{u, std::move(cmd)};
}

VmdumpFlag::VmdumpFlag(const char* name) { flagOptions() << QString::fromUtf8(name); }

QString VmdumpArgs::option(const QString& name) const {
    const QStringList v = options(name);
    return v.isEmpty() ? QString() : v.last();
}

QStringList VmdumpArgs::options(const QString& name) const {
    QStringList out;
    for (qsizetype i = 0; i + 1 < all.size(); ++i)
        if (all[i] == name) out << all[i + 1];
    return out;
}

bool VmdumpArgs::flag(const QString& name) const { return all.contains(name); }

void vmdumpMessages(Json& j) {
    j.key("messages").beginArray();
    for (const RecordedMessage& m : recordingUi().messages) {
        j.beginObject();
        j.field("kind", messageKindName(m.kind));
        if (!m.caption.isEmpty()) j.field("caption", m.caption);
        j.field("text", m.text);
        j.endObject();
    }
    j.endArray();
}

#ifdef VMDUMP_GUI
namespace {
// Commands that paint (the printed report) need a GUI application; they run on the
// offscreen platform unless one is asked for.
bool kresli(int argc, char** argv) {
    int i = 1;
    if (argc > 2 && std::strcmp(argv[1], "--progdir") == 0) i = 3;
    return i < argc && std::strcmp(argv[i], "sum-report") == 0;
}
}  // namespace
#endif

int main(int argc, char** argv) {
    std::unique_ptr<QCoreApplication> app;
#ifdef VMDUMP_GUI
    if (kresli(argc, argv)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
#endif
    if (!app) app = std::make_unique<QCoreApplication>(argc, argv);
    QStringList args = app->arguments().mid(1);
    QString progdir;
    if (args.size() >= 2 && args[0] == QLatin1String("--progdir")) {
        progdir = args[1];
        args = args.mid(2);
    }
    if (args.isEmpty()) return usage();
    const auto it = registry().find(args[0].toStdString());
    if (it == registry().end()) return usage();

    VmdumpArgs a;
    a.progdir = progdir;
    a.all = args.mid(1);
    // Positional arguments: those that are neither an option nor an option's value.
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i].startsWith(QLatin1String("--"))) {
            const bool takesValue = i + 1 < args.size() && !args[i + 1].startsWith(QLatin1String("--"));
            if (takesValue && !flagOptions().contains(args[i])) ++i;
            continue;
        }
        a.positional << args[i];
    }

    Json j;
    try {
        const int rc = it->second.cmd(a, j);
        j.newline();
        return rc;
    } catch (const ProgramError& e) {
        // The input was refused: print the message as the only content.
        Json err;
        err.beginObject();
        err.field("refused", e.message());
        vmdumpMessages(err);
        err.endObject();
        err.newline();
        return 2;
    }
}
