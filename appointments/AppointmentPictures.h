#pragma once

// The pictures of the appointment list's marker column, drawn for this
// program at the size the list places them and at the screen's pixel ratio,
// so they stay crisp at 1x and 2x.

#include <QPixmap>

namespace orvita {

enum class AppointmentPicture {
    GreenHook, // done, 11 x 10
    RedCross,  // passed, 11 x 10
    Clock,     // reminder armed, 15 x 15
    Paper,     // document linked, 14 x 14
    Periodic,  // periodic appointment ("PERTERBMP"), 16 x 15
};

QSize AppointmentPictureSize(AppointmentPicture picture);

// Drawn once per picture and pixel ratio, kept for the program's life.
const QPixmap& AppointmentPixmap(AppointmentPicture picture, qreal devicePixelRatio);

} // namespace orvita
