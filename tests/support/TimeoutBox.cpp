/*
 * Rebuilds the expected text of the timeout box from the resource messages, joined by blank lines.
 */
#include "support/TimeoutBox.h"

#include "core/Messages.h"

QString timeoutBox(const QString &device)
{
    const QString gap = QStringLiteral("\r\n\r\n");
    const QString tried = device.isEmpty() ? qEnvironmentVariable("QZW4_PORT_DEVICE") : device;
    return LoadResText(100) + gap + LoadResText(101) + gap + LoadResText(102) + gap + LoadResText(103) + gap
           + LoadResText(3076).arg(tried);
}
