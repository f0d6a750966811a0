#pragma once

#include "base/Colors.h"
#include "toolbar/TbPicture.h"
#include "toolbar/ToolbarPropertyPage.h"

#include <QPointer>
#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class qvtToolbar;

// The "Buttons" property page: one button of the edited toolbar at a time, chosen with the index
// scroll bar; buttons are inserted, removed and moved here and their properties edited. Edits
// reach the toolbar when the host applies, when another button is shown while edits are pending,
// and before Insert (pending edits), Move Left, Move Right and Swap.
class ppgTBButtons : public ToolbarPropertyPage
{
    Q_OBJECT

public:
    explicit ppgTBButtons(QWidget* parent = nullptr);

    void SelectionChanged() override;
    void ApplyChanges() override;

    qvtToolbar* EditedToolbar() const { return m_toolbar; }
    int ShownIndex() const { return m_shownIndex; }
    // Switches every control tagged so on or off.
    void EnableControlsByTag(const QString& tag, bool enabled);

    // The button actions, as their buttons run them.
    void Insert();
    void Remove();
    void MoveLeft();
    void MoveRight();
    void Swap();
    void BrowsePicture(int which);
    void ClearPicture(int which);
    void BrowseMaskColor();

    ColorValue swatchColor() const { return m_maskColor; }
    const TbPicture& picture(int which) const { return m_pictures[static_cast<size_t>(which)]; }

    QLineEdit* txtField[7] = {};
    QScrollBar* hsbIDX = nullptr;
    QPushButton* btnAction[5] = {};
    QComboBox* cboStyle = nullptr;
    QCheckBox* chkEnabled = nullptr;
    QCheckBox* chkChecked = nullptr;
    QCheckBox* chkVisible = nullptr;
    QCheckBox* chkCaption = nullptr;
    QCheckBox* chkUseMask = nullptr;
    QLabel* shpCol = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QLabel* picImg[3] = {};
    QPushButton* btnBrowse[3] = {};
    QPushButton* btnClear[3] = {};

private:
    // One place left (-1) or right (1), refused at either end.
    void moveBy(int step);
    // The scroll bar moved: shows the button at its value.
    void ShowButton();
    // The scroll bar's value set by the page itself, then that button shown.
    void showPosition(int position);
    void setIndexMaximum(int maximum);
    void setSwatch(ColorValue colour);
    void setPicture(int which, const TbPicture& picture);

    QPointer<qvtToolbar> m_toolbar;
    int m_shownIndex = 0;
    ColorValue m_maskColor = 0xFF00FFu;
    std::array<TbPicture, 3> m_pictures;
};
