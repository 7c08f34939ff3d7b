#pragma once
// The report sheets of the results and of the noise evaluation: rows 1 to 5 (report
// header), column widths and page set-up are common to both; each report
// adds its own rows below.
#include <QString>
#include <QVariant>
#include <array>
#include <functional>
#include <vector>

#include "CteNastaveniUnit.h"
#include "ZaznamyVDUnit.h"
#include "errors.h"
#include "system_error.h"
#include "platform/workbook/Workbook.h"

// Lays out a workbook and saves it to `cesta`; a workbook that cannot be made or saved
// reaches the caller as the file error that the windows and vmdump show: the workbook's
// message, or for one that could not be written in the temporary folder the save's own
// message with the cause and that folder.
template <class F>
void sesitJakoSoubor(const QString& cesta, F&& f) {
    try {
        f();
    } catch (const xlsx::ChybaSesitu& e) {
        if (e.docasnaSlozka().isEmpty()) throw FileIoError(e.zprava());
        const QString pricina = e.pricina() ? systemErrorText(e.pricina())
                                            : QStringLiteral("sešit se nepodařilo celý zapsat");
        throw FileIoError(QStringLiteral("Soubor „%1“ nelze zapsat: %2 (v dočasné složce „%3“)")
                              .arg(cesta, pricina, e.docasnaSlozka()));
    }
}

// Column widths, the report header in rows 1 and 3 with its underlined values and the
// page set-up (A4 one page wide, title rows 1 to 6, header, footer, margins, the first
// page number).
// Each report writes its own column titles into row 6.
void zahlaviSestavy(xlsx::List& l, const Hlavicka_Zaznamu_Rec& h, int prvniStrana);

// A column title of row 6: bold, centred both ways, wrapped.
xlsx::Format titulekSestavy();

// One row of the results report: columns A to M (Sken, CH, Sonda, PO, Xm, Ym, Zm, An,
// Dn, dx, dy, dz, Poznámka). A number goes into its cell as a number, a text as text,
// an empty value leaves the cell empty (separator rows stay blank).
using RadekSestavyVD = std::array<QVariant, 13>;

// The working records as report rows: the grid's texts of Sken, Takt, Sonda, Směr, Ax,
// Ay, Az, An, Dn, dx, dy, dz and Poznámka, the numbers as numbers rounded as shown.
std::vector<RadekSestavyVD> radkySestavyVD(const std::vector<ZaznamVD>& zaznamy);

// Opens the report just written to `cesta` for the user; when no application opens it,
// says where it was saved. The results window and the noise window end "Tisk" so.
void ukazSestavu(const QString& cesta);

// The results report ("Export VD") written to `cesta` atomically.
void ZapisSestavuVD(const std::vector<RadekSestavyVD>& radky, const Hlavicka_Zaznamu_Rec& h, int prvniStrana,
                    const QString& cesta);
