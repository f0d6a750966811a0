#pragma once

#include <QDialog>
#include <array>

class ColorSwatch;
class CustomXmlPanel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

// "Line Properties": a line's text and its position, the text's colours and frame, the line's
// colour, width, dash style and arrow heads, its GUID and custom XML. It knows no line: the line
// style window fills the controls, shows it and reads them back after OK. OK leaves -1 in
// bDialogResultOK and hides the dialog; Cancel leaves 0.
class frmLineStyle : public QDialog
{
    Q_OBJECT
public:
    enum Tab { TabTextAndColor, TabLine, TabAdvanced, TabCustomXml };

    explicit frmLineStyle(QWidget* parent = nullptr);

    int bDialogResultOK = 0;

    // The selected option of each group, -1 when none is.
    int textPosition() const;
    void setTextPosition(int position);
    int borderWidth() const;
    void setBorderWidth(int width);
    int borderStyle() const;
    void setBorderStyle(int style);
    int arrowSource() const;
    void setArrowSource(int arrow);
    int arrowDestination() const;
    void setArrowDestination(int arrow);

    // The line's text with CR LF line ends.
    QString lineText() const;
    void setLineText(const QString& text);

    void applyPreview();

    QTabWidget* tabLine;
    // "&Text and Color"
    std::array<QRadioButton*, 4> chkLineTextPosition;
    QLabel* lblTextColor;
    ColorSwatch* picTextForeColor;
    QPushButton* cmdTextForeColor;
    QLabel* lblBackColor;
    ColorSwatch* picTextBackColor;
    QPushButton* cmdTextBackColor;
    QLabel* Label3;
    ColorSwatch* LineColor;
    QPushButton* cmdPaletteLineColor;
    QLabel* lblLineText;
    QPlainTextEdit* txtLineText;
    QCheckBox* chkPreviewColor;
    // "&Line"
    QWidget* picSrc;
    std::array<QRadioButton*, 3> chkArrowSource;
    QWidget* picDst;
    std::array<QRadioButton*, 3> chkArrowDestination;
    QWidget* picWidth;
    std::array<QRadioButton*, 6> radBorderWidth{}; // 1 to 5
    QWidget* picStyle;
    std::array<QRadioButton*, 6> radBorderStyle; // 0 to 5
    QCheckBox* chkTransparent;
    // "Ad&vanced"
    QWidget* picGuid;
    QLineEdit* txtGuid;
    // "C&ustom Xml"
    CustomXmlPanel* customXml;
    QPlainTextEdit* txtCustom;
    QLabel* lblValidXML;

    QPushButton* cmdOk;
    QPushButton* cmdCancel;

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildTextTab();
    QWidget* buildLineTab();
    QWidget* buildAdvancedTab();
    void widthChosen(int width);
    void textPositionChosen(int position);
    void sampleReleased(QWidget* panel, int y);
    void tabChanged(int index);
    void ok();
};
