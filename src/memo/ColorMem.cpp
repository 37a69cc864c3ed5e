// The memo's data model: creation, properties, the update bracket, the change notification and
// the hooks on the line list, the font and the colour pairs.
#include "ColorMem.h"

#include "ColorMemAccessible.h"
#include "Finally.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QScrollBar>

namespace {

// The platform's border height; the caret is two of them wide.
constexpr int SystemBorderHeight = 1;

} // namespace

TColorMemo::TColorMemo(QWidget* AOwner)
    : QAbstractScrollArea(AOwner), FCanvas(std::make_unique<TQtCanvas>()),
      FSystemCaret(viewport()) {
  FVersion = "1.20";
  FLines = std::make_unique<TStrings>();
  FLines->OnChange = [this](TObject* Sender) { LinesChanged(Sender); };
  FUpdateCount = 0;
  ResetCaret();
  ResetScroll();
  ResetSelection();
  // Needs the line list and the canvas, since with no layout built yet it stores a fresh formatter
  // made from both.
  SaveModifyState();
  FShiftState = 0;
  FState = msFormatPending | msScrollRangePending | msScrollResetPending | msFullRepaint;
  setCursor(Qt::IBeamCursor);
  InstallColorMemoAccessibility();

  // The font's own reaction to a change is to tell the window, as the platform does.
  FOldFontChange = [this](TObject*) { WMSetFont(); };
  // Hooked before FTextColor exists; WMSetFont returns early while that pointer is null.
  FFont.OnChange = [this](TObject* Sender) { FontChanged(Sender); };
  FCanvas->Font().Assign(FFont);

  FTextColor = std::make_unique<TSymbolColor>(clBlack, clWhite);
  FTextColor->OnChange = [this](TObject* Sender) { TextColorChanged(Sender); };
  FSelectColor = std::make_unique<TSymbolColor>(clWhite, clHighlight);
  FSelectColor->OnChange = [this](TObject* Sender) { SelectColorChanged(Sender); };
  FDisableColor = std::make_unique<TSymbolColor>(clGray, clWhite);
  FDisableColor->OnChange = [this](TObject* Sender) { DisableColorChanged(Sender); };

  setFocusPolicy(Qt::StrongFocus);
  // Paint covers its band itself and the rest of the window keeps its pixels.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setAttribute(Qt::WA_NoSystemBackground);
  viewport()->setAutoFillBackground(false);
  viewport()->setCursor(Qt::IBeamCursor);
  // Both bars start off, matching the initial ssNone of FScrollBars, but are connected already.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ConnectScrollBar(horizontalScrollBar(), Qt::Horizontal);
  ConnectScrollBar(verticalScrollBar(), Qt::Vertical);
  ApplyBorderStyle();
  resize(185, 89);
}

TColorMemo::~TColorMemo() {
  FDestroying = true;
  // Must go here: FSystemCaret is declared after FCaret and so is destroyed before it, while the
  // TCaret destructor still calls into it.
  FCaret.reset();
  FFont.OnChange = nullptr;
}

void TColorMemo::SetCanvas(std::unique_ptr<TCanvas> ACanvas) {
  FCanvas = std::move(ACanvas);
  // Widths and layout measured on the old canvas no longer hold, so both are marked unusable
  // before WMSetFont lays the text out again.
  FLineWidthsValid = false;
  FLayoutReusable = false;
  FCanvas->Font().Assign(FFont);
  WMSetFont();
}

void TColorMemo::SetBorderStyle(TBorderStyle Value) {
  if (Value == FBorderStyle)
    return;
  FBorderStyle = Value;
  ApplyBorderStyle();
}

void TColorMemo::SetCtl3D(bool Value) {
  if (Value == FCtl3D)
    return;
  FCtl3D = Value;
  // Without a border the look is only remembered; SetBorderStyle applies it when a single border
  // is chosen.
  if (FBorderStyle == bsSingle)
    ApplyBorderStyle();
}

// A single border is a sunken client edge in the 3-D look and a plain line otherwise.
void TColorMemo::ApplyBorderStyle() {
  if (FBorderStyle == bsNone) {
    setFrameStyle(QFrame::NoFrame);
  } else if (FCtl3D) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  } else {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
  }
}

void TColorMemo::SetLines(const TStrings& Value) {
  // Done first so that caret, selection and scroll return to the start even when Value equals the
  // present text, a case in which LinesChanged returns without resetting.
  ResetState();
  FLines->Assign(Value);
}

void TColorMemo::SetHideSelection(bool Value) {
  if (Value == FHideSelection)
    return;
  FHideSelection = Value;
  RepaintNow();
}

void TColorMemo::SetColor(TColor Value) {
  if (Value == FColor)
    return;
  FColor = Value;
  Include(msFullRepaint);
  RepaintNow();
}

std::string TColorMemo::Text() const {
  std::string s = FLines->GetText();
  // Drops one line end only: "AB\r\n" becomes "AB", while "AB\r\n\r\n" keeps its empty last line
  // as "AB\r\n".
  if (s.size() >= 2 && s.compare(s.size() - 2, 2, "\r\n") == 0)
    s.resize(s.size() - 2);
  return s;
}

void TColorMemo::SetText(const std::string& Value) {
  // Setting the text the memo already has leaves caret, selection and scroll where they are.
  if (Value != Text())
    FLines->SetText(Value);
}

void TColorMemo::Loaded() {
  if (OnChange)
    OnChange(this);
}

// ---- Update bracket and change notification ------------------------------------------------

void TColorMemo::BeginUpdate() {
  ++FUpdateCount;
}

void TColorMemo::EndUpdate() {
  // An EndUpdate without its BeginUpdate is ignored. Brackets nest: after two begins the first end
  // takes the count from 2 to 1 and does nothing, and the second reaches 0 and runs UpdateChanges.
  if (FUpdateCount <= 0)
    return;
  if (--FUpdateCount == 0)
    UpdateChanges();
}

void TColorMemo::UpdateChanges() {
  // With nothing to repaint, readers are still told, because a caret that only moved does not
  // count as modified.
  if (!IsModified()) {
    TellReaders();
    return;
  }
  if (FCaret)
    FCaret->Hide();
  // Set for this repaint alone; the closing step clears it and shows the caret again even if
  // painting throws.
  Include(msPartialPaint);
  TryFinally([&] { RepaintNow(); },
             [&] {
               if (FCaret)
                 FCaret->Show();
               Exclude(msPartialPaint);
             });
  // A window that cannot paint (hidden, minimised, no size) must still report the change, or
  // its owner would not know the text is modified.
  if (TextChanged())
    SaveModifyState();
  TellReaders();
}

// Compares the present state with the last saved one. The caret is left out, so moving it without
// a selection or scroll change causes no repaint here.
bool TColorMemo::IsModified() const {
  return Has(msFullRepaint) || TextChanged() || !Place().SameSelection(FModifyState) ||
         FScroll != FModifyState.Scroll;
}

void TColorMemo::UnchangedLines(uint64_t Since, int OldCount, int& Head, int& Tail) const {
  Head = 0;
  Tail = 0;
  if (FFastPaths)
    FLines->UnchangedSince(Since, Head, Tail);
  // Head and Tail must not overlap in the shorter of the two texts. With 5 old lines, 3 present
  // ones and 2 for both, common is 3, Head stays 2 and Tail drops to 1. Without fast paths both
  // stay 0, so the whole text counts as changed.
  const int common = std::min(OldCount, FLines->Count());
  Head = std::min(Head, common);
  Tail = std::min(Tail, common - Head);
}

void TColorMemo::SaveModifyState() {
  // The owner is notified while the saved text is still the old one, since TextChanged compares
  // against it. Saving the new text below then ends the difference, so the same change is not
  // reported again.
  if (TextChanged())
    Change();
  if (!FModifyState.Formatter)
    FModifyState.Formatter = NewFormatter();
  if (FFormatter) {
    // The layout may be shared only if it was built from the lines as they stand now.
    if (FLayoutChangeCount == FLines->ChangeCount()) {
      FModifyState.Formatter = FFormatter;
    } else {
      // The copy reads its rows' texts from the lines as they are now.
      std::shared_ptr<TFormatter> copy = NewFormatter();
      copy->Assign(FFormatter.get());
      FModifyState.Formatter = std::move(copy);
    }
  }
  if (FModifyState.TextChangeCount != FLines->ChangeCount()) {
    FModifyState.Text = CurrentLines();
    FModifyState.TextChangeCount = FLines->ChangeCount();
  }
  // Assigns only the base part, so the formatter, text and change count set above are kept.
  static_cast<TMemoPlace&>(FModifyState) = Place();
}

TMemoPlace TColorMemo::Place() const {
  TMemoPlace place;
  place.CaretRow = FCaretRow;
  place.CaretCol = FCaretCol;
  place.CaretX = FCaretX;
  place.CaretY = FCaretY;
  place.SelStartRow = FSelStartRow;
  place.SelStartCol = FSelStartCol;
  place.SelEndRow = FSelEndRow;
  place.SelEndCol = FSelEndCol;
  place.Scroll = FScroll;
  return place;
}

// Sets the fields only: the caret on screen, the scroll bars and the repaint are left to the
// caller.
void TColorMemo::SetPlace(const TMemoPlace& Value) {
  FCaretRow = Value.CaretRow;
  FCaretCol = Value.CaretCol;
  FCaretX = Value.CaretX;
  FCaretY = Value.CaretY;
  FSelStartRow = Value.SelStartRow;
  FSelStartCol = Value.SelStartCol;
  FSelEndRow = Value.SelEndRow;
  FSelEndCol = Value.SelEndCol;
  FScroll = Value.Scroll;
}

TLineRope TColorMemo::CurrentLines() const {
  TLineRope lines = FModifyState.Text;
  if (FModifyState.TextChangeCount != FLines->ChangeCount()) {
    int head = 0;
    int tail = 0;
    UnchangedLines(FModifyState.TextChangeCount, lines.Count(), head, tail);
    lines.ReplaceMiddle(head, tail, *FLines);
  }
  return lines;
}

bool TColorMemo::TextChanged() const {
  // Equal counts prove that nothing changed. Different counts do not prove a change, so the lines
  // between head and tail are compared; an edit that was reversed gives false.
  if (FModifyState.TextChangeCount == FLines->ChangeCount())
    return false;
  const TLineRope& text = FModifyState.Text;
  int head = 0;
  int tail = 0;
  UnchangedLines(FModifyState.TextChangeCount, text.Count(), head, tail);
  const auto old = [&text](int I) -> const std::string& { return text.Get(I); };
  const auto now = [this](int I) -> const std::string& { return FLines->Get(I); };
  return !SameLinesText(head, text.Count() - tail, old, head, FLines->Count() - tail, now);
}

void TColorMemo::Change() {
  if (OnChange)
    OnChange(this);
}

// The memo's own changes are not compared: a change of many lines would compare the whole text
// each time.
void TColorMemo::LinesChanged(TObject*) {
  if (Has(msInternalChange) || !TextChanged())
    return;
  // The reset reports the change to the owner through SaveModifyState before the layout is marked
  // stale and repainted.
  ResetState();
  InvalidateLayout();
  RepaintNow();
  TellReaders();
}

void TColorMemo::ResetState() {
  ResetCaret();
  // Comes before the selection and scroll are reset, so the saved place still holds their old
  // values. A memo that had a selection or was scrolled therefore counts as modified afterwards.
  SaveModifyState();
  ResetSelection();
  ResetScroll();
}

// Only marks the work as due; nothing is laid out here, and FFormatter keeps its old rows until
// the layout is rebuilt.
void TColorMemo::InvalidateLayout() {
  Include(msFormatPending);
  Include(msScrollRangePending);
  Include(msScrollResetPending);
}

void TColorMemo::ResetCaret() {
  FCaretRow = 0;
  // Rows count from 0 and columns from 1; the pixel place 2, 2 matches the margins NewFormatter
  // passes.
  FCaretCol = 1;
  FCaretX = 2;
  FCaretY = 2;
  if (FCaret)
    FCaret->SetPos(2, 2);
}

void TColorMemo::ResetScroll() {
  FScroll = TMemoScroll{};
}

void TColorMemo::ResetSelection() {
  // A row of -1 stands for no selection, as real rows start at 0.
  FSelStartRow = -1;
  FSelStartCol = -1;
  FSelEndRow = -1;
  FSelEndCol = -1;
}

std::unique_ptr<TFormatter> TColorMemo::NewFormatter() {
  return std::make_unique<TFormatter>(FLines.get(), FCanvas.get(), ClientRect(), 2, 2);
}

std::string TColorMemo::GetRowText(int Row) const {
  // Before the first layout, or for a row outside it, the answer is an empty string.
  if (!FFormatter || Row < 0 || Row >= FFormatter->Count())
    return std::string();
  return FFormatter->RowText(Row);
}

void TColorMemo::RepaintNow() {
  // Qt does not allow a repaint from within a paint, so there, and while the viewport is not
  // visible, the request is only queued. Otherwise the window is painted before this returns.
  if (FInPaint || !viewport()->isVisible()) {
    viewport()->update();
    return;
  }
  viewport()->repaint();
}

TRect TColorMemo::ClientRect() const {
  return Rect(0, 0, ClientWidth(), ClientHeight());
}
int TColorMemo::ClientWidth() const {
  return viewport()->width();
}
int TColorMemo::ClientHeight() const {
  return viewport()->height();
}
bool TColorMemo::HasFocus() const {
  return hasFocus();
}

// ---- Font and colour hooks -----------------------------------------------------------------

void TColorMemo::FontChanged(TObject* Sender) {
  if (FOldFontChange)
    FOldFontChange(Sender);
  if (FFont.Color() != FTextColor->TextColor())
    FTextColor->SetTextColor(FFont.Color());
}

// The font and the text colour pair mirror each other's colour, and the equality test ends the
// exchange. With a black font, setting red takes the else branch; the font turns red, its hook
// finds both equal, and nothing more is passed on.
void TColorMemo::TextColorChanged(TObject*) {
  if (FTextColor->TextColor() == FFont.Color()) {
    Include(msFullRepaint);
    RepaintNow();
  } else {
    FFont.SetColor(FTextColor->TextColor());
  }
}

void TColorMemo::SelectColorChanged(TObject*) {
  Include(msFullRepaint);
  RepaintNow();
}

void TColorMemo::DisableColorChanged(TObject*) {
  Include(msFullRepaint);
  RepaintNow();
}

// The relayout for a new font keeps the caret before its character.
void TColorMemo::WMSetFont() {
  if (FDestroying || !FTextColor)
    return;
  FullRepaintUpdate([&] {
    int line = 0;
    int pos = 1;
    // Rows and columns belong to the old wrapping, so the caret is held as logical line and
    // position across the relayout and mapped back afterwards.
    RowColToLineChar(FCaretRow, FCaretCol, line, pos);
    FCanvas->Font().Assign(FFont);
    FTextColor->SetTextColor(FFont.Color());
    // The height is measured only after the canvas has taken the new font.
    if (HasFocus() && FCaret)
      FCaret->SetHeight(FCanvas->TextHeight("Caret"));
    FormatLines();
    UpdateScrollRanges();
    LineCharToRowCol(line, pos, FCaretRow, FCaretCol);
    // Caret and selection ends must lie inside the new rows before the view is scrolled to them
    // and the pixel place is worked out.
    KeepInLayout();
    ScrollCaretIntoView();
    UpdateCaretY();
    UpdateCaretX();
  });
}

// ---- Focus, enabled state, posted events ---------------------------------------------------

void TColorMemo::focusInEvent(QFocusEvent* Event) {
  QAbstractScrollArea::focusInEvent(Event);
  // The caret exists only while the memo has focus, so other code tests the pointer first. It is
  // created hidden, 2 pixels wide and one line high, and is placed before it is shown.
  FCaret = std::make_unique<TCaret>(&FSystemCaret, 2 * SystemBorderHeight, LineHeight());
  FCaret->SetPos(FCaretX, FCaretY);
  FCaret->Show();
  Include(msFullRepaint);
  RepaintNow();
  // Queued, so the owner's handler runs from the event loop once the focus change is over; Qt
  // drops the call if the memo is destroyed first.
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (AfterEnter)
          AfterEnter(this);
      },
      Qt::QueuedConnection);
}

void TColorMemo::focusOutEvent(QFocusEvent* Event) {
  QAbstractScrollArea::focusOutEvent(Event);
  Include(msFullRepaint);
  RepaintNow();
  // A mouse selection in progress ends with the focus: the grab is released and the flag cleared,
  // so later mouse moves do not extend it.
  if (QWidget::mouseGrabber() == viewport())
    viewport()->releaseMouse();
  Exclude(msMouseSelecting);
  // Destroying the wrapper also destroys the drawn caret and stops its blink timer.
  FCaret.reset();
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (AfterExit)
          AfterExit(this);
      },
      Qt::QueuedConnection);
}

void TColorMemo::changeEvent(QEvent* Event) {
  QAbstractScrollArea::changeEvent(Event);
  if (Event->type() == QEvent::EnabledChange) {
    // IsModified does not look at the enabled state, so the full repaint has to be asked for
    // explicitly.
    Include(msFullRepaint);
    RepaintNow();
  }
}
