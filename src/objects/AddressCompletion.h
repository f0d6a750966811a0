#pragma once

#include <QString>

// Ctrl+Space in an address box: a typed beginning of a web or mail address becomes its usual
// prefix. One table serves every address box; each box adds its own rows to the web rows.
namespace AddressCompletion {

// The loopback host of the "http://l" completion.
inline constexpr char16_t kLoopbackHost[] = u"localhost";

// The completion by the web rows alone (the scheme, "www." and the loopback host), or the empty
// text. The address is looked at with blanks at both ends removed and letters lowered.
QString completeWeb(const QString& address);

// The link dialog's completion: the web rows, then "m" for a mail address and "f" for ftp.
QString complete(const QString& address);

} // namespace AddressCompletion
