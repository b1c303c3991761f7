#pragma once

#include <QString>

// Rows of the current test table, whose first columns are "file" (QByteArray) and "encoding"
// (QString): `text` in UTF-16 and UTF-32 of either byte order, each with a byte-order mark and
// without, with the encoding's name.
void addWideEncodingRows(const QString &text);
