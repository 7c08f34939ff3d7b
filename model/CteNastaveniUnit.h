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
// Bytes past a settings or levels record are ignored (a longer record of another
// version), within this bound.
constexpr size_t kNejvetsiSouborZaznamu = size_t(64) << 10;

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

// ---- Readers and writers of the three start-up files --------------------------------
// Each file is the program folder (SPUB_PROG.CeleCestaProgram) + its name. The readers
// read field by field over the values already in the record: a short file fills only
// the bytes it holds, a longer one has its extra bytes ignored. A missing file is normal
// on a fresh machine and leaves the record as it is (false, no message); a file that
// exists but cannot be read leaves it too, with an information message through ui(): so
// does a name that is no plain file (a link, a folder, a named pipe: never waited on) and
// a file larger than its kind can be (64 KiB for the settings and the levels, 655374
// bytes for the report header), refused by its size before anything of it is read.
// Values that would later divide by zero or index out of range are replaced by their
// defaults, with a warning naming the field.
class BinaryReader;
class QByteArray;

constexpr const char* kSouborNastaveni = "Vidometr.ini";
constexpr const char* kSouborUrovne = "Urovne.dat";
constexpr const char* kSouborLoginApp = "Login.app";

// Maximum lengths of the report-header texts.
constexpr int kLoginJE = 10, kLoginJmeno = 20, kLoginZkousenaCast = 10, kLoginUTPristroj = 15,
              kLoginManipulator = 15;

bool CteNastaveni();
bool CteUrovne();
bool CteLoginApp();
// Writers save atomically and throw FileIoError when the file cannot be saved (the old
// file stays whole). Report-header texts longer than their fields are cut to them.
// They write nothing while this instance does not hold the program folder
// (zapisujeNastaveni). A file another program changed (or made) since this instance read
// it is replaced only after the question "Soubor … byl mezitím změněn jiným programem.
// Přepsat?"; false: it was kept and nothing was written. An end without questions
// (`smiSePtat` false: a signal) keeps it too, and says so on the error output.
bool ZapisujNastaveni(bool smiSePtat = true);
// Refuses (FileFormatError, nothing written) levels that the readers would not take.
bool ZapisujUrovne(const Urovne_Rec& u = Urovne);
bool ZapisujLoginApp();

// One instance of the program writes the files of a program folder (the three above): the
// first one started there, which holds the system's lock on a file beside them
// (kZamekSlozky, hidden from the file dialogs) until it ends; the system releases it when
// the process ends, however it ends. Another instance started in that folder reads them
// but never writes them, so that it does not undo what the first one confirmed meanwhile.
// Taken before anything of the folder is read. Returns false when another running
// instance holds the folder, when the folder cannot be written, or when the name of the
// lock file is taken by something that is no lock of this program (a link, a folder,
// another file: never opened through, emptied or made writable). Locking another folder
// gives up the first.
constexpr const char* kZamekSlozky = ".Vidometr.lck";
bool zamkniSlozkuProgramu(const QString& folder);
void uvolniSlozkuProgramu();
// False while this instance does not hold its program folder: it writes none of its files.
bool zapisujeNastaveni();
enum class SouborSlozky { Nastaveni, Urovne, LoginApp };
// Why this instance does not store the files of the program folder and what to do, for the
// message at the start (`priPotvrzeni` false) or at a confirmation of the settings dialog;
// empty while it stores them. Names the host and process of the instance that holds the folder.
QString zpravaNeukladaniNastaveni(bool priPotvrzeni);
// The same at a confirmation whose file `co` is not stored.
QString zpravaNeukladani(SouborSlozky co);
// Each user's files of the program folder stay his own (no file there is opened to the
// others): a file that belongs to another user is read, and its writer above leaves it as
// it is and returns true, as while another instance holds the folder. Why `co` is not
// stored for that cause; empty when it is (or no plain file stands there).
QString zpravaCizihoSouboru(SouborSlozky co);
// Says once in a run, in the window, which files of the folder belong to other users and are
// not stored; the start says it, or else the first save that meets one.
void ohlasCiziSouboryJednou();
// For tests: the next call says it again.
void zapomenOhlaseniCizichSouboru();

// The screen size that the default `Rozliseni` takes (1920x1080 until set).
void nastavRozliseniObrazovky(uint16_t w, uint16_t h);
// The defaults of the settings dialog's "Obnov nastavení", with every panel shown.
// The locating levels are those of 0 dB and -6 dB in the built-in level table (100 and
// 50); start-up re-derives them from the levels read when the settings file is missing.
Nastaveni_Rec vychoziNastaveni();
// The built-in level table: dB = 20·log10(level/100), calibration level 80, base
// reflector 2.0 mm, Dn by the reflector rule, a blue→green→yellow→red palette.
Urovne_Rec vychoziUrovne();
// The report header before reading: empty texts, Blok 1, Datum now.
void nulujHlavickuZaznamu(Hlavicka_Zaznamu_Rec& h);

// The same layouts on bytes and on any file (the level editor's *.COL files use the
// levels layout). `soubor` names the file in messages.
void ctiNastaveni(BinaryReader& r, Nastaveni_Rec& n);
void ctiUrovne(BinaryReader& r, Urovne_Rec& u);
void ctiLoginApp(BinaryReader& r, Hlavicka_Zaznamu_Rec& h);
QByteArray zapisNastaveni(const Nastaveni_Rec& n);
QByteArray zapisUrovne(const Urovne_Rec& u);
QByteArray zapisLoginApp(const Hlavicka_Zaznamu_Rec& h);
// Range checks after reading; each replaced value gives a warning naming the field.
// (Locating levels out of 1..100 take the built-in defaults.)
void zkontrolujNastaveni(Nastaveni_Rec& n, const QString& soubor);
// Every value of the levels (vadyUrovni): a damaged value takes the built-in one (a
// damaged Dn is computed by the reflector rule), and one warning names them all.
void zkontrolujUrovne(Urovne_Rec& u, const QString& soubor);
// Reads/writes a levels-layout file by path (missing → false, unreadable → FileIoError).
bool CteUrovneSoubor(const QString& path, Urovne_Rec& u);
// Refuses (FileFormatError, nothing written) a record that the readers would not take.
void ZapisujUrovneSoubor(const QString& path, const Urovne_Rec& u);
