#pragma once

// The pictures of the bar buttons, one per command, painted here rather than
// shipped as files: a raised grey button face (35 x 35, the print button
// 40 x 35) with a plain pictogram. pressed draws the pushed-in face with the
// pictogram one pixel further in. ratio is the device pixel ratio of the
// screen the picture is shown on: the picture is drawn with that many pixels
// per logical pixel, so it stays sharp on dense screens.

#include <QPixmap>

namespace orvita {

QPixmap BarPicture(int command, bool pressed = false, qreal ratio = 1.0);
// The face of a disabled button: the pictogram greyed and embossed, so the
// button is seen not to react.
QPixmap DisabledBarPicture(int command, qreal ratio = 1.0);

// The picture's size for a command (what the button's size is).
QSize BarPictureSize(int command);

} // namespace orvita
