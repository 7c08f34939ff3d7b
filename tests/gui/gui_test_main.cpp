// Entry of the GUI test programs: a QApplication around GoogleTest.
#include <QApplication>
#include <gtest/gtest.h>

#include "gui/Podsystemy.h"
#include "mainwindow/AplikaceUnit.h"
#include "mainwindow/OknoGLUnit.h"

int main(int argc, char** argv) {
    nastavFormatGL();  // as the program does
    QApplication app(argc, argv);
    nactiPrekladyQt();  // Qt's own texts in Czech, as the program has them
    PripojPodsystemy();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
