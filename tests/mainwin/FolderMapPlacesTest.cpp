#include "mainwin/FolderMapPlaces.h"

#include <gtest/gtest.h>

namespace {

ObjectRecord link(const QString& target, int left)
{
    ObjectRecord r;
    r.State = SlotState::Live;
    r.Obj.Bs.ObjectType = ObjectKind::Link;
    r.LinkInfo.Target = target;
    r.Obj.Pos = {left, 1552, 1215, 1035};
    return r;
}

// The places share the page's custom data with whatever else it holds, which stays as it was; a
// custom text that is no XML has no room for them, and what is not a sound place is no place.
TEST(FolderMapPlacesTest, ThePlacesLiveBesideThePagesOwnCustomData)
{
    const std::vector<ObjectRecord> made = {link(QStringLiteral("a"), 172), link(QStringLiteral("b"), 1630)};
    std::vector<ObjectRecord> swapped = made;
    std::swap(swapped[0].Obj.Pos, swapped[1].Obj.Pos);
    const FolderMapPlaces places = FolderMapPlaces::of(made);
    struct Case
    {
        QString custom;
        QString keptPart; // empty: the text has no room for places
    };
    const Case cases[] = {
        {QString(), QStringLiteral("<Custom>")},
        {QStringLiteral("<Custom><Mine a=\"1\">t &amp; u</Mine></Custom>"),
         QStringLiteral("<Mine a=\"1\">t &amp; u</Mine>")},
        {QStringLiteral("<Custom>text</Custom>"), QStringLiteral("text")},
        {QStringLiteral("not <xml"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.custom.toStdString());
        const QString once = places.intoCustom(c.custom);
        const QString twice = places.intoCustom(once);
        EXPECT_EQ(twice, once);
        const FolderMapPlaces back = FolderMapPlaces::fromCustom(twice);
        if (c.keptPart.isEmpty()) {
            EXPECT_EQ(once, c.custom);
            EXPECT_FALSE(back.holdEvery(made));
            continue;
        }
        EXPECT_TRUE(once.contains(c.keptPart)) << once.toStdString();
        EXPECT_EQ(back, places);
        EXPECT_TRUE(back.holdEvery(made));
        EXPECT_FALSE(back.holdEvery(swapped));
        // Without places the custom data is what it was.
        EXPECT_EQ(FolderMapPlaces().intoCustom(once), c.custom.isEmpty() ? QString() : c.custom);
    }
    for (const char* hostile : {"<Custom><GeneratedLinks><At X=\"x\" Y=\"1\" W=\"1\" H=\"1\" Key=\"00\"/>"
                                "<At Key=\"&lt;&gt;\"/><At/></GeneratedLinks></Custom>",
                                "<Custom><GeneratedLinks>text</GeneratedLinks></Custom>"}) {
        EXPECT_FALSE(FolderMapPlaces::fromCustom(QString::fromLatin1(hostile)).holdEvery(made)) << hostile;
        EXPECT_EQ(FolderMapPlaces::fromCustom(QString::fromLatin1(hostile)), FolderMapPlaces());
    }
}

} // namespace
