#pragma once

#include "FakeSystemInfo.h"
#include "QtPrinters.h"
#include "commands/Shell.h"
#include "platform/CommonDialog.h"
#include "platform/MsgBox.h"
#include "platform/Sound.h"

#include <deque>
#include <functional>
#include <vector>

// Scripted doubles of the platform services. The test main installs one of each for the whole
// run and resets them before every test, so no test reaches a real box, dialog, program or beep.

class FakeMsgBox : public MsgBox
{
public:
    std::deque<Answer> script;  // answers in order; when empty the default button answers
    std::vector<Request> shown; // every box, also those shown on the program's own account
    // What happens while a box is on screen, before it is answered.
    std::function<void(const Request&)> whileShown;
    // Boxes shown on the program's own account that the test has not answered yet, oldest first.
    std::deque<std::pair<Request, Answered>> waiting;
    // Every time a box still waiting was brought to the front, that box.
    std::vector<Request> broughtToFront;
    Answer show(const Request& request) override;
    ToFront showOnItsOwn(const Request& request, Answered answered) override;
    // The user answers the oldest box waiting; false when none is.
    bool answerWaiting(Answer answer);
    // Boxes left waiting close unanswered, as they do with their window.
    void reset();
};

class FakeCommonDialog : public CommonDialog
{
public:
    // Each queue answers its kind of dialog in order; an empty queue means the user cancelled.
    // A save name is what the user typed: the request's default suffix completes it.
    std::deque<std::optional<QString>> openFiles, saveFiles, folders, inputs;
    std::deque<std::optional<QColor>> colors;
    std::deque<std::optional<QFont>> fonts;
    std::deque<bool> pageSetups, prints;
    std::vector<QString> calls; // "openFile", "saveFile", ... in call order
    std::vector<FileRequest> fileRequests;
    std::vector<PageSetupRequest> pageSetupRequests;
    std::vector<PrintRequest> printRequests;
    // What the user changes in the page setup or print dialog before accepting it.
    std::function<void(QPrinter&)> onPageSetup, onPrint;

    std::optional<QString> openFile(const FileRequest& r) override;
    std::optional<QString> saveFile(const FileRequest& r) override;
    std::optional<QColor> chooseColor(const QColor& initial, QWidget* parent) override;
    std::optional<QFont> chooseFont(const QFont& initial, QWidget* parent) override;
    std::optional<QString> chooseFolder(const QString& title, const QString& initialDir,
                                        QWidget* parent) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& defaultText,
                                    QWidget* parent) override;
    bool pageSetup(QPrinter& printer, QWidget* parent) override;
    bool print(QPrinter& printer, QWidget* parent) override;
    bool pageSetupDialog(QPrinter& printer, const PageSetupRequest& r) override;
    bool printDialog(QPrinter& printer, const PrintRequest& r) override;
    void reset();
};

class FakeShell : public Shell
{
public:
    struct Call
    {
        Call(QString kind = {}, QString target = {}, QStringList arguments = {}, QString workingDir = {})
            : kind(std::move(kind)), target(std::move(target)), arguments(std::move(arguments)),
              workingDir(std::move(workingDir))
        {
        }
        QString kind; // "openUrl", "run", "explore"
        QString target;
        QStringList arguments;
        QString workingDir;
        // A start through held handles (start): what the program gets as the handles hold it at
        // that moment: its own file, and the file each argument names, through its handle or by its
        // name read from the folder it starts in ({} where it names none). target, workingDir and
        // an argument handed on by its handle are the names the system gives their files now.
        struct File
        {
            quint64 device = 0, inode = 0;
            quint32 owner = 0;
            bool operator==(const File&) const = default;
        };
        File program;
        std::vector<File> argumentFiles;
        bool programByHandle = false;
        QString name;               // the name the program is started under, its first argument
        QStringList byHandle;       // the arguments handed on by their handles, as named now
        QByteArrayList environment; // all the program gets
    };
    std::vector<Call> calls;
    bool result = true;

    bool openUrl(const QUrl& url) override;
    bool run(const QString& program, const QStringList& arguments, const QString& workingDir) override;
    bool start(const Start& start) override;
    bool explore(const QString& folder) override;
    void reset()
    {
        calls.clear();
        result = true;
    }
};

class FakeSound : public Sound
{
public:
    int beeps = 0;
    void beep() override { ++beeps; }
    void reset() { beeps = 0; }
};

struct TestDoubles
{
    FakeMsgBox msgBox;
    FakeCommonDialog dialogs;
    FakeShell shell;
    FakeSystemInfo system;
    FakeSound sound;
    void reset();
};

// The doubles the test main installed.
TestDoubles& testDoubles();
