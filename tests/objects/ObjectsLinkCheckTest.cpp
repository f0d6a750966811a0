/*
 * Checks how CheckBrokenLinks judges link addresses against real files and folders, and what it
 * reports. The fixture builds a temporary tree with a page in maps, a decoy folder and a link that
 * leads nowhere; the tests add links, run a pass for a page path and compare the flags from
 * GetLink with the returned records. An address that cannot be judged gets the same flags as an
 * existing file: neither broken nor folder, and no record. Some tests change the current directory
 * of the process, so the fixture restores it after each test.
 */
#include "ObjectPageFixture.h"

#include "files/LocalFs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class LinkCheck : public ObjectPage
{
protected:
    QTemporaryDir tmp;
    // Read when the fixture is constructed, before a test can change the directory.
    QString keptCurrent = QDir::currentPath();

    void SetUp() override
    {
        ObjectPage::SetUp();
        ASSERT_TRUE(tmp.isValid());
        for (const char* dir : {"maps/docs", "maps/sub", "other", "elsewhere/docs"})
            ASSERT_TRUE(QDir(tmp.path()).mkpath(QString::fromLatin1(dir)));
        // docs/missing.txt exists under elsewhere but not under maps, so a lookup from the wrong
        // base folder would find it and give itself away.
        for (const char* file :
             {"maps/page.wvm", "maps/docs/a.txt", "other/b.txt", "elsewhere/docs/missing.txt"}) {
            QFile f(tmp.filePath(QString::fromLatin1(file)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        // A share that is not mounted: the way to it leads nowhere.
        ASSERT_TRUE(QFile::link(tmp.filePath(QStringLiteral("unmounted/share")),
                                tmp.filePath(QStringLiteral("maps/nas"))));
    }
    // Runs before tmp is destroyed, so the process no longer stands inside the tree when that is
    // removed, and the next test starts from the usual directory.
    void TearDown() override { QDir::setCurrent(keptCurrent); }

    QString page() const { return tmp.filePath(QStringLiteral("maps/page.wvm")); }
    // An absolute address in the stored form, with "\".
    QString stored(const QString& relative) const
    {
        // toNativeSeparators leaves "/" alone on systems that use it, so the replace is what
        // yields "\" there.
        return QDir::toNativeSeparators(tmp.filePath(relative)).replace(QLatin1Char('/'), QLatin1Char('\\'));
    }
};

} // namespace

TEST_F(LinkCheck, MarksMissingTargetsAndFoldersOnly)
{
    struct Case
    {
        QString address;
        bool broken, folder;
    };
    // The dot before a whole path gives an address starting with ".\" that counts from the root,
    // not from the page's folder.
    const QString rootRelativeMissing = QStringLiteral(".") + stored(QStringLiteral("maps/gone.txt"));
    const std::vector<Case> cases = {
        {QStringLiteral("docs\\a.txt"), false, false},
        {QStringLiteral("docs\\missing.txt"), true, false}, // exists beside the current directory only
        {QStringLiteral("sub"), false, true},
        {QStringLiteral("..\\other\\b.txt"), false, false},
        {stored(QStringLiteral("other/none.txt")), true, false},
        {stored(QStringLiteral("other")), false, true},
        {stored(QStringLiteral("other/b.txt/inner")), true, false}, // a file where a folder should be
        {rootRelativeMissing, true, false},
        {QStringLiteral("http://example.com/none.htm"), false, false},
        {QStringLiteral("mailto:someone@example.com"), false, false},
        {QStringLiteral("C:"), false, false},
        {QStringLiteral("C:\\"), false, false},
        {QStringLiteral("Q:\\maps\\x.txt"), false, false},           // no such drive here: unknown
        {QStringLiteral("\\\\offline\\share\\x.txt"), false, false}, // a share: unknown
        {QStringLiteral("nas\\reports\\q1.doc"), false, false},      // a mount that is not there
        {QStringLiteral("::{20D04FE0-3AEA-1069-A2D8-08002B30309D}"), false, false},
        {QString(), false, false},
    };
    // These go onto an empty page first, so slot i belongs to cases[i]; the loop after the pass
    // reads the links by that index.
    for (const Case& c : cases)
        add(ObjectKind::Link, {0, 0, 500, 500}, {}, c.address);
    // The address is what counts, not the kind: this rectangle is expected among the broken
    // records, in last place.
    add(ObjectKind::Rectangle, {0, 0, 500, 500}, {}, QStringLiteral("docs\\gone-too.txt")); // any kind
    const int deleted = add(ObjectKind::Link, {0, 0, 500, 500}, {}, QStringLiteral("docs\\deleted.txt"));
    store.ObjectsDeleted(refs({deleted}), 1);

    // Started somewhere else, where one of the relative targets happens to exist.
    ASSERT_TRUE(QDir::setCurrent(tmp.filePath(QStringLiteral("elsewhere"))));
    std::vector<ObjectRecord> broken;
    EXPECT_TRUE(store.CheckBrokenLinks(page(), broken));

    for (std::size_t i = 0; i < cases.size(); ++i) {
        const LinkData link = store.GetLink(static_cast<int>(i));
        EXPECT_EQ(link.Broken, cases[i].broken) << cases[i].address.toStdString();
        EXPECT_EQ(link.Folder, cases[i].folder) << cases[i].address.toStdString();
    }
    QStringList returned;
    for (const ObjectRecord& r : broken) {
        // The returned record already carries the flag, so it has to be copied after the slot was
        // marked.
        EXPECT_TRUE(r.LinkInfo.Broken);
        returned << r.LinkInfo.Target;
    }
    // Records come in slot order and keep each target as it was written, not as a resolved path.
    EXPECT_EQ(returned, (QStringList{"docs\\missing.txt", stored(QStringLiteral("other/none.txt")),
                                     stored(QStringLiteral("other/b.txt/inner")), rootRelativeMissing,
                                     "docs\\gone-too.txt"}));
    // The target of the deleted link does not exist either; the flag stays off because the pass
    // leaves out deleted slots.
    EXPECT_FALSE(store.Slot(deleted).LinkInfo.Broken);
}

TEST_F(LinkCheck, RelativeLinksOfAPageWithoutAFolderAreUnknown)
{
    add(ObjectKind::Link, {0, 0, 500, 500}, {}, QStringLiteral("docs\\missing.txt"));
    add(ObjectKind::Link, {0, 0, 500, 500}, {}, QStringLiteral("nothing-here.txt"));
    // Neither file exists in maps, so a pass that fell back to the current directory would mark
    // both links broken.
    ASSERT_TRUE(QDir::setCurrent(tmp.filePath(QStringLiteral("maps"))));
    // One entry is put in beforehand; the size of 1 afterwards shows that passes finding nothing
    // neither add to the list nor empty it.
    std::vector<ObjectRecord> broken(1);
    EXPECT_FALSE(store.CheckBrokenLinks(QStringLiteral("page.wvm"), broken));
    EXPECT_FALSE(store.CheckBrokenLinks(QStringLiteral("http://example.com/maps/page.wvm"), broken));
    EXPECT_EQ(broken.size(), 1u);
    EXPECT_FALSE(store.GetLink(0).Broken);
    EXPECT_FALSE(store.GetLink(1).Broken);
}

TEST_F(LinkCheck, FlagsAreNeverCleared)
{
    add(ObjectKind::Link, {0, 0, 500, 500}, {}, QStringLiteral("docs\\later.txt"));
    std::vector<ObjectRecord> broken;
    EXPECT_TRUE(store.CheckBrokenLinks(page(), broken));
    QFile f(tmp.filePath(QStringLiteral("maps/docs/later.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    broken.clear();
    // The return value speaks for this pass alone, which finds the file, while the flag in the
    // slot still holds the first pass's answer.
    EXPECT_FALSE(store.CheckBrokenLinks(page(), broken));
    EXPECT_TRUE(store.GetLink(0).Broken);
}

// Many links share their targets and folders; each is still judged by what stands at its own
// address, whatever its neighbours were found to be.
TEST_F(LinkCheck, SharedTargetsAndFoldersKeepEachLinkOwnAnswer)
{
    struct Case
    {
        QString address;
        bool broken, folder;
    };
    // A folder that simply does not exist, such as deep, makes everything below it broken; nas
    // exists as a link to nowhere, so what lies below it stays unknown. Repeated rows guard
    // against an answer for one address or folder being carried over to another link wrongly.
    const std::vector<Case> cases = {
        {QStringLiteral("docs\\gone.txt"), true, false},
        {QStringLiteral("docs\\a.txt"), false, false},
        {QStringLiteral("docs\\gone.txt"), true, false},
        {stored(QStringLiteral("maps/docs/gone.txt")), true, false}, // the same target, spelled absolute
        {QStringLiteral("docs\\a.txt"), false, false},
        {QStringLiteral("docs\\also-gone.txt"), true, false},
        {QStringLiteral("docs"), false, true},
        {QStringLiteral("docs"), false, true},
        {QStringLiteral("deep\\er\\x.txt"), true, false}, // folders missing on the way
        {QStringLiteral("deep\\er\\y.txt"), true, false},
        {QStringLiteral("deep\\z.txt"), true, false},
        {QStringLiteral("nas\\reports\\q1.doc"), false, false}, // below a mount that is not there
        {QStringLiteral("nas\\reports\\q2.doc"), false, false},
        {QStringLiteral("nas\\q3.doc"), false, false},
        {QStringLiteral("..\\other\\b.txt\\inner"), true, false},
        {QStringLiteral("..\\other\\b.txt\\inner\\more.txt"), true, false},
        {QStringLiteral("..\\other\\b.txt"), false, false},
    };
    for (const Case& c : cases)
        add(ObjectKind::Link, {0, 0, 500, 500}, {}, c.address);
    std::vector<ObjectRecord> broken;
    EXPECT_TRUE(store.CheckBrokenLinks(page(), broken));

    QStringList expected;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const LinkData link = store.GetLink(static_cast<int>(i));
        EXPECT_EQ(link.Broken, cases[i].broken) << cases[i].address.toStdString();
        EXPECT_EQ(link.Folder, cases[i].folder) << cases[i].address.toStdString();
        // Repeated targets are expected once per link, so docs\gone.txt appears twice and its
        // absolute spelling a third time: nine records for seventeen links.
        if (cases[i].broken)
            expected << cases[i].address;
    }
    QStringList returned;
    for (const ObjectRecord& r : broken)
        returned << r.LinkInfo.Target;
    EXPECT_EQ(returned, expected);
}

// What changed on the disk between two passes is seen by the second.
TEST_F(LinkCheck, EachPassLooksAgain)
{
    // Starts out unknown because the mount leads nowhere. Once the mount's folder exists the file
    // can be seen to be absent, so the second pass reports this link as broken.
    add(ObjectKind::Link, {0, 0, 500, 500}, {}, QStringLiteral("nas\\q1.doc"));
    add(ObjectKind::Link, {0, 0, 500, 500}, {}, QStringLiteral("made-later"));
    add(ObjectKind::Link, {0, 0, 500, 500}, {}, QStringLiteral("docs\\later.txt"));
    std::vector<ObjectRecord> broken;
    ASSERT_TRUE(store.CheckBrokenLinks(page(), broken));
    EXPECT_FALSE(store.GetLink(0).Broken);
    EXPECT_TRUE(store.GetLink(1).Broken);
    EXPECT_TRUE(store.GetLink(2).Broken);

    // The mount comes back, the folder and the file are made.
    ASSERT_TRUE(QDir(tmp.path()).mkpath(QStringLiteral("unmounted/share")));
    ASSERT_TRUE(QDir(tmp.path()).mkpath(QStringLiteral("maps/made-later")));
    QFile f(tmp.filePath(QStringLiteral("maps/docs/later.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    // Emptied so that the count below covers the second pass only.
    broken.clear();
    ASSERT_TRUE(store.CheckBrokenLinks(page(), broken));
    // The folder and the file made in between are found now, which leaves the link below the mount
    // as the only record.
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_EQ(broken[0].LinkInfo.Target, QStringLiteral("nas\\q1.doc"));
    EXPECT_TRUE(store.GetLink(0).Broken);
    EXPECT_TRUE(store.GetLink(1).Folder);
}

// A link to an absolute path, on a page in another folder: the broken-link check and the icon take
// the target as it stands, so an existing file shows its own icon and a missing one the broken
// icon, whichever separator the address was written with.
TEST_F(LinkCheck, AbsoluteTargetsBesideAPageInAnotherFolder)
{
    struct Case
    {
        QString address;
        bool broken;
    };
    // Built with "/", while the rows made by stored name the same two files with "\"; both
    // spellings must give the same answer.
    const QString existing = tmp.filePath(QStringLiteral("other/b.txt"));
    const QString missing = tmp.filePath(QStringLiteral("other/none.txt"));
    const std::vector<Case> cases = {
        {existing, false},
        {missing, true},
        {stored(QStringLiteral("other/b.txt")), false},
        {stored(QStringLiteral("other/none.txt")), true},
    };
    for (const Case& c : cases)
        add(ObjectKind::Link, {0, 0, 500, 500}, {}, c.address);
    // LinkIconPath takes no page argument and relies on the name notified here, whereas
    // CheckBrokenLinks is given the page directly.
    store.NotifyLastFileName(page());
    std::vector<ObjectRecord> broken;
    EXPECT_TRUE(store.CheckBrokenLinks(page(), broken));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const LinkData link = store.GetLink(static_cast<int>(i));
        EXPECT_EQ(link.Broken, c.broken) << c.address.toStdString();
        const QString icon = store.LinkIconPath(c.address);
        // The page lies in maps and the targets in other; an unchanged address shows that the
        // page's folder was not put in front and the separators were kept.
        EXPECT_EQ(icon, c.address);
        // Ties both answers together: the path used for the icon exists exactly when the link is
        // not broken, so fileExists has to accept the "\" spelling too.
        EXPECT_EQ(LocalFs::fileExists(icon), !c.broken) << icon.toStdString();
    }
}
