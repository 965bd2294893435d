#pragma once

#include <QString>
#include <optional>
#include <string>

#include "link/wifiaddress.h"

class QApplication;

namespace vexo::ui {

// The application object: chooses the interface language, builds the parameter model, the
// core, the links (or the simulated processor of the demo) and the main window, runs the
// window until it closes and then stops every thread before anything is destroyed.
class CVexo_ConsoleApp {
  public:
    struct Options {
        std::optional<WifiSetting> wifi;  // --wifi HOST:PORT
        bool demo = false;                // --demo: the simulated processor on virtual USB
        std::optional<int> dpi;           // --dpi N
        QString screenshot;               // --screenshot FILE
    };

    // Parses the command line. On --help or an error, returns nothing and sets `message` to
    // what to print (and `exitCode`).
    static std::optional<Options> parseArguments(const QStringList& arguments, QString& message,
                                                 int& exitCode);

    // Runs the console; returns the process exit code.
    int run(QApplication& app, const Options& options);
};

}  // namespace vexo::ui
