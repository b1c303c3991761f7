#include "support/WideEncodings.h"

#include <QStringEncoder>
#include <QtTest>
#include <utility>

void addWideEncodingRows(const QString &text)
{
    for (const auto &[name, encoding] : {std::pair{"UTF-16LE", QStringConverter::Utf16LE},
                                         std::pair{"UTF-16BE", QStringConverter::Utf16BE},
                                         std::pair{"UTF-32LE", QStringConverter::Utf32LE},
                                         std::pair{"UTF-32BE", QStringConverter::Utf32BE}}) {
        QStringEncoder withMark(encoding, QStringConverter::Flag::WriteBom);
        QStringEncoder without(encoding);
        QTest::addRow("%s with a byte-order mark", name) << QByteArray(withMark(text)) << QString::fromLatin1(name);
        QTest::addRow("%s without", name) << QByteArray(without(text)) << QString::fromLatin1(name);
    }
}
