#include "ui/frame_size_choice.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include <utility>
#include <vector>

#include "core/series/output_size.h"
#include "gfx/lanczos_resample.h"
#include "ui/legible_controls.h"

namespace ui {
namespace {

core::PictureSize SizeOf(const core::BasePicture& picture) { return {picture.width(), picture.height()}; }

}  // namespace

FrameSizeChoice::FrameSizeChoice(QComboBox& list, Studio& studio, ChangeLook changeLook, ActionOf choiceOf,
                                 std::function<void()> redraw, std::function<void(const std::string&)> say)
    : QObject(&list),
      list_(list),
      studio_(studio),
      changeLook_(std::move(changeLook)),
      choiceOf_(std::move(choiceOf)),
      redraw_(std::move(redraw)),
      say_(std::move(say)) {
    list_.setEditable(true);
    list_.setInsertPolicy(QComboBox::NoInsert);
    // An entry picked from the list, or a size typed and ended by Return or by leaving the
    // field; a choice that asks for the frames' present size changes nothing.
    connect(&list_, &QComboBox::textActivated, this, &FrameSizeChoice::chosen);
    connect(list_.lineEdit(), &QLineEdit::editingFinished, this, [this] { chosen(list_.currentText()); });
}

core::PictureSize FrameSizeChoice::readSize() const {
    return SizeOf(asRead_.present() ? asRead_ : studio_.picture);
}

bool FrameSizeChoice::follow() {
    core::BasePicture& picture = studio_.picture;
    if (!picture.present()) return false;
    // A picture loaded since the last resampling took the copy's place: it is the one as read.
    if (asRead_.present() && picture.identity != resampledIdentity_) asRead_ = {};
    const core::PictureSize own = readSize();
    std::optional<core::PictureSize> size = core::RequestedOutputSize(studio_.settings);
    if (size) {
        if (const std::optional<std::string> why = core::WhyOutputSizeIsRefused(own, *size)) {
            const std::pair said{asRead_.present() ? asRead_.identity : picture.identity, *size};
            if (refusalSaid_ != said) {
                refusalSaid_ = said;
                say_(*why + " The frames keep the picture's size.");
            }
            size.reset();
        }
    }
    const core::PictureSize frame = size.value_or(own);
    if (frame == SizeOf(picture)) return false;

    // Each resampled picture is a new one to the renderer.
    const std::uint64_t identity = picture.identity + 1;
    if (frame == own) {
        picture = std::exchange(asRead_, {});
    } else {
        if (!asRead_.present()) asRead_ = picture;
        picture.image = gfx::ResampleLanczos3(asRead_.image, static_cast<int>(frame.width), static_cast<int>(frame.height));
    }
    picture.identity = identity;
    resampledIdentity_ = identity;
    return true;
}

void FrameSizeChoice::show() {
    const core::PictureSize own = readSize();
    std::vector<QString> entries;
    for (const std::string& entry : core::OutputSizeEntries(own)) entries.push_back(QString::fromStdString(entry));
    const QString shown = QString::fromStdString(core::OutputSizeEntry(SizeOf(studio_.picture), own));
    const QSignalBlocker quiet(list_);
    bool same = list_.count() == static_cast<int>(entries.size());
    for (int i = 0; same && i < list_.count(); ++i) same = list_.itemText(i) == entries[static_cast<std::size_t>(i)];
    if (!same) {
        list_.clear();
        for (const QString& entry : entries) list_.addItem(entry);
        WidenPopupToEntries(list_);
    }
    if (list_.currentText() == shown) return;
    const int index = list_.findText(shown);
    if (index >= 0)
        list_.setCurrentIndex(index);
    else
        list_.setEditText(shown);
}

void FrameSizeChoice::chosen(const QString& text) {
    const core::PictureSize own = readSize();
    const auto read = core::ReadOutputSizeChoice(text.toStdString(), own);
    if (!read) {
        // Said once the key or click that chose is handled: the line clears at the user's
        // next action, and an unused Return goes on to the list itself.
        QMetaObject::invokeMethod(this, [this, why = read.error()] { say_(why); }, Qt::QueuedConnection);
        show();
        return;
    }
    const std::optional<core::PictureSize> size = read.value();
    const core::PictureSize frame = size.value_or(own);
    if (frame == SizeOf(studio_.picture) && core::RequestedOutputSize(studio_.settings) == size) {
        show();
        return;
    }
    changeLook_(choiceOf_(&list_), [this, size, frame] {
        core::Settings& look = studio_.settings;
        core::SetRequestedOutputSize(look, size);
        // The label keeps its place and size on the frame: scaled from the size the look
        // was made on.
        if (!core::DesignSizeOf(look)) core::SetDesignSize(look, SizeOf(studio_.picture));
        look = scaling_.ScaledTo(look, frame);
        redraw_();
    });
    show();
}

}  // namespace ui
