#pragma once

#include "FolderIdentity.h"
#include "PageBackup.h"
#include "SafeFileWrite.h"
#include "base/FileHandle.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

#include <sys/stat.h>

// The file a page is read from and saved to. What it was when the page was read or last written is
// kept as its Identity; before the next save, what stands at its name is looked at and compared
// with that, so that the save writes only that file: never through a link planted since, never into
// what took the place of the link it was read through, never into a folder that took the place of
// the page's own, never over a device, pipe or folder, and nothing is read from what stands there
// before it has passed. What was looked at stays open while this lives (a load or a save), so the
// save reads and writes exactly that; nothing of it is held once the page is only shown.
class PageFile
{
public:
    // The page's file as it was read or last written by this program.
    struct Identity
    {
        bool known = false;
        // The folder that holds the page's name; when the name was a link, the name it led to and
        // the folder that holds that one. Only what they are is kept, never a hold on them.
        FolderIdentity folder;
        QByteArray linkedTo;
        FolderIdentity targetFolder;
        // The file itself (none yet: device and inode 0), its size and times, and who may do what
        // with it.
        dev_t device = 0;
        ino_t inode = 0;
        qint64 size = 0;
        qint64 modifiedMs = 0;
        struct timespec changed
        {
        };
        SafeFileWrite::Attributes attributes;
    };

    // Why what stands at the name is not to be written (or read).
    enum class Refusal {
        None,
        Failed,     // the system's error, errorNumber()
        FolderGone, // the folder at the name's place is not the page's own any more
        // The page is missing from its folder, mounted again since: another medium with the same
        // name may stand there, and the page is never made anew on it unasked.
        PageGone,
        NowALink,     // a link that was not there when the page was read or saved, or leads elsewhere now
        NoLongerLink, // the page was read through a link, and something else (or nothing) stands there now
        LeftAlone,    // a name the program made itself holds something other than a regular file
        NotAFile,     // a folder, pipe, device or socket stands where the page was
        TooLarge,     // a file larger than a page may be
    };

    // Looks at what stands at path (a name of this system, taken exactly) now. With known, it is
    // compared with what the page's file was. A name the user gave is followed through its links
    // (with known, only as far as the page's own link led), as a file the user names is written; at
    // a name the program made, a link is left alone.
    PageFile(const QString& path, const Identity* known, SafeFileWrite::NamedBy namedBy);

    Refusal refusal() const { return m_refusal; }
    // What the user is told of a refusal.
    QString reason() const;
    int errorNumber() const { return m_err; }
    // What stands at the name, for a refusal of a file that is not a regular one.
    mode_t standingMode() const { return m_standing; }

    // A regular file stands where the page is written (else nothing does).
    bool exists() const { return m_exists; }
    // Its modification time, in milliseconds since the epoch.
    qint64 modifiedMs() const;
    // The file that stands there is not the page's file as it was read or last written: another
    // file, or the same one with another size or time. False when no identity was given.
    bool changedElsewhere() const;
    // The file looked at is the one looked at by other (the same file, size and times).
    bool sameAs(const PageFile& other) const;
    // Its bytes, through the checked read of the file looked at.
    bool read(QByteArray& out, QString& error) const;
    // Makes the page's backup beside its name (the name and the suffix), from its bytes: only over a
    // regular file or nothing, a read-only one too, with the page's owner, group and access control
    // list and never a mode broader than the page's own (PageBackup::write).
    PageBackup::Made writeBackup(const QByteArray& bytes, const QByteArray& suffix) const;
    // Writes the page where it was looked at: the file there is replaced, or made when there is
    // none. With onlyOverRegular, what took the place of a regular file meanwhile is left alone.
    // The new file keeps what the page's file was: its mode, access control list, owner and group
    // (those it has now when it is still the page's file, or a file its owner put there, which only
    // its owner can have changed; those it had when another file took its place). When such a file
    // stands there and its owner and group cannot be given to a new file, nothing is written
    // (ChangesHands): the page is then rewritten in place (rewrite).
    SafeFileWrite::Result write(const QByteArray& bytes, bool onlyOverRegular);
    // The file looked at is the page's to be rewritten in place (after its backup) where a new one
    // cannot take its place: the page's own, or one its owner put there.
    bool mayRewrite() const;
    // Writes the page into the file looked at, in place, so that it keeps its owner, group, mode
    // and access control list; previous holds its bytes as they are, put back on a failure.
    SafeFileWrite::Result rewrite(const QByteArray& bytes, const QByteArray& previous);
    // The page just written may be read by fewer users than the page's file could be (its file
    // system kept less): its mode now, and the mode it had; else nullopt.
    std::optional<std::pair<unsigned, unsigned>> narrowed() const;
    // What the file is now: after a write, the written one.
    Identity identity() const;

    // Reads the page at path (links followed) through the checked read: its bytes and what it was.
    // On failure, there says whether something stood at the name (a file that could not be read,
    // or something other than a file) rather than nothing.
    static bool read(const QString& path, QByteArray& out, Identity& identity, QString& error, bool& there);

private:
    void look(SafeFileWrite::NamedBy namedBy);
    void refuse(Refusal why, int err = 0);
    // Nothing stands at the page's name: refused where its folder was mounted again (PageGone).
    void goneFromRemounted();
    // Opens the folder of a name and keeps what it is; false with the refusal made.
    bool openFolder(const QByteArray& name, std::shared_ptr<FileHandle>& handle, FolderIdentity& identity,
                    const FolderIdentity& known);
    int targetFolder() const { return m_viaLink ? m_linkFolder->get() : m_folder->get(); }
    // The page's own file stands at the name, whatever became of it since.
    bool isPageFile() const;
    // The file at the name is the page's: its own, or, for a page of another user, a file of one
    // name that its owner put there.
    bool ownersFile() const;
    // The attributes the page's file is to keep.
    SafeFileWrite::Attributes pageAttributes() const;
    void wrote(const SafeFileWrite::Result& r);

    QString m_path;
    Identity m_known;
    Refusal m_refusal = Refusal::None;
    int m_err = 0;
    mode_t m_standing = 0;
    QByteArray m_shown; // the folder that is gone, or what a link leads to now

    std::shared_ptr<FileHandle> m_folder = std::make_shared<FileHandle>(); // the folder of the name
    FolderIdentity m_folderIdentity;
    QByteArray m_leaf;
    bool m_viaLink = false;
    QByteArray m_linkedTo;
    std::shared_ptr<FileHandle> m_linkFolder = std::make_shared<FileHandle>(); // of the file a link leads to
    FolderIdentity m_linkFolderIdentity;
    QByteArray m_targetLeaf;
    // The page's folder was mounted again since the page was read: its files' numbers say nothing.
    bool m_remounted = false;

    bool m_exists = false;
    FileHandle m_file; // the regular file there, for reading; may stay closed when it cannot be read
    int m_openError = 0;
    struct stat m_fileStat
    {
    };
    SafeFileWrite::Attributes m_attributes; // of the file there
    bool m_forReading = false;
    bool m_written = false;
    SafeFileWrite::Result m_write;
};
