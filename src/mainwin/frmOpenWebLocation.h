#pragma once

#include <QDialog>
#include <QTimer>
#include <optional>

class QLineEdit;
class QPushButton;

// File > Open Web Location: one line for an address, with the web completion of Ctrl+Space and a
// Browse... button for a local file.
class frmOpenWebLocation : public QDialog
{
    Q_OBJECT
public:
    explicit frmOpenWebLocation(QWidget* parent = nullptr);

    // Shows the dialog modally; the address when the user chose OK.
    static std::optional<QString> ask(QWidget* parent);

    QLineEdit* txtAddress = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QTimer timerAddressComplete;
    // "OK" after OK, else empty.
    QString okTag;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmdBrowse_Click();
};
