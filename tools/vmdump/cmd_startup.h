#pragma once
#include "json.h"

// Prints Urovne, the conversion tables and the colour triplets, with the messages, as
// one document (the `levels` output).
void vmdumpPrintLevels(Json& j);
