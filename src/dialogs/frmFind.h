#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

// The Find window: the text to find and where to look. Both buttons hide it rather than close it,
// so the text and the boxes keep their values for the next Find and for Find Next. The result is
// the tag of Find Next: "OK" when it was chosen, empty when the window was cancelled.
class frmFind : public QDialog
{
    Q_OBJECT
public:
    explicit frmFind(QWidget* parent = nullptr);

    QLineEdit* txtFindWhat;
    QPushButton* cmdFindNext;
    QPushButton* btnCancel;
    QCheckBox* chkSearchForText;
    QCheckBox* chkSearchForLines;
    QCheckBox* chkForAddress;
    QCheckBox* chkCustomXml;
    QCheckBox* chkMatchCase;

    QString tag() const { return m_tag; }
    // Closed by its title bar's close box: the window is gone for good, and that was a cancel.
    bool closedForGood() const { return m_closedForGood; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void finish(const QString& tag);

    QString m_tag;
    bool m_closedForGood = false;
};
