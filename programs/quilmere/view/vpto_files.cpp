// File kinds and row flag pictures of the tree view's file list.
#include "view/vpto_files.h"

#include <cstring>

#include "filesystem/file_layer.h"
#include "services/path_text.h"
#include "icons/ae_launch.h"
#include "icons/idb_database.h"
#include "windows.h"

namespace {

// Turns a directory entry into a kind code and into the picture names its row shows. The kind
// comes from the extension, with the program type read for EXE and APP and the associations asked
// for what remains; it is then stored with the entry, so later paints skip that work. Pictures are
// found from the kind and the attribute bits, each in a selected and an unselected form.
constexpr size_t kExtensionSize = 4;

struct KindPictures {
  WORD kind;
  const char* on;
  const char* off;
};
constexpr KindPictures kKindPictures[] = {
    {VPTO_KIND_BAT, "VPOSBATON", "VPOSBATOF"},           {VPTO_KIND_COM, "VPOSCOMON", "VPOSCOMOF"},
    {VPTO_KIND_PIF, "VPOSPIFON", "VPOSPIFOF"},           {VPTO_KIND_ASSOCIATED, "VPOSASSON", "VPOSASSOF"},
    {VPTO_KIND_DATA, "VPOSDATAON", "VPOSDATAOF"},        {VPTO_KIND_DOS_EXE, "VPOSDOSEXEON", "VPOSDOSEXEOF"},
    {VPTO_KIND_WIN_EXE, "VPOSWINEXEON", "VPOSWINEXEOF"}, {VPTO_KIND_RUN, "VPOSRUNON", "VPOSRUNOF"},
    {VPTO_KIND_APPLET, "VPOSAPPLETON", "VPOSAPPLETOF"},  {VPTO_KIND_GROUP, "VPOSGROUPON", "VPOSGROUPOF"},
    {VPTO_KIND_QUO, "VPOSQUOON", "VPOSQUOOF"},           {VPTO_KIND_FRM, "VPOSFRMON", "VPOSFRMOF"},
};

struct FixedKind {
  // Must be upper case, since KindFor raises the extension before it compares.
  const char* extension;
  WORD kind;
};
constexpr FixedKind kFixedKinds[] = {
    {"BAT", VPTO_KIND_BAT},   {"COM", VPTO_KIND_COM}, {"PIF", VPTO_KIND_PIF}, {"RUN", VPTO_KIND_RUN},
    {"GRP", VPTO_KIND_GROUP}, {"QUO", VPTO_KIND_QUO}, {"FRM", VPTO_KIND_FRM},
};

// The program type of an executable, with the previous cursor put back afterwards.
bool IsDosProgram(LPFDBINSTANCE instance, const FdbEntry& entry) {
  PathText<FDB_PATH_SIZE> path;
  // A path that cannot be built counts as not DOS, so an EXE then becomes a Windows program and an
  // APP an applet.
  if (path.SetBelow(instance->path, entry.name) != PATH_OK) return false;
  const HCURSOR previous = GetCursor();
  const bool dos = LPOIDBGETEXETYPE(path) != IDB_EXE_WINDOWS;
  SetCursor(previous);
  return dos;
}

WORD KindFor(LPFDBINSTANCE instance, const FdbEntry& entry) {
  const char* dot = std::strrchr(entry.name, '.');
  // The last dot decides: "A.B.TXT" has extension TXT, while "README" and "README." are data.
  if (dot == nullptr || dot[1] == '\0') return VPTO_KIND_DATA;
  char extension[kExtensionSize] = "";
  // Copies at most three characters into a zeroed array of four, so the text stays terminated;
  // "HTML" is compared as "HTM".
  std::strncpy(extension, dot + 1, kExtensionSize - 1);
  AnsiUpperBuff(extension, static_cast<UINT>(std::strlen(extension)));
  for (const FixedKind& fixed : kFixedKinds)
    if (std::strcmp(extension, fixed.extension) == 0) return fixed.kind;
  if (std::strcmp(extension, "EXE") == 0) return IsDosProgram(instance, entry) ? VPTO_KIND_DOS_EXE : VPTO_KIND_WIN_EXE;
  // An APP that is a DOS program goes on to the association test.
  if (std::strcmp(extension, "APP") == 0 && !IsDosProgram(instance, entry)) return VPTO_KIND_APPLET;
  return LPOAEASSOCIATIONEXISTS(entry.name, nullptr) != 0 ? VPTO_KIND_ASSOCIATED : VPTO_KIND_DATA;
}

}  // namespace

WORD VptoFileKind(LPFDBINSTANCE instance, WORD position) {
  WORD kind = VPTO_KIND_UNKNOWN;
  LPOFDBGETUSERDATA(instance, position, &kind);
  if (kind != VPTO_KIND_UNKNOWN) return kind;
  // `position` is a display row; `order` maps it to the index in `entries`, which sorting need not
  // change.
  kind = KindFor(instance, instance->entries[instance->order[position]]);
  LPOFDBSETUSERDATA(instance, position, kind);
  return kind;
}

const char* VptoKindPicture(WORD kind, BOOL selected) {
  for (const KindPictures& pictures : kKindPictures)
    if (pictures.kind == kind) return selected ? pictures.on : pictures.off;
  // A kind without a table row is shown as data.
  return selected ? "VPOSDATAON" : "VPOSDATAOF";
}

int VptoFlagPictures(const FdbEntry& entry, BOOL selected, const char** names) {
  struct Flag {
    bool applies;
    const char* on;
    const char* off;
  };
  const Flag flags[VPTO_FLAG_PICTURE_MAX] = {
      {entry.noteState != 0, "VPOSFANOTEON", "VPOSFANOTEOF"},
      {(entry.attribute & DOS_ATTR_ARCHIVE) != 0, "VPOSFAARCON", "VPOSFAARCOF"},
      {(entry.attribute & DOS_ATTR_HIDDEN) != 0, "VPOSFAHIDON", "VPOSFAHIDOF"},
      {(entry.attribute & DOS_ATTR_READONLY) != 0, "VPOSFAROON", "VPOSFAROOF"},
      {(entry.attribute & DOS_ATTR_SYSTEM) != 0, "VPOSFASYSON", "VPOSFASYSOF"},
  };
  int count = 0;
  for (const Flag& flag : flags)
    if (flag.applies) names[count++] = selected ? flag.on : flag.off;
  return count;
}
