/*
 * Builds the dialog in which a link's description, address, look and target frame are edited, and
 * prepares the address for storing. Callers fill the widgets directly, run the window and read the
 * widgets afterwards, with cmdOkTag telling whether it was confirmed. Browsed paths pass through
 * addressForMode, while a dropped address goes into the box as it came; ok() then normalises
 * whatever is there. The conversions rely on CurrentPath, so setCurrentPath has to be called
 * before the window is shown. An event filter on three text boxes handles completion, drops,
 * typing on and the Enter key.
 */
#include "frmLink.h"

#include "AddressCompletion.h"
#include "commands/Shell.h"
#include "files/LocalFs.h"
#include "platform/CFormEffects.h"
#include "platform/CPath.h"
#include "platform/ColorSwatch.h"
#include "platform/CommonDialog.h"
#include "platform/CustomXmlPanel.h"
#include "platform/DialogParts.h"
#include "platform/WindowsHelpers.h"

#include <QCheckBox>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Passed by the three path buttons to convertAddress. addressForMode does not use it and asks the
// buttons themselves.
enum PathMode { FileRelative, RootRelative, Absolute };

// The page the user reaches with "Browse Web" when the address is not a web address yet.
const QString kBrowseStartPage = QStringLiteral("https://duckduckgo.com/");

using DialogParts::uiFont;

// Qt makes push buttons in a dialog auto-default, so one of these could take the Enter key from
// OK; switching that off prevents it.
QPushButton* smallButton(const QString& caption, const QString& tooltip, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setFont(uiFont(8.25));
    b->setToolTip(tooltip);
    b->setAutoDefault(false);
    return b;
}

bool hasPlainText(const QMimeData* mime)
{
    return mime->hasFormat(QStringLiteral("text/plain")) && !mime->text().isEmpty();
}

} // namespace

// Both pages are filled before the tabs are laid out, and the handlers are connected last, when
// the buttons and widgets they use exist.
frmLink::frmLink(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setFont(uiFont(9));
    setWindowTitle(CFormEffects().GetCaptionPrefix() + QStringLiteral("Link Properties"));

    tabLink = new QTabWidget(this);
    auto* linkPage = new QWidget;
    auto* advancedPage = new QWidget;
    customXml = new CustomXmlPanel;
    // Shortcuts to widgets inside the panel; the panel keeps them, so they are valid as long as it
    // is.
    txtCustom = customXml->txtCustom;
    lblValidXML = customXml->lblValidXML;
    buildLinkTab(linkPage);
    buildAdvancedTab(advancedPage);
    // The order fixes the tab numbers: 0 link, 1 advanced, 2 custom XML. tabChanged and the
    // callers that hide tab 2 depend on it.
    tabLink->addTab(linkPage, QStringLiteral("&Link"));
    tabLink->addTab(advancedPage, QStringLiteral("Ad&vanced"));
    tabLink->addTab(customXml, QStringLiteral("C&ustom Xml"));

    const DialogParts::OkCancel row = DialogParts::layOutTabsWithOkCancel(this, tabLink);
    cmdOk = row.ok;
    cmdCancel = row.cancel;

    // Lets the key press finish before the address box is rewritten; it fires once, 10 ms after
    // being started.
    timerAddressComplete = new QTimer(this);
    timerAddressComplete->setInterval(10);
    timerAddressComplete->setSingleShot(true);

    connect(cmdOk, &QPushButton::clicked, this, &frmLink::ok);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLink::reject);
    connect(timerAddressComplete, &QTimer::timeout, this, &frmLink::addressCompletionTimer);
    connect(tabLink, &QTabWidget::currentChanged, this, &frmLink::tabChanged);
    txtCustom->installEventFilter(this);

    DialogParts::fixedFrame(this, QSize(521, 409), false); // 7815 x 6135 twips
    // The same size in twips: 521 x 15 is 7815 and 409 x 15 is 6135. Both calls must change
    // together.
    CFormEffects().MakeFrameRounded(this, 7815, 6135);
}

void frmLink::buildLinkTab(QWidget* page)
{
    lblDescription = new QLabel(QStringLiteral("&Description:"), page);
    txtDescription = new QLineEdit(page);
    txtDescription->setObjectName(QStringLiteral("txtDescription"));
    lblDescription->setBuddy(txtDescription);
    txtDescription->setDragEnabled(true);
    txtDescription->installEventFilter(this);
    cmdUseFileName = smallButton(QStringLiteral("Use File/Folder Na&me"),
                                 QStringLiteral("Use file or folder name as description"), page);
    cmdUseFullLink = smallButton(QStringLiteral("Use Full Lin&k"),
                                 QStringLiteral("Use path and file name as description"), page);
    // The address is still empty, so there is nothing to derive a description from; the
    // textChanged handler below enables both.
    cmdUseFileName->setEnabled(false);
    cmdUseFullLink->setEnabled(false);

    lblColor = new QLabel(QStringLiteral("Color:"), page);
    picTextForeColor = new ColorSwatch(page);
    cmdTextForeColor = smallButton(QStringLiteral("&Palette..."), QString(), page);
    cmdTextForeColor->setFont(font());

    lblAddress = new QLabel(QStringLiteral("&Address:"), page);
    txtLink = new QLineEdit(page);
    txtLink->setObjectName(QStringLiteral("txtLink"));
    lblAddress->setBuddy(txtLink);
    txtLink->setDragEnabled(true);
    txtLink->installEventFilter(this);

    // Radio buttons exclude each other within one parent. The path choices have this box as parent
    // and open/run have the page, so the two groups do not disturb each other.
    FrameBrowse = new QGroupBox(QStringLiteral("Browse"), page);
    optFileRelativePath = new QRadioButton(QStringLiteral("File &Relative Path"), FrameBrowse);
    optRootRelativePath = new QRadioButton(QStringLiteral("Roo&t Relative Path"), FrameBrowse);
    optAbsolutePath = new QRadioButton(QStringLiteral("&Absolut Path"), FrameBrowse);
    optFileRelativePath->setChecked(true);
    cmdBrowseFiles = smallButton(QStringLiteral("Browse &Files..."), QString(), FrameBrowse);
    cmdBrowseFolders = smallButton(QStringLiteral("Browse F&olders..."), QString(), FrameBrowse);
    cmdBrowseWeb = smallButton(
        QStringLiteral("Browse &Web..."),
        QStringLiteral("Browse Web with IE. You can drag and drop WWW -address from IE to link address"),
        FrameBrowse);
    auto* frame = new QGridLayout(FrameBrowse);
    frame->addWidget(optFileRelativePath, 0, 0);
    frame->addWidget(optRootRelativePath, 1, 0);
    frame->addWidget(optAbsolutePath, 2, 0);
    frame->addWidget(cmdBrowseFiles, 0, 1);
    frame->addWidget(cmdBrowseFolders, 1, 1);
    frame->addWidget(cmdBrowseWeb, 2, 1);

    radOpen = new QRadioButton(QStringLiteral("&Open (WWW, File etc.)"), page);
    radRun = new QRadioButton(QStringLiteral("&Run Program"), page);
    chkDrawIcon = new QCheckBox(QStringLiteral("Draw &Icon"), page);
    chkDrawIcon->setFont(uiFont(8.25));
    cmdFonts = smallButton(QStringLiteral("&Font.."), QString(), page);

    auto* grid = new QGridLayout(page);
    grid->addWidget(lblDescription, 0, 0, 1, 3);
    grid->addWidget(txtDescription, 1, 0, 1, 3);
    grid->addWidget(cmdUseFileName, 2, 0);
    grid->addWidget(cmdUseFullLink, 2, 1);
    auto* colorRow = new QHBoxLayout;
    colorRow->addWidget(lblColor);
    colorRow->addWidget(picTextForeColor);
    colorRow->addWidget(cmdTextForeColor);
    grid->addLayout(colorRow, 2, 2);
    grid->addWidget(lblAddress, 3, 0, 1, 3);
    grid->addWidget(txtLink, 4, 0, 1, 3);
    grid->addWidget(FrameBrowse, 5, 0, 1, 3);
    grid->addWidget(radOpen, 6, 0);
    grid->addWidget(radRun, 6, 1);
    grid->addWidget(chkDrawIcon, 7, 0);
    grid->addWidget(cmdFonts, 7, 2);
    grid->setRowStretch(8, 1);

    // textChanged also fires for setText, so filling the address from code, browsing and dropping
    // enable the buttons just as typing does.
    connect(txtLink, &QLineEdit::textChanged, this, [this](const QString& address) {
        cmdUseFileName->setEnabled(!address.isEmpty());
        cmdUseFullLink->setEnabled(!address.isEmpty());
    });
    connect(cmdUseFileName, &QPushButton::clicked, this, &frmLink::proposeDescription);
    connect(cmdUseFullLink, &QPushButton::clicked, this, [this] {
        txtDescription->setText(txtLink->text());
        selectDescription();
    });
    // clicked comes from the user and not from setChecked, so selecting a mode in code converts
    // nothing. Clicking the mode already chosen converts the address again.
    connect(optFileRelativePath, &QRadioButton::clicked, this, [this] { convertAddress(FileRelative); });
    connect(optRootRelativePath, &QRadioButton::clicked, this, [this] { convertAddress(RootRelative); });
    connect(optAbsolutePath, &QRadioButton::clicked, this, [this] { convertAddress(Absolute); });
    connect(cmdBrowseFiles, &QPushButton::clicked, this, &frmLink::browseFiles);
    connect(cmdBrowseFolders, &QPushButton::clicked, this, &frmLink::browseFolders);
    connect(cmdBrowseWeb, &QPushButton::clicked, this, &frmLink::browseWeb);
    connect(cmdTextForeColor, &QPushButton::clicked, this, [this] { picTextForeColor->pickColor(this); });
    // The chosen font stays in cd until the caller reads it; no widget here shows it.
    connect(cmdFonts, &QPushButton::clicked, this, [this] { cd.choose(this); });
}

void frmLink::buildAdvancedTab(QWidget* page)
{
    Label2 = new QLabel(QStringLiteral("HTML & SVG Target frame:"), page);
    Label2->setFont(uiFont(8.25));
    const QStringList captions = {QStringLiteral("Use &Page Properties \"Default SVG Target frame\""),
                                  QStringLiteral("Use the &Same Frame"),
                                  QStringLiteral("Open &New HTML Web Browser"),
                                  QStringLiteral("&Custom Frame")};
    auto* grid = new QGridLayout(page);
    grid->addWidget(Label2, 0, 0, 1, 2);
    // The loop number is the value that targetFrameAction returns and records store, so the order
    // of the captions must not change.
    for (int i = 0; i < 4; ++i) {
        radTargetFrameAction[i] = new QRadioButton(captions[i], page);
        grid->addWidget(radTargetFrameAction[i], 1 + i, 0, 1, 2);
        // toggled fires for setChecked as well, so setTargetFrameAction also switches the frame
        // box. The handler uses txtTargetFrame, created after this loop, so no button may be
        // checked before then.
        connect(radTargetFrameAction[i], &QRadioButton::toggled, this,
                [this] { txtTargetFrame->setEnabled(radTargetFrameAction[3]->isChecked()); });
    }
    txtTargetFrame = new QLineEdit(page);
    txtTargetFrame->setFont(uiFont(8.25));
    txtTargetFrame->setEnabled(false);
    grid->addWidget(txtTargetFrame, 5, 0, 1, 2);

    Label4 = new QLabel(QStringLiteral("SVG example:"), page);
    Label4->setFont(uiFont(8.25));
    Text1 = new QLineEdit(
        QStringLiteral("<a xlink:href=\"http://www.example.com/\" target=\"Main HTML frame\">"), page);
    Text1->setReadOnly(true);
    Text1->setFrame(false);
    Text1->setFont(uiFont(8.25));
    Text1->setStyleSheet(QStringLiteral("background: palette(window)"));
    grid->addWidget(Label4, 6, 0);
    grid->addWidget(Text1, 6, 1);

    picGuid = new QLabel(QStringLiteral("Globally Unique Identifier (GUID):"), page);
    picGuid->setFont(uiFont(8.25));
    txtGuid = new QLineEdit(page);
    txtGuid->setReadOnly(true);
    txtGuid->setDragEnabled(true);
    // Hidden until a caller has an identifier to show.
    picGuid->hide();
    txtGuid->hide();
    grid->addWidget(picGuid, 7, 0, 1, 2);
    grid->addWidget(txtGuid, 8, 0, 1, 2);
    grid->setRowStretch(9, 1);
}

// Without a folder nothing can be relative to it, so only the absolute choice stays usable.
// CurrentPath is then left as it was.
void frmLink::setCurrentPath(const QString& currentPath)
{
    if (!currentPath.isEmpty()) {
        CurrentPath = currentPath;
        return;
    }
    optFileRelativePath->setEnabled(false);
    optRootRelativePath->setEnabled(false);
    optAbsolutePath->setChecked(true);
}

// Gives 0 to 3. Custom, 3, is also the answer when no button is checked, so the result is always a
// valid index.
int frmLink::targetFrameAction() const
{
    for (int i = 0; i < 3; ++i)
        if (radTargetFrameAction[i]->isChecked())
            return i;
    return 3;
}

// A value outside 0 to 3 selects the custom frame: both -1 and 7 become 3.
void frmLink::setTargetFrameAction(int action)
{
    radTargetFrameAction[action >= 0 && action <= 3 ? action : 3]->setChecked(true);
}

// Turns a browsed absolute path into the form the user has chosen. Only the file relative form is
// trimmed, and only if the caller asks for it.
QString frmLink::addressForMode(const QString& absolute, bool trimRelative) const
{
    if (optFileRelativePath->isChecked()) {
        const QString relative = CPath::GetRelativePath(CurrentPath, absolute);
        return trimRelative ? relative.trimmed() : relative;
    }
    if (optRootRelativePath->isChecked())
        return CPath::GetRootRelativePathToFile(CurrentPath, absolute);
    return absolute;
}

// Goes through the absolute form first, so switching from one relative mode to the other starts
// from the full path and not from an already shortened one.
void frmLink::convertAddress(int mode)
{
    // The caller's filling of the dialog converts nothing; neither does an empty address.
    const QString address = txtLink->text();
    if (!isVisible() || address.isEmpty())
        return;
    const QString absolute = CPath::GetAnyAbsolutePath(CurrentPath, address);
    // An address the page's folder cannot resolve stays as typed instead of being wiped out.
    if (absolute.isEmpty())
        return;
    // Absolute mode has no branch of its own and keeps this value.
    QString converted = absolute;
    if (mode == FileRelative)
        converted = CPath::GetRelativePath(CurrentPath, absolute);
    else if (mode == RootRelative)
        converted = CPath::GetRootRelativePathToFile(CurrentPath, absolute).trimmed();
    // A conversion that yields nothing leaves the typed address in place.
    if (!converted.isEmpty())
        txtLink->setText(converted);
}

// Meant to be called before the window is shown. The flag makes eventFilter hold back the first
// focus by Tab, so the caret stays behind the text; a focus for another reason ends it.
void frmLink::typeOnInDescription()
{
    txtDescription->end(false);
    txtDescription->setFocus();
    m_typingOn = true;
}

// Selecting everything lets the user's next key replace the proposal.
void frmLink::selectDescription()
{
    txtDescription->setFocus();
    txtDescription->selectAll();
}

void frmLink::proposeDescription()
{
    txtDescription->setText(CPath::UseFileNameOrUrlAsDescription(txtLink->text()));
    selectDescription();
}

void frmLink::browseFiles()
{
    CommonDialog::FileRequest request;
    request.title = QStringLiteral("Browse Files");
    request.filter = QStringLiteral(
        "All files (*.*) (*);;zenLattice(*.wvm) (*.wvm);;zenLattice 1.0 & 1.1 (*.one) (*.one);;"
        "Pictures (*.gif *.svg *.jpg *.bmp *.png *.tif *.eps *.pcx *.cpt *.cdr *.wmf *.emf *.wpg *.drw *.dxf "
        "*.dwg *.pcd *.pct *.cgm *.ico *.vsd *.vdx *.cf *.emz);;"
        "Office Documents and Text (*.doc *.ppt *.xls *.vsd *.rtf *.wpd *.txt);;"
        "Web (*.html *.htm *.asp *.aspx *.asmx *.css *.jsp *.jws *.php *.cgi)");
    // A web address cannot serve as the start folder of a file dialog, so it is passed over.
    if (!CurrentPath.isEmpty() && !CPath::IsUrl(CurrentPath))
        request.initialDir = LocalFs::nativePath(CurrentPath);
    request.parent = this;
    const std::optional<QString> file = CommonDialog::get().openFile(request);
    // Cancelling leaves both address and description as they were.
    if (!file || file->isEmpty())
        return;
    txtLink->setText(addressForMode(*file, true));
    // Only an empty description is filled, so the user's own words are not overwritten. A
    // description hidden by the caller gets no proposal either.
    if (txtDescription->text().isEmpty() && !txtDescription->isHidden())
        proposeDescription();
}

void frmLink::browseFolders()
{
    const QString path = GeneralFunctions::BrowseForFolder(this, QStringLiteral("Browse Folders"), QString());
    if (path.isEmpty())
        return;
    txtLink->setText(addressForMode(path, false));
    if (txtDescription->text().isEmpty() && !txtDescription->isHidden()) {
        // Windows writes special shell folders with "::" and no ordinary name, so such a path
        // becomes the description unchanged.
        if (path.contains(QLatin1String("::"))) {
            txtDescription->setText(path);
            selectDescription();
        } else {
            proposeDescription();
        }
    }
}

void frmLink::browseWeb()
{
    // The user finds the page in the browser and drags its address onto the address box. Only the
    // start page opens: the address box may hold anything a page from the web put there.
    Shell::get().openUrl(QUrl(kBrowseStartPage));
}

// Looks the completion up again from the text in the box now, not from what it held when the key
// was pressed.
void frmLink::addressCompletionTimer()
{
    timerAddressComplete->stop();
    completeAddressIn(txtLink);
}

// Takes Ctrl+Space alone; with Shift held as well it is not a match. The result is true even if
// nothing can be completed, so that the space is not typed into the address.
bool frmLink::completionKey(const QKeyEvent* key, const QLineEdit* box, QTimer* timer)
{
    if (key->key() != Qt::Key_Space || key->modifiers() != Qt::ControlModifier)
        return false;
    if (!AddressCompletion::complete(box->text()).isEmpty())
        timer->start();
    return true;
}

void frmLink::completeAddressIn(QLineEdit* box)
{
    const QString completed = AddressCompletion::complete(box->text());
    if (completed.isEmpty())
        return;
    box->setText(completed);
    box->setCursorPosition(completed.size());
}

void frmLink::applyWebPrefix()
{
    const QString address = txtLink->text();
    if (CPath::IsUrl(address) && address.startsWith(QLatin1String("www.")))
        txtLink->setText(QStringLiteral("http://") + address);
}

// The web prefix comes first, so that storableAddress sees the final address.
QString frmLink::addressOnOk(const QString& address)
{
    QString a = address;
    if (CPath::IsUrl(a) && a.startsWith(QLatin1String("www.")))
        a.prepend(QStringLiteral("http://"));
    // A colon in second place marks a drive path: "C:/docs/a.txt" becomes "C:\docs\a.txt". In a
    // prefixed web address the colon stands further on, so its slashes stay.
    if (a.size() >= 2 && a.at(1) == QLatin1Char(':'))
        a.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return storableAddress(a);
}

QString frmLink::storableAddress(const QString& address)
{
    // A character the page cannot hold would be lost on saving and the link would name another
    // file: a web address takes it percent-encoded, a path as the escapes of its bytes.
    if (!CPath::IsUrl(address))
        return LocalFs::storableName(address);
    QString out;
    for (qsizetype i = 0; i < address.size(); ++i) {
        const char16_t c = address[i].unicode();
        // Control characters other than tab and line breaks are encoded, as are U+FFFE and U+FFFF:
        // U+0001 becomes "%01", U+FFFE becomes "%EF%BF%BE". A percent sign passes unchanged, so an
        // address already encoded is not encoded twice. Surrogate pairs also pass whole.
        if ((c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFE || c == 0xFFFF)
            out += QString::fromLatin1(QString(address[i]).toUtf8().toPercentEncoding());
        else
            out += address[i];
    }
    return out;
}

// Returns false, with nothing accepted or changed, when the drop holds neither text nor an
// address. The path buttons are not consulted, so a dropped file keeps its full path.
bool frmLink::dropOnAddress(QDropEvent* event)
{
    const QMimeData* mime = event->mimeData();
    QString taken;
    // A file list also reads as text; only real text wins over it.
    if (hasPlainText(mime))
        taken = mime->text();
    else if (mime->hasUrls() && !mime->urls().isEmpty()) {
        // Of several dropped files only the first is used.
        const QUrl url = mime->urls().first();
        taken = url.isLocalFile() ? LocalFs::localFile(url) : url.toString();
    }
    if (taken.isEmpty())
        return false;
    event->acceptProposedAction();
    txtLink->setText(taken);
    if (!txtDescription->isHidden() && txtDescription->text().isEmpty())
        proposeDescription();
    return true;
}

// Returning true ends the event here; everything else goes on to the box by way of QDialog.
bool frmLink::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == txtLink) {
        if (type == QEvent::KeyPress) {
            if (completionKey(static_cast<QKeyEvent*>(event), txtLink, timerAddressComplete))
                return true;
        } else if (type == QEvent::FocusOut) {
            // Not ended here, because the line edit must still handle losing the focus itself.
            applyWebPrefix();
        } else if (type == QEvent::DragEnter || type == QEvent::DragMove) {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast fits both. Without an
            // accepted drag Qt would deliver no drop.
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (hasPlainText(drag->mimeData()) || drag->mimeData()->hasUrls()) {
                drag->acceptProposedAction();
                return true;
            }
        } else if (type == QEvent::Drop) {
            dropOnAddress(static_cast<QDropEvent*>(event));
            // Ended whether or not anything was taken; otherwise the line edit would insert the
            // dropped text at the caret in addition.
            return true;
        }
    } else if (watched == txtDescription) {
        if (type == QEvent::FocusIn && m_typingOn) {
            // Showing the window hands the box the keyboard as the Tab key does, which would
            // select all of it and let the next key replace the text: the activation that
            // follows gives the box its keyboard with the caret kept at the end.
            if (static_cast<QFocusEvent*>(event)->reason() == Qt::TabFocusReason)
                return true;
            // The box has its focus now, so from here on the Tab key selects the text as usual.
            m_typingOn = false;
        }
        // A drop replaces the whole description instead of being inserted into it; one without
        // text is swallowed.
        if (type == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            if (hasPlainText(drop->mimeData())) {
                drop->acceptProposedAction();
                txtDescription->setText(drop->mimeData()->text());
            }
            return true;
        }
    } else if (watched == txtCustom) {
        // Enter starts a new line in the fragment instead of pressing OK.
        if (type == QEvent::FocusIn)
            cmdOk->setDefault(false);
        else if (type == QEvent::FocusOut)
            cmdOk->setDefault(true);
    }
    return QDialog::eventFilter(watched, event);
}

// Puts the keyboard into the main field of the page just opened. On the advanced page that is the
// checked button, or the custom one if none is checked.
void frmLink::tabChanged(int index)
{
    if (index == 0)
        txtDescription->setFocus();
    else if (index == 1)
        radTargetFrameAction[targetFrameAction()]->setFocus();
    else if (index == 2)
        txtCustom->setFocus();
}

// The normalised address is written back first, so the folder test and the callers reading txtLink
// see the same text. The tag must be set before done() ends the modal run, because callers look at
// it right afterwards.
void frmLink::ok()
{
    txtLink->setText(addressOnOk(txtLink->text()));
    const QString address = txtLink->text();
    // A blank address is never a folder. Others are resolved against CurrentPath first, so a
    // relative address is tested where it really points.
    IsFolder = !address.trimmed().isEmpty() &&
               LocalFs::folderExists(CPath::GetAnyAbsolutePath(CurrentPath, address));
    cmdOkTag = QStringLiteral("OK");
    done(QDialog::Accepted);
}

// QDialog calls this for Escape too. The tag is cleared because the same window may be opened
// again: a Cancel the second time also withdraws the earlier OK, and nothing is applied.
void frmLink::reject()
{
    cmdOkTag.clear();
    done(QDialog::Rejected);
}
