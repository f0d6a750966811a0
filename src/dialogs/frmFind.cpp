/*
 * Places the controls of the search window at fixed positions and keeps the outcome of each
 * showing in a tag. Find Next, Cancel and Esc all go through finish(), which stores the tag and
 * hides the window. The close box goes through closeEvent first, which marks the window as gone
 * for good. Each new showing starts in showEvent with an empty tag.
 */
#include "frmFind.h"

#include "base/GeneralFunctions.h"
#include "platform/DialogParts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int Tpp = int(GeneralFunctions::kDocumentTwipsPerPixel);

QRect twips(int left, int top, int width, int height)
{
    return QRect(left / Tpp, top / Tpp, width / Tpp, height / Tpp);
}

// Names, positions and fonts a widget, then returns it with its own type so that creation and
// assignment fit in one statement. Only a size of exactly 9 points switches to Segoe UI; other
// sizes keep the widget's family.
template <class W> W* place(W* w, const char* name, const QRect& r, double points)
{
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(r);
    QFont f(points == 9 ? QStringLiteral("Segoe UI") : w->font().family());
    f.setPointSizeF(points);
    w->setFont(f);
    return w;
}

// The two ends may come in either order: 4440 and 2400 give a line that starts at 2400 and is 2040
// twips long.
QFrame* rule(QWidget* parent, int x1, int x2, int y)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(twips(std::min(x1, x2), y, std::abs(x2 - x1), 30));
    return line;
}

} // namespace

frmFind::frmFind(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFind"));
    setWindowTitle(QStringLiteral("Find"));
    DialogParts::fixedFrame(this, QSize(5910 / Tpp, 3765 / Tpp), true);
    setModal(true);

    QLabel* findWhat =
        place(new QLabel(QStringLiteral("Fi&nd what:"), this), "lblFindWhat", twips(120, 240, 1095, 255), 9);
    txtFindWhat = place(new QLineEdit(this), "txtFindWhat", twips(1440, 240, 3015, 285), 9);
    // With its field as buddy the label shows the access key instead of the ampersand.
    findWhat->setBuddy(txtFindWhat);
    cmdFindNext = place(new QPushButton(QStringLiteral("&Find Next"), this), "cmdFindNext",
                        twips(4560, 240, 1215, 375), 9);
    // Matches the empty field; from here on the textChanged handler below keeps the button in step
    // with the text.
    cmdFindNext->setEnabled(false);
    cmdFindNext->setDefault(true);
    btnCancel = place(new QPushButton(QStringLiteral("Cancel"), this), "btnCancel",
                      twips(4560, 720, 1215, 375), 8.25);
    place(new QLabel(QStringLiteral("Search for"), this), "lblSearch", twips(1440, 720, 975, 255), 9);
    chkSearchForText = place(new QCheckBox(QStringLiteral("Object && Link &Text"), this), "chkSearchForText",
                             twips(1560, 1200, 2415, 255), 8.25);
    chkSearchForText->setChecked(true);
    chkSearchForLines = place(new QCheckBox(QStringLiteral("&Lines"), this), "chkSearchForLines",
                              twips(1560, 1560, 1455, 255), 8.25);
    chkForAddress = place(new QCheckBox(QStringLiteral("&Address"), this), "chkForAddress",
                          twips(1560, 1920, 1455, 255), 8.25);
    chkCustomXml = place(new QCheckBox(QStringLiteral("Custom &Xml"), this), "chkCustomXml",
                         twips(1560, 2280, 1935, 255), 8.25);
    place(new QLabel(QStringLiteral("Search Options"), this), "Label1", twips(1440, 2760, 1455, 255), 9);
    chkMatchCase = place(new QCheckBox(QStringLiteral("Match &Case"), this), "chkMatchCase",
                         twips(1560, 3240, 1575, 375), 8.25);
    rule(this, 4440, 2400, 840)->setObjectName(QStringLiteral("Line3"));
    rule(this, 4440, 2880, 2880)->setObjectName(QStringLiteral("Line1"));

    connect(txtFindWhat, &QLineEdit::textChanged, this,
            [this](const QString& text) { cmdFindNext->setEnabled(!text.isEmpty()); });
    connect(cmdFindNext, &QPushButton::clicked, this, [this] { finish(QStringLiteral("OK")); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { finish(QString()); });
}

// The tag is stored first because done() emits accepted or rejected, and handlers of those signals
// may ask for it.
void frmFind::finish(const QString& tag)
{
    m_tag = tag;
    // Hidden, not closed: the next Find shows the last search.
    done(tag.isEmpty() ? QDialog::Rejected : QDialog::Accepted);
    hide();
}

// QDialog calls this for Esc and from its closeEvent, so both end with an empty tag like the
// Cancel button.
void frmFind::reject()
{
    finish(QString());
}

void frmFind::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Without this, the "OK" of the previous search would still stand while the window is open
    // again.
    m_tag.clear();
    if (!txtFindWhat->text().isEmpty()) {
        txtFindWhat->setFocus();
        // Selects the old text so that typing replaces it; at most the first 999 characters are
        // selected.
        txtFindWhat->setSelection(0, std::min<int>(999, txtFindWhat->text().size()));
    }
}

void frmFind::closeEvent(QCloseEvent* event)
{
    // A close that reaches an already hidden window changes neither the tag nor the flag. Both are
    // set before the base class runs, since that calls reject() and so emits the dialog's signals.
    if (isVisible()) {
        m_tag.clear();
        m_closedForGood = true;
    }
    QDialog::closeEvent(event);
}
