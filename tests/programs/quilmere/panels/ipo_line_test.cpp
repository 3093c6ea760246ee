// The information panel's line: its figures and texts for the drive and the selection, the
// size button that stands for the total of a selection with folders, the free space worked
// out again on IPOM_REFRESH and after a file operation, and clicks refused while the
// command pad is out.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fbpo_fixture.h"
#include "services/str_format.h"
#include "panels/ipo_internal.h"

namespace {

// 2,048,000 bytes less the clusters of A.TXT (2), B.TXT (5) and SUB\C.TXT (1).
constexpr char kDrive[] = "Drive C: has 2,043.91 kbytes available";

LPFDBINSTANCE OpenDir(const std::vector<std::pair<const char*, WORD>>& picks) {
  WORD code = 0;
  LPFDBINSTANCE instance = LPOFDBCREATEINSTANCE("C:\\DIR", "*.*", &code);
  EXPECT_NE(instance, nullptr);
  for (const auto& [name, directories] : picks) LPOFDBSELECTBYNAME(instance, name, directories, 1);
  return instance;
}

TEST(IpoLine, KilobytesAgreeWithTheStringServiceAndGoOnPastFourGigabytes) {
  const DWORD boundaries[] = {0, 1, 9, 10, 999, 1000, 1001, 999990, 999995, 999999, 1000000, 1234567, 4294967295u};
  for (DWORD bytes : boundaries) {
    char expected[STR_KB_TEXT_SIZE];
    LPOSTRCREATEKBSTRING(bytes, expected);
    char text[IPO_KB_TEXT_SIZE];
    IpoFormatKilobytes(bytes, text);
    EXPECT_STREQ(text, expected) << bytes;
  }
  const std::pair<uint64_t, const char*> wide[] = {
      {5000000000ull, "5000,000.00"},
      {4294967296ull, "4294,967.30"},
      {18446744073709551615ull, "18446744073709,551.62"},
  };
  for (const auto& [bytes, expected] : wide) {
    char text[IPO_KB_TEXT_SIZE];
    IpoFormatKilobytes(bytes, text);
    EXPECT_STREQ(text, expected) << bytes;
  }
}

TEST(IpoLine, TheLineSaysWhatIsSelectedInTheRightNumber) {
  struct Case {
    std::vector<std::pair<const char*, WORD>> picks;
    WORD count;
    bool freeEntry;
    std::string selection;
  };
  const Case cases[] = {
      {{{"A.TXT", 0}}, 1, false, " and there is 1 item selected totalling 1.00 kbytes"},
      {{{"*.TXT", 0}}, 2, false, " and there are 2 items selected totalling 3.50 kbytes"},
      {{{"SUB", 1}, {"A.TXT", 0}}, 2, false, " and there are 2 items selected totalling [size] kbytes"},
      {{}, 0, true, " and there are 0 items selected totalling 0.00 kbytes"},
  };
  for (const Case& c : cases) {
    FbpoFixture fs;
    EXPECT_EQ(fs.Line(), "");  // nothing until the pad has spoken
    LPFDBINSTANCE instance = OpenDir(c.picks);
    LPFDBINSTANCE told = c.freeEntry ? reinterpret_cast<LPFDBINSTANCE>(uintptr_t{IPO_FREE_ENTRY_VALUE}) : instance;
    IpoSetSummary('C', told, c.count);
    SendMessage(fs.info, IPOM_SHOWSELECTION, 0, 0);
    EXPECT_EQ(fs.Line(), kDrive + c.selection);
    ASSERT_EQ(IpoPieceCount(), 7);
    for (WORD i = 0; i < 7; ++i) EXPECT_EQ(Ipo().pieces[i].bold, i == 1 || i == 3 || i == 5) << i;
    EXPECT_EQ(IpoGetSummary().foldersSelected, c.selection.find("[size]") != std::string::npos);
    // The bundle rolling out brings the line back to the drive alone.
    SendMessage(fs.info, IPOM_PADROLLEDOUT, 0, 0);
    EXPECT_EQ(fs.Line(), kDrive);
    EXPECT_EQ(IpoPieceCount(), 3);
    EXPECT_EQ(IpoGetSummary().instance, nullptr);
    LPOFDBDELETEINSTANCE(instance);
  }
}

TEST(IpoLine, TheSizeButtonGivesWayToTheTotalWithTheFolders) {
  FbpoFixture fs;
  LPFDBINSTANCE instance = OpenDir({{"SUB", 1}, {"A.TXT", 0}});
  IpoSetSummary('C', instance, 2);
  SendMessage(fs.info, IPOM_SHOWSELECTION, 0, 0);
  ASSERT_TRUE(IpoSizeButtonShown());
  const RECT button = IpoSizeButtonRect();
  EXPECT_EQ(button.right - button.left, IPO_SIZE_BUTTON_WIDTH);
  // A press beside the button does nothing.
  SendMessage(fs.info, WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(button.left - 2, 10));
  EXPECT_TRUE(IpoSizeButtonShown());

  SendMessage(fs.info, WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(button.left + 30, 10));
  EXPECT_FALSE(IpoSizeButtonShown());
  EXPECT_EQ(fs.Line(), std::string(kDrive) + " and there are 2 items selected totalling 1.01 kbytes");
  EXPECT_EQ(GetCapture(), 0);
  EXPECT_EQ(LPORESGETCLIPCURSOR(nullptr), 0);
  LPOFDBDELETEINSTANCE(instance);
}

TEST(IpoLine, FreeSpaceIsReadAgainOnRefreshAndAfterAnOperationOnTheDriveShown) {
  FbpoFixture fs;
  IpoSetSummary('C', nullptr, 0);
  SendMessage(fs.info, IPOM_REFRESH, 0, 0);
  EXPECT_EQ(fs.Line(), kDrive);

  fs.Write("NEW.TXT", 5000);  // ten more clusters
  EXPECT_EQ(fs.Line(), kDrive);
  SendMessage(fs.info, IPOM_REFRESH, 0, 0);
  EXPECT_EQ(fs.Line(), "Drive C: has 2,038.79 kbytes available");

  // Change tracking reports drives: only the one shown counts, in either case.
  fs.Write("MORE.TXT", 512);
  IpoDriveChanged('A');
  EXPECT_EQ(fs.Line(), "Drive C: has 2,038.79 kbytes available");
  IpoDriveChanged('c');
  EXPECT_EQ(fs.Line(), "Drive C: has 2,038.28 kbytes available");

  // With a selection shown, both parts are worked out again.
  LPFDBINSTANCE instance = OpenDir({{"B.TXT", 0}});
  IpoSetSummary('C', instance, 1);
  SendMessage(fs.info, IPOM_SHOWSELECTION, 0, 0);
  fs.Write("DIR/B.TXT", 3000);
  LPOFDBDELETEINSTANCE(instance);
  instance = OpenDir({{"B.TXT", 0}});
  IpoSetSummary('C', instance, 1);
  IpoDriveChanged('C');
  EXPECT_EQ(fs.Line(), "Drive C: has 2,037.76 kbytes available and there is 1 item selected totalling 3.00 kbytes");

  // A drive whose free space cannot be read leaves the line as it was.
  IpoSetSummaryDrive('B');
  SendMessage(fs.info, IPOM_REFRESH, 0, 0);
  EXPECT_EQ(fs.Line(), "Drive C: has 2,037.76 kbytes available and there is 1 item selected totalling 3.00 kbytes");
  LPOFDBDELETEINSTANCE(instance);
}

TEST(IpoLine, ClicksWhileTheCommandPadIsOutFlashTheSlider) {
  FbpoFixture fs;
  IpoLinks links{};
  links.bundleState = [] { return gFbpoBundleState; };
  links.slider = [] { return FpoPanelWindows().bundle; };  // the recorder stands in for it
  IpoSetLinks(&links);
  IpoSetSummary('C', nullptr, 0);
  SendMessage(fs.info, IPOM_REFRESH, 0, 0);
  gFbpoBundleState = FBPO_BUNDLE_NORMAL + 1;
  for (UINT click : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_LBUTTONDBLCLK})
    EXPECT_EQ(SendMessage(fs.info, click, 0, 0), 0);
  ASSERT_EQ(gFbpoHeard.size(), 4u);
  for (const FbpoHeard& heard : gFbpoHeard) EXPECT_EQ(heard.message, static_cast<UINT>(FBPOM_REFUSE));
  gFbpoHeard.clear();
  gFbpoBundleState = FBPO_BUNDLE_NORMAL;
  SendMessage(fs.info, WM_LBUTTONDOWN, 0, 0);
  EXPECT_TRUE(gFbpoHeard.empty());
}

// The line is drawn white on the background, centred: white pixels appear in the panel's
// row only once there is something to show, about as far from either end.
TEST(IpoLine, TheLineIsDrawnCentred) {
  FbpoFixture fs;
  auto whiteSpan = [] {
    const HDC screen = GetDC(0);
    int first = -1, last = -1;
    for (int x = 0; x < IPO_WIDTH; ++x)
      for (int y = IPO_TEXT_Y; y < IPO_TEXT_Y + FPO_FONT_HEIGHT; ++y)
        if (GetPixel(screen, IPO_X + x, IPO_Y + y) == RGB(255, 255, 255)) {
          if (first < 0) first = x;
          last = x;
        }
    ReleaseDC(0, screen);
    return std::pair<int, int>{first, last};
  };
  SendMessage(fs.info, WM_PAINT, 0, 0);
  EXPECT_EQ(whiteSpan().first, -1);
  IpoSetSummary('C', nullptr, 0);
  SendMessage(fs.info, IPOM_REFRESH, 0, 0);
  const auto [first, last] = whiteSpan();
  ASSERT_GE(first, 0);
  EXPECT_LE(std::abs(first - (IPO_WIDTH - 1 - last)), 16) << first << " " << last;
}

}  // namespace
