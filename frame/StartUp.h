#pragma once

// What runs before the frame exists: the single-instance rule and the check
// that the Qt libraries found at run time are the ones the program needs.

#include "platform/FileLock.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>

class QApplication;

namespace orvita {

class MainFrame;

// Holds the program's lock (an advisory flock, dropped by the kernel when the
// program ends however it ends) for as long as it lives; a second holder in
// another process (or another lock object on the same file) fails while the
// first one runs.
//
// The lock lives only in a directory no other user can write: the runtime
// directory ($XDG_RUNTIME_DIR) when it is the user's own with mode 0700,
// else the config directory (created 0700). A lock file another user owns is
// not trusted and replaced. Without such a directory there is no lock
// (lockFilePath() empty, acquired() true): a planted file must never keep
// the program from starting, and the data directory has a lock of its own.
class SingleInstance {
public:
    // directory empty: the places above; otherwise that one only.
    explicit SingleInstance(const QString& directory = QString());
    bool acquired() const { return acquired_; }
    QString lockFilePath() const { return path_; }
    // The local socket beside the lock through which a second start reaches
    // the first (frame/InstanceChannel.h); empty without a lock.
    QString channelPath() const;

private:
    QString path_;
    FileLock lock_;
    bool acquired_ = false;
};

// A runtime is accepted when it has the build's major version and is not
// older than the build (major.minor.patch compared as numbers).
bool QtRuntimeAccepted(const std::string& runtime, const std::string& build);

// The refusal, naming the version needed (Windows-1252).
std::string QtVersionMessage(const std::string& build);

// German texts in Qt's own dialogs and buttons.
void LoadGermanTranslations(QApplication& application);

// Runs the whole program: --help and --version (frame/CommandLine.h)
// without a window; a second start hands a file over to the running program
// and ends quietly, or raises it and shows "Programm kann nur einmal
// ausgeführt werden!"; otherwise checks, frame, the file to import, event
// loop. The exit code.
// registerFeatures adds the windows and commands of the program's features
// to the frame before it is shown.
int RunProgram(int argc, char** argv, const std::function<void(MainFrame&)>& registerFeatures);

} // namespace orvita
