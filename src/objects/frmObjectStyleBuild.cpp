// The controls of the object dialog and their wiring.
#include "ObjectLooks.h"
#include "base/GeneralFunctions.h"
#include "frmObjectStyle.h"
#include "platform/CFormEffects.h"
#include "platform/ColorSwatch.h"
#include "platform/CustomXmlPanel.h"
#include "platform/DialogParts.h"
#include "platform/PlainTextBox.h"
#include "platform/SystemColors.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using DialogParts::plainButton;
using DialogParts::uiFont;

// A look's picture: its fill with its border and a sample of its text.
QIcon lookIcon(const ObjectLooks::Look& look, QSize size)
{
    // The picture starts transparent, so the margin left around the rectangle shows the ground of
    // whatever button or label carries it.
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    // Any border wider than 1 is drawn 2 pixels wide, so a look with a border of 5 still leaves
    // room for the sample text in the 26 x 18 pictures of the preset buttons.
    p.setPen(QPen(SystemColors::onLightGround(look.border), look.width > 1 ? 2 : 1));
    p.setBrush(SystemColors::onLightGround(look.fill));
    // An outline reaches one pixel past the rectangle's width and height. In a 40 x 30 picture the
    // rectangle is 37 x 27 at (1, 1), so a thin border covers columns 1 to 38 and rows 1 to 28,
    // and one pixel stays free on each side for the thicker pen.
    p.drawRect(pm.rect().adjusted(1, 1, -2, -2));
    p.setPen(SystemColors::onLightGround(look.text));
    QFont f = p.font();
    // Only the value 1 makes the sample bold; any other value of the field shows it in normal
    // weight.
    f.setBold(look.bold == 1);
    // The sample follows the height of the picture: 15 pixels in a 30 pixel high one, 9 pixels in
    // an 18 pixel high one.
    f.setPixelSize(size.height() / 2);
    p.setFont(f);
    p.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("Ab"));
    return QIcon(pm);
}

// The shapes are white with a black outline; the text sample takes the ink of what it is shown on.
QIcon shapeIcon(int kind, const QColor& ink)
{
    // This size is repeated as the icon size in buildShapesTab, so the drawing is shown without
    // scaling; change both together.
    QPixmap pm(34, 34);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    // Centered in the picture: 4 + 26 + 4 across and 8 + 18 + 8 down. The plain, rounded and
    // elliptic shapes share it so that they look equally large.
    const QRectF r(4, 8, 26, 18);
    // The case numbers are the kinds listed in kShapes. A kind without a case of its own falls to
    // the default and gets the link picture, so a new kind needs a case here as well.
    switch (kind) {
    case 0:
        p.drawRect(r);
        break;
    case 4:
        p.drawRoundedRect(r, 5, 5);
        break;
    case 2:
        p.drawEllipse(r);
        break;
    case 50:
        p.setPen(ink);
        p.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("Abc"));
        break;
    default: {
        // A link: a page with a folded corner and a chain mark.
        QPainterPath page;
        page.moveTo(9, 4);
        page.lineTo(21, 4);
        page.lineTo(26, 9);
        page.lineTo(26, 30);
        page.lineTo(9, 30);
        // Closing the path draws the left edge from (9, 30) back to (9, 4) and lets the white
        // brush fill the page.
        page.closeSubpath();
        p.drawPath(page);
        p.setPen(QPen(QColor(0, 0, 192), 2));
        p.drawLine(12, 22, 22, 14);
    }
    }
    return QIcon(pm);
}

// Draws one sample stroke into a picture and hands it to a label owned by the parent. The ink is
// taken from the parent's palette at this moment, so a later palette change does not recolor the
// sample. Twelve rows with the stroke at row 6 leave room for the widest pen used, which is 5.
QLabel* sampleLine(int width, Qt::PenStyle style, QWidget* parent)
{
    QPixmap pm(70, 12);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QPen(parent->palette().color(QPalette::WindowText), width, style));
    p.drawLine(2, 6, 68, 6);
    auto* l = new QLabel(parent);
    l->setPixmap(pm);
    return l;
}

} // namespace

// Builds all pages first and connects the dialog's own signals afterwards. The order matters for
// currentChanged: the tab widget emits it when the first page is added, and a connection made
// earlier would call tabShown while the later pages do not exist yet. The window hints give the
// dialog a title bar without the usual set of buttons.
frmObjectStyle::frmObjectStyle(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(CFormEffects().GetCaptionPrefix() + QStringLiteral("Object Properties"));
    setFont(uiFont(8.25));

    tabObject = new QTabWidget(this);
    // The panel has no parent until addTab takes it over. The two members below point at the
    // panel's own controls, so the rest of the dialog can use them like the controls built here.
    customXml = new CustomXmlPanel;
    txtCustom = customXml->txtCustom;
    lblValidXML = customXml->lblValidXML;
    tabObject->addTab(buildTextTab(), QStringLiteral("&Text and Color"));
    tabObject->addTab(buildShapesTab(), QStringLiteral("&Shapes and Line"));
    tabObject->addTab(buildTilesTab(), QStringLiteral("Tile &Colors"));
    tabObject->addTab(buildSizeTab(), QStringLiteral("Si&ze"));
    tabObject->addTab(buildAdvancedTab(), QStringLiteral("Ad&vanced"));
    tabObject->addTab(customXml, QStringLiteral("C&ustom XML"));

    const DialogParts::OkCancel row = DialogParts::layOutTabsWithOkCancel(this, tabObject);
    cmdOk = row.ok;
    cmdCancel = row.cancel;

    // The timer is only set up here. Each start leads to one call of addressCompletionTimer about
    // 10 milliseconds later, and a new start before then begins the wait again.
    timerAddressComplete = new QTimer(this);
    timerAddressComplete->setInterval(10);
    timerAddressComplete->setSingleShot(true);

    connect(cmdOk, &QPushButton::clicked, this, &frmObjectStyle::ok);
    connect(cmdCancel, &QPushButton::clicked, this, &frmObjectStyle::reject);
    connect(timerAddressComplete, &QTimer::timeout, this, &frmObjectStyle::addressCompletionTimer);
    connect(tabObject, &QTabWidget::currentChanged, this, &frmObjectStyle::tabShown);
    // The filter lets the dialog see this box's events before the box does. The build methods
    // install the same filter on several other controls, so the handler has to tell them apart by
    // the object it is given.
    txtCustom->installEventFilter(this);

    // The pixel size and the twips in the next call are the same size at 15 twips to a pixel: 512
    // x 15 = 7680 and 495 x 15 = 7425. Keep them in step.
    DialogParts::fixedFrame(this, QSize(512, 495), false); // 7680 x 7425 twips
    CFormEffects().MakeFrameRounded(this, 7680, 7425);
}

// Returns a page without a parent; the addTab call in the constructor takes ownership of it and
// with it of the controls. The button group belongs to the dialog instead, since it is no widget
// and only keeps track of its buttons.
QWidget* frmObjectStyle::buildTextTab()
{
    auto* page = new QWidget;
    lblLineText = new QLabel(QStringLiteral("Te&xt:"), page);
    txtLineText = new PlainTextBox(page);
    txtLineText->setObjectName(QStringLiteral("txtLineText"));
    txtLineText->setFont(uiFont(9.75));
    // Tab moves on to the next control instead of putting a tab character into the text.
    txtLineText->setTabChangesFocus(true);
    lblLineText->setBuddy(txtLineText);
    txtLineText->installEventFilter(this);

    m_alignment = new QButtonGroup(this);
    // The place in this list is the array index and the group id at once: 0 is left, 1 is right, 2
    // is centered. Another order of the captions would change what a checked id means.
    const QStringList alignCaptions = {QStringLiteral("L&eft"), QStringLiteral("&Right"),
                                       QStringLiteral("&Centered")};
    auto* alignRow = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        radObjectTextAlignment[i] = new QRadioButton(alignCaptions[i], page);
        m_alignment->addButton(radObjectTextAlignment[i], i);
        alignRow->addWidget(radObjectTextAlignment[i]);
    }
    radObjectTextAlignment[0]->setToolTip(QStringLiteral("Alignment"));

    lblTextColor = new QLabel(QStringLiteral("Text Color:"), page);
    picTextForeColor = new ColorSwatch(page);
    // The palette buttons read alike but differ in their access key: P for the text color, A for
    // the background color and none for the line color.
    cmdTextForeColor = plainButton(QStringLiteral("&Palette..."), page);
    lblBackColor = new QLabel(QStringLiteral("Background Color:"), page);
    picTextBackColor = new ColorSwatch(page);
    // Only the background swatch gets a color while the page is built; the other two keep the
    // state of a new swatch until other code sets them.
    picTextBackColor->setColor(Colors::White);
    cmdTextBackColor = plainButton(QStringLiteral("P&alette..."), page);
    lblLineColor = new QLabel(QStringLiteral("Line Color:"), page);
    LineColor = new ColorSwatch(page);
    cmdPaletteLineColor = plainButton(QStringLiteral("Palette..."), page);

    picNote = new QToolButton(page);
    picNote->setIcon(lookIcon(ObjectLooks::note(), QSize(40, 30)));
    picNote->setIconSize(QSize(40, 30));
    picNote->setAutoRaise(true);
    Picture1 = new QToolButton(page);
    // The picture shows preset 0, which is also what a click on this button applies; the two
    // indexes must stay the same.
    Picture1->setIcon(lookIcon(ObjectLooks::presets()[0], QSize(40, 30)));
    Picture1->setIconSize(QSize(40, 30));
    Picture1->setAutoRaise(true);

    chkPreviewColor = new QCheckBox(QStringLiteral("Preview Color"), page);
    chkPreviewFont = new QCheckBox(QStringLiteral("Preview Font"), page);
    chkPreviewColor->setFont(uiFont(9));
    chkPreviewFont->setFont(uiFont(9));
    chkPreviewColor->setChecked(true);
    chkPreviewFont->setChecked(true);
    cmdTimeStamp = plainButton(QStringLiteral("Time&stamp"), page);
    cmdFonts = plainButton(QStringLiteral("&Font.."), page);

    auto* grid = new QGridLayout(page);
    grid->addWidget(lblLineText, 0, 0, 1, 4);
    grid->addWidget(txtLineText, 1, 0, 1, 4);
    grid->addLayout(alignRow, 2, 0, 1, 4);
    grid->addWidget(lblTextColor, 3, 0);
    grid->addWidget(picTextForeColor, 3, 1);
    grid->addWidget(cmdTextForeColor, 3, 2);
    grid->addWidget(lblBackColor, 4, 0);
    grid->addWidget(picTextBackColor, 4, 1);
    grid->addWidget(cmdTextBackColor, 4, 2);
    grid->addWidget(lblLineColor, 5, 0);
    grid->addWidget(LineColor, 5, 1);
    grid->addWidget(cmdPaletteLineColor, 5, 2);
    auto* looks = new QHBoxLayout;
    looks->addWidget(Picture1);
    looks->addWidget(picNote);
    // The two look buttons stand to the right of the text and background color rows and span both,
    // rows 3 and 4.
    grid->addLayout(looks, 3, 3, 2, 1);
    grid->addWidget(chkPreviewColor, 6, 0);
    grid->addWidget(chkPreviewFont, 6, 1);
    grid->addWidget(cmdTimeStamp, 6, 2);
    grid->addWidget(cmdFonts, 6, 3);
    // Extra height goes to the text box in row 1, while the rows of buttons keep their natural
    // height.
    grid->setRowStretch(1, 1);

    // The preview follows only when pickColor reports true; otherwise nothing is applied.
    connect(cmdTextForeColor, &QPushButton::clicked, this, [this] {
        if (picTextForeColor->pickColor(this))
            applyColorPreview();
    });
    connect(cmdTextBackColor, &QPushButton::clicked, this, [this] {
        if (picTextBackColor->pickColor(this))
            applyColorPreview();
    });
    connect(cmdPaletteLineColor, &QPushButton::clicked, this, [this] { LineColor->pickColor(this); });
    for (ColorSwatch* s : {picTextForeColor, picTextBackColor, LineColor})
        connect(s, &ColorSwatch::colorDropped, this, &frmObjectStyle::applyColorPreview);
    connect(picNote, &QToolButton::clicked, this, &frmObjectStyle::applyNote);
    connect(Picture1, &QToolButton::clicked, this, [this] { applyPreset(0); });
    // The clicked signal comes from the user's click and not from setChecked, so code can set the
    // two preview boxes without starting a preview.
    connect(chkPreviewColor, &QCheckBox::clicked, this, &frmObjectStyle::applyColorPreview);
    connect(chkPreviewFont, &QCheckBox::clicked, this, &frmObjectStyle::applyFontPreview);
    connect(cmdTimeStamp, &QPushButton::clicked, this, &frmObjectStyle::insertTimeStamp);
    // The order of the two tests matters: the font choice opens whether or not the preview box is
    // checked, and the box decides only about showing the result. With the box tested first, an
    // unchecked one would keep the choice from opening.
    connect(cmdFonts, &QPushButton::clicked, this, [this] {
        if (cd.choose(this) && chkPreviewFont->isChecked())
            applyFontPreview();
    });
    return page;
}

// Builds a column of shape buttons and two radio groups, for the line width and the line style.
// Each group sits in a widget of its own, which also carries the event filter for the whole group.
QWidget* frmObjectStyle::buildShapesTab()
{
    auto* page = new QWidget;
    auto* tools = new QFrame(page);
    tools->setFrameShape(QFrame::NoFrame);
    auto* toolColumn = new QVBoxLayout(tools);
    for (std::size_t i = 0; i < kShapes.size(); ++i) {
        // The index i is only the place in the column, while kind is the number the rest of the
        // code works with. The handler captures kind by value, so each button keeps its own.
        const int kind = kShapes[i];
        m_tools[i] = new QToolButton(tools);
        // The buttons can stay down but belong to no exclusive group, so Qt does not release the
        // others when one is clicked.
        m_tools[i]->setCheckable(true);
        m_tools[i]->setIcon(shapeIcon(kind, m_tools[i]->palette().color(QPalette::ButtonText)));
        m_tools[i]->setIconSize(QSize(34, 34));
        m_tools[i]->setFixedSize(41, 41); // 615 x 615 twips
        toolColumn->addWidget(m_tools[i]);
        connect(m_tools[i], &QToolButton::clicked, this, [this, kind] { clickShape(kind); });
    }
    picTool(6)->hide();
    lblDefault = new QLabel(QStringLiteral("Default for..."), page);
    imgDefault = new QLabel(page);
    imgDefault->setPixmap(style()->standardIcon(QStyle::SP_ArrowLeft).pixmap(24, 24));
    // An explicit hide outlasts the showing of the dialog: both stay hidden until something shows
    // them themselves.
    lblDefault->hide();
    imgDefault->hide();

    picWidth = new QWidget(page);
    m_width = new QButtonGroup(this);
    auto* widthGrid = new QGridLayout(picWidth);
    // The id is the line width itself, 1 to 5, so slot 0 of radBorderWidth gets no button here.
    // The grid counts from 0, hence row w - 1.
    for (int w = 1; w <= 5; ++w) {
        // The caption is a mere space because the sample line in the next column does the telling.
        radBorderWidth[w] = new QRadioButton(QStringLiteral(" "), picWidth);
        m_width->addButton(radBorderWidth[w], w);
        widthGrid->addWidget(radBorderWidth[w], w - 1, 0);
        widthGrid->addWidget(sampleLine(w, Qt::SolidLine, picWidth), w - 1, 1);
    }
    radBorderWidth[1]->setToolTip(QStringLiteral("Width"));
    picWidth->installEventFilter(this);

    picStyle = new QWidget(page);
    m_style = new QButtonGroup(this);
    auto* styleGrid = new QGridLayout(picStyle);
    const Qt::PenStyle pens[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                 Qt::DashDotDotLine};
    // Style numbers start at 1 and the pens at 0, so style 3 takes pens[2], the dotted line. Style
    // 0 is left for the button after the loop.
    for (int s = 1; s <= 5; ++s) {
        radObjectBorderStyle[s] = new QRadioButton(QStringLiteral(" "), picStyle);
        m_style->addButton(radObjectBorderStyle[s], s);
        styleGrid->addWidget(radObjectBorderStyle[s], s - 1, 0);
        styleGrid->addWidget(sampleLine(1, pens[s - 1], picStyle), s - 1, 1);
    }
    // Style 0 is made last to stand in row 5, below the five samples. It has a caption instead of
    // a sample line and so spans both columns.
    radObjectBorderStyle[0] = new QRadioButton(QStringLiteral("Use background"), picStyle);
    m_style->addButton(radObjectBorderStyle[0], 0);
    styleGrid->addWidget(radObjectBorderStyle[0], 5, 0, 1, 2);
    radObjectBorderStyle[1]->setToolTip(QStringLiteral("Style"));
    picStyle->installEventFilter(this);

    // The group reports the button that goes off as well as the one that goes on. A change from 2
    // to 4 gives (2, false) and (4, true), and only the second may pass, so widthChosen runs once,
    // with 4. Unlike a click signal this also fires when code checks a button.
    connect(m_width, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            widthChosen(id);
    });

    auto* defaults = new QVBoxLayout;
    defaults->addStretch(1);
    defaults->addWidget(imgDefault);
    defaults->addWidget(lblDefault);
    defaults->addStretch(1);
    auto* row = new QHBoxLayout(page);
    row->addWidget(tools);
    row->addLayout(defaults);
    row->addWidget(picWidth, 1, Qt::AlignTop);
    row->addWidget(picStyle, 1, Qt::AlignTop);
    return page;
}

// Fills the page with two sets of buttons whose number is passed on to applyTile or applyPreset.
// The color table must hold at least 48 entries and the presets at least 24, since the loops index
// them without asking for their size.
QWidget* frmObjectStyle::buildTilesTab()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->setSpacing(2);
    const auto& colors = ObjectLooks::tileColors();
    for (int n = 0; n < 48; ++n) {
        QPixmap pm(40, 40);
        pm.fill(SystemColors::onLightGround(colors[n]));
        picTileColors[n] = new QToolButton(page);
        picTileColors[n]->setCheckable(true);
        picTileColors[n]->setAutoRaise(true);
        picTileColors[n]->setIcon(QIcon(pm));
        picTileColors[n]->setIconSize(QSize(40, 40));
        // Eight tiles to a row: tile 13 lands in row 1, column 5, and tile 47 in row 5, column 7.
        grid->addWidget(picTileColors[n], n / 8, n % 8);
        connect(picTileColors[n], &QToolButton::clicked, this, [this, n] { applyTile(n); });
    }
    // The preset looks, reached by the mouse too.
    auto* presets = new QGridLayout;
    presets->setSpacing(2);
    for (int n = 0; n < 24; ++n) {
        cmdStyle[n] = new QToolButton(page);
        cmdStyle[n]->setIcon(lookIcon(ObjectLooks::presets()[n], QSize(26, 18)));
        cmdStyle[n]->setIconSize(QSize(26, 18));
        // Twelve looks to a row, so look 13 lands in row 1, column 1.
        presets->addWidget(cmdStyle[n], n / 12, n % 12);
        connect(cmdStyle[n], &QToolButton::clicked, this, [this, n] { applyPreset(n); });
    }
    cmdStyle[0]->setToolTip(QStringLiteral("Use default values for object"));
    cmdStyle[0]->installEventFilter(this);
    // Row 6 is the first one free below the 48 / 8 = 6 rows of tiles, and the presets span all 8
    // columns. Another number of tiles or columns changes this line too.
    grid->addLayout(presets, 6, 0, 1, 8);
    return page;
}

// The buttons of this page only rewrite controls of the dialog; neither handler applies anything
// to an object.
QWidget* frmObjectStyle::buildSizeTab()
{
    auto* page = new QWidget;
    auto* widthLabel = new QLabel(QStringLiteral("Default &Width:"), page);
    txtObjectDefaultWidth = new QLineEdit(page);
    widthLabel->setBuddy(txtObjectDefaultWidth);
    auto* heightLabel = new QLabel(QStringLiteral("Default &Height:"), page);
    txtObjectDefaultHeight = new QLineEdit(page);
    heightLabel->setBuddy(txtObjectDefaultHeight);
    cmdReset = plainButton(QStringLiteral("Reset Size"), page);
    cmdLineObject = plainButton(QStringLiteral("Gray Line Object"), page);
    cmdLineObject->setToolTip(QStringLiteral("15 * 15 pixels"));
    auto* image = new QLabel(page);
    image->setPixmap(lookIcon(ObjectLooks::presets()[0], QSize(95, 42)).pixmap(95, 42));

    auto* grid = new QGridLayout(page);
    grid->addWidget(widthLabel, 0, 0);
    grid->addWidget(txtObjectDefaultWidth, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("pixels"), page), 0, 2);
    grid->addWidget(heightLabel, 1, 0);
    grid->addWidget(txtObjectDefaultHeight, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("pixels"), page), 1, 2);
    grid->addWidget(cmdReset, 2, 1);
    grid->addWidget(cmdLineObject, 3, 1);
    grid->addWidget(image, 4, 1);
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(3, 1);

    for (QLineEdit* box : {txtObjectDefaultWidth, txtObjectDefaultHeight})
        box->installEventFilter(this);
    // The factory texts are asked for at each click, not once while the page is built.
    connect(cmdReset, &QPushButton::clicked, this, [this] {
        txtObjectDefaultWidth->setText(factoryWidthText());
        txtObjectDefaultHeight->setText(factoryHeightText());
    });
    // This changes two swatches that belong to the text page as well as the boxes here. It runs
    // only on a click, when all pages are built, so the order of the build calls does not matter
    // to it.
    connect(cmdLineObject, &QPushButton::clicked, this, [this] {
        txtObjectDefaultWidth->setText(QStringLiteral("14"));
        txtObjectDefaultHeight->setText(QStringLiteral("14"));
        LineColor->setColor(Colors::rgb(224, 224, 224));
        picTextBackColor->setColor(Colors::rgb(224, 224, 224));
    });
    return page;
}

QWidget* frmObjectStyle::buildAdvancedTab()
{
    auto* page = new QWidget;
    auto* linkLabel = new QLabel(QStringLiteral("Link"), page);
    auto* separator = new QFrame(page);
    separator->setFrameShape(QFrame::HLine);
    auto* addressLabel = new QLabel(QStringLiteral("&Address:"), page);
    txtLink = new QLineEdit(page);
    txtLink->setObjectName(QStringLiteral("txtLink"));
    // Address text can be dragged out of the box, but the box itself takes no drops; Qt then
    // offers a drop to the nearest parent that accepts drops, if there is one.
    txtLink->setDragEnabled(true);
    txtLink->setAcceptDrops(false);
    addressLabel->setBuddy(txtLink);
    txtLink->installEventFilter(this);
    cmdLinkProperties = plainButton(QStringLiteral("Properties..."), page);
    picGuid = new QLabel(QStringLiteral("Globally Unique Identifier (GUID):"), page);
    txtGuid = new QLineEdit(page);
    // The user can select, copy and drag the GUID, but only code can change it.
    txtGuid->setReadOnly(true);
    txtGuid->setDragEnabled(true);
    picGuid->hide();
    txtGuid->hide();
    btnCreateGuid = plainButton(QStringLiteral("Create GUID"), page);

    auto* grid = new QGridLayout(page);
    grid->addWidget(linkLabel, 0, 0);
    grid->addWidget(separator, 0, 1, 1, 2);
    grid->addWidget(addressLabel, 1, 0);
    grid->addWidget(txtLink, 1, 1);
    grid->addWidget(cmdLinkProperties, 1, 2);
    grid->addWidget(picGuid, 2, 0, 1, 3);
    grid->addWidget(txtGuid, 3, 0, 1, 2);
    grid->addWidget(btnCreateGuid, 3, 2);
    grid->setRowStretch(4, 1);

    connect(cmdLinkProperties, &QPushButton::clicked, this, &frmObjectStyle::editAddress);
    connect(btnCreateGuid, &QPushButton::clicked, this,
            [this] { txtGuid->setText(GeneralFunctions::CreateGuidString()); });
    return page;
}
