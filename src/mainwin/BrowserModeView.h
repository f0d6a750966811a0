#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

class frmMainWin;

// Browser mode (the read-only way of showing a page, for web pages always and for local pages on
// request), the View menu's switches for the toolbar strip, tool box and status bar, the window
// opacity, Stop, and the pointer restored after work was handed to the shell.
class BrowserModeView : public QObject
{
    Q_OBJECT
public:
    explicit BrowserModeView(frmMainWin& w);

    // The pop-up menus' own items that follow browser mode (their owner switches them).
    std::function<void(bool bBrowserMode)> setPopupItemsForBrowserMode;
    // Stop was asked for.
    std::function<void()> stop;

    void wire();

    void SetBrowserMode(bool bBrowserMode);
    void mnuAlwaysBrowserMode_Click(bool checked);
    void mnuOpacityChoice_Click(int Index);
    void mnuStop_Click();
    // The arrow-and-hourglass pointer until the 500 ms timer puts the default back.
    void startNormalCursorTimer();
    QTimer& TimerNormalCursor() { return m_timerNormalCursor; }

    static constexpr int kOpacity[4] = {51, 102, 153, 204};

private:
    void show(const char* name, bool on);
    void saveOptions();

    frmMainWin& m_w;
    QTimer m_timerNormalCursor;
    bool m_cursorSet = false;
};
