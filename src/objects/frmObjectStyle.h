#pragma once

#include "FontValues.h"

#include "base/GeneralFunctions.h"

#include <QDialog>
#include <array>
#include <functional>

class ColorSwatch;
class CustomXmlPanel;
class frmLink;
class QButtonGroup;
class QCheckBox;
class QDateTime;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimer;
class QToolButton;
namespace ObjectLooks {
struct Look;
}

// "Object Properties": the shape, border, colours, alignment and font of one object, of several
// objects together or of the object default style; for one object also its text, address, GUID
// and custom XML; for the default style the size of new objects. It never touches the object
// store: the caller sets the mode, fills the controls, shows it and reads them back. OK and
// Cancel only hide it and leave "OK" or "CANCEL" in Tag.
class frmObjectStyle : public QDialog
{
    Q_OBJECT
public:
    // The shape pictures from top to bottom: rectangle, rounded rectangle, ellipse, text, link.
    static constexpr std::array<int, 5> kShapes = {0, 4, 2, 50, 6};

    explicit frmObjectStyle(QWidget* parent = nullptr);

    void setCurrentPath(const QString& currentPath) { CurrentPath = currentPath; }

    QString CurrentPath;
    // The factory size of new objects, in twips, for "Reset Size" and an emptied size box.
    int m_def_ObjectDefaultWidth = 0;
    int m_def_ObjectDefaultHeight = 0;
    // "D" while the default style is edited; "OK" or "CANCEL" once closed.
    QString Tag;
    // The font values and the mark that a preset has set bold.
    FontValues cd;
    QString cdTag;
    // The screen's twips per pixel, for the size boxes.
    double twipsPerPixelX = GeneralFunctions::kDocumentTwipsPerPixel;
    double twipsPerPixelY = GeneralFunctions::kDocumentTwipsPerPixel;
    // The link dialog prepared with the object's link settings, used as the address editor. Made
    // on first use: most windows never need it, and they open sooner without it.
    std::function<frmLink*()> linkWindow;

    // Shapes: the picture of a kind, its "True" mark and a click on it.
    QToolButton* picTool(int kind) const;
    bool shapeMarked(int kind) const;
    void markShape(int kind);
    void clickShape(int kind);
    int currentShape() const { return m_currentShape; }

    // The selected option of each group, -1 when none is selected.
    int textAlignment() const;
    void setTextAlignment(int alignment);
    int borderWidth() const;
    void setBorderWidth(int width);
    int borderStyle() const;
    void setBorderStyle(int style);

    // The object's text with CR LF line ends.
    QString lineText() const;
    void setLineText(const QString& text);

    void applyPreset(int n);
    void applyNote();
    void applyTile(int n);
    void applyColorPreview();
    void applyFontPreview();

    // The factory default of a size box, as its text.
    QString factoryWidthText() const;
    QString factoryHeightText() const;
    // The size box's text after its check; `factory` stands in for an empty or unreadable one.
    static QString checkedSize(const QString& text, const QString& factory);

    static QString timeStampText(const QDateTime& when);

    QTabWidget* tabObject;
    // "&Text and Color"
    QLabel* lblLineText;
    QPlainTextEdit* txtLineText;
    std::array<QRadioButton*, 3> radObjectTextAlignment;
    QLabel* lblTextColor;
    ColorSwatch* picTextForeColor;
    QPushButton* cmdTextForeColor;
    QLabel* lblBackColor;
    ColorSwatch* picTextBackColor;
    QPushButton* cmdTextBackColor;
    QLabel* lblLineColor;
    ColorSwatch* LineColor;
    QPushButton* cmdPaletteLineColor;
    QToolButton* picNote;
    QToolButton* Picture1;
    QCheckBox* chkPreviewColor;
    QCheckBox* chkPreviewFont;
    QPushButton* cmdTimeStamp;
    QPushButton* cmdFonts;
    // "&Shapes and Line"
    QLabel* lblDefault;
    QLabel* imgDefault;
    QWidget* picWidth;
    std::array<QRadioButton*, 6> radBorderWidth{}; // 1 to 5
    QWidget* picStyle;
    std::array<QRadioButton*, 6> radObjectBorderStyle; // 0 to 5
    // "Tile &Colors"; a checked tile is the one with the border.
    std::array<QToolButton*, 48> picTileColors;
    std::array<QToolButton*, 24> cmdStyle;
    // "Si&ze"
    QLineEdit* txtObjectDefaultWidth;
    QLineEdit* txtObjectDefaultHeight;
    QPushButton* cmdReset;
    QPushButton* cmdLineObject;
    // "Ad&vanced"
    QLineEdit* txtLink;
    QPushButton* cmdLinkProperties;
    QWidget* picGuid;
    QLineEdit* txtGuid;
    QPushButton* btnCreateGuid;
    // "C&ustom XML"
    CustomXmlPanel* customXml;
    QPlainTextEdit* txtCustom;
    QLabel* lblValidXML;

    QPushButton* cmdOk;
    QPushButton* cmdCancel;
    QTimer* timerAddressComplete;

    enum Tab { TabTextAndColor, TabShapes, TabTiles, TabSize, TabAdvanced, TabCustomXml };

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildTextTab();
    QWidget* buildShapesTab();
    QWidget* buildTilesTab();
    QWidget* buildSizeTab();
    QWidget* buildAdvancedTab();
    void applyLook(int preset, const ObjectLooks::Look& look);
    void showAllSwatches();
    void widthChosen(int width);
    void windowActivated();
    bool sizeKey(QLineEdit* box, class QKeyEvent* key);
    void checkSizeBox(QLineEdit* box);
    void insertTimeStamp();
    void editAddress();
    void addressCompletionTimer();
    bool optionReleased(QWidget* panel, const QPoint& pos);
    void tabShown(int index);
    void ok();

    QButtonGroup* m_alignment;
    QButtonGroup* m_width;
    QButtonGroup* m_style;
    std::array<QToolButton*, 5> m_tools{};
    std::array<bool, 5> m_toolTags{};
    int m_currentShape = 0;
};
