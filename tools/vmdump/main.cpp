#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#ifdef VMDUMP_GUI
#include <QGuiApplication>
#endif
#include <QRegularExpression>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <memory>
#include <cstdio>
#include <map>
#include <new>
#include <string>

#include "LimityProcesu.h"
#include "errors.h"
#include "system_error.h"
#include "ui_callbacks.h"
#include "vmdump.h"

namespace {

// What a command accepts, read from its usage string "NAME POS [POS...] [--opt VALUE]
// [--flag] --required VALUE [--opt VALUE [--sub VALUE]] [--many VALUE]...": a bracket
// makes an item optional, a bracket inside an option's bracket makes its options need
// that option, "..." after an item lets it repeat. A word that starts in lower case or
// with "(" ends the grammar; the rest of the string describes the command.
struct OptionSpec {
    bool takesValue = false;
    bool required = false;
    bool repeatable = false;
    QString parent;  // an option that must be given with this one
};
struct CommandSpec {
    std::string usage;
    VmdumpCommand cmd;
    int minPositional = 0;
    int maxPositional = 0;  // -1: no limit
    std::map<QString, OptionSpec> options;
};

std::map<std::string, CommandSpec>& registry() {
    static std::map<std::string, CommandSpec> r;
    return r;
}

bool isPositionalWord(const QString& w) {
    static const QRegularExpression re(QStringLiteral("^[A-Z][A-Za-z0-9_.:,;/-]*$"));
    return re.match(w).hasMatch();
}

// Splits "[--a X]..." into the tokens "[", "--a", "X", "]", "...".
QStringList usageTokens(const QString& usage) {
    QStringList out;
    for (QString w : usage.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        while (w.startsWith(QLatin1Char('['))) {
            out << QStringLiteral("[");
            w.remove(0, 1);
        }
        QStringList tail;
        for (;;) {
            if (w.endsWith(QLatin1String("]..."))) {
                tail.prepend(QStringLiteral("..."));
                tail.prepend(QStringLiteral("]"));
                w.chop(4);
            } else if (w.endsWith(QLatin1Char(']'))) {
                tail.prepend(QStringLiteral("]"));
                w.chop(1);
            } else {
                break;
            }
        }
        if (!w.isEmpty()) out << w;
        out << tail;
    }
    return out;
}

void parseUsage(CommandSpec& c, const QString& usage) {
    const QStringList t = usageTokens(usage);
    // Each open bracket remembers the option it holds (empty until one appears).
    QStringList brackets;
    QString lastOption;
    for (qsizetype i = 1; i < t.size(); ++i) {
        const QString& w = t[i];
        if (w == QLatin1String("[")) {
            brackets << QString();
        } else if (w == QLatin1String("]")) {
            if (brackets.isEmpty()) break;
            brackets.removeLast();
        } else if (w == QLatin1String("...")) {
            if (!lastOption.isEmpty()) c.options[lastOption].repeatable = true;
            else c.maxPositional = -1;
        } else if (w.startsWith(QLatin1String("--"))) {
            OptionSpec o;
            o.required = brackets.isEmpty();
            // The option of the enclosing bracket, if this one sits in a bracket of its own.
            for (qsizetype b = brackets.size() - 2; b >= 0; --b)
                if (!brackets[b].isEmpty()) {
                    o.parent = brackets[b];
                    break;
                }
            if (!brackets.isEmpty() && brackets.last().isEmpty()) brackets.last() = w;
            if (i + 1 < t.size() && isPositionalWord(t[i + 1])) {
                o.takesValue = true;
                ++i;
            }
            c.options[w] = o;
            lastOption = w;
        } else if (w.endsWith(QLatin1String("...")) && isPositionalWord(w.chopped(3))) {
            if (brackets.isEmpty()) ++c.minPositional;
            c.maxPositional = -1;
            lastOption.clear();
        } else if (isPositionalWord(w)) {
            const bool optional = !brackets.isEmpty();
            if (!optional) ++c.minPositional;
            if (c.maxPositional >= 0) ++c.maxPositional;
            lastOption.clear();
        } else {
            break;  // the description
        }
    }
}

void printUsage(FILE* to) {
    std::fprintf(to, "usage: vmdump [--progdir DIR] COMMAND ... [--progdir DIR]\n");
    for (const auto& [name, c] : registry()) std::fprintf(to, "  %s\n", c.usage.c_str());
}

int usageError(const QString& why, const CommandSpec* c = nullptr) {
    std::fprintf(stderr, "vmdump: %s\n", qPrintable(why));
    if (c) std::fprintf(stderr, "usage: vmdump [--progdir DIR] %s\n", c->usage.c_str());
    else printUsage(stderr);
    return 1;
}

// Checks the arguments after the command against its usage; fills `a` or returns why not.
QString parseArguments(const CommandSpec& c, const QStringList& args, VmdumpArgs& a) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& w = args[i];
        if (!w.startsWith(QLatin1String("--"))) {
            a.positional << w;
            continue;
        }
        const auto it = c.options.find(w);
        if (it == c.options.end()) return QStringLiteral("unknown option %1").arg(w);
        const OptionSpec& o = it->second;
        if (a.values.count(w) && !o.repeatable) return QStringLiteral("option %1 given twice").arg(w);
        QString value;
        if (o.takesValue) {
            if (i + 1 >= args.size() || args[i + 1].startsWith(QLatin1String("--")))
                return QStringLiteral("option %1 needs a value").arg(w);
            value = args[++i];
        }
        a.values[w] << value;
    }
    for (const auto& [name, o] : c.options) {
        if (o.required && !a.values.count(name)) return QStringLiteral("option %1 is required").arg(name);
        if (!o.parent.isEmpty() && a.values.count(name) && !a.values.count(o.parent))
            return QStringLiteral("option %1 needs %2").arg(name, o.parent);
    }
    const int n = int(a.positional.size());
    if (n < c.minPositional || (c.maxPositional >= 0 && n > c.maxPositional))
        return QStringLiteral("wrong number of arguments (%1)").arg(n);
    return QString();
}

}  // namespace

VmdumpRegistrar::VmdumpRegistrar(const char* name, const char* u, VmdumpCommand cmd) {
    CommandSpec c;
    c.usage = u;
    c.cmd = std::move(cmd);
    parseUsage(c, QString::fromUtf8(u));
    registry()[name] = std::move(c);
}

VmdumpFlag::VmdumpFlag(const char*) {}

VmdumpPath vmdumpPath(const QString& path) {
    const QFileInfo fi(path);
    const QString name = fi.fileName();
    return {path.left(path.size() - name.size()), fi.suffix().isEmpty() ? QString() : QLatin1Char('.') + fi.suffix(),
            name};
}

QString VmdumpArgs::option(const QString& name) const {
    const QStringList v = options(name);
    return v.isEmpty() ? QString() : v.last();
}

QStringList VmdumpArgs::options(const QString& name) const {
    const auto it = values.find(name);
    return it == values.end() ? QStringList() : it->second;
}

namespace {

// What was printed reached the output: else its failure is said (a full disk, the limit
// on the size of files) and the status is 2, as for a refused input.
int vystupZapsan(Json& j, int rc) {
    const int e = j.dokonci();
    if (e == 0) return rc;
    // An output opened for reading only (`vmdump levels 1<file`) refuses every write.
    const QString proc = e == EBADF ? QStringLiteral("standardní výstup není otevřen pro zápis") : systemErrorText(e);
    std::fprintf(stderr, "vmdump: %s\n", QStringLiteral("Standardní výstup nelze zapsat: %1").arg(proc).toUtf8().constData());
    return 2;
}

// A standard descriptor closed by the caller (`vmdump settings >&-`) is free for the next
// file opened: Qt's event descriptor or a file of the program folder would get what is
// printed. A closed input or error output is given the null device in its place; a closed
// output is a failed output, said before anything is opened. False then.
bool standardniVystupyOtevrene() {
    const auto zavreny = [](int fd) { return ::fcntl(fd, F_GETFD) == -1 && errno == EBADF; };
    const bool vystupZavreny = zavreny(STDOUT_FILENO);
    for (int fd : {STDIN_FILENO, STDERR_FILENO}) {
        if (!zavreny(fd)) continue;
        const int n = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        // The lowest free number is taken: this one, unless the output is free as well.
        if (n >= 0 && n != fd) {
            ::dup2(n, fd);
            ::close(n);
        }
    }
    if (!vystupZavreny) return true;
    std::fprintf(stderr, "vmdump: %s\n",
                 QStringLiteral("Standardní výstup nelze zapsat: standardní výstup je zavřený").toUtf8().constData());
    return false;
}

}  // namespace

bool VmdumpArgs::flag(const QString& name) const { return values.count(name) > 0; }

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
    while (i + 1 < argc && std::strcmp(argv[i], "--progdir") == 0) i += 2;
    return i < argc && std::strcmp(argv[i], "sum-report") == 0;
}
}  // namespace
#endif

int main(int argc, char** argv) {
    if (!standardniVystupyOtevrene()) return 2;
    // A write past the file-size limit fails with its message instead of ending vmdump.
    pripravLimityProcesu();
    std::unique_ptr<QCoreApplication> app;
#ifdef VMDUMP_GUI
    if (kresli(argc, argv)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
#endif
    if (!app) app = std::make_unique<QCoreApplication>(argc, argv);
    // The application object set the C library's locale to the user's; the files vmdump
    // writes take the decimal point whatever it is (as the program's do).
    std::setlocale(LC_NUMERIC, "C");
    QStringList args = app->arguments().mid(1);
    if (args.size() == 1 && (args[0] == QLatin1String("help") || args[0] == QLatin1String("--help"))) {
        printUsage(stdout);
        Json j;
        return vystupZapsan(j, 0);
    }
    // --progdir DIR belongs to every command, before or after it.
    QString progdir;
    bool maProgdir = false;
    for (qsizetype i = 0; i < args.size();) {
        if (args[i] != QLatin1String("--progdir")) {
            ++i;
            continue;
        }
        if (maProgdir) return usageError(QStringLiteral("option --progdir given twice"));
        if (i + 1 >= args.size() || args[i + 1].startsWith(QLatin1String("--")))
            return usageError(QStringLiteral("option --progdir needs a value"));
        progdir = args[i + 1];
        maProgdir = true;
        args.remove(i, 2);
    }
    if (args.isEmpty()) return usageError(QStringLiteral("no command"));
    const auto it = registry().find(args[0].toStdString());
    if (it == registry().end()) return usageError(QStringLiteral("unknown command %1").arg(args[0]));

    VmdumpArgs a;
    a.progdir = progdir;
    a.all = args.mid(1);
    const QString chyba = parseArguments(it->second, a.all, a);
    if (!chyba.isEmpty()) return usageError(chyba, &it->second);
    if (maProgdir && !QFileInfo(progdir).isDir()) {
        std::fprintf(stderr, "vmdump: --progdir %s is not a folder\n", qPrintable(progdir));
        return 2;
    }

    // A refusal: the program shows the message in its error dialog, unless the routine has
    // just shown that very text itself.
    auto odmitni = [](const QString& text) {
        const auto& zpravy = recordingUi().messages;
        if (zpravy.empty() || zpravy.back().text != text) ui().message(MessageKind::Error, QStringLiteral("Chyba"), text);
        Json err;
        err.beginObject();
        err.field("refused", text);
        vmdumpMessages(err);
        err.endObject();
        err.newline();
        return vystupZapsan(err, 2);
    };
    // A name in another code page (an old share) has no text that names the same file
    // again: refused, rather than read or written under another name.
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (QFile::encodeName(QFile::decodeName(arg)) != arg)
            return odmitni(QStringLiteral("Název „%1“ nelze použít: není zapsán v kódování UTF-8 (je z jiné kódové "
                                          "stránky). Přejmenujte soubor.")
                               .arg(QFile::decodeName(arg)));
    }

    Json j;
    try {
        const int rc = it->second.cmd(a, j);
        j.newline();
        return vystupZapsan(j, rc);
    } catch (const ProgramError& e) {
        return odmitni(e.message());
    } catch (const std::bad_alloc&) {
        return odmitni(QStringLiteral("Nedostatek paměti pro načtení souboru."));
    }
}
