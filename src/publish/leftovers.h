#pragma once
// Clearing away the temporary files (temporary_file.h) that a process ended in the middle
// of writing — killed, or out of power — left in a folder.
//
// A file is removed only when all of these hold: its name is TemporaryFilePrefix followed
// by exactly 16 lowercase hex digits; it is a regular file (not a link, folder or pipe);
// it was last changed before the clean-up began; and no writer holds its lock. A writer
// keeps its file locked until the file is renamed into place or removed, so a series or
// a save running at the same time in another process loses nothing. Anything else in the
// folder is left alone, and failures are ignored: a leftover that stays costs only room.

#include <string>

namespace publish {

// Cleans the folder that holds `pathInFolder` (FolderOf; the working folder for a bare name).
void RemoveLeftoverTemporaryFiles(const std::string& pathInFolder);

}  // namespace publish
