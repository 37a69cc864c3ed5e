#include "Commands.h"

#include "Application.h"

#include <QAbstractEventDispatcher>
#include <QThread>
#include <QWidget>

TAction::TAction(QObject* Parent, const QString& Name) : QAction(Parent) {
  setObjectName(Name);
  connect(this, &QAction::triggered, this, [this] { Execute(); });
}

void TAction::Update() {
  if (OnUpdate)
    OnUpdate(this);
}

void TAction::Execute() {
  // As for the user, whose menu and toolbar offer only enabled commands, the state is brought up
  // to date first and a disabled command does not run.
  Application().Run(
      [this] {
        Update();
        if (isEnabled() && OnExecute)
          OnExecute();
      },
      qobject_cast<QWidget*>(parent()));
}

TActionList::TActionList(QObject* Parent) : QObject(Parent) {
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread()))
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &TActionList::UpdateActions);
}

void TActionList::Add(TAction* Action) {
  FActions.append(Action);
  connect(Action, &QObject::destroyed, this, [this, Action] { FActions.removeAll(Action); });
}

void TActionList::UpdateActions() {
  // An update handler that runs the event loop would otherwise start the round again.
  if (FUpdating)
    return;
  struct TGuard {
    bool& Flag;
    explicit TGuard(bool& F) : Flag(F) { Flag = true; }
    ~TGuard() { Flag = false; }
  } guard(FUpdating);
  const QList<TAction*> actions = FActions;
  for (TAction* action : actions)
    if (FActions.contains(action))
      Application().Run([action] { action->Update(); }, qobject_cast<QWidget*>(action->parent()));
}

QString TAction::WithoutMnemonic(const QString& Caption) {
  QString plain;
  plain.reserve(Caption.size());
  for (qsizetype i = 0; i < Caption.size(); ++i) {
    if (Caption[i] == QLatin1Char('&')) {
      if (++i == Caption.size())
        break;
    }
    plain += Caption[i];
  }
  return plain;
}
