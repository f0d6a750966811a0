#pragma once

#include "xml/XmlDocument.h"

// Lowers the size limit of file reads for one test, so that a file past it need not be huge.
class FileLimit
{
public:
    explicit FileLimit(qint64 limit) : m_old(XmlDocument::setMaxFileBytes(limit)) {}
    ~FileLimit() { XmlDocument::setMaxFileBytes(m_old); }
    FileLimit(const FileLimit&) = delete;
    FileLimit& operator=(const FileLimit&) = delete;

private:
    qint64 m_old;
};
