/*
 * Gives Refusal values their own std::error_category, so they travel in std::error_code beside
 * system errors yet print their own words. make_error_code pairs the enum's integer with the one
 * static category that RefusalCategory returns.
 */
#include "publish/refusal.h"

#include <string>

namespace publish {
namespace {

class RefusalWords : public std::error_category {
public:
    const char* name() const noexcept override { return "stampello.publish"; }
    std::string message(int value) const override {
        switch (static_cast<Refusal>(value)) {
        case Refusal::DanglingLink:
            return "Symbolic link to a file that does not exist";
        case Refusal::ForeignLinkInSharedFolder:
            return "Another user's symbolic link in a shared folder";
        case Refusal::AppearedMeanwhile:
            return "A file of this name appeared meanwhile and was kept";
        }
        // Any value outside the three named ones lands here.
        return "Refused";
    }
};

}  // namespace

const std::error_category& RefusalCategory() {
    static const RefusalWords category;
    return category;
}

std::error_code make_error_code(Refusal refusal) { return {static_cast<int>(refusal), RefusalCategory()}; }

}  // namespace publish
