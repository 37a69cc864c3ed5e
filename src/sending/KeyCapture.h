#pragma once
// The trainee's key as the sending window hears it: a straight key on one key of the keyboard or
// paddles on two, or the mouse buttons over the key pad; every press and release timestamped on
// one monotonic clock, auto-repeat ignored, wherever the focus is within the window.
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>

class QInputEvent;
class QKeyEvent;

// A key of the keyboard: Qt's key code and, where the system tells it, its own code (the X
// keysym), which tells a left Ctrl from a right one.
struct TKeyChoice {
  int Key = 0;
  std::uint32_t Native = 0;
  bool operator==(const TKeyChoice& Other) const {
    return Key == Other.Key && Native == Other.Native;
  }
};

// The X keysyms of the keys the paddles sit on by default.
constexpr std::uint32_t NativeSpace = 0x0020;
constexpr std::uint32_t NativeControlLeft = 0xffe3;
constexpr std::uint32_t NativeControlRight = 0xffe4;

// How the trainee keys; the order of the window's choice.
enum class TKeyInput { KeyboardStraight, KeyboardPaddles, MouseStraight, MousePaddles, Sound };

// A monotonic clock in microseconds.
using TSendingClock = std::function<std::int64_t()>;
TSendingClock SteadyClock();

class TKeyCapture : public QObject {
  Q_OBJECT
public:
  // Listens to the keys of Window and to the mouse over Pad.
  TKeyCapture(QWidget* Window, QWidget* Pad, TSendingClock Clock, QObject* Parent = nullptr);
  ~TKeyCapture() override;

  void SetInput(TKeyInput Input);
  TKeyInput Input() const { return FInput; }
  TKeyChoice StraightKey = {Qt::Key_Space, NativeSpace};
  TKeyChoice DotKey = {Qt::Key_Control, NativeControlLeft};
  TKeyChoice DashKey = {Qt::Key_Control, NativeControlRight};
  // Listening at all; off, nothing is taken from the window's keys.
  void SetEnabled(bool Enabled);

  // The next key pressed in the window becomes the key Which (0 straight, 1 dot, 2 dash);
  // Escape keeps the old one.
  void ChooseKey(int Which);
  bool Choosing() const { return FChoosing >= 0; }

  // A straight key went down or up; the paddles' state changed.
  std::function<void(bool Down, std::int64_t TimeUs)> OnStraight;
  std::function<void(bool Dot, bool Dash, std::int64_t TimeUs)> OnPaddles;
  std::function<void(int Which, const TKeyChoice& Key)> OnKeyChosen;

  // Lets go of everything held: the window lost the keyboard, or the keying stopped.
  void ReleaseAll();
  bool StraightDown() const { return FStraight; }

  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  bool InWindow(QObject* Watched) const;
  bool KeyEvent(QKeyEvent* Event);
  bool ChooseFrom(QKeyEvent* Event);
  bool MouseEvent(QEvent* Event);
  bool Matches(const TKeyChoice& Choice, const QKeyEvent* Event) const;
  // The event's own time where the system gives one, on the capture's clock.
  std::int64_t EventTime(const QInputEvent* Event);
  void SetStraight(bool Down, std::int64_t TimeUs);
  void SetPaddles(bool Dot, bool Dash, std::int64_t TimeUs);

  QPointer<QWidget> FWindow;
  QPointer<QWidget> FPad;
  TSendingClock FClock;
  TKeyInput FInput = TKeyInput::KeyboardStraight;
  bool FEnabled = true;
  int FChoosing = -1;
  bool FStraight = false;
  bool FDot = false;
  bool FDash = false;
  // The clock's reading of an event time of 0, once an event with a time has come.
  bool FHaveOffset = false;
  std::int64_t FOffset = 0;
  std::int64_t FLast = 0;
};
