#pragma once
// Writes the series of each picture of a request exactly as the window's "Create" writes
// it: the settings start from the defaults with the label's anchor at the picture's
// centre, then the settings file is read over them, then the request's range and format
// replace RangeStart, RangeStop and Format; the frames are drawn by the frame renderer with
// fonts at 96 DPI and written by core::WriteSeries on the same encoder threads, under the
// same names — beside the picture, or in the output folder. The settings file is only read.
//
// With a design size, each picture's look is scaled to it first (core/look/look_scale.h).
// Before a picture's files are written, its labels are checked (core/series/label_check.h) and
// its size is estimated against the folder's free space (core/series/series_size.h).
//
// Messages go to `out`: one line per picture with its count of files and the largest
// file's size, a note when the LastText file gets none, and before it each file that
// failed with the system's reason and a warning naming the first label cut by an edge. With liveProgress (a terminal) a counter
// "12/51" is rewritten in place with a carriage return while a series is written, and
// erased before any other line.
//
// What is decided about a series and how its end is worded come from core, as in the
// window (core/series/series_plan.h, core::SeriesEndSentence). A terminal differs where it
// must: a compact counter instead of "Writing 12 of 51", whole paths instead of file
// names, one line per picture instead of a dialog, and the option that replaces
// existing files named instead of a question.

#include <functional>
#include <ostream>

#include "cli/command_line.h"
#include "io/base_picture_loader.h"

namespace cli {

inline constexpr int ExitSuccess = 0;  // every file was written
inline constexpr int ExitFailure = 1;  // some picture or file failed, or a picture was skipped
inline constexpr int ExitUsage = 2;    // the arguments are wrong

// Fonts resolve as in a window on a standard display, so the files match that window's.
inline constexpr double CommandLineDpi = 96.0;

struct RunOptions {
    bool liveProgress = false;
    // May be empty. Once it answers true, the series in progress stops at once, as
    // core::SeriesHooks::stopRequested says (its files already whole stay, nothing is left
    // under the names of the others), and no further picture is started.
    std::function<bool()> stopRequested;
    // Empty but in tests, which stand in there for another program changing a picture
    // file while it is read (io/base_picture_loader.h).
    io::PictureReadWatch pictureReadWatch;
};

// ExitSuccess when every file of every picture was written. ExitFailure when a picture
// could not be loaded, was skipped because its files exist (without `force`) or would
// replace files written earlier in this run (two pictures of one name), or was named
// again after it failed or was skipped, when some of its frames would carry no label,
// when its series would not fit the folder's free space, when one of its files failed,
// or when the run was stopped; the other pictures are still done. A picture whose output
// names were written already, or which was tried already, is told so from its name,
// without being read again. Also
// ExitFailure, before any picture is touched, when the settings file cannot be read, the
// settings write no file at all, or the output folder is not a folder.
int RunSeries(const SeriesRequest& request, std::ostream& out, const RunOptions& options);

}  // namespace cli
