// The program-wide values, the file-kind pictures and the paths built from the module's.
#include "services/fpo_program.h"

#include <cstring>

#include "win_icon.h"

namespace {

FpoProgram gProgram{};
FpoPanels gPanels{};

struct KindPictureNames {
  const char* icon;
  const char* cursor;  // null: the kind has no cursor of its own
};

constexpr KindPictureNames kKindNames[FPO_KIND_COUNT] = {
    {"FOLDREGICO", "FOLDREGCUR"}, {"FOLDANIICO", nullptr},    {"GROUPICO", "GROUPCUR"},
    {"EXEWINICO", "EXEWINCUR"},   {"EXEDOSICO", "EXEDOSCUR"}, {"DEFDATAICO", "DEFDATACUR"},
    {"ASSDATAICO", "ASSDATACUR"}, {"COMICO", "COMCUR"},       {"BATICO", "BATCUR"},
    {"PIFICO", "PIFCUR"},
};

HICON gKindIcons[FPO_KIND_COUNT] = {};
HCURSOR gKindCursors[FPO_KIND_COUNT] = {};

}  // namespace

FpoProgram& Fpo(void) { return gProgram; }

FpoPanels& FpoPanelWindows(void) { return gPanels; }

void FpoResetProgram(void) {
  gProgram = FpoProgram{};
  for (int kind = 0; kind < FPO_KIND_COUNT; ++kind) {
    gKindIcons[kind] = 0;
    gKindCursors[kind] = 0;
  }
}

HICON FpoKindIcon(FpoKind kind) { return kind >= 0 && kind < FPO_KIND_COUNT ? gKindIcons[kind] : 0; }

HCURSOR FpoKindCursor(FpoKind kind) { return kind >= 0 && kind < FPO_KIND_COUNT ? gKindCursors[kind] : 0; }

BOOL FpoLoadKindPictures(void) {
  for (int kind = 0; kind < FPO_KIND_COUNT; ++kind) {
    gKindIcons[kind] = LoadIcon(gProgram.instance, kKindNames[kind].icon);
    if (gKindIcons[kind] == 0) return FALSE;
    if (kKindNames[kind].cursor == nullptr) continue;
    gKindCursors[kind] = LoadCursor(gProgram.instance, kKindNames[kind].cursor);
    if (gKindCursors[kind] == 0) return FALSE;
  }
  return TRUE;
}

BOOL FpoProgramDirectoryOf(LPCSTR modulePath, LPSTR directory) {
  directory[0] = '\0';
  if (modulePath == nullptr) return FALSE;
  const char* lastSlash = std::strrchr(modulePath, '\\');
  if (lastSlash == nullptr) return FALSE;
  const size_t length = static_cast<size_t>(lastSlash - modulePath) + 1;
  if (length >= FPO_PATH_SIZE) return FALSE;
  std::memcpy(directory, modulePath, length);
  directory[length] = '\0';
  return TRUE;
}

BOOL FpoPathBeside(LPCSTR directory, LPCSTR fileName, LPSTR path) {
  const size_t directoryLength = std::strlen(directory);
  const size_t nameLength = std::strlen(fileName);
  if (directoryLength + nameLength >= FPO_FILE_PATH_SIZE) {
    path[0] = '\0';
    return FALSE;
  }
  std::memcpy(path, directory, directoryLength);
  std::memcpy(path + directoryLength, fileName, nameLength + 1);
  return TRUE;
}
