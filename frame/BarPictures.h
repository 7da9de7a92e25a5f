#pragma once

// The pictures of the bar buttons, one per command, painted here rather than
// shipped as files: a raised grey button face (35 x 35, the print button
// 40 x 35) with a plain pictogram. pressed draws the pushed-in face with the
// pictogram one pixel further in.

#include <QPixmap>

namespace orvita {

QPixmap barPicture(int command, bool pressed = false);
// The face of a disabled button: the pictogram greyed and embossed, so the
// button is seen not to react.
QPixmap disabledBarPicture(int command);

// The picture's size for a command (what the button's size is).
QSize barPictureSize(int command);

} // namespace orvita
