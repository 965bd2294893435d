/*
 * Wires the console together and runs it: parseArguments turns the command line into Options, then
 * run picks the language, skin and Wi-Fi address, builds the model, core and either the hidapi
 * backend or the in-process simulated processor, and hands them to the main window. Object
 * lifetimes are arranged by declaration order and an inner scope so that the links and the core
 * are stopped, and the host detached, before the window is destroyed, and the demo device is
 * stopped last.
 */
#include "app/vexo_consoleapp.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QIcon>
#include <QTimer>
#include <memory>

#include "app/languageselection.h"
#include "controls/pictures.h"
#include "controls/prompts.h"
#include "controls/skin.h"
#include "dialogs/dialoglogo.h"
#include "dialogs/loadpercent.h"
#include "link/consolelinks.h"
#include "link/hidapibackend.h"
#include "link/virtualhidbackend.h"
#include "mainwindow/vexo_consoledlg.h"
#include "mainwindow/windowhost.h"
#include "protocol/consolecore.h"
#include "resources/stringtable.h"
#include "sim/simhiddevice.h"
#include "sim/simprocessor.h"

namespace vexo::ui {

namespace {

// Without a processor, a screenshot is taken after this long.
constexpr int kScreenshotWaitMs = 8000;

// The simulated processor of the demo, plugged into an in-process USB bus.
struct Demo {
    // Declaration order matters: the bus and the processor are built before the device that refers
    // to both, and the device is destroyed first.
    VirtualHidBackend bus;
    sim::SimProcessor processor{sim::SimConfig{}};
    sim::SimHidDevice device{processor, bus};
};

}  // namespace

std::optional<CVexo_ConsoleApp::Options> CVexo_ConsoleApp::parseArguments(
    const QStringList& arguments, QString& message, int& exitCode) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("The tuning console of the multi-channel car-audio processor."));
    parser.addHelpOption();
    const QCommandLineOption wifi(
        QStringLiteral("wifi"),
        QStringLiteral("The processor's Wi-Fi address (default 192.168.10.254:6000; "
                       "also VEXO_WIFI=HOST:PORT; \"off\" turns Wi-Fi off)."),
        QStringLiteral("HOST:PORT"));
    const QCommandLineOption demo(
        QStringLiteral("demo"),
        QStringLiteral("Run a simulated processor inside the console, on a virtual USB device."));
    const QCommandLineOption dpi(QStringLiteral("dpi"),
                                 QStringLiteral("Lay the console out for N dots per inch."),
                                 QStringLiteral("N"));
    const QCommandLineOption screenshot(
        QStringLiteral("screenshot"),
        QStringLiteral("Once synchronisation runs (or after 8 s without a processor), write the "
                       "main window to FILE as a PNG and exit."),
        QStringLiteral("FILE"));
    parser.addOptions({wifi, demo, dpi, screenshot});
    // Errors return exit code 2 with the message meant for stderr; help returns 0, printed to
    // stdout by the caller.
    if (!parser.parse(arguments)) {
        message = parser.errorText() + QLatin1Char('\n');
        exitCode = 2;
        return std::nullopt;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        message = parser.helpText();
        exitCode = 0;
        return std::nullopt;
    }
    Options options;
    options.demo = parser.isSet(demo);
    if (parser.isSet(wifi)) {
        options.wifi = parseWifiSetting(parser.value(wifi).toStdString());
        if (!options.wifi) {
            message = QStringLiteral("--wifi takes HOST:PORT (a numeric address) or off\n");
            exitCode = 2;
            return std::nullopt;
        }
    }
    if (parser.isSet(dpi)) {
        bool ok = false;
        const int value = parser.value(dpi).toInt(&ok);
        // Rejects non-numbers as well as values outside 48 to 480 before they reach the skin.
        if (!ok || value < 48 || value > 480) {
            message = QStringLiteral("--dpi takes a number of dots per inch, 48 to 480\n");
            exitCode = 2;
            return std::nullopt;
        }
        options.dpi = value;
    }
    // Empty when the option is absent, which is what run checks to decide whether to take a
    // screenshot.
    options.screenshot = parser.value(screenshot);
    return options;
}

int CVexo_ConsoleApp::run(QApplication& app, const Options& options) {
    QElapsedTimer sinceStart;
    sinceStart.start();

    // The language is set before anything that builds user-visible strings, including the core's
    // options below.
    const LanguageSelection language = selectLanguage(LanguageEnvironment::fromProcess());
    setUiLanguageId(language.uiLanguageId);
    app.setWindowIcon(QIcon(picture(685)));

    const Skin skin =
        options.dpi ? Skin::forDpi(*options.dpi, *options.dpi) : Skin::fromPrimaryScreen();

    // The Wi-Fi address: the command line, else VEXO_WIFI, else the processor's own (the demo
    // talks over its virtual USB device only).
    std::string wifiError;
    const WifiSetting wifi =
        options.wifi
            ? *options.wifi
            : wifiSettingFromEnvironment(
                  options.demo ? WifiSetting::off() : WifiSetting::processorDefault(), &wifiError);
    // A bad VEXO_WIFI value only warns; the setting still falls back to the default passed in.
    if (!wifiError.empty()) qWarning("VEXO_WIFI: %s", wifiError.c_str());

    ParameterModel model;
    WindowHost host;
    ConsoleCore core(model, host, ConsoleCore::Options{language.uiLanguageId});

    // Both backends are declared before links, so links is destroyed while the backend it uses
    // still exists.
    std::unique_ptr<Demo> demo;
    std::unique_ptr<HidapiBackend> hidapi;
    HidBackend* hid = nullptr;
    if (options.demo) {
        demo = std::make_unique<Demo>();
        demo->device.start();
        hid = &demo->bus;
    } else {
        hidapi = std::make_unique<HidapiBackend>();
        hid = hidapi.get();
    }
    ConsoleLinks::Options linkOptions;
    linkOptions.wifi.address = wifi;
    ConsoleLinks links(core, *hid, linkOptions);

    int exitCode = 0;
    {
        std::unique_ptr<QtPrompts> prompts = std::make_unique<QtPrompts>();
        CVexo_ConsoleDlg::Options windowOptions;
        windowOptions.startLinks = [&links] { links.start(); };
        // Without this, a model question asked with no processor attached could block the
        // screenshot run.
        if (!options.screenshot.isEmpty()) windowOptions.autoConfirmModelMs = kScreenshotWaitMs;
        CVexo_ConsoleDlg window(model, core, *prompts, skin, windowOptions);
        prompts->setParentWidget(&window);
        host.attach(&window, &window);

        // Windows that refuse to close (the progress window) must not keep the program alive.
        QObject::connect(&window, &CVexo_ConsoleDlg::closed, &app, [] { QCoreApplication::exit(0); },
                         Qt::QueuedConnection);
        // If initialisation fails the event loop is never entered and the shutdown steps below
        // still run.
        if (window.initialise()) {
            window.show();
            if (!options.screenshot.isEmpty()) {
                // Takes the screenshot into options.screenshot; a failed save turns the exit code
                // into 1, and closing the window ends the program through the closed connection.
                auto shoot = [&window, &options, &exitCode] {
                    if (!window.grab().save(options.screenshot, "PNG")) exitCode = 1;
                    window.close();
                };
                // The fallback deadline counts from program start, e.g. 1500 ms spent starting up
                // leaves a 6500 ms timer.
                const int waited = int(sinceStart.elapsed());
                QObject::connect(&window, &CVexo_ConsoleDlg::synchronisationStarted, &window,
                                 [shoot] { QTimer::singleShot(300, shoot); });
                // Covers synchronisation that began during initialise, before the signal was
                // connected.
                if (window.syncTimerRunning()) QTimer::singleShot(300, &window, shoot);
                QTimer::singleShot(std::max(0, kScreenshotWaitMs - waited), &window, shoot);
            }
            app.exec();
        }
        // Every thread ends before the window and the core they talk to.
        links.stop();
        core.stop();
        host.attach(nullptr, nullptr);
    }
    // The demo device is stopped only after the links that talked to it have stopped.
    if (demo) demo->device.stop();
    return exitCode;
}

}  // namespace vexo::ui
