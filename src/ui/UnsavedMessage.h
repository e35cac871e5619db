// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The message that tells the user, in the run's language, that something was not saved and why.

#include "platform/Profile.h"

#include <string>

namespace dayscape {

class MainWindow;

enum class Unsaved { Note, Settings, Startup };

// "The note was not saved." and the reason, with the file's name; the system's own words when the
// system refused the write.
std::string UnsavedText(Unsaved what, int languageCode, const std::string& file, const WriteFailure& failure);
// Tells the user through the dialog host why the last write of the profile service to file failed.
void TellUnsaved(MainWindow& window, Unsaved what, const std::string& file);

} // namespace dayscape
