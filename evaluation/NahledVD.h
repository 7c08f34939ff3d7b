#pragma once
// The small OpenGL view of the evaluation window: the stored point image of the
// current indication in the C, B or D projection, with rulers, a red cross at the
// maximum and an orange frame at the indication's box.
#include <QOpenGLWidget>
#include <array>
#include <cstdint>
#include <vector>

#include "model/CteVDUnit.h"
#include "platform/GlyphFontGL.h"

// Labels of a ruler from lo to hi: the values and the step (5, 10 or 20 mm).
struct StitkyPravitka {
    int krok = 5;
    std::vector<int> hodnoty;
};
StitkyPravitka stitkyPravitka(double lo, double hi);

// What the preview draws: the image and the row's whole-millimetre box and maximum.
struct ObrazNahledu {
    const ListOfImage_Rec* obraz = nullptr;  // null: nothing to draw
    int ax = 0, ay = 0, az = 0;
    int x1 = 0, x2 = 0, y1 = 0, y2 = 0, z1 = 0, z2 = 0;
};

class TNahledVD : public QOpenGLWidget {
    Q_OBJECT
public:
    explicit TNahledVD(QWidget* parent = nullptr);
    ~TNahledVD() override;
    // Sets what to draw and the projection (1 C, 2 B, 3 D) and redraws.
    void nastav(const ObrazNahledu& o, int zobrazeni);

protected:
    void initializeGL() override;
    void paintGL() override;

private:
    void DrawObrazVD();
    ObrazNahledu o_;
    int zobrazeni_ = 1;
    GlyphFontGL pismo_;
};
