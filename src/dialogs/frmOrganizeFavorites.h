#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

// "Organize Favorites": the favourites' names in a list with their addresses beside it, moved up
// and down, deleted and edited. There is no Cancel: the caller always takes the list back from
// lstFavorites and AddressList (row i belongs to AddressList[i]).
class frmOrganizeFavorites : public QDialog
{
    Q_OBJECT
public:
    explicit frmOrganizeFavorites(QWidget* parent = nullptr);

    // Fills the list and the addresses; nothing is selected.
    void setFavorites(const QStringList& names, const QStringList& addresses);
    QStringList names() const;

    QStringList AddressList;

    QListWidget* lstFavorites;
    QPushButton* cmdUp;
    QPushButton* cmdDown;
    QPushButton* cmdDelete;
    QPushButton* cmdProperties;
    QPushButton* cmdClose;
    QLabel* lblAddress;
    QLabel* lblSelectedAddress;

    void UpdateButtons();

private:
    int selectedRow() const;
    void selectRow(int row);
    void moveSelected(int by);
    void deleteSelected();
    void showProperties();
};
