#include "platform/CPath.h"

#include <gtest/gtest.h>

namespace {

// A link's address as seen from its page's folder: an address that names its own place stays as it
// is, whatever folder the page is in.
TEST(PathBesideFolder, AbsoluteAddressesStandAsTheyAre)
{
    struct Case
    {
        const char* folder;
        const char* address;
        const char* path;
    } cases[] = {
        {"/page/folder/", "/srv/docs/notes.txt", "/srv/docs/notes.txt"},
        {"/page/folder/", "\\srv\\notes.txt", "\\srv\\notes.txt"},
        {"/page/folder/", "~/notes.txt", "~/notes.txt"},
        {"C:\\maps\\", "E:\\other.txt", "E:\\other.txt"},
        {"C:\\maps\\", "\\\\srv\\s\\f.txt", "\\\\srv\\s\\f.txt"},
        // Relative ones belong below the folder, root-relative ones below its drive or server.
        {"/page/folder/", "docs/a.txt", "/page/folder/docs/a.txt"},
        {"C:\\maps\\", "docs\\a.txt", "C:\\maps\\docs\\a.txt"},
        {"", "docs\\a.txt", "docs\\a.txt"},
        {"D:\\work\\maps\\", ".\\docs\\a.txt", "D:\\docs\\a.txt"},
        {"\\\\srv\\share\\maps\\", ".\\docs\\a.txt", "\\\\srv\\docs\\a.txt"},
        {"/page/folder/", ".\\docs\\a.txt", "\\docs\\a.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPath::PathBesideFolder(QString::fromLatin1(c.folder), QString::fromLatin1(c.address)),
                  QString::fromLatin1(c.path))
            << c.folder << " + " << c.address;
}

} // namespace
