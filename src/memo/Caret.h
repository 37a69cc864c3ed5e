#pragma once
// The caret object of a focused memo and the caret the memo draws itself, since Qt has no system
// caret.
#include <QImage>
#include <QRect>
#include <QTimer>

class QPainter;
class QWidget;

// What a window's system caret offers: one caret per window, created hidden; hiding is
// cumulative, showing a visible caret does nothing.
class TCaretWindow {
public:
  virtual ~TCaretWindow() = default;
  virtual void CreateSystemCaret(int Width, int Height) = 0;
  virtual void DestroySystemCaret() = 0;
  virtual void ShowSystemCaret() = 0;
  virtual void HideSystemCaret() = 0;
  virtual void SetSystemCaretPos(int X, int Y) = 0;
};

// Wraps the system caret of one window and counts its hides and shows. The memo keeps its caret
// in a pointer that is empty while it has no focus; the free functions below make calls on that
// pointer safe.
class TCaret {
public:
  TCaret(TCaretWindow* AHandle, int AWidth, int AHeight);
  ~TCaret();
  TCaret(const TCaret&) = delete;
  TCaret& operator=(const TCaret&) = delete;

  void CreateShape(int AWidth, int AHeight, int AHideCount);
  bool IsVisible() const { return FHideCount == 0; }
  void Hide();
  void Show();
  void SetPos(int X, int Y);
  void SetHeight(int AHeight);
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  int HideCount() const { return FHideCount; }

private:
  int FHideCount = 1;
  TCaretWindow* FHandle;
  int FWidth = 0;
  int FHeight = 0;
};

// The caret drawn by its window: a solid bar that blinks at the platform's cursor flash time.
// The window draws it with Draw at the end of each paint and repaints the rectangles Dirty names.
class TDrawnCaret : public TCaretWindow {
public:
  explicit TDrawnCaret(QWidget* AWindow);
  void CreateSystemCaret(int Width, int Height) override;
  void DestroySystemCaret() override;
  void ShowSystemCaret() override;
  void HideSystemCaret() override;
  void SetSystemCaretPos(int X, int Y) override;

  bool Exists() const { return FExists; }
  bool IsShowing() const { return FExists && FHideCount == 0; }
  QRect Rect() const { return FRect; }
  // The area that must be repainted for the caret alone since the last Draw.
  const QRect& Dirty() const { return FDirty; }
  // Draws the caret as the inverse of what the window shows beneath it.
  void Draw(QPainter& Painter, const QImage& Beneath);

private:
  void Invalidate();
  void Blink();
  void RestartBlink();

  QWidget* FWindow;
  QTimer FTimer;
  QRect FRect;
  QRect FDirty;
  bool FExists = false;
  bool FBlinkOn = true;
  int FHideCount = 1;
};
