#pragma once
// What the frame's first picture needs of the toolkit and costs much the first time it is asked
// for: the image format plug-ins and the font database with the fallbacks of the interface font.
// A thread of its own makes them ready while the frame is being built, so that the frame finds
// them made instead of waiting for each in its turn.
#include <thread>

class TStartWarmUp {
public:
  // Call before the application object is made: the font configuration's own set-up needs
  // nothing of the toolkit and goes on while the application connects to the display.
  TStartWarmUp();
  ~TStartWarmUp() { Wait(); }
  TStartWarmUp(const TStartWarmUp&) = delete;
  TStartWarmUp& operator=(const TStartWarmUp&) = delete;

  // Call once the application object exists.
  void ApplicationMade();
  void Wait();

private:
  std::thread FThread;
};
