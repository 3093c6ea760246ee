// The DC holders on the headless screen: what each gives back, and that nested holders give
// back in the reverse order of taking, so the DC ends as it was before any of them.
#include "shared/hold_gdi.h"

#include "platform/user/message_log.h"

namespace {

using HoldGdi = UserTest;

// The object of `probe`'s kind now selected into `dc`, found by selecting `probe` for a moment.
HGDIOBJ Current(HDC dc, HGDIOBJ probe) {
  // SelectObject returns the object it replaces, so selecting the probe reveals the current one,
  // and the second call puts that back. The DC ends unchanged, and the probe stays free for the
  // next call.
  const HGDIOBJ current = SelectObject(dc, probe);
  SelectObject(dc, current);
  return current;
}

TEST_F(HoldGdi, NestedSelectionsAreGivenBackInTheReverseOrder) {
  HoldMemoryDC memory(0);
  ASSERT_NE(memory.Get(), 0);
  const HBITMAP first = CreateBitmap(4, 4, 1, 1, nullptr);
  const HBITMAP second = CreateBitmap(4, 4, 1, 1, nullptr);
  const HBITMAP probe = CreateBitmap(1, 1, 1, 1, nullptr);
  const HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  // Both originals are read before a holder exists, because they are what the DC must show again
  // at the end.
  const HGDIOBJ originalBitmap = Current(memory, probe);
  const HGDIOBJ originalPen = Current(memory, GetStockObject(WHITE_PEN));
  {
    HoldSelection outer(memory, first);
    EXPECT_EQ(outer.Previous(), originalBitmap);
    {
      // Destructors run in reverse order of declaration: the pen goes first, then `inner` puts
      // `first` back, then `outer` puts the original bitmap back. If `outer` went before `inner`,
      // `first` would end up selected in the DC.
      HoldSelection inner(memory, second);
      HoldSelection drawing(memory, pen);  // another kind in between
      EXPECT_EQ(inner.Previous(), first);
      EXPECT_EQ(Current(memory, probe), second);
      EXPECT_FALSE(DeleteObject(second));  // selected: kept
      EXPECT_FALSE(DeleteObject(pen));
    }
    EXPECT_EQ(Current(memory, probe), first);
    EXPECT_EQ(Current(memory, GetStockObject(WHITE_PEN)), originalPen);
    // The same calls were refused inside the block, so their success here shows that the
    // selections have ended while `outer` still holds `first`.
    EXPECT_TRUE(DeleteObject(second));
    EXPECT_TRUE(DeleteObject(pen));
  }
  EXPECT_EQ(Current(memory, probe), originalBitmap);
  EXPECT_TRUE(DeleteObject(first));
  DeleteObject(probe);
}

TEST_F(HoldGdi, ASwitchedSelectionStillRestoresTheFirstAndANullOneNothing) {
  HoldMemoryDC memory(0);
  const HBITMAP first = CreateBitmap(4, 4, 1, 1, nullptr);
  const HBITMAP second = CreateBitmap(4, 4, 1, 1, nullptr);
  const HBITMAP probe = CreateBitmap(1, 1, 1, 1, nullptr);
  const HGDIOBJ original = Current(memory, probe);
  {
    HoldSelection held(memory, first);
    // Switch changes what is selected but not what is remembered. The DC goes from `original` to
    // `first` to `second`, and the end of the block returns it straight to `original`.
    held.Switch(second);
    EXPECT_EQ(Current(memory, probe), second);
    EXPECT_EQ(held.Previous(), original);
    held.Switch(0);  // nothing to select: stays
    EXPECT_EQ(Current(memory, probe), second);
  }
  EXPECT_EQ(Current(memory, probe), original);
  {
    // A holder made with 0 selects nothing and so has nothing to give back. Its Previous stays 0
    // until Switch makes a real selection.
    HoldSelection none(memory, 0);
    EXPECT_EQ(none.Previous(), 0);
    none.Switch(first);  // the first real selection is the one given back
    EXPECT_EQ(none.Previous(), original);
  }
  EXPECT_EQ(Current(memory, probe), original);
  EXPECT_TRUE(DeleteObject(first));
  EXPECT_TRUE(DeleteObject(second));
  DeleteObject(probe);
}

TEST_F(HoldGdi, DCsAreGivenBackOnceAndFreeWhatWasSelectedInThem) {
  HWND window = Overlapped(0, 0, 100, 100, WS_VISIBLE);
  Pump();
  const HBITMAP picture = CreateBitmap(8, 8, 1, 1, nullptr);
  HDC screenKept = 0;
  HDC memoryKept = 0;
  {
    HoldWindowDC screen(window);
    ASSERT_NE(screen.Get(), 0);
    HoldMemoryDC memory(screen);
    ASSERT_NE(memory.Get(), 0);
    // Declared last, the selection ends first, then the memory DC is deleted, then the window DC
    // is released.
    HoldSelection held(memory, picture);
    // The raw handles outlive their holders, so the calls after the block can show that a second
    // release or delete fails.
    screenKept = screen;
    memoryKept = memory;
    EXPECT_EQ(BitBlt(screen, 0, 0, 8, 8, memory, 0, 0, SRCCOPY), TRUE);
  }
  EXPECT_EQ(ReleaseDC(window, screenKept), 0);  // released already
  EXPECT_FALSE(DeleteDC(memoryKept));           // deleted already
  EXPECT_TRUE(DeleteObject(picture));           // no longer selected anywhere
  HDC screenWide = 0;
  {
    HoldWindowDC whole(0);
    screenWide = whole;
    EXPECT_NE(screenWide, 0);
  }
  EXPECT_EQ(ReleaseDC(0, screenWide), 0);
}

TEST_F(HoldGdi, ASavedDCComesBackWithItsSelectionsAndColours) {
  HWND window = Overlapped(0, 0, 100, 100, WS_VISIBLE);
  Pump();
  HoldWindowDC dc(window);
  const HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 255, 0));
  const HGDIOBJ originalPen = Current(dc, GetStockObject(WHITE_PEN));
  const COLORREF originalText = GetTextColor(dc);
  {
    HoldSavedDC saved(dc);
    // Plain calls change the pen and colour, so `saved` alone can undo them. The text colour goes
    // from (1, 2, 3) to (4, 5, 6), back to (1, 2, 3) when `inner` ends, and to the original when
    // `saved` ends.
    SelectObject(dc, pen);
    SetTextColor(dc, RGB(1, 2, 3));
    {
      HoldSavedDC inner(dc);
      SetTextColor(dc, RGB(4, 5, 6));
    }
    EXPECT_EQ(GetTextColor(dc), RGB(1, 2, 3));
    EXPECT_EQ(Current(dc, GetStockObject(WHITE_PEN)), pen);
  }
  EXPECT_EQ(GetTextColor(dc), originalText);
  EXPECT_EQ(Current(dc, GetStockObject(WHITE_PEN)), originalPen);
  EXPECT_TRUE(DeleteObject(pen));
}

TEST_F(HoldGdi, APaintValidatesWhatItWasGiven) {
  HWND window = Overlapped(0, 0, 100, 100, WS_VISIBLE);
  Pump();
  // Static storage lets the handler below write these without capturing them.
  static RECT painted;
  static HDC paintDc;
  Reactions()[window] = [](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
    if (m != WM_PAINT) return false;
    HoldPaint paint(h);
    painted = paint.Paint().rcPaint;
    paintDc = paint;
    *r = 0;
    // `paint` is destroyed on the way out, so the painting has ended before UpdateWindow returns
    // to the test.
    return true;
  };
  RECT part{10, 10, 30, 20};
  // BeginPaint reports the bounds of all pending update areas, so `painted` can equal `part` only
  // if nothing older is still waiting.
  InvalidateRect(window, &part, FALSE);
  // UpdateWindow sends WM_PAINT directly, so both statics are filled when it returns.
  UpdateWindow(window);
  EXPECT_TRUE(EqualRect(&painted, &part));
  EXPECT_NE(paintDc, 0);
  RECT update;
  EXPECT_FALSE(GetUpdateRect(window, &update, FALSE));
  EXPECT_EQ(ReleaseDC(window, paintDc), 0);  // the paint DC went with EndPaint
}

}  // namespace
