#pragma once
// The application object of the platform layer: its title and help file, the error
// box for errors that end a command, and the activation changes.
#include "Errors.h"

#include <functional>
#include <string>

class QWidget;

class TApplication {
public:
  static TApplication& Instance();

  std::string Title = "Tumbel 2.0";  // ANSI
  std::string HelpFile;              // ANSI

  // Shows the error's text in the application's error box (title = Title, OK button).
  void ShowException(const std::exception& Error, QWidget* Parent = nullptr);
  // Runs one command: an error raised inside ends the command and is shown in the error box;
  // the program goes on. Returns false when the command ended with an error.
  bool Run(const std::function<void()>& Command, QWidget* Parent = nullptr);

  // Called when the program becomes the active application and when another one does.
  std::function<void()> OnActivate;
  std::function<void()> OnDeactivate;
  bool Active() const { return FActive; }
  // Hooks the Qt application's state changes; called once at start.
  void HookActivation();
  // A change of the application's activation, as the desktop reports it; runs the handler of
  // a real change only.
  void ApplicationStateChanged(bool Active);

private:
  bool FActive = false;
  bool FHooked = false;
};

inline TApplication& Application() { return TApplication::Instance(); }
