// What the notes database's files share: the per-drive cache of records, lists and texts,
// the file steps (lookups, whole-file reads, the save protocol) and the loaders.
#pragma once

#include <string>
#include <vector>

#include "notes/ndb_database.h"
#include "notes/ndb_format.h"
#include "services/mem_lake.h"
#include "win_dos.h"
#include "win_dosfile.h"

#define NDB_UNIT_STARTUP 330
#define NDB_FN_STARTUP 3301
#define NDB_UNIT_SEARCH 334
#define NDB_FN_SEARCH 3312
#define NDB_DRIVE_COUNT 26

// What a notes file was on the disk when the cache last read or wrote it. Another file
// under its name (a disk swapped in the drive, the notes folder shredded or restored)
// differs in some field, and the cache of it is read again.
struct NdbIdentity {
  bool present = false;
  DosFileIdentity file{};
};

// A directory record with what has been loaded of its list and texts.
struct NdbDirectory {
  NdbRecordData record{};
  bool listLoaded = false;
  NdbList list{};
  NdbIdentity listIdentity;
  bool textsLoaded = false;
  std::vector<NdbText> texts;
  NdbIdentity textsIdentity;
};

struct NdbDrive {
  char letter = 0;
  bool loaded = false;
  // The index on the disk is broken and the lists of some directories are not among the
  // records that could be read from it: it is never written (nothing is written over notes
  // that could not be read), so no record can be added or removed.
  bool damaged = false;
  NdbIdentity indexIdentity;
  char volumeLabel[NDB_NAME_SIZE] = {};  // removable drives: the disk's label, "" for none
  std::vector<NdbDirectory> directories;
};

struct NdbState {
  HLAKE lake = 0;
  HLAKE markedLake = 0;
  char lastUsedDrive = 0;
  NdbDrive drives[NDB_DRIVE_COUNT];
  std::string notesString;
};
NdbState& Ndb(void);

// The drive of `letter` (either case), null for a letter outside A-Z.
NdbDrive* NdbDriveOf(char letter);

// --- files (ndb_files.cpp) ---------------------------------------------------------------
// "X:\Quilmere\Notes" and a file in it.
void NdbNotesDirectoryPath(char letter, char path[NDB_PATH_SIZE]);
void NdbNotesFilePath(char letter, const char* name, char path[NDB_PATH_SIZE]);
// Quiet lookup; 0 with the size, 2 when nothing is there, else the failure.
WORD NdbLookup(const char* path, WORD attributes, DWORD* size);
WORD NdbRequireNotesDirectory(char letter);
WORD NdbEnsureNotesDirectory(char letter);
// Quiet deletion and renaming; their results.
WORD NdbDeleteQuiet(const char* path);
WORD NdbRenameQuiet(const char* from, const char* to);
// Loads a notes file, recovering the previous version a broken save left behind.
// `accept` tells whether bytes are a good file of the kind. 0 with the bytes, 2 when
// neither file is there, NDB_ERROR_DAMAGED with the broken file's bytes (none when it is
// too large to be one) when the file is broken and no good previous version exists, else a
// read failure.
typedef bool (*NdbAcceptProc)(const std::vector<uint8_t>& bytes, const void* context);
WORD NdbLoadFile(char letter, const char* name, const char* previousName, NdbAcceptProc accept, const void* context,
                 std::vector<uint8_t>& bytes);
// Writes `bytes` as the file `name` keeping the old file as `previousName` until the new
// one is complete and closed; on any failure the old file is back under its name.
WORD NdbSaveFile(char letter, const char* name, const char* previousName, const std::vector<uint8_t>& bytes);
// The identity of the notes file `name` as the disk has it now (not present when missing).
void NdbIdentify(char letter, const char* name, NdbIdentity& identity);
bool NdbSameIdentity(const NdbIdentity& a, const NdbIdentity& b);
// The volume label of a removable drive's disk ("" for none, and for other drives).
void NdbVolumeLabel(char letter, char label[NDB_NAME_SIZE]);
// Whether any note list file on the drive has a number outside `numbers`.
bool NdbListsBeyond(char letter, const std::vector<bool>& numbers);

// --- the cache (ndb_store.cpp) -----------------------------------------------------------
// Loads the index unless the loaded one is still the one on the disk (the same file, and on
// a removable drive the same disk); anything else loaded of the drive is forgotten first.
WORD NdbLoadIndex(NdbDrive& drive);
WORD NdbLoadList(NdbDrive& drive, NdbDirectory& directory);
// Loads the list first. A missing texts file of a list with entries gives NDB_ERROR_NO_NOTES.
WORD NdbLoadTexts(NdbDrive& drive, NdbDirectory& directory);
WORD NdbSaveIndex(NdbDrive& drive);
WORD NdbSaveList(NdbDrive& drive, NdbDirectory& directory);
WORD NdbSaveTexts(NdbDrive& drive, NdbDirectory& directory);
// Forgets what is loaded so that the next use reads the files again (after a failure, the
// files are the truth).
void NdbForgetDrive(NdbDrive& drive);
void NdbForgetDirectory(NdbDirectory& directory);
// The record of `path`, null when none.
NdbDirectory* NdbFindDirectory(NdbDrive& drive, const char* path);
// The smallest free directory number whose files are not on the disk; NDB_ERROR_FULL.
WORD NdbNewNumber(NdbDrive& drive, WORD* number);
// Deletes the directory's list and texts files (quietly; failures are left behind).
void NdbDeleteDirectoryFiles(char letter, const NdbRecordData& record);
// Removes entry `index` of a list that keeps at least one other entry (texts loaded). 0
// once the entry is gone from the saved list.
WORD NdbRemoveEntry(NdbDrive& drive, NdbDirectory& directory, int index);
// Deletes the index and, if they are empty, the notes directory and X:\Quilmere.
WORD NdbDeleteDatabase(NdbDrive& drive);
