// The drop operation of the shredder and the eraser: every selected file and folder, with
// everything inside the folders, is deleted after the questions about its note, its
// attributes and (until All) the entry itself; the shredder first writes its pattern block
// over the whole length of each file. Both applets are this one operation with a profile;
// everything goes through the program's service table.
//
// What an answer decides is carried out only when the entry is deleted: the attributes are
// cleared right before the deletion (and put back when it fails), and the entry's note is
// erased only after the entry is gone. A file the shredder could not overwrite completely is
// kept, and the user is told.
#pragma once

#include "applets/applet_interface.h"
#include "operations/cp_engine.h"
#include "services/mem_lake.h"
#include "win_types.h"

// String-table numbers, the same in both applets.
#define IDS_SHR_PROGRESS_TITLE 100
#define IDS_SHR_QUESTION_TITLE 101
#define IDS_SHR_READ_ONLY 102
#define IDS_SHR_CONFIRM 103
#define IDS_SHR_SYSTEM 104
#define IDS_SHR_HIDDEN 105
#define IDS_SHR_NOTE 106
#define IDS_SHR_DRIVE_TITLE 107
#define IDS_SHR_DRIVE_NOT_READY 108
#define IDS_SHR_DRIVE_PROTECTED 109
#define IDS_SHR_NOT_OVERWRITTEN 110     // shredder only
#define IDS_SHR_FIRST_UNREADABLE 111    // the selection's first folder could not be read
#define IDS_SHR_PART_UNREADABLE 112     // a folder met later could not be read
#define IDS_SHR_PARTLY_OVERWRITTEN 113  // shredder only: Stop came during the overwriting
#define IDS_SHR_OTHER_NAMES 114         // shredder only: the file has other names (hard links)

// The pattern block the shredder writes over every 4096-byte stretch of a file: 84h bytes
// with a text of SHR_PATTERN_TEXT_LENGTH characters and its terminating zero at
// SHR_PATTERN_TEXT_OFFSET.
#define SHR_PATTERN_SIZE 4096
#define SHR_PATTERN_FILL 0x84
#define SHR_PATTERN_TEXT_OFFSET 3584
#define SHR_PATTERN_TEXT_LENGTH 403

// What sets the two applets apart.
struct ShrProfile {
  WORD unit;       // of its abnormality reports: 430 shredder, 270 eraser
  WORD function;   // 4301 shredder, 2701 eraser
  bool overwrite;  // shredder: write the pattern over each file, count its bytes as progress
};

// One applet's state, kept from LPOINITIALIZE on.
struct ShrApplet {
  LPLPOSERVICES table = nullptr;
  LPLPOSHAREDRECORD record = nullptr;
  HINSTANCE self = 0;
  HICON icon = 0;
  HICON hoverIcon = 0;
  HLAKE lake = 0;  // shredder only: "Shredder Lake", which holds the pattern block
};

// Shreds (or erases) the dropped selection: `entryCount` entries of `totalSize` bytes, as
// LPOCPGETENTRYSIZETOTAL gave them. Always 0.
WORD ShrDropSelection(const ShrApplet& applet, const ShrProfile& profile, LPCPSOURCE source, DWORD entryCount,
                      DWORD totalSize);

// The pattern block: SHR_PATTERN_SIZE bytes as described above.
void ShrFillPattern(BYTE* block);
// `done` + `more` for the progress figures, which are 32 bits: held at FFFFFFFFh, never
// wrapped round, when a selection of files over 4 GB passes it.
DWORD ShrProgressAdd(DWORD done, uint64_t more);

// Overwrites the file `path` of the listed size `listedSize` with the pattern block, over
// its present length. `done` grows by the bytes written and is reported to the progress
// dialog after each block; `*cancelled` becomes the dialog's last answer (a Stop ends the
// writing, and the file is still closed). TRUE only when every byte up to the file's end was
// written and the file was closed.
BOOL ShrOverwriteFile(const ShrApplet& applet, LPCSTR path, DWORD listedSize, const BYTE* pattern, DWORD* done,
                      WORD* cancelled);
