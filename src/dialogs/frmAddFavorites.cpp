/*
 * Lays out a small dialog with one name field and records in cmdOkTag how it was left. The caller
 * reads the tag and the text of txtName afterwards; the name is not checked here, so it may be
 * empty.
 */
#include "frmAddFavorites.h"

#include "platform/CFormEffects.h"
#include "platform/DialogParts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmAddFavorites::frmAddFavorites(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAddFavorites"));
    setWindowTitle(CFormEffects().GetCaptionPrefix() + QStringLiteral("Add Favorite"));
    lblInfo = new QLabel(QStringLiteral("Program will add this page to your Favorites list."), this);
    lblName = new QLabel(QStringLiteral("Name:"), this);
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setMinimumWidth(273); // 4095 twips
    cmdOk = new QPushButton(QStringLiteral("&OK"), this);
    cmdOk->setDefault(true);
    cmdCancel = DialogParts::plainButton(QStringLiteral("Cancel"), this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblInfo, 0, 1);
    grid->addWidget(lblName, 1, 0);
    grid->addWidget(txtName, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 2, 1);
    // Comes after the layout is filled, because sizeHint() is worked out from the widgets in it.
    DialogParts::fixedFrame(this, sizeHint(), true);

    // The tag is set before accept(), which emits the dialog's signals, so their handlers already
    // see "OK".
    connect(cmdOk, &QPushButton::clicked, this, [this] {
        cmdOkTag = QStringLiteral("OK");
        accept();
    });
    // Cancel, Esc and the close box all leave the tag empty.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Also wipes an "OK" left from an earlier use of the same dialog.
    connect(this, &QDialog::rejected, this, [this] { cmdOkTag.clear(); });
}
