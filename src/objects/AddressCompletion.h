#pragma once

#include <QString>

// Ctrl+Space in an address box: a typed beginning of a web or mail address becomes its usual
// prefix.
namespace AddressCompletion {

// The loopback host of the "http://l" completion.
inline constexpr char16_t kLoopbackHost[] = u"localhost";

// The completed address, or the empty text when the address (blanks at both ends removed, letters
// lowered) has no completion.
QString complete(const QString& address);

} // namespace AddressCompletion
