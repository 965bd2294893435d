/*
 * Maps each known picture number to a drawing recipe and paints pictures on demand through
 * paintPicture, caching the results. The catalogue is built once, on the first lookup, from fixed
 * per-bracket number sets and the layout's size functions, and is only read afterwards.
 * pictureInfo, pictureSize, picture and pictureAt all resolve a number through it. Only pictureAt
 * paints, and picture delegates to it at the recipe's own size, so both share one memory-bounded
 * cache keyed by number and size.
 */
#include "controls/pictures.h"

#include <QCache>
#include <QPainter>
#include <algorithm>
#include <array>
#include <map>

#include "controls/mainlayout.h"
#include "controls/pictureart.h"
#include "controls/picturesets.h"

namespace vexo::ui {
namespace {

using namespace picture_sets;

// Recipes keyed by number. ids is filled only at the end of buildCatalogue, by walking the ordered
// map, so it lists each number once in ascending order.
struct Catalogue {
    std::map<int, PictureInfo> byId;
    std::vector<int> ids;

    void add(int id, PictureRole role, int bracket, int state, int index, QSize size) {
        // A number names one recipe; the first entry wins (682 and 555 serve a second bracket).
        byId.emplace(id, PictureInfo{id, role, bracket, state, index, size});
    }
    // Registers a set's five entries as brackets 1 to 5, all with the same role, state and index;
    // sizeOf(b) gives each bracket's size.
    template <typename SizeOf>
    void addSet(const Set& set, PictureRole role, int state, int index, SizeOf sizeOf) {
        for (int b = 1; b <= 5; ++b) add(set[size_t(b - 1)], role, b, state, index, sizeOf(b));
    }
};

Catalogue buildCatalogue() {
    using R = PictureRole;
    Catalogue c;
    auto six = [](int b) { return face::windowSizeOf(ModelGroup::Six, b); };
    auto twelve = [](int b) { return face::windowSizeOf(ModelGroup::Twelve, b); };
    c.addSet({680, 747, 748, 751, 749}, R::MainBackground, 0, 0, six);
    // This background has only four brackets: the loop stops at 4, so the set's fifth entry, 0, is
    // never registered.
    for (int b = 1; b <= 4; ++b) {
        static constexpr Set kModel3 = {555, 565, 566, 600, 0};
        c.add(kModel3[size_t(b - 1)], R::MainBackground, b, 0, 1, six(b));
    }
    c.addSet({151, 457, 426, 601, 750}, R::MainBackground, 0, 2, twelve);

    // The selected flag becomes the state and the model group's enum value becomes the index, so
    // the group values must match ChannelButton's index convention.
    auto channelButton = [&c](int id, int selected, ModelGroup group, int bracket) {
        c.add(id, R::ChannelButton, bracket, selected, static_cast<int>(group),
              face::channelButtonSize(group, bracket));
    };
    for (int b = 1; b <= 5; ++b) {
        // Six-channel buttons are registered for brackets 1 to 4 only; ten-channel buttons for all
        // five.
        if (b <= 4) {
            channelButton(kSixNormal[size_t(b - 1)], 0, ModelGroup::Six, b);
            channelButton(kSixSelected[size_t(b - 1)], 1, ModelGroup::Six, b);
        }
        channelButton(kTenNormal[size_t(b - 1)], 0, ModelGroup::Ten, b);
        channelButton(kTenSelected[size_t(b - 1)], 1, ModelGroup::Ten, b);
    }
    // The twelve-channel buttons come in four sizes: up to 109 DPI, 110-131, 132-167 and
    // 168 up; each is drawn at the size of the largest bracket it serves.
    for (const auto& [normal, selected, bracket] :
         {std::tuple{263, 261, 1}, std::tuple{507, 503, 2}, std::tuple{508, 504, 3},
          std::tuple{515, 513, 5}}) {
        channelButton(normal, 0, ModelGroup::Twelve, bracket);
        channelButton(selected, 1, ModelGroup::Twelve, bracket);
    }

    // Both command pictures use bracket 0 and the bracket 1 size, because one size serves every
    // bracket.
    const QSize command = face::commandButtonSize(1);
    c.add(199, R::CommandButton, 0, 1, 0, command);
    c.add(200, R::CommandButton, 0, 0, 0, command);

    c.addSet(kRoutingOn, R::RoutingButton, 1, 0, face::routingButtonSize);
    c.addSet(kRoutingOff, R::RoutingButton, 0, 0, face::routingButtonSize);
    c.addSet(kMixLocked, R::MixSwitchLocked, 0, 0, face::routingButtonSize);
    c.addSet(kPhase, R::PhaseButton, 0, 0, face::smallRowSize);
    c.addSet({683, 686, 687, 688, 689}, R::ConfirmPressed, 1, 0, face::smallRowSize);
    // Index -1 means no link group; the twelve group sets below get indices 0 to 11.
    c.addSet(kLinkNone, R::LinkButton, 0, -1, face::smallRowSize);
    for (int g = 0; g < 12; ++g) {
        c.addSet(kLinkGroup[size_t(g)], R::LinkButton, 1, g, face::smallRowSize);
    }
    c.addSet(kBridgeOff, R::BridgeButton, 0, 0, face::smallRowSize);
    c.addSet(kBridgeOn, R::BridgeButton, 1, 0, face::smallRowSize);
    c.addSet(kBridgeDisabled, R::BridgeButton, 2, 0, face::smallRowSize);
    c.addSet(kMuted, R::MuteButton, 1, 0, face::smallRowSize);
    c.addSet(kSounding, R::MuteButton, 0, 0, face::smallRowSize);
    c.addSet(kMinimisePressed, R::MinimiseButton, 1, 0, face::windowButtonSize);
    c.addSet(kMinimiseNormal, R::MinimiseButton, 0, 0, face::windowButtonSize);
    c.addSet(kClosePressed, R::CloseButton, 1, 0, face::windowButtonSize);
    c.addSet(kCloseNormal, R::CloseButton, 0, 0, face::windowButtonSize);

    c.addSet(kOverlayOff, R::OverlayButton, 0, -1, face::overlaySize);
    for (int ch = 0; ch < 12; ++ch) {
        c.addSet(kOverlayOn[size_t(ch)], R::OverlayButton, 1, ch, face::overlaySize);
    }
    c.addSet(kBypassOn, R::BandBypass, 1, 0, face::bandBypassSize);
    c.addSet(kBypassOff, R::BandBypass, 0, 0, face::bandBypassSize);
    c.addSet(kLinkConnected, R::LinkStatus, 1, 0, face::linkPictureSize);
    c.addSet(kLinkDisconnected, R::LinkStatus, 0, 0, face::linkPictureSize);
    c.addSet(kLogo, R::Logo, 0, 0, face::logoSize);

    c.addSet({168, 207, 208, 602, 209}, R::BandSliderTrack, 0, 0, face::bandSliderSize);
    // The thumb holds three frames stacked vertically, so a 20x10 frame gives a 20x30 picture.
    c.addSet({282, 352, 353, 603, 354}, R::BandSliderThumb, 0, 0, [](int b) {
        const QSize frame = face::bandThumbFrame(b);
        return QSize(frame.width(), 3 * frame.height());
    });
    c.addSet({197, 216, 217, 674, 218}, R::FaderTrack, 0, 0, face::faderSize);

    c.add(202, R::ComboButton, 0, 0, 0, QSize(22, 28));
    c.add(299, R::DialogBackground, 0, 0, 0, QSize(420, 244));
    c.add(558, R::ModelDialogBackground, 0, 0, 0, QSize(450, 234));
    c.addSet({300, 393, 394, 598, 395}, R::DialogCloseButton, 1, 0, face::windowButtonSize);
    c.addSet({301, 396, 397, 599, 398}, R::DialogCloseButton, 0, 0, face::windowButtonSize);
    // The sizes come from a local table indexed by bracket minus one, so b must stay within 1..5.
    c.addSet({684, 690, 691, 692, 693}, R::DialogLogo, 0, 0, [](int b) {
        static constexpr std::array<QSize, 5> kSizes = {
            QSize(246, 50), QSize(296, 60), QSize(359, 74), QSize(416, 86), QSize(460, 96)};
        return kSizes[size_t(b - 1)];
    });

    for (const auto& [id, info] : c.byId) c.ids.push_back(id);
    return c;
}

const Catalogue& catalogue() {
    static const Catalogue c = buildCatalogue();
    return c;
}

// Painted pictures by number and size. Backgrounds are large, so the cache is bounded by
// memory (cost in KiB) rather than by count.
QCache<QString, QPixmap>& cache() {
    // The capacity uses the same KiB units as the costs passed to insert, so the budget is 96 MiB
    // of pixels.
    static QCache<QString, QPixmap> c(96 * 1024);
    return c;
}

}  // namespace

std::optional<PictureInfo> pictureInfo(int id) {
    const auto& byId = catalogue().byId;
    const auto it = byId.find(id);
    if (it == byId.end()) return std::nullopt;
    return it->second;
}

const std::vector<int>& pictureIds() { return catalogue().ids; }

QSize pictureSize(int id) {
    const std::optional<PictureInfo> info = pictureInfo(id);
    return info ? info->size : QSize();
}

QPixmap picture(int id) {
    const std::optional<PictureInfo> info = pictureInfo(id);
    // Delegating means that a request at the picture's own size reuses the same cache entry as an
    // explicit pictureAt at that size.
    return info ? pictureAt(id, info->size) : QPixmap();
}

QPixmap pictureAt(int id, QSize size) {
    const std::optional<PictureInfo> info = pictureInfo(id);
    // Unknown numbers and empty or invalid sizes are rejected before a key is built or anything is
    // painted.
    if (!info || size.isEmpty()) return QPixmap();
    // For example, picture 238 at 40x20 is cached under "238/40x20". The same number at another
    // size is painted and cached separately.
    const QString key = QStringLiteral("%1/%2x%3").arg(id).arg(size.width()).arg(size.height());
    if (const QPixmap* hit = cache().object(key)) return *hit;
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        paintPicture(painter, *info, size);
    }
    // The cost is the pixmap's size in KiB at four bytes per pixel, with a minimum of 1. For
    // example, 40x20 is 3200 bytes, giving cost 3. 10x10 is 400 bytes, which rounds down to 0 and
    // is raised to 1.
    const int cost = std::max(1, size.width() * size.height() * 4 / 1024);
    // The cache owns its own heap copy and may drop it at any time, so the caller gets the local
    // pixmap, not the cached object.
    cache().insert(key, new QPixmap(pixmap), cost);
    return pixmap;
}

}  // namespace vexo::ui
