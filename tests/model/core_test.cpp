// The binary reader and writer, file strings, the code page, dates and rounding; when two
// file names reach one file; the guard that puts values back after a failed operation;
// how a failing test prints the program's texts.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <sys/stat.h>
#include <limits>
#include <stdexcept>
#include <vector>

#include "binary_io.h"
#include "cp1250.h"
#include "errors.h"
#include "numeric.h"
#include "ole_date.h"
#include "restore_guard.h"
#include "SouboryUnit.h"
#include "platform/workbook/Workbook.h"

TEST(BinaryReader, ShortReadFillsOnlyTheBytesPresent) {
    // Three bytes where a uint32 is expected: the low three bytes are replaced,
    // the high byte keeps its old value.
    const char bytes[] = {'\x11', '\x22', '\x33'};
    BinaryReader r(bytes, 3);
    uint32_t v = 0xAABBCCDD;
    EXPECT_EQ(r.read(v), 3u);
    EXPECT_EQ(v, 0xAA332211u);
    EXPECT_TRUE(r.hitEnd());
    uint16_t w = 0x1234;
    EXPECT_EQ(r.read(w), 0u);
    EXPECT_EQ(w, 0x1234);
}

TEST(BinaryReader, LittleEndianFields) {
    // 0x0102 (uint16), -2 (int32), 1.5f
    const unsigned char bytes[] = {0x02, 0x01, 0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xC0, 0x3F};
    BinaryReader r(reinterpret_cast<const char*>(bytes), sizeof bytes);
    EXPECT_EQ(r.get<uint16_t>(), 0x0102);
    EXPECT_EQ(r.get<int32_t>(), -2);
    EXPECT_EQ(r.get<float>(), 1.5f);
    EXPECT_TRUE(r.atEnd());
}

TEST(FileString, ShortAndLongFormsBothWidths) {
    // "Ab" as 1-byte chars; then a 255-escaped length of 3 in UTF-16: "čxy".
    const unsigned char bytes[] = {2, 'A', 'b', 255, 3, 0, 0x0D, 0x01, 'x', 0, 'y', 0};
    BinaryReader r(reinterpret_cast<const char*>(bytes), sizeof bytes);
    EXPECT_EQ(r.readFileString(CharWidth::Ansi1250), QStringLiteral("Ab"));
    EXPECT_EQ(r.readFileString(CharWidth::Utf16, 2), QStringLiteral("čx"));  // third char dropped
    EXPECT_TRUE(r.atEnd());  // ...but consumed
}

TEST(FileString, TruncatedStringKeepsWhatWasThere) {
    const unsigned char bytes[] = {5, 'a', 'b'};
    BinaryReader r(reinterpret_cast<const char*>(bytes), sizeof bytes);
    EXPECT_EQ(r.readFileString(CharWidth::Ansi1250), QStringLiteral("ab"));
    EXPECT_TRUE(r.hitEnd());
}

TEST(FileString, WriterRefusesOverlongAndUsesEscape) {
    BinaryWriter w;
    EXPECT_THROW(w.writeFileString(QString(11, QLatin1Char('x')), CharWidth::Utf16, 10, QStringLiteral("JE")),
                 FileFormatError);
    EXPECT_EQ(w.size(), 0u);  // nothing written before the refusal
    w.writeFileString(QString(300, QLatin1Char('x')), CharWidth::Ansi1250, -1, QStringLiteral("Note"));
    ASSERT_EQ(w.size(), 303u);
    EXPECT_EQ(uint8_t(w.bytes()[0]), 255);
    EXPECT_EQ(uint8_t(w.bytes()[1]), 300 & 0xFF);
    EXPECT_EQ(uint8_t(w.bytes()[2]), 300 >> 8);
}

// A character outside the basic plane ("😀", U+1F600: D83D DE00) is one character: a
// reader's limit takes it whole or not at all, and half of a pair never reaches a file.
TEST(FileString, ACharacterOutsideTheBasicPlaneIsNeverCutInHalf) {
    const struct {
        const char* bajty;  // UTF-16 file string
        int nejvyse;
        QString precteno;
    } cteni[] = {
        {"03" "6100" "3dd8" "00de", 2, QStringLiteral("a😀")},
        {"03" "6100" "3dd8" "00de", 1, QStringLiteral("a")},
        {"05" "3dd8" "00de" "3dd8" "00de" "6200", 2, QStringLiteral("😀😀")},
        {"03" "3dd8" "00de" "6200", 3, QStringLiteral("😀b")},
    };
    for (const auto& c : cteni) {
        SCOPED_TRACE(c.bajty);
        const QByteArray b = QByteArray::fromHex(c.bajty);
        BinaryReader r(b);
        EXPECT_EQ(r.readFileString(CharWidth::Utf16, c.nejvyse), c.precteno);
        EXPECT_TRUE(r.atEnd());  // what is not taken is consumed
    }
    const struct {
        QString text;
        const char* bajty;
    } zapis[] = {
        {QStringLiteral("a😀"), "03" "6100" "3dd8" "00de"},
        // Half of a pair alone, either half, is written as U+FFFD.
        {QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("b"), "03" "6100" "fdff" "6200"},
        {QString(QChar(0xDE00)) + QStringLiteral("😀"), "03" "fdff" "3dd8" "00de"},
        {QStringLiteral("😀") + QChar(0xD83D), "03" "3dd8" "00de" "fdff"},
    };
    for (const auto& c : zapis) {
        SCOPED_TRACE(c.bajty);
        BinaryWriter w;
        w.writeFileString(c.text, CharWidth::Utf16, -1, QStringLiteral("Sken"));
        EXPECT_EQ(w.bytes().toHex(), QByteArray(c.bajty));
    }
    const struct {
        QString text;
        qsizetype n;
        QString vlevo;
        qsizetype znaku;
    } rezy[] = {
        {QStringLiteral("123456789😀"), 10, QStringLiteral("123456789😀"), 10},
        {QStringLiteral("1234567890😀"), 10, QStringLiteral("1234567890"), 11},
        {QStringLiteral("😀😀😀"), 2, QStringLiteral("😀😀"), 3},
        {QStringLiteral("ab"), 5, QStringLiteral("ab"), 2},
    };
    for (const auto& c : rezy) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(leftCharacters(c.text, c.n), c.vlevo);
        EXPECT_EQ(characterCount(c.text), c.znaku);
    }
}

// A workbook's cell gets half of a pair, should one come from a damaged file, as U+FFFD,
// and a whole pair as it is (read back as a spreadsheet reader reads it).
TEST(FileString, AWorkbookCellGetsNoHalfOfAPair) {
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    xlsx::Workbook wb;
    xlsx::List& l = wb.pridejList(QStringLiteral("List1"));
    l.text(0, 0, QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("b"));
    l.text(0, 1, QStringLiteral("😀") + QChar(0xDE00));
    QFile f(d.filePath(QStringLiteral("s.xlsx")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(wb.obsah());
    f.close();
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral("-c"),
              QStringLiteral("import sys, json, openpyxl\n"
                             "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                             "print(json.dumps([ws['A1'].value, ws['B1'].value]))\n"),
              f.fileName()});
    ASSERT_TRUE(py.waitForFinished(60000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromLatin1(py.readAllStandardOutput()).trimmed(),
              QStringLiteral("[\"a\\ufffdb\", \"\\ud83d\\ude00\\ufffd\"]"));
}

TEST(BinaryWriter, SeekBackPatchesABlockTable) {
    BinaryWriter w;
    w.write(uint32_t(0));
    w.write(uint16_t(7));
    const size_t p = w.pos();
    w.seek(0);
    w.write(uint32_t(p));
    w.seek(p);
    w.write(uint8_t(9));
    const QByteArray& b = w.bytes();
    ASSERT_EQ(b.size(), 7);
    EXPECT_EQ(uint8_t(b[0]), 6);
    EXPECT_EQ(uint8_t(b[6]), 9);
}

TEST(Cp1250, CzechLettersBothWays) {
    // Hand-checked code page bytes: č=E8, ř=F8, Ž=8E, ů=F9, €=80.
    const QString s = QStringLiteral("čřŽů€");
    const QByteArray b = cp1250::encode(s);
    EXPECT_EQ(b, QByteArray("\xE8\xF8\x8E\xF9\x80"));
    EXPECT_EQ(cp1250::decode(b), s);
    EXPECT_EQ(cp1250::fromUnicode(u'\u4E2D'), '?');  // not in the code page
}

TEST(Numeric, RoundHalfToEvenAndGuards) {
    struct Case { long double in; int32_t out; } cases[] = {
        {0.5L, 0}, {1.5L, 2}, {2.5L, 2}, {-0.5L, 0}, {-1.5L, -2}, {2.4999L, 2}, {1e12L, INT32_MAX}, {-1e12L, INT32_MIN}};
    for (const Case& c : cases) EXPECT_EQ(num::Round(c.in), c.out) << double(c.in);
    EXPECT_EQ(num::Round(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(num::Round(std::numeric_limits<double>::infinity()), INT32_MAX);
    EXPECT_EQ(num::Trunc(-2.7L), -2);
    EXPECT_EQ(num::Round<uint8_t>(300.0L), 255);
    EXPECT_EQ(num::mulWrap(0x10000, 0x10000), 0);
}

TEST(Numeric, RoundOfADoubleToInt64) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case { double in; int64_t out; } cases[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-2.5, -2}, {-3.5, -4}, {99.5, 100}, {100.5, 100},
        {4503599627370495.5, 4503599627370496}, {1e15, 1000000000000000}, {-1e15, -1000000000000000},
        {1e19, INT64_MAX}, {-1e19, INT64_MIN}, {inf, INT64_MAX}, {-inf, INT64_MIN},
        {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const Case& c : cases) EXPECT_EQ(num::RoundI64(c.in), c.out) << c.in;
}

TEST(OleDate, KnownDates) {
    // 1899-12-30 is day 0; 2000-01-01 12:00 is 36526.5 (worked out by hand).
    EXPECT_DOUBLE_EQ(ole::fromDateTime(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0.0);
    EXPECT_DOUBLE_EQ(ole::fromDateTime(QDateTime(QDate(2000, 1, 1), QTime(12, 0))), 36526.5);
    EXPECT_EQ(ole::toDateTime(36526.5), QDateTime(QDate(2000, 1, 1), QTime(12, 0)));
    EXPECT_EQ(ole::toDateTime(std::nan("")).date(), QDate(1899, 12, 30));
}

TEST(SaveAtomically, FailedSaveLeavesOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.bin"));
    saveFileAtomically(path, QByteArray("old"));
    EXPECT_THROW(saveFileAtomically(dir.filePath(QStringLiteral("missing/x.bin")), QByteArray("new")), FileIoError);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old"));
}

TEST(FileBytes, NamedPipeIsRefusedWithoutBlocking) {
    // Opening a pipe for reading would wait for a writer forever.
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("roura.scn"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_THROW((FileBytes{pipe, FileKind{}}), FileIoError);
    bool opened = true;
    EXPECT_TRUE(readFileHead(pipe, 60, &opened).isEmpty());
    EXPECT_FALSE(opened);
    // A missing file still reports itself as missing, not as a pipe.
    EXPECT_THROW((FileBytes{dir.filePath(QStringLiteral("nic.scn")), FileKind{}}), FileIoError);
}

// Two names are one file when they reach it: through links, "..", "." or a relative
// name. A file not there yet counts by its real folder, a dangling link by its target.
TEST(SameFile, NamesThatReachOneFileAndTheirFolders) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // The test folder by its own real name (the temporary folder may lie behind a link).
    const QDir d(QFileInfo(tmp.path()).canonicalFilePath());
    const auto p = [&](const char* jmeno) { return d.filePath(QString::fromUtf8(jmeno)); };
    ASSERT_TRUE(d.mkpath(QStringLiteral("sub/hloubeji")));
    for (const char* f : {"a.otp", "b.otp", "sub/b.otp"}) {
        QFile soubor(p(f));
        ASSERT_TRUE(soubor.open(QIODevice::WriteOnly)) << f;
    }
    ASSERT_TRUE(QFile::link(p("a.otp"), p("L.otp")));            // link to a file
    ASSERT_TRUE(QFile::link(p("L.otp"), p("L2.otp")));           // link to a link
    ASSERT_TRUE(QFile::link(p("sub"), p("odkaz")));              // link to a folder
    ASSERT_TRUE(QFile::link(p("sub/hloubeji"), p("hluboko")));   // its ".." is sub, not the top
    ASSERT_TRUE(QFile::link(p("novy.otp"), p("mrtvy.otp")));     // link to a file not there yet

    const struct {
        QString a, b;
        bool stejny;
    } pripady[] = {
        {p("a.otp"), p("a.otp"), true},
        {p("a.otp"), p("sub/../a.otp"), true},
        {p("a.otp"), p("./sub/./../a.otp"), true},
        {p("a.otp"), d.path() + QStringLiteral("//a.otp"), true},
        {p("a.otp"), p("L.otp"), true},
        {p("L2.otp"), p("a.otp"), true},
        {p("sub/b.otp"), p("odkaz/b.otp"), true},
        {p("sub/b.otp"), p("hluboko/../b.otp"), true},
        {p("b.otp"), p("hluboko/../b.otp"), false},
        {p("odkaz/novy.otp"), p("sub/novy.otp"), true},
        {p("odkaz/novy.otp"), p("novy.otp"), false},
        {p("mrtvy.otp"), p("novy.otp"), true},
        {p("novy.otp"), p("sub/../novy.otp"), true},
        {QStringLiteral("a.otp"), p("a.otp"), true},
        {QStringLiteral("sub/b.otp"), p("odkaz/b.otp"), true},
        {p("a.otp"), p("b.otp"), false},
        {p("a.otp"), p("A.otp"), false},
        {p("chybi/x.otp"), p("chybi/x.otp"), true},
        {p("chybi/x.otp"), p("chybi/y.otp"), false},
        {p("a.otp"), QString(), false},
        {QString(), QString(), false},
    };
    const QString puvodni = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(d.path()));
    for (const auto& c : pripady) {
        EXPECT_EQ(sameFile(c.a, c.b), c.stejny) << c.a.toStdString() << " | " << c.b.toStdString();
        EXPECT_EQ(sameFile(c.b, c.a), c.stejny) << c.b.toStdString() << " | " << c.a.toStdString();
    }
    // The folder a name is split into: as spelled, unless ".." or "." must be followed.
    const struct {
        QString jmeno, slozka;
    } slozky[] = {
        {p("odkaz/b.otp"), p("odkaz")},
        {p("hluboko/../b.otp"), p("sub")},
        {p("sub/./novy.otp"), p("sub")},
        {QStringLiteral("sub/b.otp"), p("sub")},
        {QStringLiteral("a.otp"), d.path()},
        {p("chybi/../x.otp"), d.path()},
    };
    for (const auto& c : slozky) EXPECT_EQ(realFolder(c.jmeno), c.slozka) << c.jmeno.toStdString();
    QDir::setCurrent(puvodni);
}

// Three variables changed by an operation that ends as each case says: kept, thrown out
// of, left early, or put back by hand before a later change.
TEST(RestoreOnFailure, PutsBackUnlessKept) {
    enum class Konec { Ponechat, Vyjimka, Navrat, VratitAZmenit };
    const struct {
        Konec konec;
        int cislo;
        QString text;
        std::vector<int> seznam;
    } pripady[] = {
        {Konec::Ponechat, 2, QStringLiteral("nový"), {4, 5, 6}},
        {Konec::Vyjimka, 1, QStringLiteral("starý"), {1, 2}},
        {Konec::Navrat, 1, QStringLiteral("starý"), {1, 2}},
        {Konec::VratitAZmenit, 7, QStringLiteral("starý"), {1, 2}},
    };
    for (const auto& c : pripady) {
        int cislo = 1;
        QString text = QStringLiteral("starý");
        std::vector<int> seznam{1, 2};
        const auto operace = [&] {
            RestoreOnFailure puvodni(cislo, text, seznam);
            cislo = 2;
            text = QStringLiteral("nový");
            seznam = {4, 5, 6};
            switch (c.konec) {
                case Konec::Vyjimka:
                    throw std::runtime_error("selhalo");
                case Konec::Navrat:
                    return;
                case Konec::VratitAZmenit:
                    puvodni.restore();
                    cislo = 7;
                    return;
                case Konec::Ponechat:
                    puvodni.keep();
                    return;
            }
        };
        if (c.konec == Konec::Vyjimka)
            EXPECT_THROW(operace(), std::runtime_error);
        else
            operace();
        EXPECT_EQ(cislo, c.cislo) << int(c.konec);
        EXPECT_EQ(text, c.text) << int(c.konec);
        EXPECT_EQ(seznam, c.seznam) << int(c.konec);
    }
}

// A failing comparison of texts shows the texts, in every test program, though this file
// includes no printer of its own: not "{ 2-byte object <32-00>, ... }".
TEST(TestPrinter, TextsPrintAsTheirCharacters) {
    EXPECT_EQ(::testing::PrintToString(QStringLiteral("Šum 2,5 dB")), "\"Šum 2,5 dB\"");
    EXPECT_EQ(::testing::PrintToString(QString()), "\"\"");
    EXPECT_EQ(::testing::PrintToString(QStringList{QStringLiteral("0,1 MHz"), QStringLiteral("Takt")}),
              "{ \"0,1 MHz\", \"Takt\" }");
}
