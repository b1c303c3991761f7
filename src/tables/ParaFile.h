#pragma once

#include "tables/FileRetry.h"
#include "platform/Dialogs.h"

#include <QString>

// The parameter file (".pmt"): the whole parameter set as sections of comma-separated rows.

extern QString gParaFileName; // name (without folder) of the last parameter file saved

// Writes the parameter set (not the exchange table); 0 written, 1 failed. The actuator codes
// are rebuilt from their parts first.
int WriteParaFile(const QString &path);

// The open dialog, the read (retried on input/output failures) and the unpacking into the
// parameter set: 0 loaded, 1 not loaded (the operator has been told), -1 dialog cancelled.
// The file's axis use (`fileAxisUse`, a mask) is for the caller to take as the PC's, with the
// file's actuators: a file whose "1. AXIS" differs from the PC's axis use is told first, naming
// each axis (fileAxisUseText).
int LoadParaFile(int &fileAxisUse);

namespace tables {

// Reads a file into the exchange table only. Any failure leaves the exchange table as it was,
// without a message: a wrong header is noted for readReported (Rejected), a damaged line for
// readFailureText.
FileRead readParaFile(const QString &path);

platform::FileDialogRequest paraOpenRequest();
platform::FileDialogRequest paraSaveRequest();

// The parameter file read with the retries into the exchange table and, with `unpack`, into the
// parameter set; false after telling why in one box: a file of another kind as such
// (rejectedFileText), any other failure under 681 with the file's reason (readFailureText). The
// one road every command reads by.
bool readParaFileReported(const QString &path, bool unpack);
// The file part of the parameter window's open command: readParaFileReported with the
// unpacking. 0 loaded, 1 not.
int openParaFileFrom(const QString &path);
// The box that tells a parameter file's "1. AXIS" (`fileMask`) that differs from the PC's axis
// use (`pcMask`), naming each axis: with `pcFollows` the PC takes the file's axes (a file loaded
// for the actuators), else the window keeps the PC's and takes the file's values of those axes
// only (the window's open).
QString fileAxisUseText(int fileMask, int pcMask, bool pcFollows);
// The file part of its save command: write with retries, then message 14 or 13. 0 written.
int saveParaFileTo(const QString &path);

} // namespace tables
