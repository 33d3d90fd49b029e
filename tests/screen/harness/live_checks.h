// What the live screen tests look at besides the window: the folder's files, the data tool run
// from the test, the viewer's import child, and a wait for the window to change by itself.
#pragma once

#include "session.h"
#include "support/process.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace screen {

// Every entry of the folder, hidden ones too, with the bytes of each file ("<folder>" for a
// folder): what a drop that changes nothing leaves as it was.
std::map<std::string, std::string> folderSnapshot(const std::filesystem::path& dir);

// Runs the data tool of this build to its end, through the support library.
hl::test::Outcome runDataTool(const std::vector<std::string>& arguments);

// Whether a data tool that the process started is still running.
bool importRunning(pid_t viewer);

// Waits for the window to settle on a picture other than before, as after an action that is
// known to change it but that the viewer takes by itself (a drop, a save, an import).
const xdrive::Picture& awaitChange(Session& session, const xdrive::Picture& before);

// The window's title as the desktop reads it (_NET_WM_NAME, UTF-8).
std::string windowTitle(Session& session);

// Waits up to seconds for a title that done takes; the title at the end, taken or not.
std::string awaitTitle(Session& session, const std::function<bool(const std::string&)>& done,
                       int seconds = 20);

} // namespace screen
