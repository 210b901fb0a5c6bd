/*
 * Splits a line of code points into runs and puts them in display order. Fribidi gives each
 * character an embedding level, HarfBuzz gives its script with common and inherited characters
 * taking a neighbour's, and the caller supplies a face index per character. VisualRuns starts a
 * new run wherever level, script or face changes and marks odd-level runs right-to-left. It then
 * reorders whole runs by reversing stretches at each level, from the highest down to the lowest
 * odd one. Characters within a run keep their logical order.
 */
#include "gfx/text_runs.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>
#include <climits>

namespace gfx {
namespace {

// Embedding levels of the characters; all 0 when fribidi cannot run.
std::vector<FriBidiLevel> EmbeddingLevels(std::span<const char32_t> text) {
    std::vector<FriBidiLevel> levels(text.size(), 0);
    // Fribidi lengths are FriBidiStrIndex values, so text longer than INT_MAX gets level 0
    // throughout, as does empty text.
    if (text.empty() || text.size() > static_cast<std::size_t>(INT_MAX)) return levels;
    const auto length = static_cast<FriBidiStrIndex>(text.size());
    const std::vector<FriBidiChar> chars(text.begin(), text.end());
    std::vector<FriBidiCharType> types(text.size());
    std::vector<FriBidiBracketType> brackets(text.size());
    fribidi_get_bidi_types(chars.data(), length, types.data());
    fribidi_get_bracket_types(chars.data(), length, types.data(), brackets.data());
    // FRIBIDI_PAR_ON lets fribidi take the paragraph direction from the text, writing the
    // direction it chose back into `direction`.
    FriBidiParType direction = FRIBIDI_PAR_ON;
    // reorder_line gets no index map, so only its effect on the levels is used. If either call
    // returns 0, every level falls back to 0.
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction, levels.data()) == 0 ||
        fribidi_reorder_line(FRIBIDI_FLAGS_DEFAULT, types.data(), length, 0, direction, levels.data(), nullptr,
                             nullptr) == 0)
        std::fill(levels.begin(), levels.end(), 0);
    return levels;
}

// Each character's script, with the common and inherited ones resolved to a neighbour's.
std::vector<hb_script_t> Scripts(std::span<const char32_t> text) {
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    std::vector<hb_script_t> scripts(text.size(), HB_SCRIPT_COMMON);
    hb_script_t current = HB_SCRIPT_COMMON;  // until the first character of a specific script
    for (std::size_t k = 0; k < text.size(); ++k) {
        const hb_script_t script = hb_unicode_script(unicode, text[k]);
        if (script != HB_SCRIPT_COMMON && script != HB_SCRIPT_INHERITED && script != HB_SCRIPT_UNKNOWN) {
            // Characters before the first specific script take that script afterwards: in "(abc"
            // the "(" becomes Latin. Later common, inherited or unknown characters take the script
            // before them, and text with no specific script stays COMMON.
            if (current == HB_SCRIPT_COMMON) std::fill(scripts.begin(), scripts.begin() + k, script);
            current = script;
        }
        scripts[k] = current;
    }
    return scripts;
}

}  // namespace

std::vector<TextRun> VisualRuns(std::span<const char32_t> text, std::span<const int> faces) {
    const std::vector<FriBidiLevel> levels = EmbeddingLevels(text);
    const std::vector<hb_script_t> scripts = Scripts(text);

    std::vector<TextRun> runs;
    std::vector<FriBidiLevel> runLevels;
    for (std::size_t k = 0; k < text.size(); ++k) {
        // faces is indexed in step with text, so it needs at least text.size() entries.
        const bool continues = k > 0 && levels[k] == levels[k - 1] && scripts[k] == scripts[k - 1] &&
                               faces[k] == faces[k - 1];
        if (continues) {
            runs.back().end = k + 1;
        } else {
            // A run starts as [k, k + 1) and grows through its end; an odd level makes it
            // right-to-left.
            runs.push_back({k, k + 1, (levels[k] & 1) != 0, faces[k]});
            runLevels.push_back(levels[k]);
        }
    }

    // From the highest level down to the lowest odd one, every stretch of runs at that level
    // or above turns round.
    if (runs.empty()) return runs;
    const int highest = *std::max_element(runLevels.begin(), runLevels.end());
    // With no odd level, lowestOdd stays above highest, so the loop below does nothing and the
    // runs keep logical order.
    int lowestOdd = highest + 1;
    for (const int level : runLevels)
        if ((level & 1) != 0) lowestOdd = std::min(lowestOdd, level);
    for (int level = highest; level >= lowestOdd; --level) {
        for (std::size_t first = 0; first < runs.size();) {
            // Runs A(0) B(1) C(1) D(2): at level 2, D alone turns round; at level 1, B C D becomes
            // D C B, giving A D C B.
            if (runLevels[first] < level) {
                ++first;
                continue;
            }
            std::size_t last = first;
            while (last < runs.size() && runLevels[last] >= level) ++last;
            std::reverse(runs.begin() + first, runs.begin() + last);
            // The levels are reversed with their runs so that the passes at lower levels see them
            // in their new positions.
            std::reverse(runLevels.begin() + first, runLevels.begin() + last);
            first = last;
        }
    }
    return runs;
}

}  // namespace gfx
