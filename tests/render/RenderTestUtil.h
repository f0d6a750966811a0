#pragma once

#include "base/Colors.h"

#include <QImage>
#include <QPrinter>
#include <QRect>
#include <memory>

namespace RenderTest {

inline QImage whiteImage(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

inline ColorValue colorAt(const QImage& img, int x, int y)
{
    return Colors::fromQColor(img.pixelColor(x, y));
}

// The bounding box of every pixel that is not white; empty when the image is blank.
inline QRect inkBounds(const QImage& img)
{
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != qRgb(255, 255, 255))
                r = r.united(QRect(x, y, 1, 1));
    return r;
}

inline int countColor(const QImage& img, ColorValue c, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (img.rect().contains(x, y) && colorAt(img, x, y) == c)
                ++n;
    return n;
}

// A printer that writes a PDF file at the given resolution.
inline std::unique_ptr<QPrinter> pdfPrinter(const QString& path, int dpi)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    printer->setResolution(dpi);
    return printer;
}

} // namespace RenderTest
