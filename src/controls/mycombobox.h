#pragma once

#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QPixmap>

namespace vexo::ui {

// The look of the main window's lists for one DPI bracket (1..5).
struct ComboLook {
    int fontPixels;  // 12, 14, 16, 18, 18
    int faceHeight;  // 18, 23, 30, 35, 40
};
// Brackets outside 1..5 are taken as the nearest one.
ComboLook mainWindowComboLook(int bracket);

// The console's drop-down list (CMyComboBox), painted in the dark skin. Every item has an
// optional icon (a picture id), a text and its own text colour; items are 30 pixels high. The
// face shows the selected item (icon 16 x 16 at (5, 4), text from x = 26 with an icon and
// x = 5 without, one line, vertically centred, elided) and the drop-down button in the right
// 22 pixels: the pair of button pictures when both could be loaded, else a flat drawn arrow.
// With no item selected the face draws nothing of its own. In the open list the item under the
// mouse (the hot item) is framed with rounded corners. Owners use the standard QComboBox
// selection, signals and item-height operations.
class CMyComboBox : public QComboBox {
    Q_OBJECT

  public:
    static constexpr int kItemHeight = 30;
    static constexpr int kButtonWidth = 22;
    static constexpr int kIconSize = 16;
    static inline const QColor kBorderColor{67, 67, 70};
    static inline const QColor kFaceColor{51, 51, 55};
    static inline const QColor kHotFillColor{63, 63, 70};
    static inline const QColor kHotFrameColor{141, 179, 227};
    // The text colour the console's owners give their items.
    static inline const QColor kOwnerTextColor{254, 254, 254};
    // The font face of the items ("宋体"), with the skin's fallbacks where it is missing.
    static const QString kItemFace;

    explicit CMyComboBox(QWidget* parent = nullptr);

    // Appends an item with the picture `iconId` as icon (0 or a picture that cannot be loaded:
    // none), its text and text colour. Returns its list index.
    int AddItem(const QString& text, int iconId = 0, const QColor& color = kOwnerTextColor);
    // The font of face and items: `height` pixels of `face` (with the CJK fallbacks). The two
    // colours are kept for the owners' sake and not used in drawing.
    void SetItemFont(int height, const QString& face, const QColor& textColor = {},
                     const QColor& backColor = {});
    // The drop-down button's pictures; when either cannot be loaded neither is used.
    void SetButtonImages(int idPressed, int idNormal);
    // A picture drawn at the right end of the hot item; 0 = none.
    void SetHotIcon(int id);
    // The main window's settings for a DPI bracket: face "宋体" at the bracket's font size,
    // the bracket's face height and picture 202 for both button states.
    void UseMainWindowLook(int bracket);

    const QFont& itemFont() const { return itemFont_; }
    bool hasButtonImages() const { return !buttonPressed_.isNull(); }
    int faceHeight() const { return faceHeight_; }
    int hotItem() const { return hotItem_; }
    int previousHotItem() const { return previousHotItem_; }
    bool hotInRightZone() const { return hotInRightZone_; }
    bool isHovered() const { return hovered_; }
    bool isPressed() const { return pressed_; }

    void showPopup() override;
    void hidePopup() override;
    QSize sizeHint() const override;

  protected:
    // The picture for `id`; the catalogue's (vexo::ui::picture).
    virtual QPixmap loadPicture(int id) const;

    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    class ItemDelegate;

    // Icon and text of item `row` inside `rect`, the text ending at `textRight`.
    void drawItemContent(QPainter& painter, const QRect& rect, int row, int textRight) const;
    void paintListItem(QPainter& painter, const QRect& rect, int row) const;
    void trackHotItem(QPoint viewportPos);
    void watchPopup();
    void updateFace();

    QFont itemFont_;
    QColor fontTextColor_;
    QColor fontBackColor_;
    QPixmap buttonPressed_;
    QPixmap buttonNormal_;
    QPixmap hotIcon_;
    int faceHeight_ = 0;
    int hotItem_ = -1;
    int previousHotItem_ = -1;
    bool hotInRightZone_ = false;
    bool hovered_ = false;
    bool pressed_ = false;
};

}  // namespace vexo::ui
