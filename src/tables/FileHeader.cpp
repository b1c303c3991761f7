#include "tables/FileHeader.h"

#include "core/Messages.h"
#include "platform/ItemReader.h"
#include "platform/TextCodec.h"
#include "tables/DevSetting.h"

#include <algorithm>

namespace tables {

FileRead openWithHeader(platform::ItemReader &in, const QString &path, const char *kind,
                        std::initializer_list<const char *> models, int rejectedMessage)
{
    if (!in.open(path))
        // Another attempt finds the same file: a refused one is told at once.
        return in.tooLarge() || in.notRegular() ? FileRead::Damaged : FileRead::IoFailed;
    const QString model = in.text();
    const int headerLine = in.line();
    const bool knownModel = std::any_of(models.begin(), models.end(), [&](const char *m) {
        return model == QLatin1String(m);
    });
    // A first item that names no model of ours is another program's file, cut short or not.
    if (!in.ok() && (knownModel || model.isEmpty()))
        return FileRead::Damaged;
    const QString fileKind = knownModel ? in.text() : QString();
    // Another program's file need not have a second item, nor a whole line, to be told as not
    // ours.
    if (!knownModel || (fileKind != QLatin1String(kind) && (in.ok() || !fileKind.isEmpty()))) {
        platform::noteDamagedLine(headerLine);
        return rejectedAs(rejectedMessage);
    }
    return in.ok() ? FileRead::Ok : FileRead::Damaged;
}

void readCountLine(platform::ItemReader &in, int items, int countItem, int maxRecords, RecordCount &count)
{
    in.beginLine();
    for (int i = 0; i < items; ++i) {
        const QString item = in.raw();
        const std::optional<double> v = wholeNumber(item);
        if (in.ok() && !v)
            in.fail(QStringLiteral("not a number on line 2: ") + item);
        if (i == countItem && v)
            count.named = int(qBound(0.0, *v, double(maxRecords)));
    }
    count.lastLine = in.line();
}

} // namespace tables
