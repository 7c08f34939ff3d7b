// Entry of the GUI test programs: a QApplication around GoogleTest, prepared as the
// program prepares its own.
#include <QApplication>
#include <gtest/gtest.h>

#include "gui/Program.h"

int main(int argc, char** argv) {
    PripravPredAplikaci();
    QApplication app(argc, argv);
    PripravAplikaci();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
