#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "PageTrust.h"

// One visited page: the address as it was asked for ("" for an unsaved new page), the trust the
// page had, so that going back to it gives it the same, and where the page was scrolled when it
// was left.
class CLink
{
public:
    QString sLink;
    PageTrust trust = PageTrust::Trusted;
    int VScrollPosition = 0;
    int HScrollPosition = 0;
};

// The browsing history of the window, in memory only. BackList runs oldest first and ends with
// the page now shown; ForwardList ends with the page Forward returns to. An entry moves between
// the lists as one object, keeping its scroll position.
class CExplore
{
public:
    using Entry = std::shared_ptr<CLink>;

    QList<Entry> BackList;
    QList<Entry> ForwardList;

    void clearForward();
    // Stores the scroll position in the current entry; nothing while the history is empty.
    void DocScrollPosition(int vertical, int horizontal);
    void removeCurrent();
    void addLink(const QString& sLink, PageTrust trust);
    // Moves up to iAmount entries; the entry now current, or null when none moved.
    Entry getForward(int iAmount);
    Entry getBack(int iAmount);
    bool getBackExist() const { return BackList.size() >= 2; }
    bool getForwardExist() const { return !ForwardList.isEmpty(); }
};
