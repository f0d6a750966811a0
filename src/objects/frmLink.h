#pragma once

#include "FontValues.h"

#include <QDialog>
#include <array>

class ColorSwatch;
class CustomXmlPanel;
class QCheckBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimer;

// "Link Properties": the address, description, open or run, icon, font and colour of a link
// object, its target frame and custom XML. It also edits the link defaults and serves the object
// dialog as an address editor. It never touches the object store: the caller fills the controls,
// shows the dialog and reads them back; OK and Cancel only hide it.
class frmLink : public QDialog
{
    Q_OBJECT
public:
    explicit frmLink(QWidget* parent = nullptr);

    // The folder relative addresses are relative to. An empty one leaves only absolute addresses.
    void setCurrentPath(const QString& currentPath);

    QString CurrentPath;
    bool IsFolder = false;
    // "OK" after OK, empty after Cancel.
    QString cmdOkTag;
    // The link's font, filled and read by the caller.
    FontValues cd;

    // Opened by a typed key: the description has the keyboard with the caret at its end, so that
    // the keys after it go on there.
    void typeOnInDescription();

    // The address box's text after the steps of OK: a "www." web address gets "http://", a
    // drive path gets backslashes, and characters a page cannot hold are made storable.
    static QString addressOnOk(const QString& address);
    // The address as a page can hold it, naming the same file or web page.
    static QString storableAddress(const QString& address);

    QTabWidget* tabLink;
    // "&Link"
    QLabel* lblDescription;
    QLineEdit* txtDescription;
    QPushButton* cmdUseFileName;
    QPushButton* cmdUseFullLink;
    QLabel* lblColor;
    ColorSwatch* picTextForeColor;
    QPushButton* cmdTextForeColor;
    QLabel* lblAddress;
    QLineEdit* txtLink;
    QGroupBox* FrameBrowse;
    QRadioButton* optFileRelativePath;
    QRadioButton* optRootRelativePath;
    QRadioButton* optAbsolutePath;
    QPushButton* cmdBrowseFiles;
    QPushButton* cmdBrowseFolders;
    QPushButton* cmdBrowseWeb;
    QRadioButton* radOpen;
    QRadioButton* radRun;
    QCheckBox* chkDrawIcon;
    QPushButton* cmdFonts;
    // "Ad&vanced"
    QLabel* Label2;
    std::array<QRadioButton*, 4> radTargetFrameAction;
    QLineEdit* txtTargetFrame;
    QLabel* Label4;
    QLineEdit* Text1;
    QWidget* picGuid;
    QLineEdit* txtGuid;
    // "C&ustom Xml"
    CustomXmlPanel* customXml;
    QPlainTextEdit* txtCustom;
    QLabel* lblValidXML;

    QPushButton* cmdOk;
    QPushButton* cmdCancel;
    QTimer* timerAddressComplete;

    // Ctrl+Space in an address box: true when it was that key, which the box then does not get;
    // the timer starts when the address has a completion.
    static bool completionKey(const QKeyEvent* key, const QLineEdit* box, QTimer* timer);
    // Ctrl+Space's completion of the address in a box, the cursor after it; nothing without one.
    static void completeAddressIn(QLineEdit* box);

    // The selected target action: 0, 1 or 2, else 3.
    int targetFrameAction() const;
    void setTargetFrameAction(int action);

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLinkTab(QWidget* page);
    void buildAdvancedTab(QWidget* page);
    void convertAddress(int mode);
    QString addressForMode(const QString& absolute, bool trimRelative) const;
    void proposeDescription();
    void selectDescription();
    void browseFiles();
    void browseFolders();
    void browseWeb();
    void addressCompletionTimer();
    void applyWebPrefix();
    bool dropOnAddress(class QDropEvent* event);
    void tabChanged(int index);
    void ok();

    bool m_typingOn = false;
};
