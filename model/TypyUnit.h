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
// The zoom-box fields keep their short names; the longer names they answer to:
//   Plynuly_Zoom_L/_P = Zoom_L/_P,  Skokovy_Zoom_L/_P = Skok_L/_P,
//   Zoom_Okno (box stands, waits to be confirmed) = Skok_Umisten,
//   Zoom_Tvorba (box being drawn, press held) = Skok_Tah,
//   Zoom_Posun (box dragged by its first corner) = Skok_Posun,
//   Zoom_Body (corner handles drawn) = Skok_Znacka,
//   Zoom_Ramecek (frame drawn) = Skok_Potvrzeni,
//   Zoom_C/_B/_D = Skok_C/_B/_D,  Zoom_SX1 .. Zoom_SZ2 = Skok_SX1 .. Skok_SZ2.
struct Promene_Ovladani_1_Rec {
    bool Pohyb_L = false, Pohyb_P = false, Pohyb_C = false, Pohyb_B = false, Pohyb_D = false;
    bool Amplituda_L = false, Amplituda_P = false;
    bool Zoom_L = false, Zoom_P = false;
    bool Skok_L = false, Skok_P = false, Skok_Umisten = false, Skok_Tah = false, Skok_Posun = false,
         Skok_Znacka = false, Skok_Potvrzeni = false, Skok_C = false, Skok_B = false, Skok_D = false;
    float Skok_SX1 = 0, Skok_SY1 = 0, Skok_SZ1 = 0, Skok_SX2 = 0, Skok_SY2 = 0, Skok_SZ2 = 0;
};
extern Promene_Ovladani_1_Rec Ovladani_1;

// A candidate point of the amplitude tool: its index in the shown takt's point arrays
// and its position (mm).
struct Mereni_Max_P_Rec {
    uint32_t Mereni_Amp_C_Bod = 0;
    float Mereni_Amp_X = 0, Mereni_Amp_Y = 0, Mereni_Amp_Z = 0;
};

// State of the seven measuring tools and their last results. A tool "waits" while it is
// on and one of its two waiting flags (X1/X2 and siblings) is set; the amplitude tool
// while Mereni_Amp and one of Mereni_Amp_Vse / Mereni_Amp_Max are set.
struct Promene_Ovladani_2_Rec {
    // distance tools X, Y, Z: on flag, first / second end still to be clicked
    bool Mereni_X = false, Mereni_Y = false, Mereni_Z = false;
    bool Mereni_X1 = false, Mereni_X2 = false;
    bool Mereni_Y1 = false, Mereni_Y2 = false;
    bool Mereni_Z1 = false, Mereni_Z2 = false;
    float Mereni_SX1 = 0, Mereni_SX2 = 0;
    float Mereni_SY1 = 0, Mereni_SY2 = 0;
    float Mereni_SZ1 = 0, Mereni_SZ2 = 0;
    // amplitude tool: on, all-points search, search among Mereni_Max_P
    bool Mereni_Amp = false, Mereni_Amp_Vse = false, Mereni_Amp_Max = false;
    uint32_t Mereni_Amp_C_Bod = 0;  // found point, index in its takt's arrays
    float Mereni_Amp_V_Bod = 0;     // its own displayed size (put back when the tool lets go)
    uint8_t Mereni_Amp_A = 0;       // its amplitude, %
    float Mereni_Amp_X = 0, Mereni_Amp_Y = 0, Mereni_Amp_Z = 0;
    uint8_t Mereni_Max_A = 0;       // level of the candidate list
    uint16_t Mereni_Max_N_Bod = 0;  // always the length of Mereni_Max_P
    std::vector<Mereni_Max_P_Rec> Mereni_Max_P;
    // position tools X and Y (one pair of points for both)
    bool Mereni_Poloha_X = false, Mereni_Poloha_Y = false;
    bool Mereni_Poloha_X1 = false, Mereni_Poloha_X2 = false;
    bool Mereni_Poloha_Y1 = false, Mereni_Poloha_Y2 = false;
    float Mereni_Poloha_SX1 = 0, Mereni_Poloha_SX2 = 0;
    float Mereni_Poloha_SY1 = 0, Mereni_Poloha_SY2 = 0;
    float Mereni_Poloha_SZ1 = 0, Mereni_Poloha_SZ2 = 0;
    // half-span tool of the backlash compensation
    bool Mereni_Vakl = false;
    bool Mereni_Vakl1 = false, Mereni_Vakl2 = false;
    float Mereni_Vakl_SX1 = 0, Mereni_Vakl_SX2 = 0;
    float Mereni_Vakl_SY1 = 0, Mereni_Vakl_SY2 = 0;
    float Mereni_Vakl_SZ1 = 0, Mereni_Vakl_SZ2 = 0;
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
