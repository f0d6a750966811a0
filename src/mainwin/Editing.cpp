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
    : m_w(w), m_edit(std::make_unique<EditCommands>(EditCommands::Parts{
                  w.state(), w.ObjectStorage(), w.Flow1(), w.lines(), *w.SelectStorage(), w.commands(),
                  w.menus(), *w.drawPlane(), w.documents(), w.mediator(), w})),
      m_clipboard(std::make_unique<ClipboardCommands>(ClipboardCommands::Parts{
          w.state(), w.ObjectStorage(), w.Flow1(), *w.SelectStorage(), w.commands(), w.menus(),
          *w.drawPlane(), *w.DrawBase(), w.renderer(), w.mediator(), *m_edit, w})),
      m_find(std::make_unique<FindCommands>(
          FindCommands::Parts{w.ObjectStorage(), w.Flow1(), *w.SelectStorage(), w.menus(), w})),
      m_menus(new ContextMenus(w)), m_keyboard(new KeyboardMap(w)),
      m_filter(
          new SearchFilter(SearchFilter::Parts{w.state(), *w.SelectStorage(), *m_edit, w.LinkAddress(), w}))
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

    PageMediator& mediator = m_w.mediator();
    mediator.showObjectPopup = [this](const ObjectRef& Obj, const QPoint& globalPos) {
        m_menus->showObjectPopup(Obj, globalPos);
    };
    mediator.showPagePopup = [this](float x, float y, const QPoint& globalPos) {
        m_menus->showPagePopup(x, y, globalPos);
    };
    mediator.showLinePopup = [this](int lineId, const QPoint& globalPos) {
        m_menus->showLinePopup(lineId, globalPos);
    };
}
