/*
 * Each show method suspends painting, opens a modal-style call at the main window's corner and
 * returns whether the user's choice was applied. Where the page can have changed, painting is
 * restored first and changed() then resets the Undo menu and renders. The order matters: rendering
 * belongs after restore(), not while painting is still suspended.
 */
#include "StyleWindows.h"

#include "CommandState.h"
#include "MainWinState.h"
#include "PageLines.h"
#include "PageRenderer.h"
#include "PaintSuspender.h"

#include "objects/Objects.h"
#include "selection/Select.h"

#include <QWidget>

QPoint StyleWindows::corner() const
{
    // The window position is in pixels, while the style windows are given twips.
    return m_p.window.pos() * MainWinState::TwipsPerPixel;
}

void StyleWindows::changed()
{
    m_p.commands.ResetUndoMenu();
    m_p.renderer.RenderPage();
}

bool StyleWindows::showObject(int index, const std::vector<ObjectRef>& list, bool customXml,
                              const QString& typed, bool reselect)
{
    PaintSuspender suspended(m_p.state);
    const QPoint at = corner();
    const bool applied =
        m_p.objects.ShowObjectStyleWindow(index, list, !m_p.state.mayEditPage(), at.x(), at.y(), typed,
                                          m_p.state.sCurrentDocument(), customXml, &m_p.window);
    // Done whether or not the window was applied, and before painting is restored. The object's
    // data is read afresh from its slot, so the selection is built from its present state, not
    // from the copy in list.
    if (reselect) {
        m_p.select.ClearSelectedObjects();
        ObjectRef now;
        m_p.objects.GetObjectData(index, now);
        m_p.select.SelectObject(false, now);
        m_p.select.SelectObjectEnd();
    }
    suspended.restore();
    if (applied)
        changed();
    return applied;
}

bool StyleWindows::showLines(bool customXml, const QString& typed)
{
    PaintSuspender suspended(m_p.state);
    const QPoint at = corner();
    const bool applied = m_p.lines.ShowLineStyleWindow(false, !m_p.state.mayEditPage(), at.x(), at.y(), typed,
                                                       customXml, &m_p.window);
    suspended.restore();
    if (applied)
        changed();
    return applied;
}

bool StyleWindows::showObjectDefaults(int index, bool customXml)
{
    // No changed() follows here: the result goes straight back, and the page and the Undo menu are
    // left alone.
    const PaintSuspender suspended(m_p.state);
    const QPoint at = corner();
    return m_p.objects.ShowObjectStyleWindow(index, {}, !m_p.state.mayEditPage(), at.x(), at.y(), QString(),
                                             m_p.state.sCurrentDocument(), customXml, &m_p.window);
}

bool StyleWindows::showLineDefaults(bool customXml)
{
    // Counted before the window opens. With no line selected, an applied default touches nothing
    // on the page, so the render and the Undo reset are skipped.
    const int selected = m_p.lines.GetNumberOfSelectedLines();
    PaintSuspender suspended(m_p.state);
    const QPoint at = corner();
    const bool applied = m_p.lines.ShowLineStyleWindow(true, !m_p.state.mayEditPage(), at.x(), at.y(),
                                                       QString(), customXml, &m_p.window);
    suspended.restore();
    if (applied && selected > 0)
        changed();
    return applied;
}
