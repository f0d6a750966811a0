/*
 * Runs the clipboard class against the application's own QClipboard and compares what it leaves
 * there, byte for byte or as text, with what went in. Most tests write through one CClipboard and
 * then read either through GetCBData or straight from the QMimeData, so both directions are
 * checked apart. Two pieces of state outlive a test: the clipboard, which the fixture clears
 * before a test starts, and the list of message boxes in testDoubles(), which must be empty before
 * boxes are counted.
 */
#include "platform/CClipboard.h"
#include "support/TestDoubles.h"
#include "xml/XmlDocument.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <gtest/gtest.h>

namespace {

// Tests write under this name and look for kMime on the clipboard, so the pair pins the mapping
// from format name to MIME type, lower case included.
const QString kFormat = QStringLiteral("zenLattice");
const QString kMime = QStringLiteral("application/x-zenlattice");

// Needs a live QGuiApplication, which owns the returned clipboard; callers must not delete it.
QClipboard* clipboard()
{
    return QGuiApplication::clipboard();
}

// A page fragment with one object per text, well over 2 MB in UTF-8.
QString largeFragment()
{
    // The declaration says UTF-16 on purpose, so the text also has to have its declaration
    // rewritten. One object takes about 57 bytes of text, 36 of markup and at least one digit, so
    // 40000 of them come to more than 3.7 million bytes.
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><MapPage>");
    const QString text = QStringLiteral("Карта страницы 地图页面 خريطة 🗺 ");
    for (int i = 0; i < 40000; ++i)
        xml += QStringLiteral("<Object ID=\"%1\"><Text>%2</Text></Object>").arg(i).arg(text);
    return xml + QStringLiteral("</MapPage>");
}

// Keeps the order in which the boxes were shown, so comparing with a list checks count and order
// as well as wording.
std::vector<QString> shownTexts()
{
    std::vector<QString> texts;
    for (const auto& r : testDoubles().msgBox.shown)
        texts.push_back(r.text);
    return texts;
}

class CClipboardTest : public ::testing::Test
{
protected:
    void SetUp() override { clipboard()->clear(); }
};

TEST_F(CClipboardTest, TextsSurviveTheRoundTripWhole)
{
    struct Case
    {
        const char* name;
        QString text;
    };
    // The large fragment must stay last: the size check after the loop reads whatever the final
    // round left on the clipboard.
    const Case cases[] = {
        {"hundred characters", QString(100, u'x')},
        {"non-Latin", QStringLiteral("<MapPage><Text>Ωμέγα · Привет · 你好 · שלום · 😀</Text></MapPage>")},
        {"empty", QString()},
        {"over 2 MB", largeFragment()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this reset, a box shown in one round would also fail the rounds after it.
        testDoubles().msgBox.reset();
        CClipboard cb;
        cb.SetCBData(c.text, kFormat);
        EXPECT_TRUE(cb.GetCBFormat(kFormat));
        // The large fragment comes back naming UTF-8, not as it was written, hence the conversion
        // of the expected text. The other texts have no declaration and pass through it unchanged.
        // The empty text still counts as a format that is present.
        EXPECT_EQ(cb.GetCBData(kFormat), CClipboard::withUtf8Declaration(c.text));
        EXPECT_TRUE(shownTexts().empty());
    }
    EXPECT_GT(clipboard()->mimeData()->data(kMime).size(), 2 * 1024 * 1024);
}

TEST_F(CClipboardTest, FragmentTravelsAsUtf8ThatItsDeclarationNames)
{
    const QString fragment =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><MapPage>Жёлтый 黄色</MapPage>");
    // The temporary object is gone after this statement, so the bytes read below are held by the
    // clipboard itself.
    CClipboard().SetCBData(fragment, kFormat);

    const QByteArray bytes = clipboard()->mimeData()->data(kMime);
    EXPECT_EQ(
        bytes,
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><MapPage>Жёлтый 黄色</MapPage>").toUtf8());
    // Parsing the raw bytes proves that declaration and encoding agree; a leftover UTF-16 label
    // would mislead a reader that obeys it.
    XmlDocument doc;
    ASSERT_TRUE(doc.loadBytes(bytes)) << doc.parseError().toStdString();
    EXPECT_EQ(doc.documentElement().text(), QStringLiteral("Жёлтый 黄色"));
}

TEST(CClipboardDeclaration, NamesUtf8AndLeavesTheRestAlone)
{
    // An existing encoding is replaced within its own quote style, and a missing one is inserted
    // between version and standalone, the order XML demands. A declaration that does not open the
    // text, or a bare encoding="UTF-16" in running text, stays as it is.
    const struct
    {
        QString in, out;
    } cases[] = {
        {"<MapPage/>", "<MapPage/>"},
        {"<?xml version=\"1.0\" encoding=\"UTF-16\"?><a/>", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>"},
        {"<?xml version='1.0' encoding='utf-16' standalone='yes'?><a/>",
         "<?xml version='1.0' encoding='UTF-8' standalone='yes'?><a/>"},
        {"<?xml version=\"1.0\" standalone=\"yes\"?><a/>",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><a/>"},
        {"<a><?xml version=\"1.0\" encoding=\"UTF-16\"?></a>",
         "<a><?xml version=\"1.0\" encoding=\"UTF-16\"?></a>"},
        {"text encoding=\"UTF-16\"", "text encoding=\"UTF-16\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CClipboard::withUtf8Declaration(c.in), c.out) << c.in.toStdString();
}

TEST_F(CClipboardTest, ReadsTheFormatPlacedByAnotherInstanceUpToItsFirstNul)
{
    auto* data = new QMimeData;
    // The zero byte is added as a counted array because a string literal would end at it and lose
    // "tail". setMimeData then takes ownership of the object.
    data->setData(kMime, QStringLiteral("<MapPage>Ä</MapPage>").toUtf8() + QByteArray(1, '\0') + "tail");
    clipboard()->setMimeData(data);
    EXPECT_EQ(CClipboard().GetCBData(kFormat), QStringLiteral("<MapPage>Ä</MapPage>"));

    // Bytes that are not UTF-8 become replacement characters, nothing worse.
    data = new QMimeData;
    // 0xFF can never occur in UTF-8, and 0xC3 opens a two-byte sequence that "<" does not
    // continue, so two replacement characters are expected and the closing tag survives.
    data->setData(kMime, QByteArray("<a>\xFF\xC3</a>"));
    clipboard()->setMimeData(data);
    EXPECT_EQ(CClipboard().GetCBData(kFormat), QStringLiteral("<a>\uFFFD\uFFFD</a>"));

    CClipboard cb;
    cb.SetCBData(QStringLiteral("before") + QChar(0) + QStringLiteral("after"), kFormat);
    EXPECT_EQ(cb.GetCBData(kFormat), QStringLiteral("before"));
}

TEST_F(CClipboardTest, AddingTheTextKeepsWhatWasOnTheClipboard)
{
    clipboard()->setText(QStringLiteral("plain"));
    // SetCBData adds to the formats already there, unlike SetCBDataWithPicture, which the next
    // test shows dropping them.
    CClipboard().SetCBData(QStringLiteral("<MapPage/>"), kFormat);
    const QMimeData* data = clipboard()->mimeData();
    EXPECT_EQ(data->text(), QStringLiteral("plain"));
    EXPECT_TRUE(data->hasFormat(kMime));
}

TEST_F(CClipboardTest, TextWithPictureReplacesTheClipboardWithOneSetOfFormats)
{
    auto* old = new QMimeData;
    old->setData(QStringLiteral("application/x-other"), "old");
    clipboard()->setMimeData(old);

    QImage picture(40, 30, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"30\"/>";
    CClipboard().SetCBDataWithPicture(QStringLiteral("<MapPage>ü</MapPage>"), kFormat, QStringLiteral("ü"),
                                      svg, picture);

    const QMimeData* data = clipboard()->mimeData();
    for (const char* mime : {"application/x-zenlattice", "text/plain", "image/svg+xml", "image/png"})
        EXPECT_TRUE(data->hasFormat(QLatin1String(mime))) << mime;
    EXPECT_FALSE(data->hasFormat(QStringLiteral("application/x-other")));
    EXPECT_EQ(data->data(kMime), QStringLiteral("<MapPage>ü</MapPage>").toUtf8());
    EXPECT_EQ(data->text(), QStringLiteral("ü"));
    EXPECT_EQ(data->data(QStringLiteral("image/svg+xml")), svg);
    // PNG is lossless, so the decoded pixel can be compared exactly.
    const QImage png = QImage::fromData(data->data(QStringLiteral("image/png")), "PNG");
    EXPECT_EQ(png.size(), QSize(40, 30));
    EXPECT_EQ(png.pixelColor(5, 5), QColor(Qt::red));
}

TEST_F(CClipboardTest, FormatNumberIsStableForTheNameAndZeroWhenItCannotBeRegistered)
{
    CClipboard a, b;
    a.GetCBFormat(kFormat);
    b.GetCBFormat(QStringLiteral("zenLattice"));
    EXPECT_NE(a.MyFormat, 0);
    EXPECT_EQ(a.MyFormat, b.MyFormat);
    // Windows numbers registered formats from 0xC000 upwards, and the same range is kept here.
    EXPECT_GE(a.MyFormat, 0xC000);
    EXPECT_TRUE(shownTexts().empty());

    for (const QString& bad :
         {QString(), QStringLiteral("zen lattice"), QStringLiteral("a/b"), QString(101, u'a')}) {
        testDoubles().msgBox.reset();
        CClipboard cb;
        cb.SetCBData(QStringLiteral("x"), bad);
        EXPECT_EQ(cb.MyFormat, 0);
        EXPECT_FALSE(cb.GetCBFormat(bad));
        EXPECT_EQ(cb.GetCBData(bad), QString());
        // Three calls give four boxes: the registration message three times, then the failed read,
        // which is reported on top of it.
        EXPECT_EQ(shownTexts(), (std::vector<QString>{"Could not register clipboard format.",
                                                      "Could not register clipboard format.",
                                                      "Could not register clipboard format.",
                                                      "Could not get clipboard data"}))
            << bad.toStdString();
    }
}

TEST_F(CClipboardTest, MissingFormatIsFalseSilentlyAndReadingItSaysSo)
{
    CClipboard cb;
    EXPECT_FALSE(cb.GetCBFormat(QStringLiteral("NobodysFormat")));
    EXPECT_TRUE(shownTexts().empty());

    EXPECT_EQ(cb.GetCBData(QStringLiteral("NobodysFormat")), QString());
    // Must be an ASSERT, since front() on an empty list is undefined.
    ASSERT_EQ(testDoubles().msgBox.shown.size(), 1u);
    const MsgBox::Request& box = testDoubles().msgBox.shown.front();
    EXPECT_EQ(box.text, QStringLiteral("Could not get clipboard data"));
    EXPECT_EQ(box.buttons, MsgBox::Buttons::Ok);
    EXPECT_EQ(box.title, QStringLiteral("zenLattice"));
}

TEST_F(CClipboardTest, WithoutAClipboardEachOperationSaysSoOnceAndGivesNothing)
{
    const QString busy = QStringLiteral("Cannot open Clipboard. Another application may have it open");
    CClipboard cb(nullptr);
    EXPECT_FALSE(cb.GetCBFormat(kFormat));
    EXPECT_EQ(cb.GetCBData(kFormat), QString());
    cb.SetCBData(QStringLiteral("x"), kFormat);
    EXPECT_EQ(shownTexts(), (std::vector<QString>{busy, busy, busy}));
    // An object built on a null clipboard must not fall back to the application's one; mimeData()
    // may itself be null here.
    const QMimeData* data = clipboard()->mimeData();
    EXPECT_TRUE(!data || !data->hasFormat(kMime));
}

TEST_F(CClipboardTest, LazyPictureIsDrawnOnceAndOnlyWhenAskedFor)
{
    int drawn = 0;
    CClipboard().SetCBDataWithLazyPicture(QStringLiteral("<MapPage/>"), kFormat, [&] {
        ++drawn;
        return QByteArray("<svg/>");
    });
    const QMimeData* data = clipboard()->mimeData();
    EXPECT_TRUE(data->hasFormat(kMime));
    EXPECT_TRUE(data->hasFormat(QStringLiteral("image/svg+xml")));
    EXPECT_FALSE(data->hasText());
    // Asking which formats exist must not draw. The first read of the SVG calls the callback, and
    // the second gets the same bytes without another call.
    EXPECT_EQ(drawn, 0);
    EXPECT_EQ(data->data(QStringLiteral("image/svg+xml")), QByteArray("<svg/>"));
    EXPECT_EQ(data->data(QStringLiteral("image/svg+xml")), QByteArray("<svg/>"));
    EXPECT_EQ(drawn, 1);
}

} // namespace
