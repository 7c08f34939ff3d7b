/*
 * Converts between scan headers and the editable fields of PoleParametru. The fields are first
 * filled from a VM header or from a MICROPLUS file header; a PD header can then be laid over them,
 * which relies on the channel rows already there for values it lacks. On the way back every number
 * text is read and checked before a new header is built. Decimal numbers are written and read
 * through the same locale settings, so a text made here can be read here.
 */
#include "ParametryOprava.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "PocitejDataUnit.h"
#include "errors.h"
#include "number_format.h"
#include "numeric.h"
#include "parameter_text.h"

namespace parametry {

QLocale cisla() {
    QLocale l;
    l.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return l;
}

QString textCisla(float v) {
    // Shortest float text: a Single shown with 15 digits would show its binary noise.
    char buf[64];
    // The shortest text that reads back as the same float fits the buffer with room to spare. 0.1f
    // gives 0.1, and 1e10f gives 1e+10.
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    QString s = QString::fromLatin1(buf, int(r.ptr - buf));
    // to_chars writes a point whatever the locale, so 2.5 becomes 2,5 where the decimal sign is a
    // comma.
    const QString tecka = cisla().decimalPoint();
    if (tecka != QLatin1String(".")) s.replace(QLatin1Char('.'), tecka);
    return s;
}

QString textDesetin(double v, int desetin) { return num::formatF(v, 0, desetin, cisla()); }

std::optional<double> ctiCislo(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool ok = false;
    const double v = cisla().toDouble(t, &ok);
    if (ok) return v;
    return partext::parseReal(t);
}

// The position in the list is the stored direction code, 0 for "--" up to 4 for "-x", so the order
// must not change.
const QStringList& textySmeru() {
    static const QStringList t = {QStringLiteral("--"), QStringLiteral("+y"), QStringLiteral("-y"),
                                  QStringLiteral("+x"), QStringLiteral("-x")};
    return t;
}

// Surface codes start at 1, so code 1 is the first text here and code 0 has none.
const QStringList& textyPovrchu() {
    static const QStringList t = {QStringLiteral("Rovný"), QStringLiteral("Vnější"), QStringLiteral("Vnitřní")};
    return t;
}

QString textSmeru(uint8_t kod) { return kod < textySmeru().size() ? textySmeru()[kod] : QString(); }

QString textPovrchu(uint8_t kod) {
    return kod >= 1 && kod <= textyPovrchu().size() ? textyPovrchu()[kod - 1] : QString();
}

// A text not in the list becomes 0, the code of "--". A stored code of 7 therefore shows as an
// empty text and is saved back as 0.
uint8_t kodSmeru(const QString& text) {
    const qsizetype i = textySmeru().indexOf(text);
    return i < 0 ? 0 : uint8_t(i);
}

// An unknown or empty text becomes 0, which textPovrchu shows as empty again.
uint8_t kodPovrchu(const QString& text) {
    const qsizetype i = textyPovrchu().indexOf(text);
    return i < 0 ? 0 : uint8_t(i + 1);
}

namespace {

// The probe delay keeps one decimal: shown with "%2.1f" and read back.
float jednaDesetina(float v) {
    // Rounds by way of the text, so the value kept is exactly the one displayed: 12.34 becomes
    // 12.3. A text that cannot be read gives 0.
    const auto d = ctiCislo(textDesetin(v, 1));
    return d ? float(*d) : 0.0f;
}

// View axes: the slow axis as stored (Y when out of range), the fast axis the other one,
// as selecting the slow axis's radio moves the fast axis.
void nastavZobrazeni(PoleParametru& p, uint8_t rychla, uint8_t pomala) {
    // The slow axis decides: slow 1 with fast 1 moves the fast one to 0, and slow 5 is taken as 1.
    const int s = pomala <= 1 ? pomala : 1;
    p.Osy[1].Zobraz = s;
    p.Osy[0].Zobraz = rychla <= 1 && rychla != s ? rychla : 1 - s;
}

// Manipulator axes likewise: equal axes move the fast one to its partner.
void nastavManipulator(PoleParametru& p, uint8_t rychla, uint8_t pomala) {
    // Out of range, the slow axis falls back to 1 and the fast one to 0. If they then meet, as
    // with slow 0 and fast 7, the fast one goes to partnerOsy(0).
    const int s = pomala <= 3 ? pomala : 1;
    int f = rychla <= 3 ? rychla : 0;
    if (f == s) f = partnerOsy(s);
    p.Osy[0].Manipulator = f;
    p.Osy[1].Manipulator = s;
}

// One axis's fields from a header: scale with five decimals, unit, radius, zero, home.
void osa(OsaPole& o, float scale, uint8_t size, float radius, float zer, float coord) {
    o.Meritko = textDesetin(scale, 5);
    o.Jednotka = size != 0 ? 1 : 0;
    o.Radius = textCisla(radius);
    o.Nula = textCisla(zer);
    o.Poloha = textCisla(coord);
}

// Type -1 means that no movement type is chosen. The paths get "0" rather than an empty text,
// which ctiSingle would refuse.
void vynulujDrahy(PoleParametru& p) {
    p.TypPohybu = -1;
    for (auto& d : p.Drahy) d = QStringLiteral("0");
}

}  // namespace

PoleParametru poleZHlavicky(const VM_Header_Rec& h, bool mp1) {
    PoleParametru p;
    p.Elektrarna = h.Name_npp;
    p.CisloSkenu = h.Num_scan;
    p.Orientace = h.Orientation;
    p.Cast = h.Part;
    p.Operator = h.Num_operator_ut;
    p.Smena = h.Name_staff;
    p.Teplota = textDesetin(h.Temperature_UT, 1);
    p.Vlhkost = textDesetin(h.Humidity_UT, 1);
    p.PoznamkyMP = h.Note_MP;
    p.PoznamkyPD = h.Note_PD;
    p.PoznamkyVM = h.Note_VM;

    // The claimed count is held between 0 and the number of stored blocks: 8 claimed channels with
    // 6 blocks give 6 rows, and a negative count gives none.
    const size_t n = std::min<size_t>(size_t(std::max(h.VM_Num_Channels, 0)), h.VM_Channels_Data_Block.size());
    for (size_t i = 0; i < n; ++i) {
        const VM_Channels_data_block_Rec& b = h.VM_Channels_Data_Block[i];
        p.Takty.push_back({int(i + 1), b.Probe_id, b.Angle, b.Material_velocity, jednaDesetina(b.Probe_dilay),
                           b.Digi_freq, b.Offset_X, b.Offset_Y, textSmeru(b.Probe_direction),
                           textPovrchu(b.Probe_surface)});
    }

    osa(p.Osy[0], h.Scale_X, h.Size_X, h.Radius_X, h.ZERX, h.Coordinate_x);
    osa(p.Osy[1], h.Scale_Y, h.Size_Y, h.Radius_Y, h.ZERY, h.Coordinate_y);
    nastavZobrazeni(p, h.Fast_axes_zobraz, h.Slow_axes_zobraz);
    if (mp1) nastavManipulator(p, h.Fast_axes, h.Slow_axes);
    else p.Osy[0].Manipulator = 0, p.Osy[1].Manipulator = 1;
    for (int g = 0; g < 4; ++g) {
        // The table is flat, three entries to an axis: the second axis (g = 1) fills entries 3, 4
        // and 5. hlavickaZPoli reads it back in the same layout.
        p.TabulkaOs[size_t(3 * g)] = QString::number(h.Scaling_factor[size_t(g)]);
        p.TabulkaOs[size_t(3 * g + 1)] = QString::number(h.Enc_circum[size_t(g)]);
        p.TabulkaOs[size_t(3 * g + 2)] = QString::number(h.CPR[size_t(g)]);
    }
    p.DelkaSkenu = textCisla(h.Axial_Raster_Length);
    p.SirkaSkenu = textCisla(h.Circular_scan_Length);
    p.Obousmerne = h.Direct == 0;
    p.Meandr = h.Meandr;
    p.DveOsy = h.Dve_Osy;
    vynulujDrahy(p);
    if (h.Dve_Osy) {
        p.TypPohybu = h.Dve_Osy_Typ == 0 ? 0 : 1;
        // Type 0 fills paths 0 and 1, any other type paths 2 and 3; the pair not used keeps the
        // "0" set just before.
        const size_t a = h.Dve_Osy_Typ == 0 ? 0 : 2;
        p.Drahy[a] = textDesetin(h.Dve_Osy_Draha[0], 0);
        p.Drahy[a + 1] = textDesetin(h.Dve_Osy_Draha[1], 0);
    }
    return p;
}

// Overwrites the fields with those of a freshly read file header. PoznamkyVM and the view axes
// keep their values, and without mp1 so do the manipulator axes and the axis table.
void prevezmiMP(PoleParametru& p, const MP_File_Header_Rec& mp, bool mp1) {
    p.Elektrarna = mp.Name_npp;
    p.CisloSkenu = mp.Num_scan;
    p.Orientace = mp.Orientation;
    p.Cast = mp.Part;
    p.Operator = mp.Num_operator_ut;
    for (auto& s : p.Smena) s.clear();
    p.Teplota.clear();
    p.Vlhkost.clear();
    p.PoznamkyMP = mp.Note;
    p.PoznamkyPD.clear();

    p.Takty.clear();
    const size_t n = std::min<size_t>(size_t(std::max(mp.MP_Num_Channels, 0)), mp.MP_Channels_Data_Block.size());
    for (size_t i = 0; i < n; ++i) {
        const MP_Channels_data_block_Rec& b = mp.MP_Channels_Data_Block[i];
        // The surface is not taken from the MP block; every row starts with code 1, the flat
        // surface.
        p.Takty.push_back({int(i + 1), b.Probe_id, b.Angle, b.Material_velocity, jednaDesetina(b.Probe_dilay),
                           b.Digi_freq, b.Offset_X, b.Offset_Y, textSmeru(b.Probe_direction), textPovrchu(1)});
    }

    for (OsaPole& o : p.Osy) {
        // Neutral values stand in for the axis data not taken from this header: scale 1 in the
        // five-decimal form that osa writes, and zero for the rest.
        o.Meritko = textDesetin(1.0, 5);
        o.Radius = o.Nula = o.Poloha = QStringLiteral("0");
    }
    p.Osy[0].Jednotka = mp.Size_X != 0 ? 1 : 0;
    p.Osy[1].Jednotka = mp.Size_Y != 0 ? 1 : 0;
    p.DelkaSkenu = textCisla(mp.Axial_Raster_Length);
    p.SirkaSkenu = textCisla(mp.Circular_scan_Length);
    if (mp1) {
        p.Osy[0].Manipulator = 0;
        p.Osy[1].Manipulator = 1;
        // Only two axes are filled from this header, so table entries 6 to 11 keep what they held.
        for (size_t g = 0; g < 2; ++g) {
            p.TabulkaOs[3 * g] = QString::number(mp.scaling_factor[g]);
            p.TabulkaOs[3 * g + 1] = QString::number(mp.Enc_circum[g]);
            p.TabulkaOs[3 * g + 2] = QString::number(mp.CPR[g]);
        }
    }
    p.Obousmerne = mp.Direct == 0;
    p.Meandr = true;
    p.DveOsy = false;
    vynulujDrahy(p);
}

// Lays a PD header over fields already filled from the data file. The result is a warning when the
// two channel counts differ, otherwise an empty text; the parameters are taken over either way. mp
// serves only for that comparison.
QString prevezmiPD(PoleParametru& p, const MP_File_Header_Rec& mp, const PD_File_Header_Rec& pd, bool mp1) {
    p.CisloSkenu = pd.Num_scan;
    p.Orientace = pd.Orientation;
    p.Cast = pd.Part;
    p.PoznamkyPD = pd.Note;
    for (size_t i = 0; i < 5; ++i) p.Smena[i] = pd.Name_staff[i];
    // Five names are taken from the PD header, so the sixth field is emptied lest an earlier name
    // stay in it.
    p.Smena[5].clear();
    p.Teplota = textDesetin(pd.Temperature_UT, 1);
    p.Vlhkost = textDesetin(pd.Humidity_UT, 1);

    QString varovani;
    if (mp.MP_Num_Channels > pd.PD_Num_Channels)
        varovani = QStringLiteral(
            "<P align=\"center\"><BR>Z datového souboru MP byla nahrána data pro <B>větší</B> počet taktů než "
            "v připojeném souboru PD.<BR>Parametry budou změněny pro takty uvedené v souboru PD.<BR>Nebude tak "
            "možné zobrazit všechna data.</P>");
    else if (mp.MP_Num_Channels < pd.PD_Num_Channels)
        varovani = QStringLiteral(
            "<P align=\"center\"><BR>Z datového souboru MP byla nahrána data pro <B>menší</B> počet taktů než "
            "v připojeném souboru PD.<BR>Parametry budou změněny pro takty uvedené v souboru PD.<BR>Přidané takty "
            "tak nebudou obsahovat žádná data.</P>");

    // The PD file has no delay (MICROPLUS II) and no frequency: the rows keep theirs.
    std::vector<float> zpozdeni, frekvence;
    // Saved before the rows are cleared below, and matched to the new ones by position.
    for (const RadekTaktu& r : p.Takty) {
        zpozdeni.push_back(r.ProbeDylay);
        frekvence.push_back(r.Digifreq);
    }
    p.Takty.clear();
    const size_t n = std::min<size_t>(size_t(std::max(pd.PD_Num_Channels, 0)), pd.PD_Channels_Data_Block.size());
    for (size_t i = 0; i < n; ++i) {
        const PD_Channels_data_block_Rec& b = pd.PD_Channels_Data_Block[i];
        // A channel beyond the old rows has nothing to keep: with 2 old rows and 3 PD channels,
        // the third gets frequency 0 and, without mp1, delay 0.
        const float stare = i < zpozdeni.size() ? zpozdeni[i] : 0.0f;
        p.Takty.push_back({int(i + 1), b.Probe_id, b.Angle, b.Material_velocity,
                           jednaDesetina(mp1 ? b.Probe_dilay : stare), i < frekvence.size() ? frekvence[i] : 0.0f,
                           b.Offset_X, b.Offset_Y, textSmeru(b.Probe_direction), textPovrchu(b.Probe_surface)});
    }

    osa(p.Osy[0], pd.Scale_X, pd.Size_X, pd.Radius_X, pd.ZERX, pd.Coordinate_x);
    osa(p.Osy[1], pd.Scale_Y, pd.Size_Y, pd.Radius_Y, pd.ZERY, pd.Coordinate_y);
    // Without mp1 the manipulator axes stay as they were.
    if (mp1) nastavManipulator(p, pd.Fast_axes, pd.Slow_axes);
    return varovani;
}

namespace {

const char* const kOsy[2] = {"Měřící osa (Fast)", "Stepová osa (Slow)"};

// It always throws, which is what lets its callers dereference their optional value after the
// test.
[[noreturn]] void spatnePole(const QString& nazev, const QString& text) {
    throw RefusedError(QStringLiteral("Údaj „%1“ není správně vyplněn (číselně): „%2“.\nParametry nebyly změněny.")
                           .arg(nazev, text));
}

// A Single field: a finite number within the Single range.
float ctiSingle(const QString& text, const QString& nazev) {
    // An empty text is refused here, unlike in ctiCele. The range is tested on the double, because
    // converting a value outside the float range is undefined.
    const auto v = ctiCislo(text);
    if (!v || !std::isfinite(*v) || std::fabs(*v) > double(std::numeric_limits<float>::max()))
        spatnePole(nazev, text);
    return float(*v);
}

int32_t ctiCele(const QString& text, const QString& nazev) {
    if (text.trimmed().isEmpty()) return 0;  // an emptied axis-table edit counts as 0
    const auto v = partext::parseInteger(text.trimmed());
    // The parsed value is compared in its own type before it is narrowed: 3000000000 is refused
    // and does not wrap to a negative number.
    if (!v || *v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max())
        spatnePole(nazev, text);
    return int32_t(*v);
}

QString nazevOsy(int a, const char* pole) {
    return QString::fromUtf8(kOsy[a]) + QStringLiteral(" – ") + QString::fromUtf8(pole);
}

}  // namespace

// Builds the new header on a copy of puvodni, which supplies whatever the fields do not cover. A
// number field that cannot be read raises RefusedError naming that field, and the caller then gets
// no header at all.
VM_Header_Rec hlavickaZPoli(const PoleParametru& p, const VM_Header_Rec& puvodni, bool mp1) {
    // Every number first, so that a bad field leaves the header as it was.
    struct Osa {
        float scale, radius, zer, coord;
    } osy[2];
    for (int a = 0; a < 2; ++a) {
        const OsaPole& o = p.Osy[size_t(a)];
        osy[a].scale = ctiSingle(o.Meritko, nazevOsy(a, "Měřítko osy:"));
        osy[a].radius = ctiSingle(o.Radius, nazevOsy(a, "Rádius:"));
        osy[a].zer = ctiSingle(o.Nula, nazevOsy(a, a == 0 ? "ZERX:" : "ZERY:"));
        osy[a].coord = ctiSingle(o.Poloha, nazevOsy(a, "Vých. poloha:"));
    }
    const float delka = ctiSingle(p.DelkaSkenu, QStringLiteral("Délka skenu [mm]:"));
    const float sirka = ctiSingle(p.SirkaSkenu, QStringLiteral("Šířka skenu [mm]:"));
    std::array<int32_t, 12> tabulka{};
    // Without mp1 the table is not read, so a bad text in it does not stop the save, and zeros are
    // stored further down.
    if (mp1) {
        static const char* const kDruh[3] = {"Měřítko:", "Vzdálenost:", "Počet pulzů:"};
        // The message is built from the flat index: k = 7 gives axis 3 (7 / 3 + 1) and the second
        // label (7 % 3 = 1).
        for (size_t k = 0; k < 12; ++k)
            tabulka[k] = ctiCele(p.TabulkaOs[k], QStringLiteral("Osa %1 – %2").arg(k / 3 + 1).arg(QString::fromUtf8(kDruh[k % 3])));
    }
    std::array<float, 2> drahy{};
    // Only 0 counts as the helix; -1, no type chosen, is handled like type 1 and reads paths 2 and
    // 3.
    const bool sroubovice = p.TypPohybu == 0;
    // Paths are checked only when two axes are in use, so leftover text in them does no harm
    // otherwise.
    if (p.DveOsy) {
        static const char* const kDrahy[4] = {"Stoupání šroubovice:", "Délka obvodu:", "Dráha měřící osy:",
                                              "Dráha tripové osy:"};
        const size_t a = sroubovice ? 0 : 2;
        for (size_t i = 0; i < 2; ++i) drahy[i] = ctiSingle(p.Drahy[a + i], QString::fromUtf8(kDrahy[a + i]));
    }

    VM_Header_Rec h = puvodni;  // Note_PD, temperature and humidity stay as they are
    h.Data = true;
    h.Name_npp = p.Elektrarna;
    h.Num_scan = p.CisloSkenu;
    h.Orientation = p.Orientace;
    h.Part = p.Cast;
    h.Num_operator_ut = p.Operator;
    h.Name_staff = p.Smena;
    h.Note_MP = p.PoznamkyMP;
    h.Note_VM = p.PoznamkyVM;

    h.VM_Num_Channels = int32_t(p.Takty.size());
    // The blocks start from default records, so any channel member not set in the loop loses its
    // value from puvodni.
    h.VM_Channels_Data_Block.assign(p.Takty.size(), VM_Channels_data_block_Rec{});
    for (size_t i = 0; i < p.Takty.size(); ++i) {
        const RadekTaktu& r = p.Takty[i];
        VM_Channels_data_block_Rec& b = h.VM_Channels_Data_Block[i];
        b.Probe_id = r.Cislo;
        b.Angle = r.Uhel;
        b.Material_velocity = r.c;
        b.Probe_dilay = r.ProbeDylay;
        b.Digi_freq = r.Digifreq;
        b.Offset_X = r.OffsetX;
        b.Offset_Y = r.OffsetY;
        b.Probe_direction = kodSmeru(r.Smer);
        b.Probe_surface = kodPovrchu(r.Povrch);
    }

    h.ZERX = osy[0].zer;
    h.Radius_X = osy[0].radius;
    h.Size_X = uint8_t(p.Osy[0].Jednotka == 1 ? 1 : 0);
    h.Scale_X = osy[0].scale;
    h.Coordinate_x = osy[0].coord;
    h.ZERY = osy[1].zer;
    h.Radius_Y = osy[1].radius;
    h.Size_Y = uint8_t(p.Osy[1].Jednotka == 1 ? 1 : 0);
    h.Scale_Y = osy[1].scale;
    h.Coordinate_y = osy[1].coord;
    h.Axial_Raster_Length = delka;
    h.Circular_scan_Length = sirka;

    // Cleared in either case, so values copied from puvodni do not remain without mp1.
    h.Scaling_factor = h.Enc_circum = h.CPR = {0, 0, 0, 0};
    if (mp1) {
        for (size_t k = 0; k < 4; ++k) {
            h.Scaling_factor[k] = tabulka[3 * k];
            h.Enc_circum[k] = tabulka[3 * k + 1];
            h.CPR[k] = tabulka[3 * k + 2];
        }
        // Clamped before the cast, since -1 would turn into 255 as uint8_t.
        h.Fast_axes = uint8_t(std::clamp(p.Osy[0].Manipulator, 0, 3));
        h.Slow_axes = uint8_t(std::clamp(p.Osy[1].Manipulator, 0, 3));
    } else {
        h.Fast_axes = 0;
        h.Slow_axes = 1;
    }
    h.Fast_axes_zobraz = uint8_t(p.Osy[0].Zobraz == 1 ? 1 : 0);
    h.Slow_axes_zobraz = uint8_t(p.Osy[1].Zobraz == 1 ? 1 : 0);
    // The direction is held twice with opposite sense, and both must be set together:
    // bidirectional is Scan_bidirect true and Direct 0.
    h.Scan_bidirect = p.Obousmerne;
    h.Direct = p.Obousmerne ? 0 : 1;
    h.Meandr = p.Meandr;
    h.Dve_Osy = p.DveOsy;
    // Reset first, so a scan without two axes does not keep the type and paths of puvodni.
    h.Dve_Osy_Typ = 0;
    h.Dve_Osy_Draha = {0, 0};
    if (p.DveOsy) {
        h.Dve_Osy_Typ = sroubovice ? 0 : 1;
        h.Dve_Osy_Draha = drahy;
    }
    return h;
}

// Computes the start of one axis from the texts as they stand. A field that is empty, unreadable
// or not finite gives no value instead of an exception, unlike the reading in hlavickaZPoli.
std::optional<long long> SpoctiStart(const OsaPole& o) {
    float v[4];
    const QString* t[4] = {&o.Meritko, &o.Radius, &o.Nula, &o.Poloha};
    for (int i = 0; i < 4; ++i) {
        const auto d = ctiCislo(*t[i]);
        if (!d || !std::isfinite(*d)) return std::nullopt;
        v[i] = float(*d);
    }
    // The position, v[3], is passed before the zero, v[2]. Both are floats, so swapping them would
    // compile unnoticed.
    const float s = SpoctiStartOsy(o.Jednotka == 1 ? 1 : 0, v[0], v[1], v[3], v[2]);
    // A result that is not finite has no integer form and must not reach Trunc.
    if (!std::isfinite(s)) return std::nullopt;
    return num::Trunc<int64_t>(s);
}

// Gives the preview's range around the probe offsets. The longer side sets the size in both
// directions, with a margin of 30 on each side in X and 50 in Y; with no rows the default range is
// returned.
RozsahNahledu rozsahNahledu(const std::vector<RadekTaktu>& radky) {
    RozsahNahledu r;
    if (radky.empty()) return r;
    // Signed offsets and the true centre: probes at negative offsets stay in view.
    float x1 = radky[0].OffsetX, x2 = x1, y1 = radky[0].OffsetY, y2 = y1;
    for (const RadekTaktu& t : radky) {
        x1 = std::min(x1, t.OffsetX);
        x2 = std::max(x2, t.OffsetX);
        y1 = std::min(y1, t.OffsetY);
        y2 = std::max(y2, t.OffsetY);
    }
    const float sx = x2 - x1, sy = y2 - y1;
    // Offsets (0, 0) and (40, 10) give sx 40, sy 10 and centre 5, so X runs from -30 to 70 and Y
    // from -65 to 75.
    if (sx > sy) {
        const float c = (y1 + y2) / 2;
        r.MINX = x1 - 30;
        r.MAXX = x2 + 30;
        r.MINY = c - sx / 2 - 50;
        r.MAXY = c + sx / 2 + 50;
    } else {
        // Equal spans come here too: a single probe at (0, 0) gives X from -30 to 30 and Y from
        // -50 to 50, so the range is never empty.
        const float c = (x1 + x2) / 2;
        r.MINX = c - sy / 2 - 30;
        r.MAXX = c + sy / 2 + 30;
        r.MINY = y1 - 50;
        r.MAXY = y2 + 50;
    }
    return r;
}

}  // namespace parametry
