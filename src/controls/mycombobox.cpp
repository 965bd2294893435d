/*
 * Draws a QComboBox entirely by itself: the face in paintEvent, and the list items through a
 * delegate that forwards to paintListItem. Both use drawItemContent for icon and text. Pictures
 * are loaded by id through the overridable loadPicture, scaled to 16 x 16 and stored in each
 * item's data under a private role. Opening the list installs a mouse filter on its viewport,
 * which keeps `hotItem_` and `hotInRightZone_` current. `pressed_` is set on a left press and
 * cleared on release or when the list closes; paintEvent uses it to pick the button picture or
 * push the drawn arrow.
 */
#include "controls/mycombobox.h"

#include <QAbstractItemView>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QStyledItemDelegate>
#include <algorithm>
#include <array>

#include "controls/pictures.h"

namespace vexo::ui {

namespace {

// The item-data role holding an item's scaled icon; drawItemContent reads it back.
constexpr int kIconRole = Qt::UserRole + 0x100;
constexpr int kTextLeftWithIcon = 26;
constexpr int kTextLeftPlain = 5;
constexpr int kIconLeft = 5;
constexpr int kIconTop = 4;   // below the top of the face or item
constexpr int kHotZone = 18;  // the right part of the hot item that holds the hot icon
constexpr int kHotIconTop = 3;
constexpr int kDefaultFontHeight = 15;
constexpr int kMainWindowButtonPicture = 202;

constexpr std::array<ComboLook, 5> kLooks = {{{12, 18}, {14, 23}, {16, 30}, {18, 35}, {18, 40}}};

// A null picture, or one that is already 16 x 16, is returned unscaled. Any other size is
// stretched to 16 x 16 without keeping its aspect ratio, so a 24 x 20 picture becomes 16 x 16.
QPixmap iconOf(const QPixmap& picture) {
    if (picture.isNull() ||
        picture.size() == QSize(CMyComboBox::kIconSize, CMyComboBox::kIconSize)) {
        return picture;
    }
    return picture.scaled(CMyComboBox::kIconSize, CMyComboBox::kIconSize, Qt::IgnoreAspectRatio,
                          Qt::SmoothTransformation);
}

}  // namespace

const QString CMyComboBox::kItemFace = QStringLiteral("宋体");

// Clamps before indexing, so bracket 0 reads the first look and bracket 9 reads the last.
ComboLook mainWindowComboLook(int bracket) { return kLooks[size_t(std::clamp(bracket, 1, 5) - 1)]; }

// Draws the list items the combo's way and makes every item 30 pixels high.
class CMyComboBox::ItemDelegate : public QStyledItemDelegate {
  public:
    explicit ItemDelegate(CMyComboBox* combo) : QStyledItemDelegate(combo), combo_(combo) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // Only the rect and row are passed on. The option's selection and hover states are
        // ignored, and the highlight comes from `hotItem_` instead.
        combo_->paintListItem(*painter, option.rect, index.row());
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        // Only the height counts: the open list is as wide as the combo.
        return {1, kItemHeight};
    }

  private:
    CMyComboBox* combo_;
};

CMyComboBox::CMyComboBox(QWidget* parent) : QComboBox(parent) {
    SetItemFont(kDefaultFontHeight, kItemFace);
    // The delegate has the combo as its Qt parent, so it is deleted with the combo and `combo_`
    // stays valid for its whole life.
    setItemDelegate(new ItemDelegate(this));
    setAttribute(Qt::WA_Hover);
}

QPixmap CMyComboBox::loadPicture(int id) const { return picture(id); }

// count() taken before addItem is the new item's index, since addItem appends. The colour is
// always stored; the icon is stored only when the picture loads.
int CMyComboBox::AddItem(const QString& text, int iconId, const QColor& color) {
    const int row = count();
    addItem(text);
    setItemData(row, QColor(color), Qt::ForegroundRole);
    if (iconId != 0) {
        const QPixmap icon = iconOf(loadPicture(iconId));
        if (!icon.isNull()) setItemData(row, icon, kIconRole);
    }
    return row;
}

void CMyComboBox::SetItemFont(int height, const QString& face, const QColor& textColor,
                              const QColor& backColor) {
    // The named face is tried first, then the CJK fallbacks in order. A height of 0 or less
    // becomes 1 pixel.
    QFont font;
    font.setFamilies({face, QStringLiteral("WenQuanYi Micro Hei"),
                      QStringLiteral("Noto Sans CJK SC"), QStringLiteral("sans-serif")});
    font.setPixelSize(std::max(1, height));
    font.setWeight(QFont::Normal);
    itemFont_ = font;
    fontTextColor_ = textColor;
    fontBackColor_ = backColor;
    // setFont sets the combo's own font, while the face and items are drawn with `itemFont_`.
    setFont(font);
    update();
}

void CMyComboBox::SetButtonImages(int idPressed, int idNormal) {
    const QPixmap pressed = idPressed != 0 ? loadPicture(idPressed) : QPixmap();
    const QPixmap normal = idNormal != 0 ? loadPicture(idNormal) : QPixmap();
    // Keeps both pictures or neither, because hasButtonImages checks only the pressed one.
    if (pressed.isNull() || normal.isNull()) {
        buttonPressed_ = QPixmap();
        buttonNormal_ = QPixmap();
    } else {
        buttonPressed_ = pressed;
        buttonNormal_ = normal;
    }
    update();
}

void CMyComboBox::SetHotIcon(int id) {
    hotIcon_ = id != 0 ? iconOf(loadPicture(id)) : QPixmap();
    // Repaints an open list so the hot item shows the new icon at once.
    if (view() != nullptr) view()->viewport()->update();
}

void CMyComboBox::UseMainWindowLook(int bracket) {
    const ComboLook look = mainWindowComboLook(bracket);
    SetItemFont(look.fontPixels, kItemFace);
    faceHeight_ = look.faceHeight;
    SetButtonImages(kMainWindowButtonPicture, kMainWindowButtonPicture);
    // Lets layouts query sizeHint again, now that `faceHeight_` has changed.
    updateGeometry();
}

QSize CMyComboBox::sizeHint() const {
    QSize size = QComboBox::sizeHint();
    if (faceHeight_ > 0) size.setHeight(faceHeight_);
    return size;
}

// Worked example for a 120-pixel face with an icon: `textRight` is 120 - 22 = 98 and the text
// starts at 26, so 72 pixels are left and the text is elided to fit them. An item with no valid
// colour falls back to `kOwnerTextColor`.
void CMyComboBox::drawItemContent(QPainter& painter, const QRect& rect, int row,
                                  int textRight) const {
    const QPixmap icon = itemData(row, kIconRole).value<QPixmap>();
    if (!icon.isNull()) {
        painter.drawPixmap(rect.left() + kIconLeft, rect.top() + kIconTop, icon);
    }
    const int left = rect.left() + (icon.isNull() ? kTextLeftPlain : kTextLeftWithIcon);
    const QRect textRect(left, rect.top(), std::max(0, textRight - left), rect.height());
    QColor color = itemData(row, Qt::ForegroundRole).value<QColor>();
    if (!color.isValid()) color = kOwnerTextColor;
    painter.setFont(itemFont_);
    painter.setPen(color);
    const QString text =
        QFontMetrics(itemFont_).elidedText(itemText(row), Qt::ElideRight, textRect.width());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

void CMyComboBox::paintEvent(QPaintEvent*) {
    const int row = currentIndex();
    // The base class's paintEvent is never called, so with no selection the face stays blank.
    if (row < 0) return;  // no selection: nothing of the combo's own

    QPainter painter(this);
    const QRect face = rect();
    painter.setPen(QPen(kBorderColor, 1));
    painter.setBrush(kFaceColor);
    // Shrinking by one pixel keeps the 1-pixel border inside the widget.
    painter.drawRect(face.adjusted(0, 0, -1, -1));

    const int buttonLeft = face.right() + 1 - kButtonWidth;
    drawItemContent(painter, face, row, buttonLeft);

    const QRect button(buttonLeft, face.top() + 1, kButtonWidth, face.height() - 2);
    if (hasButtonImages()) {
        painter.drawPixmap(button, pressed_ ? buttonPressed_ : buttonNormal_);
        return;
    }
    // A flat scroll-down button: a framed square with a down arrow, pushed while pressed.
    painter.setPen(QPen(kBorderColor, 1));
    painter.setBrush(pressed_ ? kHotFillColor : kFaceColor);
    painter.drawRect(button.adjusted(0, 0, -1, -1));
    const int push = pressed_ ? 1 : 0;
    // The arrow size is a quarter of the button's shorter side, at least 2. For a 22 x 28 button,
    // `half` is 5: the arrow is 10 pixels wide, with its top edge 2 pixels above the centre and
    // its tip 3 below.
    const int half = std::max(2, std::min(button.width(), button.height()) / 4);
    const QPoint centre = button.center() + QPoint(push, push);
    const QPolygon arrow({QPoint(centre.x() - half, centre.y() - half / 2),
                          QPoint(centre.x() + half, centre.y() - half / 2),
                          QPoint(centre.x(), centre.y() + half / 2 + 1)});
    painter.setPen(Qt::NoPen);
    painter.setBrush(kOwnerTextColor);
    painter.drawPolygon(arrow);
}

void CMyComboBox::paintListItem(QPainter& painter, const QRect& rect, int row) const {
    // Saving and restoring keeps this item's pen, brush and font from leaking into the view's
    // painting of the next item.
    painter.save();
    const bool hot = row == hotItem_;
    if (hot) {
        painter.setPen(QPen(kHotFrameColor, 1));
        painter.setBrush(kHotFillColor);
        painter.drawRoundedRect(rect.adjusted(0, 0, -1, -1), 2.5, 2.5);
    } else {
        painter.fillRect(rect, kFaceColor);
    }
    // The space for the hot icon is kept free on every item, not only the hot one, so text does
    // not shift as the mouse moves.
    const int textRight = rect.right() + 1 - (hotIcon_.isNull() ? 0 : kButtonWidth);
    drawItemContent(painter, rect, row, textRight);
    if (hot && !hotIcon_.isNull()) {
        painter.drawPixmap(rect.right() + 1 - kHotZone, rect.top() + kHotIconTop, hotIcon_);
    }
    painter.restore();
}

void CMyComboBox::watchPopup() {
    QAbstractItemView* list = view();
    if (list == nullptr) return;
    // Mouse tracking is needed so moves reach the filter without a button held down. The Base
    // colour fills any part of the list below the items.
    list->setMouseTracking(true);
    list->viewport()->setMouseTracking(true);
    list->viewport()->installEventFilter(this);
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, kFaceColor);
    list->setPalette(palette);
}

void CMyComboBox::showPopup() {
    watchPopup();
    // Hot state is reset before the list opens. The cursor check afterwards highlights the item
    // already under the mouse without waiting for it to move.
    hotItem_ = -1;
    previousHotItem_ = -1;
    hotInRightZone_ = false;
    QComboBox::showPopup();
    if (view() != nullptr) {
        const QPoint at = view()->viewport()->mapFromGlobal(QCursor::pos());
        if (view()->viewport()->rect().contains(at)) trackHotItem(at);
    }
}

void CMyComboBox::hidePopup() {
    QComboBox::hidePopup();
    // The release that ends a press on the face goes to the list, not to the combo.
    if (pressed_) {
        pressed_ = false;
        updateFace();
    }
}

void CMyComboBox::trackHotItem(QPoint viewportPos) {
    const QModelIndex index = view()->indexAt(viewportPos);
    if (!index.isValid()) return;
    const QRect itemRect = view()->visualRect(index);
    // The right-zone flag is updated on every move, even inside the same row. For example, with an
    // item's right edge at 199, any x above 181 is in the zone.
    hotInRightZone_ = viewportPos.x() > itemRect.right() - kHotZone;
    if (index.row() == hotItem_) return;
    previousHotItem_ = hotItem_;
    hotItem_ = index.row();
    // Only the old and new hot rows are repainted, not the whole list.
    if (previousHotItem_ >= 0) {
        view()->viewport()->update(
            view()->visualRect(model()->index(previousHotItem_, modelColumn(), rootModelIndex())));
    }
    view()->viewport()->update(itemRect);
}

bool CMyComboBox::eventFilter(QObject* watched, QEvent* event) {
    if (view() != nullptr && watched == view()->viewport() && event->type() == QEvent::MouseMove) {
        trackHotItem(static_cast<QMouseEvent*>(event)->position().toPoint());
    }
    // Returns the base class's result, so mouse moves still reach the list's own handling.
    return QComboBox::eventFilter(watched, event);
}

void CMyComboBox::updateFace() { update(rect().adjusted(2, 2, -2, -2)); }

void CMyComboBox::enterEvent(QEnterEvent* event) {
    QComboBox::enterEvent(event);
    hovered_ = true;
    updateFace();
}

void CMyComboBox::leaveEvent(QEvent* event) {
    QComboBox::leaveEvent(event);
    hovered_ = false;
    updateFace();
}

void CMyComboBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // This is set before the base handler opens the list, so the face shows the pressed state
        // while the list is open.
        pressed_ = true;
        updateFace();
    }
    QComboBox::mousePressEvent(event);
}

void CMyComboBox::mouseReleaseEvent(QMouseEvent* event) {
    // If the list is closed, hidePopup has already cleared `pressed_`, and this branch is then
    // skipped.
    if (event->button() == Qt::LeftButton && pressed_) {
        pressed_ = false;
        updateFace();
    }
    QComboBox::mouseReleaseEvent(event);
}

}  // namespace vexo::ui
