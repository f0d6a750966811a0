#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <optional>

struct MainWinState;
class MapPageDocuments;
class QComboBox;
class qvtToolbar;

// The address box of the toolbar strip: shows the open page's address (the default home page by
// its name), completes a typed beginning of a web address with Ctrl+Space and opens what was
// typed with Enter or Go.
class BusySwitch;

class AddressBox : public QObject
{
    Q_OBJECT
public:
    // The open page is asked its save question before Enter leaves it.
    AddressBox(QComboBox* box, qvtToolbar* toolbar1, MainWinState& state, MapPageDocuments& page,
               BusySwitch& busy, QObject* parent = nullptr);

    // The display name of the default home page.
    static inline const QString kHomeName = QStringLiteral("zenLattice Home");

    struct Completion
    {
        QString text;
        int caret = 0;
    };
    // The completed address for a box text (trimmed, any case), or none. The "m" row (the home
    // page's name) is the address box's own; the web-location dialog leaves it out.
    static std::optional<Completion> Complete(const QString& text, bool withHomePage);
    // True when the address names the default home page file, in any letter case.
    static bool IsDefaultHomePage(const QString& sAddress, const QString& homePagePath);

    // The address a box text opens: the home page's name is the default home page, and a web
    // address typed from "www." gets its scheme.
    static QString addressOf(const QString& text);

    void ShowAddress(const QString& sAddress);
    // Enter in the box (also Go): false when the save question was cancelled and the key is left
    // to the box. An empty box opens nothing.
    bool KeyPressEnter();
    QTimer& timerAddressComplete() { return m_timerAddressComplete; }
    QString text() const;
    // The user changed the text since the program last put an address there.
    bool edited() const;

signals:
    // Enter or Go with the page's changes settled: the box's address, to open as a new step, and
    // whether the user edited it (else the program put it there).
    void OpenAddress(const QString& sAddress, bool bEdited);
    // The user entered the box (the page's selections are emptied).
    void UserEntered();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyCompletion();

    QComboBox* m_box;
    qvtToolbar* m_toolbar1;
    MainWinState& m_state;
    MapPageDocuments& m_page;
    BusySwitch& m_busy;
    QTimer m_timerAddressComplete;
};
