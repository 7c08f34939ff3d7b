// The program block: everything it does is in SpustProgram, which a test runs too.
#include "gui/Program.h"

int main(int argc, char** argv) { return SpustProgram(argc, argv); }
