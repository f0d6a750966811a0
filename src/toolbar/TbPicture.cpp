#include "TbPicture.h"

TbPicture TbPicture::fromBitmap(const QImage& image)
{
    TbPicture p;
    if (image.isNull())
        return p;
    p.m_type = Bitmap;
    // A bitmap has no alpha: its transparent colour is the button's mask colour.
    p.m_image = image.convertToFormat(QImage::Format_RGB32);
    p.m_size = image.size();
    return p;
}

TbPicture TbPicture::fromIcon(const QImage& image)
{
    TbPicture p;
    if (image.isNull())
        return p;
    p.m_type = Icon;
    p.m_image = image.convertToFormat(QImage::Format_ARGB32);
    p.m_size = image.size();
    return p;
}

TbPicture TbPicture::metafile(QSize size, Type type)
{
    TbPicture p;
    p.m_type = (type == EnhMetafile) ? EnhMetafile : Metafile;
    p.m_size = size;
    return p;
}
