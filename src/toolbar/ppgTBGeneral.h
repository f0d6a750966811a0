#pragma once

#include "toolbar/ToolbarPropertyPage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class qvtToolbar;

// The "General" property page: twenty control-level settings of the selected toolbars. It shows
// the first toolbar's settings and applies its fields to every selected toolbar.
class ppgTBGeneral : public ToolbarPropertyPage
{
    Q_OBJECT

public:
    explicit ppgTBGeneral(QWidget* parent = nullptr);

    void SelectionChanged() override;
    void ApplyChanges() override;

    QComboBox* cboAppearance = nullptr;
    QComboBox* cboBorderStyle = nullptr;
    QComboBox* cboCaption = nullptr;
    QComboBox* cboAlignment = nullptr;
    QComboBox* cboStyle = nullptr;
    QLineEdit* txtField = nullptr;
    QCheckBox* chkBorderTop = nullptr;
    QCheckBox* chkBorderLeft = nullptr;
    QCheckBox* chkBorderRight = nullptr;
    QCheckBox* chkBorderBottom = nullptr;
    QCheckBox* chkBold = nullptr;
    QCheckBox* chkShowSeparators = nullptr;
    QCheckBox* chkSolidChecked = nullptr;
    QCheckBox* chkAutoSize = nullptr;
    QCheckBox* chkDisabled = nullptr;
    QCheckBox* chkEnabled = nullptr;
    QCheckBox* chkDoubleTopBorder = nullptr;
    QCheckBox* chkDoubleBottomBorder = nullptr;
    QCheckBox* chkSounds = nullptr;
    QCheckBox* chkShowToolTips = nullptr;

private:
    QList<qvtToolbar*> toolbars() const;
};
