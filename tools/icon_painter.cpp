/*
 * Paints the program's numbered toolbar-style pictures and a larger opening picture with QPainter,
 * and saves them into a folder. zapisVse drives it: for each number nakresli makes a transparent
 * image and scales the painter, nakresliObsah picks the drawing, and zapis encodes the result in
 * memory before it goes to disk. The small shape helpers draw in a grid of 32 by 32 units with y
 * growing downwards, whatever the pixel size. They share one painter, and nearly all leave their
 * last pen and brush set on it, so whoever draws next must set its own or inherits them. Later
 * shapes cover earlier ones, so the order of calls is part of each picture.
 */
#include "icon_painter.h"

#include <QBuffer>
#include <QDir>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "binary_io.h"
#include "errors.h"

namespace ikony {
namespace {

// One palette for all the shapes: a change here recolours every picture that uses the constant.
// Shades are derived from it with darker() and lighter() where they are needed.
const QColor kObrys(40, 40, 40);
const QColor kModra(40, 100, 200);
const QColor kZluta(240, 200, 70);
const QColor kZelena(40, 160, 60);
const QColor kCervena(210, 40, 40);
const QColor kPapir(250, 250, 245);

// A sheet with its top right corner folded. The fold is 0.3 of the width in both directions, so it
// depends on the width alone: for a sheet 18 wide at (5, 3) it is 5.4, and the cut runs from
// (17.6, 3) to (23, 8.4). The two last lines draw the flap's inner edges.
void dokument(QPainter& p, QRectF r, QColor fill = kPapir) {
    QPainterPath d;
    const qreal c = r.width() * 0.3;
    d.moveTo(r.left(), r.top());
    d.lineTo(r.right() - c, r.top());
    d.lineTo(r.right(), r.top() + c);
    d.lineTo(r.right(), r.bottom());
    d.lineTo(r.left(), r.bottom());
    d.closeSubpath();
    p.setPen(QPen(kObrys, 1.2));
    p.setBrush(fill);
    p.drawPath(d);
    p.drawLine(QPointF(r.right() - c, r.top()), QPointF(r.right() - c, r.top() + c));
    p.drawLine(QPointF(r.right() - c, r.top() + c), QPointF(r.right(), r.top() + c));
}

// Spreads n lines evenly between the top and bottom of r, with none on the edges themselves. With
// top 10, height 17 and n = 3 they fall at y = 14.25, 18.5 and 22.75. The grey pen stays set
// afterwards, so an outline drawn next without its own pen is grey too.
void radky(QPainter& p, QRectF r, int n) {
    p.setPen(QPen(QColor(120, 120, 120), 1.2));
    for (int i = 0; i < n; ++i) {
        const qreal y = r.top() + (i + 1) * r.height() / (n + 1);
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    }
}

// The darker back with its tab is drawn first, so that the front covers its lower part and only
// the top shows.
void slozka(QPainter& p, bool otevrena) {
    p.setPen(QPen(kObrys, 1.2));
    p.setBrush(kZluta.darker(115));
    QPainterPath zada;
    zada.moveTo(3, 8);
    zada.lineTo(12, 8);
    zada.lineTo(14, 11);
    zada.lineTo(28, 11);
    zada.lineTo(28, 26);
    zada.lineTo(3, 26);
    zada.closeSubpath();
    p.drawPath(zada);
    p.setBrush(kZluta);
    QPolygonF predek;
    // The open front has the same base line, but its left edge leans 4 units to the right at the
    // top, which makes it look tilted towards the viewer.
    if (otevrena)
        predek << QPointF(7, 14) << QPointF(31, 14) << QPointF(27, 26) << QPointF(3, 26);
    else
        predek << QPointF(3, 14) << QPointF(28, 14) << QPointF(28, 26) << QPointF(3, 26);
    p.drawPolygon(predek);
}

void disketa(QPainter& p) {
    p.setPen(QPen(kObrys, 1.2));
    p.setBrush(kModra);
    p.drawRoundedRect(QRectF(4, 4, 24, 24), 2, 2);
    p.setBrush(kPapir);
    p.drawRect(QRectF(8, 5, 16, 9));
    p.setBrush(QColor(200, 200, 210));
    p.drawRect(QRectF(9, 19, 14, 9));
    p.setBrush(kObrys);
    p.drawRect(QRectF(18, 21, 3, 5));
}

// r is half the side of the square the cross spans, without the pen: the round caps add w / 2 at
// each end. With centre 22, r = 6 and w = 3 it reaches 29.5, still inside the 32 units.
void krizek(QPainter& p, QPointF c, qreal r, QColor col, qreal w = 3) {
    p.setPen(QPen(col, w, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-r, -r), c + QPointF(r, r));
    p.drawLine(c + QPointF(-r, r), c + QPointF(r, -r));
}

// The four strokes run from 0.25 r to r and so cross the circle at 0.6 r but leave the centre
// open. For r = 13 the circle has radius 7.8 and the strokes go from 3.25 to 13.
void zamerovac(QPainter& p, QPointF c, qreal r, QColor col) {
    p.setPen(QPen(col, 2));
    // Without this the circle would be filled with the brush left by the shape before, such as the
    // paper colour of a document.
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r * 0.6, r * 0.6);
    p.drawLine(c + QPointF(-r, 0), c + QPointF(-r * 0.25, 0));
    p.drawLine(c + QPointF(r * 0.25, 0), c + QPointF(r, 0));
    p.drawLine(c + QPointF(0, -r), c + QPointF(0, -r * 0.25));
    p.drawLine(c + QPointF(0, r * 0.25), c + QPointF(0, r));
}

// The outline goes round in 16 steps of 22.5 degrees, by turns at radius r (a tooth) and 0.75 r (a
// gap). Each step adds two points at its own radius. The next step starts at the same angle but
// the other radius, so the joining line is the tooth's flank. The number of steps must stay even,
// or the tooth and gap would not alternate where the outline closes.
void ozubeneKolo(QPainter& p, QPointF c, qreal r, QColor col) {
    QPainterPath g;
    const int zuby = 8;
    for (int i = 0; i < zuby * 2; ++i) {
        const qreal a0 = M_PI * i / zuby, a1 = M_PI * (i + 1) / zuby;
        const qreal rr = (i % 2 == 0) ? r : r * 0.75;
        const QPointF p0 = c + QPointF(rr * std::cos(a0), rr * std::sin(a0));
        const QPointF p1 = c + QPointF(rr * std::cos(a1), rr * std::sin(a1));
        if (i == 0) g.moveTo(p0);
        else g.lineTo(p0);
        g.lineTo(p1);
    }
    g.closeSubpath();
    g.addEllipse(c, r * 0.3, r * 0.3);
    // The inner circle lies inside the outline, so the odd-even rule leaves it unfilled: a real
    // hole through which the background shows.
    g.setFillRule(Qt::OddEvenFill);
    p.setPen(QPen(kObrys, 1));
    p.setBrush(col);
    p.drawPath(g);
}

// Draws the shaft from a to b and a filled head whose tip lies 2 units beyond b. Callers stop b
// short of the target for this: from (29, 12) to (18, 12) the tip is at (16, 12) and the head's
// base at x = 24, from y = 7.5 to 16.5. The pen is off afterwards.
void sipka(QPainter& p, QPointF a, QPointF b, QColor col, qreal w = 2.5) {
    p.setPen(QPen(col, w, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
    const QPointF d = b - a;
    const qreal len = std::hypot(d.x(), d.y());
    // With a and b equal there is no direction, and the division below would be by zero, so no
    // head is drawn.
    if (len <= 0) return;
    const QPointF u = d / len, n(-u.y(), u.x());
    QPolygonF hrot;
    hrot << b + u * 2 << b - u * 6 + n * 4.5 << b - u * 6 - n * 4.5;
    p.setPen(Qt::NoPen);
    p.setBrush(col);
    p.drawPolygon(hrot);
}

// The handle comes first: it starts at about 0.99 r from the centre, just inside the rim, and the
// lens drawn over it hides that end.
void lupa(QPainter& p, QPointF c, qreal r) {
    p.setPen(QPen(kObrys, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(r * 0.7, r * 0.7), c + QPointF(r * 1.6, r * 1.6));
    p.setPen(QPen(kObrys, 2));
    p.setBrush(QColor(200, 230, 255));
    p.drawEllipse(c, r, r);
}

void krivkaDAC(QPainter& p, QColor col) {
    p.setPen(QPen(kObrys, 1.5));
    p.drawLine(QPointF(5, 4), QPointF(5, 27));
    p.drawLine(QPointF(5, 27), QPointF(29, 27));
    QPainterPath k;
    k.moveTo(6, 6);
    k.cubicTo(10, 18, 18, 22, 28, 23);
    p.setPen(QPen(col, 2.5));
    // drawPath also fills open paths, so a leftover brush would colour the area between the curve
    // and the straight line joining its ends.
    p.setBrush(Qt::NoBrush);
    p.drawPath(k);
}

// The body's rectangle is drawn first and the two ellipses, centred on its short sides at x = 8
// and x = 26, cover those sides to round the ends. The small dark ellipse shares the centre (26,
// 16) of the lighter right end and makes the opening.
void trubka(QPainter& p, QColor col) {
    p.setPen(QPen(kObrys, 1.2));
    p.setBrush(col);
    p.drawRect(QRectF(8, 9, 18, 14));
    p.drawEllipse(QRectF(3, 9, 10, 14));
    p.setBrush(col.lighter(140));
    p.drawEllipse(QRectF(21, 9, 10, 14));
    p.setBrush(kObrys);
    p.drawEllipse(QRectF(24, 13, 4, 6));
}

// The pencil is drawn lying along the x axis with its point at the origin, then moved to spicka
// and turned by -45 degrees, so that it points down and left. It is 18 long: from a point at (16,
// 28) its far end is near (28.7, 15.3). The save and restore give the caller back its pen and
// brush as well as the coordinates.
void tuzka(QPainter& p, QPointF spicka) {
    p.save();
    p.translate(spicka);
    p.rotate(-45);
    p.setPen(QPen(kObrys, 1));
    p.setBrush(QColor(250, 170, 40));
    p.drawRect(QRectF(4, -2.5, 14, 5));
    p.setBrush(QColor(240, 210, 160));
    QPolygonF s;
    s << QPointF(0, 0) << QPointF(4, -2.5) << QPointF(4, 2.5);
    p.drawPolygon(s);
    p.restore();
}

// The number n is both the choice of picture and, through zapisVse, the name of its file, so
// renumbering a case moves the picture to another file. A number without a case draws nothing and
// leaves the image transparent.
void nakresliObsah(QPainter& p, int n) {
    switch (n) {
        case 0: slozka(p, true); break;  // open
        case 1:  // data overview: a table
            p.setPen(QPen(kObrys, 1.2));
            p.setBrush(kPapir);
            p.drawRect(QRectF(3, 5, 26, 22));
            p.setBrush(kModra);
            p.drawRect(QRectF(3, 5, 26, 5));
            // Drawn before radky, while the dark outline pen is still set; the row lines after it
            // are grey.
            p.drawLine(QPointF(12, 10), QPointF(12, 27));
            radky(p, QRectF(3, 10, 26, 17), 3);
            break;
        case 2: disketa(p); break;  // save
        case 3:  // save as
            disketa(p);
            tuzka(p, QPointF(16, 28));
            break;
        case 4:  // close
            dokument(p, QRectF(5, 3, 18, 24));
            krizek(p, QPointF(22, 22), 6, kCervena);
            break;
        case 5:  // PD parameters: document with a gear
            dokument(p, QRectF(4, 2, 18, 25));
            ozubeneKolo(p, QPointF(22, 22), 8, kModra);
            break;
        case 6:  // GD geometry: document with a pipe
            dokument(p, QRectF(3, 2, 18, 25));
            p.save();
            // The move comes before the scaling, so it is in unscaled units. The pipe's span of x
            // from 3 to 31 becomes 8.4 to 30.8, in the document's lower right part.
            p.translate(6, 10);
            p.scale(0.8, 0.8);
            trubka(p, kZelena);
            p.restore();
            break;
        case 7:  // VD results: document with a target
            dokument(p, QRectF(4, 2, 18, 25));
            zamerovac(p, QPointF(21, 21), 9, kCervena);
            break;
        case 8:  // print
            p.setPen(QPen(kObrys, 1.2));
            p.setBrush(kPapir);
            p.drawRect(QRectF(9, 3, 14, 10));
            p.setBrush(QColor(170, 170, 180));
            p.drawRoundedRect(QRectF(3, 12, 26, 11), 2, 2);
            p.setBrush(kPapir);
            p.drawRect(QRectF(8, 19, 16, 10));
            radky(p, QRectF(10, 19, 12, 10), 2);
            p.setBrush(kZelena);
            p.drawEllipse(QRectF(24, 14, 3, 3));
            break;
        case 9:  // status row: a window with its bottom row
            p.setPen(QPen(kObrys, 1.2));
            p.setBrush(kPapir);
            p.drawRect(QRectF(3, 4, 26, 24));
            p.setBrush(kModra);
            p.drawRect(QRectF(3, 4, 26, 5));
            p.setBrush(kZluta);
            p.drawRect(QRectF(3, 23, 26, 5));
            p.drawLine(QPointF(14, 23), QPointF(14, 28));
            break;
        case 10:  // amplitude: a colour scale with a marker
            for (int i = 0; i < 6; ++i) {
                // The hue falls from 240 (blue) at the bottom to 0 (red) at the top, as i counts
                // upwards from y = 26. The scale ends at x = 16, just where the arrow's tip comes.
                QColor c = QColor::fromHsv(240 - i * 48, 220, 230);
                p.setPen(Qt::NoPen);
                p.setBrush(c);
                p.drawRect(QRectF(6, 26 - (i + 1) * 4, 10, 4));
            }
            sipka(p, QPointF(29, 12), QPointF(18, 12), kObrys, 2);
            break;
        case 11:  // information
            p.setPen(QPen(kModra.darker(120), 1.5));
            p.setBrush(kModra);
            p.drawEllipse(QRectF(3, 3, 26, 26));
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawEllipse(QRectF(14, 7, 4, 4));
            p.drawRoundedRect(QRectF(14, 13, 4, 12), 1, 1);
            break;
        case 12: zamerovac(p, QPointF(16, 16), 13, kCervena); break;  // manual locating
        case 13:  // automatic locating
            zamerovac(p, QPointF(13, 13), 11, kCervena);
            ozubeneKolo(p, QPointF(24, 24), 7, kModra);
            break;
        case 14:  // go to a point
            p.setPen(Qt::NoPen);
            p.setBrush(kCervena);
            p.drawEllipse(QRectF(21, 5, 7, 7));
            sipka(p, QPointF(5, 27), QPointF(21, 12), kModra, 3);
            break;
        case 15:  // coordinate shift
            p.setPen(QPen(kObrys, 1.5));
            p.drawLine(QPointF(5, 3), QPointF(5, 27));
            p.drawLine(QPointF(5, 27), QPointF(29, 27));
            sipka(p, QPointF(9, 22), QPointF(26, 7), kZelena, 3);
            break;
        case 16:  // backlash compensation: arrows meeting
            // Both arrows end 2 units before the middle line at x = 16, so their tips meet it from
            // the two sides.
            sipka(p, QPointF(2, 11), QPointF(14, 11), kModra, 3);
            sipka(p, QPointF(30, 21), QPointF(18, 21), kCervena, 3);
            p.setPen(QPen(kObrys, 1.5));
            p.drawLine(QPointF(16, 4), QPointF(16, 28));
            break;
        case 17:  // gain: amplifier triangle
            p.setPen(QPen(kObrys, 1.5));
            p.setBrush(kZluta);
            p.drawPolygon(QPolygonF() << QPointF(6, 5) << QPointF(27, 16) << QPointF(6, 27));
            p.setPen(QPen(kObrys, 2));
            p.drawLine(QPointF(9, 16), QPointF(15, 16));
            p.drawLine(QPointF(12, 13), QPointF(12, 19));
            break;
        case 18:  // point size: growing dots
            p.setPen(Qt::NoPen);
            p.setBrush(kModra);
            p.drawEllipse(QRectF(3, 20, 4, 4));
            p.setBrush(kZelena);
            p.drawEllipse(QRectF(9, 16, 8, 8));
            p.setBrush(kCervena);
            p.drawEllipse(QRectF(18, 10, 12, 12));
            break;
        case 19: ozubeneKolo(p, QPointF(16, 16), 13, QColor(150, 150, 160)); break;  // settings
        case 20:  // levels: colour stripes
            for (int i = 0; i < 5; ++i) {
                p.setPen(QPen(kObrys, 0.8));
                // Here i counts downwards, so blue is the top stripe and red the bottom one, the
                // reverse of the amplitude scale. The step of 5 with a height of 4 leaves a gap
                // between the stripes.
                p.setBrush(QColor::fromHsv(240 - i * 60, 220, 230));
                p.drawRect(QRectF(5, 4 + i * 5, 22, 4));
            }
            break;
        case 21:  // parameter change: sliders
            for (int i = 0; i < 3; ++i) {
                const qreal y = 8 + i * 8;
                p.setPen(QPen(kObrys, 2));
                p.drawLine(QPointF(4, y), QPointF(28, y));
                p.setPen(QPen(kObrys, 1));
                p.setBrush(kModra);
                p.drawRect(QRectF(8 + i * 7, y - 3, 5, 6));
            }
            break;
        case 22: krivkaDAC(p, kCervena); break;  // DAC curve change
        case 23: trubka(p, QColor(140, 160, 190)); break;  // show geometry
        case 24:  // show locating: marked indications
            p.setPen(QPen(kObrys, 1.2));
            p.setBrush(QColor(230, 235, 245));
            p.drawRect(QRectF(3, 3, 26, 26));
            p.setPen(QPen(kCervena, 2));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(6, 7, 9, 6));
            p.drawRect(QRectF(16, 18, 10, 7));
            break;
        case 25:  // DAC on/off
            krivkaDAC(p, kZelena);
            p.setPen(QPen(kCervena, 2.5, Qt::SolidLine, Qt::RoundCap));
            // Qt takes arc angles in sixteenths of a degree, counterclockwise from three o'clock.
            // From 120 degrees over 300 the arc ends at 60, so the opening is centred on the top,
            // where the vertical stroke at x = 23 passes through it.
            p.drawArc(QRectF(17, 3, 12, 12), 120 * 16, 300 * 16);
            p.drawLine(QPointF(23, 2), QPointF(23, 8));
            break;
        case 26: lupa(p, QPointF(13, 13), 9); break;  // 100 % zoom
        case 27:  // scan start: to the first position
            p.setPen(QPen(kObrys, 3));
            p.drawLine(QPointF(6, 6), QPointF(6, 26));
            sipka(p, QPointF(28, 16), QPointF(10, 16), kModra, 3);
            break;
        case 28:  // geometry creation
            trubka(p, kZelena);
            tuzka(p, QPointF(14, 30));
            break;
        case 29:  // data fitting: arrows into a frame
            p.setPen(QPen(kObrys, 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(10, 10, 12, 12));
            sipka(p, QPointF(2, 2), QPointF(9, 9), kModra, 2);
            sipka(p, QPointF(30, 30), QPointF(23, 23), kModra, 2);
            break;
        case 30:  // work records: a clipboard
            p.setPen(QPen(kObrys, 1.2));
            p.setBrush(QColor(180, 130, 80));
            p.drawRoundedRect(QRectF(5, 4, 22, 26), 2, 2);
            p.setBrush(kPapir);
            p.drawRect(QRectF(8, 8, 16, 19));
            radky(p, QRectF(10, 8, 12, 19), 4);
            p.setBrush(QColor(150, 150, 160));
            p.drawRect(QRectF(12, 2, 8, 5));
            break;
        case 31:  // protocols
            dokument(p, QRectF(6, 2, 20, 28));
            radky(p, QRectF(9, 8, 14, 18), 5);
            break;
        case 32:  // modelling of sizes: a ruler
            p.save();
            p.translate(16, 16);
            p.rotate(-30);
            p.setPen(QPen(kObrys, 1.2));
            p.setBrush(kZluta);
            p.drawRect(QRectF(-14, -5, 28, 10));
            // Marks every 3 units, longer at even i (to 0) than at odd i (to -2). The test also
            // holds for negative i: -9 % 2 is -1, which is not zero and so counts as odd.
            for (int i = -12; i <= 12; i += 3) p.drawLine(QPointF(i, -5), QPointF(i, i % 2 ? -2 : 0));
            p.restore();
            break;
        case 33: {  // sensitivity check: noise
            p.setPen(QPen(kObrys, 1.2));
            p.drawLine(QPointF(3, 26), QPointF(29, 26));
            QPainterPath w;
            const int ys[] = {20, 14, 22, 10, 24, 16, 6, 21, 13, 19, 17};
            // The count must match the number of heights in ys. The step of 2.6 takes the last
            // point to 3 + 10 * 2.6 = 29, the end of the base line.
            for (int i = 0; i < 11; ++i) {
                const QPointF b(3 + i * 2.6, ys[i]);
                if (i == 0) w.moveTo(b);
                else w.lineTo(b);
            }
            p.setPen(QPen(kZelena.darker(110), 1.8));
            p.setBrush(Qt::NoBrush);
            p.drawPath(w);
            break;
        }
        case 34:  // VP and PD file: two documents
            dokument(p, QRectF(3, 2, 16, 21), QColor(220, 235, 255));
            dokument(p, QRectF(12, 9, 16, 21));
            radky(p, QRectF(14, 14, 10, 14), 3);
            break;
        default: break;
    }
}

// Encoded in memory and saved as every file of the program is: the folder may be a program
// folder that its users share, where a link at a picture's name is never written through.
bool zapis(const QImage& img, const QString& path, const char* format, QString* chyba) {
    // The encoding is finished before the path is touched, so a picture that cannot be encoded
    // leaves whatever file is there as it was.
    QBuffer pamet;
    pamet.open(QIODevice::WriteOnly);
    QImageWriter w(&pamet, format);
    if (!w.write(img)) {
        if (chyba) *chyba = path + QStringLiteral(": ") + w.errorString();
        return false;
    }
    try {
        saveFileAtomically(path, pamet.data());
    } catch (const ProgramError& e) {
        // The exception becomes a false result with its message, so zapisVse has one way of
        // failing. Exceptions of other types pass through. chyba may be null when the caller wants
        // no text.
        if (chyba) *chyba = e.message();
        return false;
    }
    return true;
}

}  // namespace

// Returns picture n as a square image of size pixels a side.
QImage nakresli(int n, int size) {
    QImage img(size, size, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it must be cleared before anything is painted with
    // transparency around it.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Maps the 32 units onto the image, pen widths included: at size 64 a 1.2 line becomes 2.4
    // pixels wide.
    p.scale(size / 32.0, size / 32.0);
    nakresliObsah(p, n);
    return img;
}

// Drawn directly in pixels, not in the 32-unit grid. The gradient covers the whole image, so no
// clearing is needed first.
QImage uvodniObrazek() {
    QImage img(480, 300, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 300);
    g.setColorAt(0, QColor(20, 40, 80));
    g.setColorAt(1, QColor(90, 130, 190));
    p.fillRect(img.rect(), g);
    // A pipe with a band of scanned points.
    p.setPen(QPen(QColor(200, 210, 230), 2));
    p.setBrush(QColor(120, 140, 170));
    p.drawRect(QRectF(80, 150, 320, 70));
    p.drawEllipse(QRectF(50, 150, 60, 70));
    p.setBrush(QColor(160, 180, 210));
    p.drawEllipse(QRectF(370, 150, 60, 70));
    for (int i = 0; i < 120; ++i) {
        // The multipliers and remainders scatter the points without a random generator, so the
        // picture is the same each time. For i = 10, x = 100 + 370 % 280 = 190, y = 160 + 530 % 50
        // = 190 and the hue is 290 % 120 = 50. The ranges keep the points on the pipe: x from 100
        // to 379, y from 160 to 209.
        const qreal x = 100 + (i * 37) % 280;
        const qreal y = 160 + (i * 53) % 50;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromHsv((i * 29) % 120, 230, 240));
        p.drawEllipse(QPointF(x, y), 2.5, 2.5);
    }
    return img;
}

// Stops at the first failure and returns false with the reason in chyba, if given; pictures saved
// before it stay in the folder. An existing folder is no error, as mkpath then succeeds.
bool zapisVse(const QString& slozka, QString* chyba) {
    if (!QDir().mkpath(slozka)) {
        if (chyba) *chyba = slozka + QStringLiteral(": složku nelze vytvořit");
        return false;
    }
    // ICO writing comes from a Qt plugin that may not be installed. The pictures are then encoded
    // as PNG but keep their .ico names, so a reader has to go by the content, not by the
    // extension.
    const bool ico = QImageWriter::supportedImageFormats().contains("ico");
    for (int n = 0; n < kPocet; ++n) {
        // The number is padded to two digits: picture 7 is saved as 07.ico.
        const QString path = QDir(slozka).filePath(QStringLiteral("%1.ico").arg(n, 2, 10, QLatin1Char('0')));
        if (!zapis(nakresli(n, 32), path, ico ? "ico" : "png", chyba)) return false;
    }
    return zapis(uvodniObrazek(), QDir(slozka).filePath(QStringLiteral("Load_Quorvan.bmp")), "bmp", chyba);
}

}  // namespace ikony
