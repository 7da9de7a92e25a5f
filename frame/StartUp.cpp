/*
 * Takes a start from its command line to its exit code. RunProgram answers help, version and usage
 * errors first, then sets Qt up and tries for the lock. A refused start sends its file over the
 * socket beside the lock; an accepted one checks the Qt version, builds the frame and runs the
 * event loop. Lock, socket server and message sinks are locals, so the order of their declaration
 * decides what still exists while the frame is taken down.
 */
#include "frame/StartUp.h"

#include "frame/CommandLine.h"
#include "frame/EngineErrorBox.h"
#include "frame/FramePlacement.h"
#include "frame/InstanceChannel.h"
#include "frame/MainFrame.h"
#include "frame/Messages.h"
#include "frame/QtUserInteraction.h"
#include "frame/Resources.h"
#include "frame/TerminationSignals.h"
#include "platform/Charset.h"
#include "platform/Paths.h"
#include "widgets/Look3D.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace orvita {
namespace {

std::array<int, 3> versionNumbers(const std::string& text) {
    std::array<int, 3> numbers{0, 0, 0};
    // sscanf stops at the first part that does not match, and the rest stay 0: "6.5" gives {6, 5,
    // 0}.
    std::sscanf(text.c_str(), "%d.%d.%d", &numbers[0], &numbers[1], &numbers[2]);
    return numbers;
}

} // namespace

SingleInstance::SingleInstance(const QString& directory) {
    std::vector<std::string> places;
    if (!directory.isEmpty()) {
        places.push_back(WithClosingSlash(directory.toStdString()));
    } else {
        // Only an absolute path counts, as the XDG rules ask; the session
        // makes that directory, so it is never created here.
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (runtime && runtime[0] == '/' && IsPrivateDirectory(runtime))
            places.push_back(WithClosingSlash(runtime));
        places.push_back(ConfigDirectory());
    }
    // The first directory that can be made private settles the matter, even when its lock is held.
    // Going on to the next place after a refusal would let a second start take a different lock
    // and run beside the first.
    for (const std::string& place : places) {
        if (!MakePrivateDirectory(place))
            continue;
        const std::string path = place + "orvita.lock";
        // Kept before the attempt, so that a refused start can still derive channelPath() and
        // reach the holder.
        path_ = QString::fromStdString(path);
        acquired_ = lock_.Acquire(path, LockKind::Exclusive, 0600, true) == LockResult::Acquired;
        return;
    }
    // No directory was usable: path_ stays empty, which tells callers that there is neither lock
    // nor socket.
    acquired_ = true;
}

QString SingleInstance::channelPath() const {
    if (path_.isEmpty())
        return {};
    // Swaps the ending only: ".../orvita.lock" becomes ".../orvita.socket".
    return path_.left(path_.size() - QStringLiteral("lock").size()) + QStringLiteral("socket");
}

bool QtRuntimeAccepted(const std::string& runtime, const std::string& build) {
    const auto have = versionNumbers(runtime);
    const auto need = versionNumbers(build);
    if (have[0] != need[0])
        return false;
    // Arrays compare from the first element on, as numbers: for a build with 6.4.2, 6.10.0 passes
    // (10 > 4) and 6.4.1 fails. 7.0.0 was refused above for its major version.
    return have >= need;
}

std::string QtVersionMessage(const std::string& build) {
    const auto need = versionNumbers(build);
    return "Dieses Programm ben\xF6tigt Qt " + std::to_string(need[0]) + "." + std::to_string(need[1]) + "." +
           std::to_string(need[2]) + " oder eine neuere Version " + std::to_string(need[0]) + ".x";
}

void LoadGermanTranslations(QApplication& application) {
    // installTranslator does not take ownership; the application as parent keeps the translator
    // alive as long as it is needed. When no German file is found, Qt's own texts stay as they
    // are.
    auto* translator = new QTranslator(&application);
    if (translator->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    else
        delete translator;
}

int RunProgram(int argc, char** argv, const std::function<void(MainFrame&)>& registerFeatures) {
    // Before QApplication, which needs a display.
    const CommandLine early = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (early.action == CommandLine::Action::Help) {
        std::fputs(CommandLineHelp().c_str(), stdout);
        return 0;
    }
    if (early.action == CommandLine::Action::Version) {
        std::fputs(VersionLine().c_str(), stdout);
        return 0;
    }
    QApplication application(argc, argv);
    // Qt has taken its own options out of argv by now.
    const CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (line.action == CommandLine::Action::Wrong) {
        std::fprintf(stderr, "orvita: %s\n%s", Win1252ToUtf8(line.problem).c_str(), CommandLineHelp().c_str());
        return 2;
    }
    // Made absolute because the path may be opened by the running program, whose working directory
    // can differ: "a.txt" given in /home/x is passed on as "/home/x/a.txt".
    const std::string file =
        line.file.empty()
            ? std::string()
            : QFile::encodeName(QFileInfo(QFile::decodeName(line.file.c_str())).absoluteFilePath()).toStdString();
    application.setApplicationName(QStringLiteral("ORVITA V2.0"));
    InitResources();
    // Dialogs show the icon too; the desktop entry's name lets the desktop
    // match the running windows to the menu entry.
    application.setWindowIcon(ProgramIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("de.orvita.orvita"));
    LoadGermanTranslations(application);
    ApplyLook(application);

    // Both objects are registered by address, so they are declared outside the block below and
    // outlive the frame.
    QtUserInteraction interaction;
    SetUserInteraction(&interaction);
    EngineErrorBox engineErrors;
    SetEngineErrorSink(&engineErrors);

    int result = 0;
    {
        // First in the block and so destroyed last: the lock is held until the server, the signal
        // handling and the frame are gone, and no new start gets in while this one is still
        // closing.
        SingleInstance instance;
        if (!instance.acquired()) {
            // Sent even without a file, as the empty request brings the running window to the
            // front. The message is left out only when a file was really handed over. The exit
            // code stays 0 either way.
            const bool handed = !instance.channelPath().isEmpty() &&
                                SendToRunningInstance(instance.channelPath(), QFile::decodeName(file.c_str()));
            if (!handed || file.empty())
                messageBox(nullptr, "Programm kann nur einmal ausgef\xFChrt werden!", "Warnung!", MessageIcon::Stop,
                           MessageButtons::Ok);
        } else if (!QtRuntimeAccepted(qVersion(), QT_VERSION_STR)) {
            messageBox(nullptr, QtVersionMessage(QT_VERSION_STR), ProgramCaption, MessageIcon::Stop,
                       MessageButtons::Ok);
        } else {
            MainFrame frame;
            registerFeatures(frame);
            TerminationSignals endOfSession([] { QCoreApplication::quit(); });
            InstanceServer server;
            if (!instance.channelPath().isEmpty())
                server.listen(instance.channelPath());
            // An empty request only raises the window. The frame is the context object of both the
            // connection and the timer, so neither calls into a destroyed frame.
            QObject::connect(&server, &InstanceServer::requested, &frame, [&frame](const QString& handed) {
                frame.bringToFront();
                // From the event loop: the import asks, and the request has
                // been answered already.
                if (!handed.isEmpty())
                    QTimer::singleShot(
                        0, &frame, [&frame, path = QFile::encodeName(handed).toStdString()] { frame.openFile(path); });
            });
            ShowFrameAsKept(frame);
            frame.setUp();
            // The timer fires once exec() runs, so the import starts with the frame shown and set
            // up.
            if (!file.empty())
                QTimer::singleShot(0, &frame, [&frame, file] { frame.openFile(file); });
            result = application.exec();
        }
    }
    // Unregistered before the two locals go out of scope, so that no pointer to them is left
    // behind.
    SetEngineErrorSink(nullptr);
    SetUserInteraction(nullptr);
    return result;
}

} // namespace orvita
