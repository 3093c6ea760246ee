// Ondraset's DDE conversation with the Program Manager: one client window, one server found
// by its class "PROGMAN", commands sent one at a time, each waiting for its answer.
#pragma once

#include "windows.h"

// What became of one command.
enum class OndrasetCommandResult {
  Accepted,    // the server answered with the positive-acknowledgement bit
  Refused,     // the server answered without it, or ended the conversation
  Unanswered,  // no answer came (no server, or it went away)
  NoMemory,    // the command's memory could not be had: the command was skipped
};

struct OndrasetConversation {
  HWND client = 0;          // invisible, no size, no parent
  HWND server = 0;          // 0 while there is none
  bool initiating = false;  // set only while the initiate message is being sent
  WORD lastAckStatus = 0;   // the status word of the last command's acknowledgement
  bool answered = false;    // the awaited answer came
};

// The one conversation of the program (the client window procedure reaches it).
OndrasetConversation& OndrasetDde();

// Registers "ddeClass" and makes the client window; false when either fails.
bool OndrasetDdeOpen(HINSTANCE instance);
// Finds the Program Manager, starting it once with WinExec when nobody answers; true when a
// server answered.
bool OndrasetDdeConnect();
// Sends one command and waits for the server's answer. A wait that lasts shows the wait
// cursor and `waitingFor`, a line saying what is awaited, until the answer comes or the
// wait is given up.
OndrasetCommandResult OndrasetDdeExecute(const char* command, const char* waitingFor);
// Ends the conversation (when there is one) and destroys the client window.
void OndrasetDdeClose(HINSTANCE instance);

EXPORT LRESULT CALLBACK DDEWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
