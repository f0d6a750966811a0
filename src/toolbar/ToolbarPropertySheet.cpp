/*
 * Hosts property pages in tabs and passes selection and apply requests on to them. A page's change
 * signal leads to updateApply, which derives the Apply button's state from the pages' flags.
 */
#include "ToolbarPropertySheet.h"

#include "toolbar/ToolbarPropertyPage.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

ToolbarPropertySheet::ToolbarPropertySheet(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Property Pages"));
    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    layout->addWidget(m_tabs);
    auto* box = new QDialogButtonBox(this);
    m_ok = box->addButton(QDialogButtonBox::Ok);
    m_cancel = box->addButton(QDialogButtonBox::Cancel);
    m_apply = box->addButton(QDialogButtonBox::Apply);
    m_ok->setText(QStringLiteral("OK"));
    m_cancel->setText(QStringLiteral("Cancel"));
    m_apply->setText(QStringLiteral("&Apply"));
    m_apply->setEnabled(false);
    layout->addWidget(box);
    // Changes are applied before the dialog closes, so applied is emitted ahead of accepted.
    connect(m_ok, &QPushButton::clicked, this, [this] {
        apply();
        accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_apply, &QPushButton::clicked, this, &ToolbarPropertySheet::apply);
}

void ToolbarPropertySheet::addPage(ToolbarPropertyPage* page)
{
    m_pages << page;
    // addTab makes the page a child of the tab widget, which deletes it with the dialog. The title
    // is read once, so it must be set beforehand.
    m_tabs->addTab(page, page->windowTitle());
    connect(page, &ToolbarPropertyPage::changedStateChanged, this, &ToolbarPropertySheet::updateApply);
    updateApply();
}

void ToolbarPropertySheet::setSelectedControls(const QList<QWidget*>& controls)
{
    for (ToolbarPropertyPage* page : m_pages) {
        // The list is assigned first so that SelectionChanged finds the new controls.
        page->SelectedControls = controls;
        page->SelectionChanged();
    }
    updateApply();
}

void ToolbarPropertySheet::apply()
{
    for (ToolbarPropertyPage* page : m_pages) {
        if (!page->Changed())
            continue;
        page->ApplyChanges();
        // Cleared after ApplyChanges, so a flag raised while applying is cleared as well.
        page->setChanged(false);
    }
    updateApply();
    // Emitted even when no page had changes.
    emit applied();
}

void ToolbarPropertySheet::updateApply()
{
    bool any = false;
    for (const ToolbarPropertyPage* page : m_pages)
        any = any || page->Changed();
    m_apply->setEnabled(any);
}
