#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace platform {
class DialogScript;
}

// What every reader's fuzz target shares: one application and one scratch folder for the
// process, the input as a file there, and the checks of what every reader promises. A check
// that does not hold aborts, naming what failed, so that libFuzzer keeps the input and the
// corpus replay fails on it.

[[noreturn]] void fuzzFail(const char *what, const QString &detail = QString());
inline void fuzzRequire(bool holds, const char *what, const QString &detail = QString())
{
    if (!holds)
        fuzzFail(what, detail);
}

// Two states, a line an item: the first line that differs is named.
void requireSame(const QStringList &before, const QStringList &after, const char *what);

// The parameter set as text, a line an item: every cell of the exchange table (the name of its
// source among them) `withTable`, every item and the actuator flags its unpacking derives.
QStringList paraSetState(bool withTable);

// A path in the process's scratch folder (made, with the application, at the first call).
QString fuzzPath(const QString &name);
// Writes the bytes to fuzzPath(name); the path.
QString fuzzFile(const QString &name, const QByteArray &bytes);
QByteArray fuzzBytes(const uint8_t *data, size_t size);
// The bytes of a file; aborts when it cannot be read.
QByteArray fuzzReadBack(const QString &path);

// The refusal of the file at `path`, whose bytes were `bytes`, told as every reader tells it:
// one box, naming the file; an empty file (and only such) as empty; a damaged line it names is
// one of the file's, and when blank the first of its run (a row left blank). A box beginning
// with `otherKind`, the refusal of a file of another kind, says what to do too.
void requireToldRefusal(const platform::DialogScript &boxes, const QString &path, const QByteArray &bytes,
                        const QString &otherKind = QString());

// Whether the file, as the readers decode it, holds only printable ASCII and white space, and no
// line of white space alone but blanks: what a group or macro file that opens holds. The readers
// take white space around an item as blanks, but a line of form feeds or full-width blanks, a
// byte that is not text or any other character refuses such a file.
bool onlyAsciiText(const QByteArray &bytes);

// Whether the program's writer can write `field` as a quoted text that reads back as it is: no
// double quote, no control character, only what the file's encoding holds.
bool writableText(const QString &field);

// The item files as their form reads them, written here apart from the program's reader, so that
// a target can say what every field of a file that read must be: items separated by commas or
// line ends, a text between double quotes kept as it stands (its blanks too), a bare item with
// white space around it left out, a line of blanks alone holding no item. The characters are the
// file's as the program decodes them (its encoding, its Ctrl-Z end mark); what is judged is where
// each field stands and what it holds.
struct FormItem
{
    QString text;
    bool quoted = false;
    int line = 0;         // counted from 1, as the file's line ends count
    bool endsLine = false; // the last item of its line
};
// Every item of the file in order; nullopt where the form gives no reading (a text not closed on
// its line, or followed by more than blanks before its comma).
std::optional<QList<FormItem>> formItems(const QByteArray &bytes);
// Whether items[first, first + count) are one record: on one line, which the last of them ends.
bool formRecord(const QList<FormItem> &items, qsizetype first, qsizetype count);
// A decimal number as the form writes one: a sign, digits with a point among them, an exponent;
// white space around it left out. nullopt for any other text, an empty one among them.
std::optional<double> formNumber(const QString &text);
// To the nearest whole number, a half to the even one.
double halfEven(double v);
// The leading decimal number of a text (blanks before it skipped, a sign, digits and a point),
// 0 when it holds none: the stroke of an actuator code.
double formLeadingNumber(const QString &text);

// A command that opens a file through its dialog (the group and macro windows' open), given
// `path` there: the dialog was asked.
void fuzzOpen(platform::DialogScript &boxes, const QString &path, void (*command)());
// The bytes the program's writer of a kind (0 written) wrote to fuzzPath(name); aborts, saying
// `what`, when it did not write.
QByteArray fuzzSaved(const QString &name, int (*write)(const QString &path), const char *what);
