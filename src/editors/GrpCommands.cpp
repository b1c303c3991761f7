/*
 * Implements the group window's commands: checking the group table, reading it from the controller
 * and writing it back, comparing it with the controller or a file, opening and saving files, and
 * printing. The on-screen table is gGrpData, one start and end line per group. Reads from the
 * controller or a file land in gGrpDataIn, and LetGrpDataInToGrpData copies them into the table
 * only after a read succeeds. The verify commands leave the table alone and show the comparison
 * that GrpDataToText prepares. Every command that sends, saves, compares or prints the screen
 * table first checks all groups.
 */
#include "editors/GrpCommands.h"

#include "core/BusyGuard.h"
#include "core/Messages.h"
#include "link/CtWriteMode.h"
#include "tables/FileRetry.h"
#include "editors/GrpSmFiles.h"
#include "editors/GrpSmPrint.h"
#include "tables/GrpTable.h"
#include "tables/ParaFile.h"
#include "link/CommandSet.h"
#include "link/GrpSmTransfer.h"
#include "link/LinkState.h"
#include "platform/Dialogs.h"
#include "platform/FieldText.h"
#include "platform/FieldValidator.h"

#include <QFileInfo>

namespace {

// Sets the check range to all groups. The range globals keep these values after the call.
bool checkAll()
{
    gGrpNoFrom = 1;
    gGrpNoTo = kGrpCount;
    return GrpData_Check() == 0;
}

void shortInvalidMessage()
{
    platform::msgBox(ResLines({820, 821}));
}

platform::FileDialogRequest openRequest(int titleId, int filterId)
{
    platform::FileDialogRequest r;
    r.title = LoadResText(titleId);
    r.filter = LoadResText(filterId);
    r.defaultExt = QStringLiteral("grp");
    r.mustExist = true;
    return r;
}

// Reads the file (for the open, `opening`) into gGrpDataIn with the retries; false after telling why. A file that
// left groups out is told, so that no one sends or saves a mix of it and the window unseen.
bool readGrpReported(const QString &path, bool opening)
{
    // Each entry of taken stands for a group from 1, true when the file supplied it. Only an open
    // passes text 3058 about the other groups; a verify or print passes 0, which adds nothing.
    tables::RecordCount count;
    if (!editors::readDataFileReported([&] { return tables::readGrpFile(path, &count); }, 484))
        return false;
    QList<bool> taken;
    for (int g = 1; g <= kGrpCount; ++g)
        taken << !gGrpDataInMissing[g];
    editors::tellPartialFile(path, count, taken, {3055, 3092, 3053, opening ? 3058 : 0});
    return true;
}

void showVerifyResult()
{
    GrpDataToText();
    if (gGrpVerifyNG)
        platform::msgBox(ResLines({823, 824}) + QStringLiteral("\r\n") + LoadResText(825) + gGrpVerifyList);
    else
        platform::msgBox(LoadResText(826));
}

} // namespace

namespace editors {

int grpBoxValue(const QString &text)
{
    // Text that gives no number counts as 0.
    return int(platform::fieldInteger(text, platform::FieldForm(), false).value_or(0));
}

bool grpBoxKeyAccepted(const QString &text, QChar key)
{
    if (text.size() >= kGrpBoxLength)
        return false;
    return key >= QLatin1Char('0') && key <= QLatin1Char('9');
}

QValidator *newGrpBoxValidator(QObject *parent)
{
    // The length limit goes to the validator as its own argument, so the key test is given an
    // empty text and checks only that the key is a digit.
    return new platform::FieldValidator(kGrpBoxLength, [](QChar c) { return grpBoxKeyAccepted(QString(), c); },
                                        parent);
}

} // namespace editors

int GrpData_Check()
{
    // The range is clamped to 1..kGrpCount, and a range whose start lies past its end checks
    // nothing and returns 0.
    for (int g = qMax(1, gGrpNoFrom); g <= qMin(kGrpCount, gGrpNoTo); ++g) {
        const int start = gGrpData[g][0];
        const int end = gGrpData[g][1];
        // Both lines must lie in 1..999 with the start not after the end. For example, start 5
        // with end 3 fails, and the first failing group ends the check with 1.
        if (start < 1 || start > 999 || end < 1 || end > 999 || start > end)
            return 1;
    }
    return 0;
}

void GrpReadFromCt()
{
    if (platform::msgBox(LoadResText(835), platform::MbOkCancel | platform::MbQuestion) != platform::IdOk)
        return;
    // The cancel flag is cleared before each transfer so that a cancel left from an earlier one
    // does not stop this one.
    gTranceCancel = false;
    const int result = ReadGrpDataFromCt();
    // Only a result of 0 reaches the table. A 2 is reported, and any other failure returns without
    // a message.
    if (result == 0)
        LetGrpDataInToGrpData();
    else if (result == 2)
        platform::msgBox(LoadResText(425));
}

void GrpWriteToCt()
{
    if (!checkAll()) {
        platform::msgBox(ResLines({820, 836, 837, 838}));
        return;
    }
    if (platform::msgBox(LoadResText(839), platform::MbYesNo | platform::MbQuestion) != platform::IdYes)
        return;
    if (!link::enterCtWriteMode())
        return;
    gTranceCancel = false;
    // Write mode is entered before the transfer and left with its success, so a failed write still
    // leaves it.
    link::leaveCtWriteMode(WriteGrpDataToCt() == 0);
}

void GrpCtShogo()
{
    if (!checkAll()) {
        shortInvalidMessage();
        return;
    }
    gTranceCancel = false;
    const int result = ReadGrpDataFromCt();
    if (result == 2)
        platform::msgBox(LoadResText(425));
    if (result != 0)
        return;
    // GrpDataToText is called before the verify flag and list are read.
    showVerifyResult();
}

void GrpFileOpen()
{
    const QString path = platform::getOpenFileName(openRequest(827, 828));
    if (path.isEmpty())
        return;
    if (readGrpReported(path, true))
        LetGrpDataInToGrpData();
}

void GrpFileSave()
{
    if (!checkAll()) {
        shortInvalidMessage();
        return;
    }
    platform::FileDialogRequest r;
    r.title = LoadResText(832);
    r.filter = LoadResText(831);
    r.defaultName = LoadResText(833);
    r.defaultExt = QStringLiteral("grp");
    r.overwritePrompt = true;
    editors::saveDataFile(r, &WriteGrpFile, 18);
}

void GrpFileShogo()
{
    if (!checkAll()) {
        shortInvalidMessage();
        return;
    }
    const QString path = platform::getOpenFileName(openRequest(834, 831));
    if (path.isEmpty())
        return;
    if (readGrpReported(path, false))
        showVerifyResult();
}

void GrpDispPrint()
{
    if (!checkAll()) {
        shortInvalidMessage();
        return;
    }
    // The screen table is copied into gGrpDataIn so that the printer reads the same place as when
    // printing a file.
    LetGrpDataToGrpDataIn();
    gGrpPrintFromFile = false;
    PrintGrpData();
}

void GrpFilePrint()
{
    // The file is printed, not the table on screen, so the screen's faults do not stop it.
    if (platform::msgBox(LoadResText(829), platform::MbOkCancel | platform::MbQuestion) != platform::IdOk)
        return;
    const QString path = platform::getOpenFileName(openRequest(830, 831));
    if (path.isEmpty())
        return;
    if (!readGrpReported(path, false))
        return;
    gGrpPrintFromFile = true;
    PrintGrpData();
}
