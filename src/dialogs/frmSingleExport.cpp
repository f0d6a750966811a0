/*
 * Lets the user choose whether an SVG export goes to a named file or to the clipboard. The
 * constructor lays out a fixed-size dialog and connects its signals; both an edit of the name and
 * a change of target decide whether Export can be pressed. Nothing is exported here: the dialog
 * only keeps the name, the target and a tag, to be read once it has closed.
 */
#include "frmSingleExport.h"

#include "base/GeneralFunctions.h"
#include "platform/CommonDialog.h"
#include "platform/frmCDlg.h"
#include "render/DialogFrame.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

namespace {
constexpr int Tpp = int(GeneralFunctions::kDocumentTwipsPerPixel);

// Takes twips and divides them down to whole pixels, dropping any remainder. Returning the widget
// lets creation, placement and assignment stand in one expression.
template <class W> W* placed(W* w, int left, int top, int width, int height)
{
    w->setGeometry(left / Tpp, top / Tpp, width / Tpp, height / Tpp);
    return w;
}
} // namespace

frmSingleExport::frmSingleExport(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSingleExport"));
    setWindowTitle(QStringLiteral("Export for Web Browser"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(6390 / Tpp, 2955 / Tpp);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));

    lblFileName = placed(new QLabel(QStringLiteral("&Filename:"), this), 135, 270, 975, 255);
    txtFileName = placed(new QLineEdit(this), 960, 240, 3855, 375);
    txtFileName->setObjectName(QStringLiteral("txtFileName"));
    lblFileName->setBuddy(txtFileName);
    cmdBrowse = placed(new QPushButton(QStringLiteral("&Browse..."), this), 4920, 240, 1215, 375);
    // A push button in a dialog is auto-default unless told otherwise and would take Enter while
    // it has the focus; this leaves Enter to Export.
    cmdBrowse->setAutoDefault(false);
    auto* frame = placed(new QGroupBox(QStringLiteral("Target"), this), 960, 840, 2895, 1335);
    FrameTarget = frame;
    // Radio buttons exclude each other only among children of one parent, so both options must
    // stay in this widget.
    auto* picTarget = placed(new QWidget(frame), 360, 360, 2175, 855);
    optTarget[0] = placed(new QRadioButton(QStringLiteral("F&ile"), picTarget), 0, 0, 1455, 375);
    optTarget[1] = placed(new QRadioButton(QStringLiteral("&Clipboard"), picTarget), 0, 360, 1575, 375);
    optTarget[0]->setChecked(true);
    cmdExport = placed(new QPushButton(QStringLiteral("&Export"), this), 3600, 2400, 1215, 375);
    cmdExport->setDefault(true);
    cmdExport->setEnabled(false);
    cmdClose = placed(new QPushButton(QStringLiteral("Cancel"), this), 4920, 2400, 1215, 375);
    cmdClose->setAutoDefault(false);

    connect(txtFileName, &QLineEdit::textChanged, this,
            [this](const QString& text) { cmdExport->setEnabled(!text.isEmpty()); });
    connect(cmdBrowse, &QPushButton::clicked, this, [this] { cmdBrowse_Click(); });
    for (int i = 0; i < 2; ++i)
        connect(optTarget[i], &QRadioButton::clicked, this, [this, i] { optTarget_Click(i); });
    connect(cmdExport, &QPushButton::clicked, this, [this] {
        m_exportTag = QStringLiteral("Save");
        accept();
    });
    connect(cmdClose, &QPushButton::clicked, this, [this] {
        m_exportTag.clear();
        reject();
    });
}

QString frmSingleExport::fileName() const
{
    return txtFileName->text();
}

void frmSingleExport::setFileName(const QString& name)
{
    txtFileName->setText(name);
}

int frmSingleExport::target() const
{
    return optTarget[0]->isChecked() ? 0 : 1;
}

void frmSingleExport::optTarget_Click(int index)
{
    // Needed when the method is called from code rather than by a click. setChecked does not emit
    // clicked, so the connection does not lead back here.
    optTarget[index]->setChecked(true);
    const bool file = index == 0;
    if (file) {
        if (txtFileName->text().isEmpty())
            cmdExport->setEnabled(false);
    } else {
        cmdExport->setEnabled(true);
    }
    lblFileName->setEnabled(file);
    txtFileName->setEnabled(file);
    cmdBrowse->setEnabled(file);
}

void frmSingleExport::cmdBrowse_Click()
{
    // Must live until saveFile returns, because the request's parent widget comes from it.
    frmCDlg host;
    host.CenterWindow(this);
    CommonDialog::FileRequest request;
    request.fileName = txtFileName->text();
    request.filter = QStringLiteral("Scalable Vector Graphics (*.svg)");
    request.parent = host.dialogParent();
    // With no file chosen the old name stays; a new one passes through textChanged, which updates
    // Export.
    if (const std::optional<QString> chosen = host.commonDialog().saveFile(request))
        txtFileName->setText(*chosen);
}

void frmSingleExport::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    // The size goes back from pixels to twips, the unit the layout numbers above are in.
    GeneralFunctions::PaintDialogFrame(&painter, width() * Tpp, height() * Tpp);
}
