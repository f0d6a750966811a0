#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// "Add Favorite": the name under which the open page goes into the favourites. OK and Cancel hide
// the dialog; cmdOkTag is "OK" after OK and empty otherwise.
class frmAddFavorites : public QDialog
{
    Q_OBJECT
public:
    explicit frmAddFavorites(QWidget* parent = nullptr);

    QString cmdOkTag;
    QLabel* lblInfo;
    QLabel* lblName;
    QLineEdit* txtName;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;
};
