/*
 * Runs a list of names with a parallel string list, AddressList, holding the address of each row.
 * Item text and AddressList are the only state, and each edit changes both at once, so nothing is
 * left to commit when the dialog closes. The selection is the single input to the commands:
 * moving, deleting and editing ask selectedRow first and do nothing on -1. A changed selection
 * runs UpdateButtons, which sets the buttons and the address label. The edits call it again
 * themselves, because an edit can leave the selection as it was.
 */
#include "frmOrganizeFavorites.h"

#include "frmFavoriteProperties.h"

#include "platform/CFormEffects.h"
#include "platform/DialogParts.h"
#include "platform/ModalRunner.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

frmOrganizeFavorites::frmOrganizeFavorites(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOrganizeFavorites"));
    setWindowTitle(CFormEffects().GetCaptionPrefix() + QStringLiteral("Organize Favorites"));
    lstFavorites = new QListWidget(this);
    lstFavorites->setObjectName(QStringLiteral("lstFavorites"));
    lstFavorites->setFont(DialogParts::uiFont(8.25));
    lstFavorites->setSelectionMode(QAbstractItemView::SingleSelection);
    lstFavorites->setMinimumSize(401, 290); // 6015 x 4350 twips
    cmdUp = DialogParts::plainButton(QString(), this);
    cmdUp->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    cmdUp->setToolTip(QStringLiteral("Up"));
    cmdDown = DialogParts::plainButton(QString(), this);
    cmdDown->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    cmdDown->setToolTip(QStringLiteral("Down"));
    for (QPushButton* b : {cmdUp, cmdDown})
        b->setFixedSize(25, 25);
    cmdDelete = DialogParts::plainButton(QStringLiteral("&Delete"), this);
    cmdProperties = DialogParts::plainButton(QStringLiteral("&Properties..."), this);
    cmdClose = DialogParts::plainButton(QStringLiteral("C&lose"), this);
    lblAddress = new QLabel(QStringLiteral("Adress:"), this);
    lblSelectedAddress = new QLabel(this);
    lblSelectedAddress->setTextFormat(Qt::PlainText); // an address as stored, never markup
    lblSelectedAddress->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long address is cut at the dialog's edge; it never asks the fixed frame for room.
    lblSelectedAddress->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto* arrows = new QVBoxLayout;
    arrows->addWidget(cmdUp);
    arrows->addWidget(cmdDown);
    arrows->addStretch(1);
    auto* commands = new QVBoxLayout;
    commands->addWidget(cmdDelete);
    commands->addWidget(cmdProperties);
    commands->addSpacing(24);
    commands->addWidget(cmdClose);
    commands->addStretch(1);
    auto* grid = new QGridLayout(this);
    grid->addWidget(lstFavorites, 0, 0, 1, 2);
    grid->addLayout(arrows, 0, 2);
    grid->addLayout(commands, 0, 3);
    grid->addWidget(lblAddress, 1, 0);
    grid->addWidget(lblSelectedAddress, 1, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    // The hint is read after the grid is filled, so the fixed size takes in all the controls.
    DialogParts::fixedFrame(this, sizeHint(), false);

    connect(lstFavorites, &QListWidget::itemSelectionChanged, this, &frmOrganizeFavorites::UpdateButtons);
    connect(lstFavorites, &QListWidget::itemDoubleClicked, this, &frmOrganizeFavorites::showProperties);
    connect(cmdUp, &QPushButton::clicked, this, [this] { moveSelected(-1); });
    connect(cmdDown, &QPushButton::clicked, this, [this] { moveSelected(1); });
    connect(cmdDelete, &QPushButton::clicked, this, &frmOrganizeFavorites::deleteSelected);
    connect(cmdProperties, &QPushButton::clicked, this, &frmOrganizeFavorites::showProperties);
    // Edits are already in the list and AddressList, so closing by Esc undoes none of them either.
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    // The list is still empty here, so this starts the dialog with Up, Down, Delete and Properties
    // disabled.
    UpdateButtons();
}

void frmOrganizeFavorites::setFavorites(const QStringList& names, const QStringList& addresses)
{
    lstFavorites->clear();
    lstFavorites->addItems(names);
    // Must be set before a row is selected: the selection signal runs UpdateButtons, which reads
    // the address from here.
    AddressList = addresses;
    // The first one selected, so that the keys act on it at once.
    selectRow(names.isEmpty() ? -1 : 0);
    // Needed for an empty list too, where clearing the selection may emit no signal.
    UpdateButtons();
}

// Reads the item texts in row order, so moves, deletions and renames show up in the result; the
// matching addresses are taken from AddressList.
QStringList frmOrganizeFavorites::names() const
{
    QStringList out;
    for (int i = 0; i < lstFavorites->count(); ++i)
        out << lstFavorites->item(i)->text();
    return out;
}

// Goes by the selection and not by the current row, since a list widget can have a current row
// that isn't selected. Returns -1 when nothing is selected.
int frmOrganizeFavorites::selectedRow() const
{
    const QList<QListWidgetItem*> selected = lstFavorites->selectedItems();
    return selected.isEmpty() ? -1 : lstFavorites->row(selected.front());
}

void frmOrganizeFavorites::selectRow(int row)
{
    if (row < 0)
        lstFavorites->setCurrentRow(-1, QItemSelectionModel::Clear);
    else
        lstFavorites->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}

// Up is off on the first row and Down on the last: with 3 rows, row 0 allows only Down, row 2 only
// Up, and a single row neither.
void frmOrganizeFavorites::UpdateButtons()
{
    const int s = selectedRow();
    cmdDelete->setEnabled(s >= 0);
    cmdProperties->setEnabled(s >= 0);
    if (s < 0) {
        cmdUp->setEnabled(false);
        cmdDown->setEnabled(false);
        return; // the address label keeps its text
    }
    cmdUp->setEnabled(s > 0);
    cmdDown->setEnabled(s < lstFavorites->count() - 1);
    // value() gives an empty string when AddressList is shorter than the list, where operator[]
    // would be out of range.
    lblSelectedAddress->setText(AddressList.value(s));
}

// Exchanges the texts of two neighbouring rows instead of moving the items, then lets the
// selection follow the text. With by = -1 on row 2, rows 2 and 1 trade contents and row 1 becomes
// selected; on row 0 the target is -1 and nothing happens.
void frmOrganizeFavorites::moveSelected(int by)
{
    const int s = selectedRow();
    const int t = s + by;
    if (s < 0 || t < 0 || t >= lstFavorites->count())
        return;
    const QString text = lstFavorites->item(s)->text();
    lstFavorites->item(s)->setText(lstFavorites->item(t)->text());
    lstFavorites->item(t)->setText(text);
    // Swapped before selectRow, whose signal makes UpdateButtons show the address of row t.
    if (s < AddressList.size() && t < AddressList.size())
        AddressList.swapItemsAt(s, t);
    selectRow(t);
    UpdateButtons();
}

void frmOrganizeFavorites::deleteSelected()
{
    const int s = selectedRow();
    if (s < 0)
        return;
    if (s < AddressList.size())
        AddressList.removeAt(s);
    // takeItem hands the item to the caller, so it has to be deleted here.
    delete lstFavorites->takeItem(s);
    // The next favorite has moved up into row s. Deleting row 1 of 3 selects the former row 2;
    // deleting row 2 of 3 leaves 2 rows, so 2 < 2 fails and the selection is cleared.
    selectRow(s < lstFavorites->count() ? s : -1);
    UpdateButtons();
}

// Edits the selected row through a dialog that lives only for this call, so its fields are read
// back before it goes out of scope.
void frmOrganizeFavorites::showProperties()
{
    const int s = selectedRow();
    if (s < 0)
        return;
    frmFavoriteProperties dlg(this);
    dlg.txtName->setText(lstFavorites->item(s)->text());
    dlg.txtAddress->setText(AddressList.value(s));
    ModalRunner::run(dlg);
    // An empty address discards the whole edit, the new name included; an empty name is accepted.
    if (dlg.cmdOkTag == QLatin1String("OK") && !dlg.txtAddress->text().isEmpty()) {
        lstFavorites->item(s)->setText(dlg.txtName->text());
        if (s < AddressList.size())
            AddressList[s] = dlg.txtAddress->text();
    }
    // The selection hasn't changed, so no signal would refresh the address label after the edit.
    UpdateButtons();
}
