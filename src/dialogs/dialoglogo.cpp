/*
 * Builds the frameless model-selection dialog: a background and logo picked by the skin bracket,
 * four owner-drawn option buttons with captions (option 2 hidden), a confirm and a cancel button,
 * and a hidden exit button. Each of these widgets except the exit button is tagged with a
 * "controlId" property that control() and eventFilter search. selectOption stores the choice in
 * selectedOption_ and repaints the option buttons, whose look lambdas read it. Confirming writes
 * the option's deviceModel into the shared model and accepts. Separately, a 5 ms timer polling
 * deviceInfoReceived_ accepts without touching the model, and cancel stops that timer before
 * rejecting.
 */
#include "dialogs/dialoglogo.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "controls/facedrag.h"
#include "controls/pictures.h"
#include "mainwindow/skinbutton.h"
#include "resources/str.h"
#include "resources/stringtable.h"

namespace vexo::ui {

namespace {

// Ids stored in the widgets' "controlId" property, by which control() finds them.
constexpr int kConfirmId = 1540;
constexpr int kCancelId = 2;
constexpr int kExitId = 1;
constexpr int kLogoId = 1547;
// Option buttons and their captions, options 1..4.
constexpr std::array<int, 4> kOptionButton = {1538, 1539, 1398, 1541};
// eventFilter reads entries 2 and 3 back to tell which clickable caption was pressed.
constexpr std::array<int, 4> kOptionCaption = {1792, 1542, 1543, 1544};
constexpr std::array<int, 4> kOptionText = {text::kModel10Ch, text::kModelT6, text::kModel12Ch,
                                            text::kModel6Ch};

// A static text that passes the mouse on: the dialog is dragged through it.
class Caption : public QLabel {
  public:
    // A translucent background lets the dialog's painted face show behind the dim text.
    Caption(const QString& text, QWidget* parent) : QLabel(text, parent) {
        setAttribute(Qt::WA_TranslucentBackground);
        QPalette p = palette();
        p.setColor(QPalette::WindowText, QColor::fromRgb(colours::dim));
        setPalette(p);
        setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
};

}  // namespace

CDialogLogo::CDialogLogo(ParameterModel& model, const Skin& skin,
                         std::function<bool()> deviceInfoReceived, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      model_(model),
      skin_(skin),
      deviceInfoReceived_(std::move(deviceInfoReceived)) {
    setWindowTitle(str(kAppTitle));
    FaceDrag::attach(this);
    // Bracket 1 is 450 x 234; bracket 3, for example, gives 675 x 351.
    const QSize size = skin_.pick(QSize(450, 234), QSize(540, 272), QSize(675, 351),
                                  QSize(776, 400), QSize(900, 450));
    setFixedSize(size);
    background_ = pictureAt(558, size);
    // At bracket 3, f = 675 / 450 = 1.5, so at(118, 140) is (177, 210); products are truncated.
    const double f = size.width() / 450.0;  // the face is designed at the smallest size
    auto at = [f](int x, int y) { return QPoint(int(x * f), int(y * f)); };

    auto* logo = new QLabel(this);
    logo->setProperty("controlId", kLogoId);
    // The logo ignores the mouse, so presses on it go to the dialog beneath.
    logo->setAttribute(Qt::WA_TransparentForMouseEvents);
    const QPixmap logoPicture = picture(skin_.pick(684, 690, 691, 692, 693));
    logo->setPixmap(logoPicture);
    // The logo's position is picked per bracket rather than scaled by f; its size is the picture's
    // own.
    logo->setGeometry(QRect(skin_.pick(QPoint(102, 60), QPoint(122, 66), QPoint(158, 80),
                                       QPoint(180, 90), QPoint(220, 110)),
                            logoPicture.size()));

    // Geometry uses the unselected picture's size for both looks.
    const QSize optionSize = pictureSize(skin_.pick(239, 372, 373, 666, 374));
    // At 144 DPI, scale(14) = 14 * 144 / 96 = 21 pixels.
    const QFont captionFont = skinFont(skin_.scale(14));
    // Options in the order the user reads them: 12CH, 10CH, 6CH (T6 hidden between them).
    const std::array<int, 4> column = {1, 1, 0, 2};
    for (int i = 0; i < 4; ++i) {
        const int option = i + 1;
        // At f = 1 option 1 sits at x 208, option 3 at 118 and option 4 at 298; options 1 and 2
        // share column 1, and option 2 is hidden.
        const QPoint origin = at(118 + 90 * column[size_t(i)], 140);
        auto* button = new SkinButton(kOptionButton[size_t(i)], this);
        // The look is computed at every paint from selectedOption_, which is why selectOption
        // updates the buttons.
        button->setLook([this, option](bool) {
            const bool selected = selectedOption_ == option;
            return ButtonLook{selected ? skin_.pick(238, 366, 367, 664, 368)
                                       : skin_.pick(239, 372, 373, 666, 374),
                              0, 0, 0};
        });
        button->setGeometry(QRect(origin, optionSize));
        connect(button, &QAbstractButton::clicked, this, [this, option] { selectOption(option); });

        auto* caption = new Caption(str(kOptionText[size_t(i)]), this);
        caption->setProperty("controlId", kOptionCaption[size_t(i)]);
        caption->setFont(captionFont);
        // Captions start 6 face units right of the button, 6 above it, 60 units wide and 12 taller
        // than the button.
        caption->setGeometry(QRect(origin + QPoint(optionSize.width() + int(6 * f), -int(6 * f)),
                                   QSize(int(60 * f), optionSize.height() + int(12 * f))));
        // "12CH" and "6CH" choose their option when clicked; "10CH" takes no clicks.
        if (option == 3 || option == 4) {
            caption->installEventFilter(this);
            caption->setCursor(Qt::PointingHandCursor);
        } else {
            caption->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        // Option 2 still exists and can be chosen through selectOption(2), just not clicked.
        if (option == 2) {
            button->hide();
            caption->hide();
        }
    }

    auto* confirm = new SkinButton(kConfirmId, this);
    confirm->setLook([this](bool pressed) {
        return ButtonLook{
            pressed ? skin_.pick(683, 686, 687, 688, 689) : skin_.pick(229, 511, 512, 671, 534),
            219, colours::captionGrey, skin_.scale(12)};
    });
    confirm->setCaption([] { return str(219); });
    const QSize confirmSize(int(110 * f), int(28 * f));
    // Centred horizontally: at bracket 1, (450 - 110) / 2 = 170, at y 184.
    confirm->setGeometry(
        QRect(QPoint((size.width() - confirmSize.width()) / 2, int(184 * f)), confirmSize));
    connect(confirm, &QAbstractButton::clicked, this, &CDialogLogo::confirm);

    auto* cancel = new SkinButton(kCancelId, this);
    cancel->setLook([this](bool pressed) {
        return ButtonLook{
            pressed ? skin_.pick(300, 393, 394, 598, 395) : skin_.pick(301, 396, 397, 599, 398), 0,
            0, 0};
    });
    const QSize cancelSize = pictureSize(skin_.pick(300, 393, 394, 598, 395));
    // The cancel button sits in the top-right corner, 8 face units in from both edges.
    cancel->setGeometry(
        QRect(QPoint(size.width() - cancelSize.width() - int(8 * f), int(8 * f)), cancelSize));
    cancel->setToolTip(str(text::kCancelCaption));
    connect(cancel, &QAbstractButton::clicked, this, &CDialogLogo::reject);

    auto* exit = new SkinButton(kExitId, this);  // the template's hidden default button
    exit->setText(str(text::kModelExit));
    exit->hide();

    connect(&timer_, &QTimer::timeout, this, &CDialogLogo::onTick);
    timer_.start(5);
}

// Every mouse press reaching this filter is consumed, also when its controlId matches neither
// clickable caption.
bool CDialogLogo::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        const int id = watched->property("controlId").toInt();
        if (id == kOptionCaption[2]) selectOption(3);
        if (id == kOptionCaption[3]) selectOption(4);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Searches all descendants recursively; the first widget whose controlId equals `id` wins.
QWidget* CDialogLogo::control(int id) const {
    for (QWidget* child : findChildren<QWidget*>()) {
        if (child->property("controlId").toInt() == id) return child;
    }
    return nullptr;
}

void CDialogLogo::selectOption(int option) {
    // Out-of-range options leave the previous choice in place, so selectedOption_ stays within
    // 1..4.
    if (option < 1 || option > 4) return;
    selectedOption_ = option;
    for (int id : kOptionButton) {
        if (QWidget* button = control(id)) button->update();
    }
}

void CDialogLogo::confirm() {
    // Option 1 sets deviceModel 5, option 2 sets 3, option 3 sets 2 and option 4 sets 0.
    model_.deviceModel = kOptionModel[size_t(selectedOption_ - 1)];
    applyDefaultRouting(model_);
    // The flag is set before accepting, so whoever reads it after the dialog closes sees true.
    confirmedByUser_ = true;
    QDialog::accept();
}

void CDialogLogo::accept() { confirm(); }  // Enter confirms the highlighted model

void CDialogLogo::reject() {
    // Stopping the poll first keeps a processor answer arriving later from accepting a dialog
    // already rejected.
    timer_.stop();
    QDialog::reject();
}

void CDialogLogo::keyPressEvent(QKeyEvent* event) {
    // Enter is the template's OK command. QDialog only clicks a default QPushButton on Enter,
    // and the dialog's buttons are owner-drawn, so it confirms here.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        confirm();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CDialogLogo::onTick() {
    // An empty callback never closes the dialog. Accepting here bypasses confirm, so the model and
    // confirmedByUser_ stay unchanged.
    if (deviceInfoReceived_ && deviceInfoReceived_()) {
        timer_.stop();
        QDialog::accept();
    }
}

void CDialogLogo::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Only the background is drawn here; the child widgets paint themselves over it.
    painter.drawPixmap(0, 0, background_);
}

}  // namespace vexo::ui
