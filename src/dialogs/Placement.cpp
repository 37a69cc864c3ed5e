#include "Placement.h"

#include "IniFile.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <cctype>

namespace {

std::string UpperCase(std::string S) {
  std::transform(S.begin(), S.end(), S.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return S;
}

void SetState(QWidget* Window, Qt::WindowState State) {
  Qt::WindowStates states = Window->windowState();
  states &= ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
  states |= State;
  Window->setWindowState(states);
}

// Far beyond any screen, yet far enough from the integer limit to add any window size to.
constexpr int CoordinateLimit = 1 << 24;

int BoundedCoordinate(int Value) {
  return std::clamp(Value, -CoordinateLimit, CoordinateLimit);
}

QRect PrimaryWorkArea() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

// A window no larger than the primary screen's work area, or the largest window the toolkit
// takes where there is no screen.
QSize LargestSize() {
  const QRect area = PrimaryWorkArea();
  return area.isEmpty() ? QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX) : area.size();
}

// The strip along the top of the window's frame by which it is dragged.
QRect TitleBar(const QWidget* Window) {
  const int height = std::max(Window->style()->pixelMetric(QStyle::PM_TitleBarHeight), 1);
  const QRect frame = Window->frameGeometry();
  return QRect(frame.left(), frame.top(), frame.width(), height);
}

bool OnSomeScreen(const QRect& Strip) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  return std::any_of(screens.begin(), screens.end(), [&Strip](const QScreen* Screen) {
    return Screen->availableGeometry().intersects(Strip);
  });
}

// A window none of whose title bar is on any screen could not be moved back by the user: it
// goes onto the primary screen, as near to where it was as it fits.
void MakeReachable(QWidget* Window) {
  const QRect area = PrimaryWorkArea();
  if (area.isEmpty() || OnSomeScreen(TitleBar(Window)))
    return;
  const QRect frame = Window->frameGeometry();
  const int left = std::clamp(frame.left(), area.left(),
                              std::max(area.left(), area.right() + 1 - frame.width()));
  const int top =
      std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height()));
  Window->move(left, top);
}

} // namespace

// The size kept is the window's own size without the window manager's frame: on X11 the frame
// is known only once the window is decorated, and the size must come back exactly as it went.
// Values from the file are bounded as they are applied, so no sum of them overflows, and the
// window is made reachable at the end.
void PlacementRead(const std::string& IniFileName, QWidget* Window, const std::string& Section) {
  const TIniFile ini(IniFileName);
  const QSize limit = LargestSize();
  const QPoint pos = Window->pos();
  const int top = BoundedCoordinate(ini.ReadInteger(Section, "Top", pos.y()));
  Window->move(pos.x(), top);
  const int left = BoundedCoordinate(ini.ReadInteger(Section, "Left", pos.x()));
  Window->move(left, top);
  const int width =
      std::clamp(ini.ReadInteger(Section, "Width", Window->width()), 0, limit.width());
  Window->resize(width, Window->height());
  const int height =
      std::clamp(ini.ReadInteger(Section, "Height", Window->height()), 0, limit.height());
  Window->resize(width, height);
  MakeReachable(Window);

  const std::string state = UpperCase(ini.ReadString(Section, "WindowState", "wsNormal"));
  if (state == "WSNORMAL")
    SetState(Window, Qt::WindowNoState);
  else if (state == "WSMAXIMIZED")
    SetState(Window, Qt::WindowMaximized);
  else if (state == "WSMINIMIZED")
    SetState(Window, Qt::WindowMinimized);
}

void PlacementWrite(const std::string& IniFileName, QWidget* Window, const std::string& Section) {
  TIniFile ini(IniFileName);
  const Qt::WindowStates states = Window->windowState();
  if (states & Qt::WindowMinimized) {
    ini.WriteString(Section, "WindowState", "wsMinimized");
  } else if (states & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
    ini.WriteString(Section, "WindowState", "wsMaximized");
  } else {
    ini.WriteString(Section, "WindowState", "wsNormal");
    ini.WriteInteger(Section, "Top", Window->pos().y());
    ini.WriteInteger(Section, "Left", Window->pos().x());
    ini.WriteInteger(Section, "Width", Window->width());
    ini.WriteInteger(Section, "Height", Window->height());
  }
  ini.UpdateFile();
}
