#pragma once

#include "tables/FileRetry.h"

#include <QString>
#include <initializer_list>

namespace platform {
class ItemReader;
}

namespace tables {

// What a group or macro file holds against what its line 2 names: the program always writes
// every record, but a hand-made file may hold fewer, and so does a file cut at a line end.
struct RecordCount
{
    int named = 0;    // the records line 2 names
    int held = 0;     // the records the file holds
    int lastLine = 0; // the last line read
    // The records held are the first ones, in order (1, 2, ...): those lacking would have
    // followed the last line, so the file may have been cut there; otherwise it is whole and
    // only holds fewer records.
    bool firstInOrder = true;
};

// Line 2 of a group or macro file: `items` numbers, the `countItem`-th (from 0) the records it
// names (bounded by `maxRecords`). A line whose items are not numbers is damaged there.
void readCountLine(platform::ItemReader &in, int items, int countItem, int maxRecords, RecordCount &count);

// The first line of the editors' files: the model the file was written for and its kind.
// Opens `path` into `in` and reads that line. Ok when the kind is `kind` and the model one of
// `models`; a file of another model or kind is Rejected, noted as not being of the kind of
// `rejectedMessage` on its first line, for readReported to tell. A file that does not open is
// IoFailed; one far larger than any of these files, or an unreadable line, Damaged; an empty
// one Damaged on line 1.
FileRead openWithHeader(platform::ItemReader &in, const QString &path, const char *kind,
                        std::initializer_list<const char *> models, int rejectedMessage);

} // namespace tables
