#include "frame/StartUp.h"

#include "frame/EngineErrorBox.h"
#include "frame/MainFrame.h"
#include "frame/Messages.h"
#include "frame/QtUserInteraction.h"
#include "frame/Resources.h"
#include "widgets/Look3D.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QStandardPaths>
#include <QTranslator>

#include <array>
#include <cstdio>

namespace orvita {
namespace {

std::array<int, 3> versionNumbers(const std::string& text) {
    std::array<int, 3> numbers{0, 0, 0};
    std::sscanf(text.c_str(), "%d.%d.%d", &numbers[0], &numbers[1], &numbers[2]);
    return numbers;
}

} // namespace

SingleInstance::SingleInstance(const QString& directory) {
    QString place = directory;
    if (place.isEmpty())
        place = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (place.isEmpty())
        place = QDir::tempPath();
    QDir().mkpath(place);
    path_ = QDir(place).filePath(QStringLiteral("orvita.lock"));
    lock_ = std::make_unique<QLockFile>(path_);
    // A lock left by a crashed instance is taken over: QLockFile sees that
    // its process is gone.
    lock_->setStaleLockTime(0);
    acquired_ = lock_->tryLock(0);
}

bool QtRuntimeAccepted(const std::string& runtime, const std::string& build) {
    const auto have = versionNumbers(runtime);
    const auto need = versionNumbers(build);
    if (have[0] != need[0])
        return false;
    return have >= need;
}

std::string QtVersionMessage(const std::string& build) {
    const auto need = versionNumbers(build);
    return "Dieses Programm ben\xF6tigt Qt " + std::to_string(need[0]) + "." + std::to_string(need[1]) + "." +
           std::to_string(need[2]) + " oder eine neuere Version " + std::to_string(need[0]) + ".x";
}

void LoadGermanTranslations(QApplication& application) {
    auto* translator = new QTranslator(&application);
    if (translator->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    else
        delete translator;
}

int RunProgram(int argc, char** argv, const std::function<void(MainFrame&)>& registerFeatures) {
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("ORVITA V2.0"));
    InitResources();
    LoadGermanTranslations(application);
    ApplyLook(application);

    QtUserInteraction interaction;
    setUserInteraction(&interaction);
    EngineErrorBox engineErrors;
    setEngineErrorSink(&engineErrors);

    int result = 0;
    {
        SingleInstance instance;
        if (!instance.acquired()) {
            messageBox(nullptr, "Programm kann nur einmal ausgef\xFChrt werden!", "Warnung!", MessageIcon::Stop,
                       MessageButtons::Ok);
        } else if (!QtRuntimeAccepted(qVersion(), QT_VERSION_STR)) {
            messageBox(nullptr, QtVersionMessage(QT_VERSION_STR), ProgramCaption, MessageIcon::Stop,
                       MessageButtons::Ok);
        } else {
            MainFrame frame;
            registerFeatures(frame);
            frame.show();
            frame.setUp();
            result = application.exec();
        }
    }
    setEngineErrorSink(nullptr);
    setUserInteraction(nullptr);
    return result;
}

} // namespace orvita
