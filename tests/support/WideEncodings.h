#pragma once

#include <QList>
#include <QString>
#include <utility>

// Rows of the current test table, whose first columns are "file" (QByteArray) and "encoding"
// (QString): `text` in UTF-16 and UTF-32 of either byte order, each with a byte-order mark and
// without, with the encoding's name; each row's name begins with `what` where it is given.
void addWideEncodingRows(const QString &text, const QString &what = QString());

// Settings files ("[Settings]", "Language=1", "PortNo=3") whose comments outweigh their keys in
// text that is not ASCII (Japanese; Cyrillic; emoji, beyond 16 bits), with CR LF, LF or CR
// line ends: each with its name.
QList<std::pair<QString, QString>> mostlyNonAsciiSettings();
