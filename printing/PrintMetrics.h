#pragma once

// Millimetres and point sizes in device units. The page is the device's own
// figures: its size in pixels and in whole millimetres. Results are
// truncated toward zero, like every position the printouts compute, so a
// printout placed from a running sum of millimetres does not drift.

#include "util/SettingsFile.h"

#include <QRect>

class QPaintDevice;
class QPainter;

namespace orvita {

// mm * (page width in pixels / page width in mm).
int mmToDeviceX(const QPaintDevice& device, int mm);
int mmToDeviceY(const QPaintDevice& device, int mm);

// Millimetres per point.
inline constexpr double MillimetresPerPoint = 0.35277;

// Rescales a stored font in place: its height and width count as points,
// become whole millimetres (10 points give 3 mm), then device units.
void fontToDevice(const QPaintDevice& device, LOGFONT& font);

// (0, 0, page width in pixels, page height in pixels).
QRect pageRect(const QPaintDevice& device);

void drawLine(QPainter& painter, int x1, int y1, int x2, int y2);

} // namespace orvita
