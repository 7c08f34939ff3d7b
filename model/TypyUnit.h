#pragma once
// Program-wide state records.
#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

// The state of the data-set array and the program-wide flags. The flags are shared
// with the worker threads, hence atomic.
struct Stav_VM_Rec {
    uint8_t Pocet_VM = 0;
    uint8_t Aktualni_VM = 0;
    std::atomic<bool> Obnovit{false};
    std::atomic<bool> Pocitej_Polohy{false};
    std::atomic<bool> Pocitej_Amplitudy{false};
    std::atomic<bool> Pocitej_Body{false};
    std::atomic<bool> Pocitej_Oblasti{false};
    std::atomic<bool> Je_PD{false};
    std::atomic<bool> Prelet{false};
    std::atomic<bool> Vypocet{false};
    std::atomic<bool> Pohyb{false};
};
extern Stav_VM_Rec Stav_VM;

// Mouse-mode state of the scan view: 19 flags, then the zoom box corners (mm).
struct Promene_Ovladani_1_Rec {
    bool Pohyb_L = false, Pohyb_P = false, Pohyb_C = false, Pohyb_B = false, Pohyb_D = false;
    bool Amplituda_L = false, Amplituda_P = false;
    bool Zoom_L = false, Zoom_P = false;
    bool Skok_L = false, Skok_P = false, Skok_Umisten = false, Skok_Tah = false, Skok_Posun = false,
         Skok_Znacka = false, Skok_Potvrzeni = false, Skok_C = false, Skok_B = false, Skok_D = false;
    float Skok_SX1 = 0, Skok_SY1 = 0, Skok_SZ1 = 0, Skok_SX2 = 0, Skok_SY2 = 0, Skok_SZ2 = 0;
};
extern Promene_Ovladani_1_Rec Ovladani_1;

// A candidate point of the amplitude tool.
struct Mereni_Max_P_Rec {
    uint32_t Index = 0;
    float X = 0, Y = 0, Z = 0;
};

// State of the seven measuring tools and their last results.
struct Promene_Ovladani_2_Rec {
    bool Mereni_X = false, Mereni_X1 = false, Mereni_X2 = false;
    bool Mereni_Y = false, Mereni_Y1 = false, Mereni_Y2 = false;
    bool Mereni_Z = false, Mereni_Z1 = false, Mereni_Z2 = false;
    bool Mereni_Amp = false, Mereni_Amp_Vse = false, Mereni_Amp_Max = false;
    bool Mereni_Poloha_X = false, Mereni_Poloha_X1 = false, Mereni_Poloha_X2 = false;
    bool Mereni_Poloha_Y = false, Mereni_Poloha_Y1 = false, Mereni_Poloha_Y2 = false;
    bool Mereni_Vakl = false, Mereni_Vakl1 = false, Mereni_Vakl2 = false;
    float Mereni_SX1 = 0, Mereni_SX2 = 0, Mereni_SY1 = 0, Mereni_SY2 = 0, Mereni_SZ1 = 0, Mereni_SZ2 = 0;
    uint8_t Mereni_Amp_A = 0;
    float Mereni_Amp_X = 0, Mereni_Amp_Y = 0, Mereni_Amp_Z = 0;
    float Mereni_Poloha_SX1 = 0, Mereni_Poloha_SX2 = 0, Mereni_Poloha_SY1 = 0, Mereni_Poloha_SY2 = 0,
          Mereni_Poloha_SZ1 = 0;
    float Mereni_Vakl_SX1 = 0, Mereni_Vakl_SX2 = 0, Mereni_Vakl_SY1 = 0, Mereni_Vakl_SY2 = 0, Mereni_Vakl_SZ1 = 0;
    std::vector<Mereni_Max_P_Rec> Mereni_Max_P;
};
extern Promene_Ovladani_2_Rec Ovladani_2;
// The three tool floats stored after Ovladani_2 (the second and third are the zoom-box
// handle half side and the amplitude cross half arm, mm, for the current zoom).
extern float Ovladani_2_Rezerva;
extern float Velikost_Znacky;
extern float Velikost_Krize;

// The %/dB/Dn conversion tables, built from the levels.
struct Promene_Prevody_Rec {
    uint8_t N_Am = 0, N_dB = 0, N_Dn = 0;
    std::vector<uint8_t> N_dB_Am, N_dB_Dn, N_Dn_Am, N_Dn_dB, N_Am_dB, N_Am_Dn;
    std::vector<uint8_t> A_Am;
    std::vector<float> A_dB, A_Dn;
    std::vector<std::vector<uint8_t>> P_dB_Am;
    std::vector<std::vector<float>> P_dB_Dn;
    std::vector<std::vector<uint8_t>> P_Dn_Am;
    std::vector<std::vector<float>> P_Dn_dB;
    std::vector<std::vector<float>> P_Am_dB;
    std::vector<std::vector<float>> P_Am_Dn;
};
extern Promene_Prevody_Rec Prevody;

// 110 RGB triplets: 0..8 the display colours of the settings, 9 + a the colour of level a.
using Barvy_GL_Array = std::array<std::array<float, 3>, 110>;
extern Barvy_GL_Array Barvy_GL;
