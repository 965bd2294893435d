#pragma once

// Helpers shared by the tests of the skinned widgets: a shown, active host window (the
// boxes only step while they hold the keyboard focus), keys with auto-repeat, wheel events
// and plain-colour pictures that stand in for the catalogue's art.

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <memory>

namespace vexo::test {

// A top-level window that is shown and active, so that its children can take the focus.
class HostWindow {
  public:
    HostWindow() {
        window_ = std::make_unique<QWidget>();
        window_->resize(900, 600);
        window_->show();
        window_->activateWindow();
        active_ = QTest::qWaitForWindowActive(window_.get());
    }
    QWidget* get() const { return window_.get(); }
    bool active() const { return active_; }

  private:
    std::unique_ptr<QWidget> window_;
    bool active_ = false;
};

inline void sendKey(QWidget* widget, QEvent::Type type, int key, bool autoRepeat = false) {
    QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(widget, &event);
}

// Press and release, as one keystroke.
inline void tapKey(QWidget* widget, int key) {
    sendKey(widget, QEvent::KeyPress, key);
    sendKey(widget, QEvent::KeyRelease, key);
}

// Sends a vertical wheel event of `delta`; returns whether the widget took it (an ignored
// event travels on to the parent).
// Puts `box` into `host` at a fixed place and shows it.
template <typename Box>
Box* showIn(QWidget* host, Box* box) {
    box->setParent(host);
    box->setGeometry(10, 10, 100, 24);
    box->show();
    return box;
}

// Gives `box` the focus, replaces its whole text with `text` and presses Enter.
template <typename Box>
void typeAndEnter(Box* box, const QString& text) {
    box->takeFocus();
    box->setText(text);
    tapKey(box, Qt::Key_Return);
}

inline bool sendWheel(QWidget* widget, int delta) {
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
    return event.isAccepted();
}

// A picture of `frames` equal frames of `frameSize`, stacked vertically (or side by side),
// frame n filled with colours[n].
inline QPixmap stripPicture(QSize frameSize, const std::vector<QColor>& colours,
                            bool vertical = true) {
    const int n = int(colours.size());
    QPixmap picture(vertical ? QSize(frameSize.width(), frameSize.height() * n)
                             : QSize(frameSize.width() * n, frameSize.height()));
    QPainter painter(&picture);
    for (int i = 0; i < n; ++i) {
        const QPoint at =
            vertical ? QPoint(0, i * frameSize.height()) : QPoint(i * frameSize.width(), 0);
        painter.fillRect(QRect(at, frameSize), colours[size_t(i)]);
    }
    return picture;
}

inline QPixmap plainPicture(QSize size, const QColor& colour) {
    return stripPicture(size, {colour});
}

// What the widget paints itself, without its children or a background, on `sentinel`.
inline QImage renderOwn(QWidget* widget, const QColor& sentinel = QColor(1, 2, 3),
                        bool withChildren = false) {
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(sentinel);
    widget->render(&image, QPoint(), QRegion(),
                   withChildren ? QWidget::DrawChildren : QWidget::RenderFlags());
    return image;
}

inline bool sameColour(QRgb pixel, const QColor& colour) {
    return qRed(pixel) == colour.red() && qGreen(pixel) == colour.green() &&
           qBlue(pixel) == colour.blue();
}

}  // namespace vexo::test
