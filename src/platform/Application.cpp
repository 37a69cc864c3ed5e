#include "Application.h"

#include "ModalUI.h"

#include <QGuiApplication>
#include <QTimer>

TApplication& TApplication::Instance() {
  static TApplication application;
  return application;
}

void TApplication::ShowException(const std::exception& Error, QWidget* Parent) {
  ModalUI().ErrorBox(Parent, Title, Error.what());
}

bool TApplication::Run(const std::function<void()>& Command, QWidget* Parent) {
  try {
    Command();
    return true;
  } catch (const EModalScriptError&) {
    // A test's script ran dry: that is the test's fault, not an error of the command.
    throw;
  } catch (const std::exception& Error) {
    ShowException(Error, Parent);
    return false;
  }
}

void TApplication::HookActivation() {
  auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (FHooked || !application)
    return;
  FHooked = true;
  QObject::connect(application, &QGuiApplication::applicationStateChanged, application,
                   [this](Qt::ApplicationState State) {
                     ApplicationStateChanged(State == Qt::ApplicationActive);
                   });
  // Already active when hooked: no change will be announced, so take the state on the next
  // pass of the loop, after the caller has finished setting up.
  QTimer::singleShot(0, application, [this] {
    ApplicationStateChanged(QGuiApplication::applicationState() == Qt::ApplicationActive);
  });
}

void TApplication::ApplicationStateChanged(bool Active) {
  if (Active == FActive)
    return;
  FActive = Active;
  const std::function<void()>& handler = Active ? OnActivate : OnDeactivate;
  if (handler)
    Run(handler);
}
