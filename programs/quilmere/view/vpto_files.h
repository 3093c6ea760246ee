// The tree view's file list rows: the kind of each entry (worked out once from its extension
// and kept in the entry's user data) and the pictures a row shows for it.
#pragma once

#include "filesystem/fdb_instance.h"
#include "win_types.h"

// Kind codes kept in an entry's user data (0: not worked out yet).
#define VPTO_KIND_UNKNOWN 0
#define VPTO_KIND_BAT 10
#define VPTO_KIND_COM 11
#define VPTO_KIND_PIF 12
#define VPTO_KIND_ASSOCIATED 13
#define VPTO_KIND_DATA 14
#define VPTO_KIND_DOS_EXE 15
#define VPTO_KIND_WIN_EXE 16
#define VPTO_KIND_RUN 17
#define VPTO_KIND_APPLET 18
#define VPTO_KIND_GROUP 19
#define VPTO_KIND_QUO 20
#define VPTO_KIND_FRM 21

// The kind of the file at display position `position`, worked out and stored on first use.
WORD VptoFileKind(LPFDBINSTANCE instance, WORD position);
// The picture of a kind: the ON one for a selected row.
const char* VptoKindPicture(WORD kind, BOOL selected);

#define VPTO_FLAG_PICTURE_MAX 5
// The note and attribute pictures of a row, in drawing order; the count.
int VptoFlagPictures(const FdbEntry& entry, BOOL selected, const char** names);
