#pragma once
// The three start-up files of the program folder: settings "Vidometr.ini" (622 bytes),
// amplitude levels "Urovne.dat" (1205 bytes) and report header "Login.app".
#include <QString>
#include <array>
#include <cstdint>

struct Nastaveni_Rec {
    std::array<uint8_t, 3> Mys_Funkce{};                          // 0
    std::array<std::array<float, 3>, 3> Mys_Rychlost{};           // 3
    std::array<uint8_t, 10> Klavesy{};                            // 39
    std::array<float, 5> Klavesy_Rychlost{};                      // 49
    uint8_t Typ_Zobrazeni = 0;                                    // 69
    std::array<uint16_t, 2> Rozliseni{};                          // 70
    float Podil_Z = 0;                                            // 74
    float Vychozi_Zoom = 0;                                       // 78
    std::array<uint32_t, 9> Barvy{};                              // 82
    uint8_t Zavislost_Na_Zoomu = 0;                               // 118
    std::array<float, 101> Velikost_Bodu{};                       // 119
    float Velikost_Bodu_Pri_Zoomu = 0;                            // 523
    float Zoom_Bodu = 0;                                          // 527
    std::array<bool, 2> Redukce{};                                // 531
    std::array<float, 4> Redukce_Hodnoty{};                       // 533
    std::array<bool, 3> Zamerovani{};                             // 549
    std::array<int32_t, 2> Zamerovani_Hodnoty{};                  // 552
    std::array<int32_t, 2> AZ_Urovne{};                           // 560
    std::array<int32_t, 3> AZ_Vzdalenost{};                       // 568
    std::array<int32_t, 6> AZ_Objem{};                            // 580
    std::array<bool, 18> Panely{};                                // 604
};
constexpr int kNastaveniSize = 622;

struct Urovne_Rec {
    uint8_t Uroven_Kalibrace = 0;
    float Zakladni_Vada = 0;
    std::array<float, 100> dB{};
    std::array<float, 100> Dn{};
    std::array<uint32_t, 100> Barva{};
};
constexpr int kUrovneSize = 1205;

struct Hlavicka_Zaznamu_Rec {
    QString JE;             // at most 10 characters
    uint8_t Blok = 0;
    QString Jmeno;          // at most 20
    double Datum = 0;       // OLE date
    QString Zkousena_cast;  // at most 10
    QString UT_Pristroj;    // at most 15
    QString Manipulator;    // at most 15
};

extern Nastaveni_Rec Nastaveni;
extern Urovne_Rec Urovne;
extern Hlavicka_Zaznamu_Rec Hlavicka_Zaznamu;
