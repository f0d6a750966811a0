#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// "Favorite Properties": a favourite's name and address. A favourite without an address would
// end the favourites document for every reader, so OK stays off while the address is empty.
class frmFavoriteProperties : public QDialog
{
    Q_OBJECT
public:
    explicit frmFavoriteProperties(QWidget* parent = nullptr);

    QString cmdOkTag;
    QLabel* lblName;
    QLineEdit* txtName;
    QLabel* lblAddress;
    QLineEdit* txtAddress;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;
};
