// The paste-symbol window: its list and label, placement and texts, and where a pasted symbol
// goes.
#include "Unit_DialogPasteSymbol.h"

#include "AnsiText.h"
#include "CodePages.h"
#include "ColorMem.h"
#include "FormMainShared.h"
#include "IniFile.h"
#include "Unit_DialogSettings.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

namespace {

std::string Utf8(const QString& Text) {
  return Text.toUtf8().toStdString();
}

class DialogPasteSymbolTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    FormMain()->IniFileName = Path("Tumbel2.ini");
    FormMain()->LanguageFileName = Path("Rus.lng");
    FormMain()->LastActiveForm = nullptr;
  }
  void TearDown() override { FormMain()->LastActiveForm = nullptr; }

  std::string Path(const char* Name) const { return QStringToAnsi(Dir.filePath(Name)); }
  void WriteFile(const char* Name, const std::string& Bytes) const {
    QFile file(Dir.filePath(Name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Bytes.data(), static_cast<qint64>(Bytes.size()));
  }

  // Shows the window and chooses the item of a code.
  std::unique_ptr<TDialogPasteSymbol> ShownWindow() {
    auto window = std::make_unique<TDialogPasteSymbol>();
    window->show();
    return window;
  }
  void Choose(TDialogPasteSymbol& Window, int Code) {
    Window.ListBoxOfSymbols->setCurrentRow(Code - 32);
  }

  QTemporaryDir Dir;
};

// What the desktop sends for a double click: press, release, double click, release.
void DoubleClick(QWidget* Widget, const QPoint& Pos) {
  QTest::mouseClick(Widget, Qt::LeftButton, {}, Pos);
  QTest::mouseDClick(Widget, Qt::LeftButton, {}, Pos);
  QTest::mouseRelease(Widget, Qt::LeftButton, {}, Pos);
}

// A window of another program part holding the controls a symbol may be pasted into; it is the
// window activated last, with the focus left in Focused.
struct TTargetWindow {
  QWidget Window;
  TColorMemo* Memo = new TColorMemo(&Window);
  QLineEdit* Edit = new QLineEdit(&Window);
  QPlainTextEdit* Plain = new QPlainTextEdit(&Window);
  QCheckBox* Check = new QCheckBox(&Window);
  TTargetWindow() {
    auto* layout = new QVBoxLayout(&Window);
    for (QWidget* w : std::initializer_list<QWidget*>{Memo, Edit, Plain, Check})
      layout->addWidget(w);
    Window.show();
    FormMain()->LastActiveForm = &Window;
  }
};

TEST_F(DialogPasteSymbolTest, ListOfEveryCodeFrom32To255AndTheCodeLabel) {
  auto window = ShownWindow();
  TSymbolListBox* list = window->ListBoxOfSymbols;
  ASSERT_EQ(list->count(), 224);
  EXPECT_EQ(list->item(0)->text(), " ");
  EXPECT_EQ(list->item(65 - 32)->text(), "A");
  // Radiogram text is OEM: code 128 is the Cyrillic А, 252 the sign №.
  EXPECT_EQ(Utf8(list->item(128 - 32)->text()), "А");
  EXPECT_EQ(Utf8(list->item(252 - 32)->text()), "№");
  EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);

  EXPECT_EQ(window->LabelSymbolIndex->text(), "---");
  EXPECT_EQ(window->LabelSymbolIndex->font().family(), "Times New Roman");
  EXPECT_EQ(window->LabelSymbolIndex->font().pixelSize(), 19);
  for (const auto& [code, label] :
       std::vector<std::pair<int, const char*>>{{32, "№ 32"}, {65, "№ 65"}, {255, "№ 255"}}) {
    Choose(*window, code);
    EXPECT_EQ(Utf8(window->LabelSymbolIndex->text()), label);
  }
  // The first item is the one in the first column of the first row.
  EXPECT_EQ(list->ItemAtPos(list->visualItemRect(list->item(0)).topLeft() + QPoint(1, 1)), 0);
}

TEST_F(DialogPasteSymbolTest, ColumnsFollowTheListWidth) {
  auto window = ShownWindow();
  TSymbolListBox* list = window->ListBoxOfSymbols;
  EXPECT_EQ(window->size(), QSize(312, 200));
  EXPECT_EQ(window->minimumSize(), QSize(250, 200));
  EXPECT_EQ(list->width(), 287);
  EXPECT_EQ(list->Columns(), 11);
  for (const auto& [listWidth, columns] :
       std::vector<std::pair<int, int>>{{500, 20}, {312, 12}, {262, 10}, {287, 11}}) {
    window->resize(listWidth + 25, 260);
    ASSERT_EQ(list->width(), listWidth);
    EXPECT_EQ(list->Columns(), columns) << listWidth;
    EXPECT_EQ(list->gridSize().width(), list->viewport()->width() / columns);
  }
  // The buttons stay at the bottom right, the label under the list at the left.
  EXPECT_EQ(window->ButtonClose->geometry().right(), list->geometry().right());
  EXPECT_LT(window->ButtonPaste->x(), window->ButtonClose->x());
  EXPECT_GT(window->LabelSymbolIndex->y(), list->geometry().bottom());
}

TEST_F(DialogPasteSymbolTest, CaptionAndButtonsFromTheLanguageTexts) {
  {
    auto window = ShownWindow();
    EXPECT_EQ(Utf8(window->windowTitle()), "Вставить символ");
    EXPECT_EQ(Utf8(window->ButtonPaste->text()), "&Вставить");
    EXPECT_EQ(Utf8(window->ButtonClose->text()), "&Закрыть");
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
  }
  WriteFile("Rus.lng", "[DialogPasteSymbol]\r\nCaption=Insert symbol\r\n");
  FormMain()->SetOtherText("ButtonPaste", "Paste");
  FormMain()->SetOtherText("ButtonClose", "Close");
  auto window = ShownWindow();
  FormMain()->SetOtherText("ButtonPaste", AnsiText("Вставить"));
  FormMain()->SetOtherText("ButtonClose", AnsiText("Закрыть"));
  EXPECT_EQ(window->windowTitle(), "Insert symbol");
  EXPECT_EQ(window->ButtonPaste->text(), "Paste");
  EXPECT_EQ(window->ButtonClose->text(), "Close");
}

TEST_F(DialogPasteSymbolTest, KeepsItsPlacementAndItsChoiceWhileHidden) {
  WriteFile("Tumbel2.ini",
            "[DialogPasteSymbol]\r\nTop=40\r\nLeft=30\r\nWidth=400\r\nHeight=300\r\n");
  auto window = ShownWindow();
  EXPECT_EQ(window->pos(), QPoint(30, 40));
  EXPECT_EQ(window->size(), QSize(400, 300));
  Choose(*window, 100);
  QTest::keyClick(window.get(), Qt::Key_Escape);
  EXPECT_FALSE(window->isVisible());
  window->show();
  EXPECT_EQ(window->ListBoxOfSymbols->currentRow(), 100 - 32);
  window->ButtonClose->click();
  EXPECT_FALSE(window->isVisible());
  window->move(70, 80);
  window.reset();
  const TIniFile ini(FormMain()->IniFileName);
  EXPECT_EQ(ini.ReadInteger("DialogPasteSymbol", "Left", -1), 70);
  EXPECT_EQ(ini.ReadInteger("DialogPasteSymbol", "Top", -1), 80);
  EXPECT_EQ(ini.ReadInteger("DialogPasteSymbol", "Width", -1), 400);
}

TEST_F(DialogPasteSymbolTest, ListTakesTheRadiogramFont) {
  TDialogSettings settings;
  settings.FontDialog.Font.SetName("Courier New");
  settings.FontDialog.Font.SetSize(16);
  auto window = ShownWindow();
  EXPECT_EQ(window->ListBoxOfSymbols->font(), settings.OptionsFont().ToQFont());
  settings.FontDialog.Font.SetSize(20);
  window->UpdateFonts();
  EXPECT_EQ(window->ListBoxOfSymbols->font(), settings.OptionsFont().ToQFont());
}

TEST_F(DialogPasteSymbolTest, PasteGoesIntoTheFocusedControlByItsKind) {
  auto window = ShownWindow();
  TTargetWindow target;
  target.Memo->Lines()->SetText("CQ CQ");
  target.Memo->SelectAll();
  target.Edit->setText("ab");
  target.Edit->setSelection(0, 1);
  target.Plain->setPlainText("xy");
  Choose(*window, 252);

  target.Memo->setFocus();
  window->ButtonPaste->click();
  EXPECT_EQ(target.Memo->Lines()->GetText(), "\xFC\r\n") << "the selection is replaced";

  // An edit shows the radiogram font's glyph for the code; with no selection it goes in at the
  // caret.
  target.Edit->setFocus();
  window->ButtonPaste->click();
  EXPECT_EQ(Utf8(target.Edit->text()), "№b");
  target.Plain->setFocus();
  target.Plain->moveCursor(QTextCursor::End);
  window->ButtonPaste->click();
  EXPECT_EQ(Utf8(target.Plain->toPlainText()), "xy№");

  target.Check->setFocus();
  window->ButtonPaste->click();
  target.Edit->setReadOnly(true);
  target.Edit->setFocus();
  window->ButtonPaste->click();
  EXPECT_EQ(Utf8(target.Edit->text()), "№b") << "other controls take nothing";
  EXPECT_EQ(target.Memo->Lines()->GetText(), "\xFC\r\n");
}

TEST_F(DialogPasteSymbolTest, PasteDoesNothingWithoutChoiceTargetOrFocusedControl) {
  auto window = ShownWindow();
  auto target = std::make_unique<TTargetWindow>();
  target->Memo->setFocus();
  window->ButtonPaste->click();
  EXPECT_EQ(target->Memo->Lines()->Count(), 0) << "no item chosen";

  Choose(*window, 65);
  target->Memo->clearFocus();
  ASSERT_EQ(target->Window.focusWidget(), nullptr);
  window->ButtonPaste->click();
  EXPECT_EQ(target->Memo->Lines()->Count(), 0) << "the window has no focused control";

  // The window activated last is gone: it is no target any more.
  target.reset();
  EXPECT_EQ(FormMain()->LastActiveForm, nullptr);
  window->ButtonPaste->click();
}

TEST_F(DialogPasteSymbolTest, DoubleClickPastesOnceAndOnlyOnAnItem) {
  auto window = ShownWindow();
  TTargetWindow target;
  target.Memo->setFocus();
  TSymbolListBox* list = window->ListBoxOfSymbols;
  QWidget* viewport = list->viewport();

  DoubleClick(viewport, list->visualItemRect(list->item(65 - 32)).center());
  EXPECT_EQ(window->MouseUpItem, 65 - 32);
  EXPECT_EQ(target.Memo->Lines()->GetText(), "A\r\n");

  // Below the last item of the last column there is no item.
  QListWidgetItem* last = list->item(list->count() - 1);
  list->scrollToItem(last);
  const QRect lastRect = list->visualItemRect(last);
  const QPoint below = lastRect.center() + QPoint(0, lastRect.height());
  ASSERT_TRUE(viewport->rect().contains(below)) << "the last column is not full";
  DoubleClick(viewport, below);
  EXPECT_EQ(window->MouseUpItem, -1);
  EXPECT_EQ(target.Memo->Lines()->GetText(), "A\r\n");
}

TEST_F(DialogPasteSymbolTest, EnterOrSpaceOnTheChosenSymbolPastesItAsADoubleClickDoes) {
  auto window = ShownWindow();
  TTargetWindow target;
  target.Memo->setFocus();
  TSymbolListBox* list = window->ListBoxOfSymbols;
  list->setCurrentRow(0);
  // The arrows choose, as the mouse does; each key pastes once.
  QTest::keyClick(list, Qt::Key_Down);
  ASSERT_EQ(Utf8(window->LabelSymbolIndex->text()), "№ 33");
  QTest::keyClick(list, Qt::Key_Return);
  QTest::keyClick(list, Qt::Key_Enter, Qt::KeypadModifier);
  QTest::keyClick(list, Qt::Key_Space);
  EXPECT_EQ(target.Memo->Lines()->GetText(), "!!!\r\n");
  // With a modifier the keys are the list's own.
  QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier);
  EXPECT_EQ(target.Memo->Lines()->GetText(), "!!!\r\n");
}

// A click that chooses no item (below the last one, or Ctrl on the chosen one) keeps the choice,
// as list controls usually do; the label and Paste go on agreeing on it.
TEST_F(DialogPasteSymbolTest, AClickOnNoItemKeepsTheChoiceTheLabelShowsAndPasteInserts) {
  auto window = ShownWindow();
  TTargetWindow target;
  TSymbolListBox* list = window->ListBoxOfSymbols;
  QWidget* viewport = list->viewport();
  QListWidgetItem* last = list->item(list->count() - 1);
  list->scrollToItem(last);
  const QRect lastRect = list->visualItemRect(last);
  const QPoint below = lastRect.center() + QPoint(0, lastRect.height());
  ASSERT_TRUE(viewport->rect().contains(below)) << "the last column is not full";
  const QPoint chosen = list->visualItemRect(list->item(252 - 32)).center();
  const struct {
    const char* What;
    QPoint Pos;
    Qt::KeyboardModifiers Modifiers;
  } clicks[] = {
      {"below the last item", below, Qt::NoModifier},
      {"below the last item with Ctrl", below, Qt::ControlModifier},
      {"Ctrl on the chosen item", chosen, Qt::ControlModifier},
  };
  for (const auto& c : clicks) {
    SCOPED_TRACE(c.What);
    target.Memo->Lines()->Clear();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, chosen);
    ASSERT_EQ(Utf8(window->LabelSymbolIndex->text()), "№ 252");
    QTest::mouseClick(viewport, Qt::LeftButton, c.Modifiers, c.Pos);
    EXPECT_EQ(Utf8(window->LabelSymbolIndex->text()), "№ 252");
    EXPECT_TRUE(window->ButtonPaste->isEnabled());
    target.Memo->setFocus();
    window->ButtonPaste->click();
    EXPECT_EQ(target.Memo->Lines()->GetText(), "\xFC\r\n") << "Paste inserts what the label shows";
  }
  // Should the choice be taken away all the same, the label says so.
  list->clearSelection();
  EXPECT_EQ(Utf8(window->LabelSymbolIndex->text()), "---");
  target.Memo->Lines()->Clear();
  target.Memo->setFocus();
  window->ButtonPaste->click();
  EXPECT_EQ(target.Memo->Lines()->Count(), 0);
}

} // namespace
