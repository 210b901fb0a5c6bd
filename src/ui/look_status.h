#pragma once
// How the look lies on the picture, said in the series panel's status line as the user
// edits: the first problem of the live label check (core::LiveLabelCheck), nothing when
// every label is whole. When the look was made on a picture of another size than the one
// shown (core/look/look_design.h), whatever brought the picture or the look, the line offers to
// scale the label to it; a click scales it, and an ignored offer leaves every value as it is.
//
// The Studio and the panel are not owned and must outlive this object, a child of the
// panel. A taken offer hands the scaled settings to `applyLook`, the window's one way of
// changing the look (so the step can be undone), which shows them and redraws.

#include <QObject>

#include <functional>
#include <optional>

#include "core/look/look_design.h"
#include "core/series/label_check.h"
#include "ui/studio.h"

namespace ui {

class SeriesPanel;

class LookStatus : public QObject {
    Q_OBJECT

public:
    LookStatus(Studio& studio, SeriesPanel& panel, std::function<void(const core::Settings&)> applyLook);

    // Checks the labels of the current settings and says what it finds. Cheap while only
    // the label's place or colours change.
    void update();

    // The offer's words; empty when there is none.
    std::string offer() const;

private:
    void takeOffer();

    Studio& studio_;
    SeriesPanel& panel_;
    std::function<void(const core::Settings&)> applyLook_;
    core::LiveLabelCheck check_;
    core::DesignScaling scaling_;
};

}  // namespace ui
