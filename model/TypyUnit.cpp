/*
 * Defines the shared state objects once; Barvy_GL{} starts with all colours zero.
 */
#include "TypyUnit.h"

Stav_VM_Rec Stav_VM;
Promene_Ovladani_1_Rec Ovladani_1;
Promene_Ovladani_2_Rec Ovladani_2;
float Ovladani_2_Rezerva = 0;
float Velikost_Znacky = 0;
float Velikost_Krize = 0;
Promene_Prevody_Rec Prevody;
Barvy_GL_Array Barvy_GL{};
