#include "frame/FramePlacement.h"

#include "util/SettingsFile.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <limits>

namespace orvita {
namespace {

constexpr const char* Section = "OPTIONEN";
constexpr const char* PlaceKey = "HAUPTFENSTER";
constexpr const char* MaximizedKey = "MAXIMIERT";

// The first frame takes this share of the screen: room for the lists and
// the form, with the desktop still seen round it.
constexpr double FirstShare = 0.85;

std::int16_t clamped16(int value) {
    return static_cast<std::int16_t>(
        std::clamp<int>(value, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

QRect keptPlace() {
    std::int16_t left = 0, top = 0, width = 0, height = 0;
    SettingsFile::ReadRect(Section, PlaceKey, left, top, width, height);
    if (width <= 0 || height <= 0)
        return {};
    return {left, top, width, height};
}

} // namespace

QRect FittedFrameGeometry(const QRect& kept, const QRect& available, const QSize& minimum) {
    if (available.isEmpty())
        return kept;
    // A kept place counts while most of its title strip is on this screen.
    if (kept.isValid() && available.intersects(QRect(kept.left(), kept.top(), kept.width(), 30))) {
        QSize size = kept.size().boundedTo(available.size());
        QRect place(kept.topLeft(), size);
        place.moveLeft(std::clamp(place.left(), available.left(), available.right() - size.width() + 1));
        place.moveTop(std::clamp(place.top(), available.top(), available.bottom() - size.height() + 1));
        return place;
    }
    QSize size(static_cast<int>(available.width() * FirstShare), static_cast<int>(available.height() * FirstShare));
    size = size.expandedTo(minimum).boundedTo(available.size());
    QRect place(QPoint(0, 0), size);
    place.moveCenter(available.center());
    return place;
}

void ShowFrameAsKept(QWidget& frame) {
    QScreen* screen = frame.screen() ? frame.screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    // The geometry is the client area; the window manager adds its title
    // and borders round it.
    const QRect place = FittedFrameGeometry(keptPlace(), available.adjusted(4, 30, -4, -4), frame.minimumSize());
    if (place.isValid())
        frame.setGeometry(place);
    if (SettingsFile::ReadInt(Section, MaximizedKey, 0) == 1)
        frame.showMaximized();
    else
        frame.show();
}

void KeepFramePlacement(const QWidget& frame) {
    const bool maximized = frame.isMaximized();
    SettingsFile::WriteInt(Section, MaximizedKey, maximized ? 1 : 0);
    // A maximised frame keeps the place it goes back to.
    const QRect place = maximized ? frame.normalGeometry() : frame.geometry();
    if (place.isValid())
        SettingsFile::WriteRect(Section, PlaceKey, clamped16(place.left()), clamped16(place.top()),
                                clamped16(place.width()), clamped16(place.height()));
}

} // namespace orvita
