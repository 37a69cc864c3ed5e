#include "Placement.h"

#include "IniFile.h"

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

} // namespace

// The size kept is the window's own size without the window manager's frame: on X11 the frame
// is known only once the window is decorated, and the size must come back exactly as it went.
void PlacementRead(const std::string& IniFileName, QWidget* Window, const std::string& Section) {
  const TIniFile ini(IniFileName);
  const QPoint pos = Window->pos();
  const int top = ini.ReadInteger(Section, "Top", pos.y());
  Window->move(pos.x(), top);
  const int left = ini.ReadInteger(Section, "Left", pos.x());
  Window->move(left, top);
  const int width = ini.ReadInteger(Section, "Width", Window->width());
  Window->resize(width, Window->height());
  const int height = ini.ReadInteger(Section, "Height", Window->height());
  Window->resize(width, height);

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
