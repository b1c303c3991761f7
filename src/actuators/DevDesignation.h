#pragma once

#include "tables/ActuatorSet.h"
#include "tables/DevSetting.h"

#include <QString>
#include <functional>
#include <utility>

// The designation of each axis: family, "-", size, speed letter, "-", stroke in three places,
// PG mark, vertical mark (13 characters for a three-digit stroke), as DispDeviceName last
// built it. gDevTypeLabel is the caption of the main window's lblDeviceType of the axis (empty
// for an axis not in use); the position file records these four texts.
extern QString gDevTypeLabel[kAxisCount];

// The text of the grid's heading row over the four columns of the axis: the axis label, ":",
// then the designation and "(Old)" for an old-type axis, or twelve asterisks for an axis not
// in use.
QString DevGridHeading(int axis);

// The designation of one axis from the current set and the catalogue's option codes.
QString DevDesignationText(int axis);
// What the main window's label of an axis shows: its designation, "no actuator chosen" (3108)
// for an axis in use whose actuator the PC does not know, empty for an axis not in use.
QString DevLabelText(int axis);

// Builds the texts of every axis, then lets the main window show them.
void DispDeviceName();
void setDeviceNameHook(std::function<void()> hook);

namespace actuators {
void resetDevDesignation();
// An actuator in a box, named as the main window names it (its blank marks left off): "not in
// use" (3109) for an axis the side does not use, "no actuator chosen" (3108) for one in use
// without a size and speed letter.
QString designationText(const tables::ActuatorSet::Axis &x);
// Two actuators that differ, each by its designation; where the designations are alike, each
// followed by its lead, pulses per revolution and stroke limit, so that the difference shows.
std::pair<QString, QString> designationPair(const tables::ActuatorSet::Axis &first,
                                            const tables::ActuatorSet::Axis &second);
// The current actuator of an axis with the marks the main window shows.
tables::ActuatorSet::Axis currentDesignationAxis(int axis);
}
