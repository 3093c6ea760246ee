// The run-time trace: BRIGHTFELL_TRACE=msg,paint,dos,dde (any of them, or `all`) writes one
// line per message sent or dispatched, per paint, per DOS path service and per DDE message,
// to BRIGHTFELL_TRACE_FILE (appended) or else standard error. The kinds are read once, as
// the library loads; when tracing is off each call site costs one test of a global word.
#pragma once

#include <cstdint>

#include "win_types.h"

enum TraceKind : uint32_t {
  TRACE_MSG = 1u << 0,
  TRACE_PAINT = 1u << 1,
  TRACE_DOS = 1u << 2,
  TRACE_DDE = 1u << 3,
};

extern uint32_t gTraceKinds;

inline bool TraceOn(uint32_t kind) { return __builtin_expect((gTraceKinds & kind) != 0, 0); }

// The kinds named by a BRIGHTFELL_TRACE value ("msg,dos", "all"); unknown names are left out.
uint32_t TraceParseKinds(const char* value);
// Starts tracing `kinds` to `path` (nullptr or "": standard error); 0 stops it.
void TraceStart(uint32_t kinds, const char* path);

// "msg send|dispatch|post hwnd=0x.. NAME wParam=0x.. lParam=0x..": the DDE range goes to
// the dde kind ("dde ..."), every other message to msg.
void TraceMessage(const char* how, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The message's name ("WM_PAINT"), or its number ("0x0401") for one without a name here;
// the text lives until the next call from the same thread.
const char* TraceMessageName(UINT message);
// "paint hwnd=0x.. rect=(l,t)-(r,b)".
void TracePaint(HWND hwnd, const RECT& update);
// "dos NAME path=\"...\" result=N"; returns `result`, so that a service can end with
// `return TraceDos(...)` when the dos kind is on.
WORD TraceDos(const char* service, const char* path, WORD result);

// A DOS service's result, traced when the dos kind is on.
inline WORD TraceDosResult(const char* service, const char* path, WORD result) {
  return TraceOn(TRACE_DOS) ? TraceDos(service, path, result) : result;
}
