// The installer setup: its one window "MAINDLG" over the distribution
// directory it was started from (see setup/SetupWindow.h).
#include "platform/Paths.h"
#include "setup/SetupUserInteraction.h"
#include "setup/SetupWindow.h"
#include "widgets/Look3D.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("ORVITA V2.0 SETUP"));
    QTranslator translator;
    // Translates Qt's own texts; if the file cannot be loaded, setup runs on without it.
    if (translator.load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&translator);
    orvita::ApplyLook(application);

    // Must outlive the window. The inner block destroys the window while the interaction is still
    // registered, and the pointer is cleared before the object itself goes, so it never dangles.
    orvita::setup::SetupUserInteraction interaction;
    orvita::setUserInteraction(&interaction);
    int result = 0;
    {
        orvita::setup::SetupWindow window(orvita::programDirectory());
        window.show();
        result = application.exec();
    }
    orvita::setUserInteraction(nullptr);
    return result;
}
