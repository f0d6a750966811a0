#include "Editing.h"

#include "ClipboardCommands.h"
#include "ContextMenus.h"
#include "EditCommands.h"
#include "FindCommands.h"
#include "KeyboardMap.h"
#include "PageMediator.h"
#include "SearchFilter.h"
#include "frmMainWin.h"

Editing::Editing(frmMainWin& w)
    : m_w(w), m_edit(std::make_unique<EditCommands>(w)), m_clipboard(std::make_unique<ClipboardCommands>(w)),
      m_find(std::make_unique<FindCommands>(w)), m_menus(new ContextMenus(w)), m_keyboard(new KeyboardMap(w)),
      m_filter(new SearchFilter(w))
{
}

Editing::~Editing() = default;

void Editing::wire()
{
    m_edit->wire();
    m_clipboard->wire();
    m_find->wire();
    m_menus->wire();
    m_filter->wire();
}
