/*
 * Runs file replacements and turns their results into message boxes, return values or exceptions.
 * The choice in write depends on who named the file: a user's name goes to replaceFile, another to
 * replaceOwnFile, which shows the boxes for a refusal or an unsynced folder itself. On either
 * path, write throws a failure from the text and number it collected.
 */
#include "SafeFileWriteNotices.h"

#include "MsgBox.h"
#include "base/ProgramTexts.h"
#include "base/SystemError.h"
#include "files/LocalFs.h"

namespace SafeFileWrite {

Outcome replaceOwnFile(const QString& path, const QByteArray& bytes, QWidget* parent, QString* error,
                       int* errorNumber, std::optional<unsigned> mode, bool evenReadOnly)
{
    const Result r = replaceOwn(path, bytes, mode, evenReadOnly);
    QString why;
    if (r.outcome == Outcome::Refused) {
        why = tellLeftAlone(path, r.standing, parent);
    } else if (r.outcome == Outcome::Failed) {
        why = systemError(r.err);
    } else if (!r.synced) {
        tellNotSynced(path, r.err, parent);
    }
    if (error)
        *error = why;
    // Written gives 0 even when the folder's sync failed: r.err then holds the sync's error, which
    // must not pass for a failed write.
    if (errorNumber)
        *errorNumber = r.outcome == Outcome::Written ? 0 : r.err;
    return r.outcome;
}

QString tellLeftAlone(const QString& path, const QString& standing, QWidget* parent)
{
    const QString why = standing + QStringLiteral(" stands in its place and was left alone: a file this "
                                                  "program names itself replaces only a regular file.");
    MsgBox::ask(QStringLiteral("The file was not written:") + ProgramTexts::kCrLf + ProgramTexts::kCrLf +
                    LocalFs::displayName(path) + ProgramTexts::kCrLf + ProgramTexts::kCrLf + why,
                MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation, ProgramTexts::kProgram, 0, parent);
    return why;
}

void tellNotSynced(const QString& path, int err, QWidget* parent)
{
    MsgBox::ask(QStringLiteral("The file was written, but may not be on the disk yet: ") +
                    LocalFs::displayName(path) + ProgramTexts::kCrLf +
                    QStringLiteral("Its folder could not be synced: ") + systemError(err),
                MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation, ProgramTexts::kProgram, 0, parent);
}

bool write(NamedBy namedBy, const QString& path, const QByteArray& bytes, QWidget* parent)
{
    QString error;
    int number = 0;
    if (namedBy == NamedBy::User) {
        // Kept apart from number because replaceFile can return true and still have a sync error
        // to tell.
        int notSynced = 0;
        if (!replaceFile(path, bytes, &error, &number, &notSynced))
            throw writeError(number, error);
        if (notSynced != 0)
            tellNotSynced(path, notSynced, parent);
        return true;
    }
    switch (replaceOwnFile(path, bytes, parent, &error, &number)) {
    case Outcome::Written:
        return true;
    // The user has already seen the box from replaceOwnFile, so a refusal is returned and not
    // thrown as well.
    case Outcome::Refused:
        return false;
    case Outcome::Failed:
    case Outcome::ChangesHands:
        break;
    }
    throw writeError(number, error);
}

} // namespace SafeFileWrite
