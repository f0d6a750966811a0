#include "TypeOnSupport.h"

#include "base/Service.h"
#include "platform/ModalRunner.h"
#include "support/TestDoubles.h"
#include "toolbar/ToolbarPropertySheet.h"
#include "toolbar/ppgTBGeneral.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QPrinter>
#include <QStyleHints>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <xcb/xcb.h>

namespace {

const char* const kNeedsX = "needs an X server: the ctest entries XServerTests* run it under xvfb-run";
constexpr xcb_keysym_t kReturn = 0xff0d;
constexpr xcb_keysym_t kEscape = 0xff1b;
constexpr xcb_keysym_t kF4 = 0xffc1;
constexpr xcb_keysym_t kDown = 0xff54;

// The file, print and page setup windows as the program shows them, in a folder of the test's
// own: the file window starts there, and the print window's file is there. What each answered is
// kept.
class RealDialogs : public FakeCommonDialog
{
public:
    explicit RealDialogs(const QString& folder) : m_folder(folder) {}

    std::optional<QString> saveFile(const FileRequest& r) override
    {
        FileRequest request = r;
        request.initialDir = m_folder;
        request.fileName.clear();
        const std::optional<QString> chosen = m_real->saveFile(request);
        if (chosen)
            confirmed << QStringLiteral("Save As: ") + *chosen;
        return chosen;
    }
    bool printDialog(QPrinter& printer, const PrintRequest& r) override
    {
        PrintRequest request = r;
        request.pdfFile = QDir(m_folder).filePath(QStringLiteral("printed.pdf"));
        const bool ok = m_real->printDialog(printer, request);
        if (ok)
            confirmed << QStringLiteral("Print");
        // What is printed goes to the file, never to a printer of the machine the tests run on.
        return ok && printer.outputFormat() == QPrinter::PdfFormat;
    }
    bool pageSetupDialog(QPrinter& printer, const PageSetupRequest& r) override
    {
        const bool ok = m_real->pageSetupDialog(printer, r);
        if (ok)
            confirmed << QStringLiteral("Page Setup");
        return ok;
    }

    QStringList confirmed;

private:
    QString m_folder;
    std::unique_ptr<CommonDialog> m_real = CommonDialog::createReal();
};

// How often a window has had an event of a kind since the watch began.
class EventWatch : public QObject
{
public:
    EventWatch(QWidget* window, QEvent::Type type) : m_type(type) { window->installEventFilter(this); }
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        m_count += event->type() == m_type;
        return false;
    }

private:
    QEvent::Type m_type;
    int m_count = 0;
};

// Keys typed at a drop-down list or a completion list open in a dialog.
class DropDownListTest : public TypeOnTest
{
protected:
    // A dialog of the test and where its list is.
    struct Window
    {
        const char* name;
        // What the user does in the main window to open it.
        std::function<void()> open;
        // The dialog, once it is on screen.
        std::function<QWidget*()> shown;
        // Typed into it once it has the keyboard, where the focus is.
        const char* typed;
        // The combo box whose list the user opens with a click; none: the list is the completion
        // list that the typing opens.
        const char* combo;
        // The text the dialog holds, which the keys at the list leave as it was.
        std::function<QString(QWidget*)> text;
    };

    static QString nameBoxText(QWidget* dialog)
    {
        const auto* name = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        return name ? name->text() : QStringLiteral("(no name box)");
    }

    static QWidget* modalOfClass(const char* className)
    {
        QWidget* modal = QApplication::activeModalWidget();
        return modal && modal->inherits(className) ? modal : nullptr;
    }

    // The list open above the dialog: the combo box's or the completion list of its focus widget.
    static QWidget* openList(QWidget* dialog, const char* combo)
    {
        if (!dialog)
            return nullptr;
        QWidget* list = nullptr;
        if (combo) {
            if (auto* box = dialog->findChild<QComboBox*>(QLatin1String(combo)))
                list = box->view()->window();
        } else if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
            if (edit->completer() && edit->completer()->popup())
                list = edit->completer()->popup();
        }
        return list && list->isVisible() ? list : nullptr;
    }
};

// A dialog's drop-down list, opened with a click, and a key that closes the list: Return, Escape, F4
// or Alt+Down. The key is the list's alone: the list closes and stays closed, and the dialog stays
// open, with the keyboard and with what was typed into it; nothing is saved, printed or applied.
// Save As (its "Files of type" list), Print (its printer list), Page Setup (its units list) and the
// program's own toolbar properties. The same for Escape at the list that completes a name typed
// into Save As (Return there is the name box's, which saves, and Down moves into the list).
TEST_F(DropDownListTest, AKeyAtAnOpenListInADialogIsTheListsAlone)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << kNeedsX;
    XKeyboard keyboard;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The completion list offers this name for "half".
    QFile offered(QDir(folder.path()).filePath(QStringLiteral("half-moon.wvm")));
    ASSERT_TRUE(offered.open(QIODevice::WriteOnly));
    offered.close();
    RealDialogs dialogs(folder.path());
    ScopedService<CommonDialog> real(dialogs);
    std::unique_ptr<ToolbarPropertySheet> sheet;
    bool sheetAccepted = false;

    const auto printFile = [](QWidget* d) {
        const auto* file = d->findChild<QLineEdit*>(QStringLiteral("filename"));
        return file ? file->text() : QStringLiteral("(no file box)");
    };
    const auto none = [](QWidget*) { return QString(); };
    const Window saveAs{"Save As",
                        [&] {
                            keyboard.alt('f');
                            keyboard.type('a');
                        },
                        [] { return modalOfClass("QFileDialog"); },
                        "whole",
                        "fileTypeCombo",
                        nameBoxText};
    const Window completion{
        "Save As, completing a name", saveAs.open, saveAs.shown, "half", nullptr, nameBoxText};
    const Window print{"Print",
                       [&] {
                           keyboard.alt('f');
                           keyboard.type('p');
                       },
                       [] { return modalOfClass("QPrintDialog"); },
                       "",
                       "printers",
                       printFile};
    const Window pageSetup{"Page Setup",
                           [&] {
                               keyboard.alt('f');
                               keyboard.type('u');
                           },
                           [] { return modalOfClass("QPageSetupDialog"); },
                           "",
                           "unitCombo",
                           none};
    const Window toolbar{"Toolbar Properties",
                         [&] {
                             sheet = std::make_unique<ToolbarPropertySheet>(w.get());
                             sheet->addPage(new ppgTBGeneral);
                             QObject::connect(sheet.get(), &QDialog::accepted, [&] { sheetAccepted = true; });
                             ModalRunner::run(*sheet);
                         },
                         [] { return modalOfClass("ToolbarPropertySheet"); },
                         "",
                         "cboBorderStyle",
                         none};

    struct Key
    {
        const char* name;
        std::function<void()> press;
    };
    const Key enter{"Return", [&] { keyboard.key(kReturn); }};
    const Key escape{"Escape", [&] { keyboard.key(kEscape); }};
    const Key f4{"F4", [&] { keyboard.key(kF4); }};
    const Key altDown{"Alt+Down", [&] { keyboard.altKey(kDown); }};
    const std::vector<std::pair<const Window*, std::vector<const Key*>>> cases = {
        {&saveAs, {&escape, &f4, &enter, &altDown}},
        {&completion, {&escape}},
        {&print, {&enter, &escape, &f4}},
        {&pageSetup, {&enter, &escape}},
        {&toolbar, {&enter, &escape, &altDown}},
    };
    // A click where the last one was, a moment ago, would be a double click: the clicks alternate
    // between two points of the box, farther apart than that.
    int clicks = 0;
    for (const auto& [dialogToOpen, keys] : cases) {
        const Window* window = dialogToOpen; // a binding no lambda may capture
        for (const Key* key : keys) {
            SCOPED_TRACE(std::string(window->name) + ", " + key->name);
            ASSERT_TRUE(pageHasKeyboard());
            const QStringList filesBefore = QDir(folder.path()).entryList(QDir::Files);
            sheetAccepted = false;
            QPointer<QWidget> dialog;
            QString before;
            std::unique_ptr<EventWatch> listHid;
            bool stayed = false;
            bool listClosed = false;
            bool keyboardThere = false;
            QString after;
            ASSERT_TRUE(runSteps({
                {"the main window with the keyboard", [&] { return hasKeyboard(w.get()); }, window->open},
                {"the dialog with the keyboard",
                 [&] {
                     dialog = window->shown();
                     return hasKeyboard(dialog);
                 },
                 [&] { keyboard.type(window->typed); }},
                {"the text typed",
                 [&] { return !*window->typed || window->text(dialog) == QLatin1String(window->typed); },
                 [&] {
                     before = window->text(dialog);
                     if (!window->combo)
                         return;
                     auto* box = dialog->findChild<QComboBox*>(QLatin1String(window->combo));
                     ASSERT_NE(box, nullptr) << "no combo box " << window->combo;
                     const int aside = (++clicks % 2 ? 1 : -1) *
                                       (QApplication::styleHints()->mouseDoubleClickDistance() + 2);
                     keyboard.pointAt(box->mapToGlobal(box->rect().center() + QPoint(aside, 0)));
                     keyboard.button(true);
                     keyboard.button(false);
                 }},
                {"the list open", [&] { return openList(dialog, window->combo) != nullptr; },
                 [&] {
                     listHid = std::make_unique<EventWatch>(openList(dialog, window->combo), QEvent::Hide);
                     key->press();
                 }},
                // Once the list has closed (and maybe opened again), or the dialog with it.
                {"the key handled", [&] { return listHid->count() > 0 || !dialog; },
                 [&] {
                     // Whatever else the key does has come of it by now.
                     EXPECT_TRUE(keyboard.settle());
                     stayed = dialog && dialog->isVisible() && QApplication::activeModalWidget() == dialog;
                     listClosed = !openList(dialog, window->combo);
                     keyboardThere = stayed && hasKeyboard(dialog);
                     after = stayed ? window->text(dialog) : QString();
                     ModalGuard::closeAll();
                 }},
            }));
            EXPECT_TRUE(stayed) << "the dialog closed";
            EXPECT_TRUE(listClosed) << "the list opened again";
            EXPECT_TRUE(keyboardThere) << "the dialog lost the keyboard";
            EXPECT_EQ(after, before);
            EXPECT_TRUE(dialogs.confirmed.isEmpty())
                << dialogs.confirmed.join(QStringLiteral("; ")).toStdString();
            EXPECT_FALSE(sheetAccepted);
            // A file written by mistake would change what the next rounds' names complete to.
            const QStringList filesAfter = QDir(folder.path()).entryList(QDir::Files);
            EXPECT_EQ(filesAfter, filesBefore);
            for (const QString& file : filesAfter)
                if (!filesBefore.contains(file))
                    QFile::remove(QDir(folder.path()).filePath(file));
            dialogs.confirmed.clear();
            sheet.reset();
        }
    }
}

// Names typed at full speed into Save As whose first letter opens the completion list and whose
// last one closes it again (no file begins with the whole name): the list never takes the keyboard
// from Save As, not even for a moment, and every name arrives whole. (A dialog that lost the
// keyboard to the list would, while its name box lacked the focus, write over the name typed so far
// the name of a file it selects.)
TEST_F(DropDownListTest, ACompletionListThatTheNextKeyClosesNeverTakesTheKeyboard)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << kNeedsX;
    XKeyboard keyboard;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* name : {"half-moon.wvm", "hollow.wvm"}) {
        QFile file(QDir(folder.path()).filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    RealDialogs dialogs(folder.path());
    ScopedService<CommonDialog> real(dialogs);
    ASSERT_TRUE(pageHasKeyboard());
    constexpr int kRounds = 200;
    int round = 0;
    QString expected;
    QPointer<QWidget> saveAs;
    std::unique_ptr<EventWatch> deactivations;
    int lost = -1;
    QStringList wrong;
    QElapsedTimer typed;
    std::unique_ptr<Typist> typist;
    const auto typeName = [&] {
        expected = round % 2 ? QStringLiteral("hox") : QStringLiteral("hax");
        std::vector<std::function<void()>> strokes = {[&] { keyboard.ctrl('a'); }};
        for (const QChar c : expected)
            strokes.push_back([&, c = c.toLatin1()] { keyboard.type(c); });
        typist = std::make_unique<Typist>(strokes, round % 4);
        typed.start();
    };
    std::vector<Step> steps = {{"the main window with the keyboard", [&] { return hasKeyboard(w.get()); },
                                [&] {
                                    keyboard.alt('f');
                                    keyboard.type('a');
                                }},
                               {"Save As with the keyboard",
                                [&] {
                                    saveAs = modalOfClass("QFileDialog");
                                    return hasKeyboard(saveAs);
                                },
                                [&] {
                                    deactivations =
                                        std::make_unique<EventWatch>(saveAs, QEvent::WindowDeactivate);
                                    typeName();
                                }}};
    for (int i = 0; i < kRounds; ++i)
        steps.push_back({"the name in the box, or a generous bound",
                         [&] { return nameBoxText(saveAs) == expected || typed.elapsed() > kTypingBoundMs; },
                         [&, i] {
                             if (nameBoxText(saveAs) != expected)
                                 wrong << QStringLiteral("%1 for %2").arg(nameBoxText(saveAs), expected);
                             round = i + 1;
                             if (round < kRounds) {
                                 typeName();
                                 return;
                             }
                             EXPECT_TRUE(keyboard.settle());
                             lost = deactivations->count();
                             ModalGuard::closeAll();
                         }});
    ASSERT_TRUE(runSteps(steps));
    EXPECT_EQ(lost, 0) << "times Save As lost the keyboard";
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QStringLiteral("; ")).toStdString();
    EXPECT_TRUE(dialogs.confirmed.isEmpty());
}

} // namespace
