#include "CteNastaveniUnit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QSysInfo>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "SouboryUnit.h"
#include "UrovneUnit.h"
#include "binary_io.h"
#include "errors.h"
#include "numeric.h"
#include "ole_date.h"
#include "stale_copy.h"
#include "system_error.h"
#include "ui_callbacks.h"

Nastaveni_Rec Nastaveni;
Urovne_Rec Urovne;
Hlavicka_Zaznamu_Rec Hlavicka_Zaznamu;

namespace {

uint16_t g_screenW = 1920;
uint16_t g_screenH = 1080;

QString cestaSouboru(const char* name) {
    return spojCestu(SPUB_PROG.CeleCestaProgram, QString::fromLatin1(name));
}

// Booleans are one byte on disk; any non-zero byte is True. A byte past the end keeps
// the old value.
void ctiBool(BinaryReader& r, bool& b) {
    uint8_t v = b ? 1 : 0;
    r.read(v);
    b = v != 0;
}

template <typename T, size_t N>
void ctiPole(BinaryReader& r, std::array<T, N>& a) {
    for (T& v : a) r.read(v);
}

template <size_t N>
void ctiPole(BinaryReader& r, std::array<bool, N>& a) {
    for (bool& v : a) ctiBool(r, v);
}

template <typename T, size_t N>
void zapisPole(BinaryWriter& w, const std::array<T, N>& a) {
    for (const T& v : a) w.write(v);
}

template <size_t N>
void zapisPole(BinaryWriter& w, const std::array<bool, N>& a) {
    for (bool v : a) w.write(uint8_t(v ? 1 : 0));
}

void varovani(const QString& soubor, const char* pole, const QString& hodnota, const QString& vychozi) {
    ui().message(MessageKind::Warning, QString(),
                 QStringLiteral("Soubor „%1“: hodnota %2 pole %3 je mimo povolený rozsah, použije se %4.")
                     .arg(soubor, hodnota, QString::fromLatin1(pole), vychozi));
}

QString txt(float v) { return QString::number(double(v), 'g', 9); }

// Each start-up file as this instance last read or wrote it, so that a change another
// program made since is asked about before the file is replaced.
struct PrectenySoubor {
    QString cesta;      // empty: not read from this folder
    bool chybel = false;  // there was no file: one made since is another program's
    FileStamp razitko;
};
PrectenySoubor& precteny(SouborSlozky co) {
    static PrectenySoubor soubory[3];
    return soubory[int(co)];
}

// What each start-up file can be. Bytes past a settings or levels record are ignored (a
// longer record of another version), within a bound; the report header's five texts may
// each announce 65535 code units. A settings file that ends early is read as far as it
// goes (its tail keeps the defaults); the level table is taken whole or not at all: a
// part of it would pair the dB values read with defaults of another table.
const FileKind kDruhSouboru[3] = {
    FileKind{kNejvetsiSouborZaznamu},
    FileKind{kNejvetsiSouborZaznamu, size_t(kUrovneSize)},
    FileKind{5 * (3 + 2 * 65535) + 1 + 8},
};

// Reads the start-up file `co` into a record with `cti`. Missing: false and quiet (a fresh
// machine has none). Present but unreadable (no plain file, a link, larger than its kind
// can be): an information message, record untouched. The stamp of what was read is
// kept, so that a change another program makes since, while it reads too, is asked about
// before the file is replaced.
template <typename Fn>
bool ctiSoubor(SouborSlozky co, const QString& path, Fn&& cti) {
    PrectenySoubor& p = precteny(co);
    p.cesta = path;
    p.razitko = {};
    struct stat st {};
    p.chybel = ::lstat(QFile::encodeName(path).constData(), &st) != 0 && errno == ENOENT;
    if (p.chybel) return false;
    try {
        // Opened once: its kind and size are those of the file read.
        const FileBytes f(path, kDruhSouboru[int(co)], FileBytes::SharedFolder{});
        ContentHash h(qint64(f.fileSize()));
        p.razitko = stampOfRead(path, f, h);
        BinaryReader r = f.reader();
        cti(r);
        return true;
    } catch (const FileIoError& e) {
        ui().message(MessageKind::Information, QString(),
                     e.message() + QStringLiteral("\nPoužijí se výchozí hodnoty."));
        return false;
    }
}

bool zapisSouborSlozky(SouborSlozky co, const char* jmeno, const QByteArray& bytes, bool smiSePtat = true) {
    if (!zapisujeNastaveni()) return true;
    // Another user's file is used but not replaced: said once, then taken as stored.
    if (!zpravaCizihoSouboru(co).isEmpty()) {
        ohlasCiziSouboryJednou();
        return true;
    }
    const QString path = cestaSouboru(jmeno);
    PrectenySoubor& p = precteny(co);
    // Only a plain file can be another program's work to keep: a link, a folder or a device
    // in its place is refused by the write itself, with its own cause, and asked about never.
    struct stat st {};
    if (p.cesta == path && ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode)) {
        const bool zmenen = p.chybel || zmenenJinde(path, p.razitko);
        if (zmenen) {
            if (!smiSePtat) {
                const QByteArray t = QStringLiteral("Soubor %1 byl mezitím změněn jiným programem: program jej "
                                                    "při ukončení ponechal a nastavení neuložil.\n")
                                         .arg(QDir::toNativeSeparators(path))
                                         .toUtf8();
                std::fwrite(t.constData(), 1, size_t(t.size()), stderr);
                return false;
            }
            if (!smiPrepsatZmenenyJinde(path)) return false;
        }
    }
    saveFileInSharedFolder(path, bytes);
    p.cesta = path;
    p.chybel = false;
    p.razitko = fileStamp(path, bytes);
    return true;
}

}  // namespace

namespace {
const char* jmenoSouboru(SouborSlozky co) {
    switch (co) {
        case SouborSlozky::Nastaveni: return kSouborNastaveni;
        case SouborSlozky::Urovne: return kSouborUrovne;
        case SouborSlozky::LoginApp: break;
    }
    return kSouborLoginApp;
}
bool g_ciziOhlaseny = false;
}  // namespace

QString zpravaCizihoSouboru(SouborSlozky co) {
    const QString path = cestaSouboru(jmenoSouboru(co));
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid == ::geteuid())
        return {};
    return QStringLiteral("Soubor %1 patří uživateli %2: program jej použije, ale vaše změny do něj neuloží. Ve "
                          "složce programu mění každý soubor jen jeho vlastník.")
        .arg(QDir::toNativeSeparators(path), jmenoUzivatele(st.st_uid));
}

void ohlasCiziSouboryJednou() {
    if (g_ciziOhlaseny || !zapisujeNastaveni()) return;
    QStringList zpravy;
    for (SouborSlozky co : {SouborSlozky::Nastaveni, SouborSlozky::Urovne, SouborSlozky::LoginApp})
        if (const QString z = zpravaCizihoSouboru(co); !z.isEmpty()) zpravy << z;
    if (zpravy.isEmpty()) return;
    g_ciziOhlaseny = true;
    ui().message(MessageKind::Warning, QString(), zpravy.join(QLatin1Char('\n')));
}

void zapomenOhlaseniCizichSouboru() { g_ciziOhlaseny = false; }

void nastavRozliseniObrazovky(uint16_t w, uint16_t h) {
    if (w > 0 && h > 0) {
        g_screenW = w;
        g_screenH = h;
    }
}

Nastaveni_Rec vychoziNastaveni() {
    Nastaveni_Rec n;
    n.Mys_Funkce = {3, 1, 0};
    n.Mys_Rychlost = {{{1, 1, 1}, {1, 1, 1}, {3, 1, 1}}};
    n.Klavesy = {39, 37, 38, 40, 81, 65, 88, 90, 49, 50};
    n.Klavesy_Rychlost = {3, 1, 1, 1, 1};
    n.Typ_Zobrazeni = 1;
    n.Rozliseni = {g_screenW, g_screenH};
    n.Podil_Z = 20;
    n.Vychozi_Zoom = 1.0f;
    n.Barvy = {0xFFFFFF, 0x000000, 0xFF0000, 0x0000FF, 0x0000FF, 0x008000, 0x000080, 0x808080, 0x0000FF};
    n.Zavislost_Na_Zoomu = 2;
    n.Velikost_Bodu.fill(4.0f);
    n.Velikost_Bodu_Pri_Zoomu = 0.6f;
    n.Zoom_Bodu = 100;
    n.Redukce = {false, true};
    n.Redukce_Hodnoty = {1, 20, 20, 20000};
    n.Zamerovani = {true, true, false};
    // Levels of 0 dB and -6 dB in the built-in table: 20·log10(100/100) = 0 at level 100;
    // -6 lies between level 50 (-6.02 dB) and 51 (-5.85 dB), the lower one is 50.
    n.Zamerovani_Hodnoty = {50, 100};
    n.AZ_Urovne = {50, 100};
    n.AZ_Vzdalenost = {5, 6, 2};
    n.AZ_Objem = {0, 0, 0, 0, 0, 0};
    n.Panely.fill(true);
    return n;
}

Urovne_Rec vychoziUrovne() {
    Urovne_Rec u;
    u.Uroven_Kalibrace = 80;
    u.Zakladni_Vada = 2.0f;
    for (int i = 1; i <= 100; ++i) u.dB[i - 1] = float(20.0L * std::log10((long double)i / 100.0L));
    PrepocitejDnUrovni(u);
    // Blue → green → yellow → red over the 100 levels.
    for (int i = 0; i < 100; ++i) {
        const long double t = (long double)i / 99.0L;
        long double r, g, b;
        if (t < 1.0L / 3) {
            const long double s = t * 3;
            r = 0, g = 255 * s, b = 255 * (1 - s);
        } else if (t < 2.0L / 3) {
            const long double s = (t - 1.0L / 3) * 3;
            r = 255 * s, g = 255, b = 0;
        } else {
            const long double s = (t - 2.0L / 3) * 3;
            r = 255, g = 255 * (1 - s), b = 0;
        }
        u.Barva[i] = uint32_t(num::Round<uint8_t>(r)) | uint32_t(num::Round<uint8_t>(g)) << 8 |
                     uint32_t(num::Round<uint8_t>(b)) << 16;
    }
    return u;
}

void nulujHlavickuZaznamu(Hlavicka_Zaznamu_Rec& h) {
    h.JE.clear();
    h.Jmeno.clear();
    h.Zkousena_cast.clear();
    h.UT_Pristroj.clear();
    h.Manipulator.clear();
    h.Blok = 1;
    h.Datum = ole::now();
}

// ---- Settings ------------------------------------------------------------------------

void ctiNastaveni(BinaryReader& r, Nastaveni_Rec& n) {
    ctiPole(r, n.Mys_Funkce);
    for (auto& a : n.Mys_Rychlost) ctiPole(r, a);
    ctiPole(r, n.Klavesy);
    ctiPole(r, n.Klavesy_Rychlost);
    r.read(n.Typ_Zobrazeni);
    ctiPole(r, n.Rozliseni);
    r.read(n.Podil_Z);
    r.read(n.Vychozi_Zoom);
    ctiPole(r, n.Barvy);
    r.read(n.Zavislost_Na_Zoomu);
    ctiPole(r, n.Velikost_Bodu);
    r.read(n.Velikost_Bodu_Pri_Zoomu);
    r.read(n.Zoom_Bodu);
    ctiPole(r, n.Redukce);
    ctiPole(r, n.Redukce_Hodnoty);
    ctiPole(r, n.Zamerovani);
    ctiPole(r, n.Zamerovani_Hodnoty);
    ctiPole(r, n.AZ_Urovne);
    ctiPole(r, n.AZ_Vzdalenost);
    ctiPole(r, n.AZ_Objem);
    ctiPole(r, n.Panely);
}

QByteArray zapisNastaveni(const Nastaveni_Rec& n) {
    BinaryWriter w;
    zapisPole(w, n.Mys_Funkce);
    for (const auto& a : n.Mys_Rychlost) zapisPole(w, a);
    zapisPole(w, n.Klavesy);
    zapisPole(w, n.Klavesy_Rychlost);
    w.write(n.Typ_Zobrazeni);
    zapisPole(w, n.Rozliseni);
    w.write(n.Podil_Z);
    w.write(n.Vychozi_Zoom);
    zapisPole(w, n.Barvy);
    w.write(n.Zavislost_Na_Zoomu);
    zapisPole(w, n.Velikost_Bodu);
    w.write(n.Velikost_Bodu_Pri_Zoomu);
    w.write(n.Zoom_Bodu);
    zapisPole(w, n.Redukce);
    zapisPole(w, n.Redukce_Hodnoty);
    zapisPole(w, n.Zamerovani);
    zapisPole(w, n.Zamerovani_Hodnoty);
    zapisPole(w, n.AZ_Urovne);
    zapisPole(w, n.AZ_Vzdalenost);
    zapisPole(w, n.AZ_Objem);
    zapisPole(w, n.Panely);
    return w.bytes();
}

void zkontrolujNastaveni(Nastaveni_Rec& n, const QString& soubor) {
    const Nastaveni_Rec d = vychoziNastaveni();
    static const char* const mysPole[3] = {"Mys_Funkce[0]", "Mys_Funkce[1]", "Mys_Funkce[2]"};
    // Buttons have four functions, the wheel two.
    const int mysMax[3] = {3, 1, 3};
    for (int i = 0; i < 3; ++i)
        if (n.Mys_Funkce[i] > mysMax[i]) {
            varovani(soubor, mysPole[i], QString::number(n.Mys_Funkce[i]), QString::number(d.Mys_Funkce[i]));
            n.Mys_Funkce[i] = d.Mys_Funkce[i];
        }
    if (n.Typ_Zobrazeni < 1 || n.Typ_Zobrazeni > 5) {
        varovani(soubor, "Typ_Zobrazeni", QString::number(n.Typ_Zobrazeni), QString::number(d.Typ_Zobrazeni));
        n.Typ_Zobrazeni = d.Typ_Zobrazeni;
    }
    if (n.Rozliseni[0] == 0 || n.Rozliseni[1] == 0) {
        varovani(soubor, "Rozliseni", QStringLiteral("%1x%2").arg(n.Rozliseni[0]).arg(n.Rozliseni[1]),
                 QStringLiteral("%1x%2").arg(d.Rozliseni[0]).arg(d.Rozliseni[1]));
        n.Rozliseni = d.Rozliseni;
    }
    // The share of Z splits the view width; 100 % or more leaves no room for C and B.
    if (!std::isfinite(n.Podil_Z) || n.Podil_Z < 0 || n.Podil_Z >= 100) {
        varovani(soubor, "Podil_Z", txt(n.Podil_Z), txt(d.Podil_Z));
        n.Podil_Z = d.Podil_Z;
    }
    // Both zooms are divisors later.
    if (!std::isfinite(n.Vychozi_Zoom) || n.Vychozi_Zoom <= 0) {
        varovani(soubor, "Vychozi_Zoom", txt(n.Vychozi_Zoom), txt(d.Vychozi_Zoom));
        n.Vychozi_Zoom = d.Vychozi_Zoom;
    }
    if (!std::isfinite(n.Zoom_Bodu) || n.Zoom_Bodu <= 0) {
        varovani(soubor, "Zoom_Bodu", txt(n.Zoom_Bodu), txt(d.Zoom_Bodu));
        n.Zoom_Bodu = d.Zoom_Bodu;
    }
    // Speeds, point sizes and thinning values take part in the view's arithmetic: a value
    // that is not a number would leave the view box or the point squares undefined.
    auto konecne = [&](float& v, float def, const QString& pole) {
        if (!std::isfinite(v)) {
            varovani(soubor, pole.toLatin1().constData(), txt(v), txt(def));
            v = def;
        }
    };
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            konecne(n.Mys_Rychlost[i][k], d.Mys_Rychlost[i][k], QStringLiteral("Mys_Rychlost[%1][%2]").arg(i).arg(k));
    for (int i = 0; i < 5; ++i)
        konecne(n.Klavesy_Rychlost[i], d.Klavesy_Rychlost[i], QStringLiteral("Klavesy_Rychlost[%1]").arg(i));
    for (int i = 0; i < 101; ++i)
        konecne(n.Velikost_Bodu[i], d.Velikost_Bodu[i], QStringLiteral("Velikost_Bodu[%1]").arg(i));
    konecne(n.Velikost_Bodu_Pri_Zoomu, d.Velikost_Bodu_Pri_Zoomu, QStringLiteral("Velikost_Bodu_Pri_Zoomu"));
    for (int i = 0; i < 4; ++i)
        konecne(n.Redukce_Hodnoty[i], d.Redukce_Hodnoty[i], QStringLiteral("Redukce_Hodnoty[%1]").arg(i));
    // Amplitude levels index the conversion tables (levels 1 to 100).
    auto uroven = [&](int32_t& v, int32_t def, const char* pole) {
        if (v < 1 || v > 100) {
            varovani(soubor, pole, QString::number(v), QString::number(def));
            v = def;
        }
    };
    uroven(n.Zamerovani_Hodnoty[1], d.Zamerovani_Hodnoty[1], "Zamerovani_Hodnoty[1]");
    uroven(n.AZ_Urovne[0], d.AZ_Urovne[0], "AZ_Urovne[0]");
    uroven(n.AZ_Urovne[1], d.AZ_Urovne[1], "AZ_Urovne[1]");
}

bool CteNastaveni() {
    const QString path = cestaSouboru(kSouborNastaveni);
    const bool ok = ctiSoubor(SouborSlozky::Nastaveni, path, [](BinaryReader& r) { ctiNastaveni(r, Nastaveni); });
    if (ok) zkontrolujNastaveni(Nastaveni, path);
    return ok;
}

namespace {
enum class StavZamku { Volny, Vlastni, Cizi, NelzeZapisovat, NeniZamek, ZbylyZamek };
struct ZamekSlozky {
    int fd = -1;
    QString slozka;
    StavZamku stav = StavZamku::Volny;
    QString hostitel;  // of the instance that holds the folder, as its lock file names it
    qint64 proces = 0;
    int chyba = 0;      // why the folder cannot be written
    QString coJeZamek;  // what stands under the lock file's name instead of a lock
    QString vlastnikZamku;  // the user whose lock, left by an instance that is gone, cannot be removed
};
ZamekSlozky& zamekSlozky() {
    static ZamekSlozky z;
    return z;
}

// A lock file is at most this long: a process number, the program's name and a host name.
constexpr ssize_t kDelkaZamku = 1024;

// The lock file names its holder: "pid\nVidometr\nhost\n".
void prectiDrzitele(int fd, ZamekSlozky& z) {
    char buf[512];
    const ssize_t n = ::pread(fd, buf, sizeof buf, 0);
    const QList<QByteArray> radky = QByteArray(buf, n > 0 ? int(n) : 0).split('\n');
    z.proces = radky.value(0).trimmed().toLongLong();
    z.hostitel = QString::fromUtf8(radky.value(2).trimmed());
}

// What this program writes into its lock file, or a beginning of it (a write cut short by a
// full disk or a crash): a file with anything else is someone's file, not to be emptied.
bool jeObsahZamku(int fd) {
    char buf[kDelkaZamku + 1];
    const ssize_t n = ::pread(fd, buf, sizeof buf, 0);
    if (n < 0 || n > kDelkaZamku) return false;
    const QByteArray b(buf, int(n));
    qsizetype i = 0;
    while (i < b.size() && b[i] >= '0' && b[i] <= '9') ++i;
    const QByteArray zbytek = b.mid(i);
    static const QByteArray znacka("\nVidometr\n");
    if (zbytek.size() <= znacka.size()) return znacka.startsWith(zbytek);
    if (!zbytek.startsWith(znacka)) return false;
    const QByteArray host = zbytek.mid(znacka.size());
    const qsizetype konec = host.indexOf('\n');
    return !host.contains('\0') && (konec < 0 || konec == host.size() - 1);
}

// Why what stands under the lock file's name (not followed) is no lock file; empty for a
// plain file of one name.
QString procNeniZamek(const struct stat& st) {
    if (S_ISLNK(st.st_mode)) return QStringLiteral("je to symbolický odkaz");
    if (S_ISDIR(st.st_mode)) return QStringLiteral("je to složka, ne soubor");
    if (!S_ISREG(st.st_mode)) return QStringLiteral("není to běžný soubor");
    // Another name of the same file may be anyone's file elsewhere.
    if (st.st_nlink != 1) return QStringLiteral("je to jen další jméno (pevný odkaz) jiného souboru");
    return {};
}

bool stejnySoubor(int fd, const QByteArray& cesta) {
    struct stat a {}, b {};
    return ::fstat(fd, &a) == 0 && ::lstat(cesta.constData(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The system's own lock on the file: released by the system when the process ends (on
// every host that shares the folder), so a lock of an instance that is gone never counts.
// Tied to the open file, so another open of it, in this process too, is refused; never
// handed on to a program this one starts (close-on-exec). The folder is shared by users:
// the name is never followed as a link, and a file is taken only when this instance made
// it or it holds what a lock file holds.
StavZamku zamkni(ZamekSlozky& z) {
    // Where this user cannot write, no settings can be stored whoever holds the folder.
    if (::access(QFile::encodeName(z.slozka).constData(), W_OK | X_OK) != 0) {
        z.chyba = errno;
        return StavZamku::NelzeZapisovat;
    }
    const QByteArray cesta = QFile::encodeName(spojCestu(z.slozka, QString::fromLatin1(kZamekSlozky)));
    auto neniZamek = [&](const QString& proc) {
        z.coJeZamek = proc;
        return StavZamku::NeniZamek;
    };
    for (int pokus = 0; pokus < 8; ++pokus) {
        // Made anew only where no name stands (a link that leads nowhere is a name too).
        int fd = ::open(cesta.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        const bool vytvoren = fd >= 0;
        bool jenCteni = false;
        if (!vytvoren) {
            if (errno != EEXIST) {
                z.chyba = errno;
                return StavZamku::NelzeZapisovat;
            }
            struct stat st {};
            if (::lstat(cesta.constData(), &st) != 0) continue;  // removed meanwhile
            const QString proc = procNeniZamek(st);
            if (!proc.isEmpty()) return neniZamek(proc);
            // Not blocking, should it become a pipe meanwhile; its kind is checked again below.
            fd = ::open(cesta.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
                // A lock file another user made: whether its instance still runs tells a lock
                // on the file opened for reading.
                z.chyba = errno;
                jenCteni = true;
                fd = ::open(cesta.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            }
            if (fd < 0) {
                if (errno == ENOENT || errno == ELOOP) continue;  // replaced meanwhile: looked at again
                z.chyba = errno;
                return StavZamku::NelzeZapisovat;
            }
            struct stat otevreny {};
            if (::fstat(fd, &otevreny) != 0 || otevreny.st_dev != st.st_dev || otevreny.st_ino != st.st_ino) {
                ::close(fd);
                continue;
            }
            const QString procOtevreny = procNeniZamek(otevreny);
            if (!procOtevreny.isEmpty()) {
                ::close(fd);
                return neniZamek(procOtevreny);
            }
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int e = errno;
            if (e == EWOULDBLOCK) {
                prectiDrzitele(fd, z);
                ::close(fd);
                return StavZamku::Cizi;
            }
            ::close(fd);
            if (e == EINTR) continue;
            // A file system without locks: no other instance can be told apart.
            return jenCteni ? StavZamku::NelzeZapisovat : StavZamku::Vlastni;
        }
        // Held now, so no instance writes it meanwhile: what it holds tells whether it is a lock.
        if (!vytvoren && !jeObsahZamku(fd)) {
            ::close(fd);
            return neniZamek(QStringLiteral("neobsahuje zámek tohoto programu"));
        }
        if (jenCteni) {
            // Left by an instance that is gone, and not ours to write: made anew. Only the
            // file locked here: another instance may have made the name anew meanwhile.
            if (!stejnySoubor(fd, cesta)) {
                ::close(fd);
                continue;
            }
            const bool odstraneno = ::unlink(cesta.constData()) == 0;
            if (!odstraneno) {
                z.chyba = errno;
                // A folder with the sticky bit lets only the file's owner remove it.
                struct stat st {};
                if ((z.chyba == EPERM || z.chyba == EACCES) && ::fstat(fd, &st) == 0) {
                    z.vlastnikZamku = jmenoUzivatele(st.st_uid);
                    ::close(fd);
                    return StavZamku::ZbylyZamek;
                }
            }
            ::close(fd);
            if (!odstraneno) return StavZamku::NelzeZapisovat;
            continue;
        }
        // Another instance may have made the file anew meanwhile: the lock must be on the
        // file the name shows.
        if (!stejnySoubor(fd, cesta)) {
            ::close(fd);
            continue;
        }
        // Every user who starts the program in this folder can take the lock after this
        // one; the mode of a file this instance did not make stays its owner's.
        if (vytvoren) ::fchmod(fd, 0666);
        const QByteArray obsah = QByteArray::number(qint64(::getpid())) + "\nVidometr\n" +
                                 QSysInfo::machineHostName().toUtf8() + '\n';
        if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, obsah.constData(), size_t(obsah.size()), 0) != obsah.size()) {
            // Held all the same: only the names in messages of other instances are missing.
        }
        z.fd = fd;
        return StavZamku::Vlastni;
    }
    // The name changed under every look: someone keeps replacing it.
    return neniZamek(QStringLiteral("jiný program jej stále nahrazuje"));
}
}  // namespace

namespace {
// Whether `jmeno` is the temporary file of a save of one of the folder's files, of the form
// the save gives it (a user's ".Urovne.dat.1" or ".Vidometr.ini.bak" is none).
bool jeDocasnySouborSlozky(const char* jmeno) {
    for (const char* soubor : {kSouborNastaveni, kSouborUrovne, kSouborLoginApp})
        if (jeDocasneUlozeni(QByteArray(jmeno), QByteArray(soubor))) return true;
    return false;
}

// What saves of the folder's files cut short left behind (a second signal, a power cut):
// removed by the instance that holds the folder, which alone writes them, so no save is in
// flight. Only plain files of this user: a link is removed as a name, never followed, and
// another user's file is left to him.
void odstranZbyleDocasne(const QString& slozka) {
    const int fd = ::open(QFile::encodeName(slozka).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    DIR* d = ::fdopendir(fd);
    if (!d) {
        ::close(fd);
        return;
    }
    while (const dirent* e = ::readdir(d)) {
        if (!jeDocasnySouborSlozky(e->d_name)) continue;
        struct stat st {};
        if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
        ::unlinkat(fd, e->d_name, 0);
    }
    ::closedir(d);
}
}  // namespace

bool zamkniSlozkuProgramu(const QString& folder) {
    ZamekSlozky& z = zamekSlozky();
    if (z.stav == StavZamku::Vlastni && z.slozka == folder) return true;
    uvolniSlozkuProgramu();
    z.slozka = folder;
    z.stav = zamkni(z);
    if (z.stav == StavZamku::Vlastni) odstranZbyleDocasne(folder);
    return z.stav == StavZamku::Vlastni;
}

void uvolniSlozkuProgramu() {
    ZamekSlozky& z = zamekSlozky();
    // The file stays: removing it would let two instances lock two files of one name.
    if (z.fd >= 0) ::close(z.fd);
    z = ZamekSlozky{};
}

bool zapisujeNastaveni() {
    const StavZamku s = zamekSlozky().stav;
    return s == StavZamku::Volny || s == StavZamku::Vlastni;
}

namespace {
// Why this instance does not hold its folder, and what the user can do about it; both
// empty while it holds it.
std::pair<QString, QString> procNeukladani() {
    const ZamekSlozky& z = zamekSlozky();
    const QString slozka = QDir::toNativeSeparators(z.slozka);
    switch (z.stav) {
        case StavZamku::Cizi: {
            QString duvod = QStringLiteral("Ve složce programu %1 už běží jiná instance programu").arg(slozka);
            if (!z.hostitel.isEmpty() && z.proces > 0)
                duvod += QStringLiteral(" (počítač %1, proces %2)").arg(z.hostitel).arg(z.proces);
            return {duvod + QLatin1Char('.'),
                    QStringLiteral("Aby se soubory programu ukládaly, ukončete tu první instanci a tuto spusťte znovu.")};
        }
        case StavZamku::NelzeZapisovat:
            return {QStringLiteral("Do složky programu %1 nelze zapisovat (%2).").arg(slozka, systemErrorText(z.chyba)),
                    QStringLiteral("Aby se soubory programu ukládaly, spusťte program ve složce, do které smíte zapisovat.")};
        case StavZamku::NeniZamek:
            return {QStringLiteral("Zámek složky programu „%1“ nelze použít: %2.")
                        .arg(QDir::toNativeSeparators(spojCestu(z.slozka, QString::fromLatin1(kZamekSlozky))), z.coJeZamek),
                    QStringLiteral("Aby se soubory programu ukládaly, odstraňte jej a program spusťte znovu.")};
        case StavZamku::ZbylyZamek:
            return {QStringLiteral("Zámek složky programu „%1“ zůstal po instanci programu uživatele %2, která už "
                                   "neběží, a složka dovoluje soubor odstranit jen jeho vlastníkovi.")
                        .arg(QDir::toNativeSeparators(spojCestu(z.slozka, QString::fromLatin1(kZamekSlozky))),
                             z.vlastnikZamku),
                    QStringLiteral("Aby se soubory programu ukládaly, ať jej uživatel %1 nebo správce systému "
                                   "odstraní, a program spusťte znovu.")
                        .arg(z.vlastnikZamku)};
        case StavZamku::Volny:
        case StavZamku::Vlastni: break;
    }
    return {};
}
}  // namespace

QString zpravaNeukladani(SouborSlozky co) {
    const auto [duvod, coDelat] = procNeukladani();
    if (duvod.isEmpty()) return {};
    QString co_;
    switch (co) {
        case SouborSlozky::Nastaveni:
            co_ = QStringLiteral("nastavení použije, ale neuloží je (%1)").arg(QString::fromLatin1(kSouborNastaveni));
            break;
        case SouborSlozky::Urovne:
            co_ = QStringLiteral("úrovně použije, ale neuloží je (%1)").arg(QString::fromLatin1(kSouborUrovne));
            break;
        case SouborSlozky::LoginApp:
            co_ = QStringLiteral("hlavičku záznamů použije, ale neuloží ji (%1)").arg(QString::fromLatin1(kSouborLoginApp));
            break;
    }
    return QStringLiteral("Tato instance programu %1. %2 %3").arg(co_, duvod, coDelat);
}

QString zpravaNeukladaniNastaveni(bool priPotvrzeni) {
    if (priPotvrzeni) return zpravaNeukladani(SouborSlozky::Nastaveni);
    const auto [duvod, coDelat] = procNeukladani();
    if (duvod.isEmpty()) return {};
    const QString soubory = QStringLiteral("%1, %2, %3").arg(QString::fromLatin1(kSouborNastaveni),
                                                              QString::fromLatin1(kSouborUrovne),
                                                              QString::fromLatin1(kSouborLoginApp));
    const QString neulozi =
        zamekSlozky().stav == StavZamku::Cizi
            ? QStringLiteral("Tato instance neuloží nastavení programu, úrovně ani hlavičku záznamů (%1), aby "
                             "nepřepsala, co v té první potvrdíte.")
            : QStringLiteral("Tato instance neuloží nastavení programu, úrovně ani hlavičku záznamů (%1).");
    return duvod + QLatin1Char(' ') + neulozi.arg(soubory) + QLatin1Char(' ') + coDelat;
}

bool ZapisujNastaveni(bool smiSePtat) {
    return zapisSouborSlozky(SouborSlozky::Nastaveni, kSouborNastaveni, zapisNastaveni(Nastaveni), smiSePtat);
}

// ---- Levels --------------------------------------------------------------------------

void ctiUrovne(BinaryReader& r, Urovne_Rec& u) {
    r.read(u.Uroven_Kalibrace);
    r.read(u.Zakladni_Vada);
    ctiPole(r, u.dB);
    ctiPole(r, u.Dn);
    ctiPole(r, u.Barva);
}

QByteArray zapisUrovne(const Urovne_Rec& u) {
    BinaryWriter w;
    w.write(u.Uroven_Kalibrace);
    w.write(u.Zakladni_Vada);
    zapisPole(w, u.dB);
    zapisPole(w, u.Dn);
    zapisPole(w, u.Barva);
    return w.bytes();
}

void zkontrolujUrovne(Urovne_Rec& u, const QString& soubor) {
    const std::vector<VadaUrovni> vady = vadyUrovni(u);
    if (vady.empty()) return;
    // Each damaged value takes its built-in one; the whole is said in one message.
    const Urovne_Rec d = vychoziUrovne();
    QStringList texty;
    for (const VadaUrovni& v : vady) {
        QString t = v.popis;
        switch (v.pole) {
            case VadaUrovni::Pole::Kalibrace:
                u.Uroven_Kalibrace = d.Uroven_Kalibrace;
                t += QStringLiteral(", použije se %1").arg(d.Uroven_Kalibrace);
                break;
            case VadaUrovni::Pole::ZakladniVada:
                u.Zakladni_Vada = d.Zakladni_Vada;
                t += QStringLiteral(", použije se %1").arg(textHodnotyUrovni(d.Zakladni_Vada));
                break;
            case VadaUrovni::Pole::DB:
                // Only these levels: the rest of the table is the user's.
                for (int i : v.indexy) u.dB[size_t(i)] = d.dB[size_t(i)];
                t += QStringLiteral(", tyto úrovně dostanou vestavěné hodnoty dB");
                break;
            case VadaUrovni::Pole::Dn: t += QStringLiteral(", tyto hodnoty se vypočtou ze základní náhradní vady"); break;
        }
        texty << t;
    }
    // Dn after the calibration level, the reflector and dB are sound again; a table so
    // steep that the rule gives no number takes the built-in value.
    for (const VadaUrovni& v : vady)
        if (v.pole == VadaUrovni::Pole::Dn)
            for (int i : v.indexy) {
                const float dn = dnUrovne(u.Zakladni_Vada, u.dB[size_t(i)], u.dB[size_t(u.Uroven_Kalibrace - 1)]);
                u.Dn[size_t(i)] = std::isfinite(dn) ? dn : d.Dn[size_t(i)];
            }
    ui().message(MessageKind::Warning, QString(),
                 QStringLiteral("Soubor „%1“: %2.").arg(soubor, texty.join(QStringLiteral("; "))));
}

bool CteUrovneSoubor(const QString& path, Urovne_Rec& u) {
    if (!QFileInfo::exists(path)) return false;
    const FileBytes f(path, kDruhSouboru[int(SouborSlozky::Urovne)]);
    BinaryReader r = f.reader();
    ctiUrovne(r, u);
    zkontrolujUrovne(u, path);
    return true;
}

void ZapisujUrovneSoubor(const QString& path, const Urovne_Rec& u) {
    // Never a file that the readers would refuse or mend.
    const std::vector<VadaUrovni> vady = vadyUrovni(u);
    if (!vady.empty())
        throw FileFormatError(QStringLiteral("Úrovně nelze uložit do souboru „%1“: %2.").arg(path, popisVadUrovni(vady)));
    saveFileAtomically(path, zapisUrovne(u));
}

bool CteUrovne() {
    const QString path = cestaSouboru(kSouborUrovne);
    const bool ok = ctiSoubor(SouborSlozky::Urovne, path, [](BinaryReader& r) { ctiUrovne(r, Urovne); });
    if (ok) zkontrolujUrovne(Urovne, path);
    return ok;
}

bool ZapisujUrovne(const Urovne_Rec& u) {
    // Refused alike in every instance, whether it writes the file or not.
    const std::vector<VadaUrovni> vady = vadyUrovni(u);
    if (!vady.empty())
        throw FileFormatError(QStringLiteral("Úrovně nelze uložit do souboru „%1“: %2.")
                                  .arg(cestaSouboru(kSouborUrovne), popisVadUrovni(vady)));
    return zapisSouborSlozky(SouborSlozky::Urovne, kSouborUrovne, zapisUrovne(u));
}

// ---- Report header -------------------------------------------------------------------

namespace {
// A text is replaced only when its length byte is there; past the end it keeps its value.
void ctiText(BinaryReader& r, QString& s, int maxChars) {
    if (r.atEnd()) return;
    s.clear();
    r.appendFileString(s, CharWidth::Utf16, maxChars);
}
}  // namespace

void ctiLoginApp(BinaryReader& r, Hlavicka_Zaznamu_Rec& h) {
    ctiText(r, h.JE, kLoginJE);
    r.read(h.Blok);
    ctiText(r, h.Jmeno, kLoginJmeno);
    r.read(h.Datum);
    ctiText(r, h.Zkousena_cast, kLoginZkousenaCast);
    ctiText(r, h.UT_Pristroj, kLoginUTPristroj);
    ctiText(r, h.Manipulator, kLoginManipulator);
}

QByteArray zapisLoginApp(const Hlavicka_Zaznamu_Rec& h) {
    BinaryWriter w;
    // The fields hold at most their length in characters; a longer text is cut as the
    // record would cut it, never inside a character. One outside the basic plane takes two
    // code units, so a field's length byte may say up to twice its characters.
    auto text = [&w](const QString& s, int znaku, const char* pole) {
        w.writeFileString(leftCharacters(s, znaku), CharWidth::Utf16, 2 * znaku, QString::fromLatin1(pole));
    };
    text(h.JE, kLoginJE, "JE");
    w.write(h.Blok);
    text(h.Jmeno, kLoginJmeno, "Jmeno");
    w.write(h.Datum);
    text(h.Zkousena_cast, kLoginZkousenaCast, "Zkousena_cast");
    text(h.UT_Pristroj, kLoginUTPristroj, "UT_Pristroj");
    text(h.Manipulator, kLoginManipulator, "Manipulator");
    return w.bytes();
}

bool CteLoginApp() {
    const QString path = cestaSouboru(kSouborLoginApp);
    return ctiSoubor(SouborSlozky::LoginApp, path, [](BinaryReader& r) { ctiLoginApp(r, Hlavicka_Zaznamu); });
}

bool ZapisujLoginApp() {
    return zapisSouborSlozky(SouborSlozky::LoginApp, kSouborLoginApp, zapisLoginApp(Hlavicka_Zaznamu));
}
