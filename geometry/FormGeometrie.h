#pragma once
// The geometry editor window: menus and toolbars with the file and insert commands,
// and the OpenGL panel with the four views in which the planes are drawn.
#include <QOpenGLWidget>
#include <QWidget>
#include <array>
#include <cstdint>

#include "platform/DialogWindow.h"
#include "platform/PismoGL.h"

class QAction;
class QFileDialog;
class QMenu;

// The panel of the four views; its mouse goes to the editing handlers.
class TPanelGeometrie : public QOpenGLWidget {
    Q_OBJECT
public:
    explicit TPanelGeometrie(QWidget* parent);
    ~TPanelGeometrie() override;
    uint32_t pismo() const { return pismo_.base(); }

protected:
    void initializeGL() override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    PismoPaneluGL pismo_{14};  // bold 14 px
};

class TFormGeometrie : public TDialogWindow {
    Q_OBJECT
public:
    enum Prikaz { Novy, Otevrit, Ulozit, UlozitJako, Nahled, Tisk, Konec, VlozitRovinu, VlozitKrivku, VlozitKruznici, Pocet };

    explicit TFormGeometrie(QWidget* parent = nullptr);
    ~TFormGeometrie() override;

    QFileDialog* OpenDialog1;
    QFileDialog* SaveDialog1;

    QAction* akce(Prikaz p) const { return akce_[p]; }
    QMenu* menuSoubor() const { return soubor_; }
    QMenu* menuNastroje() const { return nastroje_; }
    TPanelGeometrie* panel() const { return panel_; }

    // Redraws the views now.
    void VytvorGL1();
    void NovyGDClick();
    void OtevritGDClick();
    void UlozitGDClick();
    void UlozitJakoGDClick();
    // Enables the commands for the state of the geometry.
    void ZmenPanelyHodnoceni();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void FormShow();
    void PanelyGeometrie();
    void FormClose();
    void otevriBodRucne();
    bool smiZahoditZmeny();
    void nastavPopisek();

    std::array<QAction*, Pocet> akce_{};
    QMenu* soubor_ = nullptr;
    QMenu* nastroje_ = nullptr;
    QWidget* dok_ = nullptr;
    TPanelGeometrie* panel_ = nullptr;
    QString popisek_;  // the caption once it names the editor's own file
    bool postaveno_ = false;
    bool zavreno_ = false;
};

// Registers the editor as the window of "Tvorba geometrie".
void registrujGeometrii();
