#pragma once

#include <QDialog>
#include <QTimer>
#include <cstdint>
#include <functional>

class QProgressBar;

namespace vexo::ui {

// The progress window of a read-back or a firmware upgrade: two lines of text and a bar from 1
// to 1000 that follows the shared per-mille counter, checked every 50 ms. It closes itself when
// the counter reaches 1000 and only then: Enter, Escape and the close request do nothing, and
// its Cancel button is disabled. Unskinned: standard dialog colours.
class CLoadPercent : public QDialog {
    Q_OBJECT

  public:
    // `progress` reads the counter (any value; only 1000 and above close the window).
    CLoadPercent(std::function<uint64_t()> progress, QWidget* parent);

    QProgressBar* bar() const { return bar_; }

    void accept() override;  // the OK command: swallowed
    void reject() override;  // Escape, the close request: swallowed

  protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void onTick();

    std::function<uint64_t()> progress_;
    QProgressBar* bar_;
    QTimer timer_;
    bool finished_ = false;
};

}  // namespace vexo::ui
