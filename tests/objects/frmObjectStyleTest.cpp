/*
 * Exercises the object style dialog by clicking its real controls and reading back colours,
 * border, alignment, font flags and the preview box. Choices affect one another here: a text shape
 * switches border and fill off, a thick border forces the style back to 1, and presets and tiles
 * set several values in one go. The dialog's Tag carries its mode in, with "D" for editing the
 * default style, and its result out. Colour answers come from queued test doubles, and the nested
 * link dialog is driven by a scoped modal runner in place of a user.
 */
#include "objects/frmObjectStyle.h"
#include "objects/frmLink.h"
#include "platform/ColorSwatch.h"
#include "platform/CustomXmlPanel.h"
#include "platform/ModalRunner.h"
#include "platform/SystemColors.h"
#include "support/TestDoubles.h"

#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class ObjectDialog : public ::testing::Test
{
protected:
    frmObjectStyle dlg;
    void SetUp() override
    {
        // These defaults are in twips. At 15 twips per pixel they give the 95 by 42 pixels that
        // the size tests expect.
        dlg.m_def_ObjectDefaultWidth = 1425;
        dlg.m_def_ObjectDefaultHeight = 630;
    }
    void show()
    {
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    }
    // Clicks close to the left edge and at half height, so that for check boxes and radio buttons
    // the point falls on the indicator even in a wide row.
    void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, b->height() / 2)); }
    // The preview box is an ordinary text widget whose palette carries the chosen colours, so its
    // base and text roles show what the user would see.
    QColor boxBack() const { return dlg.txtLineText->palette().color(QPalette::Base); }
    QColor boxText() const { return dlg.txtLineText->palette().color(QPalette::Text); }
};

} // namespace

TEST_F(ObjectDialog, TextShapeDisablesBorderAndFillExceptForTheDefaultStyle)
{
    show();
    dlg.tabObject->setCurrentIndex(frmObjectStyle::TabShapes);
    // A colour other than white makes the reset visible: choosing the text shape has to turn both
    // swatch and preview white.
    dlg.picTextBackColor->setColor(Colors::rgb(1, 2, 3));
    click(dlg.picTool(50));
    EXPECT_EQ(dlg.currentShape(), 50);
    EXPECT_TRUE(dlg.shapeMarked(50));
    for (QWidget* w :
         std::initializer_list<QWidget*>{dlg.cmdTextBackColor, dlg.cmdPaletteLineColor, dlg.picWidth,
                                         dlg.picStyle, dlg.radBorderWidth[1], dlg.radObjectBorderStyle[0]})
        EXPECT_FALSE(w->isEnabled());
    EXPECT_EQ(dlg.picTextBackColor->color(), Colors::White);
    EXPECT_EQ(boxBack(), QColor(Qt::white));

    // Going back to an ordinary shape has to undo the disabling, move the mark and leave just the
    // new button checked.
    click(dlg.picTool(0));
    EXPECT_FALSE(dlg.shapeMarked(50));
    EXPECT_TRUE(dlg.shapeMarked(0));
    EXPECT_TRUE(dlg.picTool(0)->isChecked());
    EXPECT_FALSE(dlg.picTool(50)->isChecked());
    EXPECT_TRUE(dlg.cmdTextBackColor->isEnabled());
    EXPECT_TRUE(dlg.radBorderWidth[1]->isEnabled());

    // When the default style is edited, its border and fill serve other shapes too, so the same
    // click must leave them enabled.
    dlg.Tag = QStringLiteral("D");
    click(dlg.picTool(50));
    EXPECT_TRUE(dlg.cmdTextBackColor->isEnabled());
    EXPECT_TRUE(dlg.picWidth->isEnabled());
}

TEST_F(ObjectDialog, OnlyTheThinnestBorderHasStyles)
{
    show();
    dlg.tabObject->setCurrentIndex(frmObjectStyle::TabShapes);
    // Style 3 is set first so that the jump to width 3 has something to reset: the style falls
    // back to 1 and its buttons are disabled.
    dlg.setBorderStyle(3);
    click(dlg.radBorderWidth[3]);
    EXPECT_EQ(dlg.borderWidth(), 3);
    EXPECT_EQ(dlg.borderStyle(), 1);
    for (QRadioButton* s : dlg.radObjectBorderStyle)
        EXPECT_FALSE(s->isEnabled());
    click(dlg.radBorderWidth[1]);
    for (QRadioButton* s : dlg.radObjectBorderStyle)
        EXPECT_TRUE(s->isEnabled());

    // A click on a sample line selects its option.
    const QRect three = dlg.radObjectBorderStyle[3]->geometry();
    // The point lies 30 pixels to the right of the option, on the sample panel itself, at the
    // height of its row. The panel therefore has to find the option from the vertical position.
    QTest::mouseClick(dlg.picStyle, Qt::LeftButton, {}, QPoint(three.right() + 30, three.center().y()));
    EXPECT_EQ(dlg.borderStyle(), 3);
    const QRect five = dlg.radBorderWidth[5]->geometry();
    QTest::mouseClick(dlg.picWidth, Qt::LeftButton, {}, QPoint(five.right() + 30, five.center().y()));
    EXPECT_EQ(dlg.borderWidth(), 5);
    // Clicking the sample for width 5 follows the same rule as the option button: style 3, chosen
    // a moment ago, goes back to 1.
    EXPECT_EQ(dlg.borderStyle(), 1);
}

TEST_F(ObjectDialog, PaletteColoursAndTheNoColorMark)
{
    auto& fake = testDoubles().dialogs;
    show();
    dlg.picTextBackColor->setColor(Colors::rgb(9, 9, 9));
    // The tag and the hidden swatch together mean that no colour is set, although the swatch still
    // stores one. Picking that stored colour keeps the mark; a different one clears the tag and
    // shows the swatch.
    dlg.picTextBackColor->Tag = QStringLiteral("No Color");
    dlg.picTextBackColor->hide();

    fake.colors.push_back(QColor(9, 9, 9)); // the same colour: still no colour of the user's
    click(dlg.cmdTextBackColor);
    EXPECT_EQ(dlg.picTextBackColor->Tag, QStringLiteral("No Color"));
    EXPECT_TRUE(dlg.picTextBackColor->isHidden());

    fake.colors.push_back(QColor(200, 100, 0));
    click(dlg.cmdTextBackColor);
    EXPECT_EQ(dlg.picTextBackColor->Tag, QString());
    EXPECT_FALSE(dlg.picTextBackColor->isHidden());
    EXPECT_EQ(boxBack(), QColor(200, 100, 0)); // the colour preview

    // Switching the colour preview off brings back black on white in the box.
    click(dlg.chkPreviewColor);
    EXPECT_EQ(boxBack(), QColor(Qt::white));
    EXPECT_EQ(boxText(), QColor(Qt::black));

    // A swatch dropped onto another gives it its colour.
    QMimeData mime;
    // A dragged swatch carries its colour as a decimal number in text form, so the receiver has to
    // parse it.
    mime.setData(ColorSwatch::kMimeType, QByteArray::number(Colors::rgb(5, 6, 7)));
    QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(dlg.LineColor, &enter);
    QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(dlg.LineColor, &drop);
    EXPECT_EQ(dlg.LineColor->color(), Colors::rgb(5, 6, 7));
}

TEST_F(ObjectDialog, PresetsSetTheirLook)
{
    show();
    struct Case
    {
        int preset;
        ColorValue border, fill, text;
        int alignment, width;
        bool bold;
        QString cdTag;
        bool previewBold;
    };
    using Colors::rgb;
    // Preset 3 differs most from the starting state, as it also changes the alignment from 2 to 0.
    // Presets 3 and 11 are both bold, yet only 3 shows it in the preview, so the stored flag and
    // the preview font are checked separately.
    const Case cases[] = {
        {0, rgb(100, 100, 100), rgb(255, 255, 255), rgb(0, 0, 0), 2, 1, false, QString(), false},
        {3, rgb(160, 160, 160), rgb(192, 192, 192), rgb(255, 255, 255), 0, 2, true, QStringLiteral("True"),
         true},
        {11, rgb(0, 0, 0), rgb(255, 255, 128), rgb(0, 0, 0), 2, 2, true, QStringLiteral("True"), false},
        {16, rgb(0, 128, 192), rgb(0, 128, 192), rgb(239, 239, 239), 2, 4, false, QString(), false},
    };
    for (const Case& c : cases) {
        // A new dialog for each preset keeps one look from leaking into the next.
        frmObjectStyle d;
        d.show();
        d.setTextAlignment(2);
        d.cd.FontSize = 10;
        // Starts from the text shape and an unset line colour, the state a preset has to undo
        // most: it must return to shape 0, show the swatch and clear its tag.
        d.clickShape(50);
        d.LineColor->Tag = QStringLiteral("No Color");
        d.LineColor->hide();
        d.applyPreset(c.preset);
        EXPECT_EQ(d.LineColor->color(), c.border) << c.preset;
        EXPECT_EQ(d.picTextBackColor->color(), c.fill) << c.preset;
        EXPECT_EQ(d.picTextForeColor->color(), c.text) << c.preset;
        EXPECT_EQ(d.textAlignment(), c.alignment) << c.preset;
        EXPECT_EQ(d.borderWidth(), c.width) << c.preset;
        EXPECT_EQ(d.borderStyle(), 1) << c.preset;
        EXPECT_EQ(d.cd.FontBold, c.bold) << c.preset;
        EXPECT_EQ(d.cdTag, c.cdTag) << c.preset;
        EXPECT_EQ(d.txtLineText->font().bold(), c.previewBold) << c.preset;
        EXPECT_EQ(d.currentShape(), 0) << c.preset; // a look is no text shape
        EXPECT_FALSE(d.LineColor->isHidden());
        EXPECT_EQ(d.LineColor->Tag, QString());
        EXPECT_EQ(d.txtLineText->palette().color(QPalette::Base), SystemColors::toQColor(c.fill));
    }
}

TEST_F(ObjectDialog, NoteAndTiles)
{
    show();
    click(dlg.picNote);
    EXPECT_EQ(dlg.picTextBackColor->color(), Colors::rgb(255, 255, 0));
    EXPECT_EQ(dlg.picTextForeColor->color(), Colors::rgb(0, 0, 128));
    EXPECT_EQ(dlg.textAlignment(), 0);
    EXPECT_EQ(dlg.borderWidth(), 2);

    dlg.tabObject->setCurrentIndex(frmObjectStyle::TabTiles);
    click(dlg.picTileColors[3]);
    // The second tile replaces the first. Border and fill take the same colour, and the loop below
    // checks that tile 3 is no longer marked.
    click(dlg.picTileColors[16]);
    EXPECT_EQ(dlg.LineColor->color(), Colors::rgb(0, 120, 215));
    EXPECT_EQ(dlg.picTextBackColor->color(), Colors::rgb(0, 120, 215));
    EXPECT_EQ(dlg.picTextForeColor->color(), Colors::White);
    EXPECT_EQ(dlg.borderWidth(), 1);
    EXPECT_EQ(dlg.borderStyle(), 1);
    for (int n = 0; n < 48; ++n)
        EXPECT_EQ(dlg.picTileColors[n]->isChecked(), n == 16) << n;
}

TEST_F(ObjectDialog, DefaultSizeBoxesTakeThreeDigitsAndStayInRange)
{
    dlg.Tag = QStringLiteral("D");
    show();
    dlg.tabObject->setCurrentIndex(frmObjectStyle::TabSize);
    struct Case
    {
        const char* typed;
        const char* left;
    };
    // Values are held between 10 and 500: 7 rises to 10 and 999 drops to 500. Of "9999" only three
    // digits are taken, leaving 999, which drops likewise. An empty box falls back to the default,
    // 1425 / 15 = 95.
    const Case cases[] = {{"7", "10"}, {"999", "500"}, {"9999", "500"}, {"250", "250"}, {"", "95"}};
    for (const Case& c : cases) {
        dlg.txtObjectDefaultWidth->setFocus();
        dlg.txtObjectDefaultWidth->clear();
        QTest::keyClicks(dlg.txtObjectDefaultWidth, QString::fromUtf8(c.typed));
        // The range check runs when the focus leaves the box, so the result can be read only after
        // this step.
        dlg.txtObjectDefaultHeight->setFocus();
        EXPECT_EQ(dlg.txtObjectDefaultWidth->text(), QString::fromUtf8(c.left)) << c.typed;
    }
    // Letters are dropped, Backspace still works on a full box.
    dlg.txtObjectDefaultHeight->clear();
    QTest::keyClicks(dlg.txtObjectDefaultHeight, QStringLiteral("4x2"));
    EXPECT_EQ(dlg.txtObjectDefaultHeight->text(), QStringLiteral("42"));
    // The box holds "42", so the 0 fits as the third digit and the 5 is refused.
    QTest::keyClicks(dlg.txtObjectDefaultHeight, QStringLiteral("05"));
    EXPECT_EQ(dlg.txtObjectDefaultHeight->text(), QStringLiteral("420"));
    QTest::keyClick(dlg.txtObjectDefaultHeight, Qt::Key_Backspace);
    EXPECT_EQ(dlg.txtObjectDefaultHeight->text(), QStringLiteral("42"));

    // OK checks the box that still has the focus.
    dlg.txtObjectDefaultHeight->setText(QStringLiteral("999"));
    click(dlg.cmdOk);
    EXPECT_EQ(dlg.txtObjectDefaultHeight->text(), QStringLiteral("500"));
    EXPECT_EQ(dlg.Tag, QStringLiteral("OK"));

    // Text that is not a number gives the fallback passed as the second argument.
    EXPECT_EQ(frmObjectStyle::checkedSize(QStringLiteral("abc"), QStringLiteral("95")), QStringLiteral("95"));
}

TEST_F(ObjectDialog, ResetSizeAndGrayLineObject)
{
    struct Case
    {
        double twipsPerPixel;
        const char* width;
        const char* height;
    };
    // Pixels are twips divided by twips per pixel, and fractions are kept: 1425 / 12 = 118.75 and
    // 630 / 12 = 52.5.
    const Case cases[] = {{15, "95", "42"}, {12, "118.75", "52.5"}};
    for (const Case& c : cases) {
        dlg.twipsPerPixelX = dlg.twipsPerPixelY = c.twipsPerPixel;
        click(dlg.cmdReset);
        EXPECT_EQ(dlg.txtObjectDefaultWidth->text(), QString::fromUtf8(c.width));
        EXPECT_EQ(dlg.txtObjectDefaultHeight->text(), QString::fromUtf8(c.height));
    }
    click(dlg.cmdLineObject);
    EXPECT_EQ(dlg.txtObjectDefaultWidth->text(), QStringLiteral("14"));
    EXPECT_EQ(dlg.txtObjectDefaultHeight->text(), QStringLiteral("14"));
    EXPECT_EQ(dlg.LineColor->color(), Colors::rgb(224, 224, 224));
    EXPECT_EQ(dlg.picTextBackColor->color(), Colors::rgb(224, 224, 224));
}

TEST_F(ObjectDialog, AddressCompletionOnTheAdvancedTab)
{
    show();
    dlg.tabObject->setCurrentIndex(frmObjectStyle::TabAdvanced);
    // "mail" has no completion, so the box must keep it unchanged and without an added space.
    const std::pair<const char*, const char*> cases[] = {{"HTTP", "http://"}, {"mail", "mail"}};
    for (const auto& [typed, completed] : cases) {
        dlg.txtLink->setText(QString::fromUtf8(typed));
        dlg.txtLink->setFocus();
        QTest::keyClick(dlg.txtLink, Qt::Key_Space, Qt::ControlModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dlg.timerAddressComplete->isActive(); }));
        EXPECT_EQ(dlg.txtLink->text(), QString::fromUtf8(completed));
    }
}

TEST_F(ObjectDialog, TimeStampAndGuid)
{
    const QDateTime at(QDate(2026, 3, 4), QTime(9, 5));
    // The date follows the system's short format, so the expected text is built from the same
    // locale. After two spaces comes the time, its hour without a leading zero, then a Windows
    // line end.
    EXPECT_EQ(frmObjectStyle::timeStampText(at),
              QLocale::system().toString(at.date(), QLocale::ShortFormat) + QStringLiteral("  9:05\r\n"));
    dlg.setLineText(QStringLiteral("note"));
    click(dlg.cmdTimeStamp);
    EXPECT_TRUE(dlg.lineText().startsWith(QStringLiteral("note")));
    EXPECT_TRUE(dlg.lineText().endsWith(QStringLiteral("\r\n")));

    click(dlg.btnCreateGuid);
    // A GUID has 36 characters including its hyphens; the two braces make 38.
    EXPECT_EQ(dlg.txtGuid->text().size(), 38);
    EXPECT_TRUE(dlg.txtGuid->text().startsWith(QLatin1Char('{')));
}

TEST_F(ObjectDialog, CustomXmlVerdicts)
{
    EXPECT_EQ(dlg.lblValidXML->text(), QStringLiteral("No custom XML data."));
    dlg.customXml->setText(QStringLiteral("<x a=\"1\">y</x>"));
    EXPECT_EQ(dlg.lblValidXML->text(), QStringLiteral("OK"));
    dlg.customXml->setText(QStringLiteral("<x>"));
    EXPECT_EQ(dlg.lblValidXML->text(), QStringLiteral("XML is not well-formed."));
}

TEST_F(ObjectDialog, AddressEditorHidesTheLinkLookAndCopiesTheAddressOnOk)
{
    frmLink link;
    // The dialog gets its link window through this callback and borrows it. Here the window lives
    // on the stack of the test, which has to outlast both clicks below.
    dlg.linkWindow = [&] { return &link; };
    dlg.setCurrentPath(QStringLiteral("/maps/"));
    dlg.txtLink->setText(QStringLiteral("old.txt"));
    show();
    int shown = 0;
    // Takes the place of the blocking modal loop while in scope. It runs once per opening, checks
    // what the caller prepared, then presses OK the first time and Cancel the second.
    ModalRunner::Scope runner([&](QDialog& d) {
        ++shown;
        auto& l = dynamic_cast<frmLink&>(d);
        l.show();
        EXPECT_TRUE(l.txtDescription->isHidden());
        EXPECT_TRUE(l.chkDrawIcon->isHidden());
        EXPECT_TRUE(l.picTextForeColor->isHidden());
        EXPECT_FALSE(l.tabLink->isTabVisible(2));
        EXPECT_EQ(l.CurrentPath, QStringLiteral("/maps/"));
        // The address passed in is "old.txt" on both openings, so the box must be set back to it
        // before the second click.
        EXPECT_EQ(l.txtLink->text(), QStringLiteral("old.txt"));
        l.txtLink->setText(QStringLiteral("new.txt"));
        if (shown == 1)
            QTest::mouseClick(l.cmdOk, Qt::LeftButton);
        else
            QTest::mouseClick(l.cmdCancel, Qt::LeftButton);
    });
    dlg.tabObject->setCurrentIndex(frmObjectStyle::TabAdvanced);
    click(dlg.cmdLinkProperties);
    EXPECT_EQ(dlg.txtLink->text(), QStringLiteral("new.txt"));
    dlg.txtLink->setText(QStringLiteral("old.txt"));
    click(dlg.cmdLinkProperties);
    // The link window's own box held "new.txt" when it was cancelled, so this shows that the
    // address is copied back only after OK.
    EXPECT_EQ(dlg.txtLink->text(), QStringLiteral("old.txt"));
    EXPECT_EQ(shown, 2);
}
