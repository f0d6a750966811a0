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
    for (const ObjectRecord& r : records) {
        const int index = store.CreateObject(r.Obj.Bs.ObjectType, r.Obj.Bs.Attributes, r.Obj.Pos, false);
        // The store has no way yet to take a whole record; its slot is plain data it handed out.
        auto& slot = const_cast<ObjectRecord&>(store.Slot(index));
        const ObjectRecord fresh = slot;
        slot = r;
        slot.State = fresh.State;
        slot.Obj.Bs.ID = fresh.Obj.Bs.ID;
        slot.Obj.Bs.Index = fresh.Obj.Bs.Index;
        slot.CreationKey = fresh.CreationKey;
        created.push_back(slot.Obj);
    }
    w.lines().loadLines(doc, root, records, created);

    MapPageGeneralData general;
    if (const XmlNode g = root.firstChildElement(QStringLiteral("General")))
        general.Description = g.firstChildElement(QStringLiteral("Description")).text();
    w.state().PageGeneralData = general;
    w.state().sCurrentDocument = address;
    store.NotifyLastFileName(address);
    store.modified = false;
    w.LinkAddress()->setEditText(address);
    w.UpdateCaption();
    w.RenderPage();
    return true;
}
