/*
 * Turns a grid column into its field kind and axis, limits each editor's keys and length by kind,
 * and checks a finished entry. Whole-number columns are checked against fixed or axis-dependent
 * ranges, comments against the file's encoding, and positions in pulses or millimetres, each
 * converted to the other. evaluateEntry does the checking. SetDataForFlex gives it the column's
 * axis, the display unit and the rounding setting, then writes an accepted position into
 * gPosiTable and marks the data changed. Typing, pasting and the entry all apply one comment rule:
 * no double quote, no control character, only encodable characters, 40 at most.
 */
#include "tables/CellEntry.h"

#include "tables/DevSetting.h"
#include "core/AppSettings.h"
#include "core/Module2Calc.h"
#include "core/Padding.h"
#include "core/Messages.h"
#include "platform/Dialogs.h"
#include "platform/TextCodec.h"
#include "tables/PosiTable.h"

#include <cmath>
#include <optional>
#include <utility>

// Both are cleared by resetEditState.
QString gEditOldText;
int gEditEndKey = 0;

namespace tables {

namespace {

// The comment limit, shared by the editor length, commentValid and the cut in cleanComment.
constexpr int kCommentMax = 40;

// Compares code units, so only the ASCII characters from `from` to `to` pass; a digit of another
// script does not.
bool isDigitIn(QChar key, char from, char to)
{
    return key.unicode() >= ushort(from) && key.unicode() <= ushort(to);
}

// A whole-number field: its number within the column's range.
Entry wholeNumber(int gridCol, const QString &text, int min, int max)
{
    // A default Entry is a refusal: accepted stays false.
    Entry e;
    // Read with mm false, so the column's form takes no decimal point.
    const std::optional<double> v = cellNumber(gridCol, false, text);
    if (!v)
        return e;
    // Rounded half to even, then refused when not finite or outside the inclusive range min to
    // max.
    const double r = core::calc::roundHalfEven(*v);
    if (!std::isfinite(r) || r < min || r > max)
        return e;
    e.accepted = true;
    e.text = QString::number(int(r));
    return e;
}

// The mm value cut after its third decimal (after its seventh character without a point),
// working on its text so that 12.3456 becomes 12.345 exactly.
double cutMmText(double v)
{
    // Ten fixed decimals, then trailing zeros and a bare point are stripped: 12.3456 gives
    // "12.3456000000", then "12.3456", and left(dot + 4) keeps "12.345".
    QString s = QString::number(v, 'f', 10);
    while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.'))))
        s.chop(1);
    const int dot = s.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        s = s.left(dot + 4);
    else
        s = s.left(7);
    return s.toDouble();
}

QString mmCellText(double mm)
{
    // Three decimals, padded by StrPadSpace to seven characters; when it gives no value the
    // unpadded text is used.
    const QString t = QString::number(mm, 'f', 3);
    return StrPadSpace(t, 7).value_or(t);
}

} // namespace

CellKind cellKind(int gridCol)
{
    // Columns 1 to 16 come four per axis in the order Vel, Acc, Way, Posi: column 8 gives (8 - 1)
    // % 4 = 3, a position, and axisOfGridCol gives (8 - 1) / 4 = 1, the second axis.
    if (gridCol >= 1 && gridCol <= 16) {
        switch ((gridCol - 1) % 4) {
        case 0:
            return CellKind::Vel;
        case 1:
            return CellKind::Acc;
        case 2:
            return CellKind::Way;
        default:
            return CellKind::Posi;
        }
    }
    // Column 0 and any column past 20 fall to Number, which has no editor length and no number.
    switch (gridCol) {
    case 17:
        return CellKind::Itpl;
    case 18:
        return CellKind::Out;
    case 19:
        return CellKind::Sm;
    case 20:
        return CellKind::Comment;
    default:
        return CellKind::Number;
    }
}

int axisOfGridCol(int gridCol)
{
    return gridCol >= 1 && gridCol <= 16 ? (gridCol - 1) / 4 : -1;
}

AxisInfo axisInfo(int axis)
{
    AxisInfo info;
    // An out-of-range axis gets the default info: used, with zero stroke and pulses.
    // SetDataForFlex passes -1 for columns 17 to 20.
    if (axis < 0 || axis >= kAxisCount)
        return info;
    // Copied from the current set, so the info reflects the actuator at the time of the call.
    info.used = !gAxisUnused[axis];
    info.strokeMm = gStrokeMm[axis];
    info.maxPulse = gDevMaxPulse[axis];
    info.lead = gDevLead[axis];
    info.ppr = gDevPPR[axis];
    info.size = gDevSize[axis];
    info.speed = gDevSpeed[axis];
    info.devStroke = gDevStroke[axis];
    return info;
}

int accMax(const AxisInfo &axis)
{
    // An unused axis always gets 3, whatever its size and speed.
    return axis.used && axis.speed == QLatin1String("D") && axis.size == QLatin1String(" 42") ? 2 : 3;
}

int editorLength(int gridCol, bool /*mm*/)
{
    switch (cellKind(gridCol)) {
    case CellKind::Vel:
    case CellKind::Sm:
        return 2;
    case CellKind::Acc:
    case CellKind::Way:
    case CellKind::Itpl:
    case CellKind::Out:
        return 1;
    case CellKind::Posi:
        return 7;
    case CellKind::Comment:
        return kCommentMax;
    case CellKind::Number:
        break;
    }
    return 0;
}

bool keyPasses(int gridCol, bool mm, QChar key)
{
    const CellKind kind = cellKind(gridCol);
    // A comment lets every key through; its check waits for commentValid at the entry.
    if (kind == CellKind::Comment)
        return true;
    // Backspace, tab and carriage return pass in every numeric column.
    if (key.unicode() == 8 || key.unicode() == 9 || key.unicode() == 13)
        return true;
    switch (kind) {
    case CellKind::Vel:
    case CellKind::Sm:
        return isDigitIn(key, '0', '9');
    case CellKind::Acc:
        // Only 1 to 3 can be typed; on an axis whose accMax is 2, evaluateEntry refuses a 3.
        return isDigitIn(key, '1', '3');
    case CellKind::Way:
    case CellKind::Out:
        return isDigitIn(key, '0', '3');
    case CellKind::Itpl:
        return isDigitIn(key, '0', '1');
    case CellKind::Posi:
        // The point can be typed only in millimetre mode; pulses are whole.
        return isDigitIn(key, '0', '9') || (mm && key == QLatin1Char('.'));
    default:
        return false;
    }
}

platform::TypingRule cellTypingRule(int gridCol, bool mm)
{
    // The lambda captures column and unit by value, so the rule stays fixed for the editor it was
    // made for.
    return {editorLength(gridCol, mm), [gridCol, mm](QChar c) { return keyPasses(gridCol, mm, c); }};
}

platform::FieldForm cellForm(int gridCol, bool mm)
{
    platform::FieldForm form;
    form.maxLength = editorLength(gridCol, mm);
    form.decimals = mm && cellKind(gridCol) == CellKind::Posi;
    return form;
}

std::optional<double> cellNumber(int gridCol, bool mm, const QString &text)
{
    const CellKind kind = cellKind(gridCol);
    // Comment and Number columns hold no number, whatever their text.
    if (kind == CellKind::Comment || kind == CellKind::Number)
        return std::nullopt;
    return platform::fieldNumber(text, cellForm(gridCol, mm));
}

bool commentValid(const QString &comment)
{
    // Length counts UTF-16 code units, so a surrogate pair counts as two of the 40.
    if (comment.size() > kCommentMax)
        return false;
    for (const QChar ch : comment) {
        if (ch == QLatin1Char('"') || ch.unicode() < 0x20 || ch.unicode() == 0x7f)
            return false;
    }
    return platform::encodeSystemText(comment).has_value();
}

namespace {

// The length of the character that starts at i: two for a surrogate pair, else one.
qsizetype characterLength(const QString &text, qsizetype i)
{
    // A high surrogate at the end, or one not followed by a low surrogate, counts as one unit.
    return text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
}

} // namespace

QString cleanComment(const QString &comment)
{
    QString out;
    for (qsizetype i = 0; i < comment.size();) {
        const qsizetype n = characterLength(comment, i);
        const QStringView character = QStringView(comment).mid(i, n);
        i += n;
        const QChar ch = character.at(0);
        // Single units drop a quote, a control character or a lone surrogate; a pair is judged
        // only by the encoding test below.
        if (n == 1 && (ch == QLatin1Char('"') || ch.unicode() < 0x20 || ch.unicode() == 0x7f || ch.isSurrogate()))
            continue;
        if (!platform::systemEncodable(character))
            continue;
        out += character;
    }
    // Blanks stay: whoever cleans says so, and only the cell entry trims (as typing does).
    // Whatever is left is held by the file's encoding, so no pair remains to be cut.
    return out.left(kCommentMax);
}

bool holdsUnstorable(const QString &text)
{
    return !platform::encodeSystemText(text).has_value();
}

bool commentNeedsCleaning(const QString &text)
{
    // A double quote (a bare item of another program's file may hold one) would end the text in
    // the file: cleaning leaves it out, so the open says so rather than saving it as another.
    for (const QChar ch : text) {
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7f || ch == QLatin1Char('"'))
            return true;
    }
    return holdsUnstorable(text);
}

void tellCleanedComments(const QList<int> &positions)
{
    if (positions.isEmpty())
        return;
    QStringList numbers;
    for (const int p : positions)
        numbers << QString::number(p);
    // One message for all positions: resource text 3003, then the numbers joined by commas, e.g.
    // "3, 17, 40".
    platform::msgBox(LoadResText(3003) + QStringLiteral("\r\n") + numbers.join(QStringLiteral(", ")),
                     platform::MbExclamation);
}

Entry pastedComment(const QString &field)
{
    Entry e;
    const QString t = field.trimmed();
    // Cleaning would drop a double quote unheard, where a typed one is refused.
    if (t.contains(QLatin1Char('"')))
        return e;
    // Judged on the text before cleaning, so `cleaned` reports dropped characters even when what
    // remains is accepted.
    e.cleaned = commentNeedsCleaning(t);
    // Trimmed again because dropping characters may leave blanks at either end.
    e.text = cleanComment(t).trimmed();
    e.accepted = commentValid(e.text);
    return e;
}

namespace {

// The range of a whole-number column, the one the entry takes and its refusal names; none for
// the position and comment columns.
std::optional<std::pair<int, int>> wholeRange(int gridCol, const AxisInfo &axis)
{
    switch (cellKind(gridCol)) {
    case CellKind::Vel:
        // VEL 1 to 60 and SM 0 to 20 fit their two-character editors; only ACC's top depends on
        // the axis.
        return std::pair{1, 60};
    case CellKind::Acc:
        return std::pair{1, accMax(axis)};
    case CellKind::Way:
    case CellKind::Out:
        return std::pair{0, 3};
    case CellKind::Itpl:
        return std::pair{0, 1};
    case CellKind::Sm:
        return std::pair{0, 20};
    case CellKind::Posi:
    case CellKind::Comment:
    case CellKind::Number:
        break;
    }
    return std::nullopt;
}

} // namespace

QString entryRuleText(int gridCol, const QString &heading, const AxisInfo &axis, bool mm)
{
    // Text 3061 takes the heading and a whole range, text 3062 the heading and the millimetre
    // range up to the stroke, and text 3063 nothing.
    const auto whole = [&heading](qint64 min, qint64 max) {
        return LoadResText(3061).arg(heading, QString::number(min), QString::number(max));
    };
    if (const auto range = wholeRange(gridCol, axis))
        return whole(range->first, range->second);
    switch (cellKind(gridCol)) {
    case CellKind::Posi:
        if (!mm)
            return whole(0, axis.maxPulse);
        return LoadResText(3062).arg(heading, QStringLiteral("0.000"), QString::number(axis.strokeMm, 'f', 3));
    case CellKind::Comment:
        return LoadResText(3063);
    default:
        break;
    }
    return QString();
}

Entry evaluateEntry(int gridCol, const QString &text, const AxisInfo &axis, bool mm, bool roundUp)
{
    if (const auto range = wholeRange(gridCol, axis))
        return wholeNumber(gridCol, text, range->first, range->second);
    switch (cellKind(gridCol)) {
    case CellKind::Comment: {
        Entry e;
        QString t = text.trimmed();
        // Characters the file cannot hold are left out as a line paste leaves them out.
        if (holdsUnstorable(t)) {
            t = cleanComment(t).trimmed();
            e.cleaned = true;
        }
        // A refused comment leaves text empty, though `cleaned` may still be set.
        if (commentValid(t)) {
            e.accepted = true;
            e.text = t;
        }
        return e;
    }
    case CellKind::Posi:
        break;
    default:
        return Entry();
    }

    Entry e;
    // Each refusal below returns a fresh Entry, so a refused position reports posi false.
    e.posi = true;
    const std::optional<double> number = cellNumber(gridCol, mm, text);
    if (!number)
        return Entry();
    const double v = *number;
    if (!mm) {
        // In pulses the number must be whole and within 0 to maxPulse.
        if (v != std::trunc(v) || v < 0 || v > double(axis.maxPulse))
            return Entry();
        const auto m = PulseToMm(axis.lead, axis.ppr, v);
        if (!m)
            return Entry();
        // Four decimals first, so that a value a hair below a thousandth is not cut down.
        const double k = std::round(core::calc::roundHalfAway(*m, 4) * 1e4);
        e.mm = std::trunc(k / 10.0) / 1000.0;
        e.pulses = v;
        e.text = QString::number(qint64(v));
        e.accepted = true;
        return e;
    }
    // Millimetres are cut, not rounded, to thousandths before the stroke check.
    const double cut = cutMmText(v);
    if (cut < 0 || cut > axis.strokeMm)
        return Entry();
    // The value MmRoundToPulse returns, not the typed one, becomes the stored millimetres, the
    // source of the pulse count and the cell text.
    const auto snapped = MmRoundToPulse(axis.lead, roundUp ? 1 : 0, axis.ppr, cut);
    if (!snapped)
        return Entry();
    const auto pulses = MmToPulse(axis.lead, axis.ppr, *snapped);
    if (!pulses)
        return Entry();
    e.mm = *snapped;
    e.pulses = *pulses;
    e.text = mmCellText(*snapped);
    e.accepted = true;
    return e;
}

} // namespace tables

int SetDataForFlex(int position, int gridCol, QString &editorText)
{
    // Gives -1 outside columns 1 to 16; axisInfo then returns its default, and such columns never
    // carry a position.
    const int axis = tables::axisOfGridCol(gridCol);
    const tables::Entry e = tables::evaluateEntry(
        gridCol, editorText, tables::axisInfo(axis), gDispMmUnit, gMmRoundUp);
    if (!e.accepted)
        return 1;
    editorText = e.text;
    // Pulses go to table column axis and millimetres to axis + 4. An accepted entry for a row
    // outside 1 to kPosiMax still rewrites the text and marks the data changed.
    if (e.posi && position >= 1 && position <= kPosiMax) {
        gPosiTable[position][axis] = e.pulses;
        gPosiTable[position][axis + 4] = e.mm;
    }
    gDataChanged = true;
    return 0;
}

#include "tables/PosiDataCheck.h"
#include "tables/SyogoKekka.h"

namespace tables {
void resetEditState()
{
    gEditOldText.clear();
    gEditEndKey = 0;
    // The check's grid and result window hooks are set to null; resetResultState restores the
    // result counters.
    setCheckGrid(nullptr);
    setCheckResultWindow(nullptr);
    resetResultState();
}
} // namespace tables
