#pragma once

// Where the main frame opens: as it was left (position, size, maximised),
// kept in "OPTIONEN" as "HAUPTFENSTER" (left, top, width, height) and
// "MAXIMIERT"; the first time, or when the kept place no longer lies on a
// screen, a size that fits the screen it opens on, centred there. Never
// larger than that screen's free area, so a small or densely scaled screen
// sees the whole frame.

#include <QRect>

class QWidget;

namespace orvita {

// The frame's place for a screen whose free area is available; kept is the
// stored place (an empty rectangle for none).
QRect FittedFrameGeometry(const QRect& kept, const QRect& available, const QSize& minimum);

// Shows the frame where it was left (maximised when it was).
void ShowFrameAsKept(QWidget& frame);
// Keeps the frame's place for the next start.
void KeepFramePlacement(const QWidget& frame);

} // namespace orvita
