#include "MsgBox.h"

#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>

namespace {

using Answer = MsgBox::Answer;
using Buttons = MsgBox::Buttons;

QList<QPair<QMessageBox::StandardButton, Answer>> buttonsOf(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok:
        return {{QMessageBox::Ok, Answer::Ok}};
    case Buttons::OkCancel:
        return {{QMessageBox::Ok, Answer::Ok}, {QMessageBox::Cancel, Answer::Cancel}};
    case Buttons::AbortRetryIgnore:
        return {{QMessageBox::Abort, Answer::Abort},
                {QMessageBox::Retry, Answer::Retry},
                {QMessageBox::Ignore, Answer::Ignore}};
    case Buttons::YesNoCancel:
        return {{QMessageBox::Yes, Answer::Yes},
                {QMessageBox::No, Answer::No},
                {QMessageBox::Cancel, Answer::Cancel}};
    case Buttons::YesNo:
        return {{QMessageBox::Yes, Answer::Yes}, {QMessageBox::No, Answer::No}};
    case Buttons::RetryCancel:
        return {{QMessageBox::Retry, Answer::Retry}, {QMessageBox::Cancel, Answer::Cancel}};
    }
    return {{QMessageBox::Ok, Answer::Ok}};
}

QMessageBox::Icon iconOf(MsgBox::Icon icon)
{
    switch (icon) {
    case MsgBox::Icon::None:
        break;
    case MsgBox::Icon::Critical:
        return QMessageBox::Critical;
    case MsgBox::Icon::Question:
        return QMessageBox::Question;
    case MsgBox::Icon::Exclamation:
        return QMessageBox::Warning;
    case MsgBox::Icon::Information:
        return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

// The width beside the label in its row: the margins, the icon and whatever spaces them.
int besideLabel(const QGridLayout& grid, int labelAt)
{
    int row = 0, column = 0, rows = 1, columns = 1;
    grid.getItemPosition(labelAt, &row, &column, &rows, &columns);
    const QMargins margins = grid.contentsMargins();
    int width = margins.left() + margins.right();
    for (int i = 0; i < grid.count(); ++i) {
        int r = 0, c = 0, rs = 1, cs = 1;
        grid.getItemPosition(i, &r, &c, &rs, &cs);
        if (i != labelAt && r <= row && row < r + rs)
            width += grid.itemAt(i)->sizeHint().width() + qMax(0, grid.horizontalSpacing());
    }
    return width;
}

bool isMark(char32_t c)
{
    const QChar::Category k = QChar::category(c);
    return k == QChar::Mark_NonSpacing || k == QChar::Mark_SpacingCombining || k == QChar::Mark_Enclosing;
}

// A text longer than this never fits the label: half a screen of lines at most 420 pixels wide
// holds far fewer characters. A longer one goes to the scrolling box unmeasured, so whatever
// arrives costs no more than this to measure.
constexpr qsizetype kMostLabelChars = 4000;
// Qt takes time that grows with the square of the marks a character carries, each time the text is
// laid out, and the label lays its text out several times: a character with more goes to the
// scrolling box, which lays out only what comes into view, once.
constexpr int kMostLabelMarks = 32;

bool hasPiledMarks(const QString& text)
{
    int marks = 0;
    for (const char32_t c : QStringView(text).toUcs4()) {
        marks = isMark(c) ? marks + 1 : 0;
        if (marks > kMostLabelMarks)
            return true;
    }
    return false;
}

// Whether the label shows the whole text. It breaks lines only where a line may break (never inside
// a word, nor at a no-break space), so a part wider than the label, or a text taller than the
// screen allows, would be cut. Measured with the label's own font at the narrowest width the box
// gives a text that wraps: half the screen, at most 420 pixels, less what stands beside the label.
bool fitsLabel(QMessageBox& box, QLabel& label, const QGridLayout& grid, const QString& text)
{
    const QScreen* shownOn = box.screen();
    if (!shownOn || text.size() > kMostLabelChars || hasPiledMarks(text))
        return false;
    box.ensurePolished();
    label.ensurePolished();
    const QRect screen = shownOn->availableGeometry();
    const int width = qMin(screen.width() / 2, 420) - besideLabel(grid, grid.indexOf(&label));
    QTextDocument laidOut;
    laidOut.setDocumentMargin(0);
    laidOut.setDefaultFont(label.font());
    QTextOption option = laidOut.defaultTextOption();
    option.setWrapMode(QTextOption::WordWrap);
    laidOut.setDefaultTextOption(option);
    laidOut.setPlainText(text);
    laidOut.setTextWidth(width);
    return width > 0 && laidOut.idealWidth() <= width && laidOut.size().height() <= screen.height() / 2;
}

// The scrolling box lays out a paragraph whole once it comes into view, and Qt takes time that grows
// faster than the length for a long line or a long word, and time for every paragraph it holds. So
// a paragraph of the box holds at most this many characters: a longer line is held as several, and
// short lines share a paragraph, each ending in a line separator.
constexpr qsizetype kMostBoxLineChars = 1000;

// Whether a character begins at `at`: neither the second half of a surrogate pair nor a mark or
// joined part of the character before it.
bool beginsCharacter(const QString& text, qsizetype at)
{
    const QChar c = text.at(at);
    if (c.isLowSurrogate() && text.at(at - 1).isHighSurrogate())
        return false;
    const char32_t point = c.isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate()
                               ? QChar::surrogateToUcs4(c, text.at(at + 1))
                               : char32_t(c.unicode());
    return !isMark(point) && point != 0x200D && text.at(at - 1) != QChar(0x200D);
}

// Where the piece of a long line that begins at `from` ends: after the last blank of its second
// half, else before the last character that begins in it, else (a character with more marks than a
// piece holds) between two of its marks.
qsizetype pieceEnd(const QString& text, qsizetype from)
{
    const qsizetype most = from + kMostBoxLineChars;
    for (qsizetype at = most; at > from + kMostBoxLineChars / 2; --at)
        if (text.at(at - 1).isSpace())
            return at;
    for (qsizetype at = most; at > from; --at)
        if (beginsCharacter(text, at))
            return at;
    return text.at(most).isLowSurrogate() && text.at(most - 1).isHighSurrogate() ? most - 1 : most;
}

// A line ends where the box would end a paragraph.
bool endsLine(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\n' || u == u'\r' || u == QChar::ParagraphSeparator || u == 0xFDD0 || u == 0xFDD1;
}

// The text as the box holds it: paragraphs of bounded length, each line of the text, or piece of a
// long one, in one of them; and where each line or piece begins, in the box and in the text, so that
// a place in the box names a place in the text whatever ended its line there.
struct Paragraphs
{
    struct Start
    {
        qsizetype held;  // in the box's text
        qsizetype given; // in the text as it came
    };
    QString text;
    QList<Start> starts;
    qsizetype length = 0; // of the last paragraph
    int lines = 0;        // in the last paragraph

    void startParagraph()
    {
        text += u'\n';
        length = 0;
        lines = 0;
    }
    void add(const QString& whole, qsizetype from, qsizetype to)
    {
        starts.append({text.size(), from});
        text += QStringView(whole).mid(from, to - from);
        length += to - from;
        ++lines;
    }
    // A line of at most kMostBoxLineChars, in the last paragraph while there is room.
    void addLine(const QString& whole, qsizetype from, qsizetype to)
    {
        if (lines > 0) {
            if (length + 1 + (to - from) > kMostBoxLineChars) {
                startParagraph();
            } else {
                text += QChar::LineSeparator;
                ++length;
            }
        }
        add(whole, from, to);
    }
    // A longer line, in pieces that each begin a paragraph.
    void addLongLine(const QString& whole, qsizetype from, qsizetype to)
    {
        for (bool first = true; from < to; first = false) {
            const qsizetype end = to - from > kMostBoxLineChars ? pieceEnd(whole, from) : to;
            if (!first || lines > 0)
                startParagraph();
            add(whole, from, end);
            from = end;
        }
    }
    // The place in the text of a place in the box: the end of a line for the break after it.
    qsizetype given(qsizetype held) const
    {
        const auto after = std::upper_bound(starts.begin(), starts.end(), held,
                                            [](qsizetype at, const Start& s) { return at < s.held; });
        if (after == starts.begin())
            return 0;
        const Start& start = *(after - 1);
        return start.given + (held - start.held);
    }
};

Paragraphs paragraphsOf(const QString& text)
{
    Paragraphs out;
    out.text.reserve(text.size() + 16);
    qsizetype from = 0;
    for (qsizetype at = 0; at <= text.size(); ++at) {
        if (at < text.size() && !endsLine(text.at(at)))
            continue;
        if (at - from > kMostBoxLineChars)
            out.addLongLine(text, from, at);
        else
            out.addLine(text, from, at);
        // A message's line ends are CR LF: one end of a line.
        if (at + 1 < text.size() && text.at(at) == u'\r' && text.at(at + 1) == u'\n')
            ++at;
        from = at + 1;
    }
    return out;
}

// A read-only box that holds the text as paragraphs of bounded length, laid out lazily as they come
// into view, wrapping at any character. Copying gives the part of the text selected as it came,
// every character of it, without the breaks the box made.
class WholeText : public QPlainTextEdit
{
public:
    WholeText(const QString& text, QWidget* parent) : QPlainTextEdit(parent), m_text(text)
    {
        setObjectName(QStringLiteral("msgBoxWholeText"));
        setReadOnly(true);
        setLineWrapMode(QPlainTextEdit::WidgetWidth);
        setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        document()->setUndoRedoEnabled(false);
        m_paragraphs = paragraphsOf(text);
        setPlainText(m_paragraphs.text);
        m_paragraphs.text.clear();
    }

protected:
    QMimeData* createMimeDataFromSelection() const override
    {
        const QTextCursor selected = textCursor();
        const qsizetype from = m_paragraphs.given(selected.selectionStart());
        const qsizetype to = m_paragraphs.given(selected.selectionEnd());
        auto* data = new QMimeData;
        data->setText(m_text.mid(from, to - from));
        return data;
    }

private:
    const QString m_text;
    Paragraphs m_paragraphs;
};

// The text goes into a read-only box in the label's place, wrapping at any character and
// scrolling, so every part of it can be read. The label stays empty: laying the text out there
// would hold the window.
void showScrolling(QMessageBox& box, QLabel& label, QGridLayout& grid, const QString& text)
{
    int row = 0, column = 0, rows = 1, columns = 1;
    grid.getItemPosition(grid.indexOf(&label), &row, &column, &rows, &columns);
    auto* whole = new WholeText(text, &box);
    whole->setMinimumSize(480, 220);
    label.clear();
    label.hide();
    grid.addWidget(whole, row, column, rows, columns);
    // Screen readers read the text from the box, as they read a label's.
    box.setAccessibleDescription(text);
}

// The message box keeps its text as it came: Ctrl+C on the box copies it, wherever it is shown.
class TextMessageBox : public QMessageBox
{
public:
    TextMessageBox(const QString& text, QWidget* parent) : QMessageBox(parent), m_text(text) {}

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Copy)) {
            if (QClipboard* clipboard = QGuiApplication::clipboard())
                clipboard->setText(m_text);
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }

private:
    const QString m_text;
};

Answer answerOf(Buttons buttons, int clicked)
{
    for (const auto& b : buttonsOf(buttons))
        if (b.first == clicked)
            return b.second;
    return MsgBox::closedAnswer(buttons);
}

class QtMsgBox : public MsgBox
{
public:
    Answer show(const Request& r) override { return answerOf(r.buttons, createRealBox(r)->exec()); }

    ToFront showOnItsOwn(const Request& r, Answered answered) override
    {
        QMessageBox* box = createRealBox(r).release();
        box->setAttribute(Qt::WA_DeleteOnClose);
        // Not modal and not activated: the window the user types in keeps the keyboard, and no
        // key typed there reaches the box.
        box->setWindowModality(Qt::NonModal);
        box->setAttribute(Qt::WA_ShowWithoutActivating);
        // Answered once: by a button, or as closed when it goes with its window.
        auto pending = std::make_shared<Answered>(std::move(answered));
        const auto give = [pending](Answer a) {
            if (Answered answer = std::exchange(*pending, nullptr))
                answer(a);
        };
        QObject::connect(box, &QDialog::finished, box,
                         [give, buttons = r.buttons](int clicked) { give(answerOf(buttons, clicked)); });
        QObject::connect(box, &QObject::destroyed,
                         [give, buttons = r.buttons] { give(closedAnswer(buttons)); });
        box->show();
        // Asked for by the user, the box may take the keyboard.
        return [shown = QPointer<QMessageBox>(box)] {
            if (!shown || !shown->isVisible())
                return;
            if (shown->isMinimized())
                shown->showNormal();
            // Shown without activating, it chose no button for the keyboard: the default one takes
            // it, unless the user already moved it elsewhere in the box.
            if (!shown->focusWidget() && shown->defaultButton())
                shown->defaultButton()->setFocus(Qt::ActiveWindowFocusReason);
            shown->raise();
            shown->activateWindow();
        };
    }
};

} // namespace

MsgBox::Answer MsgBox::closedAnswer(Buttons buttons)
{
    const auto all = buttonsOf(buttons);
    for (const auto& b : all)
        if (b.second == Answer::Cancel)
            return Answer::Cancel;
    return buttons == Buttons::YesNo ? Answer::No : all.front().second;
}

std::unique_ptr<MsgBox> MsgBox::createReal()
{
    return std::make_unique<QtMsgBox>();
}

std::unique_ptr<QMessageBox> MsgBox::createRealBox(const Request& r)
{
    std::unique_ptr<QMessageBox> box = std::make_unique<TextMessageBox>(r.text, r.parent);
    box->setWindowTitle(r.title);
    // Messages carry names, addresses and answers from outside: never markup, never a link.
    box->setTextFormat(Qt::PlainText);
    box->setIcon(iconOf(r.icon));
    const auto buttons = buttonsOf(r.buttons);
    QMessageBox::StandardButtons all;
    for (const auto& b : buttons)
        all |= b.first;
    box->setStandardButtons(all);
    if (r.defaultButton >= 0 && r.defaultButton < buttons.size())
        box->setDefaultButton(buttons[r.defaultButton].first);
    auto* grid = qobject_cast<QGridLayout*>(box->layout());
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    // The label never gets a text it cannot show: laying out a long one alone would hold the window.
    if (grid && label && grid->indexOf(label) >= 0 && !fitsLabel(*box, *label, *grid, r.text))
        showScrolling(*box, *label, *grid, r.text);
    else
        box->setText(r.text);
    return box;
}
