// Writes seed corpora for the fuzz targets from the fixture builders:
// <dir>/<target name without _fuzz>/<seed>. Usage: fuzz_seeds DIR
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstdio>

#include "drw_builder.h"
#include "geo_builder.h"
#include "mp1_builder.h"
#include "otp_builder.h"
#include "mp2_builder.h"
#include "pd_builder.h"
#include "pvz_builder.h"
#include "startup_files_builder.h"
#include "sum_builder.h"

namespace {

// Set once in main before the seed groups run; seed builds every path from it.
QString g_dir;

// Writes one seed and reports whether all its bytes were accepted. The result of mkpath is not
// looked at: a folder that could not be made shows as a failed open. An existing seed of the same
// name is truncated, so a second run replaces it.
bool seed(const char* target, const QString& name, const QByteArray& bytes) {
    const QString d = g_dir + QLatin1Char('/') + QLatin1String(target);
    QDir().mkpath(d);
    QFile f(d + QLatin1Char('/') + name);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// ---------------------------------------------------------------- scan files

// The mp1 target's input: num_channels, 8 DAC numbers, 6 point counts, then the stream.
QByteArray mp1Input(const QByteArray& file) {
    // The input is 15 single bytes followed by the stream. The bytes are picked at a fixed place
    // in records of fixed length: 56 bytes each from 806 (k = 1 reads 868) and 53 bytes each from
    // 10005 (e = 5 reads 10274). The file must therefore be at least 10275 bytes long, as at()
    // needs a valid index. The order must stay the one the target reads.
    QByteArray in;
    in.append(file.at(805));
    for (int k = 0; k < 8; ++k) in.append(file.at(806 + 56 * k + 6));
    for (int e = 0; e < 6; ++e) in.append(file.at(10005 + 53 * e + 4));
    in.append(file.mid(fx::mp1::kStreamStart));
    return in;
}

bool scanSeeds() {
    namespace mp1 = fx::mp1;
    namespace mp2 = fx::mp2;
    // Collected with &=, which does not short-circuit: after a failed seed the remaining ones are
    // still written, and the failure is kept for the exit code.
    bool ok = true;

    mp1::Scan plain = mp1::simpleScan(3);
    plain.file_id = "MICROPLUS V5.0";
    plain.channels[1].dac_number = 2;
    plain.dacs.resize(3);
    plain.dacs[2].points = {{10, 3}, {20, 6}};
    // Six lines of one group with two peaks each. The first peak value stays within 0 to 2 and
    // differs between the two peaks: i = 2 gives 2 and 0. Fillers alternate between none and one.
    for (int i = 0; i < 6; ++i) {
        mp1::Line l;
        l.position = uint32_t(i);
        mp1::Group g;
        g.axial = uint32_t(100 + i);
        g.peaks = {{uint8_t(i % 3), uint8_t(1 + i), uint16_t(10 * i)}, {uint8_t((i + 1) % 3), 16, 5}};
        g.fillersBefore = i % 2;
        l.groups.push_back(g);
        plain.lines.push_back(l);
    }
    const std::pair<const char*, mp1::Scan> mp1Scans[] = {
        {"plain", plain},
        {"ffff_axial", mp1::withFFFFAxialWord()},
        {"fillers", mp1::withFillerWords()},
        {"skipped_channels", mp1::withSkippedChannels()},
        {"odd_even", mp1::withOddEvenLines()},
        {"classes", mp1::withAllAmplitudeClasses()},
    };
    // The name in the table becomes the seed's file name. The mp1 target gets the rearranged
    // input, while mpkind gets the first 60 bytes of the file as built; the prefix keeps the mp1
    // and mp2 seeds apart in the shared mpkind folder.
    for (const auto& [name, s] : mp1Scans) {
        const QByteArray file = mp1::build(s);
        ok &= seed("mp1", QString::fromLatin1(name), mp1Input(file));
        ok &= seed("mpkind", QStringLiteral("mp1_") + QString::fromLatin1(name), file.left(60));
    }

    mp2::Scan rich = mp2::simpleScan(3);
    rich.szHeader = QByteArray("\xB5\x2B\x49\x49", 4);
    // Must equal the m_nID of the curve appended below, so that this channel refers to a curve
    // that exists.
    rich.channels->list[1].m_nDACCurvelID = 4;
    mp2::DacCurve d;
    d.m_nID = 4;
    d.points = {{5.0f, 1.0f}, {25.0f, 4.0f}};
    rich.dacs->list.push_back(d);
    // This section and the two after it are given a value first, because their lists are reached
    // through it.
    rich.depthColours = mp2::ColourTable{};
    rich.depthColours->list = {{1.0f, 1, 2, 3}};
    rich.defects = mp2::Defects{};
    rich.defects->list.resize(1);
    rich.markers = mp2::Markers{};
    rich.markers->list.resize(1);
    // Four rasters of three peaks. The channel runs from 1 to 3 and starts one further in each
    // raster: r = 0 gives 1, 2, 3 and r = 1 gives 2, 3, 1.
    for (int r = 0; r < 4; ++r) {
        std::vector<mp2::Peak> raster;
        for (int i = 0; i < 3; ++i) {
            mp2::Peak p;
            p.nChanlD = uint8_t(1 + (r + i) % 3);
            p.bAmp = uint8_t(20 * i + r);
            p.wRange = uint16_t(100 + i);
            p.rRawX = float(i);
            p.rRawY = float(r);
            raster.push_back(p);
        }
        rich.pulseEcho->rasters.push_back(raster);
    }
    const std::pair<const char*, mp2::Scan> mp2Scans[] = {
        {"rich", rich},
        {"long_strings", mp2::withLongStrings()},
        {"unsorted_channels", mp2::withUnsortedChannels()},
        {"out_of_order", mp2::withSectionsOutOfOrder()},
        {"scanner_versions", mp2::withScannerVersions()},
    };
    for (const auto& [name, s] : mp2Scans) {
        const QByteArray file = mp2::build(s);
        ok &= seed("mp2", QString::fromLatin1(name), file);
        ok &= seed("mpkind", QStringLiteral("mp2_") + QString::fromLatin1(name), file.left(60));
    }
    // Only eight bytes, with the mark after four filler bytes: an input much shorter than the
    // 60-byte cuts above.
    ok &= seed("mpkind", QStringLiteral("mark_v994"), QByteArray("xxxx1994"));
    return ok;
}

// ---------------------------------------------------------------- parameter files

bool parameterSeeds() {
    bool ok = true;
    fx::PdFile pd;
    pd.probes.assign(2, fx::PdProbe{});
    pd.probes[1].Uhel = "0";
    pd.channels.assign(3, fx::PdChannel{});
    pd.channels[1].Sonda = "2";
    pd.moves = {fx::PdMove{0, 10, 20, 1}, fx::PdMove{0, 11, 21, 0}};
    ok &= seed("pd", QStringLiteral("pd"), fx::pdFileBytes(pd));
    // Derived from the same record as the seed before, so both kinds carry the same probes,
    // channels and moves as their starting point.
    ok &= seed("pd", QStringLiteral("vp"), fx::pdFileBytes(fx::vpFile(pd)));
    fx::PvzFile x;
    x.taktIdAttribute = QStringLiteral("Id_takt");
    x.scans.resize(2);
    // Only the second scan is changed; the first keeps the builder's defaults, so one file holds
    // both.
    x.scans[1].num_moving_union_x = 2;
    x.scans[1].takts.resize(3);
    ok &= seed("pvz", QStringLiteral("pvz"), fx::pvzFileText(x));
    // A takt file goes to the pvz target too, beside the scan file.
    ok &= seed("pvz", QStringLiteral("takts"), fx::taktFileText(fx::TaktFile{}));
    // The editor's writers take both kinds.
    ok &= seed("parameter_writers", QStringLiteral("pd"), fx::pdFileBytes(pd));
    ok &= seed("parameter_writers", QStringLiteral("vp"), fx::pdFileBytes(fx::vpFile(pd)));
    ok &= seed("parameter_writers", QStringLiteral("pvz"), fx::pvzFileText(x));
    return ok;
}

// ---------------------------------------------------------------- drawing sets, results, geometry

bool dataFileSeeds() {
    bool ok = true;
    fx::drw::File d;
    d.NAME_MP = "MP1234.C";
    d.NAME_PD = "PD1234.C";
    fx::drw::HeaderBlock h;
    h.Num_scan = "1234";
    // Three takts, matched by the three entries of block 8 below; keep the two counts equal.
    h.takts.resize(3);
    h.takts[1].Probe_id = "S2";
    d.block4 = h;
    d.block7 = QByteArray(6, '\x01');
    fx::drw::PulseEcho p;
    // The entries differ on purpose: one with bytes of its own, one all zero, and one with a
    // non-zero count but no bytes.
    p.takts = {{1, 10, QByteArray(4, 'x')}, {0, 0, {}}, {1, 3, {}}};
    p.reverseOrder = true;
    d.block8 = p;
    ok &= seed("drw", QStringLiteral("three_takts"), fx::drw::fileBytes(d));
    // The same record is built again with only this flag changed, so it must be set after the
    // first seed is written.
    d.longStrings = true;
    ok &= seed("drw", QStringLiteral("long_strings"), fx::drw::fileBytes(d));
    ok &= seed("drw", QStringLiteral("header_only"), fx::drw::fileBytes(fx::drw::File{}));

    fx::otp::File o;
    fx::otp::Scan s;
    s.Scan = QStringLiteral("1234.C");
    fx::otp::Takt t;
    t.Stav = 4;
    t.Angle = QStringLiteral("45");
    t.indications.resize(2);
    t.indications[0].Note = QStringLiteral("pozn");
    t.indications[0].Image = 1;
    // A filled takt stands next to a default one, and likewise a filled scan next to a default
    // one.
    s.takts = {t, fx::otp::Takt{}};
    o.scans = {s, fx::otp::Scan{}};
    fx::otp::Image im;
    im.points.resize(3);
    o.images = {im};
    ok &= seed("otp", QStringLiteral("scans_images"), fx::otp::fileBytes(o));
    o.longStrings = true;
    ok &= seed("otp", QStringLiteral("long_strings"), fx::otp::fileBytes(o));
    ok &= seed("otp", QStringLiteral("empty"), fx::otp::fileBytes(fx::otp::File{}));

    fx::geo::File g;
    // Set by hand to the number of lines put into the first plane; change both together.
    g.N_Lines = 2;
    fx::geo::Plane pl;
    pl.lines.resize(2);
    g.planes = {pl, fx::geo::Plane{}};
    ok &= seed("geo", QStringLiteral("two_planes"), fx::geo::fileBytes(g));
    ok &= seed("geo", QStringLiteral("empty"), fx::geo::fileBytes(fx::geo::File{}));
    return ok;
}

// ---------------------------------------------------------------- program folder, levels, noise

bool programFolderSeeds() {
    bool ok = true;
    // One input is read as each of the three start-up files: each whole, and a short one.
    const QByteArray nastaveni = fx::settingsFileBytes(fx::SettingsFile{});
    // Kept in a variable because three seeds use it: whole for startup_files and col, and cut to
    // five bytes as the short one.
    const QByteArray urovne = fx::levelsFileBytes(fx::LevelsFile{});
    ok &= seed("startup_files", QStringLiteral("settings"), nastaveni);
    ok &= seed("startup_files", QStringLiteral("levels"), urovne);
    ok &= seed("startup_files", QStringLiteral("login"), fx::loginFileBytes(fx::LoginFile{}));
    fx::LoginFile dlouhy;
    dlouhy.longLengths = true;
    ok &= seed("startup_files", QStringLiteral("login_long_lengths"), fx::loginFileBytes(dlouhy));
    ok &= seed("startup_files", QStringLiteral("levels_short"), urovne.left(5));

    // Level files past the size check: the sound one, and one at the editor's limits.
    ok &= seed("col", QStringLiteral("levels"), urovne);
    fx::LevelsFile meze;
    // 100 is the highest calibration level the col target accepts in a record that was read; the
    // other values sit at the ends of their ranges, in the first and last entries.
    meze.Uroven_Kalibrace = 100;
    meze.Zakladni_Vada = 20;
    meze.dB[0] = -100;
    meze.dB[99] = 100;
    meze.Dn[99] = 150;
    ok &= seed("col", QStringLiteral("limits"), fx::levelsFileBytes(meze));
    fx::LevelsFile klesa;
    // The only difference from the default file, so whatever the reader makes of this seed comes
    // from this one value.
    klesa.dB[10] = -50;
    ok &= seed("col", QStringLiteral("falling"), fx::levelsFileBytes(klesa));

    fx::sum::Sum n;
    // Each file below must get this many takts, the one with the long name included.
    n.taktCount = 2;
    for (int i = 0; i < 2; ++i) {
        fx::sum::File f;
        f.name = QStringLiteral("SK010%1A.SCN").arg(i + 1);
        f.size = 50000;
        f.steps = 60;
        f.peaks = 120;
        for (int t = 0; t < 2; ++t) {
            fx::sum::Takt k;
            k.probe = QStringLiteral("S%1").arg(t + 1);
            k.angle = 45.0f + 15.0f * float(t);
            k.peaks = k.peaksRead = 60;
            // The second and third numbers each add up to the takt's 60 peaks (20 + 30 + 10), and
            // two such takts give the 120 of the file. Change these figures together.
            k.classes = {{10, 20, 20}, {40, 30, 30}, {80, 10, 10}};
            k.meanProc = 31.0f;
            k.meanDeci = -10.2f;
            k.corrProc = 1.5f;
            f.takts.push_back(k);
        }
        n.files.push_back(f);
    }
    ok &= seed("sum", QStringLiteral("two_files"), fx::sum::build(n));
    fx::sum::File dlouhe;
    dlouhe.name = QString(300, QLatin1Char('x'));  // a name past the one-byte length
    dlouhe.takts.resize(2);
    // Added after two_files was built, so long_name holds the two ordinary files and then this
    // one.
    n.files.push_back(dlouhe);
    ok &= seed("sum", QStringLiteral("long_name"), fx::sum::build(n));
    ok &= seed("sum", QStringLiteral("empty"), fx::sum::build(fx::sum::Sum{}));
    return ok;
}

}  // namespace

// Exits with 1 for a wrong argument count or when any seed could not be written, and with 0
// otherwise. All four groups run even if an earlier one failed.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds DIR\n");
        return 1;
    }
    g_dir = QString::fromLocal8Bit(argv[1]);
    bool ok = true;
    ok &= scanSeeds();
    ok &= parameterSeeds();
    ok &= dataFileSeeds();
    ok &= programFolderSeeds();
    return ok ? 0 : 1;
}
