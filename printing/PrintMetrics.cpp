/*
 * Converts millimetres and points by the ratio of a device's pixels to its millimetres.
 */
#include "printing/PrintMetrics.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace orvita {
namespace {
int scaled(int mm, int pixels, int millimetres) {
    // A device that reports no size would divide by zero; its lengths all become 0.
    if (millimetres <= 0)
        return 0;
    // The ratio stays a double until the end: 100 mm at 2480 pixels over 210 mm give 1180.95, so
    // 1180.
    return static_cast<int>(std::trunc(mm * (static_cast<double>(pixels) / millimetres)));
}

int pointsToMm(std::int16_t points) { return static_cast<int>(std::trunc(points * MillimetresPerPoint)); }

// A size typed into the settings file by hand may not fit the record.
std::int16_t clamped(int units) { return static_cast<std::int16_t>(std::clamp(units, -32768, 32767)); }
} // namespace

int mmToDeviceX(const QPaintDevice& device, int mm) { return scaled(mm, device.width(), device.widthMM()); }

int mmToDeviceY(const QPaintDevice& device, int mm) { return scaled(mm, device.height(), device.heightMM()); }

void fontToDevice(const QPaintDevice& device, LOGFONT& font) {
    // 2 points are 0.71 mm and so become 0 before the device is asked.
    font.lfHeight = clamped(mmToDeviceY(device, pointsToMm(font.lfHeight)));
    font.lfWidth = clamped(mmToDeviceX(device, pointsToMm(font.lfWidth)));
}

QRect pageRect(const QPaintDevice& device) { return QRect(0, 0, device.width(), device.height()); }

void drawLine(QPainter& painter, int x1, int y1, int x2, int y2) { painter.drawLine(x1, y1, x2, y2); }

} // namespace orvita
