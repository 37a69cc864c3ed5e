#pragma once
// Commands with execute and update handlers. Update handlers run whenever the event loop is
// about to wait for input (the application falls idle), never re-entered.
#include <QAction>
#include <QList>
#include <QObject>

#include <functional>

class TAction : public QAction {
  Q_OBJECT
public:
  explicit TAction(QObject* Parent, const QString& Name);

  // Runs inside TApplication::Run, so an error ends the command and shows the error box.
  std::function<void()> OnExecute;
  std::function<void(TAction*)> OnUpdate;

  // The hint is what the toolbar button's tooltip shows: a caption given as the hint loses its
  // mnemonic marks, "&&" standing for one "&".
  void SetHint(const QString& Hint) {
    FHint = WithoutMnemonic(Hint);
    setToolTip(FHint);
  }
  static QString WithoutMnemonic(const QString& Caption);
  // Empty for a command without a hint; its buttons then show no tooltip (Qt would show the
  // caption).
  const QString& Hint() const { return FHint; }

  // Runs OnUpdate now (also used outside idle time where a state must follow at once).
  void Update();
  // Runs OnExecute as a user's choice of the command would: after OnUpdate, and only when the
  // command is enabled.
  void Execute();

private:
  QString FHint;
};

// Runs the update handlers of its actions at idle time.
class TActionList : public QObject {
  Q_OBJECT
public:
  explicit TActionList(QObject* Parent);
  // An action deleted before the list leaves it.
  void Add(TAction* Action);
  const QList<TAction*>& Actions() const { return FActions; }
  // Runs every update handler once; guarded against re-entry.
  void UpdateActions();

private:
  QList<TAction*> FActions;
  bool FUpdating = false;
};
