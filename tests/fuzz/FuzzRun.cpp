#include "FuzzRun.h"

#include "core/Messages.h"
#include "platform/DialogScript.h"
#include "platform/ItemWriter.h"
#include "platform/TextCodec.h"
#include "tables/ParaSet.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// The readers log every refusal and the script every box: millions of lines in a fuzz run.
// QZ_FUZZ_LOG keeps them, to see why an input failed.
void quiet(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

struct Process
{
    Process()
    {
        if (!qEnvironmentVariableIsSet("QZ_FUZZ_LOG"))
            qInstallMessageHandler(quiet);
    }
    int argc = 1;
    char name[5] = "fuzz";
    char *argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
};

// The application lives to the end (libFuzzer may leave by exit(), before Qt's own globals go);
// the scratch folder goes with the process's static objects, unless a check aborted it.
QTemporaryDir &scratch()
{
    static Process *p = new Process;
    Q_UNUSED(p);
    static QTemporaryDir dir;
    return dir;
}

// Only blanks: the readers skip such a line, so no damage stands on it.
bool blank(const QByteArray &line)
{
    for (const char c : line)
        if (c != ' ' && c != '\t')
            return false;
    return true;
}

// The file's lines as the readers count them: every line end (CR LF once, CR or LF alone)
// opens one; one Ctrl-Z that only blanks and line ends follow ends the file.
QList<QByteArray> linesOf(QByteArray bytes)
{
    qsizetype mark = -1;
    for (qsizetype i = bytes.size() - 1; i >= 0; --i) {
        const char c = bytes.at(i);
        if (c == '\x1a' && mark >= 0) {
            mark = -1; // a second one is no end mark
            break;
        }
        if (c == '\x1a')
            mark = i;
        else if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            break;
    }
    if (mark >= 0)
        bytes.truncate(mark);
    QList<QByteArray> lines{QByteArray()};
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n')
            ++i;
        if (c == '\r' || c == '\n')
            lines << QByteArray();
        else
            lines.last() += c;
    }
    return lines;
}

} // namespace

void fuzzFail(const char *what, const QString &detail)
{
    std::fprintf(stderr, "fuzz check failed: %s\n%s\n", what, qPrintable(detail));
    std::fflush(stderr);
    std::abort();
}

void requireSame(const QStringList &before, const QStringList &after, const char *what)
{
    fuzzRequire(before.size() == after.size(), what,
                QStringLiteral("%1 lines, then %2").arg(before.size()).arg(after.size()));
    for (qsizetype i = 0; i < before.size(); ++i)
        fuzzRequire(before.at(i) == after.at(i), what, before.at(i) + QStringLiteral(" -> ") + after.at(i));
}

QStringList paraSetState(bool withTable)
{
    QStringList out;
    for (int i = 0; i < kParaItems && withTable; ++i)
        for (int r = 0; r < kParaRows; ++r)
            out << QStringLiteral("table %1.%2 %3").arg(i).arg(r).arg(gParaTmp[i][r].toString());
    for (const tables::ParaItem &item : tables::kParaItemTable)
        for (int a = 0; a < (item.perAxis ? kAxisCount : 1); ++a)
            out << QStringLiteral("item %1.%2 %3")
                       .arg(item.number)
                       .arg(a)
                       .arg(item.store == tables::ParaStore::Text ? item.textAt(a) : QString::number(item.valueAt(a)));
    for (int a = 0; a < kAxisCount; ++a)
        out << QStringLiteral("axis %1 %2%3%4")
                   .arg(a)
                   .arg(gDevIsQz[a])
                   .arg(gDevSetteiVertical[a])
                   .arg(gDevSetteiWithPG[a]);
    out << QStringLiteral("mask %1").arg(gAxisMask);
    return out;
}

QString fuzzPath(const QString &name)
{
    fuzzRequire(scratch().isValid(), "no scratch folder", scratch().errorString());
    return scratch().filePath(name);
}

QString fuzzFile(const QString &name, const QByteArray &bytes)
{
    const QString path = fuzzPath(name);
    QFile f(path);
    fuzzRequire(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size(),
                "the input could not be written", f.errorString());
    return path;
}

QByteArray fuzzBytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

QByteArray fuzzReadBack(const QString &path)
{
    QFile f(path);
    fuzzRequire(f.open(QIODevice::ReadOnly), "a written file could not be read back", path);
    return f.readAll();
}

void requireToldRefusal(const platform::DialogScript &boxes, const QString &path, const QByteArray &bytes,
                        const QString &otherKind)
{
    const QStringList shown = boxes.prompts();
    fuzzRequire(shown.size() == 1, "a refusal is told in one box", shown.join(QStringLiteral(" | ")));
    fuzzRequire(otherKind.isEmpty() || !shown.first().startsWith(otherKind + QStringLiteral("\r\n"))
                    || shown.first().contains(LoadResText(3151)),
                "a file of another kind is told what to do", shown.first());
    fuzzRequire(shown.first().contains(QDir::toNativeSeparators(path)), "the refusal names its file", shown.first());
    if (platform::lastReadEmpty()) {
        fuzzRequire(bytes.isEmpty() && shown.first().contains(LoadResText(3152).arg(QDir::toNativeSeparators(path))),
                    "only an empty file is told as empty, and such a file so", shown.first());
        return;
    }
    fuzzRequire(!bytes.isEmpty(), "an empty file is told as empty", shown.first());
    const int line = platform::lastReadDamagedLine();
    if (line > 0) {
        const QList<QByteArray> lines = linesOf(bytes);
        fuzzRequire(line <= lines.size(), "the refusal names a line the file holds",
                    QString::number(line) + QStringLiteral(": ") + shown.first());
        // A blank line named is the first of its run (a file of blank lines alone is damaged on
        // its first): where a row left blank or missing stands, never one inside a tail of them.
        fuzzRequire(!blank(lines.at(line - 1)) || line == 1 || !blank(lines.at(line - 2)),
                    "the refusal names a blank line after another", shown.first());
        fuzzRequire(shown.first().contains(QString::number(line)), "the refusal names its line", shown.first());
    }
}

bool onlyAsciiText(const QByteArray &bytes)
{
    const QString text = platform::decodeSystemText(bytes);
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.isSpace() || (c.unicode() >= 0x20 && c.unicode() < 0x7f);
    });
    const QStringList lines = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(
        QRegularExpression(QStringLiteral("[\r\n]")));
    return ascii && std::none_of(lines.begin(), lines.end(), [](const QString &line) {
        return line.trimmed().isEmpty() && !blank(line.toLatin1());
    });
}

bool writableText(const QString &field)
{
    for (const QChar c : field)
        if (c == QLatin1Char('"') || c.category() == QChar::Other_Control)
            return false;
    return platform::encodeSystemText(field).has_value();
}

void fuzzOpen(platform::DialogScript &boxes, const QString &path, void (*command)())
{
    boxes.clear();
    boxes.chooseFile(path);
    command();
    fuzzRequire(boxes.pendingAnswers() == 0, "the open asked for no file");
}

QByteArray fuzzSaved(const QString &name, int (*write)(const QString &path), const char *what)
{
    const QString path = fuzzPath(name);
    fuzzRequire(write(path) == 0, what, platform::lastWriteFailure());
    return fuzzReadBack(path);
}

std::optional<QList<FormItem>> formItems(const QByteArray &bytes)
{
    const QString text = platform::decodeSystemText(bytes);
    const auto isBlank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    QList<FormItem> items;
    int number = 0;
    for (qsizetype start = 0; start <= text.size();) {
        qsizetype end = start;
        while (end < text.size() && text.at(end) != QLatin1Char('\r') && text.at(end) != QLatin1Char('\n'))
            ++end;
        const QString line = text.mid(start, end - start);
        ++number;
        start = end + (text.mid(end, 2) == QLatin1String("\r\n") ? 2 : 1);
        if (std::all_of(line.begin(), line.end(), isBlank))
            continue;
        for (qsizetype i = 0;;) {
            while (i < line.size() && isBlank(line.at(i)))
                ++i;
            FormItem item;
            item.line = number;
            if (i < line.size() && line.at(i) == QLatin1Char('"')) {
                const qsizetype close = line.indexOf(QLatin1Char('"'), i + 1);
                if (close < 0)
                    return std::nullopt;
                item.text = line.mid(i + 1, close - i - 1);
                item.quoted = true;
                i = close + 1;
                while (i < line.size() && isBlank(line.at(i)))
                    ++i;
            } else {
                qsizetype comma = line.indexOf(QLatin1Char(','), i);
                if (comma < 0)
                    comma = line.size();
                item.text = line.mid(i, comma - i).trimmed();
                i = comma;
            }
            items << item;
            if (i >= line.size())
                break;
            if (line.at(i) != QLatin1Char(','))
                return std::nullopt;
            ++i;
        }
        items.last().endsLine = true;
    }
    return items;
}

bool formRecord(const QList<FormItem> &items, qsizetype first, qsizetype count)
{
    if (first < 0 || count < 1 || first + count > items.size())
        return false;
    for (qsizetype i = first; i < first + count - 1; ++i)
        if (items.at(i).endsLine)
            return false;
    return items.at(first + count - 1).endsLine;
}

std::optional<double> formNumber(const QString &text)
{
    const QByteArray t = text.trimmed().toLatin1();
    if (text.trimmed().size() != t.size())
        return std::nullopt;
    qsizetype i = 0;
    const auto digitsFrom = [&] {
        const qsizetype from = i;
        while (i < t.size() && t.at(i) >= '0' && t.at(i) <= '9')
            ++i;
        return i - from;
    };
    if (i < t.size() && (t.at(i) == '+' || t.at(i) == '-'))
        ++i;
    qsizetype digits = digitsFrom();
    if (i < t.size() && t.at(i) == '.') {
        ++i;
        digits += digitsFrom();
    }
    if (digits == 0)
        return std::nullopt;
    if (i < t.size() && (t.at(i) == 'e' || t.at(i) == 'E')) {
        ++i;
        if (i < t.size() && (t.at(i) == '+' || t.at(i) == '-'))
            ++i;
        if (digitsFrom() == 0)
            return std::nullopt;
    }
    if (i != t.size())
        return std::nullopt;
    const double v = std::strtod(t.constData(), nullptr);
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

double halfEven(double v)
{
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(v);
    std::fesetround(mode);
    return r;
}

double formLeadingNumber(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;
    QByteArray number;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        number += char(text.at(i++).unicode());
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits = true;
        else if (c == QLatin1Char('.') && !point)
            point = true;
        else
            break;
        number += char(c.unicode());
    }
    return digits ? std::strtod(number.constData(), nullptr) : 0;
}
