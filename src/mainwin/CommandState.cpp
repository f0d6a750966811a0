#include "CommandState.h"

#include "MainMenus.h"
#include "MainWinState.h"

#include "toolbar/qvtToolbar.h"

#include <QAction>

CommandState::CommandState(MainWinState& state, MainMenus& menus) : m_state(state), m_menus(menus) {}

void CommandState::setDirectionPad(const std::array<qvtToolbar*, 4>& pad, QWidget* cover)
{
    m_pad = pad;
    m_padCover = cover;
}

void CommandState::enable(const QString& name, bool on)
{
    m_menus.setEnabled(name, on);
}

void CommandState::enableTagged(const QString& name, bool on)
{
    QAction* a = m_menus.item(name);
    if (!a)
        return;
    m_menus.setEnabled(name, on);
    MainMenus::setTag(a, on);
}

void CommandState::ResetUndoMenu()
{
    QAction* undo = m_menus.item(QStringLiteral("mnuUndo"));
    undo->setText(QStringLiteral("Can't Undo"));
    undo->setEnabled(false);
    MainMenus::setTag(undo, false);
}

void CommandState::setDirectionPadEnabled(bool enabled)
{
    m_padEnabled = enabled;
    for (qvtToolbar* tb : m_pad) {
        if (!tb)
            continue;
        for (int i = 1; i <= tb->ButtonCount(); ++i)
            if (tb->ButtonEnabled(i) != enabled)
                tb->setButtonEnabled(i, enabled);
    }
    if (m_padCover) {
        m_padCover->setVisible(!enabled);
        if (!enabled)
            m_padCover->raise();
    }
}

void CommandState::EnableMenus(int lSelection, int lUndoStatus, const QString& sUndoText)
{
    const bool ro = m_state.bReadOnly;
    switch (lSelection) {
    case -1: {
        QAction* undo = m_menus.item(QStringLiteral("mnuUndo"));
        undo->setText(sUndoText);
        m_state.UndoSource = 1;
        enableTagged(QStringLiteral("mnuUndo"), lUndoStatus != 0);
        return;
    }
    case 0:
        enableTagged(QStringLiteral("mnuProperties"), selectedLineCount && selectedLineCount() > 0);
        for (const char* n : {"mnuArrange", "mnuOrder", "mnuAlignMain"})
            enableTagged(QString::fromLatin1(n), false);
        for (const char* n :
             {"mnuMakeSameSizeMain", "mnuMakeSame", "mnuDelete", "mnuCut", "mnuCopy", "mnuSelectLines"})
            enable(QString::fromLatin1(n), false);
        break;
    case 1:
        enableTagged(QStringLiteral("mnuProperties"), true);
        enableTagged(QStringLiteral("mnuOrder"), true);
        enableTagged(QStringLiteral("mnuArrange"), false);
        enableTagged(QStringLiteral("mnuAlignMain"), false);
        for (const char* n : {"mnuDrawLines", "mnuMakeSameSizeMain", "mnuMakeSame"})
            enable(QString::fromLatin1(n), false);
        enable(QStringLiteral("mnuCopy"), true);
        enable(QStringLiteral("mnuSelectLines"), true);
        enable(QStringLiteral("mnuDelete"), !ro);
        enable(QStringLiteral("mnuCut"), !ro);
        break;
    case 2:
    case 3:
        enableTagged(QStringLiteral("mnuProperties"), lSelection == 2);
        enable(QStringLiteral("mnuMakeSame"), lSelection == 2);
        enableTagged(QStringLiteral("mnuOrder"), !ro);
        enableTagged(QStringLiteral("mnuArrange"), !ro);
        enableTagged(QStringLiteral("mnuAlignMain"), !ro);
        enable(QStringLiteral("mnuMakeSameSizeMain"), !ro);
        enable(QStringLiteral("mnuDelete"), !ro);
        enable(QStringLiteral("mnuCut"), !ro);
        enable(QStringLiteral("mnuCopy"), true);
        enable(QStringLiteral("mnuSelectLines"), true);
        break;
    default:
        return;
    }
    if (lSelection == 1)
        setDirectionPadEnabled(true);
    else if (!m_state.bCreatingByDrag)
        setDirectionPadEnabled(false);
}

void CommandState::UpdatePasteMenu(bool planeEnabled, bool clipboardHasData)
{
    if (!planeEnabled)
        return;
    enable(QStringLiteral("mnuPaste"), !m_state.bReadOnly && clipboardHasData);
}
