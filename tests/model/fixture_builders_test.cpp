// Self-test of the drawing-set, results and geometry file builders: sizes and block
// positions worked out by hand from the file layouts.
#include <gtest/gtest.h>

#include <QByteArray>

#include "drw_builder.h"
#include "geo_builder.h"
#include "otp_builder.h"

namespace {

uint32_t u32At(const QByteArray& b, int p) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | uint8_t(b[p + i]);
    return v;
}
QByteArray hex(const char* h) { return QByteArray::fromHex(h); }

// ---- Results files -------------------------------------------------------------------

TEST(OtpBuilder, EmptyFileIs42Bytes) {
    fx::otp::File f;
    f.Version = 3;
    f.date_time_zaloz = 1.5;
    f.date_time_uloz = 2.0;
    const QByteArray b = fx::otp::fileBytes(f);
    EXPECT_EQ(b, hex("00000000"            // offset0
                     "26000000"            // offset1 = 38
                     "26000000"            // offset2 = 38
                     "28000000"            // offset3 = 40
                     "28000000"            // offset4 = 40
                     "0300"                // Version
                     "000000000000f83f"    // 1.5
                     "0000000000000040"    // 2.0
                     "0000"                // NON_Scan
                     "0000"));             // NON_Image
}

TEST(OtpBuilder, OneScanOneIndicationOneImage) {
    fx::otp::Indication ind;
    ind.Ax = 1.0f;
    ind.Note = QStringLiteral("ab");
    ind.Image = 1;
    fx::otp::Takt t;
    t.Stav = 4;
    t.channel = 3;
    t.Angle = QStringLiteral("45");
    t.probe_direction = QStringLiteral("+y");
    t.indications = {ind};
    fx::otp::Scan s;
    s.Scan = QStringLiteral("S1");
    s.takts = {t};
    fx::otp::File f;
    f.scans = {s};
    f.images = {fx::otp::Image{std::nullopt, {fx::otp::Point{}, fx::otp::Point{1, 0, 0, 5, 6, 7}}}};
    fx::otp::Layout l;
    const QByteArray b = fx::otp::fileBytes(f, &l);
    // Block 2: NON_Scan 2 + "S1" 5 + four empty names 4 + NON_Chanel_Work 2
    //   + takt (Stav 1 + channel 4 + "45" 5 + "+y" 5 + "" 1 + count 2 = 18)
    //   + indication (15·4 = 60 + "ab" 5 + Image 1 + Data_Image 2 = 68) = 99.
    EXPECT_EQ(l.block2, 38u);
    EXPECT_EQ(l.block4, 38u + 99u);
    // Block 4: NON_Image 2 + NON_Peak 4 + 2 points · 24 = 54.
    EXPECT_EQ(b.size(), 137 + 54);
    EXPECT_EQ(u32At(b, 12), 137u);
    EXPECT_EQ(u32At(b, 16), 137u);
    EXPECT_EQ(b.mid(38, 7), hex("0100" "02" "53003100"));  // NON_Scan 1, "S1"
    EXPECT_EQ(b.mid(51, 5), hex("04" "03000000"));  // 38 + 2 + 5 + 4 + 2: Stav 4, channel 3
    // The indication starts at 38 + 2 + 5 + 4 + 2 + 18 = 69; Ax = 1.0.
    EXPECT_EQ(b.mid(69, 4), hex("0000803f"));
    EXPECT_EQ(b.mid(129, 8), hex("02" "61006200" "01" "0000"));  // Note "ab", Image, Data_Image
    EXPECT_EQ(b.mid(137, 6), hex("0100" "02000000"));              // NON_Image 1, NON_Peak 2
    EXPECT_EQ(b.mid(b.size() - 4, 4), hex("0000e040"));           // last z = 7.0
}

TEST(OtpBuilder, LongStringForms) {
    // 255 characters take the long form: 255, the uint16 255, then 510 bytes.
    const QByteArray s = fx::otp::string(QString(255, QChar(u'x')));
    EXPECT_EQ(s.size(), 1 + 2 + 510);
    EXPECT_EQ(s.left(5), hex("ff" "ff00" "7800"));
    EXPECT_EQ(fx::otp::string(QString(254, QChar(u'x'))).size(), 1 + 508);
    EXPECT_EQ(fx::otp::string(QString(), true), hex("ff0000"));
}

TEST(OtpBuilder, GapsAndOverriddenCounts) {
    fx::otp::File f;
    f.gapBeforeBlock2 = QByteArray(10, '\xee');
    f.gapBeforeBlock4 = QByteArray(3, '\xee');
    f.NON_Scan = 500;  // more than the file holds
    fx::otp::Layout l;
    const QByteArray b = fx::otp::fileBytes(f, &l);
    EXPECT_EQ(l.block2, 48u);                // 38 + 10
    EXPECT_EQ(l.block4, 48u + 2u + 3u);      // NON_Scan, then the 3-byte gap
    EXPECT_EQ(b.size(), 55);
    EXPECT_EQ(u32At(b, 4), 48u);
    EXPECT_EQ(u32At(b, 16), 53u);
    EXPECT_EQ(b.mid(48, 2), hex("f401"));
}

// ---- Geometry files ------------------------------------------------------------------

TEST(GeoBuilder, EmptyGeometryIs35Bytes) {
    fx::geo::File f;
    f.date_time_zaloz = 1.5;
    f.date_time_uloz = 2.0;
    f.JsouData = 0;
    const QByteArray b = fx::geo::fileBytes(f);
    EXPECT_EQ(b, hex("00000000"            // offset0
                     "1e000000"            // offset1 = 30
                     "23000000"            // offset2 = 35
                     "0000"                // Version
                     "000000000000f83f"    // 1.5
                     "0000000000000040"    // 2.0
                     "00" "0000" "0000")); // JsouData, N_Lines, N_Planes
}

TEST(GeoBuilder, OnePlaneWithTwoLinesAdds85Bytes) {
    fx::geo::Line red;
    red.Barva = {1, 0, 0};
    red.Tloustka = 2;
    red.X2 = 10;
    fx::geo::Line off;
    off.JeLines = 0;
    fx::geo::File f;
    f.N_Lines = 4;  // free lines: the count only
    f.planes = {fx::geo::Plane{1, std::nullopt, {red, off}}};
    fx::geo::Layout l;
    const QByteArray b = fx::geo::fileBytes(f, &l);
    EXPECT_EQ(b.size(), 35 + 3 + 2 * 41);  // 120
    EXPECT_EQ(l.end, 120u);
    EXPECT_EQ(u32At(b, 8), 120u);
    EXPECT_EQ(b.mid(30, 5), hex("01" "0400" "0100"));  // JsouData, N_Lines 4, N_Planes 1
    EXPECT_EQ(b.mid(35, 3), hex("01" "0200"));          // JePlane, 2 lines
    EXPECT_EQ(b.mid(38, 41), hex("01"                                   // JeLines
                                 "0000803f" "00000000" "00000000"      // red
                                 "00000040"                            // Tloustka 2
                                 "00000000" "00000000" "00000000"      // X1 Y1 Z1
                                 "00002041" "00000000" "00000000"));   // X2 = 10
    EXPECT_EQ(uint8_t(b[79]), 0);  // second line not in use
}

// ---- Drawing sets --------------------------------------------------------------------

TEST(DrwBuilder, HeaderOnly) {
    fx::drw::File f;
    f.Version = 2;
    f.Date_time = 1.5;
    f.NAME_MP = "a.scn";
    fx::drw::Layout l;
    const QByteArray b = fx::drw::fileBytes(f, &l);
    // 2 + 8 + ("a.scn" 6 + three empty 3) + 12 = 31, every position 0.
    EXPECT_EQ(b, hex("0200" "000000000000f83f" "05612e73636e" "00" "00" "00"
                     "00000000" "00000000" "00000000"));
    EXPECT_EQ(l.size, 31);
}

TEST(DrwBuilder, BlocksAndPositions) {
    fx::drw::HeaderBlock h;
    h.takts = {fx::drw::Takt{"P1", 45, 3230, 0, 0, 0, 0, 1, 2}, fx::drw::Takt{}, fx::drw::Takt{}};
    fx::drw::PulseEcho p;
    p.Suma_Indication = 30;
    p.takts = {fx::drw::TaktData{1, 10, {}}, fx::drw::TaktData{0, 0, {}}, fx::drw::TaktData{1, 20, "xyz"}};
    p.reverseOrder = true;
    fx::drw::File f;
    f.block4 = h;
    f.block7 = QByteArray(4, '\0');
    f.block8 = p;
    fx::drw::Layout l;
    const QByteArray b = fx::drw::fileBytes(f, &l);
    // Header 2 + 8 + 4 + 12 = 26.
    EXPECT_EQ(l.Offset4, 26u);
    // Block 4: 13 empty texts 13 + 8 + count 4 + takts ("P1" 3 + 26, then 1 + 26 twice)
    //   + 8 + 1 + 16 + 1 + 16 + 48 + 9 + 8 = 13 + 8 + 4 + 83 + 107 = 215.
    EXPECT_EQ(l.Offset7, 26u + 215u);
    EXPECT_EQ(l.Offset8, 241u + 4u);
    // Index 12 + 3·4 = 24; blocks last takt first: takt 2 (8 bytes), takt 1, takt 0.
    EXPECT_EQ(l.Offset_Channel, (std::vector<uint32_t>{245 + 24 + 8 + 5, 245 + 24 + 8, 245 + 24}));
    EXPECT_EQ(b.size(), 245 + 24 + 8 + 5 + 5);
    EXPECT_EQ(u32At(b, 14), 26u);
    EXPECT_EQ(u32At(b, 18), 241u);
    EXPECT_EQ(u32At(b, 22), 245u);
    EXPECT_EQ(b.mid(26 + 13 + 8, 4), hex("03000000"));                   // VM_Num_Channels
    EXPECT_EQ(b.mid(26 + 25, 3 + 4), hex("02" "5031" "00003442"));       // "P1", Angle 45
    EXPECT_EQ(b.mid(282, 5), hex("01" "0a000000"));                      // takt 0: data, 10 peaks
    EXPECT_EQ(b.mid(269, 8), hex("01" "14000000" "78797a"));             // takt 2: 20 peaks + rest
}

TEST(DrwBuilder, LongNamesAndOverriddenIndex) {
    // 300 single-byte characters: 255, the uint16 300 (0x012c), then the bytes.
    const QByteArray s = fx::drw::string(QByteArray(300, 'a'));
    EXPECT_EQ(s.size(), 3 + 300);
    EXPECT_EQ(s.left(4), hex("ff" "2c01" "61"));
    EXPECT_EQ(fx::drw::string("ab", true), hex("ff" "0200" "6162"));

    // An index that names a position past the end; the takt block stays after the index.
    fx::drw::PulseEcho p;
    p.takts = {fx::drw::TaktData{1, 7, {}}};
    p.Offset_Channel = std::vector<uint32_t>{1000000, 0};
    fx::drw::File f;
    f.block8 = p;
    fx::drw::Layout l;
    const QByteArray b = fx::drw::fileBytes(f, &l);
    // Header 26, index 12 + 2·4 = 20, one takt block of 5.
    EXPECT_EQ(l.Offset8, 26u);
    EXPECT_EQ(b.size(), 26 + 20 + 5);
    EXPECT_EQ(u32At(b, 26 + 12), 1000000u);
    EXPECT_EQ(b.mid(46, 5), hex("01" "07000000"));
}

}  // namespace
