/*
 * Edits a toolbar's buttons one at a time. The scroll bar picks a position, ShowButton copies that
 * button into the controls, and ApplyChanges writes the controls back to the button at
 * m_shownIndex. Pictures and mask colour wait in m_pictures and m_maskColor until then. The
 * Changed flag tells whether edits are pending, so actions that renumber buttons first apply or
 * drop them, then move to the new position with showPosition. The toolbar comes from
 * SelectionChanged; until there is one with buttons, the controls tagged "E" stay disabled.
 */
#include "ppgTBButtons.h"

#include "base/GeneralFunctions.h"
#include "base/ProgramTexts.h"
#include "base/ZlError.h"
#include "files/CheckedRead.h"
#include "platform/CommonDialog.h"
#include "platform/MsgBox.h"
#include "platform/SystemColors.h"
#include "toolbar/ToolbarFieldFilter.h"
#include "toolbar/ToolbarText.h"
#include "toolbar/basChooseColor.h"
#include "toolbar/basFileDialogs.h"
#include "toolbar/basOvrelIFceComp.h"
#include "toolbar/qvtToolbar.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <functional>

namespace {

const char* const kTag = "tag";

void tag(QWidget* w)
{
    w->setProperty(kTag, QStringLiteral("E"));
}

void message(QWidget* parent, const QString& text, MsgBox::Icon icon)
{
    MsgBox::ask(text, MsgBox::Buttons::Ok, icon, ProgramTexts::kProgram, 0, parent);
}

} // namespace

ppgTBButtons::ppgTBButtons(QWidget* parent) : ToolbarPropertyPage(parent)
{
    setWindowTitle(QStringLiteral("Buttons"));
    auto* grid = new QGridLayout(this);
    int row = 0;
    // Adds a labelled line at the current row and steps row on. Index 0 shows the position and is
    // read-only, so it gets neither a filter nor a change signal.
    auto field = [&](int index, const char* caption, bool digits) {
        auto* label = new QLabel(QString::fromUtf8(caption), this);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("txtField%1").arg(index));
        label->setBuddy(edit);
        tag(edit);
        if (index != 0) {
            tag(label);
            ToolbarFieldFilter::install(edit, digits);
            // textEdited fires for typing but not for setText, so filling the fields in ShowButton
            // does not mark the page as changed.
            connect(edit, &QLineEdit::textEdited, this, [this] { setChanged(true); });
        } else {
            edit->setReadOnly(true);
        }
        txtField[index] = edit;
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1, 1, 3);
        ++row;
    };

    field(0, "Index:", false);
    hsbIDX = new QScrollBar(Qt::Horizontal, this);
    hsbIDX->setObjectName(QStringLiteral("hsbIDX"));
    // Set before the signal is connected: the bar's value moves from 0 to 1 here, which would call
    // ShowButton on a half-built page.
    hsbIDX->setRange(1, 1);
    tag(hsbIDX);
    connect(hsbIDX, &QScrollBar::valueChanged, this, &ppgTBButtons::ShowButton);
    grid->addWidget(hsbIDX, row++, 0, 1, 4);

    auto* actions = new QHBoxLayout;
    struct Action
    {
        const char* caption;
        const char* tip;
        QStyle::StandardPixmap icon;
        void (ppgTBButtons::*run)();
    } const defs[] = {
        {"&Insert", "Add Button", QStyle::SP_CustomBase, &ppgTBButtons::Insert},
        {"", "Remove Button", QStyle::SP_TrashIcon, &ppgTBButtons::Remove},
        {"", "Move Button Left", QStyle::SP_ArrowLeft, &ppgTBButtons::MoveLeft},
        {"", "Move Button Right", QStyle::SP_ArrowRight, &ppgTBButtons::MoveRight},
        {"Swap...", "Move Button to specified location", QStyle::SP_CustomBase, &ppgTBButtons::Swap},
    };
    for (int i = 0; i < 5; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(defs[i].caption), this);
        b->setObjectName(QStringLiteral("btnAction%1").arg(i));
        b->setToolTip(QString::fromUtf8(defs[i].tip));
        if (defs[i].icon != QStyle::SP_CustomBase)
            b->setIcon(style()->standardIcon(defs[i].icon));
        // Insert stays untagged, as it is the way to give an empty toolbar its first button.
        if (i != 0)
            tag(b);
        // Copied out of defs, which ends with the constructor while the connection lives on.
        const auto run = defs[i].run;
        connect(b, &QPushButton::clicked, this, [this, run] { (this->*run)(); });
        btnAction[i] = b;
        actions->addWidget(b);
    }
    grid->addLayout(actions, row++, 0, 1, 4);

    auto* styleLabel = new QLabel(QStringLiteral("&Style:"), this);
    tag(styleLabel);
    cboStyle = new QComboBox(this);
    cboStyle->setObjectName(QStringLiteral("cboStyle"));
    // The order follows TbButtonStyle, as the item index is stored as the style code.
    cboStyle->addItems({QStringLiteral(" tbbsPlaceholder"), QStringLiteral(" tbbsButton"),
                        QStringLiteral(" tbbsSeparator")});
    tag(cboStyle);
    styleLabel->setBuddy(cboStyle);
    // activated, like clicked on the check boxes below, reports the user's choice and not a value
    // set by code.
    connect(cboStyle, &QComboBox::activated, this, [this] { setChanged(true); });
    grid->addWidget(styleLabel, row, 0);
    grid->addWidget(cboStyle, row++, 1, 1, 3);

    field(1, "&Key:", false);
    field(2, "&Caption:", false);
    field(3, "&ToolTipText:", false);
    field(4, "&Width:", true);
    field(5, "&Description:", false);
    field(6, "&GroupID:", true);

    auto check = [&](const char* name, const char* caption, int r, int c) {
        auto* box = new QCheckBox(QString::fromUtf8(caption), this);
        box->setObjectName(QLatin1String(name));
        tag(box);
        connect(box, &QCheckBox::clicked, this, [this] { setChanged(true); });
        grid->addWidget(box, r, c, 1, 2);
        return box;
    };
    chkEnabled = check("chkEnabled", "&Enabled", row, 0);
    chkChecked = check("chkChecked", "C&hecked", row++, 2);
    chkVisible = check("chkVisible", "&Visible", row, 0);
    chkCaption = check("chkCaption", "Alwa&ysShowCaption", row++, 2);

    auto* maskFrame = new QGroupBox(this);
    tag(maskFrame);
    auto* maskRow = new QHBoxLayout(maskFrame);
    chkUseMask = new QCheckBox(QStringLiteral("&UseMaskColor"), maskFrame);
    chkUseMask->setObjectName(QStringLiteral("chkUseMask"));
    tag(chkUseMask);
    connect(chkUseMask, &QCheckBox::clicked, this, [this] { setChanged(true); });
    auto* colourLabel = new QLabel(QStringLiteral("C&olour:"), maskFrame);
    tag(colourLabel);
    shpCol = new QLabel(maskFrame);
    shpCol->setObjectName(QStringLiteral("shpCol"));
    shpCol->setFixedSize(24, 16);
    shpCol->setAutoFillBackground(true);
    cmdBrowse = new QPushButton(QStringLiteral("..."), maskFrame);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    tag(cmdBrowse);
    colourLabel->setBuddy(cmdBrowse);
    connect(cmdBrowse, &QPushButton::clicked, this, &ppgTBButtons::BrowseMaskColor);
    maskRow->addWidget(chkUseMask);
    maskRow->addWidget(colourLabel);
    maskRow->addWidget(shpCol);
    maskRow->addWidget(cmdBrowse);
    grid->addWidget(maskFrame, row++, 0, 1, 4);

    auto* pictures = new QHBoxLayout;
    const char* titles[3] = {"&Picture:", "PictureO&ver:", "Pictu&reDown:"};
    for (int i = 0; i < 3; ++i) {
        auto* frame = new QGroupBox(QString::fromUtf8(titles[i]), this);
        tag(frame);
        auto* col = new QGridLayout(frame);
        picImg[i] = new QLabel(frame);
        picImg[i]->setObjectName(QStringLiteral("picImg%1").arg(i));
        picImg[i]->setFixedSize(40, 40);
        picImg[i]->setAlignment(Qt::AlignCenter);
        picImg[i]->setAutoFillBackground(true);
        btnBrowse[i] = new QPushButton(style()->standardIcon(QStyle::SP_DirOpenIcon), QString(), frame);
        btnBrowse[i]->setObjectName(QStringLiteral("btnBrowse%1").arg(i));
        btnBrowse[i]->setToolTip(QStringLiteral("Browse Picture"));
        tag(btnBrowse[i]);
        btnClear[i] =
            new QPushButton(style()->standardIcon(QStyle::SP_DialogDiscardButton), QString(), frame);
        btnClear[i]->setObjectName(QStringLiteral("btnClear%1").arg(i));
        btnClear[i]->setToolTip(QStringLiteral("Clear Picture"));
        tag(btnClear[i]);
        connect(btnBrowse[i], &QPushButton::clicked, this, [this, i] { BrowsePicture(i); });
        connect(btnClear[i], &QPushButton::clicked, this, [this, i] { ClearPicture(i); });
        col->addWidget(picImg[i], 0, 0, 2, 1);
        col->addWidget(btnBrowse[i], 0, 1);
        col->addWidget(btnClear[i], 1, 1);
        pictures->addWidget(frame);
    }
    grid->addLayout(pictures, row++, 0, 1, 4);
    setSwatch(m_maskColor);
    EnableControlsByTag(QStringLiteral("E"), false);
}

// Searches nested children as well, so controls inside the group boxes are found. The untagged
// swatch and picture boxes follow their tagged frames, because Qt disables a widget's children
// with it.
void ppgTBButtons::EnableControlsByTag(const QString& tagText, bool enabled)
{
    for (QWidget* w : findChildren<QWidget*>())
        if (w->property(kTag).toString() == tagText)
            w->setEnabled(enabled);
}

// Lowering the maximum can move the bar's value; with signals blocked this does not run
// ShowButton, which callers trigger themselves once the new position is known. The maximum stays
// at least 1, even for an empty toolbar.
void ppgTBButtons::setIndexMaximum(int maximum)
{
    const QSignalBlocker block(hsbIDX);
    hsbIDX->setMaximum(std::max(1, maximum));
}

// Calls ShowButton exactly once. valueChanged stays silent when the value is the same, although
// another button may now stand there, and would cause a second call when it differs; so the signal
// is blocked and the call made by hand.
void ppgTBButtons::showPosition(int position)
{
    {
        const QSignalBlocker block(hsbIDX);
        hsbIDX->setValue(position);
    }
    ShowButton();
}

void ppgTBButtons::setSwatch(ColorValue colour)
{
    m_maskColor = colour;
    QPalette pal = shpCol->palette();
    pal.setColor(QPalette::Window, SystemColors::toQColor(colour));
    shpCol->setPalette(pal);
    for (QLabel* box : picImg)
        if (box) {
            QPalette p = box->palette();
            p.setColor(QPalette::Window, SystemColors::toQColor(colour));
            box->setPalette(p);
        }
}

// The copy in m_pictures is what ApplyChanges writes; the label is just its preview.
void ppgTBButtons::setPicture(int which, const TbPicture& picture)
{
    m_pictures[static_cast<size_t>(which)] = picture;
    if (picture.image().isNull())
        picImg[which]->clear();
    else
        picImg[which]->setPixmap(QPixmap::fromImage(picture.image()));
}

// Follows the first selected control if it is a qvtToolbar; any other selection, or the same
// toolbar again, leaves the page and its pending edits as they are.
void ppgTBButtons::SelectionChanged()
{
    auto* tb = SelectedControls.isEmpty() ? nullptr : qobject_cast<qvtToolbar*>(SelectedControls.first());
    if (!tb || tb == m_toolbar)
        return;
    m_toolbar = tb;
    if (tb->ButtonCount() > 0) {
        setIndexMaximum(tb->ButtonCount());
        showPosition(hsbIDX->value());
    } else {
        EnableControlsByTag(QStringLiteral("E"), false);
    }
    setChanged(false);
}

// Loads the button at the bar's position into the controls. Enabling by tag comes before the two
// move buttons are set, because it would switch them back on at the ends of the row.
void ppgTBButtons::ShowButton()
{
    if (!m_toolbar)
        return;
    qvtToolbar& tb = *m_toolbar;
    basOvrelIFceComp::SetScreenMousePointer(11);
    const int value = hsbIDX->value();
    // Scrolling away with edits pending saves them first. m_shownIndex still names the old button
    // here: after editing 2 and scrolling to 3, ApplyChanges writes to 2, so the index must be
    // updated afterwards.
    if (Changed() && value != m_shownIndex)
        ApplyChanges();
    m_shownIndex = value;
    txtField[0]->setText(QString::number(value));
    if (value > tb.ButtonCount()) {
        message(this,
                QStringLiteral("Button index '") + QString::number(value) + QStringLiteral("' not found."),
                MsgBox::Icon::Critical);
        EnableControlsByTag(QStringLiteral("E"), false);
    } else {
        EnableControlsByTag(QStringLiteral("E"), true);
        btnAction[2]->setEnabled(value != 1);
        btnAction[3]->setEnabled(value != tb.ButtonCount());
        const auto b = tb.Button(value);
        // A style outside 0 to 2 selects no item, and ApplyChanges then leaves the stored style
        // untouched.
        cboStyle->setCurrentIndex(b->Style >= 0 && b->Style <= 2 ? b->Style : -1);
        txtField[1]->setText(b->Key);
        txtField[2]->setText(b->Caption);
        txtField[3]->setText(b->ToolTipText);
        txtField[4]->setText(QString::number(static_cast<double>(b->PlaceholderSize)));
        txtField[5]->setText(b->Description);
        txtField[6]->setText(QString::number(b->GroupID));
        chkEnabled->setChecked(b->Enabled);
        chkChecked->setChecked(b->Checked);
        chkVisible->setChecked(b->Visible);
        chkCaption->setChecked(b->AlwaysShowCaption);
        chkUseMask->setChecked(b->UseMaskColor);
        setSwatch(b->MaskColor);
        for (int i = 0; i < 3; ++i)
            setPicture(i, b->APicture(i));
        // The controls now match the button, so nothing is pending. Callers that altered the
        // toolbar set the flag again afterwards.
        setChanged(false);
    }
    basOvrelIFceComp::SetScreenMousePointer(0);
}

// Writes the controls to the button at m_shownIndex, not at the bar's position, which may already
// have moved on. The Changed flag is left as it is; ShowButton clears it.
void ppgTBButtons::ApplyChanges()
{
    if (!m_toolbar)
        return;
    qvtToolbar& tb = *m_toolbar;
    // Position 0 is the toolbar's hidden spare: nothing is shown then, so nothing is written.
    const int i = m_shownIndex;
    if (i < 1 || tb.ButtonCount() < i)
        return;
    // Runs one setter and reports its ZlError in a message, so a refused value does not keep the
    // remaining ones from being written or Redraw from being turned on again.
    auto assign = [this](const std::function<void()>& f) {
        try {
            f();
        } catch (const ZlError& e) {
            message(this, e.description, MsgBox::Icon::Critical);
        }
    };
    tb.Redraw = false;
    if (cboStyle->currentIndex() >= 0)
        assign([&] { tb.setButtonStyle(i, cboStyle->currentIndex()); });
    assign([&] { tb.setButtonKey(i, txtField[1]->text()); });
    assign([&] { tb.setButtonCaption(i, txtField[2]->text()); });
    assign([&] { tb.setButtonToolTipText(i, txtField[3]->text()); });
    assign([&] {
        const double width = ToolbarText::leadingNumber(txtField[4]->text());
        // Beyond float's range the conversion is undefined, so such a width becomes 0.
        tb.setButtonPlaceholderWidth(i, std::abs(width) <= 3.0e38 ? static_cast<float>(width) : 0.0f);
    });
    assign([&] { tb.setButtonDescription(i, txtField[5]->text()); });
    assign([&] {
        // An empty GroupID field means no group.
        const QString text = txtField[6]->text().trimmed();
        const double id = text.isEmpty() ? 0.0 : ToolbarText::leadingNumber(text);
        // The throw ends in assign: 40000 shows "Overflow" and the stored GroupID stays, while the
        // later settings are still written.
        if (id < -32768.5 || id > 32767.5)
            throw ZlError(ZlErrorNumber::Overflow, QStringLiteral("Overflow"));
        tb.setButtonGroupID(i, static_cast<std::int16_t>(GeneralFunctions::roundHalfEven(id)));
    });
    assign([&] { tb.setButtonEnabled(i, chkEnabled->isChecked()); });
    assign([&] { tb.setButtonChecked(i, chkChecked->isChecked()); });
    assign([&] { tb.setButtonAlwaysShowCaption(i, chkCaption->isChecked()); });
    assign([&] { tb.setButtonUseMaskColor(i, chkUseMask->isChecked()); });
    assign([&] { tb.setButtonVisible(i, chkVisible->isChecked()); });
    assign([&] { tb.setButtonMaskColor(i, m_maskColor); });
    assign([&] { tb.setButtonPicture(i, m_pictures[0]); });
    assign([&] { tb.setButtonPictureOver(i, m_pictures[1]); });
    assign([&] { tb.setButtonPictureDown(i, m_pictures[2]); });
    tb.Redraw = true;
    assign([&] { tb.Refresh(); });
}

void ppgTBButtons::Insert()
{
    if (!m_toolbar)
        return;
    // Pending edits are written now, because showPosition will replace what the controls hold.
    if (Changed())
        ApplyChanges();
    const int added = m_toolbar->AddButton();
    if (added == 0) {
        message(this, QStringLiteral("Unable to add button"), MsgBox::Icon::Critical);
        return;
    }
    const int count = m_toolbar->ButtonCount();
    const int value = hsbIDX->value();
    setIndexMaximum(count);
    // With no button shown before, the new one is shown where it is. Otherwise it goes next to the
    // current one: with 2 of 3 shown, it is added as 4 and SwapButton(4, 3) follows. The maximum
    // is raised beforehand, or the bar would clamp the new position to the old end.
    if (value == count || m_shownIndex == 0) {
        showPosition(count);
    } else {
        m_toolbar->SwapButton(count, value + 1);
        showPosition(value + 1);
    }
    setChanged(true);
}

void ppgTBButtons::Remove()
{
    if (!m_toolbar)
        return;
    // Pending edits belong to the button being removed and are dropped.
    setChanged(false);
    const int position = hsbIDX->value();
    const int left = m_toolbar->DeleteButton(position);
    if (left == -1) {
        message(this, QStringLiteral("Unable to delete button"), MsgBox::Icon::Critical);
        return;
    }
    setIndexMaximum(left);
    if (left > 0) {
        // The position stays, now holding the next button, unless the last was removed: after
        // deleting 4 of 4, 3 is shown.
        showPosition(std::min(position, left));
        setChanged(true);
    } else {
        // With 0 here ApplyChanges writes nothing, and the next Insert shows its button directly.
        m_shownIndex = 0;
        EnableControlsByTag(QStringLiteral("E"), false);
    }
}

void ppgTBButtons::MoveLeft()
{
    moveBy(-1);
}

void ppgTBButtons::MoveRight()
{
    moveBy(1);
}

void ppgTBButtons::moveBy(int step)
{
    if (!m_toolbar)
        return;
    const int position = hsbIDX->value();
    if (step < 0 ? position <= 1 : position >= m_toolbar->ButtonCount()) {
        message(this,
                step < 0 ? QStringLiteral("Button cannot be moved any further left.")
                         : QStringLiteral("Button cannot be moved any further right."),
                MsgBox::Icon::Exclamation);
        return;
    }
    // Edits are written while the button still has its old number; after the swap that number
    // means its neighbour.
    ApplyChanges();
    const int moved = m_toolbar->SwapButton(position, position + step);
    if (moved != 0) {
        // Set before showPosition: ShowButton may find the Changed flag still on and, with the old
        // index, would write this button's fields over the neighbour that took its place.
        m_shownIndex = moved;
        showPosition(moved);
    }
    setChanged(true);
}

void ppgTBButtons::Swap()
{
    if (!m_toolbar)
        return;
    const int position = hsbIDX->value();
    const QString prompt = QStringLiteral("Swap button ") + QString::number(position) +
                           QStringLiteral(" with which index?\n\nPlese select a position between 1 and ") +
                           QString::number(hsbIDX->maximum());
    const auto answer = CommonDialog::get().inputBox(prompt, QStringLiteral("Swap Button"), QString(), this);
    if (!answer || answer->isEmpty())
        return;
    const double number = ToolbarText::leadingNumber(*answer);
    // 2.5 rounds to 2. A number too large for the rounding becomes 0, which the range test below
    // refuses.
    const int target = std::abs(number) < 1.0e9 ? GeneralFunctions::roundHalfEven(number) : 0;
    if (target < 1 || target > hsbIDX->maximum()) {
        message(this, QStringLiteral("Value entered out of range."), MsgBox::Icon::Exclamation);
        return;
    }
    // As in moveBy, the edits go out before the swap, and m_shownIndex is set before the new
    // position is shown.
    ApplyChanges();
    const int moved = m_toolbar->SwapButton(position, target);
    if (moved != 0) {
        m_shownIndex = moved;
        showPosition(moved);
    }
    setChanged(true);
}

void ppgTBButtons::BrowsePicture(int which)
{
    const QString file = basFileDialogs::ShowFileDialog(
        this, QStringLiteral("Browse Picture"),
        QStringLiteral(
            "Pictures (*.bmp;*.dib;*.gif;*.ico;*.jpg;*.rle)|*.bmp;*.dib;*.gif;*.ico;*.jpg;*.rle|All "
            "Files (*.*)|*.*"),
        0, QString(), QString(), QStringLiteral("BMP"), 1);
    if (file.isEmpty())
        return;
    QString failure;
    // Through the checked read: a named pipe or a device chosen here would hold the window.
    QByteArray bytes;
    QString error;
    QImage loaded;
    // The whole file is read first and decoded from memory; error holds the read failure, or the
    // decoder's text if reading worked.
    if (CheckedRead::readFile(file, CheckedRead::maxFileBytes(), bytes, error)) {
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer);
        loaded = reader.read();
        error = reader.errorString();
    }
    if (loaded.isNull()) {
        failure = QStringLiteral("Invalid picture: ") + error;
    } else {
        // What is stored is the picture drawn over the mask colour, so transparent parts take it.
        QImage shown(loaded.size(), QImage::Format_RGB32);
        // Uses the mask colour of this moment: a later change recolours the box behind the
        // picture, not these stored pixels.
        shown.fill(SystemColors::toQColor(m_maskColor));
        QPainter p(&shown);
        p.drawImage(0, 0, loaded);
        p.end();
        setPicture(which, TbPicture::fromBitmap(shown));
    }
    // The folder is cut off before the extension, since a dot in a folder name would mislead
    // RemoveExtension. "C:\pics\open.bmp" gives "open", which fills ToolTipText and Key where they
    // are empty.
    const QString name = basOvrelIFceComp::RemoveExtension(basOvrelIFceComp::FileNameFromPath(file));
    if (txtField[3]->text().isEmpty())
        txtField[3]->setText(name);
    if (txtField[1]->text().isEmpty())
        txtField[1]->setText(name);
    setChanged(true);
    if (!failure.isEmpty())
        message(this, failure, MsgBox::Icon::Exclamation);
}

void ppgTBButtons::ClearPicture(int which)
{
    setPicture(which, TbPicture());
    setChanged(true);
}

void ppgTBButtons::BrowseMaskColor()
{
    // The last argument rereads the custom colours from the settings at each opening, replacing
    // those held by the process.
    const auto colour = basChooseColor::ShowColorDialog(this, m_maskColor, false, true);
    if (!colour)
        return;
    setSwatch(*colour);
    setChanged(true);
}
