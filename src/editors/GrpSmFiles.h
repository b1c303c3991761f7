#pragma once

#include "tables/FileHeader.h"
#include "platform/Dialogs.h"

#include <QList>
#include <QString>
#include <functional>

// The file steps the group and macro windows share.
namespace editors {

// Runs the read with the retries, counted in gRetryCount; false after telling why: a file of
// another kind as such, any other failure under failureId (tables::readReported).
bool readDataFileReported(const std::function<tables::FileRead()> &read, int failureId);

// The texts of a group or macro file that left records out.
struct PartialFileTexts
{
    int cutId;   // fewer records than line 2 names, all of them the first: may be cut short
    int fewerId; // fewer records than line 2 names, some from the middle
    int takenId; // the numbers of the records taken
    int keptId;  // what became of the others; 0: nothing said
};

// After a group or macro file was read: when it left records out, one box says which came from
// the file (takenId, with the numbers of `taken`, from 1), then keptId for what became of the
// others; and first, when the file holds fewer records than its line 2 names, that it holds
// fewer (fewerId), or, when those it lacks would have followed its last line, that it may have
// been cut short there (cutId). Nothing is shown for a file that holds every record.
void tellPartialFile(const QString &path, const tables::RecordCount &count, const QList<bool> &taken,
                     const PartialFileTexts &texts);

// Asks for the file to save; the name chosen becomes gParaFileName and the write (0 when
// written) runs with the retries, counted in gRetryCount. A failed write shows
// writeFailureText(failureId).
void saveDataFile(const platform::FileDialogRequest &request,
                  const std::function<int(const QString &path)> &write, int failureId);

} // namespace editors
