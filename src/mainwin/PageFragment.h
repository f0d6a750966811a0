#pragma once

#include "PageTrust.h"

#include "lines/FlowTypes.h"
#include "objects/ObjectTypes.h"

#include <QString>
#include <vector>

class Flow;
class Objects;

// The program's own clipboard format: a map page fragment with the selected objects, placed 4
// pixels inside the fragment's corner, and the lines between them. A fragment on the clipboard
// may come from any program, so a paste checks all of it before the page changes. A fragment
// copied from a page that is not trusted carries the trust mark on its root element, which
// readers that do not know it pass over.
namespace PageFragment {

constexpr long kRefused = 0x80040096L; // the object-error base + 150

// The fragment of the selected objects. modX, modY: what is taken off every position. origin: the
// trust of the page they are copied from.
QString compose(const Objects& objects, const Flow& flow, const std::vector<ObjectRef>& selected, int modX,
                int modY, const QString& sCurrentDocument, PageTrust origin);

struct Staged
{
    std::vector<ObjectRecord> objects;
    std::vector<FlowLine> lines;
    // The trust of the page the fragment was copied from; a fragment without the mark is trusted.
    PageTrust origin = PageTrust::Trusted;
    // Its objects carrying a link, of whatever kind: those that start a program when followed, and
    // all others (they open their target, or load it as the next page).
    int runLinks = 0;
    int openLinks = 0;
};

// Reads and checks a fragment as it would land with its corner at (modX, modY): every object of a
// kind the program makes and wholly inside the page, every line joining two of the fragment's
// objects. Throws ZlError when the fragment cannot be pasted whole.
Staged stage(const QString& text, const Objects& objects, const Flow& flow, int modX, int modY,
             int planeWidth, int planeHeight);

// Adds a staged fragment to the page with new GUIDs (or none) and link addresses made relative to
// the open page; the new objects in fragment order.
std::vector<ObjectRef> paste(Staged staged, Objects& objects, Flow& flow, int modX, int modY,
                             bool bGenerateGuids, const QString& sCurrentDocument);

} // namespace PageFragment
