/*
 * Keeps the favourites as three parallel lists (name, address, trust) beside the menu items that
 * show them, index k meaning the same favourite in each. Reading the file and organizing both
 * clear everything and append again through AddFavoriteMenuItem, the one place where the lists
 * grow. Opening the menu starts a short timer that compares the file's date with the remembered
 * one and reads again on a difference. A save writes the whole list and remembers the new date.
 */
#include "Favorites.h"

#include "FileDates.h"
#include "MainMenus.h"
#include "TrustMark.h"

#include "base/GeneralFunctions.h"
#include "base/ProgramTexts.h"
#include "base/ZlError.h"
#include "dialogs/frmAddFavorites.h"
#include "dialogs/frmOrganizeFavorites.h"
#include "platform/CPath.h"
#include "platform/ModalRunner.h"
#include "platform/MsgBox.h"
#include "platform/WindowsHelpers.h"
#include "xml/CSimpleXML.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QWidget>

namespace {
const QString kDocument = QStringLiteral("Favorites");
const QString kHeader = QStringLiteral("DefaultAddressList");
const QString kName = QStringLiteral("Name");
const QString kAddress = QStringLiteral("Address");
using ProgramTexts::kCrLf;
} // namespace

Favorites::Favorites(MainMenus& menus, QWidget* mainWindow)
    : m_menus(menus), m_mainWindow(mainWindow), m_menu(menus.menus().mnuFavorites),
      m_separator(menus.items().mnuSeparatorFavorites)
{
    const MainMenus::Items& it = m_menus.items();
    for (QAction* a : {it.mnuAddToFavorites, it.mnuOrganizeFavorites})
        MainMenus::markBuilt(a);
    MainMenus::setEnabled(it.mnuOrganizeFavorites, true);
    connect(it.mnuAddToFavorites, &QAction::triggered, this, &Favorites::mnuAddtoFavorites_Click);
    connect(it.mnuOrganizeFavorites, &QAction::triggered, this, &Favorites::mnuOrganizeFavorites_Click);

    // The check runs from the event loop, after aboutToShow has returned, as it may delete and
    // create items of the very menu that is opening.
    TimerFavorites.setSingleShot(true);
    TimerFavorites.setInterval(1);
    connect(&TimerFavorites, &QTimer::timeout, this, &Favorites::XMLReadFavoritesIfNeeded);
    connect(m_menu, &QMenu::aboutToShow, &TimerFavorites, qOverload<>(&QTimer::start));

    // Item 0 is made once and then only hidden. Both AddFavoriteMenuItem and ClearFavoritesMenu
    // call m_items.front(), so m_items must never become empty.
    newItem();
    ClearFavoritesMenu();
}

// The handler captures its position k for good. That holds because items are added and removed
// only at the end. Object names count from 1, so index 0 is mnuFavoritesElement1.
QAction* Favorites::newItem()
{
    const int k = int(m_items.size());
    auto* a = new QAction(m_menu);
    a->setObjectName(QStringLiteral("mnuFavoritesElement") + QString::number(k + 1));
    m_menu->addAction(a);
    MainMenus::markBuilt(a);
    connect(a, &QAction::triggered, this, [this, k] {
        // Item 0 exists even when the lists are empty; the test keeps at(k) inside them.
        if (k < m_addresses.size())
            emit OpenFavorite(m_addresses.at(k), m_trust.at(k));
    });
    m_items.push_back(a);
    return a;
}

QAction* Favorites::mnuFavoritesElement(int k) const
{
    return k >= 0 && k < int(m_items.size()) ? m_items[std::size_t(k)] : nullptr;
}

bool Favorites::AddFavoriteMenuItem(const QString& sName, const QString& sAddress, PageTrust trust)
{
    if (sAddress.isEmpty())
        return false;
    m_separator->setVisible(true);
    // The first favourite takes over the hidden item 0 and later ones get a new item. With two
    // favourites present, newItem() makes index 2, and the three appends below fill index 2 as
    // well.
    QAction* item = m_names.isEmpty() ? m_items.front() : newItem();
    item->setText(MainMenus::literalText(sName));
    item->setVisible(true);
    item->setEnabled(true);
    m_names << sName;
    m_addresses << sAddress;
    m_trust << trust;
    return true;
}

void Favorites::ClearFavoritesMenu()
{
    // Deleting an action also takes it out of the menu and drops its connection.
    while (m_items.size() > 1) {
        delete m_items.back();
        m_items.pop_back();
    }
    m_items.front()->setVisible(false);
    m_items.front()->setText(QString());
    m_separator->setVisible(false);
    m_names.clear();
    m_addresses.clear();
    m_trust.clear();
}

void Favorites::EnableUserInterface(bool bEnable)
{
    // currentDocument may be unset, and calling an empty std::function throws, so it is tested
    // first.
    const bool hasAddress = currentDocument && !currentDocument().isEmpty();
    MainMenus::setEnabled(m_menus.items().mnuAddToFavorites, bEnable && hasAddress);
    MainMenus::setEnabled(m_menus.items().mnuOrganizeFavorites, bEnable);
    for (QAction* item : m_items)
        item->setEnabled(bEnable);
}

QString Favorites::fileName()
{
    // A failure to form the name becomes an empty string, which the reading methods take as
    // nothing to read. XMLSaveFavorites calls the generator itself instead, so that the error
    // reaches its message.
    try {
        return CSimpleXML::GenerateApplicationDirectoryFileNameWithLoggedUserName(kDocument, 1);
    } catch (const ZlError&) {
        return {};
    }
}

void Favorites::XMLReadFavorites()
{
    // Clearing comes before the early returns, so the menu ends up empty when settings are off,
    // the file name is unknown or the header is missing.
    ClearFavoritesMenu();
    if (!keepsSettings)
        return;
    const QString file = fileName();
    if (file.isEmpty())
        return;
    // The date is taken before the contents. If another instance writes in between, the older date
    // stays remembered and the next opening of the menu reads again.
    sFavoritesFileDate = FileDates::GetFileDateLastModified(file);
    CSimpleXML xml;
    xml.ReadDoc(file);
    const XmlNode header = xml.headerElement(kHeader);
    if (!header)
        return;
    std::vector<XmlNode> elements;
    // Only elements are kept, so white space or comments between them cannot break the pairing
    // below.
    for (const XmlNode& c : header.children())
        if (c.isElement())
            elements.push_back(c);
    std::size_t i = 0;
    // Elements before the first Name are passed over. After that, the reading ends at the first
    // element that stands where a Name is due but is something else.
    while (i < elements.size() && elements[i].name() != kName)
        ++i;
    // Name and Address pairs, one after the other; a pair without an address is skipped.
    while (i < elements.size() && elements[i].name() == kName) {
        const QString name = elements[i].text();
        QString address;
        PageTrust trust = PageTrust::Trusted;
        ++i;
        if (i < elements.size() && elements[i].name() == kAddress) {
            trust = TrustMark::of(elements[i]);
            address = elements[i++].text();
        }
        // For Name A, Address x, Name B, Name C, Address y, the entry B arrives with an empty
        // address and is refused, while A and C are added.
        AddFavoriteMenuItem(name, address, trust);
    }
}

void Favorites::XMLReadFavoritesIfNeeded()
{
    if (!keepsSettings)
        return;
    const QString file = fileName();
    if (file.isEmpty())
        return;
    // Any difference counts, not just a later date. A file that has vanished gives an empty date
    // and so differs from a remembered one.
    if (FileDates::GetFileDateLastModified(file) != sFavoritesFileDate)
        XMLReadFavorites();
}

bool Favorites::XMLSaveFavorites()
{
    // Having nothing to write counts as success, so the caller sees no failure.
    if (!keepsSettings)
        return true;
    try {
        CSimpleXML xml;
        xml.CreateDocAndHeaderElement(kDocument, kHeader);
        for (int k = 0; k < count(); ++k) {
            xml.CreateHeaderSubElement(kName, m_names.at(k));
            xml.CreateHeaderSubElement(kAddress, m_addresses.at(k));
            // Called after the Address is created, since reading takes the trust from the Address
            // element.
            TrustMark::markLastEntry(xml, kHeader, m_trust.at(k));
        }
        const QString file = CSimpleXML::GenerateApplicationDirectoryFileNameWithLoggedUserName(kDocument, 1);
        xml.Save(file);
        // Without this, the next opening of the menu would take the own save for a foreign change
        // and rebuild the list.
        sFavoritesFileDate = FileDates::GetFileDateLastModified(file);
        return true;
    } catch (const ZlError& e) {
        MsgBox::ask(QStringLiteral("Can not save favorites: ") + kCrLf + QString::number(e.number) +
                        QLatin1Char(' ') + e.description,
                    MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation, ProgramTexts::kProgram, 0, m_mainWindow);
        return false;
    }
}

QString Favorites::ProposedName(const QString& sAddress)
{
    const bool url = CPath::IsUrl(sAddress);
    const QString base = url ? GeneralFunctions::GetUrlFileName(sAddress) : CPath::GetFileName(sAddress);
    QString proposed;
    // The first match counts and case matters: "plan.wvm" gives "plan", "plan.WVM" stays whole. A
    // name that is only ".wvm" matches at 0 and is also kept whole.
    const qsizetype at = base.indexOf(QLatin1String(".wvm"));
    if (at > 0) {
        proposed = base.left(at);
        // A folder map is named after its folder.
        if (base == QLatin1String("zenLattice.wvm") && !url)
            proposed = CPath::GetPath(sAddress);
    }
    // The full address is the last resort, when no file name could be cut from it.
    if (proposed.isEmpty())
        proposed = base.isEmpty() ? sAddress : base;
    return proposed;
}

QPoint Favorites::dialogPosition(int leftTwips, int topTwips) const
{
    const QPoint corner = m_mainWindow ? m_mainWindow->pos() : QPoint();
    return corner + QPoint(GeneralFunctions::px(leftTwips), GeneralFunctions::px(topTwips));
}

void Favorites::mnuAddtoFavorites_Click()
{
    const QString address = currentDocument ? currentDocument() : QString();
    if (address.isEmpty())
        return; // a page that was never read or saved has nothing to add
    frmAddFavorites dlg(m_mainWindow);
    dlg.txtName->setText(ProposedName(address));
    // The proposal is preselected, at most 999 characters of it, so that typing replaces it.
    dlg.txtName->setSelection(0, int(std::min<qsizetype>(999, dlg.txtName->text().size())));
    dlg.move(dialogPosition(1400, 1500));
    ModalRunner::run(dlg);
    if (dlg.cmdOkTag == QLatin1String("OK"))
        AddFavoriteMenuItem(dlg.txtName->text(), address, currentTrust ? currentTrust() : PageTrust::Trusted);
    XMLSaveFavorites();
}

void Favorites::mnuOrganizeFavorites_Click()
{
    frmOrganizeFavorites dlg(m_mainWindow);
    dlg.setFavorites(m_names, m_addresses);
    dlg.move(dialogPosition(1400, 1400));
    ModalRunner::run(dlg);
    const QStringList names = dlg.names();
    const QStringList addresses = dlg.AddressList;
    // Rows move and go as the user likes: an address keeps the distrust it had; one typed anew is
    // the user's own.
    QStringList untrusted;
    // Gathered before the clear, which empties m_trust. The match is by address text, so if two
    // favourites share an address and one is untrusted, both come back untrusted.
    for (int k = 0; k < count(); ++k)
        if (m_trust.at(k) == PageTrust::Untrusted)
            untrusted << m_addresses.at(k);
    ClearFavoritesMenu();
    // value(i) gives an empty string when a name has no address beside it, and AddFavoriteMenuItem
    // then leaves that row out.
    for (int i = 0; i < names.size(); ++i)
        AddFavoriteMenuItem(names.at(i), addresses.value(i),
                            untrusted.contains(addresses.value(i)) ? PageTrust::Untrusted
                                                                   : PageTrust::Trusted);
    XMLSaveFavorites();
}
