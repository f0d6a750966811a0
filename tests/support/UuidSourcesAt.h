#pragma once

#include "files/FolderIdentity.h"

// The lookups of disks' UUIDs pointed at folders of the test's, for its scope.
class UuidSourcesAt
{
public:
    explicit UuidSourcesAt(const FolderIdentity::UuidSources& sources)
        : m_before(FolderIdentity::setUuidSources(sources))
    {
    }
    ~UuidSourcesAt() { FolderIdentity::setUuidSources(m_before); }
    UuidSourcesAt(const UuidSourcesAt&) = delete;
    UuidSourcesAt& operator=(const UuidSourcesAt&) = delete;

private:
    FolderIdentity::UuidSources m_before;
};
