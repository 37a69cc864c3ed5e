// What waits for the frame's first paint runs once, after the window and its children are
// painted, and is never lost.
#include "FirstPaint.h"

#include <QPainter>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Counts its paints.
class TPaintCount : public QWidget {
public:
  using QWidget::QWidget;
  int Paints = 0;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(rect(), Qt::white);
    ++Paints;
  }
};

TEST(FirstPaintTest, RunsOnceAfterTheWindowAndItsChildrenArePainted) {
  TPaintCount window;
  window.resize(200, 100);
  auto* child = new TPaintCount(&window);
  child->setGeometry(10, 10, 50, 50);
  window.show();
  int runs = 0;
  int windowPaints = 0;
  int childPaints = 0;
  AfterFirstPaint(&window, [&] {
    ++runs;
    windowPaints = window.Paints;
    childPaints = child->Paints;
  });
  ASSERT_TRUE(QTest::qWaitFor([&] { return runs > 0; }));
  EXPECT_GE(windowPaints, 1);
  EXPECT_GE(childPaints, 1);

  const int paintsBefore = window.Paints;
  window.repaint();
  window.update();
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.Paints >= paintsBefore + 2; }));
  EXPECT_EQ(runs, 1);
}

TEST(FirstPaintTest, AWindowNeverShownRunsItAtOnce) {
  QWidget window;
  bool ran = false;
  AfterFirstPaint(&window, [&] { ran = true; });
  EXPECT_TRUE(ran);
}

} // namespace
