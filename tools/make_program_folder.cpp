// Fills a program folder with what the program expects beside its start-up files:
// the pictures in "Icony/".
#include <QCoreApplication>
#include <QDir>
#include <cstdio>

#include "icon_painter.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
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
    return 0;
}
