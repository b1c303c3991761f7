#include "positions/PosiFileCommands.h"

#include "core/Messages.h"
#include "platform/Dialogs.h"
#include "platform/TextCodec.h"
#include "tables/DevSetting.h"
#include "tables/FileRetry.h"
#include "tables/PosiImage.h"
#include "tables/PosiTable.h"

#include <QDebug>
#include <QDir>

// The position file read in: the open and the verification against a file read it through one
// road and take its image into the working table alike.

namespace positions {

void takePosiFileImage(const PosiFileImage &image)
{
    const int from = image.noFrom();
    const int to = image.noTo();
    for (int n = from; n >= 1 && n <= to && n <= kPosiMax; ++n) {
        for (int c = 0; c < kPosiCols; ++c) {
            QVariant v = 0;
            if (c == kColComment)
                v = QString();
            else if (c < 16 && c % 4 == 0)
                v = 30;
            else if (c < 16 && c % 4 == 1)
                v = tables::defaultAcc(gDevSize[c / 4], gDevSpeed[c / 4]);
            gPosiWork[n][c + 1] = v;
        }
    }
    for (const PosiFileLine &line : image.lines) {
        if (line.no < 1 || line.no > kPosiMax)
            continue;
        for (int c = 0; c < kPosiFileItems; ++c)
            gPosiWork[line.no][c + 1] = line.items[c];
    }
    for (int a = 0; a < 4; ++a) {
        gPosiFileDev[a] = image.dev[a];
        gPosiFileNewOld[a] = image.newOld[a];
    }
    gPosiFileNoFrom = from;
    gPosiFileNoTo = to;
}

int readPosiFileReported(const QString &path, PosiFileImage &image)
{
    PosiFileReadResult last;
    const bool ok = tables::readReported(
        [&] {
            last = readPosiFile(path, image);
            // The line is noted for the box, also the first line of another kind of file.
            if (last.line > 0 && last.status != PosiFileStatus::Failed)
                platform::noteDamagedLine(last.line, last.cutShort);
            switch (last.status) {
            case PosiFileStatus::Read:
                return tables::FileRead::Ok;
            case PosiFileStatus::Rejected:
                return tables::rejectedAs(21);
            case PosiFileStatus::Damaged:
                return tables::FileRead::Damaged;
            case PosiFileStatus::Failed:
                break;
            }
            return tables::FileRead::IoFailed;
        },
        484,
        [&] {
            // A broken line is named with its position where it has one, so that the operator
            // can find it; a file that ends inside its last line may only have been cut short.
            if (last.status != PosiFileStatus::Damaged || last.position <= 0 || last.cutShort)
                return QString();
            return LoadResText(3011).arg(QString::number(last.line), QDir::toNativeSeparators(path),
                                         QString::number(last.position));
        });
    if (ok)
        return 0;
    qWarning().noquote() << "position file" << path << "not read:" << last.detail;
    return last.status == PosiFileStatus::Rejected ? 2 : 1;
}

} // namespace positions
