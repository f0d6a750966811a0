#pragma once

#include "MainWinTestSupport.h"

#include "lines/Flow.h"
#include "mainwin/ClipboardCommands.h"
#include "mainwin/ContextMenus.h"
#include "mainwin/EditCommands.h"
#include "mainwin/PageView.h"
#include "selection/Select.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <gtest/gtest.h>

// A started window with a page to edit: objects are made straight in the store, the selection is
// made through the selection control, and keys reach the window as they would with no control
// holding the focus.
class EditingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testDoubles().reset();
        QGuiApplication::clipboard()->clear();
        w = startedWindow();
    }

    Objects& store() { return w->ObjectStorage(); }
    Flow& flow() { return w->Flow1(); }
    Select& select() { return *w->SelectStorage(); }
    EditCommands& edit() { return w->edit(); }
    ClipboardCommands& clip() { return w->clipboard(); }
    ContextMenus& menus() { return w->contextMenus(); }

    int make(int kind, ObjectPos pos, const QString& text = {}) { return addObject(*w, kind, pos, text); }
    ObjectRef ref(int index)
    {
        ObjectRef r;
        store().GetObjectData(index, r);
        return r;
    }
    // Selects the objects; the last one is the active object.
    void selectOnly(std::initializer_list<int> indexes)
    {
        select().ClearSelectedObjects();
        for (int i : indexes)
            select().SelectObject(true, ref(i));
        select().SelectObjectEnd();
    }
    std::vector<int> selectedIndexes()
    {
        QList<ObjectRef> list;
        select().GetSelectedObjects(list);
        std::vector<int> v;
        for (const ObjectRef& o : list)
            v.push_back(o.Bs.Index);
        std::sort(v.begin(), v.end());
        return v;
    }
    QString undoCaption() { return w->items().mnuUndo->text(); }
    void scrollTo(int x, int y)
    {
        w->DrawBase()->HScroll()->setValue(x);
        w->DrawBase()->VScroll()->setValue(y);
    }
    int liveLines()
    {
        int n = 0;
        for (int i = 0; i < flow().SlotCount() - 1; ++i)
            n += flow().Line(i).Status == LineStatus::Shown || flow().Line(i).Status == LineStatus::Hidden;
        return n;
    }
    void releaseFocus()
    {
        if (QWidget* f = QApplication::focusWidget())
            f->clearFocus();
        w->state().bTextBoxHasFocus = false;
    }

    std::unique_ptr<frmMainWin> w;
};
