/*
 * Builds the line properties dialog and keeps its controls in step with each other. Each group of
 * radio buttons is stored in an array where the place in the array is the value, so getters and
 * setters come down to checkedIndex and check. Toggling a text position or a width updates the
 * controls that depend on it, whether a click or a setter caused the change. One event filter
 * handles Enter in the two text boxes and clicks on the sample pictures. Both ways out set
 * bDialogResultOK before they close the dialog.
 */
#include "frmLineStyle.h"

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
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

using DialogParts::uiFont;

QPushButton* button(const QString& caption, QWidget* parent, double size = 9)
{
    QPushButton* b = DialogParts::plainButton(caption, parent);
    b->setFont(uiFont(size));
    return b;
}

// A sample line with arrow heads: heads 10 pixels back and 5 to either side, a second head
// 10 pixels behind the first.
QLabel* sample(QWidget* parent, int width, Qt::PenStyle style, int heads = 0, bool atRight = false)
{
    // The line runs from 4 to 60 in a 64 by 16 picture. With two heads on the right the tips are
    // at 60 and 50 and the backs at 50 and 40; on the left the tips are at 4 and 14.
    QPixmap pm(64, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    // In the ink of the window it is shown in.
    const QColor ink = parent->palette().color(QPalette::WindowText);
    p.setPen(QPen(ink, width, style));
    p.drawLine(4, 8, 60, 8);
    // Heads are drawn with a thin solid pen, whatever width and dash style the line itself has.
    p.setPen(QPen(ink, 1));
    for (int h = 0; h < heads; ++h) {
        const int tip = atRight ? 60 - 10 * h : 4 + 10 * h;
        const int back = atRight ? tip - 10 : tip + 10;
        p.drawLine(tip, 8, back, 3);
        p.drawLine(tip, 8, back, 13);
    }
    auto* l = new QLabel(parent);
    l->setPixmap(pm);
    return l;
}

int checkedIndex(const QRadioButton* const* first, int count)
{
    // The null test is needed for radBorderWidth, whose slot 0 never gets a button.
    for (int i = 0; i < count; ++i)
        if (first[i] && first[i]->isChecked())
            return i;
    return -1;
}

void check(QRadioButton* const* first, int count, int index)
{
    // An index out of range or without a button leaves the current selection as it is:
    // setBorderWidth(0) changes nothing. Qt cannot clear an exclusive group by unchecking, so
    // there is no way back to -1 here.
    if (index >= 0 && index < count && first[index])
        first[index]->setChecked(true);
}

} // namespace

frmLineStyle::frmLineStyle(QWidget* parent) : QDialog(parent)
{
    setFont(uiFont(9));
    setWindowTitle(CFormEffects().GetCaptionPrefix() + QStringLiteral("Line Properties"));

    tabLine = new QTabWidget(this);
    customXml = new CustomXmlPanel;
    // The panel owns the text box and the label; the dialog keeps plain pointers to them for its
    // own use and for callers.
    txtCustom = customXml->txtCustom;
    txtCustom->setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    lblValidXML = customXml->lblValidXML;
    // The tabs must be added in the order of the Tab enum, since tabChanged compares the tab's
    // index with it.
    tabLine->addTab(buildTextTab(), QStringLiteral("&Text and Color"));
    tabLine->addTab(buildLineTab(), QStringLiteral("&Line"));
    tabLine->addTab(buildAdvancedTab(), QStringLiteral("Ad&vanced"));
    tabLine->addTab(customXml, QStringLiteral("C&ustom Xml"));

    const DialogParts::OkCancel row = DialogParts::layOutTabsWithOkCancel(this, tabLine);
    cmdOk = row.ok;
    cmdCancel = row.cancel;
    cmdCancel->setFont(uiFont(9));
    for (QPushButton* b : {cmdOk, cmdCancel})
        b->setFixedSize(66, 26); // 990 x 390 twips

    connect(cmdOk, &QPushButton::clicked, this, &frmLineStyle::ok);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLineStyle::reject);
    // Connected after the tabs are in place, because adding the first tab already changes the
    // current index and would call tabChanged during construction.
    connect(tabLine, &QTabWidget::currentChanged, this, &frmLineStyle::tabChanged);
    txtCustom->installEventFilter(this);

    // The frame is given in pixels here and in twips in the next call, at 15 twips to the pixel:
    // 490 x 15 = 7350 and 425 x 15 = 6375. Both have to be changed together.
    DialogParts::fixedFrame(this, QSize(490, 425), false); // 7350 x 6375 twips
    CFormEffects().MakeFrameRounded(this, 7350, 6375);
}

QWidget* frmLineStyle::buildTextTab()
{
    auto* page = new QWidget;
    auto* positions = new QButtonGroup(this);
    const QStringList captions = {QStringLiteral("&No text"), QStringLiteral("&Source"),
                                  QStringLiteral("&Middle"), QStringLiteral("&Destination")};
    auto* positionColumn = new QVBoxLayout;
    for (int i = 0; i < 4; ++i) {
        chkLineTextPosition[i] = new QRadioButton(captions[i], page);
        // The button id equals the array index, so the id passed to textPositionChosen is the
        // position itself, 0 to 3.
        positions->addButton(chkLineTextPosition[i], i);
        positionColumn->addWidget(chkLineTextPosition[i]);
    }
    // The option is only hidden, not left out: setTextPosition(0) can still check it, and
    // textPosition then returns 0.
    chkLineTextPosition[0]->hide();
    // A change of selection emits idToggled twice, once for the button going off and once for the
    // one going on, and only the second counts. No option may be checked before buildLineTab has
    // run, because the handler also uses chkTransparent, which is made there.
    connect(positions, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            textPositionChosen(id);
    });

    lblTextColor = new QLabel(QStringLiteral("Text Color:"), page);
    lblTextColor->setFont(uiFont(8.25));
    picTextForeColor = new ColorSwatch(page);
    cmdTextForeColor = button(QStringLiteral("&Palette..."), page, 8.25);
    lblBackColor = new QLabel(QStringLiteral("Background Color:"), page);
    lblBackColor->setFont(uiFont(8.25));
    picTextBackColor = new ColorSwatch(page);
    picTextBackColor->setColor(Colors::White);
    cmdTextBackColor = button(QStringLiteral("P&alette..."), page, 8.25);
    Label3 = new QLabel(QStringLiteral("Line Color:"), page);
    LineColor = new ColorSwatch(page);
    cmdPaletteLineColor = button(QStringLiteral("Palette..."), page);

    lblLineText = new QLabel(QStringLiteral("Te&xt:"), page);
    txtLineText = new PlainTextBox(page);
    txtLineText->setObjectName(QStringLiteral("txtLineText"));
    txtLineText->setFont(QFont(QStringLiteral("Arial"), 9));
    // Tab moves on to the next control instead of typing a tab character into the text.
    txtLineText->setTabChangesFocus(true);
    lblLineText->setBuddy(txtLineText);
    txtLineText->installEventFilter(this);
    chkPreviewColor = new QCheckBox(QStringLiteral("P&review Color"), page);
    // Checked before the toggled signal is connected further down, so this does not run
    // applyPreview.
    chkPreviewColor->setChecked(true);

    auto* grid = new QGridLayout(page);
    grid->addLayout(positionColumn, 0, 0, 3, 1);
    grid->addWidget(lblTextColor, 0, 1);
    grid->addWidget(picTextForeColor, 0, 2);
    grid->addWidget(cmdTextForeColor, 0, 3);
    grid->addWidget(lblBackColor, 1, 1);
    grid->addWidget(picTextBackColor, 1, 2);
    grid->addWidget(cmdTextBackColor, 1, 3);
    grid->addWidget(Label3, 2, 1);
    grid->addWidget(LineColor, 2, 2);
    grid->addWidget(cmdPaletteLineColor, 2, 3);
    grid->addWidget(lblLineText, 3, 0, 1, 4);
    grid->addWidget(txtLineText, 4, 0, 1, 4);
    grid->addWidget(chkPreviewColor, 5, 0, 1, 4);
    grid->setRowStretch(4, 1);

    connect(cmdTextForeColor, &QPushButton::clicked, this, [this] {
        picTextForeColor->pickColor(this);
        applyPreview();
    });
    connect(cmdTextBackColor, &QPushButton::clicked, this, [this] {
        picTextBackColor->pickColor(this);
        applyPreview();
    });
    // No preview follows here, as applyPreview uses only the text and background colours.
    connect(cmdPaletteLineColor, &QPushButton::clicked, this, [this] { LineColor->pickColor(this); });
    for (ColorSwatch* s : {picTextForeColor, picTextBackColor, LineColor})
        connect(s, &ColorSwatch::colorDropped, this, &frmLineStyle::applyPreview);
    connect(chkPreviewColor, &QCheckBox::toggled, this, &frmLineStyle::applyPreview);
    return page;
}

QWidget* frmLineStyle::buildLineTab()
{
    auto* page = new QWidget;
    // Fills the slots first to last of an array with radio buttons and gives each its slot number
    // as id. The caller places the buttons in the returned grid, because the rows do not always
    // follow the ids. Slots outside the range are not touched.
    const auto group = [&](QWidget* panel, QRadioButton** options, int first, int last) {
        auto* buttons = new QButtonGroup(panel);
        auto* grid = new QGridLayout(panel);
        grid->setVerticalSpacing(0);
        for (int i = first; i <= last; ++i) {
            options[i] = new QRadioButton(QStringLiteral(" "), panel);
            buttons->addButton(options[i], i);
        }
        // A QLabel does not take mouse clicks, so a click on a sample picture reaches the panel,
        // where the event filter turns it into a selection.
        panel->installEventFilter(this);
        return std::pair{buttons, grid};
    };

    picSrc = new QWidget(page);
    auto [src, srcGrid] = group(picSrc, chkArrowSource.data(), 0, 2);
    picDst = new QWidget(page);
    auto [dst, dstGrid] = group(picDst, chkArrowDestination.data(), 0, 2);
    for (int i = 0; i <= 2; ++i) {
        srcGrid->addWidget(chkArrowSource[i], i, 0);
        // The loop index is the option's value and also its number of arrow heads: none, one or
        // two.
        srcGrid->addWidget(sample(picSrc, 1, Qt::SolidLine, i, false), i, 1);
        dstGrid->addWidget(chkArrowDestination[i], i, 0);
        dstGrid->addWidget(sample(picDst, 1, Qt::SolidLine, i, true), i, 1);
    }
    chkArrowSource[0]->setToolTip(QStringLiteral("Source "));
    chkArrowDestination[0]->setToolTip(QStringLiteral("Destination"));

    picWidth = new QWidget(page);
    // Widths start at 1, so the array index is the width in pixels and the grid row is one less.
    // Slot 0 stays null.
    auto [widths, widthGrid] = group(picWidth, radBorderWidth.data(), 1, 5);
    for (int w = 1; w <= 5; ++w) {
        widthGrid->addWidget(radBorderWidth[w], w - 1, 0);
        widthGrid->addWidget(sample(picWidth, w, Qt::SolidLine), w - 1, 1);
    }
    radBorderWidth[1]->setToolTip(QStringLiteral("Width"));
    // idToggled also fires when setBorderWidth or sampleReleased checks a button, so the style
    // options follow the width in those cases too. The connection is made before the style buttons
    // exist, so no width may be checked until this method is done.
    connect(widths, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            widthChosen(id);
    });

    picStyle = new QWidget(page);
    auto [styles, styleGrid] = group(picStyle, radBorderStyle.data(), 0, 5);
    // Pens for styles 1 to 5, hence the index s - 1: style 1 is solid and style 5 is dash dot dot.
    const Qt::PenStyle pens[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                 Qt::DashDotDotLine};
    for (int s = 1; s <= 5; ++s) {
        styleGrid->addWidget(radBorderStyle[s], s - 1, 0);
        styleGrid->addWidget(sample(picStyle, 1, pens[s - 1]), s - 1, 1);
    }
    radBorderStyle[0]->setText(QStringLiteral(" Transparent"));
    radBorderStyle[0]->setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    // Style 0 comes last on the screen, in row 5 below the five line samples, though it is first
    // in the array.
    styleGrid->addWidget(radBorderStyle[0], 5, 0, 1, 2);
    radBorderStyle[1]->setToolTip(QStringLiteral("Style"));
    Q_UNUSED(src);
    Q_UNUSED(dst);
    Q_UNUSED(styles);

    // Stands on this tab but is enabled and disabled by the text position chosen on the first one.
    chkTransparent = new QCheckBox(QStringLiteral("Text Frame Transparent"), page);

    const auto separator = [page] {
        auto* line = new QFrame(page);
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        return line;
    };
    auto* arrows = new QVBoxLayout;
    arrows->addWidget(picSrc);
    arrows->addWidget(picDst);
    arrows->addStretch(1);
    auto* middle = new QVBoxLayout;
    middle->addWidget(picWidth);
    middle->addWidget(chkTransparent);
    middle->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(picStyle);
    right->addStretch(1);
    auto* row = new QHBoxLayout(page);
    row->addLayout(arrows);
    row->addWidget(separator());
    row->addLayout(middle);
    row->addWidget(separator());
    row->addLayout(right);
    return page;
}

QWidget* frmLineStyle::buildAdvancedTab()
{
    auto* page = new QWidget;
    picGuid = new QWidget(page);
    auto* lblGuid = new QLabel(QStringLiteral("Globally Unique Identifier (GUID):"), picGuid);
    lblGuid->setFont(uiFont(8.25));
    auto* guidLayout = new QVBoxLayout(picGuid);
    guidLayout->setContentsMargins(0, 0, 0, 0);
    guidLayout->addWidget(lblGuid);
    txtGuid = new QLineEdit(page);
    txtGuid->setReadOnly(true);
    // Lets a selected GUID be dragged into another window although the box is read-only.
    txtGuid->setDragEnabled(true);
    // The caption's panel and the box are siblings, so hiding one does not hide the other. Whoever
    // wants the GUID visible has to show both.
    picGuid->hide();
    txtGuid->hide();
    auto* column = new QVBoxLayout(page);
    column->addWidget(picGuid);
    column->addWidget(txtGuid);
    column->addStretch(1);
    return page;
}

int frmLineStyle::textPosition() const
{
    return checkedIndex(chkLineTextPosition.data(), 4);
}

void frmLineStyle::setTextPosition(int position)
{
    check(chkLineTextPosition.data(), 4, position);
}

int frmLineStyle::borderWidth() const
{
    // Six slots are searched so that the index is the width itself. The result is 1 to 5, or -1
    // when nothing is checked.
    return checkedIndex(radBorderWidth.data(), 6);
}

void frmLineStyle::setBorderWidth(int width)
{
    check(radBorderWidth.data(), 6, width);
}

int frmLineStyle::borderStyle() const
{
    return checkedIndex(radBorderStyle.data(), 6);
}

void frmLineStyle::setBorderStyle(int style)
{
    check(radBorderStyle.data(), 6, style);
}

int frmLineStyle::arrowSource() const
{
    return checkedIndex(chkArrowSource.data(), 3);
}

void frmLineStyle::setArrowSource(int arrow)
{
    check(chkArrowSource.data(), 3, arrow);
}

int frmLineStyle::arrowDestination() const
{
    return checkedIndex(chkArrowDestination.data(), 3);
}

void frmLineStyle::setArrowDestination(int arrow)
{
    check(chkArrowDestination.data(), 3, arrow);
}

QString frmLineStyle::lineText() const
{
    return DialogParts::crlfText(txtLineText);
}

void frmLineStyle::setLineText(const QString& text)
{
    DialogParts::setTextAtEnd(txtLineText, text);
}

void frmLineStyle::widthChosen(int width)
{
    DialogParts::dashesOnlyAtOnePixel(radBorderStyle, picStyle, width);
}

void frmLineStyle::textPositionChosen(int position)
{
    // Position 0 means no text, so everything that only concerns the text is disabled, the frame's
    // transparency included. The line colour stays available.
    const bool text = position != 0;
    for (QWidget* w : std::initializer_list<QWidget*>{txtLineText, lblLineText, lblTextColor, lblBackColor,
                                                      cmdTextForeColor, cmdTextBackColor, chkTransparent})
        w->setEnabled(text);
}

void frmLineStyle::applyPreview()
{
    // Starts from the box's present palette and replaces only two roles, so its other colours are
    // kept. With the preview off the text is always black on white, whatever the swatches hold.
    QPalette p = txtLineText->palette();
    if (chkPreviewColor->isChecked()) {
        p.setColor(QPalette::Base, SystemColors::onLightGround(picTextBackColor->color()));
        p.setColor(QPalette::Text, SystemColors::onLightGround(picTextForeColor->color()));
    } else {
        p.setColor(QPalette::Base, Qt::white);
        p.setColor(QPalette::Text, Qt::black);
    }
    txtLineText->setPalette(p);
}

// Selects the option beside the sample that was clicked. y is relative to the panel, as are the
// geometries of the radio buttons, so the two can be compared directly.
void frmLineStyle::sampleReleased(QWidget* panel, int y)
{
    QRadioButton* const* options = nullptr;
    int count = 0;
    bool enabledOnly = false;
    if (panel == picSrc) {
        options = chkArrowSource.data();
        count = 3;
    } else if (panel == picDst) {
        options = chkArrowDestination.data();
        count = 3;
    } else if (panel == picWidth) {
        options = radBorderWidth.data();
        count = 6;
        // A width or style that is disabled at the moment must not become selected through its
        // picture; setChecked alone would allow that.
        enabledOnly = true;
    } else {
        options = radBorderStyle.data();
        count = 6;
        enabledOnly = true;
    }
    // Every option whose band holds the point is taken; where bands overlap the later one wins.
    for (int i = 0; i < count; ++i) {
        QRadioButton* r = options[i];
        if (!r || (enabledOnly && !r->isEnabled()))
            continue;
        const QRect g = r->geometry();
        // The band includes the pixel just below the button. With buttons of height 20 at tops 0
        // and 20, y = 20 lies in both: the first is checked, then the second, which stays. A point
        // in no band changes nothing.
        if (y >= g.top() && y <= g.top() + g.height()) {
            r->setChecked(true);
            r->setFocus();
        }
    }
}

// Puts the focus on the control most likely to be used first on the new tab. The Advanced tab has
// no case, so the focus is left to Qt there.
void frmLineStyle::tabChanged(int index)
{
    if (index == TabTextAndColor) {
        if (txtLineText->isEnabled() && !txtLineText->isHidden())
            txtLineText->setFocus();
    } else if (index == TabLine) {
        const int arrow = arrowSource();
        // Without a selected arrow the result is -1, which must not be used as an index.
        if (arrow >= 0)
            chkArrowSource[arrow]->setFocus();
    } else if (index == TabCustomXml) {
        txtCustom->setFocus();
    }
}

bool frmLineStyle::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == txtCustom) {
        // Enter starts a new line in the fragment instead of pressing OK.
        if (type == QEvent::FocusIn)
            cmdOk->setDefault(false);
        else if (type == QEvent::FocusOut)
            cmdOk->setDefault(true);
    } else if (watched == txtLineText && type == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Key_Return is the main key and Key_Enter the one on the number pad. Both are consumed
        // even while OK is disabled, so the box never sees them and a plain Enter adds no line.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter presses OK; Ctrl+Enter types the line break.
            if (key->modifiers() & Qt::ControlModifier)
                txtLineText->insertPlainText(QStringLiteral("\n"));
            else if (cmdOk->isEnabled())
                cmdOk->click();
            return true;
        }
    } else if ((watched == picSrc || watched == picDst || watched == picWidth || watched == picStyle) &&
               type == QEvent::MouseButtonRelease) {
        // The casts rely on the tests above: the watched object is one of the four panels and the
        // event is a mouse release. The event is not consumed and goes on to the base class.
        sampleReleased(static_cast<QWidget*>(watched),
                       static_cast<QMouseEvent*>(event)->position().toPoint().y());
    }
    return QDialog::eventFilter(watched, event);
}

void frmLineStyle::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The swatches may have been filled by the caller since the last time, so the preview is
    // brought up to date on each showing.
    applyPreview();
}

void frmLineStyle::ok()
{
    // Set before done, which ends a modal exec and emits finished, so whoever continues from there
    // already finds the result.
    bDialogResultOK = -1;
    done(QDialog::Accepted);
}

// Also reached by Escape and the window's close button, which QDialog sends through this virtual
// method. The controls keep what the user changed, so they count only when bDialogResultOK is -1.
void frmLineStyle::reject()
{
    bDialogResultOK = 0;
    done(QDialog::Rejected);
}
