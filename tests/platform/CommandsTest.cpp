/*
 * Checks the commands behind menus and buttons: running an action, showing its error, refreshing
 * its state from an update handler, and telling the program when it gains or loses activation.
 * Action lists call the update handlers when the event loop falls idle, so those tests turn a real
 * loop for a short time and then look at counters their handlers captured. The modal UI and the
 * application object are shared by the whole process, so tests that change them put them back at
 * the end.
 */
#include "Commands.h"
#include "Application.h"
#include "Errors.h"
#include "ScriptedModalUI.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// Runs a nested event loop until a single-shot timer quits it. Between events the loop falls idle,
// which is what drives the action lists; without this call no update handler would run in these
// tests.
void RunLoopFor(int Milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(Milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

TEST(ActionTest, TriggeringRunsTheCommandAndShowsItsError) {
  TScriptedModalUI script;
  // The script records the error calls in place of dialogs. It is a local object, so the pointer
  // is withdrawn at the end of the test.
  SetModalUI(&script);
  QObject owner;
  auto* action = new TAction(&owner, QStringLiteral("FileOpen"));
  EXPECT_EQ(action->objectName(), QStringLiteral("FileOpen"));
  int runs = 0;
  action->OnExecute = [&] {
    ++runs;
    StrToInt("abc");
  };
  action->trigger();
  action->Execute();
  EXPECT_EQ(runs, 2);
  // Both ways of starting the command must catch the exception from StrToInt and report it. This
  // check stops the test on a mismatch because the next lines index Calls.
  ASSERT_EQ(script.CountOf("error"), 2);
  EXPECT_EQ(script.Calls[0].Title, Application().Title);
  EXPECT_EQ(script.Calls[0].Text, "'abc' is not a valid integer value");

  // A command its update handler disables does not run.
  action->OnUpdate = [](TAction* Sender) { Sender->setEnabled(false); };
  // The action is still enabled at this point, so the count stays at 2 only if Execute runs the
  // update handler before the command.
  action->Execute();
  EXPECT_EQ(runs, 2);
  EXPECT_FALSE(action->isEnabled());
  SetModalUI(nullptr);
}

TEST(ActionTest, AHintShowsTheCaptionWithoutItsMnemonicMarks) {
  // Marks are read from left to right: in "&&&x" the first two give one "&" and the third only
  // marks the x, which leaves "&x". A lone mark at the end is dropped.
  const std::pair<const char*, const char*> cases[] = {
      {"&File", "File"}, {"Save &As...", "Save As..."}, {"A&&B", "A&B"}, {"End&", "End"}, {"", ""},
      {"&&&x", "&x"}};
  TAction action(nullptr, QStringLiteral("A"));
  for (const auto& [caption, hint] : cases) {
    action.SetHint(QString::fromUtf8(caption));
    EXPECT_EQ(action.Hint(), QString::fromUtf8(hint)) << caption;
    EXPECT_EQ(action.toolTip(), QString::fromUtf8(hint)) << caption;
  }
}

TEST(ActionListTest, UpdateHandlersRunWhenTheLoopFallsIdle) {
  QObject owner;
  TActionList list(&owner);
  auto* action = new TAction(&owner, QStringLiteral("EditCut"));
  list.Add(action);
  int updates = 0;
  bool enabled = false;
  action->OnUpdate = [&](TAction* Sender) {
    ++updates;
    Sender->setEnabled(enabled);
  };
  RunLoopFor(30);
  EXPECT_GT(updates, 0);
  EXPECT_FALSE(action->isEnabled());
  // The handler holds this variable by reference, so the change reaches the action only when an
  // idle loop calls the handler again.
  enabled = true;
  RunLoopFor(30);
  EXPECT_TRUE(action->isEnabled());

  // An action deleted before its list is no longer updated.
  delete action;
  // The loop turns once more after the deletion, so that a pointer still kept in the list would be
  // used.
  RunLoopFor(10);
  EXPECT_TRUE(list.Actions().isEmpty());
}

// Setting the same state again changes nothing, so an idle program settles and sleeps instead
// of running its update handlers in a busy loop.
TEST(ActionListTest, AnIdleProgramSettles) {
  QToolBar bar;
  TActionList list(&bar);
  auto* action = new TAction(&bar, QStringLiteral("FileSave"));
  action->setText(QStringLiteral("Save"));
  bar.addAction(action);
  list.Add(action);
  int updates = 0;
  action->OnUpdate = [&](TAction* Sender) {
    ++updates;
    Sender->setEnabled(false);
    Sender->setChecked(false);
  };
  bar.show();
  RunLoopFor(50);
  // The first 50 ms cover showing the bar and the first state change. Counting restarts here, so
  // the limit applies to the settled state and leaves room for a few stray events.
  updates = 0;
  RunLoopFor(200);
  EXPECT_LT(updates, 20);
}

TEST(ActionListTest, AnUpdateHandlerThatRunsTheLoopIsNotReentered) {
  QObject owner;
  TActionList list(&owner);
  auto* action = new TAction(&owner, QStringLiteral("ServiceGenerator"));
  list.Add(action);
  int depth = 0;
  int deepest = 0;
  int updates = 0;
  int blocksInside = 0;
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  // Counts the times the loop falls idle while the handler is running. Without such a moment a
  // depth of 1 would prove nothing.
  QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &owner, [&] {
    if (depth > 0)
      ++blocksInside;
  });
  action->OnUpdate = [&](TAction*) {
    ++depth;
    deepest = std::max(deepest, depth);
    // Only the first call waits; later calls return at once, and their number shows that updates
    // go on after the nested wait.
    if (++updates == 1) {
      // Waits for the timer: the loop falls idle inside the handler.
      QTimer::singleShot(5, [] {});
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    --depth;
  };
  RunLoopFor(30);
  EXPECT_GT(blocksInside, 0);
  EXPECT_EQ(deepest, 1);
  EXPECT_GT(updates, 1);
}

TEST(ApplicationTest, ActivationChangesReachTheHandlersOncePerChange) {
  int activations = 0;
  int deactivations = 0;
  Application().OnActivate = [&] { ++activations; };
  Application().OnDeactivate = [&] { ++deactivations; };
  Application().HookActivation();
  // The second call must not connect again, or each change would be counted twice below.
  Application().HookActivation();
  // Lets state changes already under way arrive before the counters are reset.
  RunLoopFor(10);
  activations = 0;
  deactivations = 0;
  const bool wasActive = Application().Active();
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  ASSERT_NE(app, nullptr);
  // The starting state depends on the platform, so an active program is first made inactive;
  // otherwise the first activation below would be no change.
  if (wasActive)
    emit app->applicationStateChanged(Qt::ApplicationInactive);
  deactivations = 0;

  emit app->applicationStateChanged(Qt::ApplicationActive);
  emit app->applicationStateChanged(Qt::ApplicationActive);
  EXPECT_TRUE(Application().Active());
  EXPECT_EQ(activations, 1);
  // Inactive and hidden both count as not active, so the pair makes one deactivation. The
  // suspended state further down makes the second, as it follows a new activation.
  emit app->applicationStateChanged(Qt::ApplicationInactive);
  emit app->applicationStateChanged(Qt::ApplicationHidden);
  EXPECT_FALSE(Application().Active());
  EXPECT_EQ(deactivations, 1);
  emit app->applicationStateChanged(Qt::ApplicationActive);
  EXPECT_EQ(activations, 2);
  emit app->applicationStateChanged(Qt::ApplicationSuspended);
  EXPECT_EQ(deactivations, 2);
  // The handlers refer to local counters and the application object outlives the test, so they
  // must be removed.
  Application().OnActivate = nullptr;
  Application().OnDeactivate = nullptr;
}

} // namespace
