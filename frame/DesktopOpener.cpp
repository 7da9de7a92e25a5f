#include "frame/DesktopOpener.h"

#include <QCoreApplication>
#include <QProcess>
#include <QString>

namespace orvita {
namespace {

// Long enough for xdg-open to find out that there is no program; short
// enough that a window waiting on it does not seem to hang.
constexpr int VerdictMilliseconds = 1500;

} // namespace

bool OpenWithDesktop(const QString& target) {
    // Owned by the application, so that an opener still running when this
    // returns is not killed with a local object.
    auto* opener = new QProcess(QCoreApplication::instance());
    opener->setProgram(QStringLiteral("xdg-open"));
    opener->setArguments({target});
    opener->setStandardInputFile(QProcess::nullDevice());
    QObject::connect(opener, &QProcess::finished, opener, &QObject::deleteLater);
    QObject::connect(opener, &QProcess::errorOccurred, opener, [opener](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            opener->deleteLater();
    });
    opener->start();
    if (!opener->waitForStarted())
        return false;
    if (!opener->waitForFinished(VerdictMilliseconds))
        return true;
    return opener->exitStatus() == QProcess::NormalExit && opener->exitCode() == 0;
}

} // namespace orvita
