/*
 * Runs the step-macro table's commands against the controller, files and printer, all working on
 * the shared gSmData table and its file and controller copies. Every command that sends, saves,
 * compares or prints the window's data first passes checkAll, whose SmData_Check both tidies empty
 * steps and collects the refused macros into SmCheckNGList for its box. Files are read through
 * readSmReported, which tells the operator about a file that left macros out. Controller exchanges
 * reset gTranceCancel before they start. Opening a file and reading the controller replace the
 * table and run no check first.
 */
#include "editors/SmCommands.h"
#include "link/OnlineMode.h"

#include "core/Messages.h"
#include "link/CtWriteMode.h"
#include "tables/FileRetry.h"
#include "editors/GrpSmFiles.h"
#include "editors/GrpSmPrint.h"
#include "tables/ParaFile.h"
#include "tables/SmTable.h"
#include "link/CommandSet.h"
#include "link/GrpSmTransfer.h"
#include "link/LinkState.h"
#include "platform/Dialogs.h"
#include "platform/FieldText.h"
#include "platform/FieldValidator.h"

#include <QFileInfo>

// Filled by SmData_Check with the 1-based number of each refused macro as "<n>,"; it is cleared at
// the start of every check.
QString SmCheckNGList;

namespace {

// True when every macro passes; otherwise one box shows three fixed texts followed by the list of
// refused macros.
bool checkAll()
{
    if (SmData_Check() == 0)
        return true;
    platform::msgBox(LoadResText(921) + QStringLiteral("\r\n\r\n") + LoadResText(922)
                     + QStringLiteral("\r\n\r\n") + LoadResText(938) + QStringLiteral("\r\n\r\n")
                     + SmCheckNGList);
    return false;
}

// The open dialog shared by open, compare and file print: it accepts only an existing file and
// uses the table's filter and extension.
platform::FileDialogRequest openRequest(int titleId)
{
    platform::FileDialogRequest r;
    r.title = LoadResText(titleId);
    r.filter = LoadResText(930);
    r.defaultExt = LoadResText(929);
    r.mustExist = true;
    return r;
}

// Reads the file (for the open, `opening`) into gSmDataIn with the retries; false after telling why. A file that left
// macros out is told, so that no one sends or saves a mix of it and the window unseen.
bool readSmReported(const QString &path, bool opening)
{
    tables::RecordCount count;
    if (!editors::readDataFileReported([&] { return tables::readSqMcrFile(path, &count); }, 931))
        return false;
    // One flag per macro, true where the file held it, so the partial-file notice names only what
    // was left out.
    QList<bool> taken;
    for (int m = 0; m < kSmMacros; ++m)
        taken << !gSmDataInMissing[m];
    editors::tellPartialFile(path, count, taken, {3056, 3093, 3054, opening ? 3059 : 0});
    return true;
}

void showVerifyResult()
{
    // A return of 1 shows gSmVerifyList after texts 923 to 925; any other return shows text 926
    // alone.
    if (SqMcrDataToText() == 1)
        platform::msgBox(ResLines({923, 924}) + QStringLiteral("\r\n") + LoadResText(925) + gSmVerifyList);
    else
        platform::msgBox(LoadResText(926));
}

} // namespace

namespace editors {

// Commands 1 to 4 take data 1 to 4, and commands 0, 5 and 6 take data 1 to 9; any other command
// fails. For example, command 3 with data 7 fails, while command 5 with data 7 passes.
bool smDataFits(int command, int data)
{
    if (command >= 1 && command <= 4)
        return data >= 1 && data <= 4;
    if (command == 0 || command == 5 || command == 6)
        return data >= 1 && data <= 9;
    return false;
}

int smBoxValue(const QString &text)
{
    // Text that is not a whole number reads as 0.
    return int(platform::fieldInteger(text, platform::FieldForm(), false).value_or(0));
}

// Index 0, and any index outside 1 to 6, allows no key at all.
bool smDataKeyAccepted(int commandIndex, QChar key)
{
    if (commandIndex >= 1 && commandIndex <= 4)
        return key >= QLatin1Char('1') && key <= QLatin1Char('4');
    if (commandIndex == 5 || commandIndex == 6)
        return key >= QLatin1Char('1') && key <= QLatin1Char('9');
    return false;
}

QValidator *newSmDataValidator(std::function<int()> commandIndex, QObject *parent)
{
    // The command index is read again at each key, so changing the command changes which digits
    // the same validator takes.
    const auto keyPasses = [commandIndex = std::move(commandIndex)](QChar c) {
        return smDataKeyAccepted(commandIndex(), c);
    };
    return new platform::FieldValidator(kSmDataLength, keyPasses, parent);
}

} // namespace editors

int SmData_Check()
{
    SmCheckNGList.clear();
    int result = 0;
    for (int m = 0; m < kSmMacros; ++m) {
        bool bad = false;
        for (int s = 0; s < kSmSteps; ++s) {
            // Macro m's command and data sit in columns 2m and 2m+1 of every step row.
            int &command = gSmData[s][2 * m];
            int &data = gSmData[s][2 * m + 1];
            // A command of 0 or 15 marks an empty step. Both cells are set to 0 in the table
            // itself, so the check also tidies what is later written or saved.
            if (command == 0 || command == 15) {
                command = 0;
                data = 0;
            } else if (command < 0 || command > 6 || !editors::smDataFits(command, data)) {
                bad = true;
            }
        }
        if (bad) {
            result = 1;
            SmCheckNGList += QStringLiteral("<%1>,").arg(m + 1);
        }
    }
    return result;
}

void SmReadFromCt()
{
    if (platform::msgBox(LoadResText(920), platform::MbOkCancel | platform::MbQuestion) != platform::IdOk)
        return;
    gTranceCancel = false;
    leaveOfflineForExchange();
    // Only a read that does not return 1 goes on to SqMcrDataRestore, the same step a successful
    // file open ends with.
    if (ReadSqMcrFromCt() != 1)
        SqMcrDataRestore();
}

void SmWriteToCt()
{
    if (!checkAll())
        return;
    if (platform::msgBox(LoadResText(937), platform::MbYesNo | platform::MbQuestion) != platform::IdYes)
        return;
    if (!link::enterCtWriteMode())
        return;
    gTranceCancel = false;
    // The write's result, 0 meaning success, tells leaveCtWriteMode how the write ended.
    link::leaveCtWriteMode(WriteSqMcrToCt() == 0);
}

void SmCtShogo()
{
    if (!checkAll())
        return;
    leaveOfflineForExchange();
    gTranceCancel = false;
    // A read that returns 1 ends the compare without a result box.
    if (ReadSqMcrFromCt() == 1)
        return;
    showVerifyResult();
}

void SmFileOpen()
{
    const QString path = platform::getOpenFileName(openRequest(928));
    if (path.isEmpty())
        return;
    if (readSmReported(path, true))
        SqMcrDataRestore();
}

void SmFileSave()
{
    if (!checkAll())
        return;
    platform::FileDialogRequest r;
    r.title = LoadResText(933);
    r.filter = LoadResText(930);
    r.defaultName = LoadResText(934);
    r.defaultExt = LoadResText(929);
    // The save asks before replacing an existing file; saveDataFile writes through WriteSqMcrFile
    // and is given text 935 as its failure message.
    r.overwritePrompt = true;
    editors::saveDataFile(r, &WriteSqMcrFile, 935);
}

void SmFileShogo()
{
    if (!checkAll())
        return;
    const QString path = platform::getOpenFileName(openRequest(936));
    if (path.isEmpty())
        return;
    if (readSmReported(path, false))
        showVerifyResult();
}

void SmDispPrint()
{
    if (!checkAll())
        return;
    if (platform::msgBox(LoadResText(927), platform::MbOkCancel | platform::MbQuestion) != platform::IdOk)
        return;
    // The whole range of macros, from the first to the last, is packed and printed.
    gSmNoFrom = 1;
    gSmNoTo = kSmMacros;
    SqMcrDataPack();
    PrintSqMcrData();
}

void SmFilePrint()
{
    const QString path = platform::getOpenFileName(openRequest(932));
    if (path.isEmpty())
        return;
    // The range is set before the read, and the print title is the file's name without its folder.
    gSmNoFrom = 1;
    gSmNoTo = kSmMacros;
    if (!readSmReported(path, false))
        return;
    gSmPrintTitle = QFileInfo(path).fileName();
    PrintSqMcrData();
}
