#pragma once
// Our own command pictures and the import splash picture, drawn with QPainter.
#include <QImage>
#include <QString>

namespace ikony {

constexpr int kPocet = 35;
// Picture n (0 .. 34), size x size pixels.
QImage nakresli(int n, int size = 32);
QImage uvodniObrazek();
// Writes "00.ico" .. "34.ico" and "Load_Quorvan.bmp" into `slozka` (created when
// missing). The pictures are in the ICO format when Qt can write it, else PNG data
// under the same names (the program loads them by content). False on a write error.
bool zapisVse(const QString& slozka, QString* chyba = nullptr);

}  // namespace ikony
