// Frames on the screen: the frame's metrics, the caption in its active and inactive colours
// with the border, the line under it and its boxes, a new title without WM_NCPAINT (and so
// without recursion from WM_NCPAINT), hit testing of the frame parts and icons.
#include "nonclient_fixture.h"

namespace {

using CaptionPaintTest = NonClientTest;

TEST_F(CaptionPaintTest, TheFrameHasA638By400ClientArea) {
  HWND frame = Frame(0, 0, WS_VISIBLE);
  RECT client;
  GetClientRect(frame, &client);
  EXPECT_EQ(client.right, 638);
  EXPECT_EQ(client.bottom, 400);
  POINT origin{0, 0};
  ClientToScreen(frame, &origin);
  EXPECT_EQ(origin.x, 1);
  EXPECT_EQ(origin.y, GetSystemMetrics(SM_CYCAPTION));
}

TEST_F(CaptionPaintTest, ActiveAndInactiveCaptionsInTheirColours) {
  HWND back = Small(0, 0, "Back", WS_VISIBLE);
  HWND front = Small(300, 0, "Front", WS_VISIBLE);
  Pump();
  ASSERT_EQ(GetActiveWindow(), front);
  Screenshot("captions.png");
  struct Case {
    HWND hwnd;
    COLORREF bar;
    COLORREF text;
  };
  for (const Case& c : {Case{front, kNavy, kWhite}, Case{back, kWhite, kBlack}}) {
    SCOPED_TRACE(c.hwnd == front ? "active" : "inactive");
    RECT r;
    GetWindowRect(c.hwnd, &r);
    EXPECT_EQ(Pixel(r.left, r.top), kBlack);             // border corner
    EXPECT_EQ(Pixel(r.left + 100, r.top), kBlack);       // top border line
    EXPECT_EQ(Pixel(r.left + 100, r.top + 19), kBlack);  // the line under the caption
    EXPECT_EQ(Pixel(r.left, r.top + 60), kBlack);        // side border
    EXPECT_EQ(Pixel(r.left + 30, r.top + 2), c.bar);     // bar beside the title
    EXPECT_EQ(Pixel(r.left + 5, r.top + 2), kGrey);      // system-menu box face
    EXPECT_EQ(Pixel(r.left + 18, r.top + 5), kBlack);    // its right edge line
    EXPECT_EQ(Pixel(r.right - 19, r.top + 5), kBlack);   // minimise box's left line
    // The title's pixels in the text colour, centred in the bar.
    const RECT title{r.left + 60, r.top + 1, r.right - 60, r.top + 19};
    EXPECT_GT(CountColor(title, c.text), 20);
  }
  // Activation changes the colours at once.
  SetActiveWindow(back);
  RECT r;
  GetWindowRect(back, &r);
  EXPECT_EQ(Pixel(r.left + 30, r.top + 2), kNavy);
  GetWindowRect(front, &r);
  EXPECT_EQ(Pixel(r.left + 30, r.top + 2), kWhite);
}

TEST_F(CaptionPaintTest, MinimiseButtonHasARaisedFaceAndADownArrow) {
  HWND w = Small(0, 0, "W", WS_VISIBLE);
  Pump();
  RECT r;
  GetWindowRect(w, &r);
  const RECT box{r.right - 19, r.top + 1, r.right - 1, r.top + 19};
  EXPECT_EQ(Pixel(box.left + 1, box.top), kWhite);                      // highlight edge
  EXPECT_EQ(Pixel(box.right - 1, box.bottom - 1), RGB(128, 128, 128));  // shadow edge
  EXPECT_GT(CountColor(box, kBlack), 18 + 10);                          // the left line plus the arrow
}

TEST_F(CaptionPaintTest, SetWindowTextInsideNcPaintRedrawsWithoutRecursion) {
  HWND w = Small(0, 0, "Old", WS_VISIBLE);
  Pump();
  static int ncPaints = 0;
  ncPaints = 0;
  Reactions()[w] = [](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
    if (m == WM_NCPAINT) {
      if (++ncPaints > 3) return true;  // stop a runaway recursion so the test can fail
      SetWindowText(h, "A much longer caption text");
    }
    return false;
  };
  RECT r;
  GetWindowRect(w, &r);
  const RECT title{r.left + 20, r.top + 1, r.right - 20, r.top + 19};
  const int before = CountColor(title, kWhite);
  RedrawWindow(w, nullptr, 0, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(ncPaints, 1);
  EXPECT_GT(CountColor(title, kWhite), before);  // the longer title is on the screen
  // A new title alone repaints the caption without WM_NCPAINT.
  MessageLog().clear();
  SetWindowText(w, "X");
  EXPECT_EQ(CountOf(w, WM_NCPAINT), 0);
  EXPECT_LT(CountColor(title, kWhite), before);
}

TEST_F(CaptionPaintTest, HitTestOfTheFrameParts) {
  HWND w = CreateWindow("LogWnd", "W", WS_OVERLAPPED | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_VISIBLE, 10,
                        10, 200, 120, 0, 0, kTestInstance, nullptr);
  struct Case {
    int x, y;
    LRESULT hit;
  };
  // Window-relative points of a 200 x 120 window at (10, 10).
  const Case cases[] = {
      {5, 5, HTSYSMENU},      {18, 10, HTSYSMENU},    {19, 10, HTCAPTION},   {100, 1, HTCAPTION}, {100, 18, HTCAPTION},
      {195, 10, HTMAXBUTTON}, {170, 10, HTMINBUTTON}, {100, 0, HTBORDER},    {0, 60, HTBORDER},   {199, 60, HTBORDER},
      {100, 20, HTCLIENT},    {100, 119, HTBORDER},   {100, 120, HTNOWHERE}, {-1, 10, HTNOWHERE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(10 + c.x, 10 + c.y)), c.hit);
  }
}

TEST_F(CaptionPaintTest, AnIconIsAllCaptionAndPaintsItsClassIcon) {
  WNDCLASS wc{};
  wc.lpfnWndProc = LoggingProc;
  wc.hInstance = kTestInstance;
  wc.hIcon = LoadIcon(0, IDI_EXCLAMATION);
  wc.lpszClassName = "IconWnd";
  ASSERT_NE(RegisterClass(&wc), 0);
  HWND w = CreateWindow("IconWnd", "Iconic", WS_OVERLAPPED | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE, 10, 10, 300, 200,
                        0, 0, kTestInstance, nullptr);
  Pump();
  ShowWindow(w, SW_MINIMIZE);
  Pump();
  ASSERT_TRUE(IsIconic(w));
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXICON));
  EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(r.left + 3, r.top + 3)), HTCAPTION);
  Screenshot("icon.png");
  // The exclamation sign has black and yellow pixels; the desktop behind it has neither.
  EXPECT_GT(CountColor(r, kBlack), 10);
  EXPECT_GT(CountColor(r, RGB(255, 255, 0)), 10);
  DestroyWindow(w);
  UnregisterClass("IconWnd", kTestInstance);
}

}  // namespace
