#pragma once

#include <QDialog>

class ColorSwatch;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

// "Page properties": the page's description, default background or colour, and the frame the
// exported SVG opens its links in. The caller fills the controls, sets bDialogResultOK to 0,
// shows the dialog and reads the controls back when OK set it to -1.
class frmPageProperties : public QDialog
{
    Q_OBJECT
public:
    explicit frmPageProperties(QWidget* parent = nullptr);

    int bDialogResultOK = 0;

    // In browser mode the page only shows its properties: the caption says so and OK is off.
    void setBrowserMode(bool bBrowserMode);

    QTabWidget* tabPageProperties;
    // General
    QLabel* lblTitle;
    QLineEdit* txtTitle;
    QCheckBox* chkUseDefault;
    QLabel* lblBackgroundColor;
    ColorSwatch* picBackgroundColor;
    QPushButton* cmdBackgroundColor;
    // Advanced
    QLabel* Label2;
    QLineEdit* txtTargetFrame;

    QPushButton* cmdOk;
    QPushButton* cmdCancel;

private:
    void useDefaultClicked();
    void tabChanged(int index);
};
