#include "platform/TextCodec.h"

#include "platform/RegularFile.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace platform {

namespace {

const char *const kCodePage = "Windows-31J";

// The length of the bytes before a final Ctrl-Z, one that only blanks and line ends follow. A
// second Ctrl-Z is no end mark of an editor: it stays, and the reader refuses it as damage.
qsizetype lengthBeforeEndMark(const QByteArray &bytes)
{
    qsizetype mark = -1;
    for (qsizetype i = bytes.size() - 1; i >= 0; --i) {
        const char c = bytes.at(i);
        if (c == '\x1a') {
            if (mark >= 0)
                return bytes.size();
            mark = i;
        } else if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
            break;
        }
    }
    return mark >= 0 ? mark : bytes.size();
}

// A byte E0 to FF in valid UTF-8 can only lead a sequence of three or four bytes.
bool holdsLongSequence(QByteArrayView bytes)
{
    for (const char c : bytes)
        if (quint8(c) >= 0xE0)
            return true;
    return false;
}

// Whether Windows-31J holds every character that UTF-8 writes in three or four bytes (U+0800
// and above): the characters whose bytes a Windows-31J file may hold by chance.
bool longSequencesEncodable(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        if (text.at(i).unicode() >= 0x800 && !systemEncodable(QStringView(text).sliced(i, n)))
            return false;
        i += n - 1;
    }
    return true;
}

// The Windows-31J reading. A first byte of a double-byte character that ends the bytes would
// vanish from it, where one before any other byte reads as U+001A: a line end after the bytes,
// which is no second byte of any character, makes it read so at the end too.
QString decodeWindows31J(QStringDecoder &decoder, QByteArrayView bytes)
{
    QString text = decoder.decode(bytes.toByteArray() + '\n');
    text.chop(1);
    return text;
}

// A Windows-31J reading without undefined bytes or characters of the user-defined area.
bool cleanReading(const QStringDecoder &decoder, const QString &text)
{
    if (decoder.hasError())
        return false;
    for (const QChar c : text)
        if (c == QChar::ReplacementCharacter || c.category() == QChar::Other_PrivateUse)
            return false;
    return true;
}

} // namespace

QString decodeSystemText(const QByteArray &bytes)
{
    QByteArrayView body(bytes.constData(), lengthBeforeEndMark(bytes));
    bool marked = false;
    if (body.startsWith("\xEF\xBB\xBF")) {
        body = body.sliced(3);
        marked = true;
    }
    QStringDecoder sjis(kCodePage, QStringDecoder::Flag::Stateless);
    if (marked || holdsLongSequence(body)) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString asUtf8 = utf8.decode(body);
        if (!utf8.hasError()) {
            if (marked || encodeSystemText(asUtf8) || longSequencesEncodable(asUtf8))
                return asUtf8;
            // A Windows-31J kanji with lead byte E0 to EF before a katakana can read as a
            // three-byte UTF-8 sequence too; a reading that holds such a character these files
            // could never have held loses to a clean Windows-31J one.
            const QString asSjis = decodeWindows31J(sjis, body);
            return cleanReading(sjis, asSjis) ? asSjis : asUtf8;
        }
    }
    return decodeWindows31J(sjis, body);
}

std::optional<QByteArray> encodeSystemText(const QString &text)
{
    // Stateless: half a surrogate pair at the end is an error, not a character to come.
    QStringEncoder sjis(kCodePage, QStringEncoder::Flag::Stateless);
    QByteArray out = sjis.encode(text);
    if (sjis.hasError())
        return std::nullopt;
    return out;
}

bool systemEncodable(QStringView character)
{
    return encodeSystemText(character.toString()).has_value();
}

namespace {

QString g_lastReadPath;
QString g_lastReadFailure;
bool g_lastReadTooLarge = false;
bool g_lastReadNotRegular = false;
bool g_lastReadEmpty = false;
int g_lastReadDamagedLine = 0;
bool g_lastReadCutShort = false;

} // namespace

TextFileRead readBoundedFile(const QString &path, QByteArray &bytes, QString *error)
{
    QFile f;
    bool refused = false;
    if (!openRegularForReading(f, path, error, &refused))
        return refused ? TextFileRead::NotRegular : TextFileRead::IoFailed;
    if (f.size() > kMaxTextFileBytes) {
        if (error)
            *error = QStringLiteral("file too large");
        return TextFileRead::TooLarge;
    }
    // Read as it comes, no further than the limit, also where the reported size is wrong (a
    // file of /proc says 0); a buffer of the limit's size would be cleared at every read.
    bytes.clear();
    char chunk[64 * 1024];
    for (;;) {
        const qint64 n = f.read(chunk, qint64(sizeof chunk));
        if (n <= 0)
            break;
        bytes.append(chunk, n);
        if (bytes.size() > kMaxTextFileBytes)
            break;
    }
    if (f.error() != QFileDevice::NoError) {
        if (error)
            *error = f.errorString();
        return TextFileRead::IoFailed;
    }
    if (bytes.size() > kMaxTextFileBytes) {
        if (error)
            *error = QStringLiteral("file too large");
        return TextFileRead::TooLarge;
    }
    return TextFileRead::Ok;
}

TextFileRead readSystemTextFile(const QString &path, QString &text, QString *error)
{
    QString reason;
    QByteArray bytes;
    const TextFileRead read = readBoundedFile(path, bytes, &reason);
    if (read == TextFileRead::Ok)
        text = decodeSystemText(bytes);
    if (error)
        *error = reason;
    g_lastReadPath = path;
    g_lastReadFailure = read == TextFileRead::Ok ? QString() : reason;
    g_lastReadTooLarge = read == TextFileRead::TooLarge;
    g_lastReadNotRegular = read == TextFileRead::NotRegular;
    g_lastReadEmpty = read == TextFileRead::Ok && bytes.isEmpty();
    g_lastReadDamagedLine = 0;
    g_lastReadCutShort = false;
    return read;
}

QString lastReadPath()
{
    return g_lastReadPath;
}

QString lastReadFailure()
{
    return g_lastReadFailure;
}

bool lastReadTooLarge()
{
    return g_lastReadTooLarge;
}

bool lastReadNotRegular()
{
    return g_lastReadNotRegular;
}

bool lastReadEmpty()
{
    return g_lastReadEmpty;
}

int lastReadDamagedLine()
{
    return g_lastReadDamagedLine;
}

bool lastReadCutShort()
{
    return g_lastReadCutShort;
}

void noteDamagedLine(int line, bool cutShort)
{
    g_lastReadDamagedLine = line;
    g_lastReadCutShort = cutShort;
}

} // namespace platform
