// Draws the command pictures and the splash picture into the folder given.
#include <QCoreApplication>
#include <csignal>
#include <cstdio>

#include "icon_painter.h"

int main(int argc, char** argv) {
    // A write past the file-size limit fails and is reported instead of ending the tool.
    std::signal(SIGXFSZ, SIG_IGN);
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icons FOLDER\n");
        return 1;
    }
    QString chyba;
    if (!ikony::zapisVse(QString::fromLocal8Bit(argv[1]), &chyba)) {
        std::fprintf(stderr, "make_icons: %s\n", qPrintable(chyba));
        return 2;
    }
    return 0;
}
