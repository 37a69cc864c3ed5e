// The paste-symbol window in the program: the frame's command that shows and hides it, and the
// radiograms it pastes into.
#include "AnsiText.h"
#include "AutomationControls.h"
#include "Clipboard.h"
#include "FrameTest.h"
#include "ModalUI.h"
#include "Unit_DialogAutomation.h"
#include "Unit_DialogPasteSymbol.h"
#include "Unit_DialogSettings.h"
#include "Unit_FormChild.h"
#include "Unit_FormMain.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The tests first steer which form Frame->LastActiveForm names, then paste and look where the
// symbol landed. The frame comes from the base fixture, so the window is built after the base's
// SetUp.
class PasteSymbolTest : public TFrameTest {
protected:
  void SetUp() override {
    TFrameTest::SetUp();
    Window = std::make_unique<TDialogPasteSymbol>();
    Frame->show();
  }
  // The window goes first, the reverse of SetUp, so that it does not outlive what the base has set
  // up.
  void TearDown() override {
    Window.reset();
    TFrameTest::TearDown();
  }
  // The pointer is the frame's active child and not the test's to delete; it dangles once a close
  // and its deferred deletion have run. The memo gives the text back with a line end: "first"
  // reads as "first\r\n".
  TFormChild* NewDocument(const std::string& Text) {
    Frame->FileNewExecute();
    TFormChild* child = Frame->ActiveChild();
    child->Memo->Lines()->SetText(Text);
    return child;
  }
  void Paste(int Code) {
    // The list begins at code 32, so code 65 ("A") is row 33 and code 252 is row 220.
    Window->ListBoxOfSymbols->setCurrentRow(Code - 32);
    Window->ButtonPaste->click();
  }
  // A closed window is deleted once the event loop runs.
  void CloseActiveDocument() {
    Frame->FileClose->Execute();
    // The test body runs no event loop, so the deferred deletions are delivered by hand, for all
    // objects (nullptr).
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  bool Checked() {
    // The check mark is brought up to date by Update; read without it, it could still show the
    // state before the last click.
    Frame->ServicePasteSymbol->Update();
    return Frame->ServicePasteSymbol->isChecked();
  }

  std::unique_ptr<TDialogPasteSymbol> Window;
};

TEST_F(PasteSymbolTest, CommandShowsAndHidesTheWindowAndIsCheckedWhileItIsShown) {
  EXPECT_FALSE(Window->isVisible()) << "created hidden";
  Frame->ServicePasteSymbol->Update();
  EXPECT_TRUE(Frame->ServicePasteSymbol->isEnabled());
  EXPECT_TRUE(Frame->ServicePasteSymbol->isCheckable());
  EXPECT_FALSE(Checked());
  Frame->ServicePasteSymbol->Execute();
  EXPECT_TRUE(Window->isVisible());
  // Not modal, so the user can go on working in the radiogram while the window is open.
  EXPECT_FALSE(Window->isModal());
  EXPECT_TRUE(Checked());
  Frame->ServicePasteSymbol->Execute();
  EXPECT_FALSE(Window->isVisible());
  EXPECT_FALSE(Checked());
  Frame->ServicePasteSymbol->Execute();
  Window->ButtonClose->click();
  EXPECT_FALSE(Checked()) << "the close button hides it as well";
}

TEST_F(PasteSymbolTest, PasteReplacesTheSelectionOfTheRadiogramActivatedLast) {
  TFormChild* first = NewDocument("first");
  TFormChild* second = NewDocument("CQ CQ DE");
  Frame->ServicePasteSymbol->Execute();
  // Showing the paste window must not make it the last active form, or it would have no radiogram
  // to paste into.
  ASSERT_EQ(Frame->LastActiveForm, second);
  second->Memo->SelectAll();
  Paste(252);
  EXPECT_EQ(second->Memo->Lines()->GetText(), "\xFC\r\n");
  EXPECT_EQ(first->Memo->Lines()->GetText(), "first\r\n");
}

TEST_F(PasteSymbolTest, PasteGoesIntoAFormatEditOfTheGeneratorWindowActivatedLast) {
  TFormChild* document = NewDocument("CQ");
  TDialogAutomation automation;
  automation.show();
  automation.Edit12->setFocus();
  // Called directly, so the test does not hang on the window system activating the dialog.
  automation.FormActivate();
  ASSERT_EQ(Frame->LastActiveForm, &automation);
  automation.Edit12->SetOemText("ab");
  // Between "a" and "b", so the symbol must land at the cursor and not at either end.
  automation.Edit12->setCursorPosition(1);
  Paste(252);
  // The literal is split because "\xFCb" would be read as one hexadecimal escape, "b" being a hex
  // digit.
  EXPECT_EQ(automation.Edit12->OemText(), "a\xFC"
                                          "b")
      << "the code as it is, no conversion";
  EXPECT_EQ(document->Memo->Lines()->GetText(), "CQ\r\n");
}

// Code 255 is a no-break space in the radiogram font; the dividers field keeps it 255.
TEST_F(PasteSymbolTest, PasteOf255GoesIntoTheDividersFieldAs255) {
  TDialogAutomation automation;
  automation.show();
  // The field can take the focus only while its page is the one shown.
  automation.PageControl->setCurrentWidget(automation.TabSheetAnalizator);
  automation.MemoDevideSymbols->SetOemText(" ");
  automation.MemoDevideSymbols->setFocus();
  // Behind the blank, so that the pasted symbol must come second.
  automation.MemoDevideSymbols->moveCursor(QTextCursor::End);
  automation.FormActivate();
  Paste(255);
  EXPECT_EQ(automation.MemoDevideSymbols->OemText(), " \xFF");
}

TEST_F(PasteSymbolTest, ARadiogramTurnedBackToFromTheGeneratorWindowIsTheTarget) {
  TFormChild* document = NewDocument("CQ");
  TDialogAutomation automation;
  automation.show();
  automation.Edit11->setFocus();
  QApplication::setActiveWindow(&automation);
  ASSERT_EQ(Frame->LastActiveForm, &automation);
  // Activating the frame makes its active radiogram the target again, not the frame itself.
  QApplication::setActiveWindow(Frame.get());
  EXPECT_EQ(Frame->LastActiveForm, document);
  document->Memo->SelectAll();
  Paste(65);
  EXPECT_EQ(document->Memo->Lines()->GetText(), "A\r\n");
  EXPECT_EQ(automation.Edit11->OemText(), "=|") << "its format text as it was";
}

TEST_F(PasteSymbolTest, AClosedRadiogramIsNeverATarget) {
  Frame->FileNewExecute();
  TFormChild* first = Frame->ActiveChild();
  Frame->FileNewExecute();
  CloseActiveDocument();
  EXPECT_EQ(Frame->LastActiveForm, first) << "the next radiogram became active";

  // The last one: closed but not yet deleted, it takes nothing.
  Frame->FileClose->Execute();
  EXPECT_EQ(Frame->LastActiveForm, nullptr);
  Paste(65);
  EXPECT_EQ(first->Memo->Lines()->GetText(), "");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(Frame->Children().empty());
  Paste(66); // nothing to paste into, and nothing fails
}

TEST_F(PasteSymbolTest, AppliedSettingsReachTheList) {
  Settings->FontDialog.Font.SetName("Courier New");
  Settings->ButtonAply->click();
  // The expected font is taken from the applied options, not from the dialog's field, so it shows
  // that the list follows what was applied.
  EXPECT_EQ(Window->ListBoxOfSymbols->font(), Settings->OptionsFont().ToQFont());
}

} // namespace
