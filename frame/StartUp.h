#pragma once

// What runs before the frame exists: the single-instance rule and the check
// that the Qt libraries found at run time are the ones the program needs.

#include <QLockFile>
#include <QString>

#include <functional>
#include <memory>
#include <string>

class QApplication;

namespace orvita {

class MainFrame;

// Holds the program's lock file in the runtime directory for as long as it
// lives; a second holder in another process (or another lock object on the
// same file) fails while the first one runs.
class SingleInstance {
public:
    // directory empty: the user's runtime directory.
    explicit SingleInstance(const QString& directory = QString());
    bool acquired() const { return acquired_; }
    QString lockFilePath() const { return path_; }

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
    bool acquired_ = false;
};

// A runtime is accepted when it has the build's major version and is not
// older than the build (major.minor.patch compared as numbers).
bool QtRuntimeAccepted(const std::string& runtime, const std::string& build);

// The refusal, naming the version needed (Windows-1252).
std::string QtVersionMessage(const std::string& build);

// German texts in Qt's own dialogs and buttons.
void LoadGermanTranslations(QApplication& application);

// Runs the whole program: checks, frame, event loop. The exit code.
// registerFeatures adds the windows and commands of the program's features
// to the frame before it is shown.
int RunProgram(int argc, char** argv, const std::function<void(MainFrame&)>& registerFeatures);

} // namespace orvita
