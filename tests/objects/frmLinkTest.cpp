/*
 * Drives a real link dialog through its widgets and checks the address, description and result
 * flags that come out. Files live in a temporary folder, while file, folder, colour and font
 * dialogs and the shell are replaced by the shared test doubles, which hand out queued answers and
 * record requests. A test usually sets the current path first, since relative addresses are worked
 * out from it, then fills or clicks, then reads the text boxes. Address completion, the rewriting
 * done on OK and the XML panel are also tested directly, without going through the dialog.
 */
#include "objects/frmLink.h"
#include "files/LocalFs.h"
#include "objects/AddressCompletion.h"
#include "platform/ColorSwatch.h"
#include "platform/CustomXmlPanel.h"
#include "support/TestDoubles.h"
#include "xml/XmlDocument.h"

#include <QCheckBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture for each test, so dialog state does not carry over, and the
// temporary folder is removed with its contents when the fixture ends.
class LinkDialog : public ::testing::Test
{
protected:
    frmLink dlg;
    QTemporaryDir dir;
    // The current path is given with a trailing slash; the browse test expects the same form back
    // as the initial folder of the file dialog.
    QString folder() const { return dir.path() + QLatin1Char('/'); }
    void show()
    {
        dlg.show();
        // Focus and mouse tests need a window that is really on screen. A failed assertion here
        // leaves only this helper, not the test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    }
    void makeFile(const QString& relative)
    {
        const QString path = dir.filePath(relative);
        // Opening a file for writing does not create its parent folders, so "sub" has to exist
        // before "sub/a.txt" can be made. The file stays empty, as only its existence matters.
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
};

// Sends the two events of a drag by hand: first the enter event, in which a widget can accept the
// data, then the drop at the same point. The caller keeps ownership of the mime data, which must
// live until this returns.
void drop(QWidget* target, QMimeData* mime)
{
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent dropped(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &dropped);
}

} // namespace

TEST_F(LinkDialog, StartsWithItsCaptionAndDisabledDescriptionButtons)
{
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Link Properties"));
    EXPECT_TRUE(dlg.optFileRelativePath->isChecked());
    EXPECT_FALSE(dlg.cmdUseFileName->isEnabled());
    EXPECT_FALSE(dlg.cmdUseFullLink->isEnabled());
    EXPECT_EQ(dlg.lblValidXML->text(), QStringLiteral("No custom XML data."));
    EXPECT_TRUE(dlg.txtGuid->isHidden());
    dlg.txtLink->setText(QStringLiteral("a"));
    EXPECT_TRUE(dlg.cmdUseFileName->isEnabled());
    EXPECT_TRUE(dlg.cmdUseFullLink->isEnabled());
    dlg.txtLink->clear();
    EXPECT_FALSE(dlg.cmdUseFileName->isEnabled());
}

TEST_F(LinkDialog, WithoutAFolderOnlyAbsoluteAddressesAndNothingConverted)
{
    dlg.txtLink->setText(QStringLiteral("sub\\a.txt"));
    // Taking the folder away comes after the address is set, to show that the forced switch to
    // absolute mode does not rewrite text already in the box.
    dlg.setCurrentPath(QString());
    EXPECT_FALSE(dlg.optFileRelativePath->isEnabled());
    EXPECT_FALSE(dlg.optRootRelativePath->isEnabled());
    EXPECT_TRUE(dlg.optAbsolutePath->isChecked());
    EXPECT_EQ(dlg.txtLink->text(), QStringLiteral("sub\\a.txt"));
}

TEST_F(LinkDialog, PathModesConvertOnlyWhileShown)
{
    makeFile(QStringLiteral("sub/a.txt"));
    const QString absolute = dir.filePath(QStringLiteral("sub/a.txt"));
    // Root relative form is the absolute path without its leading slash, put behind ".\" and with
    // backslashes: "/tmp/x/sub/a.txt" becomes ".\tmp\x\sub\a.txt".
    QString rootRelative = QStringLiteral(".\\") + absolute.mid(1);
    rootRelative.replace(QLatin1Char('/'), QLatin1Char('\\'));
    dlg.setCurrentPath(folder());
    dlg.txtLink->setText(QStringLiteral("sub\\a.txt"));
    dlg.optAbsolutePath->click(); // the caller filling a hidden dialog
    EXPECT_EQ(dlg.txtLink->text(), QStringLiteral("sub\\a.txt"));

    show();
    struct Step
    {
        QRadioButton* mode;
        QString address;
    };
    // The steps depend on their order, because each conversion starts from the address the
    // previous one left. The list goes from relative to absolute and back, then through root
    // relative, so a lossy conversion would show up in a later step.
    const Step steps[] = {
        {dlg.optAbsolutePath, absolute},
        {dlg.optFileRelativePath, QStringLiteral("sub\\a.txt")},
        {dlg.optRootRelativePath, rootRelative},
        {dlg.optFileRelativePath, QStringLiteral("sub\\a.txt")},
    };
    for (const Step& s : steps) {
        // The click lands near the left edge, where the button's indicator is, rather than in the
        // middle of a widget that may be wider than its label.
        QTest::mouseClick(s.mode, Qt::LeftButton, {}, QPoint(5, s.mode->height() / 2));
        EXPECT_TRUE(s.mode->isChecked());
        EXPECT_EQ(dlg.txtLink->text(), s.address) << s.mode->text().toStdString();
    }
}

TEST_F(LinkDialog, BrowsingForAFileFollowsThePathModeAndProposesTheDescription)
{
    auto& fake = testDoubles().dialogs;
    const QString file = dir.filePath(QStringLiteral("docs/plan.txt"));
    struct Case
    {
        QRadioButton* mode;
        QString address;
    };
    const Case cases[] = {{dlg.optFileRelativePath, QStringLiteral("docs\\plan.txt")},
                          {dlg.optAbsolutePath, file}};
    dlg.setCurrentPath(folder());
    for (const Case& c : cases) {
        c.mode->setChecked(true);
        // The description must be empty before each round, as browsing proposes a file name only
        // for an empty one; the text left by the first round would hide a missing proposal in the
        // second.
        dlg.txtDescription->clear();
        // One queued answer serves one browse. Once the queue is empty the next request counts as
        // cancelled, which the later clicks rely on.
        fake.openFiles.push_back(file);
        QTest::mouseClick(dlg.cmdBrowseFiles, Qt::LeftButton);
        EXPECT_EQ(dlg.txtLink->text(), c.address);
        EXPECT_EQ(dlg.txtDescription->text(), QStringLiteral("plan.txt"));
    }
    ASSERT_FALSE(fake.fileRequests.empty());
    EXPECT_EQ(fake.fileRequests.back().initialDir, folder());
    EXPECT_TRUE(fake.fileRequests.back().filter.startsWith(QStringLiteral("All files")));

    // A cancelled dialog changes nothing; a description of the user's stays.
    dlg.txtDescription->setText(QStringLiteral("mine"));
    QTest::mouseClick(dlg.cmdBrowseFiles, Qt::LeftButton);
    EXPECT_EQ(dlg.txtLink->text(), file);
    fake.openFiles.push_back(dir.filePath(QStringLiteral("b.txt")));
    QTest::mouseClick(dlg.cmdBrowseFiles, Qt::LeftButton);
    EXPECT_EQ(dlg.txtDescription->text(), QStringLiteral("mine"));
}

TEST_F(LinkDialog, BrowsingForAFolder)
{
    auto& fake = testDoubles().dialogs;
    dlg.setCurrentPath(folder());
    fake.folders.push_back(dir.filePath(QStringLiteral("pictures")));
    QTest::mouseClick(dlg.cmdBrowseFolders, Qt::LeftButton);
    // The folder lies directly under the current path, and with the relative mode that is set at
    // the start its address shrinks to the bare name. The same name fills the empty description.
    EXPECT_EQ(dlg.txtLink->text(), QStringLiteral("pictures"));
    EXPECT_EQ(dlg.txtDescription->text(), QStringLiteral("pictures"));
    EXPECT_EQ(fake.calls.back(), QStringLiteral("chooseFolder"));

    QTest::mouseClick(dlg.cmdBrowseFolders, Qt::LeftButton); // cancelled
    EXPECT_EQ(dlg.txtLink->text(), QStringLiteral("pictures"));
}

TEST_F(LinkDialog, BrowseWebOpensTheDefaultBrowser)
{
    auto& shell = testDoubles().shell;
    QTest::mouseClick(dlg.cmdBrowseWeb, Qt::LeftButton);
    // Stops the test unless exactly one call was recorded, because the next lines index into the
    // list.
    ASSERT_EQ(shell.calls.size(), 1u);
    EXPECT_EQ(shell.calls[0].kind, QStringLiteral("openUrl"));
    EXPECT_TRUE(shell.calls[0].target.startsWith(QStringLiteral("http")));
    EXPECT_EQ(dlg.txtLink->text(), QString());
}

TEST_F(LinkDialog, DropsOntoTheAddressAndTheDescription)
{
    struct Case
    {
        QString text;
        QString file;
        QString description;
        QString address;
        QString descriptionAfter;
    };
    // The first case carries both text and a file, and the text wins. The second has only the
    // file, whose path becomes the address and whose name fills the empty description. The third
    // repeats it with a description already there, which stays.
    const Case cases[] = {
        {QStringLiteral("http://example.com/a.html"), QStringLiteral("/tmp/b.txt"), QString(),
         QStringLiteral("http://example.com/a.html"), QStringLiteral("a.html")},
        {QString(), QStringLiteral("/tmp/b.txt"), QString(), QStringLiteral("/tmp/b.txt"),
         QStringLiteral("b.txt")},
        {QString(), QStringLiteral("/tmp/b.txt"), QStringLiteral("kept"), QStringLiteral("/tmp/b.txt"),
         QStringLiteral("kept")},
    };
    for (const Case& c : cases) {
        dlg.txtLink->clear();
        dlg.txtDescription->setText(c.description);
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(c.file)});
        if (!c.text.isEmpty())
            mime.setText(c.text);
        drop(dlg.txtLink, &mime);
        EXPECT_EQ(dlg.txtLink->text(), c.address);
        EXPECT_EQ(dlg.txtDescription->text(), c.descriptionAfter);
    }
    QMimeData text;
    text.setText(QStringLiteral("dropped words"));
    drop(dlg.txtDescription, &text);
    EXPECT_EQ(dlg.txtDescription->text(), QStringLiteral("dropped words"));
}

TEST_F(LinkDialog, DescriptionButtons)
{
    // The file name is taken from the last path segment without the query, so "page.html?x=1"
    // gives "page.html". Unlike browsing, both buttons replace a description that is already
    // filled: the second click overwrites what the first one wrote.
    dlg.txtLink->setText(QStringLiteral("http://example.com/dir/page.html?x=1"));
    QTest::mouseClick(dlg.cmdUseFileName, Qt::LeftButton);
    EXPECT_EQ(dlg.txtDescription->text(), QStringLiteral("page.html"));
    QTest::mouseClick(dlg.cmdUseFullLink, Qt::LeftButton);
    EXPECT_EQ(dlg.txtDescription->text(), dlg.txtLink->text());
}

TEST(AddressCompletion, Table)
{
    const std::pair<const char*, const char*> cases[] = {
        {"h", "http://"},
        {"HTTP", "http://"},
        {" http:/ ", "http://"},
        {"http://", "http://www."},
        {"http://ww", "http://www."},
        {"http://l", "http://localhost/"},
        {"m", "mailto:"},
        {"f", "ftp://"},
        {"mail", ""},
        {"http://www.", ""},
        {"", ""},
    };
    for (const auto& [typed, completed] : cases)
        EXPECT_EQ(AddressCompletion::complete(QString::fromUtf8(typed)), QString::fromUtf8(completed))
            << typed;
}

TEST_F(LinkDialog, CtrlSpaceCompletesTheAddressWithTheCaretAtTheEnd)
{
    show();
    // "more" has no completion and must come through unchanged, which also shows that the space of
    // the shortcut is not typed into the box.
    const std::pair<const char*, const char*> cases[] = {
        {"HTTP", "http://"}, {"m", "mailto:"}, {"more", "more"}};
    for (const auto& [typed, completed] : cases) {
        dlg.txtLink->setText(QString::fromUtf8(typed));
        dlg.txtLink->setFocus();
        QTest::keyClick(dlg.txtLink, Qt::Key_Space, Qt::ControlModifier);
        // Completion runs from a timer after the key press, so the text may be read only once the
        // timer has stopped.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dlg.timerAddressComplete->isActive(); }));
        EXPECT_EQ(dlg.txtLink->text(), QString::fromUtf8(completed));
        EXPECT_EQ(dlg.txtLink->cursorPosition(), dlg.txtLink->text().size());
    }
}

TEST_F(LinkDialog, WwwGetsTheWebPrefixOnLeavingTheBoxAndOnOk)
{
    show();
    dlg.txtLink->setFocus();
    QTest::keyClicks(dlg.txtLink, QStringLiteral("www.example.com"));
    // Moving the focus away is what triggers the prefix; while the user types, the address stays
    // as entered.
    dlg.txtDescription->setFocus();
    EXPECT_EQ(dlg.txtLink->text(), QStringLiteral("http://www.example.com"));

    const std::pair<const char*, const char*> cases[] = {
        {"www.example.com", "http://www.example.com"},
        {"WWW.EXAMPLE.COM", "WWW.EXAMPLE.COM"},
        {"C:/maps/a.wvm", "C:\\maps\\a.wvm"},
        {"http://example.com/a/b", "http://example.com/a/b"},
    };
    for (const auto& [typed, result] : cases)
        EXPECT_EQ(frmLink::addressOnOk(QString::fromUtf8(typed)), QString::fromUtf8(result)) << typed;
}

TEST_F(LinkDialog, OkSetsTheFolderFlagAndTheTag)
{
    makeFile(QStringLiteral("sub/a.txt"));
    dlg.setCurrentPath(folder());
    struct Case
    {
        QString address;
        bool folder;
    };
    // A folder is recognised both relative to the current path and as an absolute path. The empty
    // address must give false, although joined to the current path it would name an existing
    // folder.
    const Case cases[] = {{QStringLiteral("sub"), true},
                          {dir.filePath(QStringLiteral("sub")), true},
                          {QStringLiteral("sub\\a.txt"), false},
                          {QStringLiteral("http://example.com/"), false},
                          {QString(), false}};
    for (const Case& c : cases) {
        // OK hides the dialog, so it is shown again for each case.
        show();
        dlg.txtLink->setText(c.address);
        QTest::mouseClick(dlg.cmdOk, Qt::LeftButton);
        EXPECT_EQ(dlg.cmdOkTag, QStringLiteral("OK"));
        EXPECT_EQ(dlg.IsFolder, c.folder) << c.address.toStdString();
        EXPECT_FALSE(dlg.isVisible());
    }
    show();
    QTest::keyClick(&dlg, Qt::Key_Escape);
    // The tag still held "OK" from the last case, so an empty one proves that leaving with Escape
    // clears the earlier result.
    EXPECT_EQ(dlg.cmdOkTag, QString());
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(LinkDialog, ColourFontAndTargetFrame)
{
    auto& fake = testDoubles().dialogs;
    fake.colors.push_back(QColor(10, 20, 30));
    QTest::mouseClick(dlg.cmdTextForeColor, Qt::LeftButton);
    EXPECT_EQ(dlg.picTextForeColor->color(), Colors::rgb(10, 20, 30));
    QTest::mouseClick(dlg.cmdTextForeColor, Qt::LeftButton); // cancelled
    EXPECT_EQ(dlg.picTextForeColor->color(), Colors::rgb(10, 20, 30));

    // Strikethrough and underline start out true while the chosen font has neither, so the checks
    // below can tell kept effects from ones overwritten by the font dialog's answer.
    dlg.cd = {QStringLiteral("Arial"), 9, false, false, true, true};
    QFont chosen(QStringLiteral("Courier"));
    chosen.setPointSize(14);
    chosen.setBold(true);
    fake.fonts.push_back(chosen);
    QTest::mouseClick(dlg.cmdFonts, Qt::LeftButton);
    EXPECT_EQ(dlg.cd.FontName, QStringLiteral("Courier"));
    EXPECT_EQ(dlg.cd.FontSize, 14);
    EXPECT_TRUE(dlg.cd.FontBold);
    EXPECT_TRUE(dlg.cd.FontUnderline); // the font dialog offers no effects
    EXPECT_TRUE(dlg.cd.FontStrikethru);

    // Each action number must read back as it was set, and only action 3 opens the text box for a
    // frame name.
    for (int action = 0; action <= 3; ++action) {
        dlg.setTargetFrameAction(action);
        EXPECT_EQ(dlg.targetFrameAction(), action);
        EXPECT_EQ(dlg.txtTargetFrame->isEnabled(), action == 3);
    }
}

TEST(CustomXmlPanel, VerdictsFollowTheText)
{
    CustomXmlPanel panel;
    struct Case
    {
        QString text;
        QString verdict;
        bool ok;
    };
    // Two elements side by side count as well-formed, so the panel takes a fragment and does not
    // insist on a single root. An unclosed element and a bare "<" both fail.
    const Case cases[] = {{QString(), QStringLiteral("No custom XML data."), true},
                          {QStringLiteral("<a>x</a><b/>"), QStringLiteral("OK"), true},
                          {QStringLiteral("<a>x"), QStringLiteral("XML is not well-formed."), false},
                          {QStringLiteral("a < b"), QStringLiteral("XML is not well-formed."), false}};
    for (const Case& c : cases) {
        panel.txtCustom->setFocus();
        // With everything selected, the first typed key replaces the text of the previous case. An
        // empty string sends no keys at all, which is why that case needs the explicit clear
        // below.
        panel.txtCustom->selectAll();
        QTest::keyClicks(panel.txtCustom, c.text);
        if (c.text.isEmpty())
            panel.txtCustom->clear();
        EXPECT_EQ(panel.lblValidXML->text(), c.verdict) << c.text.toStdString();
        EXPECT_EQ(panel.verdictOk(), c.ok);
    }
}

// A file whose name holds a control byte, as the file dialog gives it: the link keeps the name in
// the escape form of file names, which a page holds and which names the same bytes; a web address
// takes such a character percent-encoded. Nothing is dropped, so no link names another file.
TEST_F(LinkDialog, AddressesKeepCharactersAPageCannotHold)
{
    auto& fake = testDoubles().dialogs;
    dlg.setCurrentPath(folder());
    dlg.optAbsolutePath->setChecked(true);
    const QString file = dir.filePath(QStringLiteral("a\u0012b\u000Bc.txt"));
    fake.openFiles.push_back(file);
    show();
    QTest::mouseClick(dlg.cmdBrowseFiles, Qt::LeftButton);
    QTest::mouseClick(dlg.cmdOk, Qt::LeftButton);
    EXPECT_EQ(dlg.cmdOkTag, QStringLiteral("OK"));
    const QString address = dlg.txtLink->text();
    // The escape form adds the character's value to U+EF00: 0x12 becomes U+EF12 and 0x0B becomes
    // U+EF0B.
    EXPECT_EQ(address, dir.filePath(QStringLiteral("a\uEF12b\uEF0Bc.txt")));
    // Both spellings must encode to the same bytes, otherwise the stored link would point to a
    // different file from the one chosen.
    EXPECT_EQ(LocalFs::encodeName(address), LocalFs::encodeName(file));
    EXPECT_EQ(xmlWritableText(address), address);

    // In a web address U+0012 becomes "%12", and U+FFFF becomes its three UTF-8 bytes,
    // "%EF%BF%BF". Tab and line feed are allowed in XML and stay as they are. A name that already
    // holds an escape character passes through and is not escaped twice.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("http://example.com/a\u0012b\uFFFF"),
         QStringLiteral("http://example.com/a%12b%EF%BF%BF")},
        {QStringLiteral("docs\\a\u0001.txt"), QStringLiteral("docs\\a\uEF01.txt")},
        {QStringLiteral("tab\tand\nline.txt"), QStringLiteral("tab\tand\nline.txt")},
        {QStringLiteral("bad\uEF80.txt"), QStringLiteral("bad\uEF80.txt")},
    };
    for (const auto& [typed, stored] : cases)
        EXPECT_EQ(frmLink::addressOnOk(typed), stored) << typed.toStdString();
}
