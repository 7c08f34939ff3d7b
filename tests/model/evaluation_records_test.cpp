// Working records of a results file: rows from the record, the write-back, the text
// export, the choice offered when a data set is attached.
#include <gtest/gtest.h>

#include <cmath>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "CteVDUnit.h"
#include "OtevreniVDUnit.h"
#include "ZaznamyVDUnit.h"
#include "binary_io.h"
#include "file_test_support.h"
#include "otp_builder.h"

namespace {

using file_test::nacti;
using file_test::vmdump;

fx::otp::Indication indikace(float ax, float ay, float az, float ap, float ad, float dn, const QString& note,
                             uint8_t image = 0, uint16_t da = 0) {
    fx::otp::Indication i;
    i.Ax = ax;
    i.Ay = ay;
    i.Az = az;
    i.Ap = ap;
    i.Ad = ad;
    i.Dn = dn;
    i.dx = 4.4f;
    i.dy = 5;
    i.dz = 6;
    i.x1 = 8;
    i.x2 = 12.25f;
    i.y1 = 18;
    i.y2 = 23;
    i.z1 = 27;
    i.z2 = 33;
    i.Note = note;
    i.Image = image;
    i.Data_Image = da;
    return i;
}

fx::otp::Takt takt(uint8_t stav, int32_t ch, const QString& uhel, const QString& smer, const QString& pozn = {}) {
    fx::otp::Takt t;
    t.Stav = stav;
    t.channel = ch;
    t.Angle = uhel;
    t.probe_direction = smer;
    t.CH_Note = pozn;
    return t;
}

fx::otp::Scan oddelovac() {
    fx::otp::Scan s;
    s.takts.push_back(takt(0, 0, {}, {}));
    return s;
}

// Two scans of the same name, an unnamed one, a long name, notes with the separator
// and line breaks, fractions, a takt note under indications, and one image.
fx::otp::File slozityVysledek() {
    fx::otp::File f;
    f.Version = 1;
    fx::otp::Scan a;
    a.Scan = QStringLiteral("0123/X");
    a.NAME_MP = QStringLiteral("C:\\data\\sken1.scn");
    a.NAME_PD = QStringLiteral("PD1.pd");
    a.takts.push_back(takt(2, 1, QStringLiteral("45"), QStringLiteral("+y"), QStringLiteral("čeká")));
    fx::otp::Takt t4 = takt(4, 2, QStringLiteral("60,5"), QStringLiteral("-x"), QStringLiteral("skrytá poznámka"));
    t4.indications.push_back(indikace(10.5f, 11.5f, 123.4f, 73, -2.46f, 1.26f, QStringLiteral("a; \"b\"\r\nc")));
    t4.indications.push_back(indikace(-3, 0, 7, 100, 0.04f, 3, QString(2000, QChar(u'ž')), 1, 0));
    a.takts.push_back(t4);
    a.takts.push_back(takt(3, 3, QStringLiteral("70"), QStringLiteral("---"), QStringLiteral("bez")));
    a.takts.push_back(takt(1, 4, QStringLiteral("0"), QStringLiteral("+x")));
    f.scans.push_back(a);
    f.scans.push_back(oddelovac());
    fx::otp::Scan bez;
    bez.takts.push_back(takt(2, 1, QStringLiteral("45"), QStringLiteral("+y")));
    f.scans.push_back(bez);
    f.scans.push_back(oddelovac());
    fx::otp::Scan znovu = a;
    znovu.takts.resize(1);
    znovu.takts[0].Stav = 3;
    f.scans.push_back(znovu);
    f.scans.push_back(oddelovac());
    fx::otp::Scan dlouhy;
    dlouhy.Scan = QStringLiteral("0123/X-dlouhé-jméno-skenu");
    dlouhy.NAME_GD = QString(300, QLatin1Char('g'));
    dlouhy.takts.push_back(takt(2, 7, QStringLiteral("45"), QStringLiteral("-y")));
    f.scans.push_back(dlouhy);
    fx::otp::Image im;
    im.points.push_back({1, 0.5f, 0, 10, 20, 30});
    f.images.push_back(im);
    return f;
}

QByteArray bajty(const fx::otp::File& f) { return fx::otp::fileBytes(f); }

TEST(WorkingRecords, RowsOfARecordByTaktState) {
    const PVDRecord v = cteVDData(bajty(slozityVysledek()).constData(), size_t(bajty(slozityVysledek()).size()));
    const std::vector<ZaznamVD> z = naplnZaznamyVD(v);
    // 0123/X: takt 1, two indications of takt 2, takt 3, takt 4; separator; unnamed;
    // separator; 0123/X again; separator; the long name.
    ASSERT_EQ(z.size(), 11u);
    const int stavy[] = {2, 4, 4, 3, 1, 0, 2, 0, 3, 0, 2};
    for (size_t i = 0; i < z.size(); ++i) EXPECT_EQ(stavZaznamu(z[i]), stavy[i]) << i;

    EXPECT_EQ(textPole(z[0], VD_Sken), "0123/X");
    EXPECT_EQ(textPole(z[0], VD_NAME_MP), "C:\\data\\sken1.scn");
    EXPECT_EQ(textPole(z[0], VD_Poznamka), "čeká");
    EXPECT_EQ(textPole(z[0], VD_Ax), "");
    // The scan stands on its first row only, the takt on its first indication only.
    EXPECT_FALSE(z[1][VD_Sken].isValid());
    EXPECT_EQ(textPole(z[1], VD_Takt), "2");
    EXPECT_EQ(textPole(z[2], VD_Takt), "");
    EXPECT_EQ(textPole(z[2], VD_P_Takt), "2");
    EXPECT_EQ(textPole(z[2], VD_P_Sken), "0123/X");
    // Whole millimetres half to even; An, Dn one decimal with a comma.
    EXPECT_EQ(textPole(z[1], VD_Ax), "10");
    EXPECT_EQ(textPole(z[1], VD_Ay), "12");
    EXPECT_EQ(textPole(z[1], VD_Az), "123");
    EXPECT_EQ(textPole(z[1], VD_An), "-2,5");
    EXPECT_EQ(textPole(z[1], VD_Dn), "1,3");
    EXPECT_EQ(textPole(z[2], VD_An), "0");
    EXPECT_EQ(textPole(z[2], VD_Dn), "3");
    EXPECT_EQ(textPole(z[1], VD_dx), "4");
    EXPECT_EQ(textPole(z[1], VD_X2), "12");
    EXPECT_EQ(textPole(z[2], VD_IMAGE_JE), "True");
    // The row holds the rounded values themselves.
    EXPECT_EQ(z[1][VD_Az].toDouble(), 123.0);
    // State 3: Ay is 0, the other values empty.
    EXPECT_EQ(textPole(z[3], VD_Ay), "0");
    EXPECT_EQ(textPole(z[3], VD_Ax), "");
    EXPECT_EQ(textPole(z[3], VD_Poznamka), "bez");
    // A separator row holds only its state.
    for (int p = 0; p < kPoliZaznamu; ++p)
        if (p != VD_P_Stav) {
            EXPECT_FALSE(z[5][size_t(p)].isValid()) << p;
        }
    // The unnamed scan has its (empty) name on its first row.
    EXPECT_TRUE(z[6][VD_Sken].isValid());
    EXPECT_EQ(textPole(z[6], VD_Sken), "");
    // Names are shown whole.
    EXPECT_EQ(textPole(z[10], VD_Sken), "0123/X-dlouhé-jméno-skenu");
}

// A file as the working records keep it: names given once, whole millimetres, An and Dn
// with one decimal; scans without a name after separators; a takt note under indications.
fx::otp::File cistyVysledek() {
    fx::otp::File f;
    f.Version = 1;
    fx::otp::Scan a;
    a.Scan = QStringLiteral("0123/X");
    a.NAME_MP = QStringLiteral("C:\\data\\sken1.scn");
    a.NAME_PD = QStringLiteral("PD1.pd");
    a.takts.push_back(takt(2, 1, QStringLiteral("45"), QStringLiteral("+y"), QStringLiteral("čeká")));
    fx::otp::Takt t4 = takt(4, 2, QStringLiteral("60,5"), QStringLiteral("-x"), QStringLiteral("skrytá poznámka"));
    t4.indications.push_back(indikace(10, 12, 123, 73, -2.5f, 1.3f, QStringLiteral("a; \"b\"\r\nc")));
    t4.indications.push_back(indikace(-3, 0, 7, 100, 0.1f, 3, QString(2000, QChar(u'ž')), 1, 0));
    for (fx::otp::Indication& i : t4.indications) i.dx = 4, i.x2 = 12;
    a.takts.push_back(t4);
    a.takts.push_back(takt(3, 3, QStringLiteral("70"), QStringLiteral("---"), QStringLiteral("bez")));
    a.takts.push_back(takt(1, 4, QStringLiteral("0"), QStringLiteral("+x")));
    f.scans.push_back(a);
    f.scans.push_back(oddelovac());
    fx::otp::Scan bez;
    bez.takts.push_back(takt(2, 1, QStringLiteral("45"), QStringLiteral("+y")));
    fx::otp::Takt b4 = takt(4, 2, QStringLiteral("60"), QStringLiteral("+y"));
    b4.indications.push_back(indikace(1, 2, 3, 50, -6, 0.8f, QStringLiteral("první")));
    b4.indications.push_back(indikace(4, 5, 6, 51, -5.9f, 0.9f, QStringLiteral("druhá")));
    for (fx::otp::Indication& i : b4.indications) i.dx = 4, i.x2 = 12;
    bez.takts.push_back(b4);
    f.scans.push_back(bez);
    f.scans.push_back(oddelovac());
    bez.takts.resize(1);
    bez.takts[0].channel = 9;
    f.scans.push_back(bez);
    f.scans.push_back(oddelovac());
    fx::otp::Scan dlouhy;
    dlouhy.Scan = QStringLiteral("0123/X-dlouhé-jméno-skenu");
    dlouhy.NAME_GD = QString(300, QLatin1Char('g'));
    dlouhy.takts.push_back(takt(2, 7, QStringLiteral("45"), QStringLiteral("-y")));
    f.scans.push_back(dlouhy);
    fx::otp::Image im;
    im.points.push_back({1, 0.5f, 0, 10, 20, 30});
    f.images.push_back(im);
    return f;
}

TEST(WorkingRecords, OpenedAndSavedRecordKeepsItsBytes) {
    const fx::otp::File f = cistyVysledek();
    const QByteArray puvodni = bajty(f);
    PVDRecord v = cteVDData(puvodni.constData(), size_t(puvodni.size()));
    ulozZaznamyVD(naplnZaznamyVD(v), v);
    const QByteArray ulozeno = zapisVDData(v, f.date_time_uloz);
    EXPECT_EQ(ulozeno.toHex(), puvodni.toHex());
}

TEST(WorkingRecords, NumbersAreRoundedAsTheyEnterARow) {
    // Whole millimetres and % half to even; An and Dn to one decimal.
    fx::otp::File f;
    fx::otp::Scan s;
    s.Scan = QStringLiteral("S");
    fx::otp::Takt t = takt(4, 1, QStringLiteral("45"), QStringLiteral("+y"));
    fx::otp::Indication a = indikace(12.5f, 13.5f, -2.5f, 72.5f, 3.25f, 1.26f, {});
    a.dx = 0.5f;
    a.dy = 1.5f;
    a.dz = 123.4f;
    a.x1 = 12.25f;
    a.x2 = -0.5f;
    fx::otp::Indication b = indikace(0.49f, 2.5f, 3.5f, 99.5f, -2.46f, 0.05f, {});
    t.indications = {a, b};
    s.takts.push_back(t);
    f.scans.push_back(s);
    const QByteArray puvodni = bajty(f);
    PVDRecord v = cteVDData(puvodni.constData(), size_t(puvodni.size()));
    const std::vector<ZaznamVD> z = naplnZaznamyVD(v);
    ASSERT_EQ(z.size(), 2u);
    struct Pole {
        int pole;
        double a, b;
    };
    // 0.05f lies just above 0.05 and 3.25 is a tie: 0.1 and 3.2.
    const Pole ocekavano[] = {{VD_Ax, 12, 0},     {VD_Ay, 14, 2},    {VD_Az, -2, 4}, {VD_Ap, 72, 100},
                              {VD_An, 3.2, -2.5}, {VD_Dn, 1.3, 0.1}, {VD_dx, 0, 4},  {VD_dy, 2, 5},
                              {VD_dz, 123, 6},    {VD_X1, 12, 8},    {VD_X2, 0, 12}};
    for (const Pole& p : ocekavano) {
        EXPECT_EQ(z[0][size_t(p.pole)].toDouble(), p.a) << poleVD(p.pole).jmeno;
        EXPECT_EQ(z[1][size_t(p.pole)].toDouble(), p.b) << poleVD(p.pole).jmeno;
    }
    // A save writes them so.
    ulozZaznamyVD(z, v);
    const QByteArray ulozeno = zapisVDData(v, 1.0);
    const PVDRecord w = cteVDData(ulozeno.constData(), size_t(ulozeno.size()));
    const Indik_Chanel_VD_Rec& r = w.Offset2.ListOfScan.at(0).Chanel_Work.at(0).Indik_Chanel.at(0);
    EXPECT_EQ(r.Ax, 12.0f);
    EXPECT_EQ(r.Ay, 14.0f);
    EXPECT_EQ(r.Ap, 72.0f);
    EXPECT_EQ(r.Ad, 3.2f);
    EXPECT_EQ(r.Dn, 1.3f);
    EXPECT_EQ(r.dz, 123.0f);
    EXPECT_EQ(w.Offset2.ListOfScan[0].Chanel_Work[0].Indik_Chanel.at(1).Dn, 0.1f);
    // Typed values enter by the same rule; other fields as they are.
    EXPECT_EQ(hodnotaPoleVD(VD_Ax, 12.5), 12.0);
    EXPECT_EQ(hodnotaPoleVD(VD_An, -0.25), -0.2);
    // Beyond 32 bits a whole value stays whole and as it is, so a save writes what the row
    // shows (3e9 read from a file no longer shows 2147483647 and goes back as 2147483648).
    EXPECT_EQ(hodnotaPoleVD(VD_Ax, 1e12), 1e12);
    EXPECT_EQ(hodnotaPoleVD(VD_Ax, 3000000000.0), 3000000000.0);
    EXPECT_EQ(hodnotaPoleVD(VD_Ax, -0.4), 0.0);
    EXPECT_FALSE(std::signbit(hodnotaPoleVD(VD_Ax, -0.4)));
    EXPECT_EQ(hodnotaPoleVD(VD_Ax, std::nan("")), 0.0);
    {
        PVDRecord velky = v;
        velky.Offset2.ListOfScan.at(0).Chanel_Work.at(0).Indik_Chanel.at(0).Ax = 3e9f;
        velky.Offset2.ListOfScan.at(0).Chanel_Work.at(0).Indik_Chanel.at(0).dz = 1e20f;
        std::vector<ZaznamVD> radky = naplnZaznamyVD(velky);
        EXPECT_EQ(textPole(radky[0], VD_Ax), QStringLiteral("3000000000"));
        EXPECT_EQ(textPole(radky[0], VD_dz), QStringLiteral("100000002004087734272"));  // 1e20f itself
        ulozZaznamyVD(radky, velky);
        const QByteArray b = zapisVDData(velky, 1.0);
        const PVDRecord zpet = cteVDData(b.constData(), size_t(b.size()));
        EXPECT_EQ(zpet.Offset2.ListOfScan.at(0).Chanel_Work.at(0).Indik_Chanel.at(0).Ax, 3e9f);
        EXPECT_EQ(zpet.Offset2.ListOfScan.at(0).Chanel_Work.at(0).Indik_Chanel.at(0).dz, 1e20f);
    }
    EXPECT_EQ(hodnotaPoleVD(VD_P_Takt, 7.5), 7.5);
}

// The scans of a results file as `vmdump otp` reads it: "name|NAME_MP|takt:state(Ax...)".
QStringList skenyVmdump(const QString& soubor) {
    QByteArray json;
    if (vmdump({QStringLiteral("otp"), soubor}, &json) != 0) return {QString::fromUtf8(json)};
    QStringList out;
    const QJsonArray skeny = QJsonDocument::fromJson(json).object()["Offset2"].toObject()["ListOfScan"].toArray();
    for (const QJsonValue& s : skeny) {
        QStringList takty;
        for (const QJsonValue& t : s.toObject()["Chanel_Work"].toArray()) {
            QString tk = QStringLiteral("%1:%2").arg(t.toObject()["channel"].toInt()).arg(t.toObject()["Stav"].toInt());
            QStringList ax;
            for (const QJsonValue& i : t.toObject()["Indik_Chanel"].toArray())
                ax << QString::number(i.toObject()["Ax"].toDouble());
            if (!ax.isEmpty()) tk += QLatin1Char('(') + ax.join(QLatin1Char(',')) + QLatin1Char(')');
            takty << tk;
        }
        out << s.toObject()["Scan"].toString() + QLatin1Char('|') + s.toObject()["NAME_MP"].toString() +
                   QLatin1Char('|') + takty.join(QLatin1Char(','));
    }
    return out;
}

TEST(WorkingRecords, WriteBackFindsNamedScansByNameAndTaktsByNumber) {
    fx::otp::File f;
    fx::otp::Scan s1;
    s1.Scan = QStringLiteral("S1");
    s1.NAME_MP = QStringLiteral("s1.scn");
    s1.takts.push_back(takt(2, 1, QStringLiteral("45"), QStringLiteral("+y"), QStringLiteral("n1")));
    // A state-0 takt inside the named scan.
    s1.takts.push_back(takt(0, 0, {}, {}));
    fx::otp::Takt t2 = takt(4, 2, QStringLiteral("60"), QStringLiteral("+y"));
    t2.indications = {indikace(1, 0, 0, 50, -6, 1, {}), indikace(2, 0, 0, 50, -6, 1, {})};
    s1.takts.push_back(t2);
    s1.takts.push_back(takt(3, 3, QStringLiteral("70"), QStringLiteral("+y")));
    f.scans.push_back(s1);
    f.scans.push_back(oddelovac());
    // A scan without a name: its rows stay together, apart from the separators.
    fx::otp::Scan bez;
    bez.takts.push_back(takt(2, 1, QStringLiteral("45"), QStringLiteral("+y")));
    fx::otp::Takt b2 = takt(4, 2, QStringLiteral("60"), QStringLiteral("+y"));
    b2.indications = {indikace(5, 0, 0, 50, -6, 1, {}), indikace(6, 0, 0, 50, -6, 1, {})};
    bez.takts.push_back(b2);
    f.scans.push_back(bez);
    f.scans.push_back(oddelovac());
    // The name again: its rows join the first scan of the name.
    fx::otp::Scan znovu;
    znovu.Scan = QStringLiteral("S1");
    znovu.NAME_MP = QStringLiteral("jiny.scn");
    fx::otp::Takt z2 = takt(4, 2, QStringLiteral("60"), QStringLiteral("+y"));
    z2.indications = {indikace(3, 0, 0, 50, -6, 1, {})};
    znovu.takts.push_back(z2);
    znovu.takts.push_back(takt(1, 4, QStringLiteral("0"), QStringLiteral("+x")));
    f.scans.push_back(znovu);
    f.scans.push_back(oddelovac());
    fx::otp::Scan s2;
    s2.Scan = QStringLiteral("S2");
    s2.takts.push_back(takt(2, 5, QStringLiteral("45"), QStringLiteral("-y")));
    f.scans.push_back(s2);

    QTemporaryDir dir;
    const QString cesta = dir.filePath(QStringLiteral("v.OTP"));
    const QByteArray puvodni = bajty(f);
    PVDRecord v = cteVDData(puvodni.constData(), size_t(puvodni.size()));
    ulozZaznamyVD(naplnZaznamyVD(v), v);
    saveFileAtomically(cesta, zapisVDData(v, 1.0));
    // The state-0 takt becomes a separator of its own; the takts after it stay in S1 with
    // S1's file names, and the later S1 adds its indication and takt there.
    const QStringList ocekavano = {
        QStringLiteral("S1|s1.scn|1:2,2:4(1,2,3),3:3,4:1"),
        QStringLiteral("||0:0"),
        QStringLiteral("||0:0"),
        QStringLiteral("||1:2,2:4(5,6)"),
        QStringLiteral("||0:0"),
        QStringLiteral("||0:0"),
        QStringLiteral("S2||5:2"),
    };
    EXPECT_EQ(skenyVmdump(cesta), ocekavano);
    EXPECT_EQ(v.Offset2.ListOfScan[0].Chanel_Work[0].CH_Note, QStringLiteral("n1"));
}

TEST(WorkingRecords, NoRowsSaveAnEmptyScanListAndKeepTheImages) {
    const QByteArray puvodni = bajty(slozityVysledek());
    PVDRecord v = cteVDData(puvodni.constData(), size_t(puvodni.size()));
    ulozZaznamyVD({}, v);
    EXPECT_EQ(v.Offset2.NON_Scan, 0);
    EXPECT_TRUE(v.Offset2.ListOfScan.empty());
    EXPECT_EQ(v.Offset4.NON_Image, 1);
}

TEST(WorkingRecords, NewRecordDropsTheImageLinksOfKeptRows) {
    const QByteArray puvodni = bajty(slozityVysledek());
    std::vector<ZaznamVD> z = naplnZaznamyVD(cteVDData(puvodni.constData(), size_t(puvodni.size())));
    zrusOdkazyNaObrazy(z);
    EXPECT_FALSE(z[2][VD_IMAGE_JE].toBool());
    EXPECT_EQ(z[2][VD_IMAGE_DA].toInt(), 0);
    // Rows without indications stay without the fields.
    EXPECT_FALSE(z[0][VD_IMAGE_JE].isValid());
    const PVDRecord n = novyVD(45000.25);
    EXPECT_EQ(n.Offset0.date_time_zaloz, 45000.25);
    EXPECT_EQ(n.Offset2.NON_Scan, 0);
    EXPECT_EQ(n.Offset4.NON_Image, 0);
}

// The expected text, written out by hand (UTF-8 here, Windows-1250 in the file).
const char* const kCsv =
    "0123/X ; 1 ; 45 ; +y ;  ;  ;  ;  ;  ;  ;  ;  ; čeká ; \r\n"
    " ; 2 ; 60,5 ; -x ; 10 ; 12 ; 123 ; -2,5 ; 1,3 ; 4 ; 5 ; 6 ; \"a; \"\"b\"\"\r\nc\" ; \r\n"
    " ;  ;  ;  ; -3 ; 0 ; 7 ; 0 ; 3 ; 4 ; 5 ; 6 ; ŽŽŽ ; \r\n"
    " ; 3 ; 70 ; --- ;  ; 0 ;  ;  ;  ;  ;  ;  ; bez ; \r\n"
    " ; 4 ; 0 ; +x ;  ;  ;  ;  ;  ;  ;  ;  ;  ; \r\n"
    " ;  ;  ;  ;  ;  ;  ;  ;  ;  ;  ;  ;  ; \r\n";

fx::otp::File csvVysledek() {
    fx::otp::File f = slozityVysledek();
    f.scans.resize(2);
    f.scans[0].takts[1].indications[1].Note = QStringLiteral("ŽŽŽ");
    return f;
}

TEST(WorkingRecords, CsvExportByteForByte) {
    const QByteArray b = bajty(csvVysledek());
    const QByteArray csv = csvZaznamuVD(naplnZaznamyVD(cteVDData(b.constData(), size_t(b.size()))));
    QByteArray ocekavano = QByteArray(kCsv);
    // Windows-1250: č E8, á E1, Ž 8E.
    ocekavano.replace("č", "\xE8").replace("á", "\xE1").replace("Ž", "\x8E");
    EXPECT_EQ(csv.toStdString(), ocekavano.toStdString());
}

TEST(WorkingRecords, VmdumpExportCsvWritesTheSameText) {
    QTemporaryDir dir;
    const QString otp = dir.filePath(QStringLiteral("v.OTP")), out = dir.filePath(QStringLiteral("v.TXT"));
    ASSERT_TRUE(fx::otp::saveFile(csvVysledek(), otp));
    QByteArray json;
    ASSERT_EQ(vmdump({QStringLiteral("export-csv"), otp, out}, &json), 0) << json.constData();
    EXPECT_TRUE(json.contains("\"rows\": 6") || json.contains("\"rows\":6")) << json.constData();
    QByteArray ocekavano = QByteArray(kCsv);
    ocekavano.replace("č", "\xE8").replace("á", "\xE1").replace("Ž", "\x8E");
    EXPECT_EQ(nacti(out).toStdString(), ocekavano.toStdString());
    // A damaged file is refused with a message and writes nothing.
    QFile poskozeny(dir.filePath(QStringLiteral("bad.OTP")));
    ASSERT_TRUE(poskozeny.open(QIODevice::WriteOnly));
    poskozeny.write(bajty(csvVysledek()).left(40) + QByteArray("\xFF\xFF", 2));
    poskozeny.close();
    EXPECT_EQ(vmdump({QStringLiteral("export-csv"), poskozeny.fileName(), dir.filePath(QStringLiteral("x.TXT"))}), 2);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x.TXT"))));
}

Work_Data_Rec skeny(std::initializer_list<const char*> jmena) {
    Work_Data_Rec w;
    for (const char* j : jmena) {
        ListOfScan_Rec s;
        s.Scan = QString::fromUtf8(j);
        w.ListOfScan.push_back(s);
    }
    w.NON_Scan = uint16_t(w.ListOfScan.size());
    return w;
}

TEST(AttachChoice, OfferedAndPreselectedScan) {
    struct Pripad {
        std::initializer_list<const char*> skeny;
        const char* zaklad;
        const char* nabidka;
        int vybrany;
        bool limit;
    };
    const Pripad pripady[] = {
        {{"0123/X", "0123/XA"}, "0123/X", "0123/XB", 1, false},
        {{"0999/Y"}, "0123/X", "0123/X", -1, false},
        {{}, "0123/X", "0123/X", -1, false},
        {{"0123/XZ"}, "0123/X", "0123/X", 0, true},
        {{"0123/X"}, "0123/X", "0123/XA", 0, false},
        // Separators carry no name and are no choice.
        {{"", "0123/X", ""}, "0123/X", "0123/XA", 0, false},
        // The base is compared by its own length.
        {{"12/Y", "12/YA"}, "12/Y", "12/YB", 1, false},
        // A letter already used is skipped.
        {{"0123/X", "0123/XB", "0123/XA"}, "0123/X", "0123/XC", 2, false},
        {{"0123/XY", "0123/XZ", "0123/XA"}, "0123/X", "0123/X", 2, true},
    };
    for (const Pripad& p : pripady) {
        const NavrhSkenuVD n = navrhSkenuVD(skeny(p.skeny), QString::fromUtf8(p.zaklad));
        if (!p.limit) {
            EXPECT_EQ(n.ScenName, QString::fromUtf8(p.nabidka)) << p.zaklad;
        }
        EXPECT_EQ(n.vybrany, p.vybrany) << p.nabidka;
        EXPECT_EQ(n.limit, p.limit) << p.nabidka;
    }
    const std::vector<PojmenovanySken> s = pojmenovaneSkenyVD(skeny({"", "A", "", "B"}));
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[1].jmeno, "B");
    EXPECT_EQ(s[1].pozice, 3);
}

}  // namespace
