// Entry of the GUI test programs: the program's application object around GoogleTest,
// prepared as the program prepares its own.
#include <gtest/gtest.h>

#include "gui/Program.h"
#include "mainwindow/AplikaceUnit.h"

int main(int argc, char** argv) {
    PripravPredAplikaci();
    TAplikace app(argc, argv);
    PripravAplikaci();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
