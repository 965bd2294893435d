// vexo_console: the tuning console of the multi-channel car-audio processor.
#include <QApplication>
#include <cstdio>

#include "app/vexo_consoleapp.h"

int main(int argc, char** argv) {
    // The skin picks its pictures by the screen's real resolution, so Qt must not scale.
    if (qEnvironmentVariableIsEmpty("QT_ENABLE_HIGHDPI_SCALING")) {
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vexo-console"));

    QString message;
    int exitCode = 0;
    const auto options =
        vexo::ui::CVexo_ConsoleApp::parseArguments(QApplication::arguments(), message, exitCode);
    if (!options) {
        std::fputs(message.toLocal8Bit().constData(), exitCode == 0 ? stdout : stderr);
        return exitCode;
    }
    return vexo::ui::CVexo_ConsoleApp().run(app, *options);
}
