#pragma once

#include <QImage>
#include <QSize>

// A picture as buttons hold it: a bitmap (opaque pixels, transparency only through a mask colour),
// an icon (its own alpha) or a metafile, which the toolbar knows only by its size and never paints.
class TbPicture
{
public:
    enum Type { None = 0, Bitmap = 1, Metafile = 2, Icon = 3, EnhMetafile = 4 };

    TbPicture() = default;
    static TbPicture fromBitmap(const QImage& image);
    static TbPicture fromIcon(const QImage& image);
    static TbPicture metafile(QSize size, Type type = Metafile);

    Type type() const { return m_type; }
    bool isEmpty() const { return m_type == None; }
    const QImage& image() const { return m_image; }
    // Size in pixels of the screen.
    int width() const { return m_size.width(); }
    int height() const { return m_size.height(); }

    bool operator==(const TbPicture& other) const
    {
        return m_type == other.m_type && m_size == other.m_size && m_image == other.m_image;
    }

private:
    static TbPicture fromImage(const QImage& image, Type type, QImage::Format format);

    Type m_type = None;
    QImage m_image;
    QSize m_size;
};
