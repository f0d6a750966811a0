/*
 * Draws the toolbar pictures with QPainter on small opaque images whose background is a mask
 * colour standing for transparency. Each navigation drawing picks a mask it does not paint with;
 * navigation() then swaps that for the caller's mask and, for the plain look, passes the result
 * through greyed(). Since the mask is recognised by exact pixel value, smoothing must stay off,
 * and every drawing must leave its top left pixel unpainted.
 */
#include "MainToolbarArt.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QTransform>

namespace {

QImage canvas(int w, int h, QRgb mask)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(mask);
    return img;
}

// Every pixel that is not the mask colour becomes its grey of the same brightness, a little
// lighter, so that the plain look is quieter than the hover look.
QImage greyed(const QImage& colour, QRgb mask)
{
    QImage out = colour;
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            // pixel() returns opaque values for this format, so the mask must have full alpha, as
            // qRgb gives it, to be recognised.
            const QRgb p = out.pixel(x, y);
            if (p == mask)
                continue;
            // The cap keeps white parts visible as light grey: white gives 255 + 24 = 279, cut to
            // 235, while the arrow green (60, 170, 60) has grey 115 and becomes 139.
            const int g = std::min(235, qGray(p) + 24);
            out.setPixel(x, y, qRgb(g, g, g));
        }
    return out;
}

void pen(QPainter& p, QColor c, int width = 1)
{
    // Mitred joins and square caps keep corners sharp at these sizes. Only the pen changes; the
    // brush stays as the caller set it.
    QPen pn(c, width);
    pn.setJoinStyle(Qt::MiterJoin);
    pn.setCapStyle(Qt::SquareCap);
    p.setPen(pn);
}

// A horizontal arrow pointing left, in a 20 x 20 box.
void leftArrow(QPainter& p, QColor fill, QColor line)
{
    const QPolygon arrow({{2, 10}, {10, 2}, {10, 6}, {17, 6}, {17, 14}, {10, 14}, {10, 18}});
    p.setBrush(fill);
    pen(p, line);
    p.drawPolygon(arrow);
}

// Fills rows top + 2 to top + 15, so top can be at most 4 on a 20 row canvas; up() passes 7 and
// has 24 rows.
void folder(QPainter& p, int top, QColor fill, QColor line)
{
    p.setBrush(fill);
    pen(p, line);
    p.drawPolygon(
        QPolygon({{1, top + 2}, {7, top + 2}, {9, top + 4}, {18, top + 4}, {18, top + 15}, {1, top + 15}}));
    // A lighter crease below the tab, from column 2 to 17, just inside the outline at 1 and 18.
    pen(p, line.lighter(130));
    p.drawLine(2, top + 6, 17, top + 6);
}

QImage back(bool forward)
{
    QImage img = canvas(20, 20, qRgb(255, 0, 0));
    QPainter p(&img);
    leftArrow(p, QColor(60, 170, 60), QColor(20, 90, 20));
    // The painter has to let go of the image before it is mirrored or copied. Mirroring maps
    // column x to 19 - x, so the tip moves from 2 to 17.
    p.end();
    return forward ? img.mirrored(true, false) : img;
}

QImage up()
{
    QImage img = canvas(20, 24, qRgb(255, 0, 0));
    QPainter p(&img);
    folder(p, 7, QColor(240, 200, 80), QColor(150, 110, 20));
    // The arrow out of the folder.
    p.setBrush(QColor(60, 170, 60));
    pen(p, QColor(20, 90, 20));
    p.drawPolygon(QPolygon({{10, 0}, {15, 5}, {12, 5}, {12, 14}, {8, 14}, {8, 5}, {5, 5}}));
    return img;
}

QImage stop()
{
    QImage img = canvas(20, 20, qRgb(255, 0, 255));
    QPainter p(&img);
    p.setBrush(QColor(210, 40, 40));
    pen(p, QColor(120, 0, 0));
    // An outlined shape reaches one pixel beyond its given size: this one covers 1 to 18 and
    // leaves a free pixel on every side.
    p.drawEllipse(1, 1, 17, 17);
    pen(p, Qt::white, 2);
    p.drawLine(6, 6, 13, 13);
    p.drawLine(13, 6, 6, 13);
    return img;
}

QImage refresh()
{
    QImage img = canvas(20, 20, qRgb(255, 0, 255));
    QPainter p(&img);
    p.setBrush(Qt::white);
    pen(p, QColor(90, 90, 90));
    p.drawPolygon(QPolygon({{3, 1}, {13, 1}, {16, 4}, {16, 18}, {3, 18}}));
    // Two arrows chasing each other round the middle of the page.
    pen(p, QColor(30, 120, 210), 2);
    p.setBrush(Qt::NoBrush);
    // Angles count in sixteenths of a degree. The arcs run from 30 to 180 and from 210 to 360
    // degrees, leaving two gaps of 30 degrees; the heads below sit at the 30 and 210 degree ends.
    p.drawArc(5, 6, 9, 9, 30 * 16, 150 * 16);
    p.drawArc(5, 6, 9, 9, 210 * 16, 150 * 16);
    pen(p, QColor(30, 120, 210));
    p.setBrush(QColor(30, 120, 210));
    p.drawPolygon(QPolygon({{13, 6}, {15, 10}, {11, 9}}));
    p.drawPolygon(QPolygon({{6, 15}, {4, 11}, {8, 12}}));
    return img;
}

QImage home()
{
    QImage img = canvas(20, 20, qRgb(255, 0, 255));
    QPainter p(&img);
    p.setBrush(QColor(235, 215, 170));
    pen(p, QColor(120, 80, 40));
    p.drawRect(4, 9, 11, 9);
    p.setBrush(QColor(200, 50, 40));
    pen(p, QColor(120, 20, 10));
    // Drawn after the walls, so the roof's base at row 10 covers their top edge at row 9.
    p.drawPolygon(QPolygon({{1, 10}, {9, 2}, {10, 2}, {18, 10}}));
    p.setBrush(QColor(120, 80, 40));
    p.drawRect(8, 13, 3, 5);
    return img;
}

QImage open()
{
    QImage img = canvas(19, 20, qRgb(255, 0, 255));
    QPainter p(&img);
    folder(p, 2, QColor(230, 185, 60), QColor(150, 110, 20));
    // The opened front flap.
    p.setBrush(QColor(250, 220, 110));
    pen(p, QColor(150, 110, 20));
    p.drawPolygon(QPolygon({{1, 17}, {5, 9}, {18, 9}, {14, 17}}));
    return img;
}

QImage save()
{
    QImage img = canvas(19, 20, qRgb(255, 0, 0));
    QPainter p(&img);
    p.setBrush(QColor(40, 80, 170));
    pen(p, QColor(20, 40, 100));
    p.drawPolygon(QPolygon({{1, 1}, {15, 1}, {17, 3}, {17, 18}, {1, 18}}));
    p.setBrush(Qt::white);
    p.drawRect(4, 2, 10, 6);
    p.setBrush(QColor(190, 190, 200));
    p.drawRect(5, 12, 8, 6);
    p.setBrush(QColor(20, 40, 100));
    p.drawRect(10, 13, 2, 4);
    return img;
}

QImage go()
{
    QImage img = canvas(20, 20, qRgb(255, 0, 255));
    QPainter p(&img);
    // A bent shaft down from the top, then right into the head.
    p.setBrush(QColor(60, 170, 60));
    pen(p, QColor(20, 90, 20));
    p.drawPolygon(
        QPolygon({{2, 2}, {6, 2}, {6, 10}, {11, 10}, {11, 5}, {18, 12}, {11, 19}, {11, 14}, {2, 14}}));
    return img;
}

} // namespace

// An unknown key gets the "Go" picture, so the result is never a null image.
QImage MainToolbarArt::navigation(const QString& key, bool hover, QRgb mask)
{
    QImage colour;
    if (key == QLatin1String("Back"))
        colour = back(false);
    else if (key == QLatin1String("Forward"))
        colour = back(true);
    else if (key == QLatin1String("Up"))
        colour = up();
    else if (key == QLatin1String("Stop"))
        colour = stop();
    else if (key == QLatin1String("Refresh"))
        colour = refresh();
    else if (key == QLatin1String("Home"))
        colour = home();
    else if (key == QLatin1String("Open"))
        colour = open();
    else if (key == QLatin1String("Save"))
        colour = save();
    else
        colour = go();
    // The drawings use their own mask colour; put the caller's in its place.
    const QRgb drawnMask = colour.pixel(0, 0);
    for (int y = 0; y < colour.height(); ++y)
        for (int x = 0; x < colour.width(); ++x)
            if (colour.pixel(x, y) == drawnMask)
                colour.setPixel(x, y, mask);
    // Greying comes after the swap, because greyed() spares only pixels of the caller's mask.
    return hover ? colour : greyed(colour, mask);
}

QImage MainToolbarArt::direction(const QString& key, QRgb mask)
{
    // One arrow pointing north; the others are it turned in steps of 45 degrees.
    static const QStringList order = {QStringLiteral("N"),  QStringLiteral("NE"), QStringLiteral("E"),
                                      QStringLiteral("SE"), QStringLiteral("S"),  QStringLiteral("SW"),
                                      QStringLiteral("W"),  QStringLiteral("NW")};
    // indexOf gives -1 for an unknown key, which becomes 0 and so draws north. "E" is step 2, a
    // turn of 90 degrees clockwise, as y runs downward.
    const int step = std::max<int>(0, static_cast<int>(order.indexOf(key)));
    QImage img = canvas(16, 16, mask);
    QPainter p(&img);
    p.translate(8, 8);
    p.rotate(45.0 * step);
    p.setBrush(Qt::black);
    p.setPen(Qt::NoPen);
    if (step % 2 == 0) {
        p.drawPolygon(QPolygon({{0, -7}, {6, -1}, {2, -1}, {2, 6}, {-2, 6}, {-2, -1}, {-6, -1}}));
    } else {
        // Diagonals drawn straight along the axes of the turned box would come out ragged.
        p.resetTransform();
        // Points north west, with its corner at (2, 2); quarter turns give the other diagonals.
        QPolygon diag({{2, 2}, {11, 2}, {8, 5}, {14, 11}, {11, 14}, {5, 8}, {2, 11}});
        QTransform t;
        t.translate(8, 8);
        // Quarter turns from NW: step 7 gives 0, NE (1) gives 2 / 2 = 1, SE (3) gives 2 and SW (5)
        // gives 3. The translations around it turn the arrow about the box centre, so for NE the
        // corner (2, 2) lands on (14, 2).
        t.rotate(90.0 * ((step - 7 + 8) % 8 / 2));
        t.translate(-8, -8);
        p.drawPolygon(t.map(diag));
    }
    return img;
}
