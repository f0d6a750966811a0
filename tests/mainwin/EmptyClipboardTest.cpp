#include "TypeOnSupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTabWidget>
#include <set>

namespace {

// Nothing owns the clipboard: a fresh X server (the ctest entry XServerTests runs these under
// xvfb-run, where the system hands out a source without data) or, off screen, a cleared one.
class EmptyClipboard : public TypeOnTest
{
protected:
    void SetUp() override
    {
        TypeOnTest::SetUp();
        const QMimeData* source = QGuiApplication::clipboard()->mimeData();
        ASSERT_TRUE(!source || source->formats().isEmpty()) << "the clipboard has an owner";
    }
    static QString textOf(QWidget* box)
    {
        if (auto* lines = qobject_cast<QPlainTextEdit*>(box))
            return lines->toPlainText();
        return static_cast<QLineEdit*>(box)->text();
    }
    static void paste() { FocusKeys::click(Qt::Key_V, Qt::ControlModifier); }
};

// Click an object, type a letter, Ctrl+V in the window it opened: the letter stays, the program
// goes on.
TEST_F(EmptyClipboard, PasteInTheWindowTypingOpenedChangesNothing)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(pageHasKeyboard());
        c.select();
        const QString expected = c.text() + QStringLiteral("x");
        const auto send = [](int i) {
            if (i == 0)
                QTest::keyClick(FocusKeys::target(), 'x');
            else
                paste();
        };
        ASSERT_TRUE(typeOn(2, 3, send, expected));
        EXPECT_EQ(c.text(), expected);
    }
}

// Every text box of the style windows, on every page of them.
TEST_F(EmptyClipboard, PasteInAnyTextBoxOfTheStyleWindowsChangesNothing)
{
    frmObjectStyle object;
    frmLineStyle line;
    frmLink link;
    for (QDialog* d : std::initializer_list<QDialog*>{&object, &line, &link}) {
        SCOPED_TRACE(d->metaObject()->className());
        ASSERT_TRUE(FocusKeys::activate(*d));
        std::set<QWidget*> pasted;
        QTabWidget* tabs = d->findChildren<QTabWidget*>().value(0);
        ASSERT_NE(tabs, nullptr);
        for (int page = 0; page < tabs->count(); ++page) {
            tabs->setTabVisible(page, true);
            tabs->setCurrentIndex(page);
            QList<QWidget*> boxes;
            for (QPlainTextEdit* b : d->findChildren<QPlainTextEdit*>())
                boxes.append(b);
            for (QLineEdit* b : d->findChildren<QLineEdit*>())
                boxes.append(b);
            for (QWidget* box : boxes) {
                if (pasted.count(box) || !box->isVisible() || !box->isEnabled())
                    continue;
                SCOPED_TRACE(box->objectName().toStdString());
                if (auto* lines = qobject_cast<QPlainTextEdit*>(box))
                    lines->setPlainText(QStringLiteral("kept"));
                box->setFocus();
                ASSERT_EQ(QApplication::focusWidget(), box);
                const QString before = textOf(box);
                paste();
                EXPECT_EQ(textOf(box), before);
                pasted.insert(box);
            }
        }
        for (QPlainTextEdit* box : d->findChildren<QPlainTextEdit*>())
            EXPECT_EQ(pasted.count(box), 1u) << "a text box never shown: " << box->objectName().toStdString();
        d->hide();
    }
}

} // namespace
