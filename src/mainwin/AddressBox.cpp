#include "AddressBox.h"

#include "BusySwitch.h"
#include "GeneralOptions.h"
#include "MainWinState.h"
#include "MapPageDocuments.h"

#include "objects/AddressCompletion.h"
#include "platform/CPath.h"
#include "platform/WindowsHelpers.h"
#include "toolbar/qvtToolbar.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

AddressBox::AddressBox(QComboBox* box, qvtToolbar* toolbar1, MainWinState& state, MapPageDocuments& page,
                       BusySwitch& busy, QObject* parent)
    : QObject(parent), m_box(box), m_toolbar1(toolbar1), m_state(state), m_page(page), m_busy(busy)
{
    m_box->setInsertPolicy(QComboBox::NoInsert);
    // A single-line text box: the box keeps no list, so it shows no arrow that would open nothing.
    // Borderless, as the box's sub-controls are only styled once the box itself is.
    m_box->setStyleSheet(QStringLiteral("QComboBox { border: none; padding: 0px 2px; }"
                                        "QComboBox::drop-down { width: 0px; border: none; }"
                                        "QComboBox::down-arrow { image: none; width: 0px; }"));
    // The box takes the focus for its line and gets the keys.
    m_box->installEventFilter(this);
    if (QLineEdit* edit = m_box->lineEdit())
        edit->installEventFilter(this);
    m_timerAddressComplete.setSingleShot(true);
    m_timerAddressComplete.setInterval(10);
    connect(&m_timerAddressComplete, &QTimer::timeout, this, &AddressBox::applyCompletion);
}

std::optional<AddressBox::Completion> AddressBox::Complete(const QString& text, bool withHomePage)
{
    const auto done = [](const QString& s) { return Completion{s, int(s.size())}; };
    if (const QString web = AddressCompletion::completeWeb(text); !web.isEmpty())
        return done(web);
    if (withHomePage && text.trimmed().toLower() == QLatin1String("m"))
        return done(kHomeName);
    return std::nullopt;
}

bool AddressBox::IsDefaultHomePage(const QString& sAddress, const QString& homePagePath)
{
    return CPath::GetPath(sAddress).compare(CPath::GetPath(homePagePath), Qt::CaseInsensitive) == 0 &&
           CPath::GetFileName(sAddress).compare(CPath::GetFileName(homePagePath), Qt::CaseInsensitive) == 0;
}

QString AddressBox::text() const
{
    return m_box->currentText();
}

bool AddressBox::edited() const
{
    return m_box->lineEdit() && m_box->lineEdit()->isModified();
}

QString AddressBox::addressOf(const QString& text)
{
    if (text.compare(kHomeName, Qt::CaseInsensitive) == 0)
        return GeneralOptions::GetDefaultHomePagePath();
    if (CPath::IsUrl(text) && text.startsWith(QLatin1String("www.")))
        return QStringLiteral("http://") + text;
    return text;
}

void AddressBox::ShowAddress(const QString& sAddress)
{
    if (CPath::IsUrl(sAddress)) {
        m_box->setEditText(sAddress);
        m_toolbar1->setButtonToolTipText(QStringLiteral("Up"), kHomeName);
        return;
    }
    const bool home = IsDefaultHomePage(sAddress, GeneralOptions::GetDefaultHomePagePath());
    m_box->setEditText(home ? kHomeName : sAddress);
    m_toolbar1->setButtonEnabled(QStringLiteral("Up"), !home);
    m_toolbar1->setButtonToolTipText(QStringLiteral("Up"), QStringLiteral("Up"));
}

bool AddressBox::KeyPressEnter()
{
    // The text and whether the user edited it are taken once, before saving changes what the box shows.
    const QString typed = text();
    // An empty box names nothing to open.
    if (typed.trimmed().isEmpty())
        return true;
    const bool bEdited = edited();
    if (m_state.options.PlaySounds)
        GeneralFunctions::PlayClickSound();
    if (!m_page.AutoSaveOrAskSaveChanges())
        return false;
    // Saving may have shown the page's own address in the box.
    m_box->setEditText(typed);
    if (QLineEdit* edit = m_box->lineEdit())
        edit->setModified(bEdited);
    const QString t = addressOf(typed);
    if (t != typed && CPath::IsUrl(t))
        ShowAddress(t);
    emit OpenAddress(t, bEdited);
    return true;
}

void AddressBox::applyCompletion()
{
    m_timerAddressComplete.stop();
    const std::optional<Completion> c = Complete(text(), true);
    if (!c)
        return;
    m_box->setEditText(c->text);
    // The completed text is the user's own typing.
    if (QLineEdit* edit = m_box->lineEdit()) {
        edit->setModified(true);
        edit->setCursorPosition(c->caret);
    }
}

bool AddressBox::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        if (!m_state.bTextBoxHasFocus) {
            m_busy.setTextBoxHasFocus(true);
            // Only the user entering the box empties the page's selections; the program handing
            // the keyboard back after a load leaves what the load selected.
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::OtherFocusReason)
                emit UserEntered();
        }
        break;
    case QEvent::FocusOut:
        if (!m_box->hasFocus() && !(m_box->lineEdit() && m_box->lineEdit()->hasFocus()))
            m_busy.setTextBoxHasFocus(false);
        break;
    case QEvent::KeyPress: {
        // The box itself holds the keyboard focus and hands keys to its line by a direct call
        // that no filter sees; a key sent to the line straight goes on up to the box when the
        // line leaves it, so the line's keys end here.
        const bool line = watched == m_box->lineEdit();
        if (watched != m_box && !line)
            break;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Space && (key->modifiers() & Qt::ControlModifier)) {
            if (Complete(text(), true))
                m_timerAddressComplete.start();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            return KeyPressEnter() || line;
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
