/*
 * Both picture accessors run the index through checkWhich before the cast to size_t, since a
 * negative number would turn into a huge index and the array's operator checks nothing.
 */
#include "clsBSButton.h"

#include "base/ZlError.h"

namespace {

void checkWhich(int WhichPicture)
{
    if (WhichPicture < 0 || WhichPicture > 2)
        throw ZlError(ZlErrorNumber::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
}

} // namespace

const TbPicture& clsBSButton::APicture(int WhichPicture) const
{
    checkWhich(WhichPicture);
    return m_pictures[static_cast<size_t>(WhichPicture)];
}

void clsBSButton::setAPicture(int WhichPicture, const TbPicture& picture)
{
    checkWhich(WhichPicture);
    m_pictures[static_cast<size_t>(WhichPicture)] = picture;
}
