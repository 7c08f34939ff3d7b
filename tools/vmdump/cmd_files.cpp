// vmdump drw | otp | geo FILE: the program's own files as their readers leave them.
// vmdump otp-roundtrip | geo-roundtrip IN OUT: read IN and write it to OUT with the
// program's writer; the saved date read from IN is kept, so that OUT can be compared
// with IN byte for byte.
#include <QFileInfo>

#include "CteGDUnit.h"
#include "CteVDUnit.h"
#include "CteVMSouborUnit.h"
#include "CteVMUnit.h"
#include "OtevritSouborUnit.h"
#include "SouboryUnit.h"
#include "binary_io.h"
#include "dump_vm.h"
#include "errors.h"
#include "vmdump.h"

namespace {

using Jmeno = VmdumpPath;
Jmeno rozdel(const QString& path) { return vmdumpPath(path); }

// Names the file in the program's record of its kind, as the open dialog leaves it.
template <typename Soubor>
void pojmenuj(Soubor& s, const Jmeno& n) {
    // The readers, writers and file tests called below take no path argument. They find the file
    // through one of these records, so all three parts have to be set before such a call.
    s.CeleCesta = n.folder;
    s.CelePripona = n.extension;
    s.CeleJmeno = n.name;
}

// Saves what the program's writer made of IN to OUT and reports it.
int ulozKopii(const VmdumpArgs& a, Json& j, const QByteArray& bytes) {
    // The file is saved before the JSON object is opened, so the report speaks of a file already
    // written. The size printed below is the length of the bytes in memory, not a size read back
    // from the disk.
    saveFileAtomically(a.positional[1], bytes);
    j.beginObject();
    j.field("written", a.positional[1]);
    j.field("size", bytes.size());
    vmdumpMessages(j);
    j.endObject();
    return 0;
}

// Writes a list of lists: an element of p becomes an inner array of its own, so two elements of
// three numbers come out as two arrays of three and not as one row of six.
template <typename Pole>
void trojice(Json& j, const char* k, const Pole& p) {
    j.key(k).beginArray();
    for (const auto& t : p) j.array(t);
    j.endArray();
}

// ------------------------------------------------------------------ drawing sets

int cmdDrw(const VmdumpArgs& a, Json& j) {
    vmdumpStartup(a.progdir);
    // The open road of a drawing set: close reset, open test, file names, readers.
    const Jmeno n = rozdel(a.positional[0]);
    // The reset comes before the names and the readers, so that nothing of an earlier data set is
    // mixed into the record that is printed at the end.
    NulujVM(aktualniVM());
    // The file is only a candidate here. The test below looks at SPUB_OBEC, and SOUB_VM gets the
    // name once the test has passed, so a refused file never becomes the current drawing set.
    pojmenuj(SPUB_OBEC, n);
    if (!JeSouborVM())
        throw FileIoError(zpravaNeotevrenehoSouboru(QStringLiteral("Chyba při otvírání souboru dat - VM"),
                                                    spojCestu(SPUB_OBEC.CeleCesta, SPUB_OBEC.CeleJmeno)));
    pojmenuj(SOUB_VM, n);
    // The scan and the orientation come from fixed places in the file name: "VM0123A" gives "0123"
    // (four characters from index 2) and "A" (index 6). A shorter name gives shorter or empty
    // texts, not an error.
    SPUB_PROG.CeleSken = SOUB_VM.CeleJmeno.mid(2, 4);
    SPUB_PROG.CeleOrientace = SOUB_VM.CeleJmeno.mid(6, 1);
    CteVMHlavicku();
    CteVMPulseEcho();
    // The candidate's record goes back to its default values now that the reading is over. SOUB_VM
    // keeps the name of the open file.
    SPUB_OBEC = SPUB_OBEC_Rec{};

    j.beginObject();
    dumpVMFields(j, aktualniVM());
    vmdumpMessages(j);
    j.endObject();
    return 0;
}

// ------------------------------------------------------------------ results

void dumpVD(Json& j, const PVDRecord& v) {
    // Offsets, version and dates are printed as the record holds them. Nothing is recalculated, so
    // the output shows what the reader took from the file.
    const File_Header_VD_Rec& h = v.Offset0;
    j.key("Offset0").beginObject();
    j.field("offset0", h.offset0);
    j.field("offset1", h.offset1);
    j.field("offset2", h.offset2);
    j.field("offset3", h.offset3);
    j.field("offset4", h.offset4);
    j.field("Version", h.Version);
    j.field("date_time_zaloz", h.date_time_zaloz);
    j.field("date_time_uloz", h.date_time_uloz);
    j.endObject();

    j.key("Offset2").beginObject();
    // The stored count and the list are printed independently: the loop runs over the list itself.
    // A count that differs from the number of entries is therefore visible in the output. The same
    // holds for the channel, indication and image counts below.
    j.field("NON_Scan", v.Offset2.NON_Scan);
    j.key("ListOfScan").beginArray();
    for (const ListOfScan_Rec& s : v.Offset2.ListOfScan) {
        j.beginObject();
        j.field("Scan", s.Scan);
        j.field("NAME_MP", s.NAME_MP);
        j.field("NAME_VM", s.NAME_VM);
        j.field("NAME_PD", s.NAME_PD);
        j.field("NAME_GD", s.NAME_GD);
        j.field("NON_Chanel_Work", s.NON_Chanel_Work);
        j.key("Chanel_Work").beginArray();
        for (const Chanel_Work_Rec& t : s.Chanel_Work) {
            j.beginObject();
            j.field("Stav", t.Stav);
            j.field("channel", t.channel);
            j.field("Angle", t.Angle);
            j.field("probe_direction", t.probe_direction);
            j.field("CH_Note", t.CH_Note);
            j.field("NON_Indik_Chanel", t.NON_Indik_Chanel);
            j.key("Indik_Chanel").beginArray();
            for (const Indik_Chanel_VD_Rec& i : t.Indik_Chanel) {
                j.beginObject();
                j.field("Ax", i.Ax).field("Ay", i.Ay).field("Az", i.Az);
                j.field("Ap", i.Ap).field("Ad", i.Ad).field("Dn", i.Dn);
                j.field("dx", i.dx).field("dy", i.dy).field("dz", i.dz);
                j.field("x1", i.x1).field("x2", i.x2).field("y1", i.y1).field("y2", i.y2);
                j.field("z1", i.z1).field("z2", i.z2);
                j.field("Note", i.Note);
                j.field("Image", i.Image);
                j.field("Data_Image", i.Data_Image);
                j.endObject();
            }
            j.endArray();
            j.endObject();
        }
        j.endArray();
        j.endObject();
    }
    j.endArray();
    j.endObject();

    j.key("Offset4").beginObject();
    j.field("NON_Image", v.Offset4.NON_Image);
    j.key("ListOfImage").beginArray();
    for (const ListOfImage_Rec& o : v.Offset4.ListOfImage) {
        j.beginObject();
        j.field("NON_Peak", o.NON_Peak);
        // Colours and positions are two separate lists, each with an inner array per element, and
        // the stored NON_Peak does not limit either of them.
        trojice(j, "Color", o.Color);
        trojice(j, "Position", o.Position);
        j.endObject();
    }
    j.endArray();
    j.endObject();
}

// Prepares the global state CteVD starts from. Both results commands call it after the start-up
// and before the reading, so that they read a file under the same conditions.
void nastavVD(const QString& path) {
    Hodnoceni.JeEditVD = false;
    pojmenuj(SOUB_VD, rozdel(path));
}

int cmdOtp(const VmdumpArgs& a, Json& j) {
    vmdumpStartup(a.progdir);
    nastavVD(a.positional[0]);
    // Emptied first, so that front() below can only be a record that CteVD put there, not one left
    // from an earlier reading.
    PVD_Data.clear();
    CteVD();
    j.beginObject();
    dumpVD(j, PVD_Data.front());
    vmdumpMessages(j);
    j.endObject();
    return 0;
}

// Takes the same reading road as cmdOtp, then has zapisVDData build the whole file in memory, and
// ulozKopii saves it. IN and OUT are the first and the second positional argument.
int cmdOtpRoundtrip(const VmdumpArgs& a, Json& j) {
    vmdumpStartup(a.progdir);
    nastavVD(a.positional[0]);
    PVD_Data.clear();
    CteVD();
    const PVDRecord& v = PVD_Data.front();
    // The saved date is handed to the writer as an argument. A current time in its place would
    // make OUT differ from IN even when all the other data agree.
    return ulozKopii(a, j, zapisVDData(v, v.Offset0.date_time_uloz));
}

// ------------------------------------------------------------------ geometry

void dumpGD(Json& j, const PGDRecord& g) {
    const File_Header_GD_Rec& h = g.Offset0;
    j.key("Offset0").beginObject();
    j.field("offset0", h.offset0);
    j.field("offset1", h.offset1);
    j.field("offset2", h.offset2);
    j.field("Version", h.Version);
    j.field("date_time_zaloz", h.date_time_zaloz);
    j.field("date_time_uloz", h.date_time_uloz);
    j.endObject();

    const Data_Rec& d = g.Offset1;
    j.key("Offset1").beginObject();
    j.field("JsouData", d.JsouData);
    j.field("N_Lines", d.N_Lines);
    j.field("N_Planes", d.N_Planes);
    j.key("Lines").beginArray();
    for (const GLinesRecord& l : d.Lines) {
        j.beginObject();
        // The colour of a single line is one flat array, while a plane further down has a list of
        // colours and needs trojice for it.
        j.fieldArray("Barva", l.Barva);
        j.field("Tloustka", l.Tloustka);
        j.field("X1", l.X1).field("Y1", l.Y1).field("Z1", l.Z1);
        j.field("X2", l.X2).field("Y2", l.Y2).field("Z2", l.Z2);
        j.endObject();
    }
    j.endArray();
    j.key("Planes").beginArray();
    // A plane keeps one array per coordinate, unlike the list above with an object per line. The
    // two ends of its line i are read at index i across X1 to Z2.
    for (const GPlanesRecord& p : d.Planes) {
        j.beginObject();
        j.field("JePlane", p.JePlane);
        j.field("N_Lines", p.N_Lines);
        j.key("JeLines").beginArray();
        for (bool b : p.JeLines) j.value(b);
        j.endArray();
        trojice(j, "Barva", p.Barva);
        j.fieldArray("Tloustka", p.Tloustka);
        j.fieldArray("X1", p.X1);
        j.fieldArray("Y1", p.Y1);
        j.fieldArray("Z1", p.Z1);
        j.fieldArray("X2", p.X2);
        j.fieldArray("Y2", p.Y2);
        j.fieldArray("Z2", p.Z2);
        j.endObject();
    }
    j.endArray();
    j.endObject();
}

// The counterpart of nastavVD for geometry: CteGD takes no arguments, so the flag and the file
// name have to be in place before it is called.
void nastavGD(const QString& path) {
    Geometrie.Soubor_Editoru = false;
    pojmenuj(SOUB_GD, rozdel(path));
}

int cmdGeo(const VmdumpArgs& a, Json& j) {
    vmdumpStartup(a.progdir);
    nastavGD(a.positional[0]);
    CteGD();
    j.beginObject();
    dumpGD(j, PGD_Data.front());
    vmdumpMessages(j);
    j.endObject();
    return 0;
}

int cmdGeoRoundtrip(const VmdumpArgs& a, Json& j) {
    vmdumpStartup(a.progdir);
    nastavGD(a.positional[0]);
    CteGD();
    const PGDRecord& g = PGD_Data.front();
    // The bytes are made from the record while it still stands in PGD_Data, and with the saved
    // date that was read, as in the results round trip.
    return ulozKopii(a, j, zapisGDData(g, g.Offset0.date_time_uloz));
}

}  // namespace

VMDUMP_COMMAND("drw", "drw FILE", cmdDrw);
VMDUMP_COMMAND("otp", "otp FILE", cmdOtp);
VMDUMP_COMMAND("otp-roundtrip", "otp-roundtrip IN OUT", cmdOtpRoundtrip);
VMDUMP_COMMAND("geo", "geo FILE", cmdGeo);
VMDUMP_COMMAND("geo-roundtrip", "geo-roundtrip IN OUT", cmdGeoRoundtrip);
