#include "ExportSUMUnit.h"

#include <cmath>

#include "binary_io.h"
#include "evaluation/export/SestavaUnit.h"

using namespace xlsx;

void ZapisSestavuSUM(const SUMRecord& s, const Hlavicka_Zaznamu_Rec& h, const QString& cesta) {
    sesitJakoSoubor(cesta, [&] {
        Workbook wb;
        List& l = wb.pridejList(QStringLiteral("Export SUM"));
        zahlaviSestavy(l, h, 1);
        // Each value under its own title; a number and its unit (dB, záz.) share one.
        const Format t = titulekSestavy();
        l.text(5, 0, QStringLiteral("Soubor MP"), t);
        l.text(5, 1, QStringLiteral("Takt"), t);
        l.text(5, 2, QStringLiteral("Úhel"), t);
        l.sloucit(5, 5, 5, 6, QStringLiteral("Zesílení"), t);
        l.sloucit(5, 7, 5, 9, QStringLiteral("Celkem záznamů"), t);
        Format vlevo;
        vlevo.vodorovne = Vodorovne::Vlevo;
        Format db = vlevo;
        db.cisla = QStringLiteral("0.00");
        int radek = 5;
        for (const Data_FileMP_Rec& f : s.Data_FileMP)
            for (size_t t = 0; t < f.Stat_chanel.size() && t < s.num_chanel; ++t) {
                const Stat_chanel_Rec& k = f.Stat_chanel[t];
                ++radek;
                // A file name too long for a row goes on in the rows below.
                const int radku = l.text(radek, 0, f.neme_FileMP);
                l.cislo(radek, 1, double(t + 1));
                l.cislo(radek, 2, double(k.Angle));
                // Two decimals as shown, kept a number.
                l.cislo(radek, 5, std::nearbyint(double(k.Average_Amplitud_Deci) * 100) / 100, db);
                l.text(radek, 6, QStringLiteral("dB"));
                l.sloucit(radek, 7, radek, 8, QString(), vlevo);
                l.cislo(radek, 7, double(k.Suma_Peak_chanel), vlevo);
                l.text(radek, 9, QStringLiteral("záz."));
                radek += radku - 1;
            }
        saveFileAtomically(cesta, wb.obsah());
    });
}
