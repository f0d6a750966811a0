#pragma once

#include <QString>
#include <exception>

// A numbered error as the components raise it; the handler that catches it shows the message.
struct ZlError : std::exception
{
    ZlError(long n, QString d) : number(n), description(std::move(d)), m_what(description.toUtf8()) {}
    long number;
    QString description;
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QByteArray m_what;
};

// Error numbers of the platform that callers rely on.
namespace ZlErrorNumber {
constexpr long Overflow = 6;
constexpr long SubscriptOutOfRange = 9;
constexpr long TypeMismatch = 13;
constexpr long ObjectBase = 0x80040000L;
} // namespace ZlErrorNumber
