#pragma once
// Single-byte texts of the program's files are Windows-1250 (the Czech ANSI code page).
// This is the one conversion table, used in both directions everywhere.
#include <QByteArray>
#include <QChar>
#include <QString>
#include <cstdint>

namespace cp1250 {
// One byte of the code page to its UTF-16 code unit.
char16_t toUnicode(uint8_t b);
// One UTF-16 code unit to its byte; characters the code page lacks become '?'.
uint8_t fromUnicode(char16_t c);
QString decode(const QByteArray& bytes);
QByteArray encode(const QString& text);
// The character as it survives a round trip through the code page (what an
// 8-bit text field of the original would hold).
QChar narrow(QChar c);
}  // namespace cp1250
