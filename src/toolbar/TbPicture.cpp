/*
 * Builds picture values through factories that fix the pixel format by kind: bitmaps lose their
 * alpha, icons keep it, metafiles carry just a size.
 */
#include "TbPicture.h"

TbPicture TbPicture::fromImage(const QImage& image, Type type, QImage::Format format)
{
    TbPicture p;
    // A null image yields an empty picture of type None, whatever type was asked for.
    if (image.isNull())
        return p;
    p.m_type = type;
    p.m_image = image.convertToFormat(format);
    p.m_size = image.size();
    return p;
}

TbPicture TbPicture::fromBitmap(const QImage& image)
{
    // A bitmap has no alpha: its transparent colour is the button's mask colour.
    return fromImage(image, Bitmap, QImage::Format_RGB32);
}

TbPicture TbPicture::fromIcon(const QImage& image)
{
    return fromImage(image, Icon, QImage::Format_ARGB32);
}

TbPicture TbPicture::metafile(QSize size, Type type)
{
    TbPicture p;
    // Any other type becomes Metafile, so no Bitmap or Icon can arise without pixels.
    p.m_type = (type == EnhMetafile) ? EnhMetafile : Metafile;
    p.m_size = size;
    return p;
}
