/*
 * Turns noise-evaluation files into a SUMRecord and back, and keeps the one open evaluation in
 * SUM_Data. Reading goes from the path through kDruhSUM, which weighs the header's counts against
 * the file size, to cteSUMData, which compares counts with the bytes left before it sizes a list.
 * Writing goes the other way: zapisSUMData builds the bytes from the record, and only then is a
 * file touched. NovySUM and CteSUM assign SUM_Data as their last step, so an exception on the way
 * leaves the evaluation that was open. ZapisujSUM needs one of them to have succeeded first.
 */
#include "CteSUMUnit.h"

#include <QFileInfo>

#include "binary_io.h"
#include "errors.h"
#include "ole_date.h"
#include "stale_copy.h"

std::vector<SUMRecord> SUM_Data;

namespace {
// date_time takes 8 bytes, the two 16-bit counts 4, the two flags 2 and the three float32 criteria
// 12: 26 in all.
constexpr size_t kHlavicka = 26;
// Smallest blocks: a file block with an empty name and its two means, a takt block with
// an empty probe name and no class entries.
constexpr size_t kSouborMin = 1 + 4 + 4 + 4 + 4 + 4;
// Length byte of the probe name, Angle, two peak counts, NumberAmplitude and five float32: 34
// bytes. The size checks multiply by it, so it must follow any change of the takt layout.
constexpr size_t kTaktMin = 1 + 4 + 4 + 4 + 1 + 5 * 4;
// One class entry: the class byte and two 32-bit counts.
constexpr size_t kTrida = 9;
// Largest blocks: names of 65535 code units (behind the 255 mark and its count), 100
// class entries.
constexpr size_t kTextMax = 3 + 2 * 65535;
constexpr size_t kSouborMax = kTextMax + 4 + 4 + 4 + 4 + 4;
constexpr size_t kTaktMax = kTextMax + 4 + 4 + 4 + 1 + 100 * kTrida + 5 * 4;

// The largest file with this many files and takts: nothing follows the last file block.
size_t nejvetsiSUM(size_t souboru, size_t taktu) { return kHlavicka + souboru * (kSouborMax + taktu * kTaktMax); }

// Declared ahead because the lambda in kDruhSUM calls it before its definition.
[[noreturn]] void poskozen(const QString& co);

// The counts are in the header: a file shorter than they need, or longer than they can fill,
// is refused before the rest of it is read.
const FileKind kDruhSUM(nejvetsiSUM(65535, 65535), kHlavicka, [](const char* hlava, size_t n, size_t velikost) {
                            // The counts cannot be read until 26 bytes are at hand. The test also
                            // keeps the unsigned velikost - kHlavicka below from wrapping round on
                            // a shorter file.
                            if (n < kHlavicka) return kHlavicka;
                            BinaryReader r(hlava, n);
                            // Passes over date_time, which stands before the two counts.
                            r.skip(8);
                            const uint16_t souboru = r.get<uint16_t>(), taktu = r.get<uint16_t>();
                            // The least these counts can take: 2 files of 3 takts need 2 * (21 + 3
                            // * 34) = 246 bytes behind the header.
                            const size_t potreba = size_t(souboru) * (kSouborMin + size_t(taktu) * kTaktMin);
                            if (potreba > velikost - kHlavicka)
                                poskozen(QStringLiteral("počet souborů (%1 po %2 taktech) se nevejde do zbývajících %3 bajtů souboru.")
                                             .arg(souboru)
                                             .arg(taktu)
                                             .arg(velikost - kHlavicka));
                            return nejvetsiSUM(souboru, taktu);
                        });

[[noreturn]] void poskozen(const QString& co) {
    throw FileFormatError(QStringLiteral("Soubor vyhodnocení šumu je poškozený: %1").arg(co));
}

// Called before a list is resized, so a damaged count ends in a message and not in a huge
// allocation.
void musiSeVejit(BinaryReader& r, size_t potreba, const QString& co) {
    if (potreba > r.remaining()) poskozen(QStringLiteral("%1 se nevejde do zbývajících %2 bajtů souboru.").arg(co).arg(r.remaining()));
}

// Looks at the length first, then goes back to pred and lets readFileString take the text together
// with its length. A length byte below 255 is the count itself; 255 says that a 16-bit count
// follows, so 300 characters take 3 + 600 bytes.
QString cteText(BinaryReader& r, const QString& co) {
    // A text that runs past the end is a damaged file, not a short name.
    const size_t pred = r.pos();
    uint8_t n8 = 0;
    r.read(n8);
    size_t n = n8;
    if (n8 == 255) {
        uint16_t n16 = 0;
        if (r.read(n16) < 2) poskozen(QStringLiteral("délka textu „%1“ chybí.").arg(co));
        n = n16;
    }
    // The reader stands behind the length here, so the bytes left are compared with the characters
    // alone, two bytes each.
    musiSeVejit(r, 2 * n, QStringLiteral("text „%1“ (%2 znaků)").arg(co).arg(n));
    r.seek(pred);
    return r.readFileString(CharWidth::Utf16);
}

// read returns the number of bytes it got; fewer than the type needs means the file ended inside
// this field, which co names in the message.
template <typename T>
void cti(BinaryReader& r, T& v, const char* co) {
    if (r.read(v) < sizeof(T)) poskozen(QStringLiteral("soubor končí uvnitř pole %1.").arg(QString::fromUtf8(co)));
}

void cteBool(BinaryReader& r, bool& b, const char* co) {
    uint8_t v = 0;
    cti(r, v, co);
    // Any nonzero byte counts as true; zapisSUMData writes it back as 1.
    b = v != 0;
}
}  // namespace

// Both counts stay 0 and the file list empty, so zapisSUMData turns this record into a bare header
// of 26 bytes.
SUMRecord novySUMRecord(double now) {
    SUMRecord s;
    s.date_time = now;
    s.p_kr_zes = true;
    s.p_kr_zaz = false;
    s.kr_proc = 5.0f;
    s.kr_deci = 2.0f;
    s.kr_zazn = 20.0f;
    return s;
}

// Reads the fields in the order zapisSUMData writes them; the two must change together.
SUMRecord cteSUMData(const char* data, size_t size) {
    BinaryReader r(data, size);
    SUMRecord s;
    if (size < kHlavicka) poskozen(QStringLiteral("soubor je kratší než jeho hlavička (%1 bajtů z 26).").arg(size));
    cti(r, s.date_time, "date_time");
    cti(r, s.num_FileMP, "num_FileMP");
    cti(r, s.num_chanel, "num_chanel");
    cteBool(r, s.p_kr_zes, "p_kr_zes");
    cteBool(r, s.p_kr_zaz, "p_kr_zaz");
    cti(r, s.kr_proc, "kr_proc");
    cti(r, s.kr_deci, "kr_deci");
    cti(r, s.kr_zazn, "kr_zazn");

    // 3 files of 2 takts need at least 3 * (21 + 2 * 34) = 267 bytes. Without this check two
    // 16-bit counts alone could ask for over four billion takts.
    const size_t blok = kSouborMin + size_t(s.num_chanel) * kTaktMin;
    musiSeVejit(r, size_t(s.num_FileMP) * blok, QStringLiteral("počet souborů (%1 po %2 taktech)").arg(s.num_FileMP).arg(s.num_chanel));
    s.Data_FileMP.resize(s.num_FileMP);
    for (Data_FileMP_Rec& f : s.Data_FileMP) {
        f.neme_FileMP = cteText(r, QStringLiteral("jméno souboru"));
        cti(r, f.size_FileMP, "size_FileMP");
        cti(r, f.Suma_Steps, "Suma_Steps");
        cti(r, f.Suma_Peak, "Suma_Peak");
        // Checked anew for each file, because the names and class entries read so far may have
        // used more than the minimum counted above. The 8 bytes are the two means behind the
        // takts.
        musiSeVejit(r, size_t(s.num_chanel) * kTaktMin + 8, QStringLiteral("takty souboru „%1“").arg(f.neme_FileMP));
        f.Stat_chanel.resize(s.num_chanel);
        for (Stat_chanel_Rec& t : f.Stat_chanel) {
            t.probe_id = cteText(r, QStringLiteral("sonda"));
            cti(r, t.Angle, "Angle");
            cti(r, t.Suma_Peak_chanel_Nemen, "Suma_Peak_chanel_Nemen");
            cti(r, t.Suma_Peak_chanel, "Suma_Peak_chanel");
            cti(r, t.NumberAmplitude, "NumberAmplitude");
            // kTaktMax is computed with this limit of 100 classes.
            if (t.NumberAmplitude > 100) poskozen(QStringLiteral("takt má %1 tříd amplitudy (nejvýše 100).").arg(t.NumberAmplitude));
            // The 20 bytes are the five float32 behind the classes: 10 classes need 10 * 9 + 20 =
            // 110 bytes.
            musiSeVejit(r, size_t(t.NumberAmplitude) * kTrida + 20, QStringLiteral("třídy amplitudy (%1)").arg(t.NumberAmplitude));
            t.Stat_amplitude.resize(t.NumberAmplitude);
            // Entries out of order or repeated are kept as stored: whoever lists them
            // walks the classes from 1 to 100.
            for (Stat_amplitude_Rec& a : t.Stat_amplitude) {
                cti(r, a.Amplitude, "Amplitude");
                cti(r, a.Suma_Peak_Amplitude_Nemen, "Suma_Peak_Amplitude_Nemen");
                cti(r, a.Suma_Peak_Amplitude, "Suma_Peak_Amplitude");
                if (a.Amplitude < 1 || a.Amplitude > 100)
                    poskozen(QStringLiteral("třída amplitudy %1 leží mimo 1 až 100.").arg(a.Amplitude));
            }
            cti(r, t.Average_Amplitud_Proc, "Average_Amplitud_Proc");
            cti(r, t.Average_Amplitud_Deci, "Average_Amplitud_Deci");
            cti(r, t.Korekce_Proc, "Korekce_Proc");
            cti(r, t.Korekce_Deci, "Korekce_Deci");
            cti(r, t.Korekce_Zaznam, "Korekce_Zaznam");
        }
        cti(r, f.Average_Amplitud_Proc, "Average_Amplitud_Proc");
        cti(r, f.Average_Amplitud_Deci, "Average_Amplitud_Deci");
    }
    return s;
}

// Counts are written apart from their lists, so a mismatch would shift every field behind it for
// the reader. Some checks run between writes, but the bytes leave only at the end: a throw gives
// the caller nothing to save.
QByteArray zapisSUMData(const SUMRecord& s) {
    if (s.Data_FileMP.size() != s.num_FileMP)
        throw FileFormatError(QStringLiteral("Vyhodnocení šumu nelze uložit: počet souborů nesouhlasí se seznamem."));
    BinaryWriter w;
    w.write(s.date_time);
    w.write(s.num_FileMP);
    w.write(s.num_chanel);
    w.write(uint8_t(s.p_kr_zes ? 1 : 0));
    w.write(uint8_t(s.p_kr_zaz ? 1 : 0));
    w.write(s.kr_proc);
    w.write(s.kr_deci);
    w.write(s.kr_zazn);
    for (const Data_FileMP_Rec& f : s.Data_FileMP) {
        if (f.Stat_chanel.size() != s.num_chanel)
            throw FileFormatError(QStringLiteral("Vyhodnocení šumu nelze uložit: soubor „%1“ nemá %2 taktů.").arg(f.neme_FileMP).arg(s.num_chanel));
        w.writeFileString(f.neme_FileMP, CharWidth::Utf16, -1, QStringLiteral("neme_FileMP"));
        w.write(f.size_FileMP);
        w.write(f.Suma_Steps);
        w.write(f.Suma_Peak);
        for (const Stat_chanel_Rec& t : f.Stat_chanel) {
            if (t.Stat_amplitude.size() != t.NumberAmplitude)
                throw FileFormatError(QStringLiteral("Vyhodnocení šumu nelze uložit: počet tříd amplitudy nesouhlasí se seznamem."));
            w.writeFileString(t.probe_id, CharWidth::Utf16, -1, QStringLiteral("probe_id"));
            w.write(t.Angle);
            w.write(t.Suma_Peak_chanel_Nemen);
            w.write(t.Suma_Peak_chanel);
            w.write(t.NumberAmplitude);
            for (const Stat_amplitude_Rec& a : t.Stat_amplitude) {
                w.write(a.Amplitude);
                w.write(a.Suma_Peak_Amplitude_Nemen);
                w.write(a.Suma_Peak_Amplitude);
            }
            w.write(t.Average_Amplitud_Proc);
            w.write(t.Average_Amplitud_Deci);
            w.write(t.Korekce_Proc);
            w.write(t.Korekce_Deci);
            w.write(t.Korekce_Zaznam);
        }
        w.write(f.Average_Amplitud_Proc);
        w.write(f.Average_Amplitud_Deci);
    }
    return w.bytes();
}

void NovySUM(const QString& path) {
    SUMRecord s = novySUMRecord(ole::now());
    const QByteArray bajty = zapisSUMData(s);
    saveFileAtomically(path, bajty);
    // Stamped from the very bytes just saved, so the record starts out matching its file.
    s.Precteno = fileStamp(path, bajty);
    SUM_Data.assign(1, std::move(s));
}

void CteSUM(const QString& path) {
    // The evaluation open so far is replaced only by a file read whole.
    try {
        const FileBytes f(path, kDruhSUM);
        SUMRecord s = cteSUMData(f.data(), f.size());
        s.Precteno = fileStamp(path, f.data(), f.size());
        SUM_Data.assign(1, std::move(s));
    } catch (const FileFormatError& e) {
        // Only FileFormatError gets the file name put in front; other exceptions pass through as
        // they are.
        throw FileFormatError(QStringLiteral("%1\n%2").arg(QFileInfo(path).fileName(), e.message()));
    }
}

bool ZapisujSUM(const QString& path) {
    if (SUM_Data.empty()) throw RefusedError(QStringLiteral("Není otevřeno žádné vyhodnocení šumu."));
    SUMRecord& s = SUM_Data.front();
    // The bytes are built before ulozPrecteny is entered, so a record whose counts do not match
    // its lists is refused with the file untouched.
    return ulozPrecteny(path, zapisSUMData(s), s.Precteno);
}
