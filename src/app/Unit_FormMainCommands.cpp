// The frame's File, Edit and Windows commands, their enabling, and the status panels.
#include "Unit_FormMain.h"

#include "AnsiText.h"
#include "Application.h"
#include "Clipboard.h"
#include "CodePages.h"
#include "MorseCode.h"
#include "Unit_DialogAutomation.h"
#include "Unit_DialogPasteSymbol.h"
#include "Unit_DialogSettings.h"
#include "Unit_FormChild.h"

#include <QActionGroup>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>

// Connects the frame's commands to the document window in front and to the tool windows.
// CreateDocumentCommands gives the actions a handler to run and, for most, one that sets their
// enabled state or tick. The document handlers ask ActiveChild or ActiveMemo afresh on each call
// and do nothing when the answer is null, so no pointer to a document is kept between calls.
// Children lists the document windows for the Windows menu, the closing query and option changes.
// The caption and status panels are likewise worked out from the current child each time they are
// refreshed.
TFormChild* TFormMain::ActiveChild() const {
  return qobject_cast<TFormChild*>(ClientArea->currentSubWindow());
}

TColorMemo* TFormMain::ActiveMemo() const {
  TFormChild* child = ActiveChild();
  return child ? child->Memo : nullptr;
}

std::vector<TFormChild*> TFormMain::Children() const {
  std::vector<TFormChild*> children;
  // Creation order does not change as windows are activated, so a radiogram keeps its place in the
  // Windows menu until an earlier one is closed. Subwindows of another class are left out by the
  // cast.
  for (QMdiSubWindow* window : ClientArea->subWindowList(QMdiArea::CreationOrder))
    if (auto* child = qobject_cast<TFormChild*>(window))
      children.push_back(child);
  return children;
}

void TFormMain::CreateDocumentCommands() {
  FileNew->OnExecute = [this] { FileNewExecute(); };
  FileOpen->OnExecute = [this] { FileOpenExecute(); };
  FileSave->OnExecute = [this] { FileSaveExecute(); };
  FileSave->OnUpdate = [this](TAction* action) { FileSaveUpdate(action); };
  FileSaveAs->OnExecute = [this] { FileSaveAsExecute(); };
  // Save As, Close and Select All share one update handler, since they need nothing but an active
  // child. Cut, Copy and Delete share another, which also needs a selection.
  FileSaveAs->OnUpdate = [this](TAction* action) { FileSaveAsCloseSelectAllUpdate(action); };
  FileClose->OnExecute = [this] { FileCloseExecute(); };
  FileClose->OnUpdate = [this](TAction* action) { FileSaveAsCloseSelectAllUpdate(action); };

  EditUndo->OnExecute = [this] { EditUndoExecute(); };
  EditUndo->OnUpdate = [this](TAction* action) { EditUndoUpdate(action); };
  EditCut->OnExecute = [this] { EditCutExecute(); };
  EditCut->OnUpdate = [this](TAction* action) { EditCutCopyDeleteUpdate(action); };
  EditCopy->OnExecute = [this] { EditCopyExecute(); };
  EditCopy->OnUpdate = [this](TAction* action) { EditCutCopyDeleteUpdate(action); };
  EditPaste->OnExecute = [this] { EditPasteExecute(); };
  EditPaste->OnUpdate = [this](TAction* action) { EditPasteUpdate(action); };
  EditDelete->OnExecute = [this] { EditDeleteExecute(); };
  EditDelete->OnUpdate = [this](TAction* action) { EditCutCopyDeleteUpdate(action); };
  EditSelectAll->OnExecute = [this] { EditSelectAllExecute(); };
  EditSelectAll->OnUpdate = [this](TAction* action) { FileSaveAsCloseSelectAllUpdate(action); };

  ServiceSettings->OnExecute = [this] { ServiceSettingsExecute(); };
  // Qt ignores setChecked on an action that is not checkable, so this must be set for the update
  // handler's tick to show.
  ServicePasteSymbol->setCheckable(true);
  ServicePasteSymbol->OnExecute = [this] { ServicePasteSymbolExecute(); };
  ServicePasteSymbol->OnUpdate = [this](TAction* action) { ServicePasteSymbolUpdate(action); };
  ServiceGenerator->setCheckable(true);
  ServiceGenerator->OnExecute = [this] { ServiceGeneratorExecute(); };
  ServiceGenerator->OnUpdate = [this](TAction* action) { ServiceGeneratorUpdate(action); };
  ServiceAnalizator->setCheckable(true);
  ServiceAnalizator->OnExecute = [this] { ServiceAnalizatorExecute(); };
  ServiceAnalizator->OnUpdate = [this](TAction* action) { ServiceAnalizatorUpdate(action); };

  // Qt passes a null window when no subwindow is active any more. The cast then gives null and
  // FormActivate is skipped, but the caption is still rebuilt, which drops the closed radiogram's
  // name.
  connect(ClientArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
    if (auto* child = qobject_cast<TFormChild*>(window))
      child->FormActivate();
    UpdateCaption();
  });
  // The list is rebuilt each time the menu is about to open, so opening, closing or renaming a
  // document needs no update of the menu.
  connect(NWindows, &QMenu::aboutToShow, this, [this] { FillWindowList(); });
}

// The document area does not report its current radiogram again when the frame is reentered,
// yet it is the window the user turned to last.
void TFormMain::changeEvent(QEvent* Event) {
  QMainWindow::changeEvent(Event);
  // ActivationChange arrives both when the frame gains and when it loses activation;
  // isActiveWindow lets through the gain alone.
  if (Event->type() == QEvent::ActivationChange && isActiveWindow())
    if (TFormChild* child = ActiveChild())
      child->FormActivate();
}

TFormChild* TFormMain::NewChild() {
  auto* child = new TFormChild(ClientArea);
  // A title change in any child rebuilds the caption, but UpdateCaption reads the active child's
  // title, so a change in a background window leaves the caption as it was.
  connect(child, &QWidget::windowTitleChanged, this, [this] { UpdateCaption(); });
  // The frame names the new window while the open dialog is up, before it holds a radiogram.
  child->SetCaption(ChildCaption);
  child->Memo->setFocus();
  return child;
}

void TFormMain::FileNewExecute() { NewChild()->NewRadiogram(); }

void TFormMain::FileOpenExecute() {
  // The window exists before the open dialog is answered. If OpenRadiogram returns false, it is
  // closed again so that no empty document stays behind.
  TFormChild* child = NewChild();
  if (!child->OpenRadiogram())
    child->close();
}

void TFormMain::FileSaveExecute() {
  if (TFormChild* child = ActiveChild())
    child->SaveRadiogram();
}

void TFormMain::FileSaveAsExecute() {
  if (TFormChild* child = ActiveChild())
    child->SaveRadiogramAs();
}

void TFormMain::FileCloseExecute() {
  if (TFormChild* child = ActiveChild())
    child->close();
}

void TFormMain::FileSaveUpdate(TAction* Action) {
  TFormChild* child = ActiveChild();
  Action->setEnabled(child && child->Modified);
}

void TFormMain::FileSaveAsCloseSelectAllUpdate(TAction* Action) {
  Action->setEnabled(ActiveChild() != nullptr);
}

void TFormMain::EditUndoUpdate(TAction* Action) {
  TColorMemo* memo = ActiveMemo();
  Action->setEnabled(memo && memo->CanUndo());
}

void TFormMain::EditCutCopyDeleteUpdate(TAction* Action) {
  TColorMemo* memo = ActiveMemo();
  Action->setEnabled(memo && memo->GetSelLength() > 0);
}

void TFormMain::EditPasteUpdate(TAction* Action) {
  // The memo is tested first, so the clipboard is not queried while no document is active.
  Action->setEnabled(ActiveMemo() && Clipboard().HasText() && Clipboard().TextIsNotEmpty());
}

void TFormMain::EditUndoExecute() {
  if (TColorMemo* memo = ActiveMemo())
    memo->Undo();
}

void TFormMain::EditCutExecute() {
  if (TColorMemo* memo = ActiveMemo())
    memo->CutToClipboard();
}

void TFormMain::EditCopyExecute() {
  if (TColorMemo* memo = ActiveMemo())
    memo->CopyToClipboard();
}

void TFormMain::EditPasteExecute() {
  if (TColorMemo* memo = ActiveMemo())
    memo->PasteFromClipboard();
}

void TFormMain::EditDeleteExecute() {
  if (TColorMemo* memo = ActiveMemo())
    memo->InsertText("");
}

void TFormMain::EditSelectAllExecute() {
  if (TColorMemo* memo = ActiveMemo())
    memo->SelectAll();
}

void TFormMain::ServiceSettingsExecute() {
  if (TDialogSettings* settings = DialogSettings())
    settings->ShowModal();
}

void TFormMain::ServicePasteSymbolExecute() {
  TDialogPasteSymbol* window = DialogPasteSymbol();
  if (!window)
    return;
  // The command is a toggle. Showing is followed by raise and activateWindow, so the window comes
  // to the front and takes the keyboard.
  if (window->isVisible()) {
    window->hide();
  } else {
    window->show();
    window->raise();
    window->activateWindow();
  }
}

void TFormMain::ServicePasteSymbolUpdate(TAction* Action) {
  const TDialogPasteSymbol* window = DialogPasteSymbol();
  // The tick is read from the window's visibility and not from the last click, so it also clears
  // when the window is hidden in some other way.
  Action->setChecked(window && window->isVisible());
}

namespace {

// One command opens the window on its tab, a second use hides it; while the window shows the
// other tab, the command switches it to its own.
void ToggleAutomationPage(TDialogAutomation* Window, QWidget* Tab) {
  if (Window->isVisible() && Window->PageControl->currentWidget() == Tab) {
    Window->hide();
  } else {
    Window->show();
    Window->raise();
    Window->activateWindow();
  }
  // This runs after either branch. When the window was just hidden, Tab is already the current
  // page and the call changes nothing.
  Window->PageControl->setCurrentWidget(Tab);
}

bool ShowsAutomationPage(const TDialogAutomation* Window, const QWidget* Tab) {
  // The null test comes first, so callers may pass a null Tab along with a null Window.
  return Window && Window->isVisible() && Window->PageControl->currentWidget() == Tab;
}

} // namespace

void TFormMain::ServiceGeneratorExecute() {
  if (TDialogAutomation* window = DialogAutomation())
    ToggleAutomationPage(window, window->TabSheetGenerator);
}

void TFormMain::ServiceAnalizatorExecute() {
  if (TDialogAutomation* window = DialogAutomation())
    ToggleAutomationPage(window, window->TabSheetAnalizator);
}

void TFormMain::ServiceGeneratorUpdate(TAction* Action) {
  const TDialogAutomation* window = DialogAutomation();
  Action->setChecked(ShowsAutomationPage(window, window ? window->TabSheetGenerator : nullptr));
}

void TFormMain::ServiceAnalizatorUpdate(TAction* Action) {
  const TDialogAutomation* window = DialogAutomation();
  Action->setChecked(ShowsAutomationPage(window, window ? window->TabSheetAnalizator : nullptr));
}

void TFormMain::AttachDialogAutomation(TDialogAutomation* Dialog) {
  Dialog->FrameFileNew = FileNew;
  Dialog->FrameServiceGenerator = ServiceGenerator;
  // The dialog gets a function, not a memo pointer, so it reaches whichever memo is active at the
  // time of the call. The function holds the frame's pointer and must not be called after the
  // frame is gone.
  Dialog->FrameActiveMemo = [this] { return ActiveMemo(); };
  Dialog->SetKeyedSymbols([](unsigned char Oem) { return IsKeyedSymbol(Oem); });
}

void TFormMain::UpdateWindowsMenu() { WindowsMenu->Update(); }

// The frame names its active radiogram as a platform's MDI frame does for a maximised child,
// whichever way the child was activated.
void TFormMain::UpdateCaption() {
  QString caption = AnsiToQString(Application().Title);
  if (TFormChild* child = ActiveChild())
    caption += QStringLiteral(" - [") + child->windowTitle() + "]";
  setWindowTitle(caption);
}

void TFormMain::FillWindowList() {
  // Deleting a QAction also takes it out of its menu. The vector is cleared straight after, so no
  // deleted item is left for the next opening to delete again.
  for (QAction* action : FWindowListActions)
    delete action;
  FWindowListActions.clear();
  auto* group = new QActionGroup(NWindows);
  QMdiSubWindow* current = ClientArea->currentSubWindow();
  int number = 0;
  for (TFormChild* child : Children()) {
    // The first nine are chosen by their number; a file named with an & shows it, instead of
    // taking it for the item's letter.
    const QString caption = QString(child->windowTitle()).replace('&', "&&");
    // A second window titled R&D.txt becomes "&2 R&&D.txt"; the tenth and later windows get the
    // caption alone. The number is filled in before the caption, so a percent sign and digit in a
    // file name are not taken for a field.
    QAction* item =
        NWindows->addAction(++number <= 9 ? QString("&%1 %2").arg(number).arg(caption) : caption);
    item->setCheckable(true);
    item->setChecked(child == current);
    group->addAction(item);
    connect(item, &QAction::triggered, this, [this, child] {
      ClientArea->setActiveSubWindow(child);
      child->Memo->setFocus();
    });
    FWindowListActions.push_back(item);
  }
}

bool TFormMain::FormClose() {
  // The first child whose query returns false ends the loop, and the later ones are not asked. No
  // window is closed here; the result only tells the caller whether closing may go on.
  for (TFormChild* child : Children())
    if (!child->QuerySaveRadiogram(true))
      return false;
  return true;
}

void TFormMain::ApplyOptionsToChildren() {
  for (TFormChild* child : Children())
    child->UpdateOptions();
  if (TDialogPasteSymbol* window = DialogPasteSymbol())
    window->UpdateFonts();
  if (TDialogAutomation* window = DialogAutomation())
    window->UpdateFonts();
}

void TFormMain::StatusTexts(std::string& Panel0, std::string& Panel1) const {
  Panel0.clear();
  Panel1.clear();
  TFormChild* child = ActiveChild();
  if (!child)
    return;
  TColorMemo* memo = child->Memo;
  const int selected = memo->GetSelLength();
  // A selection of 12 shows as "[12]". Without one the panel gives the caret's place.
  if (selected > 0) {
    Panel0 = "[" + std::to_string(selected) + "]";
  } else {
    const TPoint caret = memo->GetCaretPos();
    // The row is counted from zero and shown from one, while the column is shown as it stands: Y 4
    // and X 7 give "5:7".
    Panel0 = std::to_string(caret.Y + 1) + ":" + std::to_string(caret.X);
  }
  if (child->Modified)
    Panel1 = OtherText("006");
}

void TFormMain::Timer_sbUpdateTimer() {
  // The labels themselves hold the last texts shown, so no second copy has to be kept in step.
  // SetStatusPanels is called only when one of the two differs.
  const std::string old0 = QStringToAnsi(StatusPanels[0]->text());
  const std::string old1 = QStringToAnsi(StatusPanels[1]->text());
  std::string new0;
  std::string new1;
  StatusTexts(new0, new1);
  if (new0 != old0 || new1 != old1)
    SetStatusPanels(new0, new1);
}
