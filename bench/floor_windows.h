#pragma once
// The floor of the drawing benchmarks: viewport and projection of one data window of the
// three-window layout, set with plain OpenGL as the scene sets them.
#include <GL/gl.h>
#include <cstdint>
#include "model/CteVMUnit.h"

inline void oknoDatPodlahy(const Window_Data_Rec& w, uint8_t p) {
    const auto& v = w.Viewport;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    switch (p) {
        case 1:
            glViewport(53, 23, v[0][0], v[0][1]);
            glOrtho(w.MINX, w.MAXX, w.MAXY, w.MINY, -w.MINZ + 1, -w.MAXZ - 1);
            break;
        case 2:
            glViewport(53, v[0][1] + 43, v[1][0], v[1][1]);
            glOrtho(w.MINX, w.MAXX, w.MAXZ, w.MINZ, w.MAXY + 1, w.MINY - 1);
            break;
        default:
            glViewport(v[0][0] + 73, 23, v[2][0], v[2][1]);
            glOrtho(w.MINZ, w.MAXZ, w.MAXY, w.MINY, w.MINX - 1, w.MAXX + 1);
            break;
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (p == 2) glRotatef(270, 1, 0, 0);
    if (p == 3) glRotatef(90, 0, 1, 0);
}
