/*
 * Builds the window's top bar and refreshes it from status ticks. The constructor registers every
 * label and button with the control registry. It forwards command-button clicks as
 * commandRequested and window-button clicks as minimiseRequested and closeRequested, then ends
 * with applySkin. connected_ keeps the last link state so applySkin can redraw the link picture
 * for a new bracket. render changes only the labels whose StatusUpdate field is present.
 */
#include "mainwindow/statuspanel.h"

#include <QLabel>

#include "controls/buttonpictures.h"
#include "controls/controlids.h"
#include "controls/pictures.h"
#include "mainwindow/skinbutton.h"
#include "resources/str.h"
#include "resources/stringtable.h"

namespace vexo::ui {

namespace {

QString withNumber(int stringId, int value) {
    // Every "%i" in the string is replaced by the number; a string without one comes back
    // unchanged.
    return str(stringId).replace(QStringLiteral("%i"), QString::number(value));
}

}  // namespace

StatusPanel::StatusPanel(const PanelContext& ctx) : QObject(ctx.window), ctx_(ctx) {
    QWidget* window = ctx_.window;
    logo_ = ctx_.controls.add(ids::kLogo, new QLabel(window));
    logo_->setAttribute(Qt::WA_TransparentForMouseEvents);
    linkPicture_ = ctx_.controls.add(ids::kLinkPicture, new QLabel(window));
    linkPicture_->setAlignment(Qt::AlignCenter);
    linkPicture_->setAttribute(Qt::WA_TransparentForMouseEvents);
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    linkText_ = makeStaticText(ctx_, ids::kLinkText, str(185), left);
    deviceVersion_ = makeStaticText(ctx_, ids::kDeviceVersion, QString(), left);
    upgradeText_ = makeStaticText(ctx_, ids::kUpgradeText, QString(), left);
    // Save mode, current mode and the source start at 1 and entry 129 until render sets the
    // processor's values.
    saveMode_ = makeStaticText(ctx_, ids::kSaveModeText, withNumber(128, 1), left);
    currentMode_ = makeStaticText(ctx_, ids::kCurrentModeText, withNumber(127, 1), left);
    sourceText_ = makeStaticText(ctx_, ids::kSourceText, str(140) + str(129), left);
    makeStaticText(ctx_, ids::kAppVersionText, str(text::kAppVersion), left);

    // These five take a look that reads ctx_.model; the hidden commands below use one that does
    // not.
    for (int id : {ids::kInputVol, ids::kFile, ids::kSetup, ids::kFilterButton, ids::kDelayCale}) {
        SkinButton* button = makeCommand(id);
        button->setLook([this, id](bool pressed) {
            return commandButtonLook(ctx_.model, id, pressed, ctx_.skin.dpiX);
        });
    }
    for (int id : ids::kHiddenCommand) {
        SkinButton* button = makeCommand(id);
        button->setLook([this, id](bool pressed) {
            return hiddenCommandButtonLook(id, pressed, ctx_.skin.dpiX);
        });
    }
    // The export button borrows the first hidden command's look, and its empty caption function
    // keeps that look's caption from being drawn.
    SkinButton* exportButton = makeCommand(ids::kExportMcu);
    exportButton->setLook([this](bool pressed) {
        return hiddenCommandButtonLook(ids::kHiddenCommand[0], pressed, ctx_.skin.dpiX);
    });
    exportButton->setCaption([] { return QString(); });

    auto* minimise = ctx_.controls.add(ids::kMinimise, new SkinButton(ids::kMinimise, window));
    minimise->setLook(
        [this](bool pressed) { return minimiseButtonLook(pressed, ctx_.skin.bracket); });
    minimise->setToolTip(str(text::kMinimiseCaption));
    connect(minimise, &QAbstractButton::clicked, this, &StatusPanel::minimiseRequested);
    auto* close = ctx_.controls.add(ids::kClose, new SkinButton(ids::kClose, window));
    close->setLook([this](bool pressed) { return closeButtonLook(pressed, ctx_.skin.bracket); });
    close->setToolTip(str(text::kCloseCaption));
    connect(close, &QAbstractButton::clicked, this, &StatusPanel::closeRequested);
    applySkin();
}

// Registers the button under its id and forwards each click as commandRequested(id); the caller
// gives it a look.
SkinButton* StatusPanel::makeCommand(int id) {
    auto* button = ctx_.controls.add(id, new SkinButton(id, ctx_.window));
    connect(button, &QAbstractButton::clicked, this, [this, id] { emit commandRequested(id); });
    return button;
}

void StatusPanel::applySkin() {
    const QPixmap logo = picture(logoPicture(ctx_.skin.bracket));
    logo_->setPixmap(logo);
    logo_->resize(logo.size());
    // Re-applies the stored link state so the link picture follows the new bracket.
    showConnected(connected_);
}

void StatusPanel::showConnected(bool connected) {
    // Stored first so a later applySkin can repeat this call.
    connected_ = connected;
    linkPicture_->setPixmap(picture(linkPicture(connected, ctx_.skin.bracket)));
    linkText_->setText(str(connected ? 184 : 185));
    setTextColour(linkText_, connected ? colours::bright : colours::dim);
}

void StatusPanel::showDeviceVersion(const QString& version) { deviceVersion_->setText(version); }

void StatusPanel::render(const StatusUpdate& update) {
    // Each field is optional: an absent one leaves its label as it was.
    if (update.saveMode) saveMode_->setText(withNumber(128, *update.saveMode));
    if (update.currentMode) currentMode_->setText(withNumber(127, *update.currentMode));
    if (update.inputSource) {
        sourceText_->setText(str(140) + str(sourceNameStringId(*update.inputSource)));
    }
    if (update.connected) showConnected(*update.connected);
    if (update.upgradeText) {
        switch (*update.upgradeText) {
            case UpgradeText::None:
                // None empties the upgrade text instead of leaving the last message on show.
                upgradeText_->clear();
                break;
            case UpgradeText::Updating:
                upgradeText_->setText(str(141));
                break;
            case UpgradeText::Updated:
                upgradeText_->setText(str(142));
                break;
        }
    }
}

}  // namespace vexo::ui
