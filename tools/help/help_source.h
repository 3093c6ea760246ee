// The help compiler's reader of help sources (the readable form described in README.md):
// topics with titles, keywords, context numbers, paragraphs, headings, list items and links
// by topic name, in UTF-8, turned into the help file of platform/help/help_file.h.
#pragma once

#include <string>
#include <vector>

#include "help/help_file.h"

struct HelpSourceError {
  int line = 0;  // 1-based; 0 for the file as a whole
  std::string message;
};

// Reads `text` into `out`. False with every problem found in `errors` (unknown topic names,
// a second topic of one name, text outside a topic, characters outside code page 1252, ...).
bool HelpSourceParse(const std::string& text, HelpFile& out, std::vector<HelpSourceError>& errors);
