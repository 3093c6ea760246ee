// The SDL2 display: a host I/O thread owns the SDL window. It presents the screen at a
// steady rate (integer-scaled by machine.ini [Display] Scale) with the software cursor
// composed on its copy of the pixels, and puts the host's mouse and keyboard into the system
// input queue as they come, so that a program busy outside its message loop still shows its
// drawing and loses no input. The window's close button asks the active program to close.
#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <thread>

#include "display/display.h"
#include "dos/dos_machine.h"
#include "gdi/gdi_screen.h"
#include "gdi/icon_object.h"
#include "kernel/exec.h"
#include "user/user_input.h"
#include "win_user.h"

namespace {

constexpr int kFrameMs = 16;  // ~60 presentations a second
constexpr int kMaxScale = 8;
constexpr const char kWindowTitle[] = "Brightfell";

struct SdlState {
  std::thread thread;
  std::atomic<bool> stop{false};
  std::atomic<bool> screenChanged{true};
};

SdlState& State() {
  static auto* state = new SdlState();  // the I/O thread may outlive static destruction
  return *state;
}

// ---- Keys ----------------------------------------------------------------------------------
struct KeyMap {
  SDL_Scancode scancode;
  UINT virtualKey;
  bool extended;
};

constexpr KeyMap kKeys[] = {
    {SDL_SCANCODE_RETURN, VK_RETURN, false},     {SDL_SCANCODE_ESCAPE, VK_ESCAPE, false},
    {SDL_SCANCODE_BACKSPACE, VK_BACK, false},    {SDL_SCANCODE_TAB, VK_TAB, false},
    {SDL_SCANCODE_SPACE, VK_SPACE, false},       {SDL_SCANCODE_MINUS, VK_OEM_MINUS, false},
    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS, false},   {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4, false},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6, false}, {SDL_SCANCODE_BACKSLASH, VK_OEM_5, false},
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1, false},   {SDL_SCANCODE_APOSTROPHE, VK_OEM_7, false},
    {SDL_SCANCODE_GRAVE, VK_OEM_3, false},       {SDL_SCANCODE_COMMA, VK_OEM_COMMA, false},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD, false}, {SDL_SCANCODE_SLASH, VK_OEM_2, false},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL, false},  {SDL_SCANCODE_INSERT, VK_INSERT, true},
    {SDL_SCANCODE_HOME, VK_HOME, true},          {SDL_SCANCODE_PAGEUP, VK_PRIOR, true},
    {SDL_SCANCODE_DELETE, VK_DELETE, true},      {SDL_SCANCODE_END, VK_END, true},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT, true},      {SDL_SCANCODE_RIGHT, VK_RIGHT, true},
    {SDL_SCANCODE_LEFT, VK_LEFT, true},          {SDL_SCANCODE_DOWN, VK_DOWN, true},
    {SDL_SCANCODE_UP, VK_UP, true},              {SDL_SCANCODE_LCTRL, VK_CONTROL, false},
    {SDL_SCANCODE_RCTRL, VK_CONTROL, true},      {SDL_SCANCODE_LSHIFT, VK_SHIFT, false},
    {SDL_SCANCODE_RSHIFT, VK_SHIFT, false},      {SDL_SCANCODE_LALT, VK_MENU, false},
    {SDL_SCANCODE_RALT, VK_MENU, true},          {SDL_SCANCODE_KP_ENTER, VK_RETURN, true},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE, true},   {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY, false},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT, false}, {SDL_SCANCODE_KP_PLUS, VK_ADD, false},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL, false}, {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK, false},
    {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL, false},
};

bool TranslateKey(SDL_Scancode code, UINT& virtualKey, bool& extended) {
  extended = false;
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
    virtualKey = static_cast<UINT>('A' + (code - SDL_SCANCODE_A));
  } else if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
    virtualKey = static_cast<UINT>('1' + (code - SDL_SCANCODE_1));
  } else if (code == SDL_SCANCODE_0) {
    virtualKey = '0';
  } else if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) {
    virtualKey = static_cast<UINT>(VK_F1 + (code - SDL_SCANCODE_F1));
  } else if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9) {
    virtualKey = static_cast<UINT>(VK_NUMPAD0 + 1 + (code - SDL_SCANCODE_KP_1));
  } else if (code == SDL_SCANCODE_KP_0) {
    virtualKey = VK_NUMPAD0;
  } else {
    for (const KeyMap& k : kKeys) {
      if (k.scancode == code) {
        virtualKey = k.virtualKey;
        extended = k.extended;
        return true;
      }
    }
    return false;
  }
  return true;
}

bool TranslateButton(Uint8 button, UserMouseButton& out) {
  switch (button) {
    case SDL_BUTTON_LEFT: out = UserMouseButton::Left; return true;
    case SDL_BUTTON_RIGHT: out = UserMouseButton::Right; return true;
    case SDL_BUTTON_MIDDLE: out = UserMouseButton::Middle; return true;
    default: return false;
  }
}

// The close button: the active window's top level is asked to close, as its system menu's
// Close would; with no window left the session ends. Runs on a thread of its own, since it
// waits for the session lock and the I/O thread must go on presenting.
void AskActiveProgramToClose() {
  std::thread([] {
    SessionRunLocked([] {
      HWND target = GetActiveWindow();
      for (HWND up = target; up != 0; up = GetParent(up))
        if (!(GetWindowLong(up, GWL_STYLE) & WS_CHILD)) target = up;
      if (target == 0) {
        for (HWND w = GetTopWindow(0); w != 0; w = GetWindow(w, GW_HWNDNEXT))
          if (IsWindowVisible(w)) {
            target = w;
            break;
          }
      }
      if (target == 0) {
        SessionRequestEnd(0);
      } else {
        PostMessage(target, WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      return 0;
    });
  }).detach();
}

// ---- Presenting ------------------------------------------------------------------------------
struct Presenter {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  GdiSurface frame;  // the screen's copy with the cursor on it
  int scale = 1;
  UserCursorView lastCursor;
  POINT expectedPointer{-1, -1};  // where the host pointer is, in screen pixels
};

void Present(Presenter& p) {
  const UserCursorView cursor = UserCursorNow();
  const bool cursorMoved = cursor.position.x != p.lastCursor.position.x ||
                           cursor.position.y != p.lastCursor.position.y ||
                           cursor.cursor != p.lastCursor.cursor ||
                           cursor.visible != p.lastCursor.visible;
  if (!State().screenChanged.exchange(false) && !cursorMoved) return;
  p.lastCursor = cursor;
  {
    std::lock_guard<std::mutex> lock(GdiScreenMutex());
    const GdiSurface& screen = GdiScreenSurface();
    if (screen.width != p.frame.width || screen.height != p.frame.height) return;
    std::memcpy(p.frame.bits.data(), screen.bits.data(), screen.bits.size());
  }
  if (cursor.visible && cursor.cursor != 0) {
    if (const GdiIcon* icon = IconObjectGet(cursor.cursor)) {
      const GdiIcon copy = *icon;
      IconCompose(copy, p.frame, cursor.position.x - copy.hotSpot.x,
                  cursor.position.y - copy.hotSpot.y);
    }
  }
  // COLORREF order (0x00BBGGRR) is SDL's ABGR8888 on a little-endian host.
  SDL_UpdateTexture(p.texture, nullptr, p.frame.bits.data(), p.frame.stride);
  SDL_RenderClear(p.renderer);
  SDL_RenderCopy(p.renderer, p.texture, nullptr, nullptr);
  SDL_RenderPresent(p.renderer);
}

// A program moved the pointer (SetCursorPos), or confinement held it back: the host pointer
// follows, so that both agree.
void FollowPointer(Presenter& p) {
  const POINT now = UserCursorNow().position;
  if (now.x == p.expectedPointer.x && now.y == p.expectedPointer.y) return;
  if (!(SDL_GetWindowFlags(p.window) & SDL_WINDOW_MOUSE_FOCUS)) return;
  p.expectedPointer = now;
  SDL_WarpMouseInWindow(p.window, now.x * p.scale + p.scale / 2, now.y * p.scale + p.scale / 2);
}

void HandleEvent(Presenter& p, const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      AskActiveProgramToClose();
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED) State().screenChanged = true;
      break;
    case SDL_MOUSEMOTION: {
      const int x = e.motion.x / p.scale, y = e.motion.y / p.scale;
      UserInputMouseMove(x, y);
      p.expectedPointer = POINT{x, y};
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      UserMouseButton button;
      if (!TranslateButton(e.button.button, button)) break;
      UserInputMouseMove(e.button.x / p.scale, e.button.y / p.scale);
      UserInputMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      UINT virtualKey = 0;
      bool extended = false;
      if (!TranslateKey(e.key.keysym.scancode, virtualKey, extended)) break;
      UserInputKey(virtualKey, e.type == SDL_KEYDOWN, 0, extended);
      break;
    }
    default:
      break;
  }
}

bool OpenWindow(Presenter& p, std::string& error) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return false;
  }
  const GdiScreenInfo& screen = GdiScreenGetInfo();
  p.scale = std::clamp(DosMachineGet().display.scale, 1, kMaxScale);
  p.window = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              screen.width * p.scale, screen.height * p.scale, 0);
  if (p.window != nullptr) p.renderer = SDL_CreateRenderer(p.window, -1, 0);
  if (p.renderer == nullptr && p.window != nullptr)
    p.renderer = SDL_CreateRenderer(p.window, -1, SDL_RENDERER_SOFTWARE);
  if (p.renderer != nullptr) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_RenderSetLogicalSize(p.renderer, screen.width, screen.height);
    SDL_RenderSetIntegerScale(p.renderer, SDL_TRUE);
    p.texture = SDL_CreateTexture(p.renderer, SDL_PIXELFORMAT_ABGR8888,
                                  SDL_TEXTUREACCESS_STREAMING, screen.width, screen.height);
  }
  if (p.texture == nullptr || !GdiSurfaceInit(p.frame, GdiFormat::Rgb32, screen.width, screen.height)) {
    error = SDL_GetError();
    return false;
  }
  SDL_ShowCursor(SDL_DISABLE);  // the platform draws its own
  SDL_StopTextInput();          // characters come from the keys, as TranslateMessage makes them
  return true;
}

void CloseWindow(Presenter& p) {
  if (p.texture) SDL_DestroyTexture(p.texture);
  if (p.renderer) SDL_DestroyRenderer(p.renderer);
  if (p.window) SDL_DestroyWindow(p.window);
  SDL_Quit();
}

void RunIoThread(std::promise<std::string> opened) {
  Presenter p;
  std::string error;
  if (!OpenWindow(p, error)) {
    CloseWindow(p);
    opened.set_value(error.empty() ? "the window cannot be made" : error);
    return;
  }
  opened.set_value("");
  auto nextFrame = std::chrono::steady_clock::now();
  while (!State().stop) {
    const auto now = std::chrono::steady_clock::now();
    const int wait = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(nextFrame - now).count());
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, std::max(wait, 1))) {
      HandleEvent(p, event);
      while (SDL_PollEvent(&event)) HandleEvent(p, event);
    }
    if (std::chrono::steady_clock::now() >= nextFrame) {
      FollowPointer(p);
      Present(p);
      nextFrame += std::chrono::milliseconds(kFrameMs);
      if (nextFrame < std::chrono::steady_clock::now()) nextFrame = std::chrono::steady_clock::now();
    }
  }
  CloseWindow(p);
}

bool SdlOpen(std::string& error) {
  SdlState& state = State();
  if (state.thread.joinable()) return true;
  state.stop = false;
  GdiScreenSetChangedHook([](const RECT&) { State().screenChanged = true; });
  std::promise<std::string> opened;
  std::future<std::string> result = opened.get_future();
  state.thread = std::thread(RunIoThread, std::move(opened));
  error = result.get();
  if (!error.empty()) {
    state.thread.join();
    GdiScreenSetChangedHook(nullptr);
    return false;
  }
  return true;
}

void SdlClose() {
  SdlState& state = State();
  if (!state.thread.joinable()) return;
  state.stop = true;
  state.thread.join();
  GdiScreenSetChangedHook(nullptr);
}

}  // namespace

const DisplayBackend kDisplaySdl = {"sdl", SdlOpen, SdlClose};
