#pragma once
// The record grid and its in-memory row store are defined in RecordGrid.h; this name stays
// for the files that include it.
#include "RecordGrid.h"
