// Abnormality reports: the report entries, the "Loading problem" box before start-up is
// complete, the exception that abandons an operation after it, and the program state the
// reports keep (context word, exit-session mark, start-up flag).
#include "services/er_report.h"

#include <cstdio>

#include "win_kernel.h"
#include "win_menu.h"
#include "win_user.h"

namespace {

// The sample numbers of the dummy entry.
constexpr ErAbnormality kDummyReport{2989, 4114, 1314, 3564, 291};

struct ReportState {
  WORD contextWord = ER_CONTEXT_NONE;
  WORD exitSessionMark = 1;
  BOOL startupComplete = FALSE;
  BOOL endingByReport = FALSE;
  ErEnvironment environment{};
  ErAbnormality last{};
};

ReportState& State() {
  static ReportState state;
  return state;
}

void Report(const ErAbnormality& report) {
  ReportState& state = State();
  state.last = report;
  // Also on the session's standard error, where a log or a test finds it after the window
  // has gone.
  std::fprintf(stderr, "Quilmere: abnormality report %u/%u/%u (extra %lx)\n", report.unit, report.function,
               report.checkpoint, static_cast<unsigned long>(report.extra));
  if (state.startupComplete) throw report;
  char text[WSPRINTF_LIMIT];
  wsprintf(text, "Loading problem %x %x %x %x %d %d %d %x", ER_INTERFACE_VERSION, ER_INTERFACE_VERSION,
           LOWORD(ER_BUILD_STAMP), HIWORD(ER_BUILD_STAMP), report.unit, report.function, report.checkpoint,
           LOWORD(report.extra));
  const HWND frame = state.environment.frame;
  MessageBox(frame, text, "", MB_SYSTEMMODAL | MB_ICONEXCLAMATION);
  if (frame != 0 && IsWindow(frame)) SendMessage(frame, WM_DESTROY, 0, 0);
}

}  // namespace

void LPOERREPORTFNDATIONABNORMALITY(WORD context, WORD unit, WORD function, WORD checkpoint, DWORD extra) {
  State().exitSessionMark = 0;
  Report(ErAbnormality{context, unit, function, checkpoint, extra});
}

void LPOERREPORTABNORMALITY(WORD context, WORD unit, WORD function, WORD checkpoint, DWORD extra) {
  Report(ErAbnormality{context, unit, function, checkpoint, extra});
}

void LPOERDUMMYENTRY(void) {
  LPOERREPORTFNDATIONABNORMALITY(kDummyReport.context, kDummyReport.unit, kDummyReport.function,
                                 kDummyReport.checkpoint, kDummyReport.extra);
}

void ErReport(WORD unit, WORD function, WORD checkpoint, DWORD extra) {
  LPOERREPORTFNDATIONABNORMALITY(State().contextWord, unit, function, checkpoint, extra);
}

WORD ErGetContextWord(void) { return State().contextWord; }
void ErSetContextWord(WORD context) { State().contextWord = context; }
WORD* ErContextWordAddress(void) { return &State().contextWord; }
WORD ErGetExitSessionMark(void) { return State().exitSessionMark; }
void ErResetState(void) { State() = ReportState{}; }
BOOL ErEndingByReport(void) { return State().endingByReport; }
void ErSetEndingByReport(void) { State().endingByReport = TRUE; }

void ErSetEnvironment(const ErEnvironment* environment) {
  State().environment = environment != nullptr ? *environment : ErEnvironment{};
}
const ErEnvironment* ErGetEnvironment(void) { return &State().environment; }

void ErSetStartupComplete(BOOL complete) { State().startupComplete = complete; }
BOOL ErIsStartupComplete(void) { return State().startupComplete; }

ErAbnormality ErLastReport(void) { return State().last; }
