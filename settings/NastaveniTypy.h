#pragma once
// The working state of the settings dialog shared by its pages and its preview.
#include <array>
#include <cstdint>

struct Promene_Nastaveni_Rec {
    uint16_t Klavesa = 0;                       // key code captured by the key-capture box
    std::array<bool, 5> Nahled_Typ{};           // layout previewed: B C D, B, C, D, 3D
    std::array<uint16_t, 2> Nahled_Rozliseni{}; // screen size the miniature stands for
    std::array<double, 2> Nahled_Meritko{1, 1}; // preview pixels per screen pixel
    float Nahled_Velikost_Bodu = 0;             // half the edge of a sample point
};
inline Promene_Nastaveni_Rec Promene_Nastaveni;

// The preview's visible range and its fifteen sample points (X, Y, red, green, blue).
struct NastaveniGL_Rec {
    bool InitGL = false;
    bool Casovac_Bezi = false;
    float MINX = 0, MAXX = 0, MINY = 0, MAXY = 0;
    float PosunX = 0, PosunY = 0;
    std::array<std::array<float, 5>, 15> Body{};
};
inline NastaveniGL_Rec NastaveniGL;
