// Entry of the GUI test programs: a QApplication around GoogleTest.
#include <QApplication>
#include <gtest/gtest.h>

#include "gui/Podsystemy.h"
#include "mainwindow/OknoGLUnit.h"

int main(int argc, char** argv) {
    nastavFormatGL();  // as the program does
    QApplication app(argc, argv);
    PripojPodsystemy();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
