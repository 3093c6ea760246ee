// The help viewer's search box: a word typed (or picked from the file's keywords) and the
// topics that carry it, one of which the viewer then shows.
#pragma once

#include <vector>

#include "help/help_file.h"
#include "win_types.h"

// Runs the box modally over `viewer`; `*open` holds the box's window while it is up (so that
// the viewer can end it). The topic chosen, or -1 when the user cancelled.
int HelpSearchRun(HWND viewer, const HelpFile& file, const std::vector<HelpKeyword>& keywords, HWND* open);
