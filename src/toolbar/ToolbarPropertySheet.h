#pragma once

#include <QDialog>
#include <QList>

class QPushButton;
class QTabWidget;
class ToolbarPropertyPage;

// The property-pages dialog of the toolbar designer: one tab per page, OK, Cancel and Apply.
// Apply is enabled while a page reports changes; it and OK apply every changed page.
class ToolbarPropertySheet : public QDialog
{
    Q_OBJECT

public:
    explicit ToolbarPropertySheet(QWidget* parent = nullptr);

    // Takes the page; its tab shows the page's window title.
    void addPage(ToolbarPropertyPage* page);
    QList<ToolbarPropertyPage*> pages() const { return m_pages; }
    // Hands the selection to every page.
    void setSelectedControls(const QList<QWidget*>& controls);

    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* applyButton() const { return m_apply; }

    void apply();

signals:
    // After the pages have applied their changes.
    void applied();

private:
    void updateApply();

    QTabWidget* m_tabs = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_apply = nullptr;
    QList<ToolbarPropertyPage*> m_pages;
};
