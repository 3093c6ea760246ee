// The information line: its pieces (drive part, selection part), their widths and the
// line's place, and the kilobyte figures in them.
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "filesystem/fdb_instance.h"
#include "filesystem/file_layer.h"
#include "services/fpo_program.h"
#include "services/str_format.h"
#include "panels/ipo_internal.h"
#include "shared/hold_gdi.h"
#include "view/vpo_panel.h"
#include "win_font.h"
#include "win_gdi.h"
#include "win_user.h"

namespace {

// The texts of the line, in the program's words.
constexpr char kDriveText[] = "Drive %c: has ";
constexpr char kAvailableText[] = " kbytes available";
constexpr char kAndThereText[] = " and there";
constexpr char kIsText[] = " is ";
constexpr char kAreText[] = " are ";
constexpr char kItemText[] = " item";
constexpr char kItemsText[] = " items";
constexpr char kSelectedText[] = " selected";
constexpr char kTotallingText[] = " totalling ";
constexpr char kKbytesText[] = " kbytes";
// After a total that misses folders that could not be read: the figure is a lower bound.
constexpr char kIncompleteMark[] = "+";

// Cuts the text to 39 characters and leaves the width alone, so IpoMeasure has to run before the
// next paint. The index is not checked and must be below IPO_MAX_PIECES.
void SetPiece(WORD index, BOOL bold, LPCSTR text) {
  IpoPiece& piece = Ipo().pieces[index];
  std::snprintf(piece.text, sizeof piece.text, "%s", text);
  piece.bold = bold;
}

void SetKilobytesPiece(WORD index, uint64_t bytes, BOOL incomplete) {
  char figure[IPO_KB_TEXT_SIZE];
  IpoFormatKilobytes(bytes, figure);
  char text[IPO_PIECE_TEXT_SIZE];
  std::snprintf(text, sizeof text, "%s%s", figure, incomplete ? kIncompleteMark : "");
  SetPiece(index, TRUE, text);
}

// Both null and the free-entry value mean that there is no selection to ask about, so neither may
// reach the database calls.
bool HasInstance(LPFDBINSTANCE instance) {
  return instance != nullptr && reinterpret_cast<uintptr_t>(instance) != IPO_FREE_ENTRY_VALUE;
}

char Upper(char letter) { return letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter; }

}  // namespace

void IpoFormatKilobytes(uint64_t bytes, LPSTR output) {
  static_assert(IPO_KB_TEXT_SIZE >= STR_KB64_TEXT_SIZE);
  StrCreateKbString64(bytes, output);
}

BOOL IpoComputeDrivePart(char driveLetter) {
  IpoState& state = Ipo();
  if (driveLetter == 0) return FALSE;
  const char drive = Upper(driveLetter);
  const HCURSOR previous = LPOVPOSETWAITCURSOR(static_cast<BYTE>(drive));
  // Only the call needs this variable; the figure shown comes from FileGetLastFreeBytes below.
  DWORD freeBytes = 0;
  const WORD code = LPOFILEGETFREEDISKSPACE(drive, &freeBytes, nullptr);
  SetCursor(previous);
  // Nothing in the state has been touched yet, so a failed read leaves the old line standing. The
  // cursor is already restored by then.
  if (code != 0) return FALSE;
  state.driveShown = drive;
  char text[IPO_PIECE_TEXT_SIZE];
  std::snprintf(text, sizeof text, kDriveText, drive);
  SetPiece(0, FALSE, text);
  // The full 64-bit figure; the 32-bit answer is clamped for older callers.
  SetKilobytesPiece(1, FileGetLastFreeBytes(), FALSE);
  SetPiece(2, FALSE, kAvailableText);
  // Three pieces hide whatever the selection part left in pieces 3 to 6. This also means a caller
  // that wants the selection part back must compute it again.
  state.pieceCount = IPO_DRIVE_PIECES;
  state.buttonShown = FALSE;
  state.buttonPressed = FALSE;
  state.something = TRUE;
  return TRUE;
}

void IpoComputeSelectionPart(void) {
  IpoState& state = Ipo();
  IpoSummary& summary = state.summary;
  // Drive letters are compared in upper case: with 'C' shown, a summary for 'c' keeps the drive
  // part, while 'd' has it computed again.
  if (summary.drive != 0 && (Upper(summary.drive) != state.driveShown || !state.something))
    IpoComputeDrivePart(summary.drive);
  // Pieces 0 and 1 come from the drive part, so a selection part cannot stand without one.
  if (!state.something) return;

  uint64_t total = 0;
  uint32_t unreadable = 0;
  summary.foldersSelected = FALSE;
  if (HasInstance(summary.instance)) {
    WORD withoutTotals = 0;
    // With folders selected the total stays uncounted and the size button takes its place;
    // IpoComputeFolderTotal does the counting when the button is pressed.
    if (LPOFDBGETNUMBERDIRSSELECTED(summary.instance, &withoutTotals) != 0) {
      summary.foldersSelected = TRUE;
    } else {
      uint64_t entries = 0, notes = 0, notedDirectories = 0;
      total = FdbGetTotalSelected64(summary.instance, &entries, &notes, &notedDirectories, &unreadable);
    }
  }
  // A count of 1 gives "and there is 1 item selected", while 0 and 3 give "and there are 0 items"
  // and "and there are 3 items".
  const bool one = summary.count == 1;
  char text[IPO_PIECE_TEXT_SIZE];
  std::snprintf(text, sizeof text, "%s%s%s", kAvailableText, kAndThereText, one ? kIsText : kAreText);
  // Replaces the drive part's closing piece with a longer one that runs on into the count. At most
  // 32 characters, it fits the piece.
  SetPiece(2, FALSE, text);
  std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(summary.count));
  SetPiece(3, TRUE, text);
  std::snprintf(text, sizeof text, "%s%s%s", one ? kItemText : kItemsText, kSelectedText, kTotallingText);
  SetPiece(4, FALSE, text);
  state.buttonShown = summary.foldersSelected;
  state.buttonPressed = FALSE;
  if (state.buttonShown)
    SetPiece(IPO_SIZE_BUTTON_PIECE, TRUE, "");
  else
    SetKilobytesPiece(IPO_SIZE_BUTTON_PIECE, total, unreadable != 0);
  SetPiece(6, FALSE, kKbytesText);
  state.pieceCount = IPO_MAX_PIECES;
}

// Changes only the text of the size piece. While buttonShown is set the button is still drawn
// there, so the figure appears once the release clears that flag and the line is measured again.
void IpoComputeFolderTotal(void) {
  IpoState& state = Ipo();
  uint64_t total = 0;
  uint32_t unreadable = 0;
  if (HasInstance(state.summary.instance)) {
    const HCURSOR previous = LPOVPOSETWAITCURSOR(static_cast<BYTE>(state.driveShown));
    uint64_t entries = 0, notes = 0, notedDirectories = 0;
    total = FdbGetTotalSelected64(state.summary.instance, &entries, &notes, &notedDirectories, &unreadable);
    SetCursor(previous);
  }
  SetKilobytesPiece(IPO_SIZE_BUTTON_PIECE, total, unreadable != 0);
}

// Has to follow each change of text or of buttonShown, because IpoPaint steps from piece to piece
// by these widths. Pieces adding up to 400 pixels give x = (628 - 400) / 2 = 114, and the paint
// adds the margin of 5.
void IpoMeasure(void) {
  IpoState& state = Ipo();
  int sum = 0;
  {
    HoldWindowDC dc(state.window);
    HoldSelection font(dc, Fpo().normalFont);  // each piece selects its own under it
    for (WORD i = 0; i < state.pieceCount; ++i) {
      IpoPiece& piece = state.pieces[i];
      if (i == IPO_SIZE_BUTTON_PIECE && state.buttonShown) {
        piece.width = IPO_SIZE_BUTTON_WIDTH;
      } else {
        SelectObject(dc, piece.bold ? Fpo().boldFont : Fpo().normalFont);
        piece.width = LOWORD(GetTextExtent(dc, piece.text, static_cast<int>(std::strlen(piece.text))));
      }
      sum += piece.width;
    }
  }
  // A line wider than the area starts at its left edge rather than wrapping off the panel.
  state.x = sum < IPO_LINE_AREA ? (IPO_LINE_AREA - sum) >> 1 : 0;
}

void IpoLineText(LPSTR text, WORD size) {
  if (text == nullptr || size == 0) return;
  text[0] = '\0';
  const IpoState& state = Ipo();
  if (!state.something) return;
  size_t used = 0;
  for (WORD i = 0; i < state.pieceCount && used + 1 < size; ++i) {
    const bool button = i == IPO_SIZE_BUTTON_PIECE && state.buttonShown;
    const int written = std::snprintf(text + used, size - used, "%s", button ? "[size]" : state.pieces[i].text);
    if (written < 0) break;
    // snprintf returns the full length even when it cuts the text, so used can pass size and the
    // loop condition then stops. With size 10, "Drive C: has " is cut to "Drive C: " and used
    // becomes 13.
    used += static_cast<size_t>(written);
  }
}

WORD IpoPieceCount(void) { return Ipo().something ? Ipo().pieceCount : 0; }
BOOL IpoSizeButtonShown(void) { return Ipo().buttonShown; }
