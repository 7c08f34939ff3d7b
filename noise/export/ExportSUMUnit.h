#pragma once
// The noise evaluation as a workbook ("Export SUM"): the common report header, then per
// file and takt the takt's probe angle, mean amplitude in dB and record count.
#include <QString>

#include "CteNastaveniUnit.h"
#include "CteSUMUnit.h"

void ZapisSestavuSUM(const SUMRecord& s, const Hlavicka_Zaznamu_Rec& h, const QString& cesta);
