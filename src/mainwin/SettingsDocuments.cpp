#include "SettingsDocuments.h"

#include "frmMainWin.h"

#include "platform/CSimpleXML.h"
#include "platform/ZlError.h"

namespace {
const QString kRecent = QStringLiteral("MostRecentlyUsed");

QString fileOf(const QString& document)
{
    try {
        return CSimpleXML::GenerateApplicationDirectoryFileNameWithLoggedUserName(document, 1);
    } catch (const ZlError&) {
        return {}; // no user name: nothing is read or written
    }
}

void save(CSimpleXML& x, const QString& file)
{
    if (file.isEmpty())
        return;
    try {
        x.Save(file);
    } catch (const ZlError&) {
        // Settings that cannot be written are not worth stopping the shutdown for.
    }
}
} // namespace

void SettingsDocuments::LoadRecentFiles(frmMainWin& w)
{
    m_recent.clear();
    const QString file = fileOf(kRecent);
    if (file.isEmpty())
        return;
    CSimpleXML x;
    x.ReadDoc(file);
    x.ActivateHeaderElement(QStringLiteral("MRU"));
    for (QString a = x.GetFirstHeaderSubElement(QStringLiteral("Address"));
         !a.isEmpty() && m_recent.size() < 10; a = x.GetNextHeaderSubElement(QStringLiteral("Address")))
        m_recent << a;
    w.state().iMruCount = int(m_recent.size()) - 1;
}

void SettingsDocuments::SaveRecentFiles(frmMainWin&)
{
    CSimpleXML x;
    x.CreateDocAndHeaderElement(kRecent, QStringLiteral("MRU"));
    for (const QString& a : m_recent)
        x.CreateHeaderSubElement(QStringLiteral("Address"), a);
    save(x, fileOf(kRecent));
}
