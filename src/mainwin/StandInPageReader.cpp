/*
 * Loads a MapPage XML file into the window: it parses the objects first, then clears the old page,
 * pastes objects and lines, sets the page's data and renders.
 */
#include "StandInPageReader.h"

#include "frmMainWin.h"

#include "platform/LocalFs.h"
#include "platform/MsgBox.h"
#include "platform/XmlDocument.h"

#include <QComboBox>

bool StandInPageReader::load(frmMainWin& w, const QString& address)
{
    const QString path = LocalFs::nativePath(address);
    XmlDocument doc;
    // Checked before anything in the window changes, so a file that does not load leaves the open
    // page as it was.
    if (path.isEmpty() || !doc.loadFile(path) || doc.documentElement().name() != QLatin1String("MapPage")) {
        MsgBox::ask(QStringLiteral("Can not open ") + address, MsgBox::Buttons::Ok,
                    MsgBox::Icon::Exclamation);
        return false;
    }
    const XmlNode root = doc.documentElement();
    Objects& store = w.ObjectStorage();
    std::vector<ObjectRecord> records;
    store.ParseXMLObjectsToStructure(doc, root, records);

    w.ResetPageState();
    store.Reset();
    std::vector<ObjectRef> created;
    // The repaint waits for the whole page.
    const bool repaint = w.state().bRepaintEnabled;
    w.state().bRepaintEnabled = false;
    store.PasteData(records, created, 0, 0);
    // Needs both the records and the objects just created from them, so it follows PasteData.
    w.lines().loadLines(doc, root, records, created);

    MapPageGeneralData general;
    if (const XmlNode g = root.firstChildElement(QStringLiteral("General")))
        general.Description = g.firstChildElement(QStringLiteral("Description")).text();
    w.state().PageGeneralData = general;
    w.state().sCurrentDocument = address;
    store.NotifyLastFileName(address);
    // Cleared after the paste, so that a page just opened does not count as changed.
    store.modified = false;
    w.LinkAddress()->setEditText(address);
    w.state().bRepaintEnabled = repaint;
    w.UpdateCaption();
    w.RenderPage();
    return true;
}
