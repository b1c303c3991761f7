/*
 * Composes the message texts about axis use from resource strings: axis numbers joined in words,
 * menu labels without accelerator marks, and the lines telling which axes a command took into or
 * out of use.
 */
#include "tables/AxisUseText.h"

#include "core/Messages.h"
#include "tables/DevSetting.h"

#include <QRegularExpression>
#include <QStringList>

namespace tables {

QString axesText(int mask)
{
    QStringList numbers;
    for (int a = 0; a < kAxisCount; ++a) {
        if ((mask & (1 << a)) != 0)
            numbers.append(QString::number(a + 1));
    }
    if (numbers.isEmpty())
        return LoadResText(3190);
    if (numbers.size() == 1)
        return LoadResText(3191).arg(numbers.first());
    // Mask 0b1011 gives 1, 2, 4: head is 1, then 3193 joins 1 and 2, and 3192 joins that with 4.
    const QString last = numbers.takeLast();
    QString head = numbers.takeFirst();
    for (const QString &n : std::as_const(numbers))
        head = LoadResText(3193).arg(head, n);
    return LoadResText(3192).arg(head, last);
}

QString menuText(int id)
{
    static const QRegularExpression mark(QStringLiteral("\\(&.\\s*\\)|&"));
    return LoadResText(id).remove(mark).trimmed();
}

QString axisUseRoadText()
{
    const QString path = LoadResText(3194).arg(menuText(279), menuText(280), menuText(281));
    return LoadResText(3195).arg(path, menuText(1409), menuText(1503));
}

QStringList axisUseTakenLines(int command, int before, int after)
{
    // XOR keeps only the changed axes: before 0b0011 and after 0b0110 give 0b0101, axis 1 out
    // (3277) and axis 3 in (3276).
    const int changed = before ^ after;
    if (changed == 0)
        return {};
    QStringList lines{LoadResText(3275).arg(menuText(command))};
    for (int a = 0; a < kAxisCount; ++a) {
        if (changed & (1 << a))
            lines << LoadResText(after & (1 << a) ? 3276 : 3277).arg(LoadResText(220 + a));
    }
    return lines;
}

} // namespace tables
