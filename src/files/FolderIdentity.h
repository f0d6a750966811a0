#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <ctime>
#include <sys/types.h>

// What a folder is: the very folder on one instance of a file system, and where that file system
// is mounted. It is taken while the folder is open (during a load or a save) and kept without
// holding the folder, so that a stick whose page is shown can still be ejected; the next save
// compares what stands at the folder's place then with it.
struct FolderIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    // When the folder was made, where the file system tells: a folder made since in place of a
    // removed one may get the removed one's number, never its birth.
    bool bornKnown = false;
    struct timespec born
    {
    };
    // The mount it was reached through: its number in the mount table (given again once the mount
    // is gone), its number that is never given again (0 where the system has none), the file
    // system's type, the folder of it mounted, and the folder's place below the mount point.
    int mountId = -1;
    quint64 uniqueMountId = 0;
    QByteArray type;
    QByteArray root;
    QByteArray within;
    // What names this instance of the file system wherever and however often it is mounted: the
    // UUID of its block device, and the id the system gives it where that is not made of the
    // device's number (which another stick in the same slot gets too). Empty where not known.
    QByteArray uuid;
    QByteArray fsid;

    // The identity of the folder open as handle (a handle that reads nothing will do); device and
    // inode 0 when it cannot be looked at.
    static FolderIdentity of(int handle);

    enum class Verdict {
        Same,      // the very folder, on the mount it was on
        Remounted, // the same folder of the same file system, mounted again: its files' numbers say nothing
        Other,     // another folder, or another file system at the folder's place
    };
    // What this folder, looked at now, is to the folder known.
    Verdict against(const FolderIdentity& known) const;

    // Where the system tells which UUID a block device carries: the folder of links named after the
    // UUIDs that lead to the devices' nodes, and udev's folder of records named b<major>:<minor>.
    struct UuidSources
    {
        QByteArray byUuid = "/dev/disk/by-uuid";
        QByteArray udevData = "/run/udev/data";
    };
    // Tests point the lookups elsewhere; gives the sources used before.
    static UuidSources setUuidSources(const UuidSources& sources);
    // The UUID of the file system on the block device major:minor; empty when the system does not
    // tell it.
    static QByteArray uuidOf(unsigned major, unsigned minor);
};
