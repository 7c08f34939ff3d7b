// Files that another program or another instance changes after the program read them:
// the stamp of a file read, the attach to a results file replaced meanwhile, and the
// lock of the program folder that keeps a second instance from writing the settings.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include "CteVDUnit.h"
#include "CteVMUnit.h"
#include "SouboryUnit.h"
#include "TypyUnit.h"
#include "errors.h"
#include "file_stamp.h"
#include "file_test_support.h"
#include "JeSouborMP.h"
#include "stale_copy.h"
#include "otp_builder.h"
#include "ui_callbacks.h"

namespace {
using file_test::CommandUi;
using file_test::nacti;

bool zapis(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

bool nastavCas(const QString& path, const QDateTime& t) {
    QFile f(path);
    return f.open(QIODevice::ReadWrite) && f.setFileTime(t, QFileDevice::FileModificationTime);
}

const QDateTime kCas = QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::UTC);

}  // namespace

// The stamp tells a file replaced by another content from the same file, by size, by the
// hash of its bytes when size and time agree, and by time where only a head was hashed.
TEST(FileStampTest, TellsAnotherContentFromTheSameFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString cesta = dir.filePath("R.otp");
    const QByteArray puvodni("ABCDEFGHIJ");
    struct Pripad {
        const char* co;
        QByteArray nove;       // what is written over the file (empty: removed)
        bool stejnyCas;        // the time of the file put back to the stamp's
        qint64 hlava;          // bytes hashed into the stamp
        StavSouboru stav;
    };
    const Pripad pripady[] = {
        {"untouched", puvodni, true, 1 << 20, StavSouboru::Stejny},
        {"the same bytes written again", puvodni, false, 1 << 20, StavSouboru::Stejny},
        {"other bytes, same size and time", QByteArray("ABCDEFGHIX"), true, 1 << 20, StavSouboru::Zmeneny},
        {"longer", QByteArray("ABCDEFGHIJK"), true, 1 << 20, StavSouboru::Zmeneny},
        {"removed", QByteArray(), true, 1 << 20, StavSouboru::Chybi},
        // Only four bytes hashed: a change past them is seen by the time.
        {"head only, change past it, new time", QByteArray("ABCDEFGHIX"), false, 4, StavSouboru::Zmeneny},
        {"head only, same bytes, same time", puvodni, true, 4, StavSouboru::Stejny},
        // A new time with only a head hashed: the whole content decides.
        {"head only, same bytes, new time", puvodni, false, 4, StavSouboru::Stejny},
        {"head only, same head, other tail, new time", QByteArray("ABCDXXXXXX"), false, 4, StavSouboru::Zmeneny},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.co);
        ASSERT_TRUE(zapis(cesta, puvodni));
        ASSERT_TRUE(nastavCas(cesta, kCas));
        const FileStamp s = fileStamp(cesta, puvodni.constData(), size_t(puvodni.size()), p.hlava);
        EXPECT_EQ(s.size, 10);
        EXPECT_EQ(s.hashed, std::min<qint64>(10, p.hlava));
        if (p.nove.isEmpty()) {
            ASSERT_TRUE(QFile::remove(cesta));
        } else {
            ASSERT_TRUE(zapis(cesta, p.nove));
            ASSERT_TRUE(nastavCas(cesta, p.stejnyCas ? kCas : kCas.addSecs(60)));
        }
        EXPECT_EQ(stavSouboru(cesta, s), p.stav);
        // Another file, or no stamp, is never taken for a change of this one.
        EXPECT_EQ(stavSouboru(dir.filePath("jiny.otp"), s), StavSouboru::Stejny);
        EXPECT_EQ(stavSouboru(cesta, FileStamp{}), StavSouboru::Stejny);
    }
}

// A scan over 1 MB whose time changed but not its bytes (touched, copied with its bytes,
// put back by a backup tool) is still the file opened: "Přehled dat" shows it. A change
// past the first megabyte under a new time is a change.
TEST(FileStampTest, ATouchedLargeScanIsNoChange) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString cesta = dir.filePath("SK0101A.scn");
    QByteArray bajty(3 * 1024 * 1024 + 17, 'a');
    for (int i = 0; i < bajty.size(); i += 4099) bajty[i] = char('A' + i % 23);
    ASSERT_TRUE(zapis(cesta, bajty));
    ASSERT_TRUE(nastavCas(cesta, kCas));
    const FileStamp s = fileStamp(cesta, bajty.constData(), size_t(bajty.size()), kFileStampHeadBytes);

    ASSERT_TRUE(nastavCas(cesta, kCas.addSecs(3600)));
    EXPECT_EQ(stavSouboru(cesta, s), StavSouboru::Stejny);
    EXPECT_NO_THROW(proverOtevrenySken(cesta, s));

    QByteArray jine = bajty;
    jine[2 * 1024 * 1024] = 'z';
    ASSERT_TRUE(zapis(cesta, jine));
    ASSERT_TRUE(nastavCas(cesta, kCas.addSecs(7200)));
    EXPECT_EQ(stavSouboru(cesta, s), StavSouboru::Zmeneny);
    EXPECT_THROW(proverOtevrenySken(cesta, s), FileIoError);
}

// The stamp of a file as it is on disk, taken before a reader parses it.
TEST(FileStampTest, AStampTakenFromTheDiskTellsAChange) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString cesta = dir.filePath("PD0302.A");
    ASSERT_TRUE(zapis(cesta, "0302 Ukazkovy svar"));
    ASSERT_TRUE(nastavCas(cesta, kCas));
    const FileStamp s = fileStampNow(cesta);
    ASSERT_TRUE(s.known());
    EXPECT_EQ(s.size, 18);
    ASSERT_TRUE(nastavCas(cesta, kCas.addSecs(60)));
    EXPECT_EQ(stavSouboru(cesta, s), StavSouboru::Stejny);
    ASSERT_TRUE(zapis(cesta, "0302 JINY PROGRAMx"));
    ASSERT_TRUE(nastavCas(cesta, kCas));
    EXPECT_EQ(stavSouboru(cesta, s), StavSouboru::Zmeneny);
    EXPECT_FALSE(fileStampNow(dir.filePath("nic")).known());
}

// The one save of a file read that another program may have changed since: unchanged,
// it writes without a word; changed, it asks; "Ne" writes nothing and keeps the stamp,
// "Ano" writes and takes the stamp of the bytes written, so the next save asks nothing.
TEST(FileStampTest, ASaveOverAChangedFileAsksFirst) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString cesta = dir.filePath("g2.GEO");
    ASSERT_TRUE(zapis(cesta, "precteno"));
    FileStamp s = fileStamp(cesta, QByteArray("precteno"));
    RecordingUi u;
    setUi(&u);
    struct Zpet {
        ~Zpet() { setUi(nullptr); }
    } zpet;

    ASSERT_TRUE(ulozPrecteny(cesta, "moje 1", s));
    EXPECT_TRUE(u.questions.isEmpty());
    EXPECT_EQ(nacti(cesta), QByteArray("moje 1"));

    ASSERT_TRUE(zapis(cesta, "cizi obsah"));
    u.answer = false;
    EXPECT_FALSE(ulozPrecteny(cesta, "moje 2", s));
    EXPECT_EQ(u.questions, QStringList{": Soubor g2.GEO byl mezitím změněn jiným programem. Přepsat?"});
    EXPECT_EQ(nacti(cesta), QByteArray("cizi obsah"));
    EXPECT_FALSE(smiPrepsatPrecteny(cesta, s));

    u.questions.clear();
    u.answer = true;
    EXPECT_TRUE(ulozPrecteny(cesta, "moje 3", s));
    EXPECT_EQ(u.questions.size(), 1);
    EXPECT_EQ(nacti(cesta), QByteArray("moje 3"));
    u.questions.clear();
    EXPECT_TRUE(ulozPrecteny(cesta, "moje 4", s));
    EXPECT_TRUE(u.questions.isEmpty());

    // A file gone since, or another file than the one read, is written without a question.
    ASSERT_TRUE(QFile::remove(cesta));
    EXPECT_TRUE(ulozPrecteny(cesta, "moje 5", s));
    EXPECT_EQ(nacti(cesta), QByteArray("moje 5"));
    ASSERT_TRUE(zapis(cesta, "cizi obsah"));
    EXPECT_TRUE(ulozPrecteny(dir.filePath("jiny.GEO"), "x", s));
    EXPECT_TRUE(u.questions.isEmpty());
}

namespace {

void novaSada(int takty, const QString& cislo, const QString& orientace) {
    VM_Rec& vm = file_test::novaSada(takty);
    vm.Offset4.Num_scan = cislo;
    vm.Offset4.Orientation = orientace;
}

fx::otp::Scan skenSIndikaci(const QString& jmeno, float ax, uint16_t obraz) {
    fx::otp::Scan s;
    s.Scan = jmeno;
    fx::otp::Takt t;
    t.Stav = 4;
    t.channel = 1;
    t.Angle = "45";
    t.probe_direction = "+y";
    fx::otp::Indication i;
    i.Ax = ax;
    i.Note = QStringLiteral("cizí ") + jmeno;
    i.Image = 1;
    i.Data_Image = obraz;
    t.indications = {i};
    s.takts = {t};
    return s;
}

fx::otp::Scan oddelovac() {
    fx::otp::Scan s;
    fx::otp::Takt t;
    t.Stav = 0;
    t.channel = 0;
    s.takts = {t};
    return s;
}

// Three scans with indications and images, as another program leaves them.
fx::otp::File triSkeny(const QString& treti) {
    fx::otp::File f;
    f.scans = {skenSIndikaci("1111/A", 11, 0), oddelovac(), skenSIndikaci("2222/B", 22, 1), oddelovac(),
               skenSIndikaci(treti, 33, 2)};
    for (int i = 0; i < 3; ++i) {
        fx::otp::Image im;
        im.points = {{1, 0, 0, float(i), 2, 3}};
        f.images.push_back(im);
    }
    return f;
}

struct Slozka {
    QTemporaryDir dir;
    Slozka() {
        SOUB_VD.CeleCesta = dir.path() + "/";
        SOUB_VD.CeleJmeno = "R.otp";
    }
    QString cesta() const { return dir.filePath("R.otp"); }
};

}  // namespace

// "Otevřít" of the attach dialog on a results file that another program replaced while
// the dialog was open: the new scan joins what the file holds now; the other program's
// scans, their indications and images stay. Its name is the one offered, or the next
// free one when the file now holds a scan of that name.
TEST(ChangedResultsFile, AttachingANewScanAddsItToWhatTheFileHoldsNow) {
    struct Pripad {
        const char* treti;   // the name of the other program's third scan
        const char* jmeno;   // the name the new scan gets
    };
    const Pripad pripady[] = {{"3333/C", "1234/C"}, {"1234/C", "1234/CA"}};
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.treti);
        Slozka sl;
        CommandUi u;
        setUi(&u);
        novaSada(2, "1234", "C");
        ASSERT_TRUE(fx::otp::saveFile(fx::otp::File{}, sl.cesta()));
        NulujVD();
        // The dialog read the file with no scans and offered the data set's own name.
        PVD_Data.push_back(cteVDSoubor(sl.cesta()));
        Hodnoceni.NewSken = true;
        Hodnoceni.ScenName = "1234/C";
        ASSERT_TRUE(fx::otp::saveFile(triSkeny(QString::fromUtf8(p.treti)), sl.cesta()));

        NactiVD();

        const PVDRecord v = cteVDSoubor(sl.cesta());
        ASSERT_EQ(v.Offset2.NON_Scan, 7);
        const char* const jmena[] = {"1111/A", "", "2222/B", "", p.treti, "", p.jmeno};
        for (int i = 0; i < 7; ++i) EXPECT_EQ(v.Offset2.ListOfScan[size_t(i)].Scan, QString::fromUtf8(jmena[i])) << i;
        const float ax[] = {11, 22, 33};
        for (int k = 0; k < 3; ++k) {
            const Chanel_Work_Rec& t = v.Offset2.ListOfScan[size_t(2 * k)].Chanel_Work.at(0);
            ASSERT_EQ(t.NON_Indik_Chanel, 1);
            EXPECT_EQ(t.Indik_Chanel[0].Ax, ax[k]);
            EXPECT_EQ(t.Indik_Chanel[0].Data_Image, k);
        }
        EXPECT_EQ(v.Offset4.NON_Image, 3);
        EXPECT_EQ(v.Offset2.ListOfScan[6].NON_Chanel_Work, 2);
        EXPECT_EQ(Hodnoceni.ScenName, QString::fromUtf8(p.jmeno));
        ASSERT_EQ(u.messages.size(), 1u);
        EXPECT_EQ(u.messages[0].kind, MessageKind::Information);
        EXPECT_EQ(u.messages[0].text, QStringLiteral("Soubor výsledků R.otp byl mezitím změněn jiným programem. Sken byl "
                                                     "přidán k jeho nynějšímu obsahu jako „%1“.")
                                          .arg(QString::fromUtf8(p.jmeno)));
        setUi(nullptr);
        NulujVD();
    }
}

// The file unchanged since it was read: the attach writes as ever, without a word.
TEST(ChangedResultsFile, AnUnchangedFileIsWrittenWithoutAWord) {
    Slozka sl;
    CommandUi u;
    setUi(&u);
    novaSada(1, "1234", "C");
    ASSERT_TRUE(fx::otp::saveFile(triSkeny("3333/C"), sl.cesta()));
    NulujVD();
    PVD_Data.push_back(cteVDSoubor(sl.cesta()));
    Hodnoceni.NewSken = true;
    Hodnoceni.ScenName = "1234/C";
    NactiVD();
    EXPECT_EQ(cteVDSoubor(sl.cesta()).Offset2.NON_Scan, 7);
    EXPECT_TRUE(u.messages.empty());
    setUi(nullptr);
    NulujVD();
}

// An existing scan chosen in the dialog is looked up by its name in the file as it is
// now: its indications are those the file holds now; a scan no longer there is refused.
TEST(ChangedResultsFile, AttachingAnExistingScanTakesItFromTheFileAsItIsNow) {
    Slozka sl;
    CommandUi u;
    setUi(&u);
    novaSada(1, "2222", "B");
    fx::otp::File f;
    f.scans = {skenSIndikaci("2222/B", 5, 0)};
    f.images = {fx::otp::Image{}};
    ASSERT_TRUE(fx::otp::saveFile(f, sl.cesta()));
    NulujVD();
    PVD_Data.push_back(cteVDSoubor(sl.cesta()));
    Hodnoceni.NewSken = false;
    Hodnoceni.NOSken = 0;
    // Now at position 2, with another indication.
    ASSERT_TRUE(fx::otp::saveFile(triSkeny("3333/C"), sl.cesta()));
    NactiVD();
    EXPECT_EQ(Hodnoceni.ScenName, "2222/B");
    ASSERT_EQ(aktualniVM().Offset6.Indik_Chanel.size(), 1u);
    ASSERT_EQ(aktualniVM().Offset6.Indik_Chanel[0].Indik.size(), 1u);
    EXPECT_EQ(aktualniVM().Offset6.Indik_Chanel[0].Indik[0].X, 22.0f);

    // Replaced by a file without that scan: refused, nothing shown.
    novaSada(1, "2222", "B");
    PVD_Data.push_back(cteVDSoubor(sl.cesta()));
    Hodnoceni.NOSken = 2;
    fx::otp::File bez;
    bez.scans = {skenSIndikaci("9999/Z", 1, 0)};
    bez.images = {fx::otp::Image{}};
    ASSERT_TRUE(fx::otp::saveFile(bez, sl.cesta()));
    try {
        NactiVD();
        ADD_FAILURE() << "not refused";
    } catch (const RefusedError& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("Soubor výsledků R.otp byl mezitím změněn jiným programem a sken „2222/B“ v něm už není."));
    }
    EXPECT_FALSE(aktualniVM().Offset6.Data);
    EXPECT_EQ(cteVDSoubor(sl.cesta()).Offset2.NON_Scan, 1);
    setUi(nullptr);
    NulujVD();
}
