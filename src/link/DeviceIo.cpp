/*
 * Reads back each used axis's actuator block and exchanges the controller's input and output
 * words. ReadDeviceFromCt decodes every used axis's block into a local ReadBack and copies all of
 * them into the read-back globals only after the last one is read, so a failure changes nothing.
 * Unused axes keep default-constructed entries, so their fields are cleared. SetDeviceFromCt runs
 * that read and then compares axis by axis through deviceDiffersFromCt. The I/O functions close
 * the port on failure through failIo or the refuse helpers.
 */
#include "link/DeviceIo.h"

#include "tables/DevSetting.h"
#include "core/Messages.h"
#include "core/Padding.h"
#include "tables/ParaSet.h"
#include "link/CommandSet.h"
#include "link/Exchange.h"
#include "link/LinkState.h"
#include "link/ParaBlockCodec.h"
#include "link/SerialLink.h"
#include "link/WindowHooks.h"
#include "tables/IoBits.h"

#include <cstring>

using link::exchange;
using link::Via;

namespace {

// One axis's decoded block, held until every used axis has been read.
struct ReadBack
{
    int kind = 0;
    int lead = 0;
    qint32 ppr = 0;
    int withPG = 0;
    qint32 strokeLimit = 0;
    QString size;
    QString speed;
    int stroke = 0;
};

// Multi-byte fields are big-endian. For example, b[2]=0x01 and b[3]=0xF4 give ppr 500, and
// b[5..7]=0x00,0x27,0x10 give strokeLimit 10000. Bytes 8 and 9 carry the size and speed code.
ReadBack readBackFrom(const link::BlockBytes &b)
{
    ReadBack r;
    r.kind = b[0];
    r.lead = b[1];
    r.ppr = b[2] * 256 + b[3];
    r.withPG = b[4];
    r.strokeLimit = (b[5] << 16) + (b[6] << 8) + b[7];
    link::actCodeFromBytes(b[8], b[9], r.size, r.speed);
    r.stroke = b[10] * 256 + b[11];
    return r;
}

// Closes the port, gives the main commands back and clears the monitor's read flag. It returns 1
// so a caller can return it directly.
int failIo()
{
    CommPortClose();
    link::enableMainCommands();
    link::ioMonitorHooks().clearReadFlag();
    return 1;
}

} // namespace

int ReadDeviceFromCt()
{
    if (!link::openPortWithTries())
        return 1;
    if (CtCommModeOn() != 0)
        return 1;
    ReadBack read[kAxisCount];
    for (int axis = 0; axis < kAxisCount; ++axis) {
        if (gAxisUnused[axis])
            continue;
        // Each axis has its own even block: axis 0 reads block 6 and axis 3 reads block 12. The
        // reply is 38 characters.
        const int block = 6 + 2 * axis;
        if (exchange(Via::Resend, QStringLiteral("0RD"), HexZeroPad(block, 1), 38) != 0)
            return 1;
        // An empty result means the reply does not decode as this block. refuseReply then closes
        // the port, goes offline and tells message 104.
        const auto bytes = link::paraBlockFromReply(block, gRecvData);
        if (!bytes)
            return link::refuseReply();
        read[axis] = readBackFrom(*bytes);
    }
    // Taken only when every axis was read, so a failure leaves the set as it was.
    for (int axis = 0; axis < kAxisCount; ++axis) {
        const ReadBack &r = read[axis];
        gCtDevKind[axis] = r.kind;
        gCtDevLead[axis] = r.lead;
        gCtDevPPR[axis] = r.ppr;
        gCtDevWithPG[axis] = r.withPG;
        gAxisStrokeLimit[axis] = r.strokeLimit;
        gPrmActSize[axis] = r.size;
        gPrmActSpeed[axis] = r.speed;
        gPrmActStroke[axis] = r.stroke;
    }
    return 0;
}

int SetDeviceFromCt()
{
    if (ReadDeviceFromCt() != 0)
        return -1;
    for (int a = 0; a < kAxisCount; ++a) {
        if (!gAxisUnused[a] && deviceDiffersFromCt(a))
            return 1;
    }
    return 0;
}

bool deviceDiffersFromCt(int a)
{
    // A system set with PG agrees with any nonzero controller value. A system set without PG
    // differs only when the controller reports 1 or 2.
    const bool pgDiffers = gDevSetteiWithPG[a] ? gCtDevWithPG[a] == 0
                                               : (gCtDevWithPG[a] == 1 || gCtDevWithPG[a] == 2);
    return pgDiffers || gCtDevLead[a] != gDevLead[a] || gCtDevPPR[a] != gDevPPR[a]
           || gAxisStrokeLimit[a] != gDevMaxPulse[a] || gPrmActSize[a] != gDevSize[a]
           || gPrmActSpeed[a] != gDevSpeed[a] || gPrmActStroke[a] != gDevStroke[a];
}

int ReadIOFromCt()
{
    // Both stored replies are cleared first, so a failed cycle leaves no stale word.
    gTusinStr[0] = QString();
    gTusinStr[1] = QString();
    const QString commands[2] = {QStringLiteral("0RI"), QStringLiteral("0RO")};
    bool inputs[kIoDigits][kIoBitsPerDigit];
    bool outputs[kIoDigits][kIoBitsPerDigit];
    for (int k = 0; k < 2; ++k) {
        // keepBusy leaves gTusinNow set after the exchange.
        if (exchange(Via::Once, commands[k], QString(), 11, 1000, true) != 0)
            return failIo();
        gTusinStr[k] = gRecvData;
        // The digits start after the three-character command echo. They are decoded into local
        // arrays, so gInputBit and gOutputBit change together or not at all.
        if (!tables::decodeIoWord(QStringView(gRecvData).mid(3, kIoDigitsUsed),
                                     k == 0 ? inputs : outputs)) {
            link::refuseReply();
            return failIo();
        }
    }
    // The local arrays have the same shape as the globals, so a whole-array copy is enough.
    std::memcpy(gInputBit, inputs, sizeof gInputBit);
    std::memcpy(gOutputBit, outputs, sizeof gOutputBit);
    link::ioMonitorHooks().clearReadFlag();
    return 0;
}

int WriteOutputToCt()
{
    // The toggles are applied to gOutputBit before the exchange, so they stay applied even when
    // the write fails.
    tables::applyOutputRequests(gOutputBit, gOutputReq);
    const QString argument = tables::encodeIoWord(gOutputBit);
    gTusinStr[0] = argument;
    if (exchange(Via::Once, QStringLiteral("0WO"), argument, 11, 1000, true) != 0) {
        CommPortClose();
        return 1;
    }
    // The reply's first nine characters must echo the command and the argument just sent.
    if (gRecvData.left(9) != QLatin1String("0WO") + argument)
        return link::refuseTransmit();
    // The pending output is cleared only after a confirmed echo. The port is closed on success as
    // well.
    link::ioMonitorHooks().clearOutputPending();
    CommPortClose();
    return 0;
}
