#pragma once

#include <QString>

// How a link of a page that is not trusted is judged before the desktop opens it.
namespace UntrustedLinks {

// True when the address may open without a question: a web or mail address (http, https, mailto)
// or a map page on this system. The address is parsed, never searched, so a query, fragment or
// path that merely mentions "http://" changes nothing; folders and every other scheme ask.
bool opensWithoutAsking(const QString& address);

// The text with line breaks and every other control or invisible format character written as a
// visible mark, so a question shows the whole command and no part can hide below the box's edge.
QString visibleControls(const QString& text);

} // namespace UntrustedLinks
