#pragma once

#include <QString>

// The box of a controller that did not answer: messages 100 to 103, then the device tried
// (3076). The device is the one the tests point every port at (QZW4_PORT_DEVICE) unless named.
QString timeoutBox(const QString &device = QString());
