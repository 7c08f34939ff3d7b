#pragma once
// A real number as the program reads it from a user or a parameter file: no locale decides
// anything, '.' and ',' are both the decimal separator. QtCore only: the data model and the
// windows' boxes read numbers here alike.
#include <QStringView>
#include <optional>

namespace numread {

// The text as a whole: blanks (space, tab) around it, an optional sign, digits with at most
// one separator ('.' or ','; "5." and ".5" are numbers), an optional exponent ("1,5e3").
// At least one digit; no group separators; nothing else. A magnitude beyond double is an
// infinity, one below it zero, as a float field takes them.
std::optional<double> parseReal(QStringView text);

}  // namespace numread
