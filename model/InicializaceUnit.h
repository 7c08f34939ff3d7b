#pragma once
// Program-wide initialisation: the reset of every program-wide record, the start-up
// files, the display colour triplets and the %/dB/Dn conversion tables.
#include <QString>
#include <cstdint>
#include <functional>

#include "CteNastaveniUnit.h"
#include "TypyUnit.h"

// The whole start-up sequence. `programFolder` is the folder of the start-up files
// (the GUI passes the working directory); an empty folder reads no file and keeps the
// built-in defaults. `screenW`/`screenH` are the default `Rozliseni`.
void InicializujProgram(const QString& programFolder, uint16_t screenW = 1920, uint16_t screenH = 1080);

void NulujJmenaSouboru();
// Empties VM_Data and the raw records of the file readers (see registerNulujDataSouboru).
void NulujDataSouboru();
// Clears all mouse-mode and measuring-tool state; also the close reset of a data set.
void NulujOvladani();
// Rebuilds Barvy_GL from Nastaveni.Barvy and Urovne.Barva (level 0 takes level 1's colour).
void PrevedBarvy();
// Rebuilds Prevody from Urovne (may be called again; starts from empty tables). Every
// change of Urovne passes here, so it then runs what registerZmenaUrovni registered.
void VytvorPrevody();
// Run after each rebuild of Prevody: what shows the level table redoes itself (the
// amplitude legend); the model knows no window.
void registerZmenaUrovni(std::function<void()> f);
void NulujStavVM();

// Units that keep raw records of their last read file register how to empty them;
// NulujDataSouboru calls every registered reset.
void registerNulujDataSouboru(std::function<void()> reset);

// One 0x00BBGGRR colour as an RGB triplet of 0..1 floats.
std::array<float, 3> barvaNaRGB(uint32_t barva);

// The amplitude level (%) for a dB value through the dB groups of `p`: the first level
// of the group whose key equals it, or, between two neighbouring groups, of the lower
// of the two. Outside all groups: the first level of the nearest end group.
int urovenProDB(const Promene_Prevody_Rec& p, float dB);
