/*
 * Lays out a dialog for editing a name and an address, and ties the OK button to the address
 * field. The caller fills the fields, shows the dialog and reads them back when cmdOkTag is "OK".
 */
#include "frmFavoriteProperties.h"

#include "platform/CFormEffects.h"
#include "platform/DialogParts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmFavoriteProperties::frmFavoriteProperties(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFavoriteProperties"));
    setFont(DialogParts::uiFont(9));
    setWindowTitle(CFormEffects().GetCaptionPrefix() + QStringLiteral("Favorite Properties"));
    lblName = new QLabel(QStringLiteral("Name:"), this);
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    lblAddress = new QLabel(QStringLiteral("Address:"), this);
    txtAddress = new QLineEdit(this);
    txtAddress->setObjectName(QStringLiteral("txtAddress"));
    txtName->setMinimumWidth(385); // 5775 twips
    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdOk->setDefault(true);
    cmdCancel = DialogParts::plainButton(QStringLiteral("Cancel"), this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblName, 0, 0);
    grid->addWidget(txtName, 0, 1);
    grid->addWidget(lblAddress, 1, 0);
    grid->addWidget(txtAddress, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 2, 1);
    DialogParts::fixedFrame(this, sizeHint(), true);

    // Connected before the caller can fill the field, so setting an address from code enables OK
    // just as typing does. While OK is off, Enter does nothing either, as a disabled default
    // button is not clicked.
    connect(txtAddress, &QLineEdit::textChanged, this,
            [this](const QString& address) { cmdOk->setEnabled(!address.isEmpty()); });
    // The field starts empty and has sent no change yet, so the first state is set by hand.
    cmdOk->setEnabled(false);
    connect(cmdOk, &QPushButton::clicked, this, [this] {
        cmdOkTag = QStringLiteral("OK");
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Listens to the signal rather than to the Cancel button, so Esc clears the tag too.
    connect(this, &QDialog::rejected, this, [this] { cmdOkTag.clear(); });
}
