#pragma once
// The modal colour chooser, behind an interface so that tests can script the answers.

#include <cstdint>
#include <optional>

namespace core {

class ColourChooser {
public:
    virtual ~ColourChooser() = default;
    // Opens at `start` (a packed Colour, red in the lowest byte); returns the accepted
    // colour, or nothing when the user cancelled.
    virtual std::optional<std::int64_t> chooseColour(std::int64_t start) = 0;
};

}  // namespace core
