/*
 * Builds the editing parts of the window from one set of references, then connects them in a
 * separate step. The edit commands are made first, because the clipboard, the menus, the keyboard
 * map and the search filter each take a reference to them. wire() may run only once all of them
 * exist.
 */
#include "Editing.h"

#include "ClipboardCommands.h"
#include "ContextMenus.h"
#include "EditCommands.h"
#include "FindCommands.h"
#include "KeyboardMap.h"
#include "PageMediator.h"
#include "SearchFilter.h"
#include "WindowOps.h"

// Members are built in the order the class declares them, not the order written here. m_edit must
// stay declared before everything that dereferences it, and m_clipboard before m_menus, or a
// reference would be taken through an empty pointer.
Editing::Editing(const Parts& p)
    : m_mediator(p.mediator),
      m_edit(std::make_unique<EditCommands>(EditCommands::Parts{p.state, p.objects, p.flow, p.lines, p.select,
                                                                p.commands, p.menus, p.plane, p.documents,
                                                                p.mediator, p.window, p.renderer})),
      m_clipboard(std::make_unique<ClipboardCommands>(
          ClipboardCommands::Parts{p.state, p.objects, p.flow, p.select, p.commands, p.menus, p.plane, p.view,
                                   p.renderer, p.mediator, *m_edit, p.window})),
      m_find(std::make_unique<FindCommands>(
          FindCommands::Parts{p.objects, p.flow, p.select, p.menus, p.window.widget()})),
      m_menus(new ContextMenus(ContextMenus::Parts{p.state, p.objects, p.flow, p.select, p.menus, p.plane,
                                                   *m_edit, *m_clipboard, p.mediator, p.styleWindows,
                                                   p.window, p.renderer})),
      m_keyboard(new KeyboardMap(KeyboardMap::Parts{
          p.state, p.objects, p.flow, p.select, p.toolBox, p.menus, p.view, p.toolbar, p.directionPad,
          p.mediator, *m_edit, p.navigation, p.startup, p.styleWindows, p.window.widget()})),
      m_filter(new SearchFilter(
          SearchFilter::Parts{p.state, p.select, *m_edit, p.address, p.window.widget(), p.busy}))
{
}

// Defined here because unique_ptr needs the complete classes to delete them.
Editing::~Editing() = default;

void Editing::wire()
{
    m_edit->wire();
    m_clipboard->wire();
    m_find->wire();
    m_menus->wire();
    m_filter->wire();
}
