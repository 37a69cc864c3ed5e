// Keyboard access to every window, with the built-in texts and with each shipped language file:
// every menu item and every captioned control has its Alt key, one key to one control among those
// shown together, every field a label leading to it; Tab goes round every window's controls in
// reading order; texts shown to be read are read with the arrows.
#include "AnsiText.h"
#include "Clipboard.h"
#include "ScriptedModalUI.h"
#include "Unit_DialogAutomation.h"
#include "Unit_DialogMorse.h"
#include "Unit_DialogPasteSymbol.h"
#include "Unit_DialogSettings.h"
#include "Unit_FormAbout.h"
#include "Unit_FormChild.h"
#include "Unit_FormCopyCheck.h"
#include "Unit_FormCourse.h"
#include "Unit_FormHelp.h"
#include "Unit_FormMain.h"
#include "Unit_FormProgress.h"
#include "Unit_FormSending.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

// A control with a caption the user can reach by its Alt key, and the pages it lies on: two
// controls on different pages of one stack are never shown together. A label that only names a
// text shown to be read, which Tab finds, may go without a key.
struct TCaptioned {
  QString Where;
  QString Text;
  std::map<const QStackedWidget*, int> Pages;
  bool KeyOptional = false;
};

bool ShownToBeRead(const QWidget* Widget) {
  const auto* plain = qobject_cast<const QPlainTextEdit*>(Widget);
  const auto* rich = qobject_cast<const QTextEdit*>(Widget);
  return (plain && plain->isReadOnly()) || (rich && rich->isReadOnly());
}

std::map<const QStackedWidget*, int> PagesOf(const QWidget* Widget) {
  std::map<const QStackedWidget*, int> pages;
  for (const QWidget* w = Widget; w && w->parentWidget(); w = w->parentWidget())
    if (auto* stack = qobject_cast<const QStackedWidget*>(w->parentWidget()))
      pages[stack] = stack->indexOf(const_cast<QWidget*>(w));
  return pages;
}

bool ShownTogether(const TCaptioned& A, const TCaptioned& B) {
  for (const auto& [stack, page] : A.Pages) {
    const auto other = B.Pages.find(stack);
    if (other != B.Pages.end() && other->second != page)
      return false;
  }
  return true;
}

QString Name(const QObject* Object) {
  return Object->objectName().isEmpty() ? QString::fromLatin1(Object->metaObject()->className())
                                        : Object->objectName();
}

template <class TContainer> bool Inside(const QWidget* Widget) {
  for (const QWidget* w = Widget->parentWidget(); w; w = w->parentWidget())
    if (qobject_cast<const TContainer*>(w))
      return true;
  return false;
}

// The captioned controls of a window: buttons, check boxes, checkable group boxes, the labels
// that lead to a field, and the tabs of its page controls.
std::vector<TCaptioned> CaptionedControls(QWidget* Window) {
  std::vector<TCaptioned> controls;
  const QString window = Name(Window) + ".";
  for (QWidget* w : Window->findChildren<QWidget*>()) {
    if (w->window() != Window)
      continue;
    // A tool bar's buttons stand for the menu's commands.
    if (auto* button = qobject_cast<QAbstractButton*>(w);
        button && !button->text().isEmpty() && !Inside<QToolBar>(w))
      controls.push_back({window + Name(w), button->text(), PagesOf(w)});
    else if (auto* group = qobject_cast<QGroupBox*>(w); group && group->isCheckable())
      controls.push_back({window + Name(w), group->title(), PagesOf(w)});
    else if (auto* label = qobject_cast<QLabel*>(w); label && label->buddy())
      controls.push_back(
          {window + Name(w), label->text(), PagesOf(w), ShownToBeRead(label->buddy())});
    if (auto* tabs = qobject_cast<QTabWidget*>(w))
      for (int i = 0; i < tabs->count(); ++i)
        controls.push_back(
            {window + Name(w) + ".tab" + QString::number(i), tabs->tabText(i), PagesOf(w)});
  }
  return controls;
}

// The faults of one group of captions: a caption without its key, and two captions on one key.
std::vector<std::string> Faults(const std::vector<TCaptioned>& Controls) {
  std::vector<std::string> faults;
  for (size_t i = 0; i < Controls.size(); ++i) {
    const TCaptioned& a = Controls[i];
    const QKeySequence key = QKeySequence::mnemonic(a.Text);
    if (key.isEmpty()) {
      if (!a.KeyOptional)
        faults.push_back(QString("%1 \"%2\" has no Alt key").arg(a.Where, a.Text).toStdString());
      continue;
    }
    for (size_t j = i + 1; j < Controls.size(); ++j) {
      const TCaptioned& b = Controls[j];
      if (ShownTogether(a, b) && QKeySequence::mnemonic(b.Text) == key)
        faults.push_back(QString("%1 \"%2\" and %3 \"%4\" share %5")
                             .arg(a.Where, a.Text, b.Where, b.Text, key.toString())
                             .toStdString());
    }
  }
  return faults;
}

std::vector<TCaptioned> MenuItems(const QString& Where, const QList<QAction*>& Actions) {
  std::vector<TCaptioned> items;
  for (const QAction* action : Actions)
    if (!action->isSeparator() && !action->text().isEmpty())
      items.push_back({Where + "." + Name(action), action->text(), {}});
  return items;
}

// The menu bar's titles, then each menu's items, each menu a group of its own.
std::vector<std::string> MenuFaults(QWidget* Window) {
  std::vector<std::string> faults;
  auto add = [&faults](const std::vector<std::string>& More) {
    faults.insert(faults.end(), More.begin(), More.end());
  };
  for (const QMenuBar* bar : Window->findChildren<QMenuBar*>())
    add(Faults(MenuItems(Name(Window) + "." + Name(bar), bar->actions())));
  for (const QMenu* menu : Window->findChildren<QMenu*>())
    // A document window's system menu is the toolkit's own, in the toolkit's own translation.
    if (!qobject_cast<QMdiSubWindow*>(menu->parentWidget()))
      add(Faults(MenuItems(Name(Window) + "." + Name(menu), menu->actions())));
  return faults;
}

// The fields of a window that no label leads to. A text shown to be read, the radiogram, the
// lists that fill a page of their own and the formats of a row after the one its label leads
// to are found by Tab; a page control by its tabs.
std::vector<std::string> UnlabelledFields(QWidget* Window) {
  std::set<const QWidget*> labelled;
  for (const QLabel* label : Window->findChildren<QLabel*>())
    if (label->buddy())
      labelled.insert(label->buddy());
  const std::set<QString> pageFields = {"Memo",
                                        "ListBoxOfSymbols",
                                        "StringGridSymbols",
                                        "CheckListBoxSetSymbols",
                                        "Edit12",
                                        "Edit13",
                                        "Edit22",
                                        "Edit23",
                                        "Edit32",
                                        "Edit33",
                                        "ScrollStrip"};
  std::vector<std::string> faults;
  for (QWidget* w : Window->findChildren<QWidget*>()) {
    const bool field = (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() &&
                       !qobject_cast<QAbstractButton*>(w) && !qobject_cast<QTabBar*>(w) &&
                       !Inside<QToolBar>(w) && w->window() == Window;
    if (field && !ShownToBeRead(w) && !labelled.count(w) && !pageFields.count(w->objectName()))
      faults.push_back(QString("%1.%2 (%3) has no label leading to it")
                           .arg(Name(Window), Name(w), w->metaObject()->className())
                           .toStdString());
  }
  return faults;
}

void WriteFile(const QString& Path, const QByteArray& Bytes) {
  QFile file(Path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(Bytes);
}

QByteArray ReadFile(const QString& Path) {
  QFile file(Path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every window of the program started from a program folder with the language file given
// (none: the built-in texts).
class KeyboardTest : public ::testing::TestWithParam<const char*> {
protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    SetModalUI(&UI);
    SetClipboard(&Clip);
    const QString language = QString::fromLatin1(GetParam());
    if (!language.isEmpty()) {
      const QByteArray bytes = ReadFile(QStringLiteral(TUMBEL_SOURCE_DIR "/resources/") + language);
      ASSERT_FALSE(bytes.isEmpty()) << GetParam();
      WriteFile(Dir.filePath(language), bytes);
    }
    WriteFile(Dir.filePath("Tumbel2.ini"),
              "[Paths]\nLanguage=" +
                  (language.isEmpty() ? QByteArray("none.lng") : language.toLatin1()) + "\n");
    Frame = std::make_unique<TFormMain>();
    Frame->FormCreate(Dir.filePath("Tumbel2"));
    Settings = std::make_unique<TDialogSettings>();
    About = std::make_unique<TFormAbout>();
    PasteSymbol = std::make_unique<TDialogPasteSymbol>();
    Automation = std::make_unique<TDialogAutomation>();
    Frame->AttachDialogAutomation(Automation.get());
    Morse = std::make_unique<TDialogMorse>();
    CopyCheck = std::make_unique<TFormCopyCheck>();
    Frame->AttachFormCopyCheck(CopyCheck.get());
    Course = std::make_unique<TFormCourse>(
        TFormCourseFiles{Frame->IniFileName, Frame->LanguageFileName, ""});
    Frame->AttachFormCourse(Course.get());
    Help = std::make_unique<TFormHelp>();
    Store = TCourseStore::OpenFile(QStringToAnsi(Dir.filePath("Tumbel2.sqlite")));
    TTrainee trainee;
    trainee.Name = "Trainee";
    TProgressOptions options;
    options.LanguageFile = Frame->LanguageFileName;
    Progress = std::make_unique<TFormProgress>(*Store, Store->AddTrainee(trainee).Id, options);
    Sending = std::make_unique<TFormSending>();
    Frame->AttachFormSending(Sending.get());
    Sending->InitLanguage(Frame->LanguageFileName);
    // Two radiograms bring the Windows menu.
    Frame->FileNewExecute();
    Frame->FileNewExecute();
  }
  void TearDown() override {
    if (Frame)
      for (TFormChild* child : Frame->Children())
        child->Modified = false;
    Sending.reset();
    Progress.reset();
    Store.reset();
    Help.reset();
    Course.reset();
    CopyCheck.reset();
    Morse.reset();
    Automation.reset();
    PasteSymbol.reset();
    About.reset();
    Settings.reset();
    Frame.reset();
    SetClipboard(nullptr);
    SetModalUI(nullptr);
  }
  std::vector<QWidget*> Windows() const {
    return {Frame.get(),      Settings.get(), About.get(),     PasteSymbol.get(),
            Automation.get(), Morse.get(),    CopyCheck.get(), Course.get(),
            Help.get(),       Progress.get(), Sending.get()};
  }

  QTemporaryDir Dir;
  TScriptedModalUI UI;
  TMemoryClipboard Clip;
  std::unique_ptr<TFormMain> Frame;
  std::unique_ptr<TDialogSettings> Settings;
  std::unique_ptr<TFormAbout> About;
  std::unique_ptr<TDialogPasteSymbol> PasteSymbol;
  std::unique_ptr<TDialogAutomation> Automation;
  std::unique_ptr<TDialogMorse> Morse;
  std::unique_ptr<TFormCopyCheck> CopyCheck;
  std::unique_ptr<TFormCourse> Course;
  std::unique_ptr<TFormHelp> Help;
  std::unique_ptr<TCourseStore> Store;
  std::unique_ptr<TFormProgress> Progress;
  std::unique_ptr<TFormSending> Sending;
};

std::string Joined(const std::vector<std::string>& Lines) {
  std::string text;
  for (const std::string& line : Lines)
    text += line + "\n";
  return text;
}

TEST_P(KeyboardTest, EveryMenuItemHasItsOwnAltKey) {
  // The window list is made as the menu opens.
  emit Frame->NWindows->aboutToShow();
  std::vector<std::string> faults;
  for (QWidget* window : Windows()) {
    const std::vector<std::string> more = MenuFaults(window);
    faults.insert(faults.end(), more.begin(), more.end());
  }
  EXPECT_TRUE(faults.empty()) << Joined(faults);
}

TEST_P(KeyboardTest, EveryCaptionedControlHasItsOwnAltKeyInItsWindow) {
  std::vector<std::string> faults;
  for (QWidget* window : Windows()) {
    const std::vector<std::string> more = Faults(CaptionedControls(window));
    faults.insert(faults.end(), more.begin(), more.end());
  }
  EXPECT_TRUE(faults.empty()) << Joined(faults);
}

TEST_P(KeyboardTest, EveryFieldIsLedToByItsLabel) {
  std::vector<std::string> faults;
  for (QWidget* window : Windows()) {
    const std::vector<std::string> more = UnlabelledFields(window);
    faults.insert(faults.end(), more.begin(), more.end());
  }
  EXPECT_TRUE(faults.empty()) << Joined(faults);
}

// The question before a changed radiogram closes.
TEST_P(KeyboardTest, TheSaveQuestionsButtonsHaveTheirOwnAltKeys) {
  std::vector<TCaptioned> buttons;
  for (const char* key : {"ButtonYes", "ButtonNo", "ButtonCancel"})
    buttons.push_back({key, AnsiToQString(Frame->OtherText(key)), {}});
  const std::vector<std::string> faults = Faults(buttons);
  EXPECT_TRUE(faults.empty()) << Joined(faults);
}

bool TabStop(const QWidget* Widget, const QWidget* Window) {
  return (Widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !Widget->focusProxy() &&
         Widget->isVisible() && Widget->isEnabled() && Widget->window() == Window;
}

QRect Place(const QWidget* Widget, const QWidget* Window) {
  return QRect(Widget->mapTo(Window, QPoint(0, 0)), Widget->size());
}

// Left to right along a row, rows from the top, and up again only into a column on the right.
bool ReadsAfter(const QRect& A, const QRect& B) {
  if (B.top() <= A.bottom() && A.top() <= B.bottom())
    return B.left() > A.left();
  return B.top() > A.top() || B.left() > A.right();
}

// Tab from the window's focus round to it again: every control it can stop at is a stop, each
// once, in reading order but for the one step back to the start, and none that cannot show the
// focus. Shown by the window's name and its stops.
std::vector<std::string> TabFaults(QWidget* Window) {
  std::vector<std::string> faults;
  const QString window = Name(Window);
  auto fault = [&](const QString& Text) { faults.push_back((window + ": " + Text).toStdString()); };
  QWidget* first = QApplication::focusWidget();
  if (!first || first->window() != Window) {
    fault("no control has the focus");
    return faults;
  }
  std::vector<QWidget*> stops;
  for (QWidget* current = first;;) {
    stops.push_back(current);
    QTest::keyClick(current, Qt::Key_Tab);
    QWidget* next = QApplication::focusWidget();
    if (next == first)
      break;
    if (!next || next == current || std::find(stops.begin(), stops.end(), next) != stops.end()) {
      fault(QString("Tab does not go on from %1").arg(Name(current)));
      return faults;
    }
    current = next;
  }
  for (QWidget* w : Window->findChildren<QWidget*>())
    if (TabStop(w, Window) && std::find(stops.begin(), stops.end(), w) == stops.end())
      fault(QString("Tab never reaches %1").arg(Name(w)));
  int backwards = 0;
  for (size_t i = 0; i < stops.size(); ++i) {
    if (stops[i]->metaObject() == &QWidget::staticMetaObject)
      fault(QString("Tab stops at a bare %1 in %2")
                .arg(Name(stops[i]), Name(stops[i]->parentWidget())));
    if (!ReadsAfter(Place(stops[i], Window), Place(stops[(i + 1) % stops.size()], Window)))
      ++backwards;
  }
  if (backwards > 1) {
    QStringList order;
    for (const QWidget* w : stops)
      order << Name(w);
    fault("Tab goes against the reading order: " + order.join(", "));
  }
  return faults;
}

std::vector<std::string> TabFaultsShown(QWidget* Window) {
  Window->show();
  Window->raise();
  Window->activateWindow();
  if (!QTest::qWaitForWindowActive(Window))
    return {Name(Window).toStdString() + ": never active"};
  return TabFaults(Window);
}

TEST_P(KeyboardTest, TabReachesEveryControlOfEveryWindowInReadingOrder) {
  // Every control of the transmission settings open, and a symbol chosen for the weights' grid.
  for (QCheckBox* box :
       {Morse->CheckBoxFarnsworth, Morse->CheckBoxNoise, Morse->CheckBoxQsb, Morse->CheckBoxQrm})
    box->setChecked(true);
  Automation->CheckListBoxSetSymbols->item(33)->setCheckState(Qt::Checked);
  std::vector<std::string> faults;
  auto add = [&faults](const std::vector<std::string>& More) {
    faults.insert(faults.end(), More.begin(), More.end());
  };
  for (QWidget* window : Windows()) {
    if (window == Frame.get())
      continue;
    if (window == Automation.get()) {
      for (const auto& [page, weights] : {std::pair{0, 0}, {0, 1}, {1, 0}}) {
        Automation->PageControl->setCurrentIndex(page);
        Automation->PageControl1->setCurrentIndex(weights);
        add(TabFaultsShown(window));
      }
    } else {
      add(TabFaultsShown(window));
    }
    window->hide();
  }
  EXPECT_TRUE(faults.empty()) << Joined(faults);
}

// A report or a text shown to be read has a caret the arrows move, as a reader reads it.
TEST_P(KeyboardTest, TextsShownToBeReadAreReadWithTheArrows) {
  const std::pair<const char*, QPlainTextEdit*> texts[] = {
      {"copy check's report", CopyCheck->MemoReport},
      {"course's sent text", Course->MemoSent},
      {"course's report", Course->MemoReport},
      {"analyser's statistics", Automation->MemoStatistic},
      {"About box's credits", About->MemoCredits},
  };
  for (const auto& [what, text] : texts) {
    text->setPlainText("first line\nsecond line");
    text->moveCursor(QTextCursor::Start);
    QTest::keyClick(text, Qt::Key_Down);
    QTest::keyClick(text, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(text->textCursor().selectedText(), "second line") << what;
    EXPECT_TRUE(text->isReadOnly()) << what;
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, KeyboardTest, ::testing::Values("", "Rus.lng", "Eng.lng"),
                         [](const ::testing::TestParamInfo<const char*>& Info) {
                           const std::string name = Info.param;
                           return name.empty() ? std::string("BuiltIn") : name.substr(0, 3);
                         });

} // namespace
