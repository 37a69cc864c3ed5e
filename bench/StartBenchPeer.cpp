// The start bench's peer: the least a Qt Widgets program shows, an empty main window of the
// frame's first size and place, marked at its first paint as the program is. With "menu" it
// also shows a menu bar with one menu: the price of the first text on the screen.
#include "FirstPaint.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

#include <cstring>

int main(int argc, char** argv) {
  // As the program does: no question to the session bus for a global menu.
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle("Start peer");
  window.move(195, 174);
  window.resize(783, 400);
  if (argc > 1 && std::strcmp(argv[1], "menu") == 0)
    window.menuBar()->addMenu("File");
  window.show();
  AfterFirstPaint(&window, PrintFirstPaintMark);
  return app.exec();
}
