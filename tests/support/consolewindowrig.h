#pragma once

// The console's main window assembled the way the application assembles it (model, WindowHost,
// ConsoleCore, prompts, skin, window), for the GUI tests. The links are either not started at
// all, or started on an in-process USB bus that carries the simulated processor; the Wi-Fi link
// always stays off. The modal model-selection dialog is answered by a test-given function as
// soon as it shows, or left to close by itself when the simulator answers. Teardown follows the
// application: links, core, host, then the window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>

#include "controls/skin.h"
#include "dialogs/dialoglogo.h"
#include "link/consolelinks.h"
#include "link/virtualhidbackend.h"
#include "link/wifiaddress.h"
#include "mainwindow/vexo_consoledlg.h"
#include "mainwindow/windowhost.h"
#include "model/parametermodel.h"
#include "protocol/consolecore.h"
#include "resources/stringtable.h"
#include "sim/simhiddevice.h"
#include "sim/simprocessor.h"
#include "support/testsupport.h"

#include "support/recordingprompts.h"

namespace vexo::test {

// Runs the event loop until `condition` holds or `timeout` passes; returns whether it held.
inline bool waitProcessing(const std::function<bool()>& condition,
                           std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    return waitUntil(
        [&] {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            return condition();
        },
        timeout);
}

// What the rig does with a model-selection dialog once it is on screen.
using ModelAnswer = std::function<void(ui::CDialogLogo&)>;

// Clicks control `id` of the dialog (an option button, the confirm or cancel button).
inline void clickDialogControl(ui::CDialogLogo& dialog, int id) {
    QWidget* control = dialog.control(id);
    if (control == nullptr) {
        ADD_FAILURE() << "the model dialog has no control " << id;
        return;
    }
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
}

inline ModelAnswer confirmOption(int option) {
    return [option](ui::CDialogLogo& dialog) {
        if (option != 0) dialog.selectOption(option);
        clickDialogControl(dialog, 1540);
    };
}

inline ModelAnswer pressKey(Qt::Key key) {
    return [key](ui::CDialogLogo& dialog) { QTest::keyClick(&dialog, key); };
}

struct WindowRigOptions {
    int dpi = 96;
    int language = kLanguageEnglish;
    // The simulated processor on a virtual USB device, with the links started.
    bool simulator = false;
    sim::SimConfig sim;
    // What to do with the model-selection dialog; empty leaves it to close by itself.
    ModelAnswer answer = confirmOption(0);
    // A dialog still open this long after it was answered (or shown, when left alone) is
    // cancelled, so that a dialog that ignores its answer fails the test instead of hanging it.
    std::chrono::milliseconds dialogDeadline{5000};
    // The window's own automatic confirmation of the model selection (0 = none).
    int autoConfirmModelMs = 0;
};

// Options of a window without a processor at `dpi`, whose model selection gets `answer`.
inline WindowRigOptions atDpi(int dpi, ModelAnswer answer = confirmOption(0)) {
    WindowRigOptions options;
    options.dpi = dpi;
    options.answer = std::move(answer);
    return options;
}
inline WindowRigOptions answering(ModelAnswer answer) { return atDpi(96, std::move(answer)); }
inline WindowRigOptions inLanguage(int language) {
    WindowRigOptions options;
    options.language = language;
    return options;
}

class ConsoleWindowRig {
  public:
    explicit ConsoleWindowRig(WindowRigOptions options = {})
        : options_(std::move(options)), previousLanguage_(uiLanguageId()) {
        setUiLanguageId(options_.language);
        skin = ui::Skin::forDpi(options_.dpi, options_.dpi);
        core = std::make_unique<ConsoleCore>(model, host, ConsoleCore::Options{options_.language});
        if (options_.simulator) {
            processor = std::make_unique<sim::SimProcessor>(options_.sim);
            device = std::make_unique<sim::SimHidDevice>(*processor, bus);
            ConsoleLinks::Options linkOptions;
            linkOptions.wifi.address = WifiSetting::off();  // never anything but the simulator
            links = std::make_unique<ConsoleLinks>(*core, bus, linkOptions);
        }
        ui::CVexo_ConsoleDlg::Options windowOptions;
        if (links) windowOptions.startLinks = [this] { links->start(); };
        windowOptions.autoConfirmModelMs = options_.autoConfirmModelMs;
        window = std::make_unique<ui::CVexo_ConsoleDlg>(model, *core, prompts, skin, windowOptions);
        host.attach(window.get(), window.get());

        answerer_.setInterval(5);
        QObject::connect(&answerer_, &QTimer::timeout, &answerer_, [this] { watchModelDialog(); });
        answerer_.start();
    }

    ~ConsoleWindowRig() {
        answerer_.stop();
        if (links) links->stop();
        core->stop();
        host.attach(nullptr, nullptr);
        window.reset();
        links.reset();
        if (device) device->stop();
        setUiLanguageId(previousLanguage_);
    }

    ConsoleWindowRig(const ConsoleWindowRig&) = delete;
    ConsoleWindowRig& operator=(const ConsoleWindowRig&) = delete;

    // Plugs the simulated device (when there is one) and runs the window's start-up; returns
    // what initialise() returned.
    bool initialise() {
        if (device && !device->start()) {
            ADD_FAILURE() << "the simulated device cannot be plugged";
            return false;
        }
        return window->initialise();
    }

    // Shows the window and waits until it is active, so that its boxes can take the focus.
    bool show() {
        window->show();
        window->activateWindow();
        return QTest::qWaitForWindowActive(window.get());
    }

    // initialise() and show() together, as the application does.
    bool start() { return initialise() && show(); }

    void setAnswer(ModelAnswer answer) { options_.answer = std::move(answer); }

    // Model-selection dialogs shown so far, and those the rig had to cancel at their deadline.
    int modelDialogsShown() const { return dialogsShown_; }
    int modelDialogsCancelledAtDeadline() const { return dialogsCancelled_; }

    template <typename W = QWidget>
    W* control(int id) const {
        QWidget* widget = window->control(id);
        EXPECT_NE(widget, nullptr) << "no control " << id;
        return qobject_cast<W*>(widget);
    }

    // Clicks control `id` of the main window in its middle.
    void click(int id) const {
        QWidget* widget = control(id);
        if (widget != nullptr) {
            QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
        }
    }

    // The parts, in the order the application builds them.
    ParameterModel model;
    ui::WindowHost host;
    std::unique_ptr<ConsoleCore> core;
    RecordingPrompts prompts;
    ui::Skin skin;
    VirtualHidBackend bus;
    std::unique_ptr<sim::SimProcessor> processor;
    std::unique_ptr<sim::SimHidDevice> device;
    std::unique_ptr<ConsoleLinks> links;
    std::unique_ptr<ui::CVexo_ConsoleDlg> window;

  private:
    void watchModelDialog() {
        ui::CDialogLogo* dialog = window ? window->modelDialog() : nullptr;
        if (dialog == nullptr || !dialog->isVisible()) return;
        if (dialog != current_) {
            current_ = dialog;
            answered_ = false;
            ++dialogsShown_;
            since_.start();
        }
        if (!answered_ && options_.answer) {
            answered_ = true;
            since_.restart();
            options_.answer(*dialog);
            return;
        }
        if (since_.elapsed() > options_.dialogDeadline.count()) {
            ++dialogsCancelled_;
            since_.restart();
            dialog->reject();
        }
    }

    WindowRigOptions options_;
    int previousLanguage_;
    QTimer answerer_;
    QPointer<ui::CDialogLogo> current_;
    bool answered_ = false;
    QElapsedTimer since_;
    int dialogsShown_ = 0;
    int dialogsCancelled_ = 0;
};

}  // namespace vexo::test
