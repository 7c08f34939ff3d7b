#pragma once
// Number texts of the parameter files. No locale decides anything here: the fixed-width
// files and the takt files take both '.' and ',' as the decimal separator, the PVZ file
// writes '.', and a comma there is read the same way.
#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace partext {

// A real number as a whole: blanks around it, an optional sign, digits with at most one
// separator ('.' or ','), an optional exponent. At least one digit. Nothing else.
std::optional<double> parseReal(QStringView text);

// An integer as a whole: leading blanks, an optional sign, then digits to the end.
// An empty or blank text, a trailing blank or any other character is no integer.
std::optional<int64_t> parseInteger(QStringView text);

// Leading blanks, an optional sign, then the digits up to the first other character;
// a text without digits gives 0. Saturates far beyond any code.
int64_t parseLeadingInteger(QStringView text);

}  // namespace partext
