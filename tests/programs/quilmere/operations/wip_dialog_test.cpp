// The work-in-progress dialog as a user meets it: opened over a test frame, its tiles and
// percentage read back from the screen's pixels as the work advances, Stop pressed through
// the input queue, covered and uncovered, and the picture chosen from the program's folder
// of progress pictures for the screen's depth.
#include "operations/wip_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "filesystem/file_layer.h"
#include "services/fpo_program.h"
#include "services/res_cursor.h"
#include "gdi/gdi_screen.h"
#include "operations/wip_state.h"
#include "services/er_report.h"
#include "support/modal_steps.h"
#include "support/temp_machine.h"
#include "user/user_input.h"
#include "win_dialog.h"
#include "win_gdi.h"
#include "win_icon.h"
#include "win_kernel.h"
#include "win_module.h"
#include "win_user.h"

namespace {

constexpr int kCaption = 20;
constexpr int kFrameX = 0;
constexpr int kFrameY = 0;
constexpr int kDialogX = kFrameX + 182;
constexpr int kDialogY = kFrameY + kCaption + 92;
constexpr char kTitle[] = "Copying Files";

const DosDisplaySettings kDeepScreen{640, 480, 1, 24, true, 1};
const DosDisplaySettings kVgaScreen{640, 480, 4, 1, true, 1};
const DosDisplaySettings k256Screen{640, 480, 1, 8, true, 1};

// The pictures the tests put in the folders: each tile of one colour of its own, and
// anything beyond the top-left 250 x 175 magenta. The VGA one uses the 16 pure colours.
COLORREF DeepColour(int x, int y) {
  if (x >= WIP_PICTURE_WIDTH || y >= WIP_PICTURE_HEIGHT) return RGB(255, 0, 255);
  const int tile = (y / WIP_TILE_HEIGHT) * WIP_TILE_COLUMNS + x / WIP_TILE_WIDTH;
  return RGB(40 + 4 * tile, 250 - 4 * tile, 90);
}
const COLORREF kVga[] = {RGB(128, 0, 0), RGB(0, 128, 0), RGB(128, 128, 0), RGB(128, 0, 128), RGB(0, 128, 128),
                         RGB(255, 0, 0), RGB(0, 255, 0), RGB(255, 255, 0), RGB(255, 0, 255), RGB(0, 255, 255)};
constexpr int kVgaCount = 10;
int VgaIndex(int x, int y) { return ((y / WIP_TILE_HEIGHT) * WIP_TILE_COLUMNS + x / WIP_TILE_WIDTH) % kVgaCount; }
COLORREF VgaColour(int x, int y) { return kVga[VgaIndex(x, y)]; }

void Put(std::vector<BYTE>& b, size_t at, DWORD value, int bytes) {
  for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<BYTE>(value >> (8 * i));
}

// A bottom-up 24-bit BMP file of `colour`.
void WriteBmp(const std::string& hostPath, int width, int height, const std::function<COLORREF(int, int)>& colour) {
  const int stride = (width * 3 + 3) & ~3;
  std::vector<BYTE> b(54 + static_cast<size_t>(stride) * height, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put(b, 2, static_cast<DWORD>(b.size()), 4);
  Put(b, 10, 54, 4);
  Put(b, 14, 40, 4);
  Put(b, 18, static_cast<DWORD>(width), 4);
  Put(b, 22, static_cast<DWORD>(height), 4);
  Put(b, 26, 1, 2);
  Put(b, 28, 24, 2);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const COLORREF c = colour(x, y);
      BYTE* p = &b[54 + static_cast<size_t>(height - 1 - y) * stride + 3 * x];
      p[0] = GetBValue(c);
      p[1] = GetGValue(c);
      p[2] = GetRValue(c);
    }
  std::ofstream out(hostPath, std::ios::binary);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// A bottom-up 8-bit BMP file of the VGA tile colours with its colour table: a picture that
// brings its palette.
void WritePaletteBmp(const std::string& hostPath, int width, int height) {
  const int stride = (width + 3) & ~3;
  const size_t bits = 54 + 4 * kVgaCount;
  std::vector<BYTE> b(bits + static_cast<size_t>(stride) * height, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put(b, 2, static_cast<DWORD>(b.size()), 4);
  Put(b, 10, static_cast<DWORD>(bits), 4);
  Put(b, 14, 40, 4);
  Put(b, 18, static_cast<DWORD>(width), 4);
  Put(b, 22, static_cast<DWORD>(height), 4);
  Put(b, 26, 1, 2);
  Put(b, 28, 8, 2);
  Put(b, 46, kVgaCount, 4);
  for (int i = 0; i < kVgaCount; ++i) {
    b[54 + 4 * i] = GetBValue(kVga[i]);
    b[55 + 4 * i] = GetGValue(kVga[i]);
    b[56 + 4 * i] = GetRValue(kVga[i]);
  }
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      b[bits + static_cast<size_t>(height - 1 - y) * stride + x] = static_cast<BYTE>(VgaIndex(x, y));
  std::ofstream out(hostPath, std::ios::binary);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

COLORREF ScreenPixel(int x, int y) {
  const HDC screen = GetDC(0);
  const COLORREF colour = GetPixel(screen, x, y);
  ReleaseDC(0, screen);
  return colour;
}

// A pixel of one of the program's pictures.
COLORREF ResourcePixel(const char* name, int x, int y) {
  const HBITMAP picture = LoadBitmap(GetModuleHandle(nullptr), name);
  const HDC memory = CreateCompatibleDC(0);
  const HGDIOBJ old = SelectObject(memory, picture);
  const COLORREF colour = GetPixel(memory, x, y);
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(picture);
  return colour;
}

LRESULT CALLBACK PlainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// A point of a tile on the screen, near its top-left corner: the percentage is written over
// the bottom-right tile's lower part until that tile is uncovered.
constexpr int kTileProbe = 4;
POINT TilePoint(int tile) {
  const POINT at = WipTileOrigin(tile);
  return POINT{kDialogX + WIP_PICTURE_X + at.x + kTileProbe, kDialogY + WIP_PICTURE_Y + at.y + kTileProbe};
}

class WipDialogTest : public ::testing::Test {
 protected:
  TempMachine machine;
  HWND frame = 0;

  void SetUp() override {
    UserInputReset();
    // Only the pictures a test puts there: a new machine comes with the build's own.
    std::filesystem::remove_all(machine.DrivePath("QUILMERE/WIP"));
  }

  // Screen, frame and program values; then the module's start-up, which picks the picture.
  void Start(const DosDisplaySettings& screen) {
    GdiScreenOpen(screen);
    WNDCLASS wc{};
    wc.lpfnWndProc = PlainProc;
    wc.hInstance = GetModuleHandle(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "WipTestFrame";
    RegisterClass(&wc);
    frame = CreateWindow("WipTestFrame", "Brightfell", WS_POPUP | WS_VISIBLE, kFrameX, kFrameY, 640, kCaption + 401, 0,
                         0, GetModuleHandle(nullptr), nullptr);
    ASSERT_NE(frame, 0);
    const ErEnvironment environment{GetModuleHandle(nullptr), frame, kCaption, 0, 0, 0, nullptr};
    ErSetEnvironment(&environment);
    Fpo().instance = GetModuleHandle(nullptr);
    lstrcpy(Fpo().programDirectory, "C:\\QUILMERE\\");
    SetFocus(frame);
    PumpMessages();
    RandomSeed(4242);
    ASSERT_TRUE(WipInitialize());
  }

  void TearDown() override {
    WipTerminate();
    ErSetEnvironment(nullptr);
    FpoResetProgram();
    if (frame != 0) DestroyWindow(frame);
    UnregisterClass("WipTestFrame", GetModuleHandle(nullptr));
    LPORESCLIPCURSOR(nullptr);
    PumpMessages();
  }

  // Host path of the program's picture folder (made when missing).
  std::string Folder(const char* name) {
    const std::string wip = machine.DrivePath("QUILMERE/WIP");
    std::filesystem::create_directories(wip + "/" + name);
    return wip + "/" + name;
  }

  static HWND Dialog() { return WipShownState().dialog; }
  static HWND Button() { return WipShownState().button; }

  // The tiles of the first `count` slots show the picture (`expected` at picture
  // coordinates), every other tile the dialog's empty frame.
  void ExpectUncovered(int count, const std::function<COLORREF(int, int)>& expected) {
    const BYTE* order = WipRunState().order;
    for (int slot = 0; slot < WIP_TILE_COUNT; ++slot) {
      const int tile = order[slot];
      const POINT on = TilePoint(tile);
      const POINT in{on.x - kDialogX - WIP_PICTURE_X, on.y - kDialogY - WIP_PICTURE_Y};
      const COLORREF want =
          slot < count ? expected(in.x, in.y) : ResourcePixel("WIPDB", on.x - kDialogX, on.y - kDialogY);
      EXPECT_EQ(ScreenPixel(on.x, on.y), want)
          << "slot " << slot << " tile " << tile << (slot < count ? " shown" : " hidden");
    }
  }

  static std::vector<COLORREF> PercentBox() {
    std::vector<COLORREF> pixels;
    for (int y = WIP_PERCENT_TOP; y < WIP_PERCENT_BOTTOM; ++y)
      for (int x = WIP_PERCENT_LEFT; x < WIP_PERCENT_RIGHT; ++x)
        pixels.push_back(ScreenPixel(kDialogX + x, kDialogY + y));
    return pixels;
  }
  static int CountOf(const std::vector<COLORREF>& pixels, COLORREF colour) {
    int n = 0;
    for (COLORREF c : pixels) n += c == colour;
    return n;
  }
};

COLORREF DefaultPicture(int x, int y) { return ResourcePixel("WIPDEFAULTPICTURE", x, y); }

TEST_F(WipDialogTest, OpensOverTheFrameAndUncoversTheTopLeftOfThePictureAsWorkAdvances) {
  WriteBmp(Folder("BMP256") + "/WIDE.BMP", 320, 200, DeepColour);
  Start(kDeepScreen);
  UserInputMouseMove(30, 40);
  PumpMessages();
  ASSERT_EQ(LPOWIPNEW(100, kTitle), 0);

  RECT rect;
  GetWindowRect(Dialog(), &rect);
  EXPECT_EQ(rect.left, kDialogX);
  EXPECT_EQ(rect.top, kDialogY);
  EXPECT_EQ(rect.right - rect.left, 285);
  EXPECT_EQ(rect.bottom - rect.top, 267);
  RECT button;
  GetWindowRect(Button(), &button);
  EXPECT_EQ(button.left, kDialogX + 101);
  EXPECT_EQ(button.top, kDialogY + 216);
  EXPECT_EQ(button.right - button.left, 78);
  EXPECT_EQ(button.bottom - button.top, 33);
  EXPECT_EQ(GetFocus(), Button());
  // The cursor cannot leave the button.
  UserInputMouseMove(5, 5);
  POINT cursor;
  GetCursorPos(&cursor);
  EXPECT_TRUE(PtInRect(&button, cursor)) << cursor.x << "," << cursor.y;
  // Nothing is uncovered yet; the Stop button and the title are drawn.
  ExpectUncovered(0, DeepColour);
  EXPECT_EQ(ScreenPixel(button.left + 39, button.top + 16), ResourcePixel("EEBUTSTOPON", 39, 16));

  const struct {
    DWORD done;
    int tiles;
  } steps[] = {{1, 0}, {2, 1}, {3, 1}, {50, 25}, {97, 48}, {99, 49}};
  for (const auto& s : steps) {
    SCOPED_TRACE(testing::Message() << s.done << "%");
    EXPECT_EQ(LPOWIPUPDATE(s.done), 0);
    ExpectUncovered(s.tiles, DeepColour);
    // The percentage: white over its black copy in the cleared box.
    const std::vector<COLORREF> box = PercentBox();
    EXPECT_GT(CountOf(box, RGB(255, 255, 255)), 4);
    EXPECT_GT(CountOf(box, RGB(0, 0, 0)), 0);
    EXPECT_GT(CountOf(box, ResourcePixel("WIPDB", WIP_PERCENT_LEFT + 1, WIP_PERCENT_BOTTOM - 1)), 100);
  }

  // At 100 % the picture is whole, the bottom-right tile over the percentage, and it
  // stays for a second; a repaint then writes no percentage over it either.
  const DWORD before = GetTickCount();
  EXPECT_EQ(LPOWIPUPDATE(100), 0);
  EXPECT_GE(GetTickCount() - before, 1000u);
  ExpectUncovered(WIP_TILE_COUNT, DeepColour);
  const std::vector<COLORREF> whole = PercentBox();
  EXPECT_EQ(whole.front(), DeepColour(WIP_PERCENT_LEFT - WIP_PICTURE_X, WIP_PERCENT_TOP - WIP_PICTURE_Y));
  EXPECT_EQ(CountOf(whole, RGB(255, 255, 255)), 0);
  InvalidateRect(Dialog(), nullptr, FALSE);
  UpdateWindow(Dialog());
  ExpectUncovered(WIP_TILE_COUNT, DeepColour);
  EXPECT_EQ(PercentBox(), whole);

  EXPECT_EQ(LPOWIPFREE(), 0);
  EXPECT_FALSE(IsWindow(rect.left ? Dialog() : 0));
  EXPECT_EQ(FindWindow(WC_DIALOG, nullptr), 0);
  EXPECT_EQ(LPORESGETCLIPCURSOR(nullptr), 0);
  GetCursorPos(&cursor);
  EXPECT_EQ(cursor.x, 30);
  EXPECT_EQ(cursor.y, 40);
  EXPECT_EQ(GetFocus(), frame);
  WNDCLASS info;
  EXPECT_EQ(GetClassInfo(GetModuleHandle(nullptr), WIP_BUTTON_CLASS, &info), 0) << "the button's class is gone";
}

TEST_F(WipDialogTest, ThePictureComesFromTheFolderForTheScreensDepthOrIsTheDefaultOne) {
  enum Kind { NONE, VGA_24BIT, VGA_8BIT };
  struct Case {
    const char* name;
    const DosDisplaySettings* screen;
    const char* folder;  // where the test's picture lies
    Kind kind;
    int width, height;
    bool fromFile;
  };
  const Case cases[] = {
      {"no folder, 16 colours", &kVgaScreen, nullptr, NONE, 0, 0, false},
      {"256-colour pictures only, 16 colours", &kVgaScreen, "BMP256", VGA_24BIT, 320, 200, false},
      {"16-colour picture", &kVgaScreen, "BMP16", VGA_24BIT, 250, 175, true},
      {"16-colour pictures only, 256 colours", &k256Screen, "BMP16", VGA_24BIT, 250, 175, false},
      {"256-colour picture with its palette", &k256Screen, "BMP256", VGA_8BIT, 260, 180, true},
      {"too small", &kDeepScreen, "BMP256", VGA_24BIT, 200, 150, false},
      {"a pixel too narrow", &kDeepScreen, "BMP256", VGA_24BIT, 249, 175, false},
      {"a pixel too low", &kDeepScreen, "BMP256", VGA_8BIT, 250, 174, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(machine.DrivePath("QUILMERE/WIP"));
    if (c.kind == VGA_24BIT) WriteBmp(Folder(c.folder) + "/PIC.BMP", c.width, c.height, VgaColour);
    if (c.kind == VGA_8BIT) WritePaletteBmp(Folder(c.folder) + "/PIC.BMP", c.width, c.height);
    Start(*c.screen);
    EXPECT_EQ(WipRunState().pictureFile[0] != '\0', c.fromFile);
    EXPECT_EQ(WipRunState().palette != 0, c.fromFile && c.kind == VGA_8BIT) << "a palette comes only with its picture";
    ASSERT_EQ(LPOWIPNEW(100, kTitle), 0);
    EXPECT_EQ(LPOWIPUPDATE(98), 0);
    const std::function<COLORREF(int, int)> expected =
        c.fromFile ? std::function<COLORREF(int, int)>(VgaColour) : DefaultPicture;
    ExpectUncovered(49, expected);
    LPOWIPFREE();
    TearDown();
  }
}

TEST_F(WipDialogTest, APressOnStopMakesTheNextUpdateAnswerStop) {
  Start(kDeepScreen);
  ASSERT_EQ(LPOWIPNEW(1000, kTitle), 0);
  RECT button;
  GetWindowRect(Button(), &button);
  const POINT middle{button.left + 39, button.top + 16};
  EXPECT_EQ(LPOWIPUPDATE(10), 0);

  // Keys are not Stop.
  for (UINT key : {VK_RETURN, VK_ESCAPE, VK_SPACE}) {
    UserInputKey(key, true);
    UserInputKey(key, false);
  }
  EXPECT_EQ(LPOWIPUPDATE(11), 0);

  // A press still held: Stop, the button shown pressed; the release that follows later
  // is no second Stop.
  UserInputMouseMove(middle.x, middle.y);
  UserInputMouseButton(UserMouseButton::Left, true);
  EXPECT_NE(LPOWIPUPDATE(20), 0);
  EXPECT_EQ(ScreenPixel(middle.x, middle.y), ResourcePixel("EEBUTSTOPOFF", 39, 16));
  EXPECT_EQ(LPOWIPUPDATE(21), 0);
  UserInputMouseButton(UserMouseButton::Left, false);
  EXPECT_EQ(LPOWIPUPDATE(22), 0);

  // A whole click between two reports: Stop, and the button is up again.
  UserInputMouseButton(UserMouseButton::Left, true);
  UserInputMouseButton(UserMouseButton::Left, false);
  EXPECT_NE(LPOWIPUPDATE(30), 0);
  EXPECT_EQ(LPORESGETCLIPCURSOR(nullptr), 0) << "the release frees the cursor";
  LPOWIPFREE();
}

TEST_F(WipDialogTest, CoveringAndUncoveringRepaintsTitleButtonAndTheTilesOfThePercentage) {
  Start(kDeepScreen);
  ASSERT_EQ(LPOWIPNEW(200, kTitle), 0);
  EXPECT_EQ(LPOWIPUPDATE(100), 0);  // 50 %
  const std::vector<COLORREF> box = PercentBox();
  RECT titleBand{kDialogX + 8, kDialogY + 8, kDialogX + 277, kDialogY + 28};
  auto whiteInTitle = [&] {
    int n = 0;
    for (int y = titleBand.top; y < titleBand.bottom; ++y)
      for (int x = titleBand.left; x < titleBand.right; ++x) n += ScreenPixel(x, y) == RGB(255, 255, 255);
    return n;
  };
  const int titlePixels = whiteInTitle();
  EXPECT_GT(titlePixels, 20);

  const HWND cover = CreateWindow("WipTestFrame", nullptr, WS_POPUP | WS_VISIBLE, kDialogX - 10, kDialogY - 10, 320,
                                  300, 0, 0, GetModuleHandle(nullptr), nullptr);
  PumpMessages();
  EXPECT_EQ(ScreenPixel(TilePoint(WipRunState().order[0]).x, TilePoint(WipRunState().order[0]).y), RGB(255, 255, 255));
  DestroyWindow(cover);
  PumpMessages();
  ExpectUncovered(25, DefaultPicture);
  EXPECT_EQ(whiteInTitle(), titlePixels);
  EXPECT_EQ(PercentBox(), box);
  EXPECT_EQ(ScreenPixel(kDialogX + 101 + 39, kDialogY + 216 + 16), ResourcePixel("EEBUTSTOPON", 39, 16));
  LPOWIPFREE();
}

TEST_F(WipDialogTest, LargeTotalsAreScaledAndEveryDialogOfARunShowsTheSamePictureInTheSameOrder) {
  WriteBmp(Folder("BMP256") + "/ONE.BMP", 250, 175, DeepColour);
  Start(kDeepScreen);
  ASSERT_EQ(LPOWIPNEW(100000099, kTitle), 0);
  EXPECT_EQ(LPOWIPUPDATE(50000000), 0);
  ExpectUncovered(25, DeepColour);
  // Scaled, the last hundred units all look like the total; the work is not finished
  // until the total itself is reported, so Stop is still taken (no finished pause).
  RECT button;
  GetWindowRect(Button(), &button);
  UserInputMouseMove(button.left + 39, button.top + 16);
  UserInputMouseButton(UserMouseButton::Left, true);
  UserInputMouseButton(UserMouseButton::Left, false);
  EXPECT_NE(LPOWIPUPDATE(100000050), 0);
  EXPECT_EQ(LPOWIPUPDATE(100000099), 0);
  ExpectUncovered(WIP_TILE_COUNT, DeepColour);
  LPOWIPFREE();

  // The second dialog starts blank and uncovers the same tiles first.
  ASSERT_EQ(LPOWIPNEW(10, kTitle), 0);
  ExpectUncovered(0, DeepColour);
  EXPECT_EQ(LPOWIPUPDATE(5), 0);
  ExpectUncovered(25, DeepColour);
  // A second opening closes the first: one dialog at a time.
  ASSERT_EQ(LPOWIPNEW(10, kTitle), 0);
  int dialogs = 0;
  for (HWND h = GetWindow(GetDesktopWindow(), GW_CHILD); h != 0; h = GetWindow(h, GW_HWNDNEXT))
    dialogs += IsWindowVisible(h) && GetWindowWord(h, GWW_ID) == 0 && h == Dialog();
  EXPECT_EQ(dialogs, 1);
  LPOWIPFREE();
}

TEST_F(WipDialogTest, ATotalOfNothingAndCallsWithoutADialogAreHarmless) {
  Start(kDeepScreen);
  EXPECT_EQ(LPOWIPUPDATE(5), 0);
  EXPECT_EQ(LPOWIPFREE(), 0);
  ASSERT_EQ(LPOWIPNEW(0, nullptr), 0);
  EXPECT_EQ(LPOWIPUPDATE(0), 0);
  ExpectUncovered(0, DefaultPicture);
  LPOWIPFREE();
}

}  // namespace
