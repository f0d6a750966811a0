#pragma once

#include "lines/FlowTypes.h"
#include "objects/ObjectTypes.h"

#include <QString>
#include <vector>

class Flow;
class Objects;

// The program's own clipboard format: a map page fragment with the selected objects, placed 4
// pixels inside the fragment's corner, and the lines between them. A fragment on the clipboard
// may come from any program, so a paste checks all of it before the page changes.
namespace PageFragment {

constexpr long kRefused = 0x80040096L; // the object-error base + 150

// The fragment of the selected objects. modX, modY: what is taken off every position.
QString compose(const Objects& objects, const Flow& flow, const std::vector<ObjectRef>& selected, int modX,
                int modY, const QString& sCurrentDocument);

struct Staged
{
    std::vector<ObjectRecord> objects;
    std::vector<FlowLine> lines;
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
