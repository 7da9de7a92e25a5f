// The installer setup: its one window "MAINDLG" over the distribution
// directory it was started from (see setup/SetupWindow.h), or, with
// `--uninstall TARGET`, the removal of what it installed there (see
// setup/InstallationRecord.h), without a window.
#include "platform/Charset.h"
#include "platform/Paths.h"
#include "setup/InstallationRecord.h"
#include "setup/SetupUserInteraction.h"
#include "setup/SetupWindow.h"
#include "widgets/Look3D.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

// The literals are split after \xFC and \xE4 so that a following letter is not read as another hex
// digit: "\xFCe" would be a single escape.
constexpr const char* usage = "Aufruf: setup                     installiert aus dem Verzeichnis, in dem setup liegt\n"
                              "        setup --uninstall ZIEL    entfernt die Programmdateien und Men\xFC"
                              "eintr\xE4"
                              "ge,\n"
                              "                                  die setup in ZIEL installiert hat (nie die Daten)\n";

// A text (Windows-1252) for the terminal, then a path as the file system
// has it, then the rest of the line.
void print(std::FILE* stream, const std::string& text, const std::string& path = "", const std::string& rest = "\n") {
    // The path goes out unconverted between the two texts; read as Windows-1252, a UTF-8 path
    // would have its non-ASCII characters garbled.
    std::fputs(orvita::Win1252ToUtf8(text).c_str(), stream);
    std::fputs(path.c_str(), stream);
    std::fputs(orvita::Win1252ToUtf8(rest).c_str(), stream);
}

int uninstall(const char* target) {
    // A relative target is resolved against the working directory, and "." and ".." are removed by
    // text alone, without resolving symbolic links.
    const std::string directory =
        orvita::WithClosingSlash(std::filesystem::absolute(target).lexically_normal().string());
    const orvita::setup::UninstallReport report = orvita::setup::Uninstall(directory);
    if (!report.recordFound) {
        print(stderr, "setup: In ", directory,
              std::string(" ist keine Installation verzeichnet (") + orvita::setup::RecordFileName + " fehlt).\n");
        return 1;
    }
    for (const std::string& path : report.removed)
        print(stdout, "entfernt: ", path);
    for (const std::string& path : report.failed)
        print(stderr, "setup: kann nicht entfernt werden: ", path);
    if (!report.keptDataDirectory.empty())
        print(stdout, "Die Daten bleiben erhalten in ", report.keptDataDirectory);
    // One path that could not be removed is enough for status 1, even when the others are gone.
    return report.failed.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    // The arguments are settled before QApplication exists, so removal and help also work without
    // a display.
    if (argc == 3 && std::strcmp(argv[1], "--uninstall") == 0)
        return uninstall(argv[2]);
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        print(stdout, usage);
        return 0;
    }
    if (argc > 1) {
        print(stderr, usage);
        // 2 marks wrong usage, 1 a failed removal.
        return 2;
    }

    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("ORVITA V2.0 SETUP"));
    // Has to outlive exec(), since Qt keeps only a pointer to an installed translator. If the file
    // cannot be loaded, Qt's own texts stay untranslated.
    QTranslator translator;
    if (translator.load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&translator);
    orvita::ApplyLook(application);

    orvita::setup::SetupUserInteraction interaction;
    orvita::SetUserInteraction(&interaction);
    int result = 0;
    {
        // The inner block destroys the window while the interaction is still set, so its
        // destructor can still use it.
        orvita::setup::SetupWindow window(orvita::ProgramDirectory());
        window.show();
        result = application.exec();
    }
    // Taken back before the local object it points to goes out of scope.
    orvita::SetUserInteraction(nullptr);
    return result;
}
