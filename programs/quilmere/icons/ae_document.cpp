// The command that opens a document: its extension's association (or the catch-all) with
// the caret replaced by the document's path. The path becomes one word of the command line
// whatever it holds: a path with blanks is put in double quotes, and a path that holds a
// double quote itself, which no command line can carry, is refused.
#include <cstring>
#include <string>

#include "icons/ae_internal.h"

namespace {

// Whether the text before `end` leaves a double-quoted stretch open.
bool InsideQuotes(LPCSTR text, LPCSTR end) {
  bool open = false;
  for (LPCSTR c = text; c < end; ++c)
    if (*c == '"') open = !open;
  return open;
}

}  // namespace

WORD AeBuildDocumentCommand(LPCSTR drive, LPCSTR directory, LPCSTR name, LPCSTR extension, LPSTR command, int size) {
  command[0] = 0;
  char key[AE_KEY_SIZE];
  AeEntry entry;
  const bool found = AeNormaliseKey(extension, key) && key[0] != 0 && AeLookUp(key, &entry);
  if (!found && !AeLookUp(AE_CATCH_ALL_KEY, &entry)) return AE_CODE_NO_ASSOCIATION;

  LPCSTR association = entry.command;
  LPCSTR caret = std::strchr(association, '^');
  std::string line;
  if (caret == nullptr) {
    line = association;
  } else {
    // "^.txt": the command supplies the extension; "^": the document's own goes in. A
    // document without extension gets none (its path names the file as it is).
    std::string document = std::string(drive) + directory + name;
    if (caret[1] != '.' && extension[0] != 0 && std::strcmp(extension, ".") != 0) document += extension;
    if (document.find('"') != std::string::npos) return IDS_AE_NAME_NOT_PASSABLE;
    const bool quote = document.find_first_of(" \t") != std::string::npos && !InsideQuotes(association, caret);
    line.assign(association, caret);
    if (quote) line += '"';
    line += document;
    if (quote) line += '"';
    line += caret + 1;
  }
  if (line.size() >= static_cast<size_t>(size)) return IDS_AE_NAME_NOT_PASSABLE;
  std::memcpy(command, line.c_str(), line.size() + 1);
  return 0;
}
