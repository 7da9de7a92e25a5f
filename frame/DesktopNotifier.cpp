/*
 * Builds a Notify call for the session bus and sends it, either at once or only while the main
 * frame is out of the user's sight.
 */
#include "frame/DesktopNotifier.h"

#include "frame/MainFrame.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace orvita {

bool FrameInBackground() {
    const MainFrame* frame = MainFrame::instance();
    return frame && (frame->isMinimized() || !frame->isActiveWindow());
}

void NotifyDesktop(const QString& summary, const QString& body) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // A notification server reads markup in the body; the texts are the
    // user's own and are shown as written.
    QString plainBody = body.toHtmlEscaped();
    // Order and D-Bus types must match the Notify signature: 0u is unsigned because the id of the
    // notification to replace is, with 0 replacing none, and urgency must be a byte, hence uchar.
    // The final -1 leaves the display time to the server.
    call << QStringLiteral("ORVITA") << 0u << QStringLiteral("orvita") << summary << plainBody << QStringList()
         << QVariantMap{{QStringLiteral("desktop-entry"), QStringLiteral("de.orvita.orvita")},
                        {QStringLiteral("urgency"), QVariant::fromValue<uchar>(1)}}
         << -1;
    call.setAutoStartService(true);
    bus.send(call);
}

void NotifyWhenInBackground(const QString& summary, const QString& body) {
    if (FrameInBackground())
        NotifyDesktop(summary, body);
}

} // namespace orvita
