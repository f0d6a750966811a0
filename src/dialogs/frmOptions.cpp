/*
 * Builds the two tabs of the settings dialog, converts grid sizes between twips and pixel text,
 * and keeps the grid boxes within range. Typed keys pass through eventFilter and refusesGridKey;
 * validateGrid then corrects the text when a box loses focus and once more in ok(). The home page
 * buttons share UntrustedHomePage, which homePageUntrusted() compares with the text in the box.
 * The caller fills the public controls and address fields before showing the dialog, and reads the
 * controls when cmdOkTag is "OK".
 */
#include "frmOptions.h"

#include "base/GeneralFunctions.h"
#include "platform/CFormEffects.h"
#include "platform/CommonDialog.h"
#include "platform/DialogParts.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {

// These limits, in pixels, are shared by gridFromText and validateGrid, so what the box shows and
// what is stored agree.
constexpr int kGridMinPixels = 1;
constexpr int kGridMaxPixels = 25;
// The name under which the address box shows the default home page.
const QString kHomeDisplayName = QStringLiteral("zenLattice Home");

QFrame* separatorLine(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

// The window flags ask for a title but no close box, which leaves the two buttons as the ways out.
frmOptions::frmOptions(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmOptions"));
    setFont(DialogParts::uiFont(8.25));
    setWindowTitle(CFormEffects().GetCaptionPrefix() + QStringLiteral("Options"));

    tabOptions = new QTabWidget(this);
    auto* general = new QWidget;
    auto* advanced = new QWidget;
    buildGeneralTab(general);
    buildAdvancedTab(advanced);
    tabOptions->addTab(general, QStringLiteral("&General"));
    tabOptions->addTab(advanced, QStringLiteral("&Advanced"));
    const DialogParts::OkCancel row = DialogParts::layOutTabsWithOkCancel(this, tabOptions);
    cmdOk = row.ok;
    cmdCancel = row.cancel;

    connect(cmdOk, &QPushButton::clicked, this, &frmOptions::ok);
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        cmdOkTag.clear();
        reject();
    });
    // Connected only after the tabs are added: the first addTab() already changes the current
    // index and would call tabChanged while the dialog is still being built.
    connect(tabOptions, &QTabWidget::currentChanged, this, &frmOptions::tabChanged);

    // The same size in pixels and twips, at 15 to the pixel: 491 * 15 = 7365 and 408 * 15 = 6120.
    // Change both lines together.
    setFixedSize(491, 408); // 7365 x 6120 twips
    CFormEffects().MakeFrameRounded(this, 7365, 6120);
}

void frmOptions::buildGeneralTab(QWidget* page)
{
    Label4 = new QLabel(QStringLiteral("You can change which page to use for your home page."), page);
    Label3 = new QLabel(QStringLiteral("&Home Page:"), page);
    Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtLinkAddress = new QLineEdit(page);
    txtLinkAddress->setObjectName(QStringLiteral("txtLinkAddress"));
    Label3->setBuddy(txtLinkAddress);
    cmdUseCurrent = DialogParts::plainButton(QStringLiteral("Use &Current"), page);
    cmdUseDefault = DialogParts::plainButton(QStringLiteral("Use &Default"), page);
    cmdUseBlank = DialogParts::plainButton(QStringLiteral("Use &Blank"), page);

    lblGridX = new QLabel(QStringLiteral("Grid &Width:"), page);
    txtGridX = new QLineEdit(page);
    txtGridX->setObjectName(QStringLiteral("txtGridX"));
    lblGridX->setBuddy(txtGridX);
    lblGridXPixels = new QLabel(QStringLiteral("pixels"), page);
    chkUseGrid = new QCheckBox(QStringLiteral("Ali&gn to Grid"), page);
    lblGridY = new QLabel(QStringLiteral("Grid &Height:"), page);
    txtGridY = new QLineEdit(page);
    txtGridY->setObjectName(QStringLiteral("txtGridY"));
    lblGridY->setBuddy(txtGridY);
    lblGridYPixels = new QLabel(QStringLiteral("pixels"), page);
    // The filter on both boxes brings their key presses and focus changes to eventFilter.
    for (QLineEdit* box : {txtGridX, txtGridY}) {
        box->setFixedWidth(60);
        box->installEventFilter(this);
    }

    chkShowPrintableArea = new QCheckBox(QStringLiteral("&Show Printable Area (The First Page)"), page);
    chkPlaySounds = new QCheckBox(QStringLiteral("&Play Sounds"), page);

    auto* grid = new QGridLayout(page);
    grid->addWidget(Label4, 0, 1, 1, 4);
    grid->addWidget(Label3, 1, 0);
    grid->addWidget(txtLinkAddress, 1, 1, 1, 4);
    auto* homeButtons = new QHBoxLayout;
    homeButtons->addWidget(cmdUseCurrent);
    homeButtons->addWidget(cmdUseDefault);
    homeButtons->addWidget(cmdUseBlank);
    homeButtons->addStretch(1);
    grid->addLayout(homeButtons, 2, 1, 1, 4);
    grid->addWidget(separatorLine(page), 3, 0, 1, 5);
    grid->addWidget(lblGridX, 4, 0);
    grid->addWidget(txtGridX, 4, 1);
    grid->addWidget(lblGridXPixels, 4, 2);
    grid->addWidget(chkUseGrid, 4, 3);
    grid->addWidget(lblGridY, 5, 0);
    grid->addWidget(txtGridY, 5, 1);
    grid->addWidget(lblGridYPixels, 5, 2);
    grid->addWidget(separatorLine(page), 6, 0, 1, 5);
    grid->addWidget(chkShowPrintableArea, 7, 1, 1, 4);
    grid->addWidget(chkPlaySounds, 8, 1, 1, 4);
    // The unused fifth column and tenth row take up the spare space, so the controls stay together
    // at the top left.
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(9, 1);

    connect(cmdUseCurrent, &QPushButton::clicked, this, &frmOptions::useCurrent);
    // The mark is dropped as well, so the default page counts as the user's choice even when its
    // address equals the one marked before.
    connect(cmdUseDefault, &QPushButton::clicked, this, [this] {
        UntrustedHomePage.clear();
        txtLinkAddress->setText(DefaultHomePage);
    });
    // The mark can stay here: homePageUntrusted() is false for an empty box, because the mark only
    // counts when it is not empty.
    connect(cmdUseBlank, &QPushButton::clicked, this, [this] { txtLinkAddress->clear(); });
}

void frmOptions::buildAdvancedTab(QWidget* page)
{
    chkSecurityWarningRun =
        new QCheckBox(QStringLiteral("Show S&ecurity Warning for Executables etc. in Web"), page);
    chkGenerateGuids =
        new QCheckBox(QStringLiteral("Generate &GUIDs for new Objects, Links and Lines"), page);
    chkGenerateGuids->setToolTip(
        QStringLiteral("GUID = Globally Unique Identifier. fe. {B7F92B31-951B-49e2-BE6F-6E5217BEA223}"));
    chkEnableCustomXML = new QCheckBox(QStringLiteral("Enable Custom XML"), page);

    // This widget is a child of the page but is not added to its layout. Its controls still exist,
    // so the caller can set and read them although they are not shown.
    hiddenControls = new QWidget(page);
    Label5 = new QLabel(QStringLiteral("Xml Encoding for Exported Scalable Vector Graphics (SVG)"),
                        hiddenControls);
    optXmlEncoding[0] = new QRadioButton(QStringLiteral("UTF-&8"), hiddenControls);
    optXmlEncoding[1] = new QRadioButton(QStringLiteral("&Unicode (UTF-16)"), hiddenControls);
    chkInternetExplorer = new QCheckBox(QStringLiteral("Use Internet Explorer HTML Browser"), hiddenControls);
    lblOther = new QLabel(QStringLiteral("&Other:"), hiddenControls);
    txtBrowser = new QLineEdit(hiddenControls);
    lblOther->setBuddy(txtBrowser);
    cmdChooseBrowser = DialogParts::plainButton(QStringLiteral("..."), hiddenControls);
    auto* hidden = new QGridLayout(hiddenControls);
    hidden->addWidget(Label5, 0, 0, 1, 3);
    hidden->addWidget(optXmlEncoding[0], 1, 0);
    hidden->addWidget(optXmlEncoding[1], 1, 1);
    hidden->addWidget(chkInternetExplorer, 2, 0, 1, 3);
    hidden->addWidget(lblOther, 3, 0);
    hidden->addWidget(txtBrowser, 3, 1);
    hidden->addWidget(cmdChooseBrowser, 3, 2);
    hiddenControls->hide();

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(chkSecurityWarningRun);
    layout->addWidget(chkGenerateGuids);
    layout->addWidget(chkEnableCustomXML);
    layout->addStretch(1);

    connect(chkInternetExplorer, &QCheckBox::toggled, this, &frmOptions::internetExplorerClicked);
    connect(cmdChooseBrowser, &QPushButton::clicked, this, &frmOptions::chooseBrowser);
    // The toggled signal only comes with a change, so the first state of the browser field is set
    // by a direct call.
    internetExplorerClicked();
}

QString frmOptions::utf16EncodingText()
{
    return QStringLiteral("encoding=\"UTF-16\"");
}

QString frmOptions::utf8EncodingText()
{
    return QStringLiteral("encoding=\"UTF-8\"");
}

// At 15 twips to the pixel, 150 gives "10" and 100 gives "6.66666666666667". The scale must not be
// zero.
QString frmOptions::gridToText(int twips, double twipsPerPixel)
{
    return QString::number(double(twips) / twipsPerPixel, 'g', 15);
}

// Text that is no number, or is "nan" or "inf", counts as 1 pixel, while a number that is too
// large is cut to 25. With 15 twips to the pixel, "30" gives 25 * 15 = 375, and "1.5" gives 22.5,
// which rounds to the even 22. The decimal sign is a point in every locale, so "1,5" is no number
// and ends as 1 pixel.
int frmOptions::gridFromText(const QString& text, double twipsPerPixel)
{
    bool ok = false;
    double pixels = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(pixels) || pixels < kGridMinPixels)
        pixels = kGridMinPixels;
    else if (pixels > kGridMaxPixels)
        pixels = kGridMaxPixels;
    return GeneralFunctions::roundHalfEven(pixels * twipsPerPixel);
}

void frmOptions::useCurrent()
{
    QString address = LinkAddressText;
    // The address box may hold this display name instead of an address; it is swapped for the real
    // one before it is stored or marked.
    if (address.compare(kHomeDisplayName, Qt::CaseInsensitive) == 0)
        address = DefaultHomePage;
    // Set on every use: a trusted page clears an older mark, and an untrusted one replaces it.
    UntrustedHomePage = LinkAddressUntrusted ? address : QString();
    txtLinkAddress->setText(address);
}

// Compares the exact text, so editing a single character makes the address the user's own, and
// typing the old one again brings the mark back.
bool frmOptions::homePageUntrusted() const
{
    return !UntrustedHomePage.isEmpty() && txtLinkAddress->text() == UntrustedHomePage;
}

void frmOptions::internetExplorerClicked()
{
    const bool other = !chkInternetExplorer->isChecked();
    txtBrowser->setEnabled(other);
    lblOther->setEnabled(other);
    cmdChooseBrowser->setEnabled(other);
}

void frmOptions::chooseBrowser()
{
    CommonDialog::FileRequest request;
    request.filter = QStringLiteral("All files (*.*);;Exe files (*.exe)");
    request.parent = this;
    const std::optional<QString> file = CommonDialog::get().openFile(request);
    // Adds a quoted %1 after the chosen path. A cancelled dialog or an empty name leaves the field
    // as it was.
    if (file && !file->isEmpty())
        txtBrowser->setText(*file + QStringLiteral(" \"%1\""));
}

void frmOptions::tabChanged(int index)
{
    // Index 0 is General because the constructor adds that tab first; changing the order there
    // means changing this test.
    if (index == 0)
        txtLinkAddress->setFocus();
    else
        chkInternetExplorer->setFocus();
}

// Lets through digits, editing keys and keys without text. Only key presses are judged here, so
// text that comes from the caller or the context menu is left to validateGrid.
bool frmOptions::refusesGridKey(const QLineEdit* box, const QKeyEvent* key)
{
    if (key->matches(QKeySequence::Paste))
        return true;
    // Several of these keys carry a control character as their text and would be refused at the
    // end if they were not let through here.
    switch (key->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false;
    default:
        break;
    }
    const QString text = key->text();
    if (text.isEmpty())
        return false; // moving the cursor types nothing
    // With "12" in the box a third digit is refused, unless some text is selected, since typing
    // then replaces it.
    if (text.size() == 1 && text.at(0) >= u'0' && text.at(0) <= u'9')
        return box->text().size() >= 2 && !box->hasSelectedText();
    return true;
}

// Rewrites the text only when it is out of range: "0" or an empty box becomes "1" and "40" becomes
// "25", while "6.5" stays as it is.
void frmOptions::validateGrid(QLineEdit* box)
{
    const QString text = box->text().trimmed();
    bool ok = false;
    const double pixels = text.toDouble(&ok);
    if (!ok || !std::isfinite(pixels) || pixels < kGridMinPixels)
        box->setText(QString::number(kGridMinPixels));
    else if (pixels > kGridMaxPixels)
        box->setText(QString::number(kGridMaxPixels));
}

bool frmOptions::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && (box == txtGridX || box == txtGridY)) {
        // Returning true stops the event, so the box never sees a refused key.
        if (event->type() == QEvent::KeyPress && refusesGridKey(box, static_cast<QKeyEvent*>(event)))
            return true;
        // The event still goes on afterwards, because the line edit has its own work to do on
        // losing focus.
        if (event->type() == QEvent::FocusOut)
            validateGrid(box);
    }
    return QDialog::eventFilter(watched, event);
}

void frmOptions::keyPressEvent(QKeyEvent* event)
{
    // Esc is bound to nothing: only Cancel leaves without applying.
    if (event->key() == Qt::Key_Escape) {
        // QDialog would answer this key with reject(), so it is taken here and not passed on.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmOptions::ok()
{
    // Enter in a grid box confirms it without leaving it: the box is checked here too.
    validateGrid(txtGridX);
    validateGrid(txtGridY);
    // Set after both boxes are corrected and before accept(), so whoever reacts to the dialog's
    // end finds the tag and valid grid texts.
    cmdOkTag = QStringLiteral("OK");
    accept();
}
