#include "TypeOnSupport.h"

#include "base/Service.h"
#include "mainwin/DialogCommands.h"
#include "mainwin/HelpLinks.h"
#include "mainwin/UpdateCheck.h"
#include "support/TestDoubles.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCursor>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGuiApplication>
#include <QListView>
#include <QMessageBox>
#include <QNetworkProxy>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <array>
#include <atomic>
#include <memory>
#include <tuple>
#include <xcb/xcb.h>

namespace {

const QString kTyped = QStringLiteral("Hello world");
const char* const kNeedsX = "needs an X server: the ctest entry XServerTests runs it under xvfb-run";
constexpr xcb_keysym_t kEscape = 0xff1b;
constexpr xcb_keysym_t kReturn = 0xff0d;
constexpr xcb_keysym_t kBackspace = 0xff08;
constexpr xcb_keysym_t kF4 = 0xffc1;

// Every key reaches the window the first one opened, in order, whether it came while the window
// was still being built, before it had the keyboard or after.
TEST_F(TypeOnTest, KeysTypedWhileTheWindowOpensAllArrive)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(pageHasKeyboard());
        c.select();
        const QString expected = c.text() + kTyped;
        const auto send = [](int i) { QTest::keyClick(FocusKeys::target(), kTyped.at(i).toLatin1()); };
        ASSERT_TRUE(typeOn(kTyped.size(), 3, send, expected));
        EXPECT_EQ(c.text(), expected);
    }
}

// On X11 the toolkit drops the keys that reach a window a modal one blocks before any widget sees
// them; typed at the server's keyboard, they still all arrive. Runs under xvfb-run (ctest).
TEST_F(TypeOnTest, KeysTypedAtAnX11KeyboardWhileTheWindowOpensAllArrive)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << kNeedsX;
    XKeyboard keyboard;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const int gap : {0, 3, 40}) {
            SCOPED_TRACE(gap);
            ASSERT_TRUE(pageHasKeyboard());
            c.select();
            const QString expected = c.text() + kTyped;
            const auto send = [&](int i) { keyboard.type(kTyped.at(i).toLatin1()); };
            ASSERT_TRUE(typeOn(kTyped.size(), gap, send, expected));
            EXPECT_EQ(c.text(), expected);
        }
    }
}

// Type-to-edit, then a window opened from the one the key opened: the keys typed there are its
// own, Escape closes it alone, and the first window takes keys again.
TEST_F(TypeOnTest, AWindowOpenedFromTheTypedOnWindowTakesItsOwnKeys)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << kNeedsX;
    XKeyboard keyboard;
    const Case& rectangle = cases.at(0);
    ASSERT_TRUE(pageHasKeyboard());
    rectangle.select();
    const QString before = rectangle.text();
    QPointer<frmObjectStyle> object;
    QPointer<frmLink> address;
    const auto objectText = [&] { return object ? object->txtLineText->toPlainText() : QString(); };
    keyboard.type('Q');
    ASSERT_TRUE(runSteps({
        {"the object window holding the key",
         [&] {
             object = dynamic_cast<frmObjectStyle*>(QApplication::activeModalWidget());
             return hasKeyboard(object) && objectText() == before + "Q";
         },
         [&] {
             object->tabObject->setCurrentIndex(frmObjectStyle::TabAdvanced);
             QTest::mouseClick(object->cmdLinkProperties, Qt::LeftButton);
         }},
        {"the address window with the keyboard",
         [&] {
             address = dynamic_cast<frmLink*>(QApplication::activeModalWidget());
             return hasKeyboard(address);
         },
         [&] {
             QTest::mouseClick(address->txtLink, Qt::LeftButton);
             keyboard.type("Serif");
         }},
        {"the keys in the address window", [&] { return address && address->txtLink->text() == "Serif"; },
         [&] { keyboard.key(kEscape); }},
        {"the object window alone, with the keyboard",
         [&] {
             return address && !address->isVisible() && object && object->isVisible() &&
                    hasKeyboard(object) && objectText() == before + "Q";
         },
         [&] {
             // Back on the page with the text, at its end.
             object->tabObject->setCurrentIndex(frmObjectStyle::TabTextAndColor);
             object->txtLineText->setFocus();
             object->txtLineText->moveCursor(QTextCursor::End);
             keyboard.type('Z');
         }},
        {"the key in the object window", [&] { return objectText() == before + "QZ"; },
         [&] { QTest::mouseClick(object->cmdOk, Qt::LeftButton); }},
    }));
    EXPECT_EQ(rectangle.text(), before + "QZ");
}

// A key opens the window and Escape, typed right after it, cancels it while it opens: the keys
// after the Escape go to the page as after a pause, so the next one opens the window again.
TEST_F(TypeOnTest, KeysAfterAnEscapeThatCancelsTheOpeningWindowReachThePage)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << kNeedsX;
    XKeyboard keyboard;
    const std::vector<xcb_keysym_t> keys = {'a', kEscape, 'b', 'c'};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const int gap : {0, 30}) {
            SCOPED_TRACE(gap);
            ASSERT_TRUE(pageHasKeyboard());
            c.select();
            const QString expected = c.text() + "bc";
            const auto send = [&](int i) { keyboard.key(keys.at(static_cast<std::size_t>(i))); };
            ASSERT_TRUE(typeOn(static_cast<int>(keys.size()), gap, send, expected));
            EXPECT_EQ(c.text(), expected);
        }
    }
}

// Alt+E and then, at once, keys the Edit menu has no use for: the menu stays open and takes none of
// them, the selected object's window does not open and the page stays.
TEST_F(TypeOnTest, KeysTypedIntoAnOpenMenuDoNothingThere)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << kNeedsX;
    XKeyboard keyboard;
    const Case& rectangle = cases.at(0);
    ASSERT_TRUE(pageHasKeyboard());
    rectangle.select();
    const QString before = rectangle.text();
    keyboard.alt('e');
    for (const xcb_keysym_t key : {xcb_keysym_t('z'), xcb_keysym_t('7'), kBackspace})
        keyboard.key(key);
    QElapsedTimer open;
    QString menu;
    ASSERT_TRUE(runSteps({
        {"the Edit menu open a while, or a window",
         [&] {
             if (QApplication::activeModalWidget())
                 return true;
             const QWidget* shown = QApplication::activePopupWidget();
             menu = shown ? shown->objectName() : QString();
             if (!shown)
                 open.invalidate();
             else if (!open.isValid())
                 open.start();
             return open.isValid() && open.elapsed() > 300;
         },
         [&] {
             EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
             EXPECT_EQ(menu, QStringLiteral("mnuEdit"));
             ModalGuard::closeAll();
             keyboard.key(kEscape);
         }},
        // The test ends once its Escape is taken, so that it reaches no window after this one.
        {"the menu closed", [] { return !QApplication::activePopupWidget(); }, [] {}},
    }));
    EXPECT_EQ(rectangle.text(), before);
    EXPECT_EQ(selectedIndexes().size(), 1u);
}

// Runs a step as a window leaves the screen, ahead of the program's own handling of it.
class AsItHides : public QObject
{
public:
    AsItHides(QWindow* window, std::function<void()> step) : m_window(window), m_step(std::move(step))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && m_window && watched == m_window.data() && m_step)
            std::exchange(m_step, nullptr)();
        return false;
    }

private:
    QPointer<QWindow> m_window;
    std::function<void()> m_step;
};

// A word typed at machine speed right after the key that closes a window goes whole to the window
// under it, the page, where its first letter opens the style window again and the rest follows:
// typed with the key, and typed as the window leaves the screen, before the page has the keyboard.
TEST_F(TypeOnTest, AWordTypedAtOnceAfterTheKeyThatClosesAWindowArrivesWhole)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << kNeedsX;
    XKeyboard keyboard;
    // The pointer rests where no window of the program is.
    keyboard.pointAt(1279, 1023);
    struct Closing
    {
        const char* name;
        xcb_keysym_t key;
        bool keeps; // the window keeps what was typed in it
    };
    const Closing closings[] = {{"Escape", kEscape, false}, {"Return", kReturn, true}};
    for (const Case& c : cases) {
        for (const Closing& closing : closings) {
            // Return starts a new line in the object's text.
            if (closing.key == kReturn && c.name == std::string("rectangle"))
                continue;
            for (int round = 0; round < 4; ++round) {
                const bool asItHides = round % 2;
                SCOPED_TRACE(std::string(c.name) + ", " + closing.name + (asItHides ? ", as it hides" : "") +
                             ", round " + std::to_string(round));
                ASSERT_TRUE(pageHasKeyboard());
                c.select();
                const QString before = c.text();
                const QString expected = before + (closing.keeps ? "Q" : "") + "hello";
                QPointer<QWidget> first;
                std::unique_ptr<AsItHides> typist;
                keyboard.type('Q');
                QString seen;
                ASSERT_TRUE(runSteps({
                    {"the window holding the key",
                     [&] {
                         first = QApplication::activeModalWidget();
                         return hasKeyboard(first) && typedText() == before + "Q";
                     },
                     [&] {
                         keyboard.key(closing.key);
                         if (asItHides)
                             typist = std::make_unique<AsItHides>(first->windowHandle(),
                                                                  [&] { keyboard.type("hello"); });
                         else
                             keyboard.type("hello");
                     }},
                    {"the word in the window opened again",
                     [&] {
                         QWidget* now = QApplication::activeModalWidget();
                         if (now)
                             seen = typedText();
                         return now && !first && hasKeyboard(now) && seen == expected;
                     },
                     [&] { QTest::mouseClick(okButton(), Qt::LeftButton); }},
                })) << "shown: "
                    << seen.toStdString();
                EXPECT_EQ(c.text(), expected);
            }
        }
    }
}

// The file and Font windows as the program shows them, on a machine that may take over a second
// to open each (busy before the window shows, as with a slow first folder listing or font list);
// every other dialog stays scripted. The file windows start in the given folder.
class RealWindows : public FakeCommonDialog
{
public:
    RealWindows(int openingMs, const QString& folder = {}) : m_openingMs(openingMs), m_folder(folder) {}

    std::optional<QString> openFile(const FileRequest& r) override { return m_real->openFile(opening(r)); }
    std::optional<QString> saveFile(const FileRequest& r) override { return m_real->saveFile(opening(r)); }
    std::optional<QFont> chooseFont(const QFont& initial, QWidget* parent) override
    {
        QThread::msleep(m_openingMs);
        return m_real->chooseFont(initial, parent);
    }

private:
    FileRequest opening(FileRequest r) const
    {
        QThread::msleep(m_openingMs);
        r.initialDir = m_folder;
        r.fileName.clear();
        return r;
    }

    unsigned long m_openingMs;
    QString m_folder;
    std::unique_ptr<CommonDialog> m_real = CommonDialog::createReal();
};

// The window a file window's name box is in, and what it holds.
QString nameBoxText(QWidget* window)
{
    const auto* name = window ? window->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
    return name ? name->text() : QStringLiteral("(no name box)");
}

// Alt+F opens the File menu, a letter chooses an entry that opens a file window, and a word typed
// on reaches that window's name box whole, typed at once or at speed, however long the window
// takes to open: never in part, never to the page, and no letter of it chooses another entry.
TEST_F(TypeOnTest, AWordTypedAfterAMenuEntryReachesTheWindowTheEntryOpensWhole)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << kNeedsX;
    XKeyboard keyboard;
    QTemporaryDir folder;
    RealWindows slow(1200, folder.path());
    ScopedService<CommonDialog> windows(slow);
    // With an object selected, a letter reaching the page would open its window and type there.
    const Case& rectangle = cases.at(0);
    // "hello" holds the letters of Export, Open and Save As themselves.
    for (const auto& [entry, title] : {std::pair{'a', "Save As"}, std::pair{'o', "Open"}}) {
        for (const int gap : {0, 40}) {
            SCOPED_TRACE(title);
            SCOPED_TRACE(gap);
            ASSERT_TRUE(pageHasKeyboard());
            rectangle.select();
            const QString before = rectangle.text();
            // Open first asks whether to save the changed page: not now.
            testDoubles().msgBox.script = {MsgBox::Answer::No};
            std::vector<std::function<void()>> strokes = {[&] { keyboard.alt('f'); },
                                                          [&, entry = entry] { keyboard.type(entry); }};
            for (const char c : std::string("hello"))
                strokes.push_back([&, c] { keyboard.type(c); });
            const Typist typist(strokes, gap);
            QPointer<QWidget> files;
            QString seen;
            ASSERT_TRUE(runSteps({
                {"the word in the name box of the window the entry opened",
                 [&, title = title] {
                     files = QApplication::activeModalWidget();
                     seen = nameBoxText(files);
                     return hasKeyboard(files) && files->windowTitle() == QLatin1String(title) &&
                            seen == QLatin1String("hello");
                 },
                 [&] { ModalGuard::closeAll(); }},
            })) << "the name box held \""
                << seen.toStdString() << '"';
            EXPECT_EQ(rectangle.text(), before);
        }
    }
}

// Type-to-edit opens the object window and a key there its Font window: the keys typed on while
// each window opens reach the window opened last, never the object's text, also when typed at once.
TEST_F(TypeOnTest, KeysForAWindowThatANewWindowBlocksReachTheNewWindow)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << kNeedsX;
    XKeyboard keyboard;
    const Case& rectangle = cases.at(0);
    // Also when the Font window takes over a second to open.
    for (const auto& [gap, size, openingMs] : {std::tuple{0, "48", 0}, std::tuple{100, "36", 0},
                                               std::tuple{0, "24", 1200}, std::tuple{40, "20", 1200}}) {
        SCOPED_TRACE(gap);
        SCOPED_TRACE(openingMs);
        RealWindows fonts(openingMs);
        ScopedService<CommonDialog> realFonts(fonts);
        ASSERT_TRUE(pageHasKeyboard());
        rectangle.select();
        const QString before = rectangle.text();
        // Q opens the object window, Alt+F its Font window, where Alt+S, the size and Return set
        // the size.
        const std::vector<std::function<void()>> strokes = {[&] { keyboard.type('Q'); },
                                                            [&] { keyboard.alt('f'); },
                                                            [&] { keyboard.alt('s'); },
                                                            [&, size = size] { keyboard.type(size[0]); },
                                                            [&, size = size] { keyboard.type(size[1]); },
                                                            [&] { keyboard.key(kReturn); }};
        const Typist typist(strokes, gap);
        QPointer<frmObjectStyle> object;
        ASSERT_TRUE(runSteps({
            {"the object window with the keyboard again and the size chosen in the Font window",
             [&, size = size] {
                 object = dynamic_cast<frmObjectStyle*>(QApplication::activeModalWidget());
                 return hasKeyboard(object) && object->cd.FontSize == QString::fromLatin1(size).toDouble();
             },
             [&] { QTest::mouseClick(object->cmdOk, Qt::LeftButton); }},
        }));
        EXPECT_EQ(rectangle.text(), before + "Q");
    }
}

// Link Properties, opened from the object window, takes the keys typed on as it opens in its
// Address box.
TEST_F(TypeOnTest, KeysTypedAsLinkPropertiesOpensReachItsAddressBox)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << kNeedsX;
    XKeyboard keyboard;
    const Case& rectangle = cases.at(0);
    ASSERT_TRUE(pageHasKeyboard());
    rectangle.select();
    const QString before = rectangle.text();
    const std::string address = "x.org";
    QObject keys;
    QPointer<frmObjectStyle> object;
    keyboard.type('Q');
    ASSERT_TRUE(runSteps({
        {"the object window with the keyboard",
         [&] {
             object = dynamic_cast<frmObjectStyle*>(QApplication::activeModalWidget());
             return hasKeyboard(object);
         },
         [&] {
             object->tabObject->setCurrentIndex(frmObjectStyle::TabAdvanced);
             // A key every 100 ms from the click on, then Return, which closes the window.
             for (std::size_t i = 0; i <= address.size(); ++i)
                 QTimer::singleShot(static_cast<int>(i) * 100, &keys, [&, i] {
                     if (i < address.size())
                         keyboard.type(address[i]);
                     else
                         keyboard.key(kReturn);
                 });
             QTest::mouseClick(object->cmdLinkProperties, Qt::LeftButton);
         }},
        {"the address back in the object window",
         [&] {
             return object && hasKeyboard(object) &&
                    object->txtLink->text() == QLatin1String(address.c_str());
         },
         [&] { QTest::mouseClick(object->cmdOk, Qt::LeftButton); }},
    }));
    EXPECT_EQ(rectangle.text(), before + "Q");
}

// A web server on the loopback interface that answers the update check with a newer version,
// late: answerMs after the request came. It runs on a thread of its own, so that the answer comes
// while the program is busy.
class LateUpdateServer : public QThread
{
public:
    explicit LateUpdateServer(int answerMs) : m_answerMs(answerMs)
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        start();
        EXPECT_TRUE(m_ready.tryAcquire(1, 10000));
    }
    ~LateUpdateServer() override
    {
        quit();
        wait(10000);
    }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_port.load()); }
    std::atomic<int> requests = 0;
    std::atomic<int> answers = 0;

protected:
    void run() override
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost);
        m_port = server.serverPort();
        QByteArray request;
        QObject::connect(&server, &QTcpServer::newConnection, [&] {
            while (QTcpSocket* s = server.nextPendingConnection())
                QObject::connect(s, &QTcpSocket::readyRead, s, [&, s] {
                    request += s->readAll();
                    if (!request.contains("\r\n\r\n"))
                        return;
                    request.clear();
                    ++requests;
                    QTimer::singleShot(m_answerMs, s, [this, s] {
                        const QByteArray body = "<?xml version='1.0' encoding='UTF-8'?><zenLattice>"
                                                "<VersionInformation><LatestVersion>999.0.0</LatestVersion>"
                                                "</VersionInformation></zenLattice>";
                        s->write("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nConnection: close\r\n"
                                 "Content-Length: " +
                                 QByteArray::number(body.size()) + "\r\n\r\n" + body);
                        s->disconnectFromHost();
                        ++answers;
                    });
                });
        });
        m_ready.release();
        exec();
    }

private:
    int m_answerMs;
    std::atomic<quint16> m_port = 0;
    QSemaphore m_ready;
};

// The update check's question as the program shows it, a real box; every other box is scripted.
// Any question left on screen closes with it.
class RealUpdateQuestion : public MsgBox
{
public:
    ~RealUpdateQuestion() override;
    Answer show(const Request& r) override { return testDoubles().msgBox.show(r); }
    ToFront showOnItsOwn(const Request& r, Answered answered) override
    {
        if (!r.text.startsWith(QLatin1String("New zenLattice version")))
            return testDoubles().msgBox.showOnItsOwn(r, std::move(answered));
        cameOverAWindow =
            cameOverAWindow || QApplication::activeModalWidget() || QApplication::activePopupWidget();
        return m_real->showOnItsOwn(r, std::move(answered));
    }
    // A question came while a menu or a modal window was open.
    bool cameOverAWindow = false;

private:
    std::unique_ptr<MsgBox> m_real = MsgBox::createReal();
};

QWidget* shownFileWindow()
{
    for (QWidget* t : QApplication::topLevelWidgets())
        if (qobject_cast<QFileDialog*>(t) && t->isVisible())
            return t;
    return nullptr;
}

// The question of a window that opens on its own and is on screen now, if one is.
QMessageBox* shownQuestion()
{
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(t); box && box->isVisible() && !box->isModal())
            return box;
    return nullptr;
}

RealUpdateQuestion::~RealUpdateQuestion()
{
    while (QMessageBox* left = shownQuestion())
        left->close();
}

// Help > Check For Updates, and a word typed on at once or at 120 ms a key while the answer comes:
// into Save As (Alt+F A), the address box, the page (type-to-edit) and the window F4 opens. The
// word reaches the place it was typed whole; the question never opens above a window the user
// opened, comes once that one is closed (at once beside the address box), without the keyboard,
// and waits unanswered.
TEST_F(TypeOnTest, AWordTypedAsAnAnswerComesOnItsOwnStaysWhereItWasTyped)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << kNeedsX;
    XKeyboard keyboard;
    QTemporaryDir folder;
    RealUpdateQuestion question;
    ScopedService<MsgBox> boxes(question);
    const Case& rectangle = cases.at(0);
    QLineEdit* address = w->LinkAddress()->lineEdit();
    enum class Place { SaveAs, AddressBox, Page, F4Window };
    const std::pair<Place, const char*> places[] = {{Place::SaveAs, "Save As"},
                                                    {Place::AddressBox, "the address box"},
                                                    {Place::Page, "the page"},
                                                    {Place::F4Window, "the window F4 opens"}};
    for (const auto& [place, placeName] : places) {
        for (const auto& [gap, answerMs] : {std::pair{0, 200}, std::pair{120, 200}, std::pair{120, 600}}) {
            SCOPED_TRACE(placeName);
            SCOPED_TRACE(gap);
            SCOPED_TRACE(answerMs);
            RealWindows files(0, folder.path());
            ScopedService<CommonDialog> windows(files);
            LateUpdateServer server(answerMs);
            w->dialogCommands().helpLinks().addresses.UpdateServer = server.address();
            ASSERT_TRUE(pageHasKeyboard());
            rectangle.select();
            const QString before = rectangle.text();
            if (place == Place::AddressBox) {
                address->clear();
                QTest::mouseClick(address, Qt::LeftButton);
                ASSERT_TRUE(address->hasFocus());
            }
            testDoubles().shell.calls.clear();
            w->items().mnuCheckForUpdates->trigger();
            std::vector<std::function<void()>> strokes;
            if (place == Place::SaveAs)
                strokes = {[&] { keyboard.alt('f'); }, [&] { keyboard.type('a'); }};
            else if (place == Place::F4Window)
                strokes = {[&] { keyboard.key(kF4); }};
            for (const char c : std::string("yonder"))
                strokes.push_back([&, c] { keyboard.type(c); });
            const Typist typist(strokes, gap);
            // The window the user opened (none beside the address box) and what the place holds.
            QPointer<QWidget> opened;
            QString seen;
            question.cameOverAWindow = false;
            const auto look = [&, place = place] {
                if (place == Place::SaveAs) {
                    opened = shownFileWindow();
                    seen = nameBoxText(opened);
                } else if (place == Place::AddressBox) {
                    seen = address->text();
                } else {
                    opened = QApplication::activeModalWidget();
                    seen = typedText();
                }
            };
            const auto whole = [&, place = place] {
                if (place == Place::SaveAs || place == Place::AddressBox)
                    return seen == QLatin1String("yonder");
                if (place == Place::Page)
                    return seen == before + "yonder";
                // Wherever the window's text box had its caret.
                for (qsizetype at = seen.indexOf(QLatin1String("yonder")); at >= 0;
                     at = seen.indexOf(QLatin1String("yonder"), at + 1))
                    if (QString(seen).remove(at, 6) == before)
                        return true;
                return false;
            };
            QElapsedTimer answered;
            QString kept; // the text the page's object keeps
            ASSERT_TRUE(runSteps({
                {"the word whole where it was typed, and the answer sent",
                 [&, place = place] {
                     look();
                     return whole() && server.answers == 1 &&
                            (place == Place::AddressBox || hasKeyboard(opened));
                 },
                 [&] { answered.start(); }},
                {"the answer taken in",
                 [&] {
                     look();
                     return answered.elapsed() > 500;
                 },
                 [&] {
                     kept = seen;
                     if (auto* files = qobject_cast<QFileDialog*>(opened.data()))
                         files->reject();
                     else if (opened)
                         QTest::mouseClick(okButton(), Qt::LeftButton);
                 }},
                {"the question on screen once the user's window is closed",
                 [&] { return (!opened || !opened->isVisible()) && shownQuestion(); },
                 [&] {
                     EXPECT_NE(QGuiApplication::focusWindow(), shownQuestion()->windowHandle())
                         << "the question took the keyboard";
                     EXPECT_TRUE(testDoubles().shell.calls.empty()) << "the question was answered";
                     shownQuestion()->close();
                 }},
            })) << "the place held \""
                << seen.toStdString() << '"';
            EXPECT_FALSE(question.cameOverAWindow) << "the question opened above the window the user opened";
            EXPECT_TRUE(whole()) << seen.toStdString();
            if (place == Place::Page || place == Place::F4Window) {
                EXPECT_EQ(rectangle.text(), kept);
            }
            EXPECT_TRUE(testDoubles().shell.calls.empty());
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return !w->dialogCommands().helpLinks().updateCheck().isRunning(); }, 5000));
        }
    }
}

// The answer comes while letters that would answer its question are typed on the page, before it
// is on screen and after: none of them answers it, and it never takes the keyboard.
TEST_F(TypeOnTest, LettersTypedAsAQuestionOpensOnItsOwnDoNotAnswerIt)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << kNeedsX;
    XKeyboard keyboard;
    RealUpdateQuestion question;
    ScopedService<MsgBox> boxes(question);
    for (const int answerMs : {200, 600}) {
        SCOPED_TRACE(answerMs);
        LateUpdateServer server(answerMs);
        w->dialogCommands().helpLinks().addresses.UpdateServer = server.address();
        ASSERT_TRUE(pageHasKeyboard());
        select().ClearSelectedObjects();
        const int objects = store().GetNumberOfObjects();
        testDoubles().shell.calls.clear();
        w->items().mnuCheckForUpdates->trigger();
        // "y" says Yes, "n" No: one of them every 30 ms until a second after the question is there.
        int typed = 0;
        QTimer typist;
        QObject::connect(&typist, &QTimer::timeout, [&] { keyboard.type(typed++ % 2 ? 'y' : 'n'); });
        typist.start(30);
        QPointer<QMessageBox> box;
        QElapsedTimer shown;
        bool tookKeyboard = false;
        ASSERT_TRUE(runSteps({
            {"the question on screen",
             [&] {
                 box = shownQuestion();
                 return box && box->isVisible();
             },
             [&] { shown.start(); }},
            {"the question still there a second later",
             [&] {
                 tookKeyboard =
                     tookKeyboard || (box && QGuiApplication::focusWindow() == box->windowHandle());
                 return !box || shown.elapsed() > 1000;
             },
             [&] {
                 typist.stop();
                 EXPECT_TRUE(box) << "the question was answered";
             }},
        }));
        typist.stop();
        EXPECT_FALSE(tookKeyboard);
        EXPECT_GT(typed, 0);
        EXPECT_TRUE(testDoubles().shell.calls.empty());
        EXPECT_EQ(store().GetNumberOfObjects(), objects);
        if (box)
            box->close();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !w->dialogCommands().helpLinks().updateCheck().isRunning(); }, 5000));
    }
}

// Help > Check For Updates again while its question is on screen, without the keyboard: nothing is
// fetched again, and the question comes to the front and takes the keyboard, so the letter typed
// next answers it.
TEST_F(TypeOnTest, AQuestionAskedForAgainTakesTheKeys)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << kNeedsX;
    XKeyboard keyboard;
    RealUpdateQuestion question;
    ScopedService<MsgBox> boxes(question);
    LateUpdateServer server(100);
    HelpLinks& help = w->dialogCommands().helpLinks();
    help.addresses.UpdateServer = server.address();
    help.addresses.WebSite = QStringLiteral("https://example.com/site");
    ASSERT_TRUE(pageHasKeyboard());
    select().ClearSelectedObjects();
    const int objects = store().GetNumberOfObjects();
    testDoubles().shell.calls.clear();
    w->items().mnuCheckForUpdates->trigger();
    QPointer<QMessageBox> box;
    ASSERT_TRUE(runSteps({
        {"the question on screen, the window keeping the keyboard",
         [&] {
             box = shownQuestion();
             return box && box->isVisible() && hasKeyboard(w.get());
         },
         [&] { w->items().mnuCheckForUpdates->trigger(); }},
        {"the question with the keyboard", [&] { return hasKeyboard(box); }, [&] { keyboard.type('y'); }},
        {"the question answered", [&] { return !box || !box->isVisible(); }, [] {}},
    }));
    EXPECT_TRUE(keyboard.settle());
    if (box)
        box->close();
    EXPECT_EQ(server.requests, 1);
    ASSERT_EQ(testDoubles().shell.calls.size(), 1u);
    EXPECT_EQ(testDoubles().shell.calls[0].target, help.addresses.WebSite);
    EXPECT_EQ(store().GetNumberOfObjects(), objects);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !help.updateCheck().isRunning(); }, 5000));
}

// The plane point of page twips, on the screen.
QPoint onScreen(const frmMainWin& window, int xTwips, int yTwips)
{
    return window.drawPlane()->mapToGlobal(QPoint(xTwips / 15, yTwips / 15));
}

// An object dragged with the button held as the answer of a check comes: the question waits for the
// release, the object lands where it was let go, and the question then comes, unanswered.
TEST_F(TypeOnTest, AnAnswerWaitsWhileAnObjectIsDragged)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << kNeedsX;
    XKeyboard keyboard;
    RealUpdateQuestion question;
    ScopedService<MsgBox> boxes(question);
    LateUpdateServer server(100);
    w->dialogCommands().helpLinks().addresses.UpdateServer = server.address();
    ASSERT_TRUE(pageHasKeyboard());
    select().ClearSelectedObjects();
    const ObjectPos was = ref(0).Pos;
    const QPoint grab = onScreen(*w, was.Left + 300, was.Top + 300);
    testDoubles().shell.calls.clear();
    w->items().mnuCheckForUpdates->trigger();
    keyboard.pointAt(grab);
    keyboard.button(true);
    QElapsedTimer answered;
    bool early = false; // the question came while the button was held
    ASSERT_TRUE(runSteps({
        {"the button held", [&] { return QGuiApplication::mouseButtons() == Qt::LeftButton; },
         [&] { keyboard.pointAt(grab + QPoint(30, 20)); }},
        {"the object on its way", [&] { return w->drawPlane()->DragRect()->isVisible(); },
         [&] { keyboard.pointAt(grab + QPoint(60, 40)); }},
        {"the answer in, a while ago",
         [&] {
             early = early || shownQuestion();
             if (server.answers == 1 && !answered.isValid())
                 answered.start();
             return answered.isValid() && answered.elapsed() > 500;
         },
         [&] {
             keyboard.pointAt(grab + QPoint(90, 60));
             keyboard.button(false);
         }},
        {"the question on screen after the release", [&] { return shownQuestion() != nullptr; },
         [&] { EXPECT_FALSE(w->drawPlane()->DragRect()->isVisible()); }},
    }));
    EXPECT_FALSE(early) << "the question came while the button was held";
    const ObjectPos now = ref(0).Pos;
    EXPECT_GT(now.Left, was.Left);
    EXPECT_GT(now.Top, was.Top);
    EXPECT_TRUE(testDoubles().shell.calls.empty());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !w->dialogCommands().helpLinks().updateCheck().isRunning(); }, 5000));
}

// A drag under way when a modal window comes up loses its release there: it ends where it was, as
// if released there; the pointer moved afterwards moves nothing, and a click on the window's button
// answers the window. An object moved and a rubber band.
TEST_F(TypeOnTest, ADragThatAModalWindowInterruptsEndsWhereItWas)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << kNeedsX;
    XKeyboard keyboard;
    struct Drag
    {
        const char* name;
        QPoint at; // twips from the object's corner
        bool band;
    };
    const Drag drags[] = {{"an object moved", QPoint(300, 300), false},
                          {"a rubber band", QPoint(-600, -600), true}};
    for (const Drag& d : drags) {
        SCOPED_TRACE(d.name);
        ASSERT_TRUE(pageHasKeyboard());
        select().ClearSelectedObjects();
        const ObjectPos r = ref(0).Pos;
        const QPoint from = onScreen(*w, r.Left + d.at.x(), r.Top + d.at.y());
        keyboard.pointAt(from);
        keyboard.button(true);
        QObject context;
        QPointer<QMessageBox> modal;
        ObjectPos ended;
        std::vector<int> selected;
        QPoint okAt;
        ASSERT_TRUE(runSteps({
            {"the pointer on its way with the button held",
             [&] { return QGuiApplication::mouseButtons() == Qt::LeftButton; },
             [&] { keyboard.pointAt(from + QPoint(40, 35)); }},
            {"the drag under way",
             [&] {
                 return QCursor::pos() == from + QPoint(40, 35) &&
                        (d.band || w->drawPlane()->DragRect()->isVisible());
             },
             [&] {
                 keyboard.pointAt(from + QPoint(80, 70));
                 // Something opens a modal window of its own a moment later.
                 QTimer::singleShot(300, &context, [&] {
                     QMessageBox box(QMessageBox::Information, QStringLiteral("zenLattice"),
                                     QStringLiteral("Something came up."), QMessageBox::Ok, w.get());
                     modal = &box;
                     box.exec();
                 });
             }},
            {"the modal window on screen", [&] { return modal && modal->isVisible(); },
             [&] {
                 ended = ref(0).Pos;
                 selected = selectedIndexes();
                 EXPECT_FALSE(w->drawPlane()->DragRect()->isVisible());
                 // Let go and move on.
                 keyboard.button(false);
                 keyboard.pointAt(from + QPoint(200, 150));
             }},
            {"the modal window in its place, with the keyboard",
             [&] {
                 // A window manager places it after it shows.
                 const QPoint now =
                     modal ? modal->button(QMessageBox::Ok)->mapToGlobal(QPoint(8, 8)) : QPoint();
                 const bool still = now == okAt;
                 okAt = now;
                 return modal && hasKeyboard(modal) && still;
             },
             [&] {
                 // A click on its button.
                 keyboard.pointAt(okAt);
                 keyboard.button(true);
                 keyboard.button(false);
             }},
            {"the modal window answered by the click", [&] { return !modal; },
             [&] { keyboard.pointAt(from + QPoint(-40, 120)); }},
            {"the pointer moved over the page", [&] { return QCursor::pos() == from + QPoint(-40, 120); },
             [] {}},
        }));
        // Where it was when the window came, and there it stays.
        EXPECT_EQ(ref(0).Pos.Left, ended.Left);
        EXPECT_EQ(ref(0).Pos.Top, ended.Top);
        EXPECT_EQ(selectedIndexes(), selected);
        EXPECT_FALSE(w->drawPlane()->DragRect()->isVisible());
        if (!d.band) {
            EXPECT_GT(ended.Left, r.Left);
            EXPECT_EQ(undoCaption(), QStringLiteral("&Undo Move"));
        } else {
            EXPECT_EQ(selected, std::vector<int>{0});
            EXPECT_EQ(ended.Left, r.Left);
        }
    }
}

// A name typed at speed into Save As, in a folder whose names its completion list offers, reaches
// the name box in the order typed, however the list opens and closes under the keys.
TEST_F(TypeOnTest, ANameTypedQuicklyIntoSaveAsArrivesInTheOrderTyped)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << kNeedsX;
    XKeyboard keyboard;
    QTemporaryDir folder;
    for (const char* name : {"P.wvm", "N.wvm", "Plan.wvm", "Notes.wvm"}) {
        QFile file(QDir(folder.path()).filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    RealWindows files(0, folder.path());
    ScopedService<CommonDialog> windows(files);
    ASSERT_TRUE(pageHasKeyboard());
    keyboard.alt('f');
    keyboard.type('a');
    QPointer<QWidget> saveAs;
    QStringList wrong;
    int round = 0;
    constexpr int kRounds = 24;
    QString expected;
    QElapsedTimer typing;
    std::unique_ptr<Typist> typist;
    const auto typeName = [&] {
        expected = round % 2 ? QStringLiteral("P.wvm") : QStringLiteral("N.wvm");
        std::vector<std::function<void()>> strokes = {[&] { keyboard.ctrl('a'); }};
        for (const QChar c : expected)
            strokes.push_back([&, c = c.toLatin1()] { keyboard.type(c); });
        typist = std::make_unique<Typist>(strokes, round / 2 % 2 ? 5 : 0);
        typing.start();
    };
    std::vector<Step> steps = {{"Save As with the keyboard",
                                [&] {
                                    saveAs = shownFileWindow();
                                    return hasKeyboard(saveAs);
                                },
                                typeName}};
    for (int i = 0; i < kRounds; ++i)
        steps.push_back({"the name in the name box, or two seconds",
                         [&] { return nameBoxText(saveAs) == expected || typing.elapsed() > 2000; },
                         [&, i] {
                             if (nameBoxText(saveAs) != expected)
                                 wrong << QStringLiteral("%1 for %2").arg(nameBoxText(saveAs), expected);
                             round = i + 1;
                             if (round < kRounds)
                                 typeName();
                             else
                                 ModalGuard::closeAll();
                         }});
    ASSERT_TRUE(runSteps(steps));
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QStringLiteral("; ")).toStdString();
}

// The whole path of a name typed at full speed into Save As, as a user types it once the window
// is open, with the completion list opening over each folder of the path as it is typed: it
// closes where the window has still to learn what a folder holds and opens again once it has,
// down to the folder holding P.wvm and N.wvm, whose names it then offers. All at once, a key each
// turn of the program, and every few milliseconds. Every name reaches the box whole, in the
// order typed, and the box keeps the keyboard all along: the window never writes the name of a
// file it selects over the name typed so far.
TEST_F(TypeOnTest, WholePathsTypedAtFullSpeedIntoSaveAsArriveWhole)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << kNeedsX;
    XKeyboard keyboard;
    QTemporaryDir top;
    ASSERT_TRUE(top.isValid());
    const QString folder = QDir(top.path()).filePath(QStringLiteral("b/c/d"));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const char* name : {"P.wvm", "N.wvm"}) {
        QFile file(QDir(folder).filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Each window opens on the top folder and learns afresh what the folders below hold.
    RealWindows files(0, top.path());
    ScopedService<CommonDialog> windows(files);
    QStringList wrong;
    constexpr int kNames = 24;
    for (int round = 0; round < kNames; ++round) {
        const int gap = std::array{0, 1, 5}[static_cast<std::size_t>(round % 3)];
        const QString expected = QDir(folder).filePath(QLatin1String(round / 3 % 2 ? "P.wvm" : "N.wvm"));
        SCOPED_TRACE(expected.toStdString() + ", " + std::to_string(gap) + " ms a key");
        ASSERT_TRUE(pageHasKeyboard());
        QPointer<QWidget> saveAs;
        QElapsedTimer typing;
        std::unique_ptr<Typist> typist;
        ASSERT_TRUE(runSteps({
            // Once the server gives the main window the keys: the window the last one closed may
            // still have them.
            {"the main window with the keyboard", [&] { return hasKeyboard(w.get()); },
             [&] {
                 keyboard.alt('f');
                 keyboard.type('a');
             }},
            {"Save As with the keyboard, its folder listed",
             [&] {
                 saveAs = shownFileWindow();
                 const auto* list =
                     saveAs ? saveAs->findChild<QListView*>(QStringLiteral("listView")) : nullptr;
                 return hasKeyboard(saveAs) && list && list->model()->rowCount(list->rootIndex()) > 0;
             },
             [&] {
                 // Emptied as Ctrl+A and the first key would.
                 if (auto* box = saveAs->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                     box->clear();
                 std::vector<std::function<void()>> strokes;
                 for (const QChar c : expected)
                     strokes.push_back([&keyboard, c = c.toLatin1()] { keyboard.type(c); });
                 typist = std::make_unique<Typist>(strokes, gap);
                 typing.start();
             }},
            // As many characters in the box as were typed: every key is in; or a generous bound.
            {"the name in the box",
             [&] {
                 return nameBoxText(saveAs).size() >= expected.size() || typing.elapsed() > kTypingBoundMs;
             },
             [&] {
                 if (nameBoxText(saveAs) != expected)
                     wrong << QStringLiteral("\"%1\" for \"%2\" at %3 ms a key")
                                  .arg(nameBoxText(saveAs), expected)
                                  .arg(gap);
                 ModalGuard::closeAll();
             }},
        }));
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QStringLiteral("; ")).toStdString();
}

} // namespace
