#pragma once

#include "PageTrust.h"

#include "xml/CSimpleXML.h"

// The mark a settings document keeps on an address added while its page was not trusted: an
// attribute of the address element, which readers that do not know it pass over. An address
// without it is trusted, as every address was before the mark existed.
namespace TrustMark {

inline const QString kAttribute = QStringLiteral("Untrusted");

// Marks the element the document's header received last.
inline void markLastEntry(CSimpleXML& x, const QString& header, PageTrust trust)
{
    if (trust != PageTrust::Untrusted)
        return;
    const XmlNode h = x.headerElement(header);
    XmlNode last = h ? h.lastChild() : XmlNode();
    if (last && last.isElement())
        last.setAttribute(kAttribute, QStringLiteral("1"));
}

inline PageTrust of(const XmlNode& address)
{
    return address.hasAttribute(kAttribute) && address.attribute(kAttribute) != QLatin1String("0")
               ? PageTrust::Untrusted
               : PageTrust::Trusted;
}

} // namespace TrustMark
