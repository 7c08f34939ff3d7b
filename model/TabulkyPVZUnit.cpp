/*
 * Flattens the scan records of a parameter file into four tables joined by a scan key, and detects
 * whether those tables have been edited since. Filling ends with a mark, which stores the bytes
 * the PVZ writer produces; the later check writes the tables again and compares the two. The row
 * lookups return indices into the tables, so an index list goes stale once rows are inserted or
 * removed.
 */
#include "TabulkyPVZUnit.h"

#include <algorithm>
#include <cmath>

#include <optional>

#include "ZapisujPD2XmlUnit.h"
#include "errors.h"
#include "number_format.h"

TabulkyPVZ PosledniTabulkyPVZ;

namespace {

// Indexed by unit code minus 1, so the order is fixed: code 3 reads index 2, "Dráha A".
const char* const kJednotky[] = {"Sloup", "Portál", "Dráha A", "Dráha B", "T740 A", "T740 B"};
// Here and in kPovrchy the index is the code itself, and entry 0 stands for no choice.
const char* const kSmery[] = {"--", "+y", "-y", "+x", "-x"};
const char* const kPovrchy[] = {"--", "Rovný", "Vnější", "Vnitřní"};

// Divides divisions by divisions per unit: 500 at a scale of 2 gives 250. A zero or non-finite
// scale, or a quotient that is not finite as a float, gives 0, so no infinity or NaN gets into the
// tables.
float naJednotky(float div, float meritko) {
    if (meritko == 0 || !std::isfinite(meritko)) return 0;
    const float v = float(static_cast<long double>(div) / meritko);
    return std::isfinite(v) ? v : 0;
}

}  // namespace

QString nazevJednotky(int kod) { return kod >= 1 && kod <= 6 ? QString::fromUtf8(kJednotky[kod - 1]) : QString(); }

bool jeRotacniJednotka(int kod) { return kod == 2 || kod == 5 || kod == 6; }

// A scale of 4 with code 2 becomes 1 / 4, shown as 0.25 with " st / div".
QString textMeritka(float meritko, int kod) {
    if (kod < 1 || kod > 6 || meritko == 0 || !std::isfinite(meritko)) return QString();
    const double rec = 1.0 / double(meritko);
    return num::formatF(rec, 2, 2, QLocale()) +
           (jeRotacniJednotka(kod) ? QStringLiteral(" st / div") : QStringLiteral(" mm / div"));
}

QString popisSkenuPVZ(const Hlavicka_PVZ_Rec& h) {
    return h.HL_Num_sken + QLatin1Char('.') + h.HL_Orientace + QStringLiteral(" - ") + h.HL_Note_rep;
}

QString textSmeru(int kod) { return kod >= 0 && kod <= 4 ? QString::fromUtf8(kSmery[kod]) : QString(); }
QString textPovrchu(int kod) { return kod >= 0 && kod <= 3 ? QString::fromUtf8(kPovrchy[kod]) : QString(); }

// Reverses textSmeru by exact comparison. Since "--" is also code 0, a caller cannot tell it from
// an unknown text.
int kodSmeru(const QString& text) {
    for (int k = 0; k <= 4; ++k)
        if (text == QString::fromUtf8(kSmery[k])) return k;
    return 0;
}

int kodPovrchu(const QString& text) {
    for (int k = 0; k <= 3; ++k)
        if (text == QString::fromUtf8(kPovrchy[k])) return k;
    return 0;
}

void NaplnTabulkyPVZ(TabulkyPVZ& t, const std::vector<PVP2Record>& skeny) {
    // A further file replaces the tables: its scan keys start at 0 again.
    t.Hlavicky.clear();
    t.Jednotky.clear();
    t.Takty.clear();
    t.Pohyby.clear();
    // Scan keys have 16 bits, so index 65535 is the last usable one; index 65536 would wrap to 0
    // and mix its rows with those of the first scan.
    for (size_t i = 0; i < skeny.size() && i <= 65535; ++i) {
        const PVP2Record& s = skeny[i];
        // A position the reader skipped (no orientation) holds no scan.
        if (s.orientace.isEmpty()) continue;
        // The key is the position in `skeny`, not a running count: when record 1 is skipped, the
        // keys run 0, 2.
        const uint16_t id = uint16_t(i);
        Hlavicka_PVZ_Rec h;
        h.HL_ID_SCAN = id;
        h.HL_Num_sken = s.num_sken;
        h.HL_Orientace = s.orientace;
        h.HL_Note_rep = s.note_rep;
        h.HL_Remark_scan = s.remark_scan;
        h.HL_Block = s.block;
        h.HL_Part = s.part;
        h.HL_Radius = s.radius;
        h.HL_Thickness = s.thickness;
        h.HL_ZERX = s.ZERX;
        h.HL_ZERY = s.ZERY;
        h.HL_Num_moving_union_x = s.num_moving_union_x;
        h.HL_Num_moving_union_y = s.num_moving_union_y;
        h.HL_Vel_moving_union_x = s.vel_moving_union_x;
        h.HL_Vel_moving_union_y = s.vel_moving_union_y;
        h.HL_Step_length = s.step_length;
        h.HL_Name_operator = s.name_operator;
        h.HL_Test_date_start = s.test_date_start;
        h.HL_Test_time_start = s.test_time_start;
        h.HL_Test_date_end = s.test_date_end;
        h.HL_Test_time_end = s.test_time_end;
        t.Hlavicky.push_back(h);

        for (int j = 1; j <= 6; ++j) {
            const Start_unit_Rec& u = s.Start_positin_units[size_t(j - 1)];
            Jednotka_PVZ_Rec r;
            r.SP_ID_SCAN = id;
            r.SP_ID_POSITION = uint16_t(j);
            // The name comes from the code stored in the slot, not from j, so a slot with a code
            // outside 1..6 still gets its row, with an empty name.
            r.SP_Num_moving_union = nazevJednotky(u.num_moving_union);
            r.SP_Moving_union = textMeritka(u.moving_union, u.num_moving_union);
            r.SP_Position_div = u.position;
            r.SP_Position_union = naJednotky(u.position, u.moving_union);
            r.SP_Offset_union_div = u.offset_union;
            // The text above holds only two decimals (a scale of 3 shows as 0.33), so the exact
            // number is kept beside it.
            r.SP_Meritko = u.moving_union;
            t.Jednotky.push_back(r);
        }

        for (size_t k = 0; k < s.Takts_parametres.size() && k <= 65535; ++k) {
            const Channels_Parametres_Record_2& c = s.Takts_parametres[k];
            Takty_PVZ_Rec r;
            r.TA_ID_SCAN = id;
            // The position in the file, from 0, is the sort key of radkyTaktu; the takt's own
            // identifier goes to TA_ID.
            r.TA_ID_TAKT = uint16_t(k);
            r.TA_ID = c.ID_Takts;
            r.TA_Sonda = c.probe_id;
            r.TA_Uhel = c.angle;
            r.TA_Offset_x = c.offset_x;
            r.TA_Offset_y = c.offset_y;
            r.TA_Rychlost = c.material_velocity;
            r.TA_Smer = textSmeru(c.probe_direction);
            r.TA_Povrch = textPovrchu(c.probe_surface);
            t.Takty.push_back(r);
        }

        // Without moves there is no start row either, and front() below needs at least one move.
        if (s.Move_parameters.empty()) continue;
        // Takes the unit with code k from slot k - 1; any other code gets a default record instead
        // of an index outside the array.
        auto jednotka = [&](uint8_t kod) {
            return kod >= 1 && kod <= 6 ? s.Start_positin_units[size_t(kod - 1)] : Start_unit_Rec{};
        };
        const Start_unit_Rec ux = jednotka(s.num_moving_union_x);
        const Start_unit_Rec uy = jednotka(s.num_moving_union_y);
        Pohyb_PVZ_Rec start;
        start.MP_ID_SCAN = id;
        start.MP_ID_MOVING = 0;
        // A first move with file step 0 also shows 1, so only MP_ID_MOVING tells the start row
        // from it.
        start.MP_ID_Step = 1;
        start.MP_Coordinate_x_div = ux.position;
        start.MP_Coordinate_x_union = naJednotky(ux.position, ux.moving_union);
        start.MP_Coordinate_y_div = uy.position;
        start.MP_Coordinate_y_union = naJednotky(uy.position, uy.moving_union);
        // The start row borrows the temperature and humidity of the first move.
        start.MP_Temperature_UT = s.Move_parameters.front().temperature_UT;
        start.MP_Humidity_UT = s.Move_parameters.front().humidity_UT;
        t.Pohyby.push_back(start);
        // The limit is one lower than in the loops above because number 0 belongs to the start
        // row: m = 65534 gives 65535, the last value that fits.
        for (size_t m = 0; m < s.Move_parameters.size() && m < 65535; ++m) {
            const Move_parameters_Record_2& mv = s.Move_parameters[m];
            Pohyb_PVZ_Rec r;
            r.MP_ID_SCAN = id;
            r.MP_ID_MOVING = uint16_t(m + 1);
            r.MP_ID_Step = int32_t(mv.ID_Step) + 1;
            r.MP_Coordinate_x_div = mv.coordinate_x;
            r.MP_Coordinate_x_union = naJednotky(mv.coordinate_x, ux.moving_union);
            r.MP_Coordinate_y_div = mv.coordinate_y;
            r.MP_Coordinate_y_union = naJednotky(mv.coordinate_y, uy.moving_union);
            r.MP_Temperature_UT = mv.temperature_UT;
            r.MP_Humidity_UT = mv.humidity_UT;
            t.Pohyby.push_back(r);
        }
    }
    // Marking must come after the last row is added, or freshly loaded tables would count as
    // changed.
    oznacTabulkyPVZ(t);
}

namespace {
// Turns the writer's refusal into an empty result, so marking and checking work on half-edited
// tables too; exceptions other than ProgramError still pass through.
std::optional<QByteArray> bajtyPVZ(const TabulkyPVZ& t) {
    try {
        return pvzXml(t);
    } catch (const ProgramError&) {
        return std::nullopt;
    }
}
}  // namespace

void oznacTabulkyPVZ(TabulkyPVZ& t) {
    t.oznaceno = true;
    t.bajtyZnacky = bajtyPVZ(t);
}

// Each call on marked tables writes them out in full, so its cost grows with the number of moves.
// If the writer refused them at the mark, the answer stays true until a later mark succeeds.
bool tabulkyPVZZmeneny(const TabulkyPVZ& t) {
    if (!t.oznaceno) return !t.Hlavicky.empty() || !t.Jednotky.empty() || !t.Takty.empty() || !t.Pohyby.empty();
    const std::optional<QByteArray> ted = bajtyPVZ(t);
    // Tables the writer refuses hold work that no save has taken.
    return !ted || !t.bajtyZnacky || *ted != *t.bajtyZnacky;
}

namespace {
// Rows of one scan, ordered by `poradi` (stable: equal keys keep the table's order).
template <typename Rec, typename Sken, typename Poradi>
std::vector<size_t> radky(const std::vector<Rec>& tab, uint16_t sken, Sken Rec::*klic, Poradi Rec::*poradi) {
    std::vector<size_t> r;
    for (size_t i = 0; i < tab.size(); ++i)
        if (tab[i].*klic == sken) r.push_back(i);
    // Sorts the indices and leaves the table untouched, so callers can reach the original rows
    // through them.
    std::stable_sort(r.begin(), r.end(), [&](size_t a, size_t b) { return tab[a].*poradi < tab[b].*poradi; });
    return r;
}
}  // namespace

std::vector<size_t> radkyJednotek(const TabulkyPVZ& t, uint16_t sken) {
    return radky(t.Jednotky, sken, &Jednotka_PVZ_Rec::SP_ID_SCAN, &Jednotka_PVZ_Rec::SP_ID_POSITION);
}

std::vector<size_t> radkyTaktu(const TabulkyPVZ& t, uint16_t sken) {
    // Load order: the merge takes takts by position, so the order of the file is kept
    // (sorting by the number's text would put takt "10" before takt "2").
    return radky(t.Takty, sken, &Takty_PVZ_Rec::TA_ID_SCAN, &Takty_PVZ_Rec::TA_ID_TAKT);
}

// The start row has number 0 and therefore comes first.
std::vector<size_t> radkyPohybu(const TabulkyPVZ& t, uint16_t sken) {
    return radky(t.Pohyby, sken, &Pohyb_PVZ_Rec::MP_ID_SCAN, &Pohyb_PVZ_Rec::MP_ID_MOVING);
}
