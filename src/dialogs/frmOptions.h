#pragma once

#include <QDialog>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

// "Options": the home page, the grid, the printable-area lines and sounds on the General tab, the
// security warning, GUIDs and custom XML on the Advanced tab. The caller fills the controls, shows
// the dialog and, when cmdOkTag is "OK", reads them back; the dialog only edits its controls.
class frmOptions : public QDialog
{
    Q_OBJECT
public:
    explicit frmOptions(QWidget* parent = nullptr);

    // The two encoding texts of exported SVG, quotes included.
    static QString utf16EncodingText();
    static QString utf8EncodingText();
    // A grid in twips as the boxes show it: pixels as decimal text with up to 15 digits.
    static QString gridToText(int twips, double twipsPerPixel);
    // A grid box's text back in twips, rounded halves to even. Whatever the box holds, the grid
    // stays between 1 and 25 pixels: the selection control divides by it.
    static int gridFromText(const QString& text, double twipsPerPixel);

    // What "Use Current" and "Use Default" take: the address box's text and the default home page.
    QString LinkAddressText;
    QString DefaultHomePage;
    // The address box's address came from a page that is not trusted.
    bool LinkAddressUntrusted = false;
    // A home page address that is not trusted: the stored home page when it is not, or what "Use
    // Current" took from such a page. Any other address in the box is the user's own.
    QString UntrustedHomePage;
    // The home-page box holds the address that is not trusted.
    bool homePageUntrusted() const;
    // "OK" after OK, empty after Cancel.
    QString cmdOkTag;

    QTabWidget* tabOptions;
    // General
    QLabel* Label4;
    QLabel* Label3;
    QLineEdit* txtLinkAddress;
    QPushButton* cmdUseCurrent;
    QPushButton* cmdUseDefault;
    QPushButton* cmdUseBlank;
    QLabel* lblGridX;
    QLineEdit* txtGridX;
    QLabel* lblGridXPixels;
    QCheckBox* chkUseGrid;
    QLabel* lblGridY;
    QLineEdit* txtGridY;
    QLabel* lblGridYPixels;
    QCheckBox* chkShowPrintableArea;
    QCheckBox* chkPlaySounds;
    // Advanced
    QCheckBox* chkSecurityWarningRun;
    QCheckBox* chkGenerateGuids;
    QCheckBox* chkEnableCustomXML;
    // Never seen by the user: they carry the encoding, UseInternetExplorer and BrowserPath through.
    QWidget* hiddenControls;
    QLabel* Label5;
    std::array<QRadioButton*, 2> optXmlEncoding;
    QCheckBox* chkInternetExplorer;
    QLabel* lblOther;
    QLineEdit* txtBrowser;
    QPushButton* cmdChooseBrowser;

    QPushButton* cmdOk;
    QPushButton* cmdCancel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildGeneralTab(QWidget* page);
    void buildAdvancedTab(QWidget* page);
    void useCurrent();
    void chooseBrowser();
    void internetExplorerClicked();
    void tabChanged(int index);
    // The key filter of a grid box: true when the key is refused.
    static bool refusesGridKey(const QLineEdit* box, const QKeyEvent* key);
    static void validateGrid(QLineEdit* box);
    void ok();
};
