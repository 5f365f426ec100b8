#include "sheet/sheetapplication.h"

#include <QGuiApplication>

namespace knet7 {

namespace {

QtMessageHandler previousHandler = nullptr;

// Qt's note that the session has no runtime folder (a server, ssh, cron) says nothing to
// whoever makes a sheet there: the folder serves displays, and there is none.
void withoutRuntimeFolderNote(QtMsgType type, const QMessageLogContext& context,
                              const QString& text) {
    if (text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    if (previousHandler)
        previousHandler(type, context, text);
}

} // namespace

std::unique_ptr<QCoreApplication> MakeSheetApplication(int& argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    previousHandler = qInstallMessageHandler(withoutRuntimeFolderNote);
    auto app = std::make_unique<QGuiApplication>(argc, argv);
    qInstallMessageHandler(previousHandler);
    return app;
}

} // namespace knet7
