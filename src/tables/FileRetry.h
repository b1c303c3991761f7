#pragma once

#include <QString>
#include <functional>
#include <initializer_list>

namespace tables {

// How a reader of the system's files ended. Only an input/output failure is worth another
// try; a rejected header has been told to the operator already, and a damaged file stays
// damaged.
enum class FileRead { Ok, IoFailed, Rejected, Damaged };

constexpr int kFileTries = 6;
constexpr int kFileRetryMs = 100;

// Runs the read, and again 100 ms later while it fails for input/output, at most six times.
FileRead readWithRetry(const std::function<FileRead()> &read);
// Runs the write (true when written) the same way; true when a try succeeded.
bool writeWithRetry(const std::function<bool()> &write);
// The operator's message of a failed write: the message's text, then the reason of the last
// try on a line of its own (platform::lastWriteFailure), when one is known.
QString writeFailureText(int messageId);
// The operator's message of a file not read: the message's text, then readFailureReason() and
// readFailureAdvice(), each on a line of its own, where known.
QString readFailureText(int messageId);
// Why the last file read was refused, naming it: that it is empty (3152); the line its reader
// found damaged (3016) or ending without its line end (3050); or that it could not be read (3052) with the system's
// reason, its size (3032), its kind (3042) or the link to nothing it is (3094). Empty when the
// last read failed for none of these.
QString readFailureReason();
// What the operator can do about a data file refused so: mend the line or take another copy
// (3090), check the file or choose another (3091, 3095; an empty one, 3095). Empty when no
// reason is known.
QString readFailureAdvice();
// Runs the read with the retries; true when it read. Every failure is told here, in one box:
// a file of another kind (Rejected) with rejectedFileText, any other with
// readFailureText(failureId); `damageReason`, when given and not empty, words a damaged line
// in the reader's own terms in place of readFailureReason() (the position file names the
// position its line holds).
bool readReported(const std::function<FileRead()> &read, int failureId,
                  const std::function<QString()> &damageReason = {});
// A reader that finds a file of another kind (its first line, noted with
// platform::noteDamagedLine, is not that of its own kind) notes which kind it is not, its
// message, and answers Rejected.
FileRead rejectedAs(int messageId);
// The refusal of such a file: the message noted (which kind it is not), the file and the
// line (3150), the open given up (20), what to do (3151).
QString rejectedFileText();
// The message of one of the program's own lists (the actuator catalogue, the factory lists, the
// alarm lists) that could not be used: `missingIds` only when nothing is at the path; a file that
// is there (a link to nothing too) is told as damaged or unreadable, named with its line or the
// system's reason, then "replace it" (3051). `headline`, when given, comes first.
QString listFailureText(const QString &path, std::initializer_list<int> missingIds,
                        const QString &headline = QString());

} // namespace tables
