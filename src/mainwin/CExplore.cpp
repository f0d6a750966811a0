/*
 * Keeps the window's history as two stacks whose tops are the ends of the lists. Visits go onto
 * BackList, and getBack and getForward carry the shared entries from one list to the other.
 */
#include "CExplore.h"

void CExplore::clearForward()
{
    ForwardList.clear();
}

void CExplore::DocScrollPosition(int vertical, int horizontal)
{
    if (BackList.isEmpty())
        return;
    BackList.last()->VScrollPosition = vertical;
    BackList.last()->HScrollPosition = horizontal;
}

void CExplore::removeCurrent()
{
    if (!BackList.isEmpty())
        BackList.removeLast();
}

void CExplore::addLink(const QString& sLink, PageTrust trust)
{
    auto entry = std::make_shared<CLink>();
    entry->sLink = sLink;
    entry->trust = trust;
    // A page begun with New is replaced by the next visit.
    if (!BackList.isEmpty() && BackList.last()->sLink.isEmpty())
        BackList.removeLast();
    BackList.append(entry);
    // A new visit starts a new branch, so the pages ahead are dropped.
    ForwardList.clear();
}

CExplore::Entry CExplore::getBack(int iAmount)
{
    Entry result;
    for (int i = 0; i < iAmount; ++i) {
        if (BackList.isEmpty())
            continue;
        // The entry before the last becomes current. With A, B, C, getBack(2) returns A and leaves
        // ForwardList as C, B, so Forward gives B first.
        if (BackList.size() >= 2)
            result = BackList.at(BackList.size() - 2);
        // Forward never returns to an unsaved new page.
        if (!BackList.last()->sLink.isEmpty())
            ForwardList.append(BackList.last());
        BackList.removeLast();
    }
    return result;
}

CExplore::Entry CExplore::getForward(int iAmount)
{
    Entry result;
    for (int i = 0; i < iAmount; ++i) {
        if (ForwardList.isEmpty())
            continue;
        result = ForwardList.takeLast();
        BackList.append(result);
    }
    return result;
}
