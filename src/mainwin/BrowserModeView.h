#pragma once

#include "platform/BusyPointer.h"

#include <QObject>
#include <QTimer>
#include <optional>

class PageRenderer;
struct MainWinState;
class CommandState;
class MainMenus;
class PageMediator;
class QAction;
class MainWinDocuments;
class PageLines;
class QWidget;
class Select;
class ToolBox;
class WindowOps;

// Browser mode (the read-only way of showing a page, for web pages always and for local pages on
// request), the View menu's switches for the toolbar strip, tool box and status bar, the window
// opacity, Stop, and the pointer restored after work was handed to the shell.
class BrowserModeView : public QObject
{
    Q_OBJECT
public:
    struct Parts
    {
        WindowOps& window;
        MainWinState& state;
        MainMenus& menus;
        // The open page's mode and address, and the options with their document.
        MainWinDocuments& documents;
        CommandState& commands;
        Select& select;
        PageLines& lines;
        ToolBox& toolBox;
        QWidget& drawPlane;
        QWidget& toolBoxPane;
        PageMediator& mediator;
        PageRenderer& renderer;
    };
    explicit BrowserModeView(const Parts& parts, QObject* parent = nullptr);

    void wire();

    void SetBrowserMode(bool bBrowserMode);
    // The items an editing session shows, which browser mode hides in part; then the caption.
    void SetEditingMenusVisible(bool bVisible);
    void mnuAlwaysBrowserMode_Click(bool checked);
    void mnuOpacityChoice_Click(int Index);
    void mnuStop_Click();
    // The arrow-and-hourglass pointer until the 500 ms timer puts the default back.
    void startNormalCursorTimer();
    QTimer& TimerNormalCursor() { return m_timerNormalCursor; }

    static constexpr int kOpacity[4] = {51, 102, 153, 204};

signals:
    // Browser mode changed; the pop-up menus' own items follow it (their owner switches them).
    void BrowserModeChanged(bool bBrowserMode);
    // Stop was asked for.
    void StopRequested();

private:
    static void show(std::initializer_list<QAction*> items, bool on);
    void saveOptions();

    Parts m_p;
    QTimer m_timerNormalCursor;
    std::optional<BusyPointer> m_busyPointer;
};
