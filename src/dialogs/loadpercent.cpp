/*
 * Builds a frameless, window-modal progress window laid out in dialog units scaled by the screen's
 * DPI, with two centred labels, a 1..1000 bar and a disabled Cancel button. A 50 ms timer reads
 * the progress callback and moves the bar. Once the counter reaches 1000 or more, it sets
 * finished_ and accepts through QDialog. The overridden accept, reject and closeEvent block every
 * other way out until finished_ is set.
 */
#include "dialogs/loadpercent.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>

#include "resources/str.h"
#include "resources/stringtable.h"

namespace vexo::ui {

namespace {

// Dialog units of the window's template (font "MS Shell Dlg", 8 points) in pixels.
struct DialogUnits {
    // Pixels per dialog unit; rect truncates each of the four products on its own.
    double x, y;
    QRect rect(int left, int top, int width, int height) const {
        return QRect(int(left * x), int(top * y), int(width * x), int(height * y));
    }
};

}  // namespace

CLoadPercent::CLoadPercent(std::function<uint64_t()> progress, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), progress_(std::move(progress)) {
    // English texts get wider template boxes than the other language's.
    const bool english = languageOf(uiLanguageId()) == Language::English;
    const double scale = logicalDpiX() / 96.0;
    // At 96 DPI one unit is 1.5 by 1.625 pixels, so the 294 x 92 window is 441 x 149 pixels.
    const DialogUnits du{1.5 * scale, 1.625 * scale};
    setFixedSize(du.rect(0, 0, 294, 92).size());
    setWindowModality(Qt::WindowModal);

    auto* line1 = new QLabel(str(text::kProgressLine1), this);
    line1->setGeometry(english ? du.rect(29, 15, 235, 8) : du.rect(52, 15, 189, 8));
    auto* line2 = new QLabel(str(text::kProgressLine2), this);
    line2->setGeometry(english ? du.rect(85, 31, 122, 8) : du.rect(98, 31, 97, 8));
    for (QLabel* line : {line1, line2}) {
        line->setAlignment(Qt::AlignCenter);
        // Texts wider than their template box stay centred on it rather than cut.
        const int width = std::max(line->width(), line->sizeHint().width());
        // A 250-pixel text in a 200-pixel box moves 25 pixels left, staying centred on the box.
        line->setGeometry(line->x() + (line->width() - width) / 2, line->y(), width,
                          std::max(line->height(), line->sizeHint().height()));
    }

    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("progress1252"));
    bar_->setProperty("controlId", 1252);
    bar_->setGeometry(du.rect(70, 50, 154, 14));
    bar_->setRange(1, 1000);
    bar_->reset();  // below the lower bound: an empty bar
    bar_->setTextVisible(false);

    auto* cancel = new QPushButton(str(text::kProgressCancel), this);
    cancel->setGeometry(du.rect(237, 71, 50, 14));
    cancel->setEnabled(false);
    cancel->setAutoDefault(false);

    connect(&timer_, &QTimer::timeout, this, &CLoadPercent::onTick);
    timer_.start(50);
}

void CLoadPercent::onTick() {
    const uint64_t value = progress_();
    // Low 32 bits that fall below 1 empty the bar, and those above 1000 fill it.
    const int position = int(uint32_t(value));  // the bar takes the low 32 bits
    if (position < bar_->minimum()) {
        bar_->reset();
    } else {
        bar_->setValue(std::min(position, bar_->maximum()));
    }
    // The close test uses the full 64-bit value, not the truncated position.
    if (value >= 1000) {
        finished_ = true;
        timer_.stop();
        // QDialog::accept is called directly because this class's own accept does nothing.
        QDialog::accept();
    }
}

void CLoadPercent::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);  // the thin border of a window without a caption bar
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CLoadPercent::accept() {}

void CLoadPercent::reject() {}

void CLoadPercent::closeEvent(QCloseEvent* event) {
    // The close request is honoured only after the counter has reached 1000.
    if (finished_) {
        event->accept();
    } else {
        event->ignore();
    }
}

}  // namespace vexo::ui
