/*
 * Loads a results file into PVD_Data, writes it back, attaches new scans to it and copies the
 * indications of a chosen scan into the current view. The file is a header with block positions
 * and then the blocks, of which only 2 (scans, takts, indications) and 4 (images) carry data.
 * CteVD must fill PVD_Data before ZapisujVD or NactiVD can run, and NactiVD empties it again when
 * it succeeds. Hodnoceni carries the choices between the calls: which file is meant, whether a
 * scan is new, and its name or index. Positions and counts are checked against the file size
 * before memory is reserved for them.
 */
#include "CteVDUnit.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <limits>

#include "OtevreniVDUnit.h"
#include "SouboryUnit.h"
#include "binary_io.h"
#include "errors.h"
#include "ole_date.h"
#include "restore_guard.h"
#include "ui_callbacks.h"

// Empty or one record: CteVD clears it before adding, and the other functions use front().
std::vector<PVDRecord> PVD_Data;
// JeEditVD selects the file in cestaVD(), NewSken the branch NactiVD takes. NOSken is an index
// from 0 into the scans, ScenName the name of the scan to add or show.
Promene_Hodnoceni_Rec Hodnoceni;

namespace {
constexpr int kPrikazZobrazZamereni = 35;
// Smallest size of each list element in the file (all its strings empty).
constexpr size_t kSkenMin = 5 + 2;          // five strings, NON_Chanel_Work
constexpr size_t kTaktMin = 1 + 4 + 3 + 2;  // Stav, channel, three strings, NON_Indik_Chanel
// 15 float32 values, then an empty Note (1), Image (1) and Data_Image (2): 64 bytes.
constexpr size_t kIndikaceMin = 15 * 4 + 1 + 1 + 2;
constexpr size_t kObrazMin = 4;             // NON_Peak
constexpr size_t kBod = 6 * 4;              // colour and position as float32
// Five positions of 4 bytes make 20, Version 2 and the two dates 16. zapisVDData seeks to the 20
// when it leaves room for the positions.
constexpr size_t kHlavicka = 38;            // five block positions, Version, two dates

// A file shorter than the header, or one whose blocks start inside the header or past
// the end of the file, is no results file (random bytes give positions far beyond any
// file, a geometry file positions inside this header): reading it would give empty
// results that a save then writes over the file.
void hlavickaSedi(const File_Header_VD_Rec& h, size_t size) {
    // offset0 is left out: zapisVDData stores 0 there, which the test for positions inside the
    // header would refuse.
    const uint32_t pozice[] = {h.offset1, h.offset2, h.offset3, h.offset4};
    for (size_t i = 0; i < std::size(pozice); ++i) {
        // A position equal to the size passes: such a block is simply empty.
        if (pozice[i] > size)
            throw FileFormatError(QStringLiteral("Nejde o soubor výsledků zaměřování, nebo je poškozený: pozice bloku %1 (%2) "
                                                 "leží za koncem souboru, který má %3 bajtů.")
                                      .arg(i + 1)
                                      .arg(pozice[i])
                                      .arg(size));
        if (pozice[i] < kHlavicka)
            throw FileFormatError(QStringLiteral("Nejde o soubor výsledků zaměřování, nebo je poškozený: pozice bloku %1 (%2) "
                                                 "leží uvnitř hlavičky souboru, která má %3 bajtů.")
                                      .arg(i + 1)
                                      .arg(pozice[i])
                                      .arg(kHlavicka));
    }
}

// A lower bound only: 1000 takts need at least 1000 * 10 = 10000 bytes, so with 9000 left the
// count is refused before any list grows to it.
void pocetSeVejde(size_t pocet, size_t velikost, size_t zbyva, const char* co) {
    if (pocet * velikost > zbyva)
        throw FileFormatError(QStringLiteral("Soubor výsledků je poškozený: %1 (%2) se nevejde do zbývajících %3 bajtů souboru.")
                                  .arg(QString::fromUtf8(co))
                                  .arg(pocet)
                                  .arg(zbyva));
}

void cteText(BinaryReader& r, QString& s) { r.appendFileString(s, CharWidth::Utf16); }

// When no byte is left, b keeps the value it came with.
void cteBool(BinaryReader& r, bool& b) {
    uint8_t v = b ? 1 : 0;
    if (r.read(v)) b = v != 0;
}

// float64 of memory to the float32 of the file; values beyond its range become infinite.
float naFloat(double v) {
    if (std::isnan(v)) return std::numeric_limits<float>::quiet_NaN();
    if (v > double(std::numeric_limits<float>::max())) return std::numeric_limits<float>::infinity();
    if (v < -double(std::numeric_limits<float>::max())) return -std::numeric_limits<float>::infinity();
    return float(v);
}

void zapisText(BinaryWriter& w, const QString& s, const char* pole) {
    w.writeFileString(s, CharWidth::Utf16, -1, QString::fromUtf8(pole));
}

[[noreturn]] void pocetNesouhlasi(const char* co, size_t pocet, size_t seznam) {
    throw FileFormatError(QStringLiteral("Výsledky nelze uložit: %1 (%2) je větší než počet položek v paměti (%3).")
                              .arg(QString::fromUtf8(co))
                              .arg(pocet)
                              .arg(seznam));
}

// Indications of one takt as the view shows them.
Indik_Chanel_Rec indikaceTaktu(const Chanel_Work_Rec& t) {
    Indik_Chanel_Rec c;
    // The stored count is passed on as it is, while Indik gets only the entries present. For a
    // record read by ctiBlok2 the two agree, because the list is sized from the count.
    c.N_Indik_Chanel = t.NON_Indik_Chanel;
    const size_t n = std::min<size_t>(t.NON_Indik_Chanel, t.Indik_Chanel.size());
    c.Indik.resize(n);
    for (size_t j = 0; j < n; ++j) {
        const Indik_Chanel_VD_Rec& a = t.Indik_Chanel[j];
        Indik_Rec& b = c.Indik[j];
        b.X = a.Ax;
        b.Y = a.Ay;
        b.Z = a.Az;
        b.X1 = a.x1;
        b.X2 = a.x2;
        b.Y1 = a.y1;
        b.Y2 = a.y2;
        b.Z1 = a.z1;
        b.Z2 = a.z2;
        // The number shown is the place in the list counted from 1; it is not taken from the file.
        b.Cislo = QString::number(j + 1);
        b.Note = a.Note;
    }
    return c;
}

// Turns the display on whatever it was before, unlike ZobrazZamereniClick, which flips it. The
// flag is set first because commandState is given its new value.
void zobrazIndikace(VM_Rec& vm) {
    if (!vm.Offset6.Data) return;
    vm.Offset1.Zobraz_VD = true;
    ui().commandState(kPrikazZobrazZamereni, true, vm.Offset1.Zobraz_VD);
}

// Codes outside 1 to 4 give "---"; NactiVD passes 0 on purpose for a takt with no channel data.
const char* smerSondy(uint8_t d) {
    switch (d) {
        case 1: return "+y";
        case 2: return "-y";
        case 3: return "+x";
        case 4: return "-x";
        default: return "---";
    }
}

// The header of a results file of `size` bytes from its first `n` bytes, checked.
File_Header_VD_Rec ctiHlavicku(const char* data, size_t n, size_t size) {
    // n is what lies in memory, size the whole file: cteVDSoubor calls this with only the start
    // loaded, yet the positions must be judged against the full length. A file that is too short
    // is refused here, before its missing fields could be taken for bad positions.
    if (size < kHlavicka)
        throw FileFormatError(QStringLiteral("Nejde o soubor výsledků zaměřování, nebo je poškozený: má jen %1 bajtů, "
                                             "samotná hlavička souboru výsledků má %2 bajtů.")
                                  .arg(size)
                                  .arg(kHlavicka));
    BinaryReader r(data, n);
    File_Header_VD_Rec h;
    // The order of these reads is the layout of the header: five positions, Version, date of
    // creation, date of saving.
    r.read(h.offset0);
    r.read(h.offset1);
    r.read(h.offset2);
    r.read(h.offset3);
    r.read(h.offset4);
    r.read(h.Version);
    r.read(h.date_time_zaloz);
    r.read(h.date_time_uloz);
    hlavickaSedi(h, size);
    return h;
}
}  // namespace

namespace {
// Block 2: the scans with their takts and indications, read from the start of `r`; `konec`
// is the number of the file's bytes from the block's start, which the counts must fit in.
void ctiBlok2(BinaryReader& r, size_t konec, Work_Data_Rec& w) {
    // Starting from an empty record means that a repeated run over the same target leaves nothing
    // of the earlier one behind.
    w = Work_Data_Rec{};
    // Worked out at each call, because the reader moves on between the checks. Past konec it gives
    // 0, where a plain unsigned difference would wrap and let any count through.
    const auto zbyva = [&] { return r.pos() < konec ? konec - r.pos() : 0; };
    r.read(w.NON_Scan);
    // 65535 scans would need at least 65535 * 7 = 458745 bytes; the count is tested before the
    // resize reserves them.
    pocetSeVejde(w.NON_Scan, kSkenMin, zbyva(), "počet skenů");
    w.ListOfScan.resize(w.NON_Scan);
    for (ListOfScan_Rec& s : w.ListOfScan) {
        cteText(r, s.Scan);
        cteText(r, s.NAME_MP);
        cteText(r, s.NAME_VM);
        cteText(r, s.NAME_PD);
        cteText(r, s.NAME_GD);
        r.read(s.NON_Chanel_Work);
        pocetSeVejde(s.NON_Chanel_Work, kTaktMin, zbyva(), "počet taktů skenu");
        s.Chanel_Work.resize(s.NON_Chanel_Work);
        for (Chanel_Work_Rec& t : s.Chanel_Work) {
            r.read(t.Stav);
            r.read(t.channel);
            cteText(r, t.Angle);
            cteText(r, t.probe_direction);
            cteText(r, t.CH_Note);
            r.read(t.NON_Indik_Chanel);
            pocetSeVejde(t.NON_Indik_Chanel, kIndikaceMin, zbyva(), "počet indikací taktu");
            t.Indik_Chanel.resize(t.NON_Indik_Chanel);
            for (Indik_Chanel_VD_Rec& a : t.Indik_Chanel) {
                // This order is the file's order and is repeated in zapisVDData. A value added or
                // moved in one list must be added or moved in the other, and kIndikaceMin follows
                // the number of values.
                for (float* f : {&a.Ax, &a.Ay, &a.Az, &a.Ap, &a.Ad, &a.Dn, &a.dx, &a.dy, &a.dz, &a.x1, &a.x2, &a.y1,
                                 &a.y2, &a.z1, &a.z2})
                    r.read(*f);
                cteText(r, a.Note);
                cteBool(r, a.Image);
                r.read(a.Data_Image);
            }
        }
    }
}

// Block 4: the images and their points, the same way.
void ctiBlok4(BinaryReader& r, size_t konec, Image_Data_Rec& im) {
    // Cleared for the same reason as in ctiBlok2.
    im = Image_Data_Rec{};
    const auto zbyva = [&] { return r.pos() < konec ? konec - r.pos() : 0; };
    r.read(im.NON_Image);
    pocetSeVejde(im.NON_Image, kObrazMin, zbyva(), "počet obrazů");
    im.ListOfImage.resize(im.NON_Image);
    for (ListOfImage_Rec& o : im.ListOfImage) {
        r.read(o.NON_Peak);
        // NON_Peak is a 32-bit count and sizes two lists, so a damaged one would be costly: 100
        // points must find 2400 bytes left.
        pocetSeVejde(o.NON_Peak, kBod, zbyva(), "počet bodů obrazu");
        o.Color.resize(o.NON_Peak);
        o.Position.resize(o.NON_Peak);
        for (uint32_t i = 0; i < o.NON_Peak; ++i) {
            for (int k = 0; k < 3; ++k) {
                // The file holds float32 and memory float64, so each value passes through a float;
                // reading straight into the record would take 8 bytes instead of 4.
                float f = float(o.Color[i][k]);
                r.read(f);
                o.Color[i][k] = f;
            }
            for (int k = 0; k < 3; ++k) {
                float f = float(o.Position[i][k]);
                r.read(f);
                o.Position[i][k] = f;
            }
        }
    }
}

// A block of bytes in memory from `od` on.
BinaryReader blokPameti(const char* data, size_t size, size_t od) {
    // For a block that starts at the end, the reader is empty and no address past the data is
    // formed.
    return od < size ? BinaryReader(data + od, size - od) : BinaryReader(data, 0);
}
}  // namespace

// Parses a file that is wholly in memory. Each block gets its own reader from its position to the
// end of the data, so the order of the blocks does not matter. Precteno is not filled here;
// cteVDSoubor does that for files on disk.
PVDRecord cteVDData(const char* data, size_t size) {
    PVDRecord v;
    File_Header_VD_Rec& h = v.Offset0;
    h = ctiHlavicku(data, size, size);
    // Blocks 1 (history) and 3 (protocols) hold nothing.
    BinaryReader r2 = blokPameti(data, size, h.offset2);
    ctiBlok2(r2, r2.size(), v.Offset2);
    BinaryReader r4 = blokPameti(data, size, h.offset4);
    ctiBlok4(r4, r4.size(), v.Offset4);
    return v;
}

// Lists may be longer than their counts: just the counted entries are written, and only a list
// that is too short is refused. v stays unchanged, so ulozeno goes into the bytes but not into the
// record's own date_time_uloz.
QByteArray zapisVDData(const PVDRecord& v, double ulozeno) {
    const Work_Data_Rec& wd = v.Offset2;
    const Image_Data_Rec& im = v.Offset4;
    // Everything a save could refuse is checked before the first byte.
    if (wd.NON_Scan > wd.ListOfScan.size()) pocetNesouhlasi("počet skenů", wd.NON_Scan, wd.ListOfScan.size());
    for (size_t i = 0; i < wd.NON_Scan; ++i) {
        const ListOfScan_Rec& s = wd.ListOfScan[i];
        if (s.NON_Chanel_Work > s.Chanel_Work.size())
            pocetNesouhlasi("počet taktů skenu", s.NON_Chanel_Work, s.Chanel_Work.size());
        for (size_t j = 0; j < s.NON_Chanel_Work; ++j) {
            const Chanel_Work_Rec& t = s.Chanel_Work[j];
            if (t.NON_Indik_Chanel > t.Indik_Chanel.size())
                pocetNesouhlasi("počet indikací taktu", t.NON_Indik_Chanel, t.Indik_Chanel.size());
        }
    }
    if (im.NON_Image > im.ListOfImage.size()) pocetNesouhlasi("počet obrazů", im.NON_Image, im.ListOfImage.size());
    for (size_t i = 0; i < im.NON_Image; ++i) {
        const ListOfImage_Rec& o = im.ListOfImage[i];
        // A point needs both a colour and a position, so the shorter list decides: with 10 colours
        // and 8 positions, a NON_Peak of 9 is refused.
        const size_t body = std::min(o.Color.size(), o.Position.size());
        if (o.NON_Peak > body) pocetNesouhlasi("počet bodů obrazu", o.NON_Peak, body);
    }

    BinaryWriter w;
    w.write(uint32_t(0));
    // Leaves bytes 4 to 19 for the four block positions, which patchPos fills in once each block's
    // start is known.
    w.seek(20);
    w.write(v.Offset0.Version);
    w.write(v.Offset0.date_time_zaloz);
    w.write(ulozeno);
    // Blocks 1 and 2 start at the same place: the history block is empty.
    w.patchPos(4);
    // Both positions are 38 here, directly behind the header and the lowest value hlavickaSedi
    // accepts.
    w.patchPos(8);

    w.write(wd.NON_Scan);
    for (size_t i = 0; i < wd.NON_Scan; ++i) {
        const ListOfScan_Rec& s = wd.ListOfScan[i];
        zapisText(w, s.Scan, "Scan");
        zapisText(w, s.NAME_MP, "NAME_MP");
        zapisText(w, s.NAME_VM, "NAME_VM");
        zapisText(w, s.NAME_PD, "NAME_PD");
        zapisText(w, s.NAME_GD, "NAME_GD");
        w.write(s.NON_Chanel_Work);
        for (size_t j = 0; j < s.NON_Chanel_Work; ++j) {
            const Chanel_Work_Rec& t = s.Chanel_Work[j];
            w.write(t.Stav);
            w.write(t.channel);
            zapisText(w, t.Angle, "Angle");
            zapisText(w, t.probe_direction, "probe_direction");
            zapisText(w, t.CH_Note, "CH_Note");
            w.write(t.NON_Indik_Chanel);
            for (size_t k = 0; k < t.NON_Indik_Chanel; ++k) {
                const Indik_Chanel_VD_Rec& a = t.Indik_Chanel[k];
                // Must list the values in the same order as the pointers in ctiBlok2.
                for (float f : {a.Ax, a.Ay, a.Az, a.Ap, a.Ad, a.Dn, a.dx, a.dy, a.dz, a.x1, a.x2, a.y1, a.y2, a.z1, a.z2})
                    w.write(f);
                zapisText(w, a.Note, "Note");
                w.write(uint8_t(a.Image ? 1 : 0));
                w.write(a.Data_Image);
            }
        }
    }

    // Blocks 3 and 4 start at the same place: the protocol block is empty.
    w.patchPos(12);
    // The position is known only now, as the length of block 2 depends on its texts and lists.
    w.patchPos(16);

    w.write(im.NON_Image);
    for (size_t i = 0; i < im.NON_Image; ++i) {
        const ListOfImage_Rec& o = im.ListOfImage[i];
        w.write(o.NON_Peak);
        for (uint32_t b = 0; b < o.NON_Peak; ++b) {
            // Three colour values, then three position values, 24 bytes a point as kBod says.
            for (double c : o.Color[b]) w.write(naFloat(c));
            for (double c : o.Position[b]) w.write(naFloat(c));
        }
    }
    return w.bytes();
}

static const FileKind& druhSouboruVD() {
    // The block positions are 32-bit: a file the writer could not describe (over 4 GiB) is
    // none of its. The header is judged before the rest is read: a file of gigabytes with
    // no header of results costs no more than its header.
    static const FileKind druh(size_t(UINT32_MAX), kHlavicka,
                               [](const char* hlava, size_t n, size_t velikost) {
                                   // Called for its exceptions alone; the header it returns is
                                   // dropped and read again in cteVDSoubor.
                                   ctiHlavicku(hlava, n, velikost);
                                   return size_t(UINT32_MAX);
                               });
    return druh;
}

PVDRecord cteVDSoubor(const QString& path) {
    try {
        // The header only, then each block where the header says it begins and as far as
        // its counts go: bytes after the last block are never read.
        FileBytes fb(path, druhSouboruVD(), kHlavicka);
        PVDRecord v;
        // Only the header is loaded at this point, so its positions are compared with fileSize()
        // and not with the bytes held.
        v.Offset0 = ctiHlavicku(fb.data(), fb.size(), fb.fileSize());
        // Gives the position in the file where the block ended, which is needed below to find the
        // end of the results.
        const size_t konec2 = readBlockAsFarAsItGoes(fb, v.Offset0.offset2, [&v](BinaryReader& r, size_t konec) {
            ctiBlok2(r, konec, v.Offset2);
        });
        const size_t konec4 = readBlockAsFarAsItGoes(fb, v.Offset0.offset4, [&v](BinaryReader& r, size_t konec) {
            ctiBlok4(r, konec, v.Offset4);
        });
        // The end of the results is the furthest of the three, so neither block has to be the last
        // one. The stamp then covers the file up to there.
        const size_t konec = std::max({konec2, konec4, kHlavicka});
        v.Precteno = stampOfBlocks(path, fb, konec);
        // Extra bytes do not stop the reading: with results ending at 5000 in a file of 5200 bytes
        // the user gets a warning and the record is still returned.
        if (konec < fb.fileSize())
            ui().message(MessageKind::Warning, QString(), bytesAfterLastBlockMessage(path, konec, fb.fileSize()));
        return v;
    } catch (const FileFormatError& e) {
        throw FileFormatError(QStringLiteral("Soubor „%1“: %2").arg(path, e.message()));
    }
}

// The evaluation window's file while JeEditVD is set, otherwise the main window's. NactiVD does
// not use it, since it works on the main window's file in both cases.
QString cestaVD() {
    return Hodnoceni.JeEditVD ? spojCestu(SOUB_VD_ED.CeleCesta, SOUB_VD_ED.CeleJmeno)
                              : spojCestu(SOUB_VD.CeleCesta, SOUB_VD.CeleJmeno);
}

void obnovIndikaceVD(VM_Rec& vm, const PVDRecord& v, const QString& scen) {
    // The old indications go first, so a scan that is not found leaves the view with none rather
    // than with those of another scan.
    vm.Offset6 = VD_File_Rec{};
    const Work_Data_Rec& wd = v.Offset2;
    const size_t pocet = std::min<size_t>(wd.NON_Scan, wd.ListOfScan.size());
    const ListOfScan_Rec* sken = nullptr;
    // There is no early exit, so among scans of the same name the last one wins. NactiVD searches
    // the same way.
    for (size_t i = 0; i < pocet; ++i)
        if (wd.ListOfScan[i].Scan == scen) sken = &wd.ListOfScan[i];
    // A name that is not in the results: nothing of them is shown.
    if (!sken) return;
    vm.Offset6.Data = true;
    const size_t taktu = std::min<size_t>(sken->NON_Chanel_Work, sken->Chanel_Work.size());
    // Limited by both sides: 6 takts in the results and 4 channels in the view give 4. A negative
    // channel count is taken as 0, as the cast to size_t would make it enormous.
    const size_t n = std::min<size_t>(taktu, size_t(std::max<int32_t>(vm.Offset4.VM_Num_Channels, 0)));
    vm.Offset6.Indik_Chanel.reserve(n);
    for (size_t i = 0; i < n; ++i) vm.Offset6.Indik_Chanel.push_back(indikaceTaktu(sken->Chanel_Work[i]));
}

void CteVD() {
    // Read into a local first: if this throws, PVD_Data still holds the earlier results.
    PVDRecord v = cteVDSoubor(cestaVD());
    PVD_Data.clear();
    PVD_Data.push_back(std::move(v));
}

namespace {
// Writes PVD_Data to `path`; `obnovit`: the shown indications follow the saved results.
void zapisujVDDo(const QString& path, bool obnovit) {
    if (PVD_Data.empty())
        throw RefusedError(QStringLiteral("Nejsou načteny žádné výsledky k uložení."));
    // The bytes are complete before the file is touched, so a refusal by zapisVDData leaves it as
    // it was.
    const QByteArray bajty = zapisVDData(PVD_Data.front(), ole::now());
    saveFileAtomically(path, bajty);
    // Without a new stamp, the next zmenenJinde would compare the file with its state before this
    // save.
    PVD_Data.front().Precteno = fileStamp(path, bajty);
    if (obnovit) obnovIndikaceVD(aktualniVM(), PVD_Data.front(), Hodnoceni.ScenName);
}
}  // namespace

// While the evaluation window's file is being edited, the indications in the current view are left
// alone.
void ZapisujVD() { zapisujVDDo(cestaVD(), !Hodnoceni.JeEditVD); }

// With NewSken set, appends the current scan to the results file and saves it; otherwise shows the
// indications of the scan chosen by NOSken and writes nothing. Either way PVD_Data is emptied at
// the end, so CteVD has to run before the next call. After an exception it is still filled.
void NactiVD() {
    if (PVD_Data.empty())
        throw RefusedError(QStringLiteral("Nejsou načteny žádné výsledky, ke kterým by šlo data připojit."));
    VM_Rec& vm = aktualniVM();
    // v and wd refer into PVD_Data.front(). Assigning a newly read record to v therefore changes
    // what wd shows too, which both branches rely on.
    PVDRecord& v = PVD_Data.front();
    Work_Data_Rec& wd = v.Offset2;
    const int32_t c = std::max<int32_t>(vm.Offset4.VM_Num_Channels, 0);
    const QString cesta = spojCestu(SOUB_VD.CeleCesta, SOUB_VD.CeleJmeno);
    const QString jmenoSouboru = SOUB_VD.CeleJmeno;
    // Another program (or another operator) changed the file since it was read: the
    // attach works on what it holds now, never on the stale copy.
    const bool zmeneno = zmenenJinde(cesta, v.Precteno);

    if (Hodnoceni.NewSken) {
        // The attached scan belongs to the main window's results file, whichever file
        // the evaluation window has open; a refusal or a failed save leaves the results
        // (and the name offered) as they were.
        RestoreOnFailure puvodni(v, Hodnoceni.ScenName);
        QString oznameni;
        if (zmeneno) {
            // Done under the guard above, so a refusal further down also undoes this reload.
            v = cteVDSoubor(cesta);
            // The name offered may be taken in the file as it is now.
            const std::vector<PojmenovanySken> skeny = pojmenovaneSkenyVD(wd);
            const bool obsazeno = std::any_of(skeny.begin(), skeny.end(), [](const PojmenovanySken& s) {
                return s.jmeno == Hodnoceni.ScenName;
            });
            if (obsazeno) {
                // Asks for another name on the basis of the scan number and orientation, judged
                // against the scans just reloaded.
                const NavrhSkenuVD n = navrhSkenuVD(wd, vm.Offset4.Num_scan + QLatin1Char('/') + vm.Offset4.Orientation);
                if (n.limit) {
                    throw RefusedError(QStringLiteral("Soubor výsledků %1 byl mezitím změněn jiným programem a sken „%2“ "
                                                      "v něm už je; další jméno skenu už není volné. Nic nebylo zapsáno.")
                                           .arg(jmenoSouboru, Hodnoceni.ScenName));
                }
                Hodnoceni.ScenName = n.ScenName;
            }
            oznameni = QStringLiteral("Soubor výsledků %1 byl mezitím změněn jiným programem. Sken byl přidán k jeho "
                                      "nynějšímu obsahu jako „%2“.")
                           .arg(jmenoSouboru, Hodnoceni.ScenName);
        }
        // A scan that is not the first brings a separator entry with it. The count in the file has
        // 16 bits, so with 65533 entries there is room for both (65535), with 65534 there is not.
        const size_t pridat = wd.NON_Scan > 0 ? 2 : 1;
        if (size_t(wd.NON_Scan) + pridat > 65535)
            throw RefusedError(QStringLiteral("Do souboru výsledků nelze přidat další sken: je jich v něm už %1.").arg(wd.NON_Scan));
        if (c > 65535)
            throw RefusedError(QStringLiteral("Sken má %1 taktů, soubor výsledků jich u skenu pojme nejvýše 65535.").arg(c));
        // The list must match its count before anything is appended.
        wd.ListOfScan.resize(wd.NON_Scan);
        if (wd.NON_Scan > 0) {
            ListOfScan_Rec oddelovac;
            // The separator is an entry with empty texts and a single empty takt. Because its name
            // is empty, the search in the other branch must not accept an empty name.
            oddelovac.NON_Chanel_Work = 1;
            oddelovac.Chanel_Work.resize(1);
            wd.ListOfScan.push_back(std::move(oddelovac));
        }
        ListOfScan_Rec s;
        s.Scan = Hodnoceni.ScenName;
        s.NAME_MP = vm.Offset0.NAME_MP;
        s.NAME_VM = vm.Offset0.NAME_VM;
        s.NAME_PD = vm.Offset0.NAME_PD;
        s.NAME_GD = vm.Offset0.NAME_GD;
        s.NON_Chanel_Work = uint16_t(c);
        s.Chanel_Work.resize(size_t(c));
        // Null when the view has no Offset8; the loop then marks its takts as having no data.
        const std::vector<Peak_Channels_rec>* takty = vm.Offset8 ? &vm.Offset8->Peak_Channels : nullptr;
        for (int32_t i = 0; i < c; ++i) {
            Chanel_Work_Rec& t = s.Chanel_Work[size_t(i)];
            // The order of the tests matters: pointer, then index, and only then the element
            // itself.
            const bool maData = takty && size_t(i) < takty->size() && (*takty)[size_t(i)].Ma_Data;
            // Stav is 2 for a takt with data and 1 for one without.
            t.Stav = maData ? 2 : 1;
            t.channel = i + 1;
            // A takt beyond the channel data is still written, with angle "0" and direction "---",
            // so the scan keeps all its c takts.
            if (size_t(i) < vm.Offset4.VM_Channels_Data_Block.size()) {
                const VM_Channels_data_block_Rec& b = vm.Offset4.VM_Channels_Data_Block[size_t(i)];
                t.Angle = textUhlu(b.Angle);
                t.probe_direction = QString::fromLatin1(smerSondy(b.Probe_direction));
            } else {
                t.Angle = textUhlu(0);
                t.probe_direction = QString::fromLatin1(smerSondy(0));
            }
        }
        // Copied now because s is moved from on the next line.
        const QString jmeno = s.Scan;
        wd.ListOfScan.push_back(std::move(s));
        // Taken from the list after both additions, so count and list agree when zapisVDData
        // checks them.
        wd.NON_Scan = uint16_t(wd.ListOfScan.size());
        // Saves PVD_Data.front(), which is v, so the scan had to be appended before this call.
        zapisujVDDo(cesta, true);
        // Only after a successful save: until here, any exception puts back the former results and
        // the name.
        puvodni.keep();
        if (!oznameni.isEmpty()) ui().message(MessageKind::Information, QString(), oznameni);
        Hodnoceni.ScenName = jmeno;
        // A scan just attached has no indications yet, so the view gets c empty takts.
        vm.Offset6 = VD_File_Rec{};
        vm.Offset6.Data = true;
        vm.Offset6.Indik_Chanel.resize(size_t(c));
    } else {
        size_t pocet = std::min<size_t>(wd.NON_Scan, wd.ListOfScan.size());
        // Tested before NOSken is used as an index. The message counts from 1, the index from 0.
        if (Hodnoceni.NOSken >= pocet)
            throw RefusedError(QStringLiteral("Zvolený sken %1 v souboru výsledků není.").arg(Hodnoceni.NOSken + 1));
        if (zmeneno) {
            // The scan chosen is looked up by its name in the file as it is now.
            const QString zvoleny = wd.ListOfScan[Hodnoceni.NOSken].Scan;
            // Read into a separate record, so that a refusal below leaves the results in memory as
            // they were.
            PVDRecord nyni = cteVDSoubor(cesta);
            const Work_Data_Rec& nw = nyni.Offset2;
            pocet = std::min<size_t>(nw.NON_Scan, nw.ListOfScan.size());
            // The value pocet stands for "not found", being one past the last valid index.
            size_t nalezen = pocet;
            for (size_t i = 0; i < pocet; ++i)
                if (nw.ListOfScan[i].Scan == zvoleny) nalezen = i;
            // An empty name is refused even if it was found, since it would match a separator.
            if (zvoleny.isEmpty() || nalezen == pocet)
                throw RefusedError(QStringLiteral("Soubor výsledků %1 byl mezitím změněn jiným programem a sken „%2“ "
                                                  "v něm už není.")
                                       .arg(jmenoSouboru, zvoleny));
            v = std::move(nyni);
            // The scan may have moved: if it was at index 4 and two entries were added before it,
            // it is now at 6.
            Hodnoceni.NOSken = uint16_t(nalezen);
        }
        // Bound only after v may have been replaced; taken earlier, it would refer to a list that
        // no longer exists.
        const ListOfScan_Rec& s = wd.ListOfScan[Hodnoceni.NOSken];
        Hodnoceni.ScenName = s.Scan;
        const size_t t = std::min<size_t>(s.NON_Chanel_Work, s.Chanel_Work.size());
        // The view shows the smaller of the two counts: with t = 6 and c = 4 it shows 4 takts,
        // with t = 3 and c = 4 it shows 3, each time with a message.
        size_t n = t;
        if (t < size_t(c)) {
            ui().message(MessageKind::Information, QString(),
                         QStringLiteral("V souboru MP je větší počet taktů než v souboru VD.Informace o výsledcích budou "
                                        "zobrazeny jen pro takty uvedené v souboru VD."));
        } else if (t > size_t(c)) {
            ui().message(MessageKind::Information, QString(),
                         QStringLiteral("V souboru MP je menší počet taktů než v souboru VD.Informace o výsledcích budou "
                                        "zobrazeny jen pro takty uvedené v souboru MP."));
            n = size_t(c);
        }
        vm.Offset6 = VD_File_Rec{};
        vm.Offset6.Data = true;
        vm.Offset6.Indik_Chanel.reserve(n);
        for (size_t i = 0; i < n; ++i) vm.Offset6.Indik_Chanel.push_back(indikaceTaktu(s.Chanel_Work[i]));
    }

    zobrazIndikace(vm);
    // Ends the life of everything v and wd refer to, so it must stay the last step.
    PVD_Data.clear();
}

void ZobrazZamereniClick() {
    VM_Rec& vm = aktualniVM();
    if (!vm.Offset6.Data) return;
    vm.Offset1.Zobraz_VD = !vm.Offset1.Zobraz_VD;
    ui().commandState(kPrikazZobrazZamereni, true, vm.Offset1.Zobraz_VD);
}

// Gives the shortest text of up to 15 significant digits, with a decimal comma whatever the
// locale. The float is widened without rounding, so its own inexactness can show: 0.1f gives
// "0,100000001490116".
QString textUhlu(float angle) {
    const double v = angle;
    if (std::isnan(v)) return QStringLiteral("NAN");
    if (std::isinf(v)) return v > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Negative zero ends here too and loses its sign. Further down, zero would fall under the 1e-5
    // limit and get an exponent.
    if (v == 0) return QStringLiteral("0");
    // 15 significant digits: "[-]d.dddddddddddddde[+-]X..."
    // printf's "%.14e" without the C library, whose locale could put a comma in.
    char buf[64];
    // One byte of the buffer is held back because to_chars writes no terminator, and the loops
    // below stop at one.
    const auto r = std::to_chars(buf, buf + sizeof buf - 1, v, std::chars_format::scientific, 14);
    *r.ptr = '\0';
    const char* p = buf;
    QString znam;
    if (*p == '-') {
        znam = QStringLiteral("-");
        ++p;
    }
    QString cislice;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') cislice.append(QLatin1Char(*p));
    // atoi takes the sign and the leading zero of the exponent, so "e-02" gives -2. The zeros at
    // the end of the digits are then cut, but one digit always stays.
    const int exp = *p == 'e' ? std::atoi(p + 1) : 0;
    while (cislice.size() > 1 && cislice.endsWith(QLatin1Char('0'))) cislice.chop(1);

    // Very large and very small values keep an exponent: 2 to the 60th gives
    // "1,15292150460685E18".
    if (exp >= 15 || std::fabs(v) < 1e-5) {
        QString s = znam + cislice.left(1);
        if (cislice.size() > 1) s += QLatin1Char(',') + cislice.mid(1);
        return s + QLatin1Char('E') + QString::number(exp);
    }
    // 0.03125 has the digits 3125 and exponent -2, so one zero goes in after the comma: "0,03125".
    if (exp < 0) return znam + QStringLiteral("0,") + QString(-exp - 1, QLatin1Char('0')) + cislice;
    // -12.5 has the digits 125 and exponent 1: "12" before the comma, "5" behind it. For 300 only
    // the digit 3 is left after the cut, and the loop below pads it to three places.
    QString cela = cislice.left(exp + 1);
    while (cela.size() < exp + 1) cela.append(QLatin1Char('0'));
    const QString zlomek = cislice.mid(exp + 1);
    return znam + cela + (zlomek.isEmpty() ? QString() : QLatin1Char(',') + zlomek);
}

// Swapping with an empty vector also releases its memory, which clear() would keep. Hodnoceni goes
// back to its defaults, so the chosen file, scan and name are forgotten together with the results.
void NulujVD() {
    std::vector<PVDRecord>().swap(PVD_Data);
    Hodnoceni = Promene_Hodnoceni_Rec{};
}
