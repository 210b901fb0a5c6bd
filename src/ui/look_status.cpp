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

void LookStatus::pictureLoaded(core::PictureSize previous) {
    const core::PictureSize now{studio_.picture.width(), studio_.picture.height()};
    if (!designedOn_) designedOn_ = previous;
    if (*designedOn_ == now) designedOn_.reset();
}

std::string LookStatus::offer() const {
    if (!designedOn_) return {};
    return "Scale the label to " + std::to_string(studio_.picture.width()) + " × " +
           std::to_string(studio_.picture.height());
}

void LookStatus::takeOffer() {
    if (!designedOn_) return;
    const core::Settings scaled =
        core::ScaledLook(studio_.settings, *designedOn_, {studio_.picture.width(), studio_.picture.height()});
    designedOn_.reset();
    if (applyLook_) applyLook_(scaled);
    update();
}

}  // namespace ui
