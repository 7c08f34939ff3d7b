#include "CteVMSouborUnit.h"

#include <QFile>
#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "JeSouborMP.h"
#include "SouboryUnit.h"
#include "binary_io.h"
#include "errors.h"

namespace {
// Smallest takt entry of block 4: an empty Probe_id, six floats, two bytes.
constexpr size_t kTaktMin = 1 + 6 * 4 + 2;

[[noreturn]] void poskozeny(const QString& co) {
    throw FileFormatError(QStringLiteral("Soubor pro vidometr je poškozený: %1").arg(co));
}

// A text field: replaced by what the file holds, kept when the file has ended.
void cteText(BinaryReader& r, QString& s) {
    if (r.atEnd()) return;
    s.clear();
    r.appendFileString(s, CharWidth::Ansi1250);
}

void cteBool(BinaryReader& r, bool& b) {
    uint8_t v = b ? 1 : 0;
    if (r.read(v)) b = v != 0;
}

void cteHlavicku(BinaryReader& r, VM_File_Header_Rec& h) {
    h.Data = true;
    r.read(h.Version);
    r.read(h.Date_time);
    h.Type_File = 2;
    cteText(r, h.NAME_MP);
    cteText(r, h.NAME_PD);
    cteText(r, h.NAME_GD);
    cteText(r, h.NAME_VD);
    r.read(h.Offset4);
    r.read(h.Offset7);
    r.read(h.Offset8);
}

// What makes a file a drawing set at all, as far as its bytes can tell (it has no mark of
// its own): the whole header, and each block the header names starting after the header and
// inside the file. Random bytes or an empty file give positions far off or a header that
// runs out; reading them would show a data set of nothing.
void proverHlavicku(const BinaryReader& r, const VM_File_Header_Rec& h) {
    const QString nejde = QStringLiteral("Nejde o soubor pro vidometr, nebo je poškozený: ");
    if (r.size() == 0) throw FileFormatError(nejde + QStringLiteral("soubor je prázdný (0 bajtů)."));
    // The mark of a MICROPLUS II scan opens its file (the first four bytes); a drawing set
    // starts with its small version number there.
    if (druhSouboruMP(r.data(), std::min<size_t>(r.size(), 4)) == 2)
        throw FileFormatError(QStringLiteral("Nejde o soubor pro vidometr, ale o záznam MICROPLUS II; otevřete jej "
                                             "jako soubor dat s příponou .scn."));
    if (r.hitEnd())
        throw FileFormatError(nejde + QStringLiteral("soubor má jen %1 bajtů a celá hlavička souboru pro vidometr "
                                                     "se do něj nevejde.")
                                          .arg(r.size()));
    const size_t hlavicka = r.pos();
    const struct {
        int blok;
        uint32_t pozice;
        bool muzeBytPrazdny;  // block 7 is never read: an empty one may end the file
    } bloky[] = {{4, h.Offset4, false}, {7, h.Offset7, true}, {8, h.Offset8, false}};
    for (const auto& b : bloky) {
        if (b.pozice == 0) continue;
        if (b.pozice < hlavicka)
            throw FileFormatError(nejde + QStringLiteral("pozice bloku %1 (%2) leží uvnitř hlavičky souboru, která má "
                                                         "%3 bajtů.")
                                              .arg(b.blok)
                                              .arg(b.pozice)
                                              .arg(hlavicka));
        if (b.pozice > r.size() || (b.pozice == r.size() && !b.muzeBytPrazdny))
            throw FileFormatError(nejde + QStringLiteral("pozice bloku %1 (%2) leží za koncem souboru, který má "
                                                         "%3 bajtů.")
                                              .arg(b.blok)
                                              .arg(b.pozice)
                                              .arg(r.size()));
    }
}

void cteBlok4(BinaryReader& r, uint32_t pozice, VM_Header_Rec& b) {
    r.seek(pozice);
    b.Data = true;
    for (QString* s : {&b.Name_npp, &b.Num_scan, &b.Orientation, &b.Part, &b.Num_operator_ut, &b.Note_MP, &b.Note_VM})
        cteText(r, *s);
    for (QString& s : b.Name_staff) cteText(r, s);
    r.read(b.Temperature_UT);
    r.read(b.Humidity_UT);
    r.read(b.VM_Num_Channels);
    if (b.VM_Num_Channels < 0) poskozeny(QStringLiteral("záporný počet taktů (%1).").arg(b.VM_Num_Channels));
    if (size_t(b.VM_Num_Channels) * kTaktMin > r.remaining())
        poskozeny(QStringLiteral("počet taktů (%1) se nevejde do zbývajících %2 bajtů souboru.")
                      .arg(b.VM_Num_Channels)
                      .arg(r.remaining()));
    b.VM_Channels_Data_Block.resize(size_t(b.VM_Num_Channels));
    for (VM_Channels_data_block_Rec& t : b.VM_Channels_Data_Block) {
        cteText(r, t.Probe_id);
        r.read(t.Angle);
        r.read(t.Material_velocity);
        r.read(t.Probe_dilay);
        r.read(t.Digi_freq);
        r.read(t.Offset_X);
        r.read(t.Offset_Y);
        r.read(t.Probe_direction);
        r.read(t.Probe_surface);
    }
    r.read(b.ZERX);
    r.read(b.Radius_X);
    r.read(b.Size_X);
    r.read(b.Scale_X);
    r.read(b.Coordinate_x);
    r.read(b.ZERY);
    r.read(b.Radius_Y);
    r.read(b.Size_Y);
    r.read(b.Scale_Y);
    r.read(b.Coordinate_y);
    r.read(b.Axial_Raster_Length);
    r.read(b.Circular_scan_Length);
    for (int32_t& v : b.Scaling_factor) r.read(v);
    for (int32_t& v : b.Enc_circum) r.read(v);
    for (int32_t& v : b.CPR) r.read(v);
    r.read(b.Fast_axes);
    r.read(b.Slow_axes);
    r.read(b.Fast_axes_zobraz);
    r.read(b.Slow_axes_zobraz);
    cteBool(r, b.Scan_bidirect);
    r.read(b.Direct);
    cteBool(r, b.Meandr);
    cteBool(r, b.Dve_Osy);
    r.read(b.Dve_Osy_Typ);
    for (float& v : b.Dve_Osy_Draha) r.read(v);
}

// Block 8 for n takts. With `pe` null only checks that the file can hold it.
void cteBlok8(BinaryReader& r, const VM_File_Header_Rec& h, size_t n, Pulse_Echo_Data_Rec* pe) {
    // Block 7 (the A-scans) is not read.
    if (h.Offset7 != 0) r.seek(h.Offset7);
    if (h.Offset8 == 0) return;
    r.seek(h.Offset8);
    Pulse_Echo_Data_Rec prazdny;
    Pulse_Echo_Data_Rec& p = pe ? *pe : prazdny;
    float sx = p.Scan_start_x, sy = p.Scan_start_y;
    uint32_t suma = p.Suma_Indication;
    r.read(sx);
    r.read(sy);
    r.read(suma);
    if (n * 4 > r.remaining())
        poskozeny(QStringLiteral("pozice %1 taktů se nevejdou do zbývajících %2 bajtů souboru.").arg(n).arg(r.remaining()));
    if (!pe) return;

    p.Data = true;
    p.Scan_start_x = sx;
    p.Scan_start_y = sy;
    p.Suma_Indication = suma;
    p.Offset_Channel.resize(n);
    for (uint32_t& o : p.Offset_Channel) r.read(o);
    p.Peak_Channels.resize(n);
    for (size_t i = 0; i < n; ++i) {
        Peak_Channels_rec& t = p.Peak_Channels[i];
        r.seek(p.Offset_Channel[i]);
        t.Ma_Nacteno = false;
        t.Ma_Ulozit = false;
        cteBool(r, t.Ma_Data);
        r.read(t.Suma_chanel_All);
    }
}

QString cestaVM() { return spojCestu(SOUB_VM.CeleCesta, SOUB_VM.CeleJmeno); }

template <typename F>
void sNazvemSouboru(const QString& path, F f) {
    try {
        f();
    } catch (const FileFormatError& e) {
        throw FileFormatError(QStringLiteral("Soubor „%1“: %2").arg(path, e.message()));
    }
}
}  // namespace

void cteVMHlavickuData(const char* data, size_t size, VM_Rec& vm) {
    BinaryReader r(data, size);
    VM_File_Header_Rec h = vm.Offset0;
    cteHlavicku(r, h);
    proverHlavicku(r, h);
    VM_Header_Rec b = vm.Offset4;
    if (h.Offset4 != 0) cteBlok4(r, h.Offset4, b);
    // The pulse-echo index is read afterwards; check it now so that a file refused
    // there changes nothing at all.
    BinaryReader r8(data, size);
    cteBlok8(r8, h, size_t(std::max<int32_t>(b.VM_Num_Channels, 0)), nullptr);
    vm.Offset0 = std::move(h);
    vm.Offset4 = std::move(b);
}

void cteVMPulseEchoData(const char* data, size_t size, VM_Rec& vm) {
    if (!vm.Offset8) vm.Offset8 = std::make_unique<Pulse_Echo_Data_Rec>();
    const size_t n = size_t(std::max<int32_t>(vm.Offset4.VM_Num_Channels, 0));
    BinaryReader check(data, size);
    cteBlok8(check, vm.Offset0, n, nullptr);
    BinaryReader r(data, size);
    cteBlok8(r, vm.Offset0, n, vm.Offset8.get());
}

void CteVMHlavicku() {
    const QString path = cestaVM();
    FileBytes fb(path, FileKind{});
    sNazvemSouboru(path, [&] { cteVMHlavickuData(fb.data(), fb.size(), aktualniVM()); });
}

void CteVMPulseEcho() {
    const QString path = cestaVM();
    FileBytes fb(path, FileKind{});
    sNazvemSouboru(path, [&] { cteVMPulseEchoData(fb.data(), fb.size(), aktualniVM()); });
}

HlavickaVM proverVM(const QString& path, int32_t nejvyseTaktu) {
    FileBytes fb(path, FileKind{});
    HlavickaVM v;
    sNazvemSouboru(path, [&] {
        auto vm = std::make_unique<VM_Rec>();
        cteVMHlavickuData(fb.data(), fb.size(), *vm);
        v.takty = vm->Offset4.VM_Num_Channels;
        if (v.takty > nejvyseTaktu) return;
        cteVMPulseEchoData(fb.data(), fb.size(), *vm);
        v.data = vm->Offset4.Data && vm->Offset8 && vm->Offset8->Data;
    });
    return v;
}

bool JeSouborVM() {
    // Opened without waiting: a named pipe would hold an ordinary open until some program
    // writes into it. Only a regular file can be a drawing set.
    const QByteArray cesta = QFile::encodeName(spojCestu(SPUB_OBEC.CeleCesta, SPUB_OBEC.CeleJmeno));
    const int fd = ::open(cesta.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    const bool bezny = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return bezny;
}

void ZapisujVM() {}
