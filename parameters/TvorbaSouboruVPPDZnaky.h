#pragma once
// The texts of the parameter files are single-byte Windows-1250 texts (the fixed-width
// fields as bytes, the XML texts narrowed to the code page when read). The editor's text
// boxes and text cells take only characters that code page holds, so what a box shows is
// what the file keeps and what opens again.
#include <QString>

#include "platform/RecordGrid.h"

class QLineEdit;

namespace tvorbavppd {

// A character of the code page, not a control character.
bool znakSouboru(char32_t c);
// The note for characters a box did not take.
QString poznamkaZnaku(const QString& odmitnute);
// The box takes only characters of the files.
void jenZnakySouboru(QLineEdit* e);
// A text column whose cells take only characters of the files.
RecordColumn sloupecZnakuSouboru(const RecordColumn& c);

// The orientation is a letter or a digit of the code page (scan names carry letters).
bool znakOrientace(char32_t c);
void jenOrientace(QLineEdit* e);

}  // namespace tvorbavppd
