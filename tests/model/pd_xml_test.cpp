// The XML parameter readers (all scans for the editor, the chosen scan for the merge)
// and the takt-file test and reader.
#include <gtest/gtest.h>

#include "errors.h"
#include "pd_test_support.h"
#include "pvz_builder.h"

using namespace pdtest;

namespace {

// Returns a copy of the global PVP2_Data, which is emptied first so that the result holds the
// scans of this file alone. A FileFormatError passes through to the caller. The temporary folder
// is gone on return, but the records no longer need it.
std::vector<PVP2Record> readVp(const QByteArray& xml) {
    TempFiles tmp;
    tmp.write(QStringLiteral("vp.xml"), xml);
    chooseVp(tmp, QStringLiteral("vp.xml"));
    PVP2_Data.clear();
    CteVP2Xml();
    return PVP2_Data;
}

// The rows are local and are lost when CteTaktyXml throws. Tests that check what a refused file
// leaves behind therefore call CteTaktyXml directly with their own vector.
std::vector<Takty_PVZ_Rec> readTakts(const QByteArray& xml, uint16_t scan = 0) {
    TempFiles tmp;
    tmp.write(QStringLiteral("takty.xml"), xml);
    chooseTakts(tmp, QStringLiteral("takty.xml"));
    std::vector<Takty_PVZ_Rec> rows;
    CteTaktyXml(scan, rows);
    return rows;
}

}  // namespace

TEST(TaktFile, HandWrittenTaktFile) {
    // Four takts: the second has no probe and is skipped, so the others keep their
    // positions 0, 2 and 3 as TA_ID_TAKT. Numbers with ',' (the writer's locale) and '.'.
    const QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><takts>"
        "<takt Id_Takt=\"1\"><probe_ID>MWB45</probe_ID><angle>45,5</angle><offset_x>10</offset_x>"
        "<offset_y>-2,25</offset_y><material_velocity>3230</material_velocity>"
        "<probe_direction>0</probe_direction><probe_surface>3</probe_surface></takt>"
        "<takt Id_Takt=\"2\"><probe_ID></probe_ID><angle>1</angle><offset_x/><offset_y/><material_velocity/>"
        "<probe_direction/><probe_surface/></takt>"
        "<takt Id_Takt=\"10\"><probe_ID>SEB4</probe_ID><angle>0.5</angle><offset_x/><offset_y/>"
        "<material_velocity>5920</material_velocity><probe_direction>4</probe_direction>"
        "<probe_surface>2</probe_surface></takt>"
        "<takt Id_Takt=\"Takt-11-dlouhy\"><probe_ID>Sonda s dlouhým jménem 123</probe_ID><angle/><offset_x/>"
        "<offset_y/><material_velocity/><probe_direction>5</probe_direction><probe_surface>-1</probe_surface></takt>"
        "</takts>";
    resetWorld();
    TempFiles tmp;
    tmp.write(QStringLiteral("t.xml"), xml);
    chooseTakts(tmp, QStringLiteral("t.xml"));
    // The kind test reads the file chosen just above. readTakts below writes the same text into a
    // folder of its own and changes the choice to that one.
    EXPECT_TRUE(JeSouborTakty());  // "takts" at byte 39
    const auto rows = readTakts(xml, 7);
    ASSERT_EQ(rows.size(), 3u);
    // The scan number comes from the caller, not from the file: the 7 passed to readTakts appears
    // here unchanged.
    EXPECT_EQ(rows[0].TA_ID_SCAN, 7);
    EXPECT_EQ(rows[0].TA_ID_TAKT, 0);
    EXPECT_EQ(rows[0].TA_ID, QStringLiteral("1"));
    EXPECT_EQ(rows[0].TA_Sonda, QStringLiteral("MWB45"));
    // The expected numbers, such as 45.5 and -2.25, are exact in binary, so comparing floats for
    // equality is sound here.
    EXPECT_EQ(rows[0].TA_Uhel, 45.5f);
    EXPECT_EQ(rows[0].TA_Offset_x, 10.0f);
    EXPECT_EQ(rows[0].TA_Offset_y, -2.25f);
    EXPECT_EQ(rows[0].TA_Rychlost, 3230.0f);
    // Codes become display texts on reading. In this file direction 0 gives "--" and 4 gives "-x",
    // while surface 3 gives "Vnitřní" and 2 gives "Vnější".
    EXPECT_EQ(rows[0].TA_Smer, QStringLiteral("--"));
    EXPECT_EQ(rows[0].TA_Povrch, QStringLiteral("Vnitřní"));
    EXPECT_EQ(rows[1].TA_ID_TAKT, 2);
    EXPECT_EQ(rows[1].TA_ID, QStringLiteral("10"));
    EXPECT_EQ(rows[1].TA_Uhel, 0.5f);
    EXPECT_FALSE(rows[1].TA_Offset_x.has_value());  // empty stays empty, not 0
    EXPECT_EQ(rows[1].TA_Smer, QStringLiteral("-x"));
    EXPECT_EQ(rows[1].TA_Povrch, QStringLiteral("Vnější"));
    EXPECT_EQ(rows[2].TA_ID_TAKT, 3);
    EXPECT_EQ(rows[2].TA_ID, QStringLiteral("Takt-11-dl"));             // cut to 10
    EXPECT_EQ(rows[2].TA_Sonda, QStringLiteral("Sonda s dlouhým jmén"));  // cut to 20
    EXPECT_FALSE(rows[2].TA_Uhel.has_value());
    EXPECT_EQ(rows[2].TA_Smer, QString());    // 5 is no direction
    EXPECT_EQ(rows[2].TA_Povrch, QString());  // -1 is no surface
}

TEST(TaktFile, BuilderTaktsInBothSeparatorsAndBothAttributeSpellings) {
    // The two loops give four files, each spelling of the attribute with each decimal separator,
    // and all four must read to the same rows.
    for (const char* attr : {"Id_Takt", "Id_takt"}) {
        for (QChar sep : {QLatin1Char(','), QLatin1Char('.')}) {
            resetWorld();
            fx::TaktFile f;
            f.taktIdAttribute = QString::fromLatin1(attr);
            f.decimalSeparator = sep;
            fx::PvzTakt t;
            t.Id = "2";
            t.probe_ID = "SEB2";
            t.angle = 70.25;
            t.offset_x = -12.5;
            t.offset_y = 0.125;
            t.material_velocity = 3255.5;
            t.probe_direction = 3;
            t.probe_surface = 0;
            // The builder's file already has one takt, so this one becomes the second: rows[0]
            // checks the builder's own values and rows[1] the values set above.
            f.takts.push_back(t);
            const auto rows = readTakts(fx::taktFileText(f));
            ASSERT_EQ(rows.size(), 2u);
            EXPECT_EQ(rows[0].TA_Sonda, QStringLiteral("SN00001"));
            EXPECT_EQ(rows[0].TA_Uhel, 45.0f);
            EXPECT_EQ(rows[0].TA_Smer, QStringLiteral("+y"));
            EXPECT_EQ(rows[0].TA_Povrch, QStringLiteral("Rovný"));
            EXPECT_EQ(rows[1].TA_ID, QStringLiteral("2"));
            EXPECT_EQ(rows[1].TA_ID_TAKT, 1);
            EXPECT_EQ(rows[1].TA_Uhel, 70.25f);
            EXPECT_EQ(rows[1].TA_Offset_x, -12.5f);
            EXPECT_EQ(rows[1].TA_Offset_y, 0.125f);
            EXPECT_EQ(rows[1].TA_Rychlost, 3255.5f);
            // Together with the hand-written file this covers direction codes 0, 3 and 4. Here 3
            // gives "+x" and surface 0 gives "--".
            EXPECT_EQ(rows[1].TA_Smer, QStringLiteral("+x"));
            EXPECT_EQ(rows[1].TA_Povrch, QStringLiteral("--"));
        }
    }
}

TEST(TaktFile, RowsAreAppended) {
    resetWorld();
    // One row stands in the vector before the read. The result must be two rows, with the new one
    // at index 1, so a reader that replaced the contents would fail.
    std::vector<Takty_PVZ_Rec> rows(1);
    TempFiles tmp;
    tmp.write(QStringLiteral("t.xml"), fx::taktFileText(fx::TaktFile{}));
    chooseTakts(tmp, QStringLiteral("t.xml"));
    CteTaktyXml(3, rows);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].TA_ID_SCAN, 3);
}

TEST(TaktFile, KindTestLooksAtTheFirst70Bytes) {
    TempFiles tmp;
    struct Case {
        const char* name;
        QByteArray bytes;
        bool isTaktFile;
    } cases[] = {
        {"short", "<takts/>", true},
        {"at 65", QByteArray(65, ' ') + "takts", true},   // ends at byte 69
        {"at 66", QByteArray(66, ' ') + "takts", false},  // ends past the 70 bytes
        {"other", "<?xml version=\"1.0\"?><data_PVZ></data_PVZ>", false},
        {"empty", "", false},
    };
    // The window is bytes 0 to 69. With 65 blanks the word fills bytes 65 to 69 and is found; with
    // 66 its last letter falls on byte 70 and it is not. A file shorter than the window, even an
    // empty one, is tested as it is.
    for (const Case& c : cases) {
        tmp.write(QString::fromLatin1(c.name), c.bytes);
        chooseTakts(tmp, QString::fromLatin1(c.name));
        EXPECT_EQ(JeSouborTakty(), c.isTaktFile) << c.name;
    }
    // No file of this name was written. A file that cannot be read counts as no takt file, and the
    // test for it does not throw.
    chooseTakts(tmp, QStringLiteral("neni"));
    EXPECT_FALSE(JeSouborTakty());
}

TEST(TaktFile, DamagedTaktFilesAreRefusedAndAddNoRow) {
    struct Case {
        const char* name;
        QByteArray xml;
        const char* inMessage;
    };
    fx::TaktFile noAttr;
    noAttr.taktIdAttribute = QStringLiteral("id");
    fx::TaktFile fewKids;
    // The takt added here is the second and has six children instead of seven, while the first is
    // sound. The row count checked at the end therefore also proves that the takt read before the
    // damage is not left in the result.
    fewKids.takts.push_back(fx::PvzTakt{});
    fewKids.takts[1].children = 6;
    fx::TaktFile badAngle;
    // A raw entry puts the given text into the element in place of the number, which lets the
    // builder write values that its typed fields cannot hold.
    badAngle.takts[0].raw[QStringLiteral("angle")] = QStringLiteral("45°");
    fx::TaktFile badDirection;
    // The takt reader refuses a direction without a number. The parameter-file reader is more
    // lenient: NumbersAndCodes shows it taking "x" as 0.
    badDirection.takts[0].raw[QStringLiteral("probe_direction")] = QStringLiteral("+y");
    const Case cases[] = {
        {"no attribute", fx::taktFileText(noAttr), "Id_Takt"},
        {"six children", fx::taktFileText(fewKids), "takt"},
        {"angle 45°", fx::taktFileText(badAngle), "„45°“"},
        {"direction +y", fx::taktFileText(badDirection), "probe_direction"},
        {"not xml", "<takts><takt>", "XML"},
    };
    for (const Case& c : cases) {
        resetWorld();
        // The vector starts with one row, so the check below tells an untouched vector from one
        // that was cleared or extended.
        std::vector<Takty_PVZ_Rec> rows(1);
        TempFiles tmp;
        tmp.write(QStringLiteral("t.xml"), c.xml);
        chooseTakts(tmp, QStringLiteral("t.xml"));
        try {
            CteTaktyXml(0, rows);
            // ADD_FAILURE does not end the test, so the remaining cases still run when one damaged
            // file is accepted.
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const FileFormatError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.inMessage)))
                << c.name << ": " << e.message().toStdString();
        }
        EXPECT_EQ(rows.size(), 1u) << c.name;
    }
}

// ---------------------------------------------------------------- parameter files

TEST(PvzReader, SeveralScansReadIntoTheBuilderValues) {
    fx::PvzFile f;
    f.taktIdAttribute = QStringLiteral("Id_takt");
    f.scans.resize(3);
    // Only the middle scan gets values of its own. The scans on both sides keep the builder's
    // values apart from one number, so a value that slips into a neighbouring scan is caught at
    // the end.
    fx::PvzScan& s = f.scans[1];
    s.num_scan = "0815";
    s.orientation = "2";
    s.note_rep = "opakování 1";
    s.remark_scan = "vada u svaru";
    s.block = "B3";
    s.part = "KOLENO-VELKE-30";
    s.radius = 406.5;
    s.thickness = 25.5;
    s.ZERX = -3.25;
    s.ZERY = 1e-6;
    s.num_moving_union_x = 2;
    s.num_moving_union_y = 6;
    s.vel_moving_union_x = 12.5;
    s.vel_moving_union_y = 0.75;
    s.step_length = 2.5;
    s.name_operator = "Dvořák";
    // The start date is written day first with dots and the end date year first with dashes. Both
    // must give the same kind of day number, and the hour "8" needs no leading zero.
    s.test_date_start = "15.03.2021";
    s.test_time_start = "8:30:00";
    s.test_date_end = "2021-03-16";
    s.test_time_end = "23:59:59";
    // The array index is one less than the unit's number, so units[1] is unit 2 and units[5] is
    // unit 6.
    s.units[1].position = 90;
    s.units[1].moving_union = 4.5;
    s.units[1].offset_union = -1;
    s.units[5].position = 7;
    fx::PvzTakt t;
    t.Id = "2";
    t.probe_ID = "SEB4";
    t.angle = 0;
    t.offset_x = -5.5;
    t.offset_y = 3;
    t.material_velocity = 5920;
    t.probe_direction = 3;
    t.probe_surface = 2;
    s.takts.push_back(t);
    s.steps = {fx::PvzStep{}, fx::PvzStep{}};
    s.steps[1].num_step = "1";
    s.steps[1].coordinate_x = 100;
    s.steps[1].coordinate_y = -20;
    s.steps[1].temperature_UT = 22.5;
    s.steps[1].humidity_UT = 61;
    f.scans[2].num_scan = "0816";

    resetWorld();
    const auto scans = readVp(fx::pvzFileText(f));
    ASSERT_EQ(scans.size(), 3u);
    const PVP2Record& r = scans[1];
    EXPECT_EQ(r.num_sken, QStringLiteral("0815"));
    EXPECT_EQ(r.orientace, QStringLiteral("2"));
    EXPECT_EQ(r.note_rep, QStringLiteral("opakování 1"));
    EXPECT_EQ(r.remark_scan, QStringLiteral("vada u svaru"));
    EXPECT_EQ(r.block, QStringLiteral("B3"));
    EXPECT_EQ(r.part, QStringLiteral("KOLENO-VELKE-30"));  // the editor keeps up to 50
    EXPECT_EQ(r.radius, 406.5f);
    EXPECT_EQ(r.thickness, 25.5f);
    EXPECT_EQ(r.ZERX, -3.25f);
    EXPECT_EQ(r.ZERY, 1e-6f);  // written "1E-06" or "1E-6"
    EXPECT_EQ(r.num_moving_union_x, 2);
    EXPECT_EQ(r.num_moving_union_y, 6);
    EXPECT_EQ(r.vel_moving_union_x, 12.5f);
    EXPECT_EQ(r.vel_moving_union_y, 0.75f);
    EXPECT_EQ(r.step_length, 2.5f);
    EXPECT_EQ(r.name_operator, QStringLiteral("Dvořák"));
    // 15.3.2021 is day 44270 after 30.12.1899 (44197 for 1.1.2021, + 31 + 28 + 14);
    // 8:30 is 8.5 / 24 of a day.
    EXPECT_DOUBLE_EQ(r.test_date_start, 44270.0);
    EXPECT_DOUBLE_EQ(r.test_time_start, 8.5 / 24);
    // One day after the start date, 44270 + 1, although the text has the other form.
    EXPECT_DOUBLE_EQ(r.test_date_end, 44271.0);
    // 23:59:59 is 86399 of the 86400 seconds of a day, so the end of the day stays just below 1.
    EXPECT_DOUBLE_EQ(r.test_time_end, (86400.0 - 1) / 86400);
    for (int u = 0; u < 6; ++u) EXPECT_EQ(r.Start_positin_units[size_t(u)].num_moving_union, u + 1);
    EXPECT_EQ(r.Start_positin_units[1].position, 90.0f);
    EXPECT_EQ(r.Start_positin_units[1].moving_union, 4.5f);
    EXPECT_EQ(r.Start_positin_units[1].offset_union, -1.0f);
    EXPECT_EQ(r.Start_positin_units[5].position, 7.0f);
    // This value was not set above. It comes from the builder and shows that setting only the
    // position of unit 6 left its other values alone.
    EXPECT_EQ(r.Start_positin_units[5].moving_union, 2.0f);
    ASSERT_EQ(r.Takts_parametres.size(), 2u);
    const Channels_Parametres_Record_2& k = r.Takts_parametres[1];
    EXPECT_EQ(k.ID_Takts, QStringLiteral("2"));
    EXPECT_EQ(k.probe_id, QStringLiteral("SEB4"));
    EXPECT_EQ(k.angle, 0.0f);
    EXPECT_EQ(k.offset_x, -5.5f);
    EXPECT_EQ(k.offset_y, 3.0f);
    EXPECT_EQ(k.material_velocity, 5920.0f);
    EXPECT_EQ(k.probe_direction, 3);
    EXPECT_EQ(k.probe_surface, 2);
    ASSERT_EQ(r.Move_parameters.size(), 2u);
    EXPECT_EQ(r.Move_parameters[1].ID_Step, 1);
    EXPECT_EQ(r.Move_parameters[1].coordinate_x, 100.0f);
    EXPECT_EQ(r.Move_parameters[1].coordinate_y, -20.0f);
    EXPECT_EQ(r.Move_parameters[1].temperature_UT, 22.5f);
    EXPECT_EQ(r.Move_parameters[1].humidity_UT, 61.0f);
    EXPECT_EQ(scans[0].num_sken, QStringLiteral("1234"));
    EXPECT_EQ(scans[2].num_sken, QStringLiteral("0816"));
    // The middle scan has 6 here. The builder's 3 shows that nothing of it carried over into the
    // following scan.
    EXPECT_EQ(scans[2].num_moving_union_y, 3);
}

TEST(PvzReader, ScanWithoutOrientationIsSkippedButKeepsItsPlace) {
    fx::PvzFile f;
    f.scans.resize(3);
    f.scans[1].orientation = "";
    f.scans[1].num_scan = "skip";
    f.scans[2].num_scan = "third";
    resetWorld();
    const auto scans = readVp(fx::pvzFileText(f));
    // A scan is stored at its position in the file, and the array grows only when one is stored.
    // Scan 0 makes it one long, scan 1 is passed over, and scan 2 makes it three long with an
    // empty record at index 1.
    ASSERT_EQ(scans.size(), 3u);
    EXPECT_EQ(scans[1].num_sken, QString());
    EXPECT_TRUE(scans[1].Takts_parametres.empty());
    EXPECT_EQ(scans[2].num_sken, QStringLiteral("third"));
    // A last scan without orientation does not lengthen the array.
    f.scans.resize(2);
    EXPECT_EQ(readVp(fx::pvzFileText(f)).size(), 1u);
}

TEST(PvzReader, OnlyTheFirstSixUnitsAreRead) {
    fx::PvzFile f;
    fx::PvzUnit seventh;
    seventh.num_moving_union = "7";
    seventh.position = 77;
    f.scans[0].units.push_back(seventh);
    // Unit 6 gets 66 and the extra unit 77. If the seventh were written over the last place, the
    // position read below would be 77 instead of 66.
    f.scans[0].units[5].position = 66;
    resetWorld();
    const auto scans = readVp(fx::pvzFileText(f));
    EXPECT_EQ(scans.at(0).Start_positin_units[5].num_moving_union, 6);
    EXPECT_EQ(scans.at(0).Start_positin_units[5].position, 66.0f);
}

TEST(PvzReader, TextsAreCutToTheirFields) {
    fx::PvzFile f;
    // Thirty characters lie between the two limits for this field: the editor's reader keeps all
    // of them, and the merge's reader at the end of this test keeps ten.
    f.scans[0].part = QString(30, QLatin1Char('p'));
    f.scans[0].name_operator = QString(60, QLatin1Char('n'));
    f.scans[0].remark_scan = QStringLiteral("Ω");  // no such character in the code page
    resetWorld();
    const auto scans = readVp(fx::pvzFileText(f));
    EXPECT_EQ(scans.at(0).part.size(), 30);
    EXPECT_EQ(scans.at(0).name_operator.size(), 50);
    EXPECT_EQ(scans.at(0).remark_scan, QStringLiteral("?"));
    // The merge's reader keeps 10 characters of the part.
    PPD2Record r;
    // The scan is found by its text, so the builder's text for this same scan is passed as the
    // choice. The result is asserted because r means nothing if no scan matched.
    ASSERT_TRUE(readPd2Scan(fx::pvzFileText(f), QStringLiteral("f"), fx::pvzScanText(f.scans[0]), r));
    EXPECT_EQ(r.part, QString(10, QLatin1Char('p')));
}

TEST(PvzReader, ScanTexts) {
    fx::PvzFile f;
    f.scans.resize(4);
    f.scans[0].num_scan = "12";
    f.scans[0].orientation = "A";
    f.scans[1].num_scan = "12";
    f.scans[1].orientation = "A";
    f.scans[1].note_rep = "x";
    // Listing the scans tolerates a missing num_scan attribute, although CteVP2Xml refuses such a
    // file. Scans without orientation are listed too.
    f.scans[2].hasNumScan = false;
    f.scans[2].orientation = "";
    f.scans[2].note_rep = "x";
    f.scans[3].num_scan = "";
    f.scans[3].orientation = "";
    // The text is the number, a dot and the orientation, then " - " and the note if there is one.
    // With number and orientation both empty the dot goes as well, which leaves " - x" or an empty
    // text. Every scan has its entry, so list positions match scan positions.
    EXPECT_EQ(pvzScanTexts(fx::pvzFileText(f), QStringLiteral("f")),
              (QStringList{QStringLiteral("12.A"), QStringLiteral("12.A - x"), QStringLiteral(" - x"), QString()}));
}

TEST(PvzReader, ChosenScanSeveralTimesIsReadInOrder) {
    fx::PvzFile f;
    f.taktIdAttribute = QStringLiteral("Id_takt");
    f.scans.resize(3);
    f.scans[0].radius = 100;
    // Scans 0 and 2 both have the text "1234.1" and are read into one record, one after the other.
    // This one has three takts and the last has one, so the takt array must shrink from three to
    // one.
    f.scans[0].takts.assign(3, fx::PvzTakt{});
    f.scans[0].takts[0].probe_ID = "PRVNI";
    f.scans[0].takts[1].probe_ID = "DRUHA";
    f.scans[1].num_scan = "jiny";
    // This scan has another number and must be passed over. A radius of 999 in the result would
    // show that it was read.
    f.scans[1].radius = 999;
    f.scans[2].raw[QStringLiteral("radius")] = "";  // empty: the first scan's value stays
    f.scans[2].block = "B9";
    f.scans[2].takts[0].raw[QStringLiteral("probe_ID")] = "";
    resetWorld();
    TempFiles tmp;
    tmp.write(QStringLiteral("pd.xml"), fx::pvzFileText(f));
    choosePd(tmp, QStringLiteral("pd.xml"), QStringLiteral("1234.1"));
    CtePD2Xml();
    // Two scans match the choice, yet there is one record: the later scan is laid over the earlier
    // one. The radius goes from 100 to an empty text and stays 100, while the block becomes "B9".
    ASSERT_EQ(PPD2_Data.size(), 1u);
    const PPD2Record& r = PPD2_Data[0];
    EXPECT_EQ(r.radius, 100.0f);
    EXPECT_EQ(r.block, QStringLiteral("B9"));
    // The last scan has one takt: the array shrinks to it, and its empty probe keeps
    // the earlier value of entry 0.
    ASSERT_EQ(r.Takts_parametres.size(), 1u);
    EXPECT_EQ(r.Takts_parametres[0].probe_id, QStringLiteral("PRVNI"));
}

TEST(PvzReader, BothSpellingsOfTheTaktAttribute) {
    for (const char* attr : {"Id_takt", "Id_Takt"}) {
        fx::PvzFile f;
        f.taktIdAttribute = QString::fromLatin1(attr);
        f.scans[0].takts[0].Id = "5";
        // The file also starts with a byte order mark, which must not disturb the parser in front
        // of the XML declaration.
        f.bom = true;
        resetWorld();
        const auto scans = readVp(fx::pvzFileText(f));
        EXPECT_EQ(scans.at(0).Takts_parametres.at(0).ID_Takts, QStringLiteral("5")) << attr;
    }
}

TEST(PvzReader, DamagedFilesAreRefusedAndLeaveTheRecordsAlone) {
    struct Case {
        const char* name;
        QByteArray xml;
        const char* inMessage;
    };
    // Builds a sound file of two scans and applies one change to it, so that each case has a
    // single reason to be refused. Several changes hit the second scan, after a first one that
    // reads without trouble.
    auto file = [](auto change) {
        fx::PvzFile f;
        f.scans.resize(2);
        change(f);
        return fx::pvzFileText(f);
    };
    std::string deep;
    // The elements are nested 100000 deep and never closed. The expected message is the one about
    // depth, not the general XML one, so the depth has to be noticed before the missing end tags
    // are.
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    const Case cases[] = {
        {"no takt attribute", file([](fx::PvzFile& f) { f.taktIdAttribute = "id"; }), "Id_Takt"},
        {"no num_scan", file([](fx::PvzFile& f) { f.scans[1].hasNumScan = false; }), "num_scan"},
        {"union attribute", file([](fx::PvzFile& f) { f.scans[1].units[2].num_moving_union = "III"; }),
         "num_moving_union"},
        {"unit 300", file([](fx::PvzFile& f) { f.scans[0].num_moving_union_x = 300; }), "0 do 255"},
        {"two units", file([](fx::PvzFile& f) { f.scans[1].units.resize(2); }), "start_position_unit"},
        {"step of 3", file([](fx::PvzFile& f) { f.scans[1].steps[0].children = 3; }), "Step"},
        {"union of 2", file([](fx::PvzFile& f) { f.scans[0].units[0].children = 2; }), "union"},
        {"scan without children", "<data_PVZ><Scan num_scan=\"1\"/></data_PVZ>", "Scan"},
        {"velocity", file([](fx::PvzFile& f) { f.scans[1].takts[0].raw["material_velocity"] = "rychle"; }),
         "material_velocity"},
        {"time", file([](fx::PvzFile& f) { f.scans[1].test_time_end = "25:00:00"; }), "čas"},
        {"not xml", "<?xml version=\"1.0\"?><data_PVZ><Scan>", "XML"},
        {"deep", QByteArray::fromStdString(deep), "hluboko"},
    };
    for (const Case& c : cases) {
        resetWorld();
        // A marked record stands in place of earlier data. The size alone would not prove that it
        // survived, since a file with one scan also gives one record; the block text does.
        PVP2_Data.assign(1, PVP2Record{});
        PVP2_Data[0].block = QStringLiteral("před");
        TempFiles tmp;
        tmp.write(QStringLiteral("vp.xml"), c.xml);
        chooseVp(tmp, QStringLiteral("vp.xml"));
        try {
            CteVP2Xml();
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const FileFormatError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.inMessage)))
                << c.name << ": " << e.message().toStdString();
        }
        ASSERT_EQ(PVP2_Data.size(), 1u) << c.name;
        EXPECT_EQ(PVP2_Data[0].block, QStringLiteral("před")) << c.name;
    }
}

// A number the float field cannot hold is a damaged value like a word: kept as an
// infinity it would be written back as an empty element and read again as 0.
TEST(PvzReader, NumbersBeyondAFloatAreDamaged) {
    // One scan written by hand; "@" stands for the first unit's position.
    const QByteArray sablona =
        "<?xml version=\"1.0\"?><data_PVZ><Scan num_scan=\"0101\">"
        "<orientation>A</orientation><note_rep/><remark_scan/><block/><part/>"
        "<radius>250</radius><thickness/><ZERX/><ZERY/>"
        "<num_moving_union_x>1</num_moving_union_x><num_moving_union_y>2</num_moving_union_y>"
        "<vel_moving_union_x/><vel_moving_union_y/><step_length/><name_operator/>"
        "<test_date_start/><test_time_start/><test_date_end/><test_time_end/>"
        "<start_position_unit>"
        "<union num_moving_union=\"1\"><position>@</position><moving_union/><offset_union/></union>"
        "<union num_moving_union=\"2\"><position/><moving_union/><offset_union/></union>"
        "<union num_moving_union=\"3\"><position/><moving_union/><offset_union/></union>"
        "<union num_moving_union=\"4\"><position/><moving_union/><offset_union/></union>"
        "<union num_moving_union=\"5\"><position/><moving_union/><offset_union/></union>"
        "<union num_moving_union=\"6\"><position/><moving_union/><offset_union/></union>"
        "</start_position_unit><takts/><move_parameters/></Scan></data_PVZ>";
    // About 1e97, which a double holds easily but a float does not. The reader has to test the
    // range of the float, not only whether the text converts.
    const QByteArray devadesatSedm(97, '9');
    const struct {
        QByteArray position;
        bool damaged;
        float value;  // read when not damaged
    } cases[] = {
        {devadesatSedm, true, 0},
        {"1e39", true, 0},
        {"-3.5E38", true, 0},
        {"1e400", true, 0},  // beyond a double too
        {"inf", true, 0},
        {"nan", true, 0},
        {"-1.5e38", false, -1.5e38f},
        {"340000000000000000000000000000000000000", false, 3.4e38f},
    };
    // The largest float is about 3.4028e38. So -3.5E38 is just outside and refused, while 3.4e38
    // written out in digits is just inside and read. Infinity and "nan" are refused even when
    // spelled out.
    for (const auto& c : cases) {
        // Each case works on a fresh copy, because replace would leave no "@" in the template for
        // the next one.
        QByteArray xml = sablona;
        xml.replace("@", c.position);
        resetWorld();
        PVP2_Data.clear();
        TempFiles tmp;
        tmp.write(QStringLiteral("vp.xml"), xml);
        chooseVp(tmp, QStringLiteral("vp.xml"));
        try {
            CteVP2Xml();
            // Reached only when the reader did not throw, which is wrong for a damaged value. The
            // text is cut to 20 characters to keep the 97 nines out of the failure message.
            EXPECT_FALSE(c.damaged) << c.position.left(20).constData() << ": accepted";
            if (!c.damaged) {
                ASSERT_EQ(PVP2_Data.size(), 1u);
                EXPECT_EQ(PVP2_Data[0].Start_positin_units[0].position, c.value) << c.position.constData();
                // The radius stands before the units in the file. Its value shows that the rest of
                // the scan was read along with the position at the limit.
                EXPECT_EQ(PVP2_Data[0].radius, 250.0f);
            }
        } catch (const FileFormatError& e) {
            // The opposite check: an exception for a value that does fit is also a failure. The
            // message must name the element, so that the user can find the bad value.
            EXPECT_TRUE(c.damaged) << c.position.constData() << ": " << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("prvek „position“ má obsahovat číslo")))
                << e.message().toStdString();
            EXPECT_TRUE(PVP2_Data.empty());
        }
    }
    // The same in a takt file: an angle of 1e39.
    const QByteArray takty =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><takts>"
        "<takt Id_Takt=\"1\"><probe_ID>MWB45</probe_ID><angle>1e39</angle><offset_x/><offset_y/>"
        "<material_velocity/><probe_direction>0</probe_direction><probe_surface>1</probe_surface></takt></takts>";
    resetWorld();
    try {
        // The call throws before any rows are returned. Unlike the check above, this one expects
        // the message to quote the offending text as well.
        readTakts(takty);
        ADD_FAILURE() << "angle 1e39 accepted";
    } catch (const FileFormatError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("prvek „angle“ má obsahovat číslo, obsahuje „1e39“")))
            << e.message().toStdString();
    }
}

TEST(PvzReader, NumbersAndCodes) {
    // Numbers: '.' as written, ',' read the same, exponent, blanks around.
    // Codes: the leading digits count, whatever follows.
    struct Case {
        const char* radius;
        float value;
        const char* direction;
        int code;
    } cases[] = {
        {"12.5", 12.5f, "3", 3},     {"12,5", 12.5f, "3x", 3},   {" -1E2 ", -100.0f, " +2", 2},
        {".5", 0.5f, "x", 0},        {"7.", 7.0f, "300", 255},  {"1e-50", 0.0f, "-4", 0},
    };
    // The two columns are independent and share a file only to save runs. Too small a number is no
    // damage: 1e-50 becomes 0, whereas 1e39 is refused. Codes are held to 0 to 255, so "300" gives
    // 255 and "-4" gives 0, and a text without leading digits gives 0. The unit numbers of a scan
    // are stricter: 300 is refused there.
    for (const Case& c : cases) {
        fx::PvzFile f;
        f.scans[0].raw[QStringLiteral("radius")] = QString::fromLatin1(c.radius);
        f.scans[0].takts[0].raw[QStringLiteral("probe_direction")] = QString::fromLatin1(c.direction);
        resetWorld();
        const auto scans = readVp(fx::pvzFileText(f));
        EXPECT_EQ(scans.at(0).radius, c.value) << c.radius;
        EXPECT_EQ(scans.at(0).Takts_parametres.at(0).probe_direction, c.code) << c.direction;
    }
}

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "vmdump_runner.h"

namespace {
// Runs the tool and hands back its JSON output; the exit code goes out through the pointer, which
// must not be null.
QJsonObject runVmdump(const QStringList& args, int* exitCode) {
    const VmdumpRun r = runVmdumpTool(args);
    *exitCode = r.exitCode;
    return r.json();
}
}  // namespace

TEST(PvzReader, VmdumpPrintsScansAndTakts) {
    TempFiles tmp;
    fx::PvzFile f;
    f.taktIdAttribute = QStringLiteral("Id_takt");
    f.scans.resize(2);
    f.scans[1].num_scan = QStringLiteral("0815");
    f.scans[1].radius = 12.5;
    const QString pvz = tmp.write(QStringLiteral("p.xml"), fx::pvzFileText(f));
    int rc = -1;
    QJsonObject o = runVmdump({QStringLiteral("pvz"), pvz}, &rc);
    EXPECT_EQ(rc, 0);
    const QJsonArray scans = o[QStringLiteral("PVP2_Data")].toArray();
    // Asserted, because the lines below index the second scan.
    ASSERT_EQ(scans.size(), 2);
    EXPECT_EQ(scans[1].toObject()[QStringLiteral("num_sken")].toString(), QStringLiteral("0815"));
    EXPECT_EQ(scans[1].toObject()[QStringLiteral("radius")].toDouble(), 12.5);
    EXPECT_EQ(scans[1].toObject()[QStringLiteral("Takts_parametres")].toArray()[0].toObject()[QStringLiteral("angle")]
                  .toDouble(),
              45.0);

    fx::TaktFile t;
    t.takts[0].angle = 60.5;
    const QString takts = tmp.write(QStringLiteral("t.xml"), fx::taktFileText(t));
    // The number after --scan takes the part of the scan argument of CteTaktyXml and must come
    // back as TA_ID_SCAN.
    o = runVmdump({QStringLiteral("takts"), takts, QStringLiteral("--scan"), QStringLiteral("4")}, &rc);
    EXPECT_EQ(rc, 0);
    const QJsonObject row = o[QStringLiteral("Takty_PVZ")].toArray()[0].toObject();
    EXPECT_EQ(row[QStringLiteral("TA_ID_SCAN")].toInt(), 4);
    // 60.5 is exact as a float, so it survives the way through the float field and the JSON text
    // unchanged.
    EXPECT_EQ(row[QStringLiteral("TA_Uhel")].toDouble(), 60.5);
    EXPECT_EQ(row[QStringLiteral("TA_Smer")].toString(), QStringLiteral("+y"));

    // A parameter file is no takt file.
    o = runVmdump({QStringLiteral("takts"), pvz}, &rc);
    // A refusal is still answered in JSON, with the reason under "refused" and exit code 2, so a
    // caller can tell it from success by the code alone.
    EXPECT_EQ(rc, 2);
    EXPECT_EQ(o[QStringLiteral("refused")].toString(), QStringLiteral("Tento soubor nemá strukturu dat taktů."));
}

#include "InicializaceUnit.h"

TEST(PvzReader, StartUpResetEmptiesTheParameterRecords) {
    resetWorld();
    // The records are filled after resetWorld, so it is NulujDataSouboru that has to empty them.
    PVP2_Data.resize(2);
    PPD2_Data.resize(1);
    Sondy_PD1 = {1, 2};
    NulujDataSouboru();
    EXPECT_TRUE(PVP2_Data.empty());
    EXPECT_TRUE(PPD2_Data.empty());
    EXPECT_TRUE(Sondy_PD1.empty());
}
