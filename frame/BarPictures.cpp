/*
 * Paints the speed bar pictures from code, in logical coordinates on a face 35 high. Each public
 * function allocates a pixmap for the given ratio, draws the button face and then the pictogram,
 * which is looked up by command in a table of drawing functions. The greyed picture takes a
 * detour: the pictogram goes onto a transparent image first, and its dark parts are then stamped
 * on the face in two colours. The drawing functions share one painter and leave their pen, brush
 * and font behind, so each sets what it needs.
 */
#include "frame/BarPictures.h"

#include "frame/Commands.h"
#include "widgets/Look3D.h"

#include <QPainter>
#include <QPolygon>

namespace orvita {
namespace {

const QColor Ink(32, 32, 32);
// Its grey value of about 252 lies above the limit of 200 in inkIn, so paper areas vanish from a
// disabled picture and only their outlines remain.
const QColor Paper(255, 255, 240);
const QColor Blue(0, 0, 160);
const QColor Red(192, 0, 0);
const QColor Green(0, 128, 0);
// With a grey value of about 196 this still counts as ink in inkIn, so yellow areas appear filled
// when disabled. A slightly lighter tone would leave only the outline.
const QColor Yellow(240, 208, 64);

// Draws a page with its top right corner folded over 5 pixels. The ink pen and paper brush stay
// set afterwards.
void sheet(QPainter& p, const QRect& r) {
    p.setPen(QPen(Ink, 1));
    p.setBrush(Paper);
    const int fold = 5;
    QPolygon shape;
    shape << r.topLeft() << QPoint(r.right() - fold, r.top()) << QPoint(r.right(), r.top() + fold) << r.bottomRight()
          << r.bottomLeft();
    p.drawPolygon(shape);
    p.drawLine(r.right() - fold, r.top(), r.right() - fold, r.top() + fold);
    p.drawLine(r.right() - fold, r.top() + fold, r.right(), r.top() + fold);
}

// Every second line is 3 pixels shorter, like ragged text. With y = 12, count = 3 and the default
// step they lie at 12, 15 and 18. The grey pen stays set, so callers choose their own before
// drawing on.
void textLines(QPainter& p, int x, int y, int width, int count, int step = 3) {
    p.setPen(QPen(QColor(96, 96, 96), 1));
    for (int i = 0; i < count; ++i)
        p.drawLine(x, y + i * step, x + width - (i % 2) * 3, y + i * step);
}

// x and y are the top left corner of the surrounding box, which is size wide and 2 * size high;
// the tip lies at y + size. The pen is left off.
void triangle(QPainter& p, int x, int y, int size, bool right, const QColor& colour) {
    QPolygon t;
    if (right)
        t << QPoint(x, y) << QPoint(x + size, y + size) << QPoint(x, y + 2 * size);
    else
        t << QPoint(x + size, y) << QPoint(x, y + size) << QPoint(x + size, y + 2 * size);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(t);
}

void label(QPainter& p, const QRect& r, const QString& text, int pixelSize, const QColor& colour, bool bold = true) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(r, Qt::AlignCenter, text);
}

void sortPicture(QPainter& p, const QString& field) {
    label(p, QRect(3, 4, 29, 12), field, 10, Ink);
    // A downward arrow: sorted ascending from top to bottom.
    p.setPen(QPen(Blue, 2));
    p.drawLine(17, 17, 17, 27);
    p.setPen(Qt::NoPen);
    p.setBrush(Blue);
    // The head begins at 25, above the shaft's end at 27, so no gap shows between them.
    p.drawPolygon(QPolygon({QPoint(12, 25), QPoint(22, 25), QPoint(17, 31)}));
    label(p, QRect(3, 17, 11, 12), QStringLiteral("A"), 8, Ink, false);
    label(p, QRect(21, 19, 11, 12), QStringLiteral("Z"), 8, Ink, false);
}

void helpPicture(QPainter& p) {
    p.setPen(QPen(Blue, 1));
    p.setBrush(QColor(255, 255, 200));
    p.drawEllipse(QRect(6, 6, 23, 23));
    label(p, QRect(6, 6, 23, 23), QStringLiteral("?"), 18, Blue);
}

// Drawn from back to front: the body covers the lower edge of the sheet going in, and the printed
// page covers the body. It reaches to x = 34, which is why this button is wider than the others.
void printPicture(QPainter& p) {
    sheet(p, QRect(13, 4, 14, 12));
    p.setPen(QPen(Ink, 1));
    p.setBrush(QColor(150, 150, 150));
    p.drawRect(QRect(6, 14, 28, 11));
    p.setBrush(Paper);
    p.drawRect(QRect(11, 22, 18, 8));
    textLines(p, 13, 25, 13, 2);
    p.setBrush(Green);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRect(29, 17, 3, 3));
}

void copyPicture(QPainter& p) {
    sheet(p, QRect(6, 5, 15, 19));
    textLines(p, 8, 12, 9, 3);
    // The second sheet must come after the first, whose lower right part it hides.
    sheet(p, QRect(14, 11, 15, 19));
    textLines(p, 16, 18, 9, 4);
}

void deletePicture(QPainter& p) {
    sheet(p, QRect(8, 5, 18, 24));
    textLines(p, 10, 12, 12, 5);
    p.setPen(QPen(Red, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(10, 10, 27, 27);
    p.drawLine(27, 10, 10, 27);
}

void savePicture(QPainter& p) {
    p.setPen(QPen(Ink, 1));
    p.setBrush(QColor(40, 60, 140));
    p.drawRect(QRect(7, 6, 21, 22));
    p.setBrush(Paper);
    p.drawRect(QRect(10, 7, 15, 9));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRect(12, 20, 11, 8));
    p.fillRect(QRect(19, 21, 2, 6), QColor(40, 60, 140));
}

void newPicture(QPainter& p) {
    sheet(p, QRect(8, 5, 18, 24));
    p.setPen(QPen(Green, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(17, 12, 17, 23);
    p.drawLine(12, 17, 22, 17);
}

void textSearchPicture(QPainter& p) {
    sheet(p, QRect(5, 4, 18, 24));
    textLines(p, 7, 10, 12, 6);
    p.setPen(QPen(Ink, 2));
    // The glass is partly transparent, so the text lines drawn before it show through.
    p.setBrush(QColor(200, 230, 255, 200));
    p.drawEllipse(QRect(14, 12, 12, 12));
    p.setPen(QPen(Ink, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(25, 23, 30, 29);
}

void dialPicture(QPainter& p) {
    // A telephone: body and handset.
    p.setPen(QPen(Ink, 1));
    p.setBrush(Red);
    p.drawRoundedRect(QRect(8, 16, 19, 12), 3, 3);
    p.drawRoundedRect(QRect(5, 8, 25, 6), 3, 3);
    p.setBrush(Paper);
    p.drawEllipse(QRect(14, 18, 7, 7));
}

void syncPicture(QPainter& p) {
    // Two arrows round a circle: what is here goes there and back.
    p.setBrush(Qt::NoBrush);
    // Arc angles are in sixteenths of a degree, counter-clockwise from three o'clock. The arcs run
    // from 20 to 160 and from 200 to 340 degrees, leaving gaps of 40 degrees left and right for
    // the arrowheads.
    const QRect ring(8, 8, 19, 19);
    p.setPen(QPen(Blue, 3, Qt::SolidLine, Qt::FlatCap));
    p.drawArc(ring, 20 * 16, 140 * 16);
    p.setPen(QPen(Green, 3, Qt::SolidLine, Qt::FlatCap));
    p.drawArc(ring, 200 * 16, 140 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(Blue);
    p.drawPolygon(QPolygon({QPoint(3, 14), QPoint(13, 14), QPoint(8, 20)}));
    p.setBrush(Green);
    p.drawPolygon(QPolygon({QPoint(22, 21), QPoint(32, 21), QPoint(27, 15)}));
}

void firstPicture(QPainter& p) {
    p.fillRect(QRect(9, 10, 3, 15), Blue);
    // The two triangles cover x = 13 to 21 and 20 to 28, overlapping slightly so that they read as
    // one double arrow.
    triangle(p, 13, 10, 8, false, Blue);
    triangle(p, 20, 10, 8, false, Blue);
}

void previousPicture(QPainter& p) { triangle(p, 12, 9, 9, false, Blue); }

void goToCurrentPicture(QPainter& p) {
    p.setPen(QPen(Blue, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRect(9, 9, 17, 17));
    p.setPen(Qt::NoPen);
    p.setBrush(Blue);
    p.drawEllipse(QRect(14, 14, 7, 7));
}

void nextPicture(QPainter& p) { triangle(p, 14, 9, 9, true, Blue); }

void lastPicture(QPainter& p) {
    triangle(p, 7, 10, 8, true, Blue);
    triangle(p, 14, 10, 8, true, Blue);
    p.fillRect(QRect(23, 10, 3, 15), Blue);
}

void addressListPicture(QPainter& p) {
    // A small table: header row and lines.
    p.setPen(QPen(Ink, 1));
    p.setBrush(Paper);
    p.drawRect(QRect(5, 6, 25, 23));
    p.fillRect(QRect(6, 7, 24, 5), QColor(0, 0, 128));
    // Gives rows at 16, 20, 24 and 28, all inside the frame, whose lower edge is drawn at 29.
    for (int y = 16; y < 29; y += 4)
        p.drawLine(5, y, 30, y);
    p.drawLine(13, 12, 13, 29);
}

void addressCardPicture(QPainter& p) {
    // An index card with a person.
    p.setPen(QPen(Ink, 1));
    p.setBrush(Paper);
    p.drawRect(QRect(4, 8, 27, 19));
    p.setBrush(QColor(90, 120, 200));
    p.drawEllipse(QRect(8, 11, 7, 7));
    // The angles 0 to 180 degrees keep the upper half of the ellipse, which forms the shoulders
    // under the head.
    p.drawChord(QRect(6, 18, 11, 12), 0, 180 * 16);
    textLines(p, 19, 13, 9, 4);
}

void calendarPicture(QPainter& p) {
    // A calendar page.
    p.setPen(QPen(Ink, 1));
    p.setBrush(Paper);
    p.drawRect(QRect(6, 7, 23, 22));
    p.fillRect(QRect(7, 8, 22, 6), Red);
    p.setPen(QPen(Ink, 2));
    p.drawLine(11, 5, 11, 10);
    p.drawLine(24, 5, 24, 10);
    label(p, QRect(6, 14, 23, 15), QStringLiteral("12"), 11, Ink);
}

void queryPicture(QPainter& p) {
    // A funnel with a check mark: addresses marked by criteria.
    p.setPen(QPen(Ink, 1));
    p.setBrush(Yellow);
    p.drawPolygon(
        QPolygon({QPoint(5, 7), QPoint(30, 7), QPoint(20, 18), QPoint(20, 28), QPoint(15, 30), QPoint(15, 18)}));
    p.setPen(QPen(Green, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(22, 24, 25, 28);
    p.drawLine(25, 28, 31, 19);
}

void mailMergePicture(QPainter& p) {
    // Letters from one list: an envelope and a sheet.
    sheet(p, QRect(5, 4, 16, 20));
    textLines(p, 7, 10, 10, 4);
    p.setPen(QPen(Ink, 1));
    p.setBrush(QColor(255, 240, 200));
    p.drawRect(QRect(12, 17, 19, 13));
    // Both flap lines run from an upper corner of the envelope to the same point (21, 24). The
    // right corner is at 12 + 19 = 31, where drawRect puts its edge.
    p.drawLine(12, 17, 21, 24);
    p.drawLine(31, 17, 21, 24);
}

// The pictures by command, in the top bar's and then the side bar's order.
struct Pictogram {
    int command;
    // A plain function pointer. Lambdas without captures convert to it, which lets the sorting
    // rows below fix their own text.
    void (*draw)(QPainter&);
};
const Pictogram pictograms[] = {
    {Command::Help, helpPicture},
    {Command::Print, printPicture},
    {Command::Copy, copyPicture},
    {Command::Delete, deletePicture},
    {Command::Save, savePicture},
    {Command::New, newPicture},
    {Command::TextSearch, textSearchPicture},
    {Command::Dial, dialPicture},
    {Command::SyncNow, syncPicture},
    {Command::First, firstPicture},
    {Command::Previous, previousPicture},
    {Command::GoToCurrent, goToCurrentPicture},
    {Command::Next, nextPicture},
    {Command::Last, lastPicture},
    {Command::OpenAddressList, addressListPicture},
    {Command::OpenAddressWindow, addressCardPicture},
    {Command::OpenAppointmentWindow, calendarPicture},
    {Command::Query, queryPicture},
    {Command::MailMerge, mailMergePicture},
    {Command::SortByName1, [](QPainter& p) { sortPicture(p, QStringLiteral("N1")); }},
    {Command::SortByName2, [](QPainter& p) { sortPicture(p, QStringLiteral("N2")); }},
    {Command::SortByPostcode, [](QPainter& p) { sortPicture(p, QStringLiteral("PLZ")); }},
    {Command::SortByTown, [](QPainter& p) { sortPicture(p, QStringLiteral("Ort")); }},
    {Command::SortByPhone, [](QPainter& p) { sortPicture(p, QStringLiteral("Tel")); }},
};

// Searches the table from the top and takes the first row for the command. A new pictogram needs
// just its drawing function and a row.
void drawPictogram(QPainter& p, int command) {
    for (const Pictogram& pictogram : pictograms)
        if (pictogram.command == command) {
            pictogram.draw(p);
            return;
        }
    // A command without a picture of its own shows its number.
    label(p, QRect(0, 0, 35, 35), QString::number(command), 9, Ink);
}

} // namespace

// In logical pixels. BarButton takes its fixed size from here, so picture and button agree.
QSize BarPictureSize(int command) { return command == Command::Print ? QSize(40, 35) : QSize(35, 35); }

namespace {

// Must run before placePictogram, which turns on antialiasing and may move the origin; the frame
// needs neither.
void drawFace(QPainter& p, const QSize& size, bool pressed) {
    const QRect face(QPoint(0, 0), size);
    // A black outline around the 3-D face, as push buttons had.
    p.setPen(blackPen());
    // With a thin pen drawRect reaches one pixel beyond the rectangle's width and height, hence
    // one less to stay inside the picture.
    p.drawRect(face.adjusted(0, 0, -1, -1));
    if (pressed)
        drawSunkenFrame(p, face.adjusted(1, 1, -1, -1), true, 1);
    else
        drawRaisedFrame(p, face.adjusted(1, 1, -1, -1), true, 2);
}

// Leaves the painter shifted and antialiased, so it has to be the last step on that painter.
void placePictogram(QPainter& p, int command, bool pressed) {
    p.setRenderHint(QPainter::Antialiasing, true);
    // The pictogram moves with the pressed face, one pixel right and down.
    if (pressed)
        p.translate(1, 1);
    // Roughly centres the pictogram on the face that is 5 pixels wider.
    if (command == Command::Print)
        p.translate(2, 0);
    drawPictogram(p, command);
}

// The pictogram's ink (what is not transparent and not light paper) in one
// colour.
QImage inkIn(const QImage& pictogram, const QColor& colour) {
    QImage ink(pictogram.size(), QImage::Format_ARGB32);
    // Without the same ratio the image would be drawn at its size in device pixels, twice as large
    // at ratio 2.
    ink.setDevicePixelRatio(pictogram.devicePixelRatio());
    ink.fill(Qt::transparent);
    for (int y = 0; y < pictogram.height(); ++y)
        for (int x = 0; x < pictogram.width(); ++x) {
            const QColor c = pictogram.pixelColor(x, y);
            // Each pixel is either taken or left, which gives hard edges: half-covered border
            // pixels count from an alpha of 128, dark enough ones only.
            if (c.alpha() >= 128 && qGray(c.rgb()) < 200)
                ink.setPixelColor(x, y, colour);
        }
    return ink;
}

} // namespace

QPixmap BarPicture(int command, bool pressed, qreal ratio) {
    const QSize size = BarPictureSize(command);
    QPixmap picture(size * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(LightGrey);
    QPainter p(&picture);
    drawFace(p, size, pressed);
    placePictogram(p, command, pressed);
    return picture;
}

QPixmap DisabledBarPicture(int command, qreal ratio) {
    const QSize size = BarPictureSize(command);
    // Kept apart from the face because inkIn tells drawing from background by transparency; on the
    // filled grey face every pixel would be opaque.
    QImage pictogram(size * ratio, QImage::Format_ARGB32);
    pictogram.setDevicePixelRatio(ratio);
    pictogram.fill(Qt::transparent);
    {
        // The inner block ends this painter before inkIn reads the image.
        QPainter p(&pictogram);
        placePictogram(p, command, false);
    }
    QPixmap picture(size * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(LightGrey);
    QPainter p(&picture);
    drawFace(p, size, false);
    // Engraved into the face: the shape in dark grey over its white light.
    p.drawImage(1, 1, inkIn(pictogram, Qt::white));
    // Drawn second, so that the white copy, one pixel lower and to the right, shows only as a
    // light edge.
    p.drawImage(0, 0, inkIn(pictogram, QColor(128, 128, 128)));
    return picture;
}

} // namespace orvita
