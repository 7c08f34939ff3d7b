#pragma once
// The PD choice "Otevřít soubor parametrů": lists the parameter files of the scan's
// folder, preselects the one that belongs to the scan and leaves the user's choice in
// SOUB_PD (PD_Version 1 fixed-width, 2 XML, 0 none). It only chooses; the callers merge.
#include <QDialog>
#include <array>
#include <functional>

#include "model/HledejPDUnit.h"
#include "platform/SeznamVyberu.h"

class QFileDialog;
class QLabel;
class QPushButton;

class TFormVyberPD : public QDialog {
    Q_OBJECT
public:
    explicit TFormVyberPD(QWidget* parent = nullptr);
    ~TFormVyberPD() override;

    QFileDialog* Open_PD;
    std::array<QLabel*, 6> Popisky{};
    std::array<TSeznamVyberu*, 3> Seznamy{};  // 0 fixed-width files, 1 PVZ files, 2 scans of the PVZ file
    std::array<QPushButton*, 4> Tlacitka{};  // TORV, PVZ, by hand, without PD

    void FormShow();
    // Lists the parameter files of SPUB_OBEC's folder; false when it cannot be listed.
    bool Hledej_PD();
    void ZmenSouborTORV();
    void ZmenSouborPVZ();
    void ZmenSkenPVZ();
    void OtevritPD_TORV();
    void OtevritPD_PVZ();
    void OtevritPD_Rucne();
    void OtevritPD_BezPD();

    const VysledekHledaniPD& nalezeno() const { return nalezeno_; }

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void vysledek(const QString& jmeno, const QString& sken, uint16_t druh);
    VysledekHledaniPD nalezeno_;
    bool shown_ = false;
};

// Registers the dialog with its launcher ZobrazVyberPD.
void registrujVyberPD();
