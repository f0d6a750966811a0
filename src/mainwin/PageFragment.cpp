/*
 * Carries selected objects and their lines through the clipboard as XML. compose writes the
 * fragment, stage parses and checks it without touching the page, and paste adds the staged
 * result. A refusal is thrown from stage, so it comes before any change. Positions lose an offset
 * on the way out and gain one on the way in, and link targets that name places travel as absolute
 * paths.
 */
#include "PageFragment.h"

#include "TrustMark.h"

#include "base/GeneralFunctions.h"
#include "base/ZlError.h"
#include "files/LocalFs.h"
#include "lines/Flow.h"
#include "objects/Objects.h"
#include "platform/CPath.h"
#include "xml/GeneralXMLElements.h"

#include <unordered_set>

namespace PageFragment {

namespace {

[[noreturn]] void refuse(const QString& why)
{
    throw ZlError(kRefused, why);
}

// A kind missing from this list makes stage refuse the whole fragment, so a new object kind has to
// be added here before it can be pasted.
bool knownKind(std::int32_t type)
{
    return type == ObjectKind::Rectangle || type == ObjectKind::Ellipse ||
           type == ObjectKind::RoundRectangle || type == ObjectKind::Link || type == ObjectKind::Text;
}

// A run link's target is a command line, looked up as the program's name where it has no path; the
// other targets name a place and are kept absolute while they travel.
bool namesPlace(const LinkData& link)
{
    return carriesLink(link) && !runsTarget(link);
}

} // namespace

QString compose(const Objects& objects, const Flow& flow, const std::vector<ObjectRef>& selected, int modX,
                int modY, const QString& sCurrentDocument, PageTrust origin)
{
    std::vector<ObjectRecord> records;
    objects.GetFullCopyOfSelectedData(selected, records, modX, modY);
    const LocalFs::Readings readings;
    const QString folder = CPath::PageFolder(sCurrentDocument);
    // The pasting page may lie in another folder, where a relative target would point elsewhere;
    // paste makes it relative again to its own page.
    for (ObjectRecord& r : records)
        if (namesPlace(r.LinkInfo))
            r.LinkInfo.Target = CPath::GetAnyAbsolutePath(folder, r.LinkInfo.Target);
    std::vector<FlowLine> lines;
    flow.GetFullCopyOfSelectedData(selected, lines);

    XmlDocument doc = GeneralXMLElements::CreateXMLDocument();
    XmlNode root = doc.node().appendElement(QStringLiteral("MapPage"));
    if (origin == PageTrust::Untrusted)
        root.setAttribute(TrustMark::kAttribute, QStringLiteral("1"));
    // Inserted before the root, which therefore has to exist first.
    root.insertProcessingInstructionBefore(QStringLiteral("xml"),
                                           QStringLiteral("version='1.0' encoding=\"UTF-16\""));
    objects.GenerateXMLObjectsFromStructure(doc, root, records);
    flow.GenerateXMLLinesFromStructure(doc, root, lines);
    return doc.xml();
}

Staged stage(const QString& text, const Objects& objects, const Flow& flow, int modX, int modY,
             int planeWidth, int planeHeight)
{
    XmlDocument doc = GeneralXMLElements::CreateXMLDocument();
    // Empty text, malformed XML and a document without a root all give the same message.
    if (text.isEmpty() || !doc.loadXml(text) || !doc.documentElement())
        refuse(QStringLiteral("The clipboard data is not valid."));
    const XmlNode root = doc.documentElement();
    Staged s;
    s.origin = TrustMark::of(root);
    objects.ParseXMLObjectsToStructure(doc, root, s.objects);
    flow.ParseXMLLinesToStructure(doc, root, s.lines);

    // The slot numbers the objects carry in the fragment, not slots on this page. Lines refer to
    // their ends by these numbers, so the lines can be checked only after all objects have been
    // collected.
    std::unordered_set<std::int32_t> identities;
    identities.reserve(s.objects.size());
    for (const ObjectRecord& r : s.objects) {
        const ObjectPos& p = r.Obj.Pos;
        // Positions come from outside and may be any int, so the sums are widened before they are
        // compared. With modX 600 and a plane width of 30000, Left 29000 and Width 400 just fit,
        // while Width 401 is refused.
        const long long left = static_cast<long long>(p.Left) + modX;
        const long long top = static_cast<long long>(p.Top) + modY;
        if (!knownKind(r.Obj.Bs.ObjectType))
            refuse(QStringLiteral("The clipboard holds an object of an unknown kind."));
        if (p.Width < 0 || p.Height < 0 || left < 0 || top < 0 || left + p.Width > planeWidth ||
            top + p.Height > planeHeight)
            refuse(QStringLiteral("The pasted objects do not fit on the page."));
        identities.insert(r.Obj.Bs.Index);
        // Counted as a link is followed: a run link is one that does not also open.
        if (carriesLink(r.LinkInfo))
            ++(runsTarget(r.LinkInfo) ? s.runLinks : s.openLinks);
    }
    for (const FlowLine& l : s.lines)
        if (!identities.contains(l.srcObj.Bs.Index) || !identities.contains(l.dstObj.Bs.Index))
            refuse(QStringLiteral("A pasted line does not join two pasted objects."));
    return s;
}

// Does no checking of its own: staged should come from stage with the same modX and modY. It is
// taken by value because its records are moved into the stores.
std::vector<ObjectRef> paste(Staged staged, Objects& objects, Flow& flow, int modX, int modY,
                             bool bGenerateGuids, const QString& sCurrentDocument)
{
    // The identity of what was copied is never kept.
    for (ObjectRecord& r : staged.objects)
        r.GUID = bGenerateGuids ? GeneralFunctions::CreateGuidString() : QString();
    for (FlowLine& l : staged.lines)
        l.GUID = bGenerateGuids ? GeneralFunctions::CreateGuidString() : QString();
    const QString folder = CPath::PageFolder(sCurrentDocument);
    for (ObjectRecord& r : staged.objects)
        if (namesPlace(r.LinkInfo))
            r.LinkInfo.Target = CPath::GetRelativePath(folder, r.LinkInfo.Target);

    // The old references are saved before PasteData takes the records away. Entry n here and entry
    // n in made are the same object before and after, which lets the lines' ends be moved to the
    // new objects.
    std::vector<ObjectRecord> read;
    read.reserve(staged.objects.size());
    for (const ObjectRecord& r : staged.objects) {
        ObjectRecord key;
        key.Obj = r.Obj;
        read.push_back(std::move(key));
    }
    std::vector<ObjectRef> made;
    objects.PasteData(std::move(staged.objects), made, modX, modY);
    if (!staged.lines.empty())
        flow.PasteData(std::move(staged.lines), read, made);
    return made;
}

} // namespace PageFragment
