/*
 * Runs a small modal dialog that returns an address typed by hand or picked as a file. ask builds
 * it on the stack, runs it and reads okTag to tell OK from every other way of closing. Ctrl+Space
 * goes from the event filter through a short timer to AddressBox::Complete, which replaces the
 * text and places the caret.
 */
#include "frmOpenWebLocation.h"

#include "AddressBox.h"

#include "base/GeneralFunctions.h"
#include "platform/CommonDialog.h"
#include "platform/DialogParts.h"
#include "platform/ModalRunner.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

frmOpenWebLocation::frmOpenWebLocation(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOpenWebLocation"));
    setWindowTitle(QStringLiteral("Open"));
    DialogParts::fixedFrame(this, QSize(GeneralFunctions::px(5700), GeneralFunctions::px(1845)), true);
    setFont(QFont(QStringLiteral("Comic Sans MS"), 9));

    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(32, 32));
    image->setGeometry(8, 8, 32, 32);
    auto* label1 = new QLabel(QStringLiteral("Type the Internet address of a Map page."), this);
    label1->setGeometry(52, 12, 320, 20);
    auto* label2 = new QLabel(QStringLiteral("Open:"), this);
    label2->setGeometry(8, 50, 44, 22);
    txtAddress = new QLineEdit(QStringLiteral("http://"), this);
    txtAddress->setObjectName(QStringLiteral("txtAddress"));
    txtAddress->setGeometry(52, 50, 320, 22);
    txtAddress->setCursorPosition(7);
    txtAddress->installEventFilter(this);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdBrowse = new QPushButton(QStringLiteral("Browse..."), this);
    cmdOK->setGeometry(132, 86, 76, 26);
    cmdCancel->setGeometry(214, 86, 76, 26);
    cmdBrowse->setGeometry(296, 86, 76, 26);

    // An empty address cannot be confirmed. The first text was set before this connection, but it
    // is not empty, so the button rightly starts enabled.
    connect(txtAddress, &QLineEdit::textChanged, this,
            [this](const QString& t) { cmdOK->setEnabled(!t.isEmpty()); });
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        // The tag is what ask looks at, so it is set before accept ends the dialog.
        okTag = QStringLiteral("OK");
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        okTag.clear();
        reject();
    });
    connect(cmdBrowse, &QPushButton::clicked, this, &frmOpenWebLocation::cmdBrowse_Click);
    // The timer lets the key event finish before the text is replaced; another Ctrl+Space within
    // the 10 ms starts the wait again.
    timerAddressComplete.setSingleShot(true);
    timerAddressComplete.setInterval(10);
    connect(&timerAddressComplete, &QTimer::timeout, this, [this] {
        timerAddressComplete.stop();
        // The completion is worked out afresh, since the text may have changed during the wait.
        // The caret is set last because setText moves it to the end.
        if (const auto c = AddressBox::Complete(txtAddress->text(), false)) {
            txtAddress->setText(c->text);
            txtAddress->setCursorPosition(c->caret);
        }
    });
}

std::optional<QString> frmOpenWebLocation::ask(QWidget* parent)
{
    frmOpenWebLocation dialog(parent);
    ModalRunner::run(dialog);
    // Closing the dialog with Esc or the window frame leaves the tag empty as well, so it counts
    // as cancelled.
    if (dialog.okTag.isEmpty())
        return std::nullopt;
    return dialog.txtAddress->text();
}

void frmOpenWebLocation::cmdBrowse_Click()
{
    CommonDialog::FileRequest request;
    request.filter = QStringLiteral("All files (*)");
    request.parent = this;
    const std::optional<QString> chosen = CommonDialog::get().openFile(request);
    // A cancelled file dialog leaves the typed address alone.
    if (chosen && !chosen->isEmpty())
        txtAddress->setText(*chosen);
}

bool frmOpenWebLocation::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtAddress && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The modifiers are tested as bits, so Ctrl+Shift+Space counts too.
        if (key->key() == Qt::Key_Space && (key->modifiers() & Qt::ControlModifier)) {
            if (AddressBox::Complete(txtAddress->text(), false))
                timerAddressComplete.start();
            // The key is swallowed even when nothing completes, so the line edit never handles it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
