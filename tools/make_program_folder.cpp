// Fills a program folder with what the program expects beside its start-up files:
// the pictures in "Icony/", and, for a new user, two example scans with their PD files.
#include <QCoreApplication>
#include <QDir>
#include <clocale>
#include <csignal>
#include <cstdio>

#include "icon_painter.h"
#ifdef VIDOMETR_EXAMPLES
#include "example_pd_files.h"
#include "mp2_builder.h"
#endif

int main(int argc, char** argv) {
    // A write past the file-size limit fails and is reported instead of ending the tool.
    std::signal(SIGXFSZ, SIG_IGN);
    QCoreApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");  // the files written take the decimal point whatever the user's locale
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_program_folder FOLDER\n");
        return 1;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    QString chyba;
    if (!ikony::zapisVse(folder.filePath(QStringLiteral("Icony")), &chyba)) {
        std::fprintf(stderr, "make_program_folder: %s\n", qPrintable(chyba));
        return 2;
    }
#ifdef VIDOMETR_EXAMPLES
    // Examples a user has already got (or changed) are left alone.
    if (!folder.exists(QString::fromLatin1(fx::kExampleScanMP1)) &&
        !(fx::writeExampleScans(folder.path()) && fx::writeExamplePdFiles(folder.path()))) {
        std::fprintf(stderr, "make_program_folder: the example files cannot be written into %s\n",
                     qPrintable(folder.path()));
        return 2;
    }
#endif
    return 0;
}
