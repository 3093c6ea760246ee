// The notes database: short texts attached to files and directories, kept on the noted
// item's own drive in X:\Quilmere\Notes. A note is addressed by its item's full path; the
// parent directory selects the directory record, the item's name the entry in that
// directory's note list. Exported under LPONDB and lent to applets.
//
// Results are status codes: 0, a DOS code from the file layer, or one of NDB_ERROR_*.
#pragma once

#include "services/mem_lake.h"
#include "win_types.h"

// The database's own results.
#define NDB_ERROR_REMOTE_DRIVE 4097  // network or CD-ROM drive: no notes there
#define NDB_ERROR_NO_NOTES 4098      // no index on the drive, or a list or texts file missing
#define NDB_ERROR_NO_RECORD 4099     // the directory has no record
#define NDB_ERROR_NO_ENTRY 4100      // the item has no note
#define NDB_ERROR_FULL 4101          // 500 noted directories on the drive, or a full list
#define NDB_ERROR_DAMAGED 13         // DOS "invalid data": a notes file is not readable as one
#define NDB_ERROR_NAME_TAKEN 80      // DOS "file exists": the new name already has a note
#define NDB_ERROR_BAD_PATH 3         // DOS "path not found": no drive, directory or name in it
#define NDB_ERROR_TOO_LONG 206       // a path or name longer than the database holds

#define NDB_TEXT_BUFFER_SIZE 256  // what LPONDBGETTEXTOFNOTE fills
#define NDB_TEXT_MAX 254          // characters kept of a note text

// One directory's search result (LPONDBSEARCHDRIVENOTES gives an array of them).
struct NdbSearchResult {
  LPCSTR directory;  // the directory record's path
  WORD matchCount;
  HDROPLET matchesDrop;
  LPVOID matches;  // matchCount NdbMatch, or null
};

// One matching note: its entry's name and its text, both valid until
// LPONDBFREEMARKEDMEMORY or the next change of the database.
struct NdbMatch {
  LPCSTR name;
  LPCSTR text;
};

EXPORT WORD LPONDBINSERTNOTE(LPCSTR path, LPCSTR text);
EXPORT WORD LPONDBDELETENOTE(LPCSTR path);
EXPORT WORD LPONDBERASENOTE(LPCSTR path);
EXPORT WORD LPONDBGETTEXTOFNOTE(LPCSTR path, LPSTR text);
EXPORT WORD LPONDBCHANGETEXTOFNOTE(LPCSTR path, LPCSTR text);
EXPORT WORD LPONDBCHANGENAMEOFNOTE(LPCSTR path, LPCSTR newPath);
EXPORT WORD LPONDBRENAMENOTE(LPCSTR oldPath, LPCSTR newPath);
EXPORT WORD LPONDBCOPYNOTE(LPCSTR source, LPCSTR destination);
EXPORT WORD LPONDBMOVENOTE(LPCSTR source, LPCSTR destination);
EXPORT WORD LPONDBMERGENOTE(LPCSTR source, LPCSTR destination);
EXPORT WORD LPONDBRENAMEDIRECTORY(LPCSTR oldDirectory, LPCSTR newDirectory);
// `notes` receives "\NAME\NAME\" for the directory's noted entries; the buffer is the
// database's and is replaced by the next call.
EXPORT WORD LPONDBGETDIRNOTESSTRING(LPCSTR directory, LPSTR* notes);
EXPORT WORD LPONDBSEARCHDIRFORSUBSTRING(LPCSTR directory, LPCSTR text, NdbSearchResult* result);
EXPORT WORD LPONDBSEARCHDRIVENOTES(char driveLetter, LPCSTR text, HDROPLET* resultsDrop, LPVOID* results, WORD* count);
EXPORT WORD LPONDBFREEMARKEDMEMORY(char driveLetter, HDROPLET resultsDrop, LPVOID results);
EXPORT WORD LPONDBCHECKINDEXINTEGRITY(char driveLetter);

// Start-up (TRUE on success) and shut-down.
BOOL NdbInitialize(void);
void NdbTerminate(void);
