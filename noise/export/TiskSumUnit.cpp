#include "TiskSumUnit.h"

#include <QBuffer>
#include <QDateTime>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include "DatumUnit.h"
#include "model/binary_io.h"
#include "model/errors.h"
#include "model/ole_date.h"

namespace {
constexpr double kVyskaStrany = 297.0 - 2 * 10.0;  // printable height, mm
constexpr double kTitul = 41.7, kTakt = 24.8, kSoubor = 16.5;

// Floats as the report prints them: general format, up to 15 significant digits.
QString obecne(double v) { return QLocale().toString(v, 'g', 15); }

class Rozvrh {
public:
    SestavaSUM r;
    double y = 0;
    // A band that does not fit on the rest of the page starts the next one.
    void pas(double vyska) {
        if (y + vyska > kVyskaStrany + 1e-9 && y > 0) {
            ++r.stran;
            y = 0;
        }
    }
    void text(double x, double dy, double body, bool tucne, const QString& t, double konec = 0) {
        r.texty.push_back({r.stran - 1, x, y + dy, body, tucne, t, konec});
    }
};
}  // namespace

SestavaSUM rozvrhniSestavuSUM(const SUMRecord& s, const QString& jmeno) {
    Rozvrh v;
    v.text(37.0, 2.0, 16, true, QStringLiteral("Vyhodnocení periodické kontroly citlivosti"));
    v.text(5.3, 17.2, 12, false, QStringLiteral("Jméno souboru:"));
    v.text(47.6, 17.2, 12, false, leftCharacters(jmeno, 40));
    v.text(124.4, 17.2, 12, false, QStringLiteral("Datum:"));
    v.text(150.8, 17.2, 12, false, datumCesky(ole::toDateTime(s.date_time).date()));
    v.text(5.3, 29.1, 12, false, QStringLiteral("Počet MP Souborů:"));
    v.text(47.6, 29.1, 12, false, QString::number(s.num_FileMP));
    v.text(124.4, 29.1, 12, false, QStringLiteral("Počet taktů:"));
    v.text(150.8, 29.1, 12, false, QString::number(s.num_chanel));
    v.y = kTitul;

    for (int i = 0; i < s.num_chanel; ++i) {
        // The takt heading stays on the page of its first file.
        v.pas(kTakt + (s.Data_FileMP.empty() ? 0 : kSoubor));
        // The label ends before the takt number whatever the width of the face.
        v.text(15.2, 2.0, 14, true, QStringLiteral("TAKT Č:"), 33.4);
        v.text(34.4, 2.0, 14, true, obecne(i + 1));
        // The probe angle of the takt in the first file; without files there is none.
        if (!s.Data_FileMP.empty() && size_t(i) < s.Data_FileMP[0].Stat_chanel.size())
            v.text(60.9, 2.0, 12, true, obecne(double(s.Data_FileMP[0].Stat_chanel[size_t(i)].Angle)));
        v.text(15.2, 13.2, 12, false, QStringLiteral("Soubor MP"));
        v.text(63.5, 13.2, 12, false, QStringLiteral("Průměrné zesílení"));
        v.text(123.7, 13.2, 12, false, QStringLiteral("Celkem záznamů"));
        v.y += kTakt;
        for (const Data_FileMP_Rec& f : s.Data_FileMP) {
            if (size_t(i) >= f.Stat_chanel.size()) continue;
            const Stat_chanel_Rec& k = f.Stat_chanel[size_t(i)];
            v.pas(kSoubor);
            v.text(5.3, 5.3, 12, false, leftCharacters(f.neme_FileMP, 20));
            v.text(63.5, 5.3, 12, false, obecne(double(k.Average_Amplitud_Deci)));
            v.text(123.7, 5.3, 12, false, QString::number(k.Suma_Peak_chanel));
            v.y += kSoubor;
        }
    }
    return v.r;
}

void tiskniSestavuSUM(QPagedPaintDevice& zarizeni, const SestavaSUM& r) {
    zarizeni.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                                       QPageLayout::Millimeter));
    QPainter p(&zarizeni);
    if (!p.isActive()) throw FileIoError(QStringLiteral("Sestavu nelze vytisknout: tiskárnu nelze otevřít."));
    const double naMm = zarizeni.logicalDpiX() / 25.4;
    for (int strana = 0; strana < r.stran; ++strana) {
        if (strana > 0) zarizeni.newPage();
        for (const TextSestavy& t : r.texty) {
            if (t.strana != strana) continue;
            QFont f;
            f.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
            f.setPointSizeF(t.body);
            f.setBold(t.tucne);
            p.setFont(f);
            p.setPen(Qt::black);
            if (t.konec > 0)
                p.drawText(QRectF(0, t.y * naMm, t.konec * naMm, 20 * naMm), Qt::AlignRight | Qt::AlignTop, t.text);
            else
                p.drawText(QRectF(t.x * naMm, t.y * naMm, 200 * naMm, 20 * naMm), Qt::AlignLeft | Qt::AlignTop, t.text);
        }
    }
    p.end();
}

void ulozSestavuSUMPdf(const SestavaSUM& r, const QString& cesta) {
    // Painted in memory and saved as every other file is, so a failed write keeps the old file.
    QBuffer pamet;
    pamet.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&pamet);
        pdf.setResolution(300);
        pdf.setTitle(QStringLiteral("Vyhodnocení periodické kontroly citlivosti"));
        tiskniSestavuSUM(pdf, r);
    }
    pamet.close();
    saveFileAtomically(cesta, pamet.data());
}
