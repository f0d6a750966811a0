/*
 * Keeps a most-recently-used list directly in menu actions, each holding an address, its display
 * text and an untrusted mark. AddRecentFile looks the address up and either inserts it or moves it
 * to the top; both paths shift contents between actions while the actions stay where they are.
 * Loading feeds the stored addresses through the same path, and saving walks the actions from
 * index 0. Without the submenu no action is made, so the list stays empty.
 */
#include "RecentFiles.h"

#include "MainMenus.h"
#include "TrustMark.h"

#include "base/ProgramTexts.h"
#include "base/ZlError.h"
#include "platform/MsgBox.h"
#include "xml/CSimpleXML.h"

#include <QAction>
#include <QMenu>

namespace {
const QString kDocument = QStringLiteral("MostRecentlyUsed");
const QString kHeader = QStringLiteral("AddressList");
const QString kAddress = QStringLiteral("Address");
const char* const kUntrusted = "untrusted";

XmlNode nextElement(XmlNode n)
{
    while (n && !n.isElement())
        n = n.nextSibling();
    return n;
}
} // namespace

RecentFiles::RecentFiles(MainMenus& menus, QObject* parent) : QObject(parent), m_menus(menus)
{
    if (QAction* sub = m_menus.items().mnuRecentFiles)
        m_menu = sub->menu();
}

QString RecentFiles::fileName()
{
    // A failure becomes an empty name: loading then does nothing, while saving turns it into an
    // error message.
    try {
        return CSimpleXML::GenerateApplicationDirectoryFileNameWithLoggedUserName(kDocument, 1);
    } catch (const ZlError&) {
        return {};
    }
}

QString RecentFiles::caption(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items[index]->data().toString() : QString();
}

PageTrust RecentFiles::trust(int index) const
{
    return index >= 0 && index < m_items.size() && m_items[index]->property(kUntrusted).toBool()
               ? PageTrust::Untrusted
               : PageTrust::Trusted;
}

// Address, text and trust must move together, or an address would take over the trust of another
// entry. Neither index is checked here; the callers keep both in range.
void RecentFiles::copyEntry(int from, int to)
{
    m_items[to]->setData(m_items[from]->data());
    m_items[to]->setText(m_items[from]->text());
    m_items[to]->setProperty(kUntrusted, m_items[from]->property(kUntrusted));
}

QStringList RecentFiles::addresses() const
{
    QStringList out;
    for (int i = 0; i < m_items.size(); ++i)
        out << caption(i);
    return out;
}

void RecentFiles::AddRecentFile(const QString& sAddress, PageTrust trust)
{
    const int i = FindRecentFile(sAddress);
    if (i == -1)
        InsertRecentFile(sAddress, trust);
    else
        MoveRecentFileToTop(sAddress, trust, i);
}

int RecentFiles::FindRecentFile(const QString& sAddress) const
{
    for (int i = 0; i < m_items.size(); ++i)
        if (caption(i).compare(sAddress, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void RecentFiles::InsertRecentFile(const QString& sAddress, PageTrust trust)
{
    if (!m_menu)
        return;
    if (m_items.size() < kMaxEntries) {
        QAction* a = m_menu->addAction(QString());
        const int index = int(m_items.size());
        a->setObjectName(QStringLiteral("mnuMRU%1").arg(index));
        // Known to the menus, so that the busy switch turns it off with the other file commands.
        m_menus.adopt(a);
        // The action reports its own position, not an address, which stays right because entries
        // move by copying contents and the actions are not reordered.
        connect(a, &QAction::triggered, this, [this, index] { emit EntryChosen(index); });
        m_items << a;
    }
    // With ten entries the oldest falls off the end.
    const QString newest = sAddress;
    // Goes from the end so that each entry is copied before it is overwritten: with three actions,
    // 1 goes to 2, then 0 to 1, leaving 0 free for the new address.
    for (int n = int(m_items.size()) - 1; n >= 1; --n)
        copyEntry(n - 1, n);
    MoveRecentFileToTop(newest, trust, 0);
    for (QAction* a : {m_menus.items().mnuSeparatorMRU, m_menus.items().mnuRecentFiles})
        if (a)
            a->setVisible(true);
}

void RecentFiles::MoveRecentFileToTop(const QString& sAddress, PageTrust trust, int index)
{
    if (index < 0 || index >= m_items.size())
        return;
    // Only entries above the old place move: for index 3, 2 goes to 3, 1 to 2 and 0 to 1, and
    // those from 4 on stay.
    for (int n = index; n >= 1; --n)
        copyEntry(n - 1, n);
    // The spelling and the trust of the latest call win.
    m_items[0]->setData(sAddress);
    m_items[0]->setText(MainMenus::literalText(sAddress));
    m_items[0]->setProperty(kUntrusted, trust == PageTrust::Untrusted);
}

void RecentFiles::LoadRecentFiles()
{
    const QString file = fileName();
    if (file.isEmpty())
        return;
    CSimpleXML x;
    x.ReadDoc(file);
    // Every Address element counts, whatever white space or comments a hand edit left between them;
    // an empty one, or another element, ends the list. Only the first spelling of an address stays
    // on the menu, and nothing past the entries the menu keeps is read: a huge file would only slow
    // the start.
    const XmlNode header = x.headerElement(kHeader);
    std::vector<std::pair<QString, PageTrust>> read;
    QStringList seen;
    for (XmlNode n = header ? header.firstChildElement(kAddress) : XmlNode();
         n && n.name() == kAddress && !n.text().isEmpty() && read.size() < size_t(kMaxEntries);
         n = nextElement(n.nextSibling())) {
        const QString a = n.text();
        // A repeated address is skipped before it counts, so it takes none of the ten places.
        if (seen.contains(a, Qt::CaseInsensitive))
            continue;
        seen << a;
        read.emplace_back(a, TrustMark::of(n));
    }
    // Each address added lands on top, so adding from last to first puts the document's first
    // address at index 0 again.
    for (auto i = read.rbegin(); i != read.rend(); ++i)
        AddRecentFile(i->first, i->second);
}

void RecentFiles::SaveRecentFiles()
{
    try {
        CSimpleXML x;
        x.CreateDocAndHeaderElement(kDocument, kHeader);
        for (int i = 0; i < m_items.size(); ++i) {
            x.CreateHeaderSubElement(kAddress, caption(i));
            // The call names no entry, so it has to follow directly on the creation of the element
            // it marks.
            TrustMark::markLastEntry(x, kHeader, trust(i));
        }
        const QString file = fileName();
        // The throw is caught below, so a missing user name is reported in the same message box as
        // a failed save.
        if (file.isEmpty())
            throw ZlError(ZlErrorNumber::ObjectBase + 1, QStringLiteral("The user name is not available."));
        x.Save(file);
    } catch (const ZlError& e) {
        MsgBox::ask(QStringLiteral("Error: Can not save MRU list") + ProgramTexts::kCrLf +
                        QString::number(e.number) + QLatin1Char(' ') + e.description,
                    MsgBox::Buttons::Ok, MsgBox::Icon::Critical, ProgramTexts::kProgram);
    }
}
