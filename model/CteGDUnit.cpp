#include "CteGDUnit.h"

#include <QFile>
#include <algorithm>

#include "SouboryUnit.h"
#include "binary_io.h"
#include "errors.h"
#include "ole_date.h"
#include "stale_copy.h"
#include "ui_callbacks.h"

std::vector<PGDRecord> PGD_Data;
Promene_Geometrie_Rec Geometrie;

namespace {
constexpr int kPrikazZobrazGeometrii = 34;
constexpr size_t kRovinaMin = 3;  // JePlane + N_Lines
constexpr size_t kCara = 41;      // JeLines + 3 colour + width + 6 coordinates
constexpr size_t kHlavicka = 30;  // three block positions, Version, two dates

void cteBool(BinaryReader& r, bool& b) {
    uint8_t v = b ? 1 : 0;
    if (r.read(v)) b = v != 0;
}

void pocetSeVejde(size_t pocet, size_t velikost, size_t zbyva, const char* co) {
    if (pocet * velikost > zbyva)
        throw FileFormatError(QStringLiteral("Soubor geometrie je poškozený: %1 (%2) se nevejde do zbývajících %3 bajtů souboru.")
                                  .arg(QString::fromUtf8(co))
                                  .arg(pocet)
                                  .arg(zbyva));
}

// The header of a geometry file of `size` bytes from its first `n` bytes, checked.
File_Header_GD_Rec ctiHlavicku(const char* data, size_t n, size_t size) {
    if (size < kHlavicka)
        throw FileFormatError(QStringLiteral("Nejde o soubor geometrie, nebo je poškozený: má jen %1 bajtů, "
                                             "samotná hlavička souboru geometrie má %2 bajtů.")
                                  .arg(size)
                                  .arg(kHlavicka));
    BinaryReader r(data, n);
    File_Header_GD_Rec h;
    r.read(h.offset0);
    r.read(h.offset1);
    r.read(h.offset2);
    r.read(h.Version);
    r.read(h.date_time_zaloz);
    r.read(h.date_time_uloz);
    if (h.offset1 > size)
        throw FileFormatError(QStringLiteral("Nejde o soubor geometrie, nebo je poškozený: pozice bloku 1 (%1) leží za "
                                             "koncem souboru, který má %2 bajtů.")
                                  .arg(h.offset1)
                                  .arg(size));
    if (h.offset1 < kHlavicka)
        throw FileFormatError(QStringLiteral("Nejde o soubor geometrie, nebo je poškozený: pozice bloku 1 (%1) leží uvnitř "
                                             "hlavičky souboru, která má %2 bajtů.")
                                  .arg(h.offset1)
                                  .arg(kHlavicka));
    return h;
}
}  // namespace

void zmenPocetCar(GPlanesRecord& r, size_t n) {
    r.JeLines.resize(n);
    r.Barva.resize(n);
    r.Tloustka.resize(n);
    r.X1.resize(n);
    r.Y1.resize(n);
    r.Z1.resize(n);
    r.X2.resize(n);
    r.Y2.resize(n);
    r.Z2.resize(n);
    r.N_Lines = static_cast<uint16_t>(n);
}

namespace {
// Block 1: the lines and planes, read from the start of `r`; `konec` is the number of the
// file's bytes from the block's start, which the counts must fit in.
void ctiBlok1(BinaryReader& r, size_t konec, Data_Rec& d) {
    d = Data_Rec{};
    const auto zbyva = [&] { return r.pos() < konec ? konec - r.pos() : 0; };
    cteBool(r, d.JsouData);
    if (!d.JsouData) return;
    r.read(d.N_Lines);
    r.read(d.N_Planes);
    // Free lines carry no bytes: only their count is stored.
    d.Lines.resize(d.N_Lines);
    pocetSeVejde(d.N_Planes, kRovinaMin, zbyva(), "počet rovin");
    d.Planes.resize(d.N_Planes);
    for (GPlanesRecord& p : d.Planes) {
        cteBool(r, p.JePlane);
        r.read(p.N_Lines);
        pocetSeVejde(p.N_Lines, kCara, zbyva(), "počet čar roviny");
        const size_t n = p.N_Lines;
        zmenPocetCar(p, n);
        for (size_t i = 0; i < n; ++i) {
            bool je = p.JeLines[i];
            cteBool(r, je);
            p.JeLines[i] = je;
            for (float& c : p.Barva[i]) r.read(c);
            r.read(p.Tloustka[i]);
            r.read(p.X1[i]);
            r.read(p.Y1[i]);
            r.read(p.Z1[i]);
            r.read(p.X2[i]);
            r.read(p.Y2[i]);
            r.read(p.Z2[i]);
        }
    }
}
}  // namespace

PGDRecord cteGDData(const char* data, size_t size) {
    // A file shorter than the header, or one whose block 1 starts inside the header or
    // past the end of the file, is no geometry (random bytes give a position far beyond
    // any file): reading it would give an empty geometry that a save then writes over
    // the file. offset2 only records the length the file was written with and is not
    // followed, so a file that ends early inside its planes still reads as far as it goes.
    PGDRecord g;
    File_Header_GD_Rec& h = g.Offset0;
    h = ctiHlavicku(data, size, size);
    BinaryReader r(data + h.offset1, size - h.offset1);
    ctiBlok1(r, r.size(), g.Offset1);
    return g;
}

QByteArray zapisGDData(const PGDRecord& g, double ulozeno) {
    const Data_Rec& d = g.Offset1;
    // Refuse before writing anything: a count past its list cannot be saved.
    if (d.N_Planes > d.Planes.size())
        throw FileFormatError(QStringLiteral("Geometrii nelze uložit: počet rovin (%1) je větší než počet rovin v paměti (%2).")
                                  .arg(d.N_Planes)
                                  .arg(d.Planes.size()));
    for (size_t k = 0; k < d.N_Planes; ++k) {
        const GPlanesRecord& p = d.Planes[k];
        const size_t n = p.N_Lines;
        if (n > p.JeLines.size() || n > p.Barva.size() || n > p.Tloustka.size() || n > p.X1.size() ||
            n > p.Y1.size() || n > p.Z1.size() || n > p.X2.size() || n > p.Y2.size() || n > p.Z2.size())
            throw FileFormatError(QStringLiteral("Geometrii nelze uložit: rovina %1 má méně čar, než udává její počet (%2).")
                                      .arg(k + 1)
                                      .arg(n));
    }

    BinaryWriter w;
    w.write(uint32_t(0));
    w.seek(12);
    w.write(g.Offset0.Version);
    w.write(g.Offset0.date_time_zaloz);
    w.write(ulozeno);
    w.patchPos(4);

    w.write(uint8_t(d.JsouData ? 1 : 0));
    w.write(d.N_Lines);
    w.write(d.N_Planes);
    for (size_t k = 0; k < d.N_Planes; ++k) {
        const GPlanesRecord& pl = d.Planes[k];
        w.write(uint8_t(pl.JePlane ? 1 : 0));
        w.write(pl.N_Lines);
        for (size_t i = 0; i < pl.N_Lines; ++i) {
            w.write(uint8_t(pl.JeLines[i] ? 1 : 0));
            for (float c : pl.Barva[i]) w.write(c);
            w.write(pl.Tloustka[i]);
            w.write(pl.X1[i]);
            w.write(pl.Y1[i]);
            w.write(pl.Z1[i]);
            w.write(pl.X2[i]);
            w.write(pl.Y2[i]);
            w.write(pl.Z2[i]);
        }
    }

    w.patchPos(8);
    return w.bytes();
}

PGDRecord cteGDSoubor(const QString& path) {
    // The file's length is recorded in 32 bits (offset2): a longer file is none the writer
    // made. The header is judged before the rest is read.
    static const FileKind druh(size_t(UINT32_MAX), kHlavicka, [](const char* hlava, size_t n, size_t velikost) {
                                   ctiHlavicku(hlava, n, velikost);
                                   return size_t(UINT32_MAX);
                               });
    try {
        // The header only, then block 1 from where the header says and as far as its counts
        // go: bytes after it are never read.
        FileBytes fb(path, druh, kHlavicka);
        PGDRecord g;
        g.Offset0 = ctiHlavicku(fb.data(), fb.size(), fb.fileSize());
        const size_t konec1 = readBlockAsFarAsItGoes(fb, g.Offset0.offset1, [&g](BinaryReader& r, size_t zbyva) {
            ctiBlok1(r, zbyva, g.Offset1);
        });
        // offset2 is the length the file was written with: a file without data still holds
        // the counts after its flag, which belong to it though nothing reads them.
        const size_t konec = std::max(konec1, std::min<size_t>(g.Offset0.offset2, fb.fileSize()));
        g.Precteno = stampOfBlocks(path, fb, konec);
        if (konec < fb.fileSize())
            ui().message(MessageKind::Warning, QString(), bytesAfterLastBlockMessage(path, konec, fb.fileSize()));
        return g;
    } catch (const FileFormatError& e) {
        throw FileFormatError(QStringLiteral("Soubor „%1“: %2").arg(path, e.message()));
    }
}

QString cestaGD() {
    return Geometrie.Soubor_Editoru ? spojCestu(SOUB_GD_ED.CeleCesta, SOUB_GD_ED.CeleJmeno)
                                    : spojCestu(SOUB_GD.CeleCesta, SOUB_GD.CeleJmeno);
}

void CteGD() {
    PGDRecord g = cteGDSoubor(cestaGD());
    PGD_Data.clear();
    PGD_Data.push_back(std::move(g));
}

bool ZapisujGD() {
    if (PGD_Data.empty())
        throw RefusedError(QStringLiteral("Není otevřena žádná geometrie k uložení."));
    PGDRecord& g = PGD_Data.front();
    return ulozPrecteny(cestaGD(), zapisGDData(g, ole::now()), g.Precteno);
}

void NactiGD() {
    VM_Rec& vm = aktualniVM();
    if (!vm.Offset8 || !vm.Offset8->Data) return;
    // Read the main window's own file into a local record: the editor may hold its
    // geometry in PGD_Data and its own file choice at the same time.
    const PGDRecord g = cteGDSoubor(spojCestu(SOUB_GD.CeleCesta, SOUB_GD.CeleJmeno));
    const Data_Rec& d = g.Offset1;

    GEO_File_Rec geo;
    geo.Data = true;
    geo.N_Lines = d.N_Lines;
    geo.N_Planes = d.N_Planes;
    geo.Lines.resize(d.N_Lines);
    geo.Planes.resize(d.N_Planes);
    for (size_t k = 0; k < d.N_Planes && k < d.Planes.size(); ++k) geo.Planes[k] = d.Planes[k];
    vm.Offset5 = std::move(geo);

    vm.Offset1.Zobraz_GD = true;
    ui().commandState(kPrikazZobrazGeometrii, true, vm.Offset1.Zobraz_GD);
}

void ZobrazGeometriiClick() {
    VM_Rec& vm = aktualniVM();
    if (!vm.Offset5.Data) return;
    vm.Offset1.Zobraz_GD = !vm.Offset1.Zobraz_GD;
    ui().commandState(kPrikazZobrazGeometrii, true, vm.Offset1.Zobraz_GD);
}

bool JeSouborGD() {
    QFile f(spojCestu(SPUB_OBEC.CeleCesta, SPUB_OBEC.CeleJmeno));
    if (!f.open(QIODevice::ReadOnly)) return false;
    f.close();
    return true;
}

void NulujGD() {
    std::vector<PGDRecord>().swap(PGD_Data);
    Geometrie = Promene_Geometrie_Rec{};
}
