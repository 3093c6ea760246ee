// The run-time trace: the kinds switched on by the environment, and the lines written.
#include "kernel/trace.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "win_user.h"

// Turns traced events into text lines and writes them to one shared sink. The trace functions test
// this mask of kinds before they format anything, then pass the finished line to WriteLine, which
// picks the file or standard error under the sink's lock. TraceStart is what changes the sink and
// the mask, whether called from the load-time reader of the environment or directly. The mask has
// a constant initial value, so no later start-up step resets what that reader stored.
uint32_t gTraceKinds = 0;

namespace {

// A null `file` stands for standard error, which is never stored here. `ownsFile` is thus true
// just while `file` is one that TraceStart opened and has to close.
struct TraceSink {
  std::mutex lock;  // tasks are threads: one line is written whole
  FILE* file = nullptr;
  bool ownsFile = false;
};

// Built on the first call, so static initialisers can start a trace whatever order they run in.
TraceSink& Sink() {
  static TraceSink* sink = new TraceSink();  // lives to process exit: late lines still go out
  return *sink;
}

struct KindName {
  const char* name;
  uint32_t kind;
};
// Each kind has a row of its own and a share in "all", so a new kind has to be added in both
// places.
constexpr KindName kKindNames[] = {
    {"msg", TRACE_MSG},
    {"paint", TRACE_PAINT},
    {"dos", TRACE_DOS},
    {"dde", TRACE_DDE},
    {"all", TRACE_MSG | TRACE_PAINT | TRACE_DOS | TRACE_DDE},
};

struct MessageName {
  UINT message;
  const char* name;
};
// Searched from the top by TraceMessageName; a message without a row still gets traced, by its
// number.
constexpr MessageName kMessageNames[] = {
    {WM_CREATE, "WM_CREATE"},
    {WM_DESTROY, "WM_DESTROY"},
    {WM_MOVE, "WM_MOVE"},
    {WM_SIZE, "WM_SIZE"},
    {WM_ACTIVATE, "WM_ACTIVATE"},
    {WM_SETFOCUS, "WM_SETFOCUS"},
    {WM_KILLFOCUS, "WM_KILLFOCUS"},
    {WM_ENABLE, "WM_ENABLE"},
    {WM_SETREDRAW, "WM_SETREDRAW"},
    {WM_SETTEXT, "WM_SETTEXT"},
    {WM_GETTEXT, "WM_GETTEXT"},
    {WM_GETTEXTLENGTH, "WM_GETTEXTLENGTH"},
    {WM_PAINT, "WM_PAINT"},
    {WM_CLOSE, "WM_CLOSE"},
    {WM_QUERYENDSESSION, "WM_QUERYENDSESSION"},
    {WM_QUIT, "WM_QUIT"},
    {WM_ERASEBKGND, "WM_ERASEBKGND"},
    {WM_SYSCOLORCHANGE, "WM_SYSCOLORCHANGE"},
    {WM_ENDSESSION, "WM_ENDSESSION"},
    {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
    {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"},
    {WM_SETCURSOR, "WM_SETCURSOR"},
    {WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE"},
    {WM_GETMINMAXINFO, "WM_GETMINMAXINFO"},
    {WM_DRAWITEM, "WM_DRAWITEM"},
    {WM_MEASUREITEM, "WM_MEASUREITEM"},
    {WM_SETFONT, "WM_SETFONT"},
    {WM_GETFONT, "WM_GETFONT"},
    {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"},
    {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
    {WM_NCCREATE, "WM_NCCREATE"},
    {WM_NCDESTROY, "WM_NCDESTROY"},
    {WM_NCCALCSIZE, "WM_NCCALCSIZE"},
    {WM_NCHITTEST, "WM_NCHITTEST"},
    {WM_NCPAINT, "WM_NCPAINT"},
    {WM_NCACTIVATE, "WM_NCACTIVATE"},
    {WM_GETDLGCODE, "WM_GETDLGCODE"},
    {WM_NCMOUSEMOVE, "WM_NCMOUSEMOVE"},
    {WM_NCLBUTTONDOWN, "WM_NCLBUTTONDOWN"},
    {WM_NCLBUTTONUP, "WM_NCLBUTTONUP"},
    {WM_KEYDOWN, "WM_KEYDOWN"},
    {WM_KEYUP, "WM_KEYUP"},
    {WM_CHAR, "WM_CHAR"},
    {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"},
    {WM_SYSKEYUP, "WM_SYSKEYUP"},
    {WM_SYSCHAR, "WM_SYSCHAR"},
    {WM_INITDIALOG, "WM_INITDIALOG"},
    {WM_COMMAND, "WM_COMMAND"},
    {WM_SYSCOMMAND, "WM_SYSCOMMAND"},
    {WM_TIMER, "WM_TIMER"},
    {WM_HSCROLL, "WM_HSCROLL"},
    {WM_VSCROLL, "WM_VSCROLL"},
    {WM_INITMENU, "WM_INITMENU"},
    {WM_INITMENUPOPUP, "WM_INITMENUPOPUP"},
    {WM_MENUSELECT, "WM_MENUSELECT"},
    {WM_ENTERIDLE, "WM_ENTERIDLE"},
    {WM_CTLCOLOR, "WM_CTLCOLOR"},
    {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
    {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
    {WM_LBUTTONUP, "WM_LBUTTONUP"},
    {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
    {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"},
    {WM_RBUTTONUP, "WM_RBUTTONUP"},
    {WM_PARENTNOTIFY, "WM_PARENTNOTIFY"},
    {WM_DROPFILES, "WM_DROPFILES"},
    {WM_DDE_INITIATE, "WM_DDE_INITIATE"},
    {WM_DDE_TERMINATE, "WM_DDE_TERMINATE"},
    {WM_DDE_ADVISE, "WM_DDE_ADVISE"},
    {WM_DDE_UNADVISE, "WM_DDE_UNADVISE"},
    {WM_DDE_ACK, "WM_DDE_ACK"},
    {WM_DDE_DATA, "WM_DDE_DATA"},
    {WM_DDE_REQUEST, "WM_DDE_REQUEST"},
    {WM_DDE_POKE, "WM_DDE_POKE"},
    {WM_DDE_EXECUTE, "WM_DDE_EXECUTE"},
};

void WriteLine(const char* line) {
  TraceSink& sink = Sink();
  // Held from the choice of `out` to the flush, so TraceStart cannot close the file between the
  // two.
  std::lock_guard<std::mutex> guard(sink.lock);
  FILE* out = sink.file != nullptr ? sink.file : stderr;
  std::fputs(line, out);
  std::fputc('\n', out);
  // Flushed after each line, so that lines already written survive a program that crashes.
  std::fflush(out);
}

// Read as the library loads, before any program runs.
struct TraceFromEnvironment {
  // With the variable unset or empty the sink stays untouched. A value with no known name passes 0
  // to TraceStart, which then opens no file.
  TraceFromEnvironment() {
    const char* kinds = std::getenv("BRIGHTFELL_TRACE");
    if (kinds != nullptr && *kinds != '\0') TraceStart(TraceParseKinds(kinds), std::getenv("BRIGHTFELL_TRACE_FILE"));
  }
} gTraceFromEnvironment;

}  // namespace

uint32_t TraceParseKinds(const char* value) {
  uint32_t kinds = 0;
  if (value == nullptr) return 0;
  std::string list = value;
  // Takes one name per round. For "msg,dos" the first round reads 0 to 3 and moves to 4, the
  // second finds no comma and reads 4 to 7, then `at` is 8 and the loop ends with TRACE_MSG |
  // TRACE_DOS, which is 5. Names must match exactly: in "msg, dos" the second name is " dos" and
  // adds nothing.
  for (size_t at = 0; at <= list.size();) {
    size_t end = list.find(',', at);
    if (end == std::string::npos) end = list.size();
    const std::string name = list.substr(at, end - at);
    for (const KindName& k : kKindNames)
      if (name == k.name) kinds |= k.kind;
    at = end + 1;
  }
  return kinds;
}

void TraceStart(uint32_t kinds, const char* path) {
  TraceSink& sink = Sink();
  {
    std::lock_guard<std::mutex> guard(sink.lock);
    // The previous file is closed before the new one is opened, also when `kinds` is 0, so
    // stopping the trace releases it.
    if (sink.ownsFile) std::fclose(sink.file);
    sink.file = nullptr;
    sink.ownsFile = false;
    if (kinds != 0 && path != nullptr && *path != '\0') {
      sink.file = std::fopen(path, "a");
      sink.ownsFile = sink.file != nullptr;
      // The kinds are still switched on after a failed open; `file` stays null, so the lines go to
      // standard error.
      if (sink.file == nullptr) std::fprintf(stderr, "brightfell: cannot write the trace to %s\n", path);
    }
  }
  gTraceKinds = kinds;
}

const char* TraceMessageName(UINT message) {
  for (const MessageName& m : kMessageNames)
    if (m.message == message) return m.name;
  // One buffer per thread, so tasks tracing at the same time do not overwrite each other's number.
  // "0x", eight digits and the terminator need 11 of the 16 bytes.
  thread_local char number[16];
  std::snprintf(number, sizeof number, "0x%04X", message);
  return number;
}

void TraceMessage(const char* how, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Picks both the kind to test and the line's prefix, so switching on msg alone leaves DDE
  // messages out.
  const bool dde = message >= WM_DDE_FIRST && message <= WM_DDE_LAST;
  if (!TraceOn(dde ? TRACE_DDE : TRACE_MSG)) return;
  const char* name = TraceMessageName(message);
  char line[160];
  // Only the low 32 bits of lParam are printed, so -1 appears as 0xFFFFFFFF. A line too long for
  // the buffer is cut, not overrun.
  std::snprintf(line, sizeof line, "%s %s hwnd=0x%04X %s wParam=0x%04X lParam=0x%08lX", dde ? "dde" : "msg", how,
                static_cast<unsigned>(hwnd), name, static_cast<unsigned>(wParam),
                static_cast<unsigned long>(static_cast<uint32_t>(lParam)));
  WriteLine(line);
}

void TracePaint(HWND hwnd, const RECT& update) {
  if (!TraceOn(TRACE_PAINT)) return;
  char line[96];
  std::snprintf(line, sizeof line, "paint hwnd=0x%04X rect=(%d,%d)-(%d,%d)", static_cast<unsigned>(hwnd), update.left,
                update.top, update.right, update.bottom);
  WriteLine(line);
}

WORD TraceDos(const char* service, const char* path, WORD result) {
  // `result` comes back unchanged on this path too, so a direct call is right with the kind off.
  if (!TraceOn(TRACE_DOS)) return result;
  char line[400];
  // The path is cut at 300 characters to keep the result in the line: the fixed text takes 20 and
  // a WORD up to 5, which leaves 74 of the buffer's 399 for `service`.
  std::snprintf(line, sizeof line, "dos %s path=\"%.300s\" result=%u", service, path != nullptr ? path : "",
                static_cast<unsigned>(result));
  WriteLine(line);
  return result;
}
