// Message boxes for the texts that reach them from a page or a server: a run question whose
// argument is 1 MB, 1 MB of short words, a letter carrying 100,000 marks (and one carrying 3,999, a
// text short enough for the label to be considered), and the update check
// answering a document of 900 KB. Each is timed from the request to the box painted on screen
// (offscreen), next to a bare QMessageBox with a one-line text built, shown and painted the same way
// in the same round; the median time of each and the median of the per-round ratios are printed.
// The window must answer within a second whatever the text.

#include "BenchApplication.h"
#include "BenchSupport.h"

#include "mainwin/UpdateCheck.h"
#include "platform/MsgBox.h"
#include "platform/UntrustedLinks.h"

#include <QMessageBox>
#include <QWidget>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

// A box as the user gets it: built, shown and painted.
void showPainted(QMessageBox& box)
{
    box.show();
    QApplication::processEvents();
    box.grab();
    box.close();
}

// Answers every box of the program with the real one, shown and painted, then Ok.
class PaintedMsgBox : public MsgBox
{
public:
    Answer show(const Request& request) override
    {
        const std::unique_ptr<QMessageBox> box = createRealBox(request);
        showPainted(*box);
        return Answer::Ok;
    }
};

MsgBox::Request request(const QString& text)
{
    MsgBox::Request r;
    r.text = text;
    r.buttons = MsgBox::Buttons::YesNoCancel;
    r.icon = MsgBox::Icon::Exclamation;
    return r;
}

double bareBox()
{
    return timedMs([] {
        QMessageBox box;
        box.setText(QStringLiteral("The specified file was not found."));
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        showPainted(box);
    });
}

} // namespace

int main(int argc, char** argv)
{
    BenchApplication app(argc, argv);
    PaintedMsgBox realBoxes;
    ScopedService<MsgBox> boxes(realBoxes);

    const QString argument =
        QStringLiteral("WWW SECURITY WARNING:\r\n\r\nDo you really want to run or open \r\n") +
        UntrustedLinks::visibleControls(QStringLiteral("/usr/bin/printf ") + QString(1024 * 1024, u'A')) +
        QStringLiteral(" ?");
    QString words;
    for (int i = 0; words.size() < 1024 * 1024; ++i)
        words += QStringLiteral("w%1 ").arg(i % 97);
    const QString marks = QStringLiteral("/home/me/x") + QString(100000, QChar(0x0301)) +
                          QStringLiteral("\nThe specified file was not found.");
    const QString fewerMarks = QStringLiteral("x") + QString(3999, QChar(0x0301));
    const QByteArray update = "<?xml version='1.0' encoding='UTF-8'?><zenLattice><VersionInformation>"
                              "<LatestVersion>10.0.86</LatestVersion><Message>" +
                              QByteArray(900 * 1024, 'x') + "</Message></VersionInformation></zenLattice>";
    QWidget owner;
    UpdateCheck check(&owner);

    struct Case
    {
        const char* name;
        std::function<double()> ours;
    };
    const auto boxFor = [](const QString& text) {
        return [text] {
            return timedMs([&] {
                const std::unique_ptr<QMessageBox> b = MsgBox::createRealBox(request(text));
                showPainted(*b);
            });
        };
    };
    const Case cases[] = {
        {"run question, 1 MB argument", boxFor(argument)},
        {"message, 1 MB of short words", boxFor(words)},
        {"message, 100,000 marks on one letter", boxFor(marks)},
        {"message, 3,999 marks on one letter", boxFor(fewerMarks)},
        {"update check, 900 KB answer", [&] { return timedMs([&] { check.report(update); }); }},
    };
    for (const Case& c : cases) {
        const Comparison result = compareSamples(c.ours, bareBox, 7);
        printComparison(c.name, result, 0, "box", "bare QMessageBox");
        std::printf("  %s: %.0f ms from request to painted box (goal: under 1000 ms)\n", c.name,
                    result.oursMs);
    }
    return 0;
}
