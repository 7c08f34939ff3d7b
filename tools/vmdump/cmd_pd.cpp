// vmdump pd FILE: a fixed-width PD or VP file as the editor reads it (the fixed part,
// and the motion part when the file turned out to be a PD file).
// vmdump pvz FILE: every scan of an XML parameter file.
// vmdump takts FILE [--scan N]: a takt file as the rows of the editor's takt table.
// vmdumpMergePd: the PD merge of `vmdump scan FILE --pd PDFILE`.
#include "cmd_pd.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "CtePD2XmlUnit.h"
#include "CtePDUnit.h"
#include "HledejPDUnit.h"
#include "OtevritSouborUnit.h"
#include "SouboryUnit.h"
#include "TypyUnit.h"
#include "binary_io.h"
#include "cp1250.h"
#include "errors.h"
#include "vmdump.h"

namespace {

using PathParts = VmdumpPath;
PathParts split(const QString& path) { return vmdumpPath(path); }

// A fixed-width field as the bytes hold it (NUL bytes included).
template <size_t N>
void chars(Json& j, const char* k, const char (&f)[N]) {
    // The length is given explicitly because a field fills its array to the last byte and need not
    // end with NUL. A four-byte field holding "12" and two NUL bytes gives a text of four
    // characters, where a plain C string would stop after two.
    j.field(k, cp1250::decode(QByteArray(f, int(N))));
}

void dumpPVP1(Json& j, const PVP1Record& r) {
    j.beginObject();
    chars(j, "num_sken", r.num_sken);
    chars(j, "orientace", r.orientace);
    chars(j, "block", r.block);
    chars(j, "space1", r.space1);
    chars(j, "part", r.part);
    chars(j, "radius", r.radius);
    chars(j, "step_length", r.step_length);
    chars(j, "test_year", r.test_year);
    chars(j, "test_month", r.test_month);
    chars(j, "test_day", r.test_day);
    chars(j, "test_hour", r.test_hour);
    chars(j, "test_minute", r.test_minute);
    j.key("names_workshift").beginArray();
    // The length of 10 is written out here, while chars() takes it from the array type. The rows
    // of names_workshift must be at least that long, so a change of the record has to be carried
    // over to this line.
    for (const auto& n : r.names_workshift) j.value(cp1250::decode(QByteArray(n, 10)));
    j.endArray();
    chars(j, "ZERX", r.ZERX);
    chars(j, "num_moving_union_x", r.num_moving_union_x);
    chars(j, "scale_x", r.scale_x);
    chars(j, "size_x", r.size_x);
    chars(j, "ZERY", r.ZERY);
    chars(j, "num_moving_union_y", r.num_moving_union_y);
    chars(j, "scale_y", r.scale_y);
    chars(j, "size_y", r.size_y);
    j.field("num_probe", r.num_probe);
    j.field("num_channels", r.num_channels);
    chars(j, "space2", r.space2);
    chars(j, "thickness", r.thickness);
    // The slots the counts name (the others are not read).
    j.key("probes_parametres").beginArray();
    // The count comes from the record and the array has a fixed size, so both limit the loop. A
    // count of 3 prints slots 0 to 2, zero prints an empty list, and a count above kMaxPD1Probes
    // stops at the end of the array. The num_probe printed above stays as it was read.
    for (int k = 0; k < r.num_probe && k < kMaxPD1Probes; ++k) {
        const probes_parametres_Record& p = r.probes_parametres[k];
        j.beginObject();
        chars(j, "Uhel", p.Uhel);
        chars(j, "xs", p.xs);
        chars(j, "ys", p.ys);
        chars(j, "c", p.c);
        chars(j, "Smer", p.Smer);
        chars(j, "Povrch", p.Povrch);
        chars(j, "Vyrobnicislo", p.Vyrobnicislo);
        chars(j, "Typ", p.Typ);
        j.endObject();
    }
    j.endArray();
    j.key("channels_parametres").beginArray();
    // The same double limit as for the probes, here with the channel count and kMaxPD1Channels.
    for (int k = 0; k < r.num_channels && k < kMaxPD1Channels; ++k) {
        const channels_parametres_Record& c = r.channels_parametres[k];
        j.beginObject();
        chars(j, "Sonda", c.Sonda);
        chars(j, "DAC", c.DAC);
        chars(j, "Gain", c.Gain);
        chars(j, "Uroven", c.Uroven);
        chars(j, "Zac_br", c.Zac_br);
        chars(j, "Delka_br", c.Delka_br);
        chars(j, "Probe_Delay", c.Probe_Delay);
        chars(j, "extra1", c.extra1);
        chars(j, "extra2", c.extra2);
        j.endObject();
    }
    j.endArray();
    j.endObject();
}

void dumpDVP1(Json& j, const DVP1Record& d) {
    j.beginObject();
    j.fieldArray("start_position", d.start_position);
    // The stored number of moves is printed beside the list and does not steer the loop, so a
    // difference between the two shows in the output.
    j.field("N_move_parametres", d.N_move_parametres);
    j.key("move_parametres").beginArray();
    for (const move_parametres_Record& m : d.move_parametres) {
        j.beginObject();
        j.field("zero", m.zero);
        j.field("coordinate_y", m.coordinate_y);
        j.field("coordinate_x", m.coordinate_x);
        j.field("trip_direction", m.trip_direction);
        j.endObject();
    }
    j.endArray();
    j.endObject();
}

// The XML record needs no code page decoding at this point, so its values go straight to the
// writer. Its three lists have no count field and are printed to their full length.
void dumpPVP2(Json& j, const PVP2Record& r) {
    j.beginObject();
    j.field("num_sken", r.num_sken);
    j.field("orientace", r.orientace);
    j.field("note_rep", r.note_rep);
    j.field("remark_scan", r.remark_scan);
    j.field("block", r.block);
    j.field("part", r.part);
    j.field("radius", r.radius);
    j.field("thickness", r.thickness);
    j.field("ZERX", r.ZERX);
    j.field("ZERY", r.ZERY);
    j.field("num_moving_union_x", r.num_moving_union_x);
    j.field("num_moving_union_y", r.num_moving_union_y);
    j.field("vel_moving_union_x", r.vel_moving_union_x);
    j.field("vel_moving_union_y", r.vel_moving_union_y);
    j.field("step_length", r.step_length);
    j.field("name_operator", r.name_operator);
    j.field("test_date_start", r.test_date_start);
    j.field("test_time_start", r.test_time_start);
    j.field("test_date_end", r.test_date_end);
    j.field("test_time_end", r.test_time_end);
    j.key("Start_positin_units").beginArray();
    for (const Start_unit_Rec& u : r.Start_positin_units) {
        j.beginObject();
        j.field("num_moving_union", u.num_moving_union);
        j.field("position", u.position);
        j.field("moving_union", u.moving_union);
        j.field("offset_union", u.offset_union);
        j.endObject();
    }
    j.endArray();
    j.key("Takts_parametres").beginArray();
    for (const Channels_Parametres_Record_2& t : r.Takts_parametres) {
        j.beginObject();
        j.field("ID_Takts", t.ID_Takts);
        j.field("probe_id", t.probe_id);
        j.field("angle", t.angle);
        j.field("offset_x", t.offset_x);
        j.field("offset_y", t.offset_y);
        j.field("material_velocity", t.material_velocity);
        j.field("probe_direction", t.probe_direction);
        j.field("probe_surface", t.probe_surface);
        j.endObject();
    }
    j.endArray();
    j.key("Move_parameters").beginArray();
    for (const Move_parameters_Record_2& m : r.Move_parameters) {
        j.beginObject();
        j.field("ID_Step", m.ID_Step);
        j.field("coordinate_x", m.coordinate_x);
        j.field("coordinate_y", m.coordinate_y);
        j.field("temperature_UT", m.temperature_UT);
        j.field("humidity_UT", m.humidity_UT);
        j.endObject();
    }
    j.endArray();
    j.endObject();
}

// The key is written in both cases, with null for a missing value. A takt without an angle thus
// stays distinct from one whose angle is 0, and the rows all have the same keys.
void optionalReal(Json& j, const char* k, const std::optional<float>& v) {
    j.key(k);
    if (v) j.value(*v);
    else j.null();
}

int cmdPd(const VmdumpArgs& a, Json& j) {
    vmdumpStartup(a.progdir);
    // The editor's open road for a file of kind 1.
    const PathParts p = split(a.positional[0]);
    // The flag is cleared before the parameter reader runs, because it decides below whether the
    // motion part is read. A true left from an earlier file would send a VP file down the PD road.
    Stav_VM.Je_PD = false;
    PVP1_Data.clear();
    DVP1_Data.clear();
    // CteVP1Parametry and CteVP1Pohyby take no arguments and find the file through these fields,
    // so they are set before the first of the two calls.
    SOUB_VP.CeleCesta_VP = p.folder;
    SOUB_VP.CelePripona_VP = p.extension;
    SOUB_VP.CeleJmeno_VP = p.name;
    CteVP1Parametry();
    // The parameters have to be read first, since the flag tested here is their result. A VP file
    // skips the motion reader.
    if (Stav_VM.Je_PD) CteVP1Pohyby();

    j.beginObject();
    j.field("Je_PD", Stav_VM.Je_PD.load());
    j.key("PVP1_Data");
    // at(0) throws std::out_of_range when the reader left no record, where plain indexing would be
    // undefined behaviour.
    dumpPVP1(j, PVP1_Data.at(0));
    // Without a motion record the key is left out altogether, not written as null or as an empty
    // object.
    if (!DVP1_Data.empty()) {
        j.key("DVP1_Data");
        dumpDVP1(j, DVP1_Data[0]);
    }
    vmdumpMessages(j);
    j.endObject();
    return 0;
}

int cmdPvz(const VmdumpArgs& a, Json& j) {
    vmdumpStartup(a.progdir);
    const PathParts p = split(a.positional[0]);
    // All the records of the vector are printed below, so those of an earlier file have to go
    // first.
    PVP2_Data.clear();
    SOUB_VP.CeleCesta_VP = p.folder;
    SOUB_VP.CelePripona_VP = p.extension;
    SOUB_VP.CeleJmeno_VP = p.name;
    CteVP2Xml();

    j.beginObject();
    j.key("PVP2_Data").beginArray();
    for (const PVP2Record& r : PVP2_Data) dumpPVP2(j, r);
    j.endArray();
    vmdumpMessages(j);
    j.endObject();
    return 0;
}

int cmdTakts(const VmdumpArgs& a, Json& j) {
    // True from the start, because toUInt is not called when --scan is absent and the default of 0
    // must pass the check below.
    bool ok = true;
    const QString scanArg = a.option(QStringLiteral("--scan"));
    const uint scan = scanArg.isEmpty() ? 0u : scanArg.toUInt(&ok);
    // The reader takes a 16-bit scan number. "abc" and "-1" fail the conversion, while 70000
    // converts but is over the limit; without this check the cast below would turn it into 4464
    // and ask for another scan.
    if (!ok || scan > 65535) {
        std::fprintf(stderr, "usage: vmdump takts FILE [--scan N]\n");
        return 1;
    }
    vmdumpStartup(a.progdir);
    // The editor's road: the takt test, then the rows.
    const PathParts p = split(a.positional[0]);
    SOUB_VP.CeleCesta_Takty = p.folder;
    SOUB_VP.CelePripona_Takty = p.extension;
    SOUB_VP.CeleJmeno_Takty = p.name;
    // The test reads the names set just above, so it cannot come earlier. It throws before any
    // JSON is begun, which keeps a half-written object out of the output.
    if (!JeSouborTakty()) throw FileFormatError(QStringLiteral("Tento soubor nemá strukturu dat taktů."));
    std::vector<Takty_PVZ_Rec> takty;
    CteTaktyXml(uint16_t(scan), takty);

    j.beginObject();
    j.key("Takty_PVZ").beginArray();
    for (const Takty_PVZ_Rec& r : takty) {
        j.beginObject();
        j.field("TA_ID_SCAN", r.TA_ID_SCAN);
        j.field("TA_ID_TAKT", r.TA_ID_TAKT);
        j.field("TA_ID", r.TA_ID);
        j.field("TA_Sonda", r.TA_Sonda);
        // These four values may be missing in a row and go through optionalReal; the other fields
        // are plain values.
        optionalReal(j, "TA_Uhel", r.TA_Uhel);
        optionalReal(j, "TA_Offset_x", r.TA_Offset_x);
        optionalReal(j, "TA_Offset_y", r.TA_Offset_y);
        optionalReal(j, "TA_Rychlost", r.TA_Rychlost);
        j.field("TA_Smer", r.TA_Smer);
        j.field("TA_Povrch", r.TA_Povrch);
        j.endObject();
    }
    j.endArray();
    vmdumpMessages(j);
    j.endObject();
    return 0;
}

}  // namespace

// The scan file has to be open before this call: the merge works on the current data set, and the
// choice by expected scan uses the number and orientation in SPUB_PROG. The steps are opening,
// kind test, naming the file in SOUB_PD, and the merge for that kind.
void vmdumpMergePd(const QString& path, const QString& scanText) {
    const PathParts p = split(path);
    // A file that cannot be opened is said to be so, not to be of a wrong kind. Opened
    // only: each kind's reader reads it within its kind's size.
    const FileBytes soubor(path, FileKind{}, 0);
    uint16_t kind = 0;
    // ProverPD also reports the kind through its second argument. A refused file is turned away
    // before SOUB_PD is touched, so the previous PD choice stays as it was.
    if (!ProverPD(path, kind))
        throw FileFormatError(QStringLiteral("Soubor „%1“ není soubor parametrů PD.").arg(p.name));
    SOUB_PD.CeleCesta = p.folder;
    SOUB_PD.CelePripona = p.extension;
    SOUB_PD.CeleJmeno = p.name;
    SOUB_PD.PD_Version = kind;
    // A fixed-width file needs no choice of scan, so scanText has no effect on this branch.
    if (kind == 1) {
        NactiPD1();
        return;
    }
    // An XML file holds several scans: the one the PD choice preselects for this scan
    // file (the last scan text equal to the expected one), unless one is named.
    QString text = scanText;
    // A scan named by the caller is passed on without being looked up here. The list of scans is
    // read only when the choice has to be made.
    if (text.isEmpty()) {
        const QString ocekavany = ocekavanySkenPD(SPUB_PROG.CeleSken, SPUB_PROG.CeleOrientace);
        const QStringList texts = pvzScanTexts(nactiSouborXml(path), p.name);
        const int i = vybranySkenPVZ(texts, ocekavany);
        // A negative index means that no scan was chosen. The error is thrown before CeleSken is
        // set and before anything is merged, and it names the expected scan so that the user can
        // pass another one.
        if (i < 0)
            throw FileFormatError(QStringLiteral("Soubor „%1“ neobsahuje sken „%2“ a volba PD by žádný sken nevybrala.")
                                      .arg(p.name, ocekavany));
        // The text is taken from the list of the file's scans, not from the expected text, so the
        // merge searches for a scan text the file really gave.
        text = texts[i];
    }
    // NactiPD2 takes no arguments, so the chosen scan has to stand in SOUB_PD beside the file name
    // before the call.
    SOUB_PD.CeleSken = text;
    NactiPD2();
}

VMDUMP_COMMAND("pd", "pd FILE", cmdPd);
VMDUMP_COMMAND("pvz", "pvz FILE", cmdPvz);
// The scan number is a named option, so the file remains the only positional argument. The merge
// above has no command of its own here; other commands call it through cmd_pd.h.
VMDUMP_COMMAND("takts", "takts FILE [--scan N]", cmdTakts);
