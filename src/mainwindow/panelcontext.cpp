/*
 * Helpers the panels share: static labels registered in the control map, a text colour setter, and
 * the common look of numeric edit boxes.
 */
#include "mainwindow/panelcontext.h"

#include <QLabel>
#include <QLineEdit>

namespace vexo::ui {

QLabel* makeStaticText(const PanelContext& ctx, int id, const QString& text,
                       Qt::Alignment alignment) {
    auto* label = ctx.controls.add(id, new QLabel(text, ctx.window));
    label->setAlignment(alignment);
    // No background is painted, so the window's skin shows behind the text.
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);  // the window is dragged through it
    setTextColour(label, colours::dim);
    return label;
}

void setTextColour(QWidget* label, QRgb colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgb(colour));
    label->setPalette(palette);
}

void styleEditBox(QLineEdit* edit) {
    QPalette palette = edit->palette();
    // Active and inactive groups get the same colours, so a box looks alike with or without window
    // focus. The disabled group uses the window brush and dim text.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base, QColor::fromRgb(colours::editBrush));
        palette.setColor(group, QPalette::Text, QColor::fromRgb(colours::editText));
        palette.setColor(group, QPalette::Highlight, QColor(0, 120, 215));
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    palette.setColor(QPalette::Disabled, QPalette::Base, QColor::fromRgb(colours::windowBrush));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor::fromRgb(colours::dim));
    edit->setPalette(palette);
    edit->setFrame(false);
    edit->setAlignment(Qt::AlignCenter);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
}

}  // namespace vexo::ui
