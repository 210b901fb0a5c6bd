#pragma once
// The window's Size list: the frames of the series at the picture's own size, at a preset
// (1280 × 720, 1920 × 1080) or at a size typed into the list ("1600x900"), kept in the look
// as OutputWidth × OutputHeight (core/series/output_size.h).
//
// The canvas shows the frame as it will be written: the picture the canvas, the label
// checks and the series draw on (Studio::picture) is the picture as read, resampled to the
// frame size. Choosing a size scales the look to it, as one step of the look's history; a
// size of another shape than the picture's, or a text that is no size, is said through
// `say` and changes nothing. A look that asks for a size this picture cannot take (one read
// from a settings file, or kept from another picture) is said too, and its frames keep the
// picture's own size.
//
// The list, the studio and the window are not owned and must outlive this object.

#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/look/look_design.h"
#include "core/look/look_history.h"
#include "core/render/base_picture.h"
#include "ui/studio.h"

class QComboBox;

namespace ui {

class FrameSizeChoice : public QObject {
public:
    using ChangeLook = std::function<void(const core::LookAction&, const std::function<void()>&)>;
    using ActionOf = std::function<core::LookAction(const QObject* control)>;

    FrameSizeChoice(QComboBox& list, Studio& studio, ChangeLook changeLook, ActionOf choiceOf,
                    std::function<void()> redraw, std::function<void(const std::string&)> say);

    // Brings Studio::picture to the frame size the look asks for: a picture loaded since is
    // taken as the picture as read. True when the picture changed (the window then refits).
    bool follow();

    // Sets the list's entries for the picture and shows the frame size, raising no event.
    void show();

    // The size of the picture as read, whatever the frames' size.
    core::PictureSize readSize() const;

private:
    void chosen(const QString& text);

    QComboBox& list_;
    Studio& studio_;
    ChangeLook changeLook_;
    ActionOf choiceOf_;
    std::function<void()> redraw_;
    std::function<void(const std::string&)> say_;
    // The picture as read, held only while Studio::picture is a resampled copy of it.
    core::BasePicture asRead_;
    std::uint64_t resampledIdentity_ = 0;
    // The size asked for that this picture cannot take, once said.
    std::optional<std::pair<std::uint64_t, core::PictureSize>> refusalSaid_;
    core::DesignScaling scaling_;
};

}  // namespace ui
