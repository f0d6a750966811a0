// File names are bytes from the file system: whatever they hold, the text a page keeps for one
// must give back exactly those bytes, so that its link opens that file and no other.
#include "platform/LocalFs.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray name(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString text = LocalFs::decodeName(name);
    if (LocalFs::encodeName(text) != name)
        std::abort();
    // A text already decoded stays as it is through another round.
    if (LocalFs::decodeName(LocalFs::encodeName(text)) != text)
        std::abort();
    return 0;
}
