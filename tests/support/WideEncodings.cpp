/*
 * Test data for reading settings files in wide encodings. `addWideEncodingRows` adds rows to the
 * current QTest table, so it must be called inside a _data function after the columns are
 * declared. Each row encodes a text in UTF-16 or UTF-32, in either byte order, with or without a
 * byte-order mark. `mostlyNonAsciiSettings` builds settings file texts whose non-ASCII comments
 * outweigh their keys.
 */
#include "support/WideEncodings.h"

#include <QStringEncoder>
#include <QtTest>

void addWideEncodingRows(const QString &text, const QString &what)
{
    // With `what` empty the row names start with the encoding, e.g. "UTF-16LE without"; with
    // "short" they read "short, UTF-16LE without".
    const QString prefix = what.isEmpty() ? QString() : what + QStringLiteral(", ");
    for (const auto &[name, encoding] : {std::pair{"UTF-16LE", QStringConverter::Utf16LE},
                                         std::pair{"UTF-16BE", QStringConverter::Utf16BE},
                                         std::pair{"UTF-32LE", QStringConverter::Utf32LE},
                                         std::pair{"UTF-32BE", QStringConverter::Utf32BE}}) {
        // Each encoder is fresh and called once per row, so in the marked rows the mark stands at
        // the very start of the file.
        QStringEncoder withMark(encoding, QStringConverter::Flag::WriteBom);
        QStringEncoder without(encoding);
        QTest::addRow("%s%s with a byte-order mark", qPrintable(prefix), name)
            << QByteArray(withMark(text)) << QString::fromLatin1(name);
        QTest::addRow("%s%s without", qPrintable(prefix), name) << QByteArray(without(text)) << QString::fromLatin1(name);
    }
}

QList<std::pair<QString, QString>> mostlyNonAsciiSettings()
{
    const QList<std::pair<QString, QString>> comments = {
        {QStringLiteral("Japanese"),
         QStringLiteral("\u3053\u306e\u30d5\u30a1\u30a4\u30eb\u306f\u30dd\u30fc\u30c8\u3068\u8a00\u8a9e\u306e\u8a2d\u5b9a"
                        "\u3092\u4fdd\u5b58\u3057\u307e\u3059\u3002\u624b\u3067\u7de8\u96c6\u3057\u306a\u3044\u3067"
                        "\u304f\u3060\u3055\u3044\u3002")},
        {QStringLiteral("Cyrillic"),
         QStringLiteral("\u042d\u0442\u043e\u0442\u0444\u0430\u0439\u043b\u0445\u0440\u0430\u043d\u0438\u0442\u043f\u043e"
                        "\u0440\u0442\u0438\u044f\u0437\u044b\u043a\u043d\u0435\u043f\u0440\u0430\u0432\u044c\u0442"
                        "\u0435\u0435\u0433\u043e")},
        {QStringLiteral("emoji"), QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x94\xA7\xF0\x9F\x93\x9D").repeated(12)},
    };
    QList<std::pair<QString, QString>> files;
    for (const auto &[script, comment] : comments) {
        // Each of the three scripts is paired with three line ends, giving nine files.
        for (const auto &[endName, end] : {std::pair{"CR LF", "\r\n"}, std::pair{"LF", "\n"}, std::pair{"CR", "\r"}}) {
            const QString eol = QLatin1String(end);
            // The comment stands before the keys and after them, each time longer than they are.
            const QString text = QStringLiteral("; ") + comment.repeated(2) + eol + QStringLiteral("[Settings]") + eol
                                 + QStringLiteral("Language=1") + eol + QStringLiteral("PortNo=3") + eol
                                 + QStringLiteral("; ") + comment.repeated(3) + eol;
            // Names read, for example, "Cyrillic comments, LF".
            files.append({QStringLiteral("%1 comments, %2").arg(script, QLatin1String(endName)), text});
        }
    }
    return files;
}
