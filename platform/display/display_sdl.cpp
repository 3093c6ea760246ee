// The SDL2 display: a host I/O thread owns the SDL window. It shows the screen integer-scaled
// (machine.ini [Display] Scale, or the largest scale that fits the host screen), letterboxed
// when the window is resized, with the software cursor composed on its copy of the pixels,
// and puts the host's mouse and keyboard into the system input queue as they come, so that a
// program busy outside its message loop still shows its drawing and loses no input.
//
// The window is drawn through SDL's window surface (no renderer, so no GL driver is loaded),
// only where the screen or the cursor changed, at most every kFrameMs; with nothing changing
// the thread sleeps until the host or the session has something for it. F11 switches full
// screen: through the window manager, or on a bare X server (no window manager: a kiosk, a
// virtual server) by moving the window over the whole screen and back. MessageBeep flashes
// the window (SDL rings no bell). The window's close button asks the active program to
// close; its title and icon are those of the active program's main window.
#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <future>
#include <mutex>
#include <thread>

#include "display/display.h"
#include "display/display_sdl_keys.h"
#include "display/display_sdl_x11.h"
#include "display/display_view.h"
#include "dos/dos_machine.h"
#include "gdi/gdi_screen.h"
#include "gdi/icon_object.h"
#include "kernel/exec.h"
#include "kernel/module.h"
#include "kernel/string_ansi.h"
#include "user/user_input.h"
#include "win_icon.h"
#include "win_user.h"

namespace {

constexpr Uint32 kFrameMs = 16;  // at most ~60 presentations a second
constexpr const char kProgramTitle[] = "Brightfell";
// Room left for the host's window frame and caption when the scale is chosen.
constexpr int kHostFrameWidth = 16;
constexpr int kHostFrameHeight = 64;
constexpr int kTitleMax = 128;
constexpr WORD kGroupIconType = 14;  // RT_GROUP_ICON
constexpr int kIconSide = 32;

// The host window's title and icon, made on a task's thread, shown by the I/O thread.
struct Identity {
  HWND window = 0;
  std::string ansiTitle;
  bool changed = false;
  std::string title;           // UTF-8
  std::vector<uint32_t> argb;  // kIconSide x kIconSide, empty: no icon
};

struct SdlState {
  std::thread thread;
  std::atomic<bool> stop{false};
  std::atomic<Uint32> wakeEvent{0};  // 0 until the window is open
  std::atomic<bool> wakePosted{false};
  std::atomic<bool> beep{false};  // MessageBeep: the host window flashes
  std::mutex lock;                // guards dirty and identity
  RECT dirty{0, 0, 0, 0};         // screen area changed since the last presentation
  Identity identity;
};

SdlState& State() {
  static auto* state = new SdlState();  // the I/O thread may outlive static destruction
  return *state;
}

// Wakes the I/O thread from its wait for host events (any thread).
void Wake() {
  SdlState& state = State();
  const Uint32 type = state.wakeEvent;
  if (type == 0 || state.wakePosted.exchange(true)) return;
  SDL_Event event{};
  event.type = type;
  SDL_PushEvent(&event);
}

RECT Union(const RECT& a, const RECT& b) {
  if (a.right <= a.left || a.bottom <= a.top) return b;
  if (b.right <= b.left || b.bottom <= b.top) return a;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

bool Intersect(const RECT& a, const RECT& b) {
  return !Empty(a) && !Empty(b) && a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

void ScreenChanged(const RECT& changed) {
  {
    SdlState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.dirty = Union(state.dirty, changed);
  }
  Wake();
}

// ---- The host window's title and icon ----------------------------------------------------
// The first icon of `instance`'s resources: the program's own picture.
HICON FirstIconOf(HINSTANCE instance) {
  std::lock_guard<std::recursive_mutex> guard(ModuleLock());
  const ModuleRecord* module = ModuleFind(static_cast<HMODULE>(instance));
  if (module == nullptr || module->resources == nullptr) return 0;
  for (uint32_t i = 0; i < module->resources->count; ++i) {
    const ResourceImageEntry& entry = module->resources->entries[i];
    if (entry.typeName != nullptr || entry.typeId != kGroupIconType) continue;
    return entry.name != nullptr ? LoadIcon(instance, entry.name) : LoadIcon(instance, MAKEINTRESOURCE(entry.nameId));
  }
  return 0;
}

// The icon in ARGB: composed over black and over white, a pixel that stays is opaque.
std::vector<uint32_t> IconPixels(HICON icon) {
  const GdiIcon* object = IconObjectGet(icon);
  if (object == nullptr) return {};
  GdiSurface black, white;
  if (!GdiSurfaceInit(black, GdiFormat::Rgb32, kIconSide, kIconSide) ||
      !GdiSurfaceInit(white, GdiFormat::Rgb32, kIconSide, kIconSide))
    return {};
  std::fill(white.bits.begin(), white.bits.end(), 0xFF);
  IconCompose(*object, black, 0, 0);
  IconCompose(*object, white, 0, 0);
  std::vector<uint32_t> argb(kIconSide * kIconSide);
  for (int y = 0; y < kIconSide; ++y)
    for (int x = 0; x < kIconSide; ++x) {
      uint32_t b = 0, w = 0;
      std::memcpy(&b, &black.bits[static_cast<size_t>(y) * black.stride + x * 4], 4);
      std::memcpy(&w, &white.bits[static_cast<size_t>(y) * white.stride + x * 4], 4);
      const uint32_t rgb = ((b & 0xFF) << 16) | (b & 0xFF00) | ((b >> 16) & 0xFF);
      argb[static_cast<size_t>(y) * kIconSide + x] = (b & 0xFFFFFF) == (w & 0xFFFFFF) ? 0xFF000000u | rgb : 0;
    }
  return argb;
}

// A window became active (its task's thread, session lock held): the host window takes the
// title and icon of the program's main window, the one that owns the active one.
void ActiveWindowChanged(HWND active) {
  HWND main = active;
  for (HWND owner = GetWindow(main, GW_OWNER); owner != 0; owner = GetWindow(owner, GW_OWNER)) main = owner;
  char text[kTitleMax] = {};
  GetWindowText(main, text, sizeof text);
  SdlState& state = State();
  {
    std::lock_guard<std::mutex> guard(state.lock);
    if (state.identity.window == main && state.identity.ansiTitle == text) return;
  }
  HICON icon = static_cast<HICON>(GetClassWord(main, GCW_HICON));
  if (icon == 0) icon = FirstIconOf(static_cast<HINSTANCE>(GetWindowWord(main, GWW_HINSTANCE)));
  std::vector<uint32_t> pixels = IconPixels(icon);
  {
    std::lock_guard<std::mutex> guard(state.lock);
    Identity& identity = state.identity;
    identity.window = main;
    identity.ansiTitle = text;
    identity.title = text[0] != '\0' ? AnsiToUtf8(text) + " - " + kProgramTitle : kProgramTitle;
    if (!pixels.empty()) identity.argb = std::move(pixels);
    identity.changed = true;
  }
  Wake();
}

// ---- Closing ------------------------------------------------------------------------------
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

// ---- Presenting ---------------------------------------------------------------------------
struct Presenter {
  SDL_Window* window = nullptr;
  SDL_Surface* surface = nullptr;  // the window's; nullptr after a resize until fetched again
  GdiSurface frame;                // the screen's copy with the cursor on it
  DisplayView view;
  int screenWidth = 0;
  int screenHeight = 0;
  bool wholeWindow = true;  // letterbox and all: after opening, resizing, exposure
  UserCursorView lastCursor;
  RECT lastCursorRect{0, 0, 0, 0};
  POINT expectedPointer{-1, -1};  // where the host pointer is, in screen pixels
  Uint32 lastPresent = 0;
  bool rightAlt = false;  // AltGr on layouts that have it
  bool leftAlt = false;
  bool covering = false;     // full screen made by hand: the window lies over the host screen
  SDL_Rect windowedPlace{};  // where the window was before it covered the screen
};

RECT CursorRect(const UserCursorView& cursor) {
  if (!cursor.visible || cursor.cursor == 0) return RECT{0, 0, 0, 0};
  const GdiIcon* icon = IconObjectGet(cursor.cursor);
  if (icon == nullptr) return RECT{0, 0, 0, 0};
  const int left = cursor.position.x - icon->hotSpot.x, top = cursor.position.y - icon->hotSpot.y;
  return RECT{left, top, left + icon->width, top + icon->height};
}

bool CursorDiffers(const UserCursorView& a, const UserCursorView& b) {
  return a.position.x != b.position.x || a.position.y != b.position.y || a.cursor != b.cursor || a.visible != b.visible;
}

// Pixels of the copy in the window surface's format: COLORREF order (0x00BBGGRR) becomes
// what the surface holds.
struct PixelWriter {
  const SDL_PixelFormat* format;
  bool rgbOrder;  // 0xXXRRGGBB in a 32-bit word
  bool bgrOrder;  // 0xXXBBGGRR
  uint32_t Convert(uint32_t c) const {
    const uint32_t r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    if (rgbOrder) return 0xFF000000u | (r << 16) | (g << 8) | b;
    if (bgrOrder) return 0xFF000000u | (b << 16) | (g << 8) | r;
    return SDL_MapRGB(format, static_cast<Uint8>(r), static_cast<Uint8>(g), static_cast<Uint8>(b));
  }
};

PixelWriter WriterFor(const SDL_Surface* surface) {
  const Uint32 f = surface->format->format;
  return PixelWriter{surface->format, f == SDL_PIXELFORMAT_RGB888 || f == SDL_PIXELFORMAT_ARGB8888,
                     f == SDL_PIXELFORMAT_BGR888 || f == SDL_PIXELFORMAT_ABGR8888};
}

// Copies `area` of the frame into the window surface, each pixel scale x scale.
void Blit(Presenter& p, const RECT& area) {
  SDL_Surface* s = p.surface;
  const PixelWriter writer = WriterFor(s);
  const int bytes = s->format->BytesPerPixel;
  const int scale = p.view.scale;
  const int columns = static_cast<int>(area.right - area.left);
  for (int y = area.top; y < area.bottom; ++y) {
    const int top = p.view.top + y * scale;
    if (top >= s->h) break;
    auto* row = static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(top) * s->pitch;
    const uint8_t* source = p.frame.bits.data() + static_cast<size_t>(y) * p.frame.stride + area.left * 4;
    const int firstX = p.view.left + static_cast<int>(area.left) * scale;
    // A window smaller than the scaled screen (full screen on a small host screen) shows
    // what fits.
    const int width = std::min(columns * scale, s->w - firstX);
    if (width <= 0) continue;
    for (int i = 0; i < columns; ++i) {
      uint32_t c = 0;
      std::memcpy(&c, source + i * 4, 4);
      const uint32_t pixel = writer.Convert(c);
      for (int k = 0; k < scale; ++k) {
        const int x = firstX + i * scale + k;
        if (x >= s->w) break;
        std::memcpy(row + static_cast<size_t>(x) * bytes, &pixel, static_cast<size_t>(bytes));
      }
    }
    for (int k = 1; k < scale && top + k < s->h; ++k)
      std::memcpy(row + static_cast<size_t>(k) * s->pitch + static_cast<size_t>(firstX) * bytes,
                  row + static_cast<size_t>(firstX) * bytes, static_cast<size_t>(width) * bytes);
  }
}

bool FetchSurface(Presenter& p) {
  if (p.surface != nullptr) return true;
  p.surface = SDL_GetWindowSurface(p.window);
  if (p.surface == nullptr) return false;
  p.view = DisplayViewInWindow(p.surface->w, p.surface->h, p.screenWidth, p.screenHeight);
  p.wholeWindow = true;
  return true;
}

// Shows what changed since the last time; false when nothing did.
bool Present(Presenter& p) {
  if (!FetchSurface(p)) return false;
  const RECT screen{0, 0, p.screenWidth, p.screenHeight};
  RECT area{0, 0, 0, 0};
  {
    SdlState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    area = state.dirty;
    state.dirty = RECT{0, 0, 0, 0};
  }
  const UserCursorView cursor = UserCursorNow();
  const RECT cursorRect = CursorRect(cursor);
  if (CursorDiffers(cursor, p.lastCursor)) area = Union(Union(area, p.lastCursorRect), cursorRect);
  if (p.wholeWindow) area = screen;
  // The cursor is composed whole on fresh pixels, or not at all.
  if (Intersect(area, cursorRect)) area = Union(area, cursorRect);
  area = RECT{std::max(area.left, screen.left), std::max(area.top, screen.top), std::min(area.right, screen.right),
              std::min(area.bottom, screen.bottom)};
  if (Empty(area)) return false;
  p.lastCursor = cursor;
  p.lastCursorRect = cursorRect;
  {
    std::lock_guard<std::mutex> lock(GdiScreenMutex());
    const GdiSurface& source = GdiScreenSurface();
    if (source.width != p.frame.width || source.height != p.frame.height) return false;
    for (int y = area.top; y < area.bottom; ++y)
      std::memcpy(p.frame.bits.data() + static_cast<size_t>(y) * p.frame.stride + area.left * 4,
                  source.bits.data() + static_cast<size_t>(y) * source.stride + area.left * 4,
                  static_cast<size_t>(area.right - area.left) * 4);
  }
  if (Intersect(area, cursorRect))
    if (const GdiIcon* icon = IconObjectGet(cursor.cursor)) {
      const GdiIcon copy = *icon;
      IconCompose(copy, p.frame, cursorRect.left, cursorRect.top);
    }
  if (SDL_MUSTLOCK(p.surface)) SDL_LockSurface(p.surface);
  if (p.wholeWindow) SDL_FillRect(p.surface, nullptr, SDL_MapRGB(p.surface->format, 0, 0, 0));
  Blit(p, area);
  if (SDL_MUSTLOCK(p.surface)) SDL_UnlockSurface(p.surface);
  if (p.wholeWindow) {
    SDL_UpdateWindowSurface(p.window);
  } else {
    const int scale = p.view.scale;
    SDL_Rect changed{p.view.left + static_cast<int>(area.left) * scale, p.view.top + static_cast<int>(area.top) * scale,
                     static_cast<int>(area.right - area.left) * scale,
                     static_cast<int>(area.bottom - area.top) * scale};
    const SDL_Rect whole{0, 0, p.surface->w, p.surface->h};
    SDL_Rect shown;
    if (SDL_IntersectRect(&changed, &whole, &shown)) SDL_UpdateWindowSurfaceRects(p.window, &shown, 1);
  }
  p.wholeWindow = false;
  return true;
}

// A program moved the pointer (SetCursorPos), or confinement held it back: the host pointer
// follows, so that both agree.
void FollowPointer(Presenter& p) {
  const POINT now = UserCursorNow().position;
  if (now.x == p.expectedPointer.x && now.y == p.expectedPointer.y) return;
  if (!(SDL_GetWindowFlags(p.window) & SDL_WINDOW_MOUSE_FOCUS)) return;
  p.expectedPointer = now;
  const POINT at = DisplayViewToWindow(p.view, now.x, now.y);
  SDL_WarpMouseInWindow(p.window, at.x, at.y);
}

void ShowIdentity(Presenter& p) {
  Identity identity;
  {
    SdlState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    if (!state.identity.changed) return;
    state.identity.changed = false;
    identity = state.identity;
  }
  SDL_SetWindowTitle(p.window, identity.title.c_str());
  if (identity.argb.empty()) return;
  if (SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(identity.argb.data(), kIconSide, kIconSide, 32,
                                                             kIconSide * 4, SDL_PIXELFORMAT_ARGB8888)) {
    SDL_SetWindowIcon(p.window, icon);
    SDL_FreeSurface(icon);
  }
}

// ---- Full screen --------------------------------------------------------------------------
// Full screen and back. Where the window manager takes no such request, the window (which
// has no frame there) is moved over the whole host screen, and back to where it was.
void SwitchFullScreen(Presenter& p) {
  if (!p.covering && DisplaySdlHostTakesFullScreen(p.window)) {
    const bool full = SDL_GetWindowFlags(p.window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(p.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
  if (p.covering) {
    SDL_SetWindowSize(p.window, p.windowedPlace.w, p.windowedPlace.h);
    SDL_SetWindowPosition(p.window, p.windowedPlace.x, p.windowedPlace.y);
    p.covering = false;
    return;
  }
  SDL_Rect bounds{};
  if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(p.window)), &bounds) != 0) return;
  SDL_GetWindowPosition(p.window, &p.windowedPlace.x, &p.windowedPlace.y);
  SDL_GetWindowSize(p.window, &p.windowedPlace.w, &p.windowedPlace.h);
  SDL_SetWindowPosition(p.window, bounds.x, bounds.y);
  SDL_SetWindowSize(p.window, bounds.w, bounds.h);
  SDL_RaiseWindow(p.window);
  p.covering = true;
}

// ---- Host events --------------------------------------------------------------------------
// The text the host made right after a key went down (it queues both at once), taken.
std::string TakeTextOfKey() {
  SDL_Event next;
  if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1 || next.type != SDL_TEXTINPUT)
    return {};
  SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
  return next.text.text;
}

void HandleKey(Presenter& p, const SDL_KeyboardEvent& key) {
  const bool down = key.type == SDL_KEYDOWN;
  if (key.keysym.scancode == SDL_SCANCODE_RALT) p.rightAlt = down;
  if (key.keysym.scancode == SDL_SCANCODE_LALT) p.leftAlt = down;
  if (key.keysym.sym == SDLK_F11) {
    // The host's key: full screen and back; the programs never see it.
    if (down && !key.repeat) SwitchFullScreen(p);
    return;
  }
  DisplayKey translated;
  const bool known = DisplayTranslateKey(key.keysym.sym, key.keysym.scancode, translated);
  if (!down) {
    if (known) UserInputKey(translated.virtualKey, false, 0, translated.extended);
    return;
  }
  // Modifier keys make no text: what follows them belongs to the next key or to none.
  const UINT vk = translated.virtualKey;
  const bool modifier = vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU || vk == VK_CAPITAL;
  int refused = 0;
  const std::string text = known && modifier ? std::string() : AnsiFromUtf8(TakeTextOfKey(), refused);
  if (!known) {
    // A key the programs have no name for may still make characters.
    if (!text.empty() || refused > 0) UserInputHostText(text, refused);
    return;
  }
  const bool altGr = p.rightAlt && !p.leftAlt && !text.empty();
  UserInputHostKey(translated.virtualKey, 0, translated.extended, altGr, text, refused);
}

void HandleEvent(Presenter& p, const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      AskActiveProgramToClose();
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
        p.surface = nullptr;  // the old one is gone with the old size
        p.wholeWindow = true;
      } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_RESTORED ||
                 e.window.event == SDL_WINDOWEVENT_SHOWN) {
        p.wholeWindow = true;
      }
      break;
    case SDL_MOUSEMOTION: {
      const POINT at = DisplayViewToScreen(p.view, e.motion.x, e.motion.y);
      UserInputMouseMove(at.x, at.y);
      p.expectedPointer = UserCursorNow().position;
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      UserMouseButton button;
      if (!DisplayTranslateButton(e.button.button, button)) break;
      const POINT at = DisplayViewToScreen(p.view, e.button.x, e.button.y);
      UserInputMouseMove(at.x, at.y);
      p.expectedPointer = UserCursorNow().position;
      UserInputMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      HandleKey(p, e.key);
      break;
    case SDL_TEXTINPUT: {
      // Text with no key of its own (an input method, a composed character).
      int refused = 0;
      const std::string text = AnsiFromUtf8(e.text.text, refused);
      if (!text.empty() || refused > 0) UserInputHostText(text, refused);
      break;
    }
    default:
      if (e.type == State().wakeEvent) State().wakePosted = false;
      break;
  }
}

// The scale of the window when it opens: machine.ini's, or the largest that fits the usable
// part of the host screen.
int OpeningScale(int screenWidth, int screenHeight) {
  const int chosen = DosMachineGet().display.scale;
  if (chosen > 0) return std::min(chosen, kDisplayMaxScale);
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  return DisplayFitScale(screenWidth, screenHeight, usable.w, usable.h, kHostFrameWidth, kHostFrameHeight);
}

// `accelerated`: SDL may back the window surface with a renderer's texture (a GL driver and
// its memory); only for hosts whose video driver has no surface of its own.
bool OpenWindowWith(Presenter& p, bool accelerated, std::string& error) {
  // The session handles SIGINT and SIGTERM itself.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, accelerated ? "1" : "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return false;
  }
  const GdiScreenInfo& screen = GdiScreenGetInfo();
  p.screenWidth = screen.width;
  p.screenHeight = screen.height;
  const int scale = OpeningScale(screen.width, screen.height);
  // Opened as a window, then made full screen the way the host allows (see SwitchFullScreen):
  // the window's own size is where F11 goes back to.
  p.window = SDL_CreateWindow(kProgramTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, screen.width * scale,
                              screen.height * scale, SDL_WINDOW_RESIZABLE);
  if (p.window == nullptr || !GdiSurfaceInit(p.frame, GdiFormat::Rgb32, screen.width, screen.height)) {
    error = SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(p.window, screen.width, screen.height);
  if (DosMachineGet().display.fullScreen) SwitchFullScreen(p);
  SDL_ShowCursor(SDL_DISABLE);  // the platform draws its own
  SDL_StartTextInput();         // characters come from the host's layout
  if (!FetchSurface(p)) {
    error = SDL_GetError();
    return false;
  }
  const Uint32 wake = SDL_RegisterEvents(1);
  if (wake == static_cast<Uint32>(-1)) {
    error = SDL_GetError();
    return false;
  }
  State().wakeEvent = wake;
  return true;
}

void CloseWindow(Presenter& p) {
  State().wakeEvent = 0;
  if (p.window) SDL_DestroyWindow(p.window);
  p.window = nullptr;
  p.surface = nullptr;
  SDL_Quit();
}

bool OpenWindow(Presenter& p, std::string& error) {
  if (OpenWindowWith(p, false, error)) return true;
  CloseWindow(p);
  return OpenWindowWith(p, true, error);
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
  bool pending = true;  // something may have changed that is not shown yet
  while (!State().stop) {
    // Presentations are kFrameMs apart at least; between them, and with nothing to show,
    // the thread sleeps in the host's event wait.
    int timeout = -1;
    if (pending) timeout = static_cast<int>(std::max<Sint64>(0, Sint64{p.lastPresent} + kFrameMs - SDL_GetTicks()));
    SDL_Event event;
    if (timeout == 0 ? SDL_PollEvent(&event) : SDL_WaitEventTimeout(&event, timeout)) {
      HandleEvent(p, event);
      while (SDL_PollEvent(&event)) HandleEvent(p, event);
      pending = true;
    }
    if (!pending || SDL_GetTicks() - p.lastPresent < kFrameMs) continue;
    ShowIdentity(p);
    if (State().beep.exchange(false)) SDL_FlashWindow(p.window, SDL_FLASH_BRIEFLY);
    FollowPointer(p);
    if (Present(p)) p.lastPresent = SDL_GetTicks();
    pending = false;
  }
  CloseWindow(p);
}

bool SdlOpen(std::string& error) {
  SdlState& state = State();
  if (state.thread.joinable()) return true;
  state.stop = false;
  std::promise<std::string> opened;
  std::future<std::string> result = opened.get_future();
  state.thread = std::thread(RunIoThread, std::move(opened));
  error = result.get();
  if (!error.empty()) {
    state.thread.join();
    return false;
  }
  GdiScreenSetChangedHook(ScreenChanged);
  UserSetCursorHook(Wake);
  UserSetActivationHook(ActiveWindowChanged);
  UserSetBeepHook([](UINT) {
    State().beep = true;
    Wake();
  });
  Wake();
  return true;
}

void SdlClose() {
  SdlState& state = State();
  if (!state.thread.joinable()) return;
  GdiScreenSetChangedHook(nullptr);
  UserSetCursorHook(nullptr);
  UserSetActivationHook(nullptr);
  UserSetBeepHook(nullptr);
  state.stop = true;
  state.wakePosted = false;
  Wake();
  state.thread.join();
}

}  // namespace

const DisplayBackend kDisplaySdl = {"sdl", SdlOpen, SdlClose};
