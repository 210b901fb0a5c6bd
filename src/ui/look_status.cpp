/*
 * Runs the live label check against the current settings and picture size, measuring labels with
 * the renderer, and hands the resulting status and scale offer to the panel. A taken offer scales
 * the look through applyLook, then checks again.
 */
#include "ui/look_status.h"

#include <string>
#include <string_view>
#include <utility>

#include "ui/series_panel.h"

namespace ui {

LookStatus::LookStatus(Studio& studio, SeriesPanel& panel, std::function<void(const core::Settings&)> applyLook)
    : QObject(&panel), studio_(studio), panel_(panel), applyLook_(std::move(applyLook)) {
    connect(&panel_, &SeriesPanel::offerTaken, this, &LookStatus::takeOffer);
}

void LookStatus::update() {
    core::FrameRenderer& renderer = studio_.renderer;
    const core::LabelReport report =
        check_.Check(studio_.settings, studio_.picture.width(), studio_.picture.height(),
                     [&renderer](std::string_view label) { return renderer.measureLabel(label); });
    panel_.showLook(core::LiveLabelStatus(report), offer());
}

std::string LookStatus::offer() const {
    return core::ScaleOffer(studio_.settings, {studio_.picture.width(), studio_.picture.height()});
}

void LookStatus::takeOffer() {
    // The offer is worked out again at the click; with no offer, the click does nothing.
    if (offer().empty()) return;
    const core::Settings scaled = scaling_.ScaledTo(studio_.settings, {studio_.picture.width(), studio_.picture.height()});
    if (applyLook_) applyLook_(scaled);
    update();
}

}  // namespace ui
