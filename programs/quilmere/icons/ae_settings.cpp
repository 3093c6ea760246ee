// The table's life: built at start-up from the "Extensions" sections of WIN.INI and of the
// program's settings file (the latter winning), changed afterwards only by adding and
// removing commands, which write the settings files at once.
#include <cstdio>
#include <cstring>

#include "services/fpo_program.h"
#include "icons/ae_internal.h"
#include "icons/idb_database.h"
#include "services/er_report.h"
#include "win_icon.h"
#include "win_kernel.h"
#include "win_profile.h"

namespace {

// Reads every line of one "Extensions" section into the table. A line whose key or command
// does not fit an entry is skipped with a note: one hand-edited line must not stop the
// program. FALSE when an insertion failed.
// The icon database's question: whether a data file has an association of its own.
WORD HasAssociation(LPCSTR path) { return LPOAEASSOCIATIONEXISTS(path, nullptr); }

BOOL ReadSection(LPSTR keys, BOOL fromWinIni) {
  const WORD source = fromWinIni ? AE_SOURCE_WIN_INI : AE_SOURCE_SETTINGS;
  LPCSTR fileName = fromWinIni ? "WIN.INI" : AeSettingsFile();
  if (fromWinIni) {
    GetProfileString(AE_SECTION_EXTENSIONS, nullptr, "", keys, AE_WORK_DROP_SIZE);
  } else {
    GetPrivateProfileString(AE_SECTION_EXTENSIONS, nullptr, "", keys, AE_WORK_DROP_SIZE, fileName);
  }
  for (LPCSTR key = keys; *key != 0; key += std::strlen(key) + 1) {
    char value[AE_VALUE_SIZE];
    if (fromWinIni) {
      GetProfileString(AE_SECTION_EXTENSIONS, key, "", value, sizeof value);
    } else {
      GetPrivateProfileString(AE_SECTION_EXTENSIONS, key, "", value, sizeof value, fileName);
    }
    if (value[0] == 0) continue;
    char normal[AE_KEY_SIZE];
    if (!AeNormaliseKey(key, normal) || normal[0] == 0) {
      std::fprintf(stderr, "Quilmere: %s [%s] %s: the extension is too long, line skipped\n", fileName,
                   AE_SECTION_EXTENSIONS, key);
      continue;
    }
    if (std::strlen(value) >= AE_COMMAND_SIZE) {
      std::fprintf(stderr, "Quilmere: %s [%s] %s: the command is too long, line skipped\n", fileName,
                   AE_SECTION_EXTENSIONS, key);
      continue;
    }
    if (AeInsert(normal, value, source, nullptr) != AE_INSERT_OK) return FALSE;
  }
  return TRUE;
}

}  // namespace

LPCSTR AeSettingsFile(void) { return Fpo().settingsFile; }

WORD AeInitialize(void) {
  AeTable& table = AeGetTable();
  table = AeTable{};
  table.showMode = AE_SHOW_NORMAL;
  table.lake = LPOMEMCREATELAKE(AE_LAKE_NAME, AE_LAKE_FLAGS, AE_LAKE_DROP_FLAGS, AE_LAKE_BLOCK_SIZE);
  if (table.lake == 0) {
    ErReport(AE_UNIT_STARTUP_LAKE, AE_FUNCTION_1, 1, 0);
    return 0;
  }
  const HDROPLET work = LPOMEMALLOCDROP(table.lake, AE_WORK_DROP_SIZE);
  if (work == 0) {
    ErReport(AE_UNIT_STARTUP_READ, AE_FUNCTION_2, 1, 0);
    return 0;
  }
  {
    MemDropLock lock(work);
    if (!ReadSection(lock.as<char>(), TRUE)) ErReport(AE_UNIT_STARTUP_READ, AE_FUNCTION_1, 1, 0);
    if (!ReadSection(lock.as<char>(), FALSE)) ErReport(AE_UNIT_STARTUP_READ, AE_FUNCTION_2, 1, 0);
  }
  LPOMEMFREEDROP(work);
  table.waitCursor = LoadCursor(0, IDC_WAIT);
  IdbSetAssociationTest(HasAssociation);
  return 0;
}

void AeTerminate(void) {
  AeTable& table = AeGetTable();
  IdbSetAssociationTest(nullptr);
  if (table.lake != 0) LPOMEMDESTROYLAKE(table.lake);
  table = AeTable{};
}

WORD AeSetLaunchShowMode(WORD show) {
  AeTable& table = AeGetTable();
  const WORD before = table.showMode;
  table.showMode = show;
  return before;
}

WORD LPOAEADDCOMMAND(LPCSTR extension, LPCSTR command, WORD* existed) {
  if (extension == nullptr) ErReport(AE_UNIT_ADD_REMOVE, AE_FUNCTION_1, 1, 0);
  if (command == nullptr) ErReport(AE_UNIT_ADD_REMOVE, AE_FUNCTION_1, 2, 0);
  if (existed == nullptr) ErReport(AE_UNIT_ADD_REMOVE, AE_FUNCTION_1, 3, 0);
  if (extension == nullptr || command == nullptr || existed == nullptr) return 0;
  char key[AE_KEY_SIZE];
  if (!AeNormaliseKey(extension, key)) {
    ErReport(AE_UNIT_ADD_REMOVE, AE_FUNCTION_1, 4, static_cast<DWORD>(std::strlen(extension)));
    return 0;
  }
  const size_t length = std::strlen(command);
  if (length >= AE_COMMAND_SIZE) {
    ErReport(AE_UNIT_ADD_REMOVE, AE_FUNCTION_1, 5, static_cast<DWORD>(length));
    return 0;
  }
  *existed = 0;
  // An empty key or command would make a line that reads back as nothing.
  if (key[0] == 0 || command[0] == 0) return 0;
  if (!WritePrivateProfileString(AE_SECTION_EXTENSIONS, key, command, AeSettingsFile())) return 0;
  if (AeInsert(key, command, AE_SOURCE_SETTINGS, existed) != AE_INSERT_OK)
    ErReport(AE_UNIT_ADD_REMOVE, AE_FUNCTION_1, 6, 0);
  return 1;
}

WORD LPOAEREMOVECOMMAND(LPCSTR extension) {
  if (extension == nullptr) {
    ErReport(AE_UNIT_ADD_REMOVE, AE_FUNCTION_1, 1, 0);
    return 1;
  }
  char key[AE_KEY_SIZE];
  if (!AeNormaliseKey(extension, key)) {
    ErReport(AE_UNIT_ADD_REMOVE, AE_FUNCTION_1, 2, static_cast<DWORD>(std::strlen(extension)));
    return 1;
  }
  AeEntry entry;
  if (!AeLookUp(key, &entry)) return 1;
  if (entry.source == AE_SOURCE_SETTINGS) {
    WritePrivateProfileString(AE_SECTION_EXTENSIONS, key, nullptr, AeSettingsFile());
  } else {
    WriteProfileString(AE_SECTION_EXTENSIONS, key, nullptr);
  }
  AeRemove(key);
  return 1;
}
