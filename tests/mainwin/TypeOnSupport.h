#pragma once

#include "EditingTestSupport.h"
#include "FocusKeys.h"

#include "lines/frmLineStyle.h"
#include "mainwin/DrawPlane.h"
#include "objects/frmLink.h"
#include "objects/frmObjectStyle.h"

#include <QDeadlineTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

// Type-to-edit as a user does it: a fresh window, an object or line selected, and keys typed a few
// milliseconds apart from the first one on, which opens the style window. The keys run from
// timers, so they arrive while the window is being built, shown and given the keyboard.
class TypeOnTest : public EditingTest
{
protected:
    struct Case
    {
        const char* name;
        std::function<void()> select;
        std::function<QString()> text;
    };

    void SetUp() override
    {
        EditingTest::SetUp();
        const int r = make(ObjectKind::Rectangle, {3000, 3000, 1425, 630}, QStringLiteral("bee"));
        const int l = make(ObjectKind::Link, {6000, 3000, 1215, 1035}, QStringLiteral("l"));
        store().SetLink(ObjectKind::Link, l, QStringLiteral("http://www.x.org"));
        flow().DrawLine(321, ref(r), ref(l), false, false);
        cases = {
            {"rectangle", [this, r] { selectOnly({r}); },
             [this, r] { return store().GetText(ObjectKind::Rectangle, r); }},
            {"link", [this, l] { selectOnly({l}); },
             [this, l] { return store().GetText(ObjectKind::Link, l); }},
            {"line",
             [this] {
                 select().ClearSelectedObjects();
                 flow().setKeyControlDown(false);
                 flow().LineClickOperations(0, 1, false);
             },
             [this] { return flow().Line(0).Text; }},
        };
    }

    // The page holds the keyboard of the active window, as after a click on it.
    bool pageHasKeyboard()
    {
        QApplication::setActiveWindow(w.get());
        if (!FocusKeys::activate(*w))
            return false;
        w->drawPlane()->setFocus();
        return QApplication::focusWidget() == w->drawPlane();
    }

    // The text box of the style window open now, and its OK button.
    static QString typedText()
    {
        QWidget* d = QApplication::activeModalWidget();
        if (auto* o = dynamic_cast<frmObjectStyle*>(d))
            return o->txtLineText->toPlainText();
        if (auto* k = dynamic_cast<frmLink*>(d))
            return k->txtDescription->text();
        if (auto* n = dynamic_cast<frmLineStyle*>(d))
            return n->txtLineText->toPlainText();
        return QStringLiteral("(no window)");
    }
    static QPushButton* okButton()
    {
        QWidget* d = QApplication::activeModalWidget();
        if (auto* o = dynamic_cast<frmObjectStyle*>(d))
            return o->cmdOk;
        if (auto* k = dynamic_cast<frmLink*>(d))
            return k->cmdOk;
        if (auto* n = dynamic_cast<frmLineStyle*>(d))
            return n->cmdOk;
        return nullptr;
    }

    // Sends key i of n from a timer gapMs after key i-1; once the window's text box shows
    // `expected`, or a generous time has passed, OK closes the window. Returns when it is closed.
    static bool typeOn(int n, int gapMs, const std::function<void(int)>& send, const QString& expected)
    {
        bool closed = false;
        for (int i = 0; i < n; ++i)
            QTimer::singleShot(i * gapMs, [=] { send(i); });
        QDeadlineTimer deadline(10000);
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (typedText() != expected && !deadline.hasExpired())
                return;
            closer.stop();
            if (QPushButton* ok = okButton())
                QTest::mouseClick(ok, Qt::LeftButton);
            closed = true;
        });
        QTimer::singleShot(n * gapMs, [&] { closer.start(5); });
        return QTest::qWaitFor([&] { return closed; }, 20000);
    }

    std::vector<Case> cases;
};
