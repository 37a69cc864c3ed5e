/*
 * Holds one radiogram in an MDI window: its text in a colour memo, its file, its unsaved state and
 * the colours of its characters. The memo calls back while it paints and edits: MemoGetSymbolColor
 * gives each character its colours, MemoEndPaint adds the divide line, and MemoChange sets
 * Modified and drops the marks. Modified decides whether closing asks about saving, and an empty
 * FileName makes saving ask for a name. The main form shares the last folder and the last active
 * window, so closing has to take this window out of it.
 */
#include "Unit_FormChild.h"

#include "AnsiText.h"
#include "Application.h"
#include "Errors.h"
#include "FileWrite.h"
#include "FormMainShared.h"
#include "ModalUI.h"
#include "Unit_DialogSettings.h"

#include <QCloseEvent>
#include <QFile>
#include <QIcon>
#include <QMdiArea>

namespace {

// New radiograms are numbered consecutively within a run, so the Windows menu tells them apart.
int NewNumber = 0;

QString Q(const std::string& Ansi) {
  return AnsiToQString(Ansi);
}

} // namespace

// Keeps the final slash: "/r/one.txt" gives "/r/", and a bare name gives an empty string.
std::string ExtractFilePath(const std::string& Path) {
  const size_t slash = Path.find_last_of('/');
  return slash == std::string::npos ? std::string() : Path.substr(0, slash + 1);
}

std::string ExtractFileName(const std::string& Path) {
  const size_t slash = Path.find_last_of('/');
  return slash == std::string::npos ? Path : Path.substr(slash + 1);
}

// Looks at the name alone, so a dot in a folder's name does not count: "/a.b/one" has no
// extension.
bool HasExtension(const std::string& Path) {
  return ExtractFileName(Path).find('.') != std::string::npos;
}

std::string TFormChild::FileFilter() {
  return FormMain()->RadiogramFileFilter;
}

TFormChild::TFormChild(QMdiArea* Frame) {
  setObjectName("FormChild");
  // Closing destroys the object, so no pointer to it may be used after an accepted close.
  setAttribute(Qt::WA_DeleteOnClose);
  // No caption, no border icons: the window is always maximised and cannot be dragged.
  setWindowFlags(Qt::FramelessWindowHint);
  setWindowIcon(QIcon(":/images/12-Radiogram.png"));
  SetCaption(AnsiText("Окно радиограммы"));

  Memo = new TColorMemo(this);
  Memo->setObjectName("Memo");
  Memo->SetScrollBars(ssBoth);
  Memo->SetCtl3D(false);
  Memo->Font().SetName("Terminal");
  Memo->Font().SetCharset(OEM_CHARSET);
  Memo->Font().SetHeight(19);
  // Right clicks end with the memo: its pop-up menu never opens, and the parents show none.
  Memo->setContextMenuPolicy(Qt::PreventContextMenu);
  Memo->OnGetSymbolColor = [this](TObject* Sender, unsigned char Ch, int Row, int Col,
                                  bool Selected, TColor& TextColor, TColor& BkColor) {
    MemoGetSymbolColor(Sender, Ch, Row, Col, Selected, TextColor, BkColor);
  };
  Memo->OnChange = [this](TObject* Sender) { MemoChange(Sender); };
  Memo->OnEndPaint = [this](TObject* Sender) { MemoEndPaint(Sender); };
  setWidget(Memo);
  setFocusProxy(Memo);
  // Comes before FormCreate, which maximises the window and so needs it to be inside its frame
  // already.
  if (Frame)
    Frame->addSubWindow(this);
  // An error while the window is set up is shown and the window still opens, as a radiogram
  // must not be lost to a bad divide column.
  Application().Run([this] { FormCreate(); });
}

void TFormChild::FormCreate() {
  showMaximized();
  Modified = false;
  Memo->OnKeyPress = [](TObject* Sender, char& Key) { FormMain()->OemKeyPress(Sender, Key); };
  Memo->PopupMenu = FormMain()->EmptyPopupMenu;
  UpdateOptions();
}

void TFormChild::UpdateOptions() {
  TDialogSettings* settings = DialogSettings();
  // Without a settings dialog the window keeps the colours and font it has.
  if (!settings)
    return;
  Memo->Font().Assign(settings->OptionsFont());
  ColorOfWorkSpace = settings->ColorOfWorkSpace();
  ColorOfSimpleText = settings->ColorOfSimpleText();
  // The Latin and command word shades are derived, not set by the user, so they have to be worked
  // out again whenever their base colour changes.
  ColorOfLatinText = ContrastShade(ColorOfSimpleText);
  ColorOfCaptionText = settings->ColorOfCaptionText();
  ColorOfCommandLine = settings->ColorOfCommandLine();
  ColorOfCommandWord = ContrastShade(ColorOfCommandLine);
  ColorOfDevideLine = settings->ColorOfDevideLine();
  // Read after the colours, so a column that is not a number does not keep them from being taken
  // over.
  DevideLineLeft = StrToInt(settings->DevideLineLeftText());
  Memo->SetColor(ColorOfWorkSpace);
  Memo->RepaintNow();
}

void TFormChild::NewRadiogram() {
  // With no file name, the first save asks for one.
  FileName.clear();
  ++NewNumber;
  SetCaption(FormMain()->OtherText("000") + std::to_string(NewNumber));
}

bool TFormChild::OpenRadiogram() {
  TFileDialogOptions options;
  options.Title = FormMain()->OtherText("002");
  options.InitialDir = FormMain()->InitialDir;
  options.Filter = FileFilter();
  std::string chosen;
  if (!ModalUI().OpenFileDialog(this, options, chosen))
    return false;
  FileName = chosen;
  FormMain()->InitialDir = ExtractFilePath(FileName);
  LoadFromFile(FileName);
  // Loading may itself report a change through MemoChange, so the flag is cleared only after it.
  Modified = false;
  SetCaption(ExtractFileName(FileName));
  return true;
}

bool TFormChild::SaveRadiogram() {
  if (!FileName.empty()) {
    SaveToFile(FileName);
    // Reached only when the write succeeded; an exception leaves the radiogram marked as unsaved.
    Modified = false;
    return true;
  }
  return SaveRadiogramUnderNewName(FormMain()->OtherText("003"));
}

bool TFormChild::SaveRadiogramAs() {
  return SaveRadiogramUnderNewName(FormMain()->OtherText("004"));
}

// Asks for the name, then hands over to SaveRadiogram, which finds FileName filled and writes
// without asking again. A cancelled dialog changes nothing.
bool TFormChild::SaveRadiogramUnderNewName(const std::string& Title) {
  TFileDialogOptions options;
  options.Title = Title;
  options.InitialDir = FormMain()->InitialDir;
  options.FileName = FileName;
  options.Filter = FileFilter();
  std::string chosen;
  if (!ModalUI().SaveFileDialog(this, options, chosen))
    return false;
  FileName = chosen;
  FormMain()->InitialDir = ExtractFilePath(FileName);
  // "/r/one" is saved as "/r/one.txt". The extension is added before the caption is set, so the
  // caption shows the real file name.
  if (!HasExtension(FileName))
    FileName += ".txt";
  SetCaption(ExtractFileName(FileName));
  return SaveRadiogram();
}

void TFormChild::LoadFromFile(const std::string& Path) {
  QFile file(Q(Path));
  if (!file.open(QIODevice::ReadOnly))
    throw EFOpenError(Path);
  const QByteArray bytes = file.readAll();
  // A read that breaks off still returns the bytes got so far, so the error state is checked
  // before the memo's text is replaced.
  if (file.error() != QFileDevice::NoError)
    throw EFOpenError(Path);
  // A NUL is a byte like any other: ending the text there would lose the rest at the next save.
  Memo->Lines()->SetText(std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
}

void TFormChild::SaveToFile(const std::string& Path) const {
  const std::string text = Memo->Lines()->GetText();
  if (!ReplaceFileContent(Q(Path), QByteArray(text.data(), static_cast<qsizetype>(text.size()))))
    throw EFCreateError(Path);
}

// True means the caller may go on and the text may be lost. Cancel gives false, and so does Yes
// when the file dialog is then cancelled. ActivateFirst brings the window to the front, so that
// the question is asked with its radiogram in view.
bool TFormChild::QuerySaveRadiogram(bool ActivateFirst) {
  if (!Modified)
    return true;
  if (ActivateFirst)
    FormActivate();
  const std::string message = Caption() + "\n\r" + FormMain()->OtherText("005");
  const TMsgResult answer = ModalUI().WarningYesNoCancel(
      this, FormMain()->OtherText("WarningCaption"), message, FormMain()->OtherText("ButtonYes"),
      FormMain()->OtherText("ButtonNo"), FormMain()->OtherText("ButtonCancel"));
  switch (answer) {
  case TMsgResult::Yes:
    return SaveRadiogram();
  case TMsgResult::No:
    // The user gave the changes up, so a later query does not ask about them again.
    Modified = false;
    return true;
  default:
    return false;
  }
}

void TFormChild::FormActivate() {
  FormMain()->LastActiveForm = this;
  // The area is told only when another window is active, so activating this one does not trigger
  // itself again.
  if (mdiArea() && mdiArea()->activeSubWindow() != this)
    mdiArea()->setActiveSubWindow(this);
  setWindowState(windowState() | Qt::WindowMaximized);
  FormMain()->UpdateWindowsMenu();
}

bool TFormChild::FormClose() {
  return QuerySaveRadiogram(false);
}

void TFormChild::closeEvent(QCloseEvent* Event) {
  // Starts as false so that an error during saving, which Run handles, keeps the window open and
  // its text with it.
  bool mayClose = false;
  Application().Run([&] { mayClose = FormClose(); }, this);
  if (!mayClose) {
    Event->ignore();
    return;
  }
  // The window is deleted later; from now on it takes no more pasted symbols.
  if (FormMain()->LastActiveForm == this)
    FormMain()->LastActiveForm = nullptr;
  Event->accept();
}

// The marks belong to the text they were made for: the paint that reports the change draws
// without them.
void TFormChild::MemoChange(TObject* /*Sender*/) {
  Modified = true;
  FSymbolMarks.clear();
  SetSymbolAttributes({});
}

// The keys are row, counted from 0, and column, counted from 1, the same pair MemoGetSymbolColor
// receives.
void TFormChild::SetSymbolMarks(std::map<std::pair<int, int>, TColor> Marks,
                                std::map<std::pair<int, int>, QString> Attributes) {
  FSymbolMarks = std::move(Marks);
  SetSymbolAttributes(std::move(Attributes));
  Memo->RepaintNow();
}

void TFormChild::ClearSymbolMarks() {
  // Done before the early return, as attributes can exist without any marks; they do not affect
  // the painting, so they alone need no repaint.
  SetSymbolAttributes({});
  if (FSymbolMarks.empty())
    return;
  FSymbolMarks.clear();
  Memo->RepaintNow();
}

// Without attributes the memo's text reads as one run, as it does with none.
void TFormChild::SetSymbolAttributes(std::map<std::pair<int, int>, QString> Attributes) {
  // MemoChange comes here on every edit; with nothing before and nothing now, the memo is spared a
  // needless notice.
  if (Attributes.empty() && FSymbolAttributes.empty())
    return;
  FSymbolAttributes = std::move(Attributes);
  if (FSymbolAttributes.empty())
    Memo->OnGetSymbolAttributes = nullptr;
  else
    Memo->OnGetSymbolAttributes = [this](TObject*, int Row, int Col) {
      const auto found = FSymbolAttributes.find({Row, Col});
      return found != FSymbolAttributes.end() ? found->second : QString();
    };
  Memo->SymbolAttributesChanged();
}

TRadiogramColors TFormChild::RadiogramColors() const {
  TRadiogramColors colors;
  colors.ColorOfWorkSpace = ColorOfWorkSpace;
  colors.ColorOfSimpleText = ColorOfSimpleText;
  colors.ColorOfLatinText = ColorOfLatinText;
  colors.ColorOfCaptionText = ColorOfCaptionText;
  colors.ColorOfCommandLine = ColorOfCommandLine;
  colors.ColorOfCommandWord = ColorOfCommandWord;
  return colors;
}

// Builds the colours in layers, each overriding the one before: the radiogram's rules, the swap
// for a selected or keyed symbol, the background of a mark, and last the hiding of text.
void TFormChild::MemoGetSymbolColor(TObject* /*Sender*/, unsigned char Ch, int Row, int Col,
                                    bool Selected, TColor& TextColor, TColor& BkColor) {
  TStrings* lines = Memo->Lines();
  static const std::string empty;
  // A row outside the text is coloured as an empty line.
  const std::string& line = Row >= 0 && Row < lines->Count() ? lines->Get(Row) : empty;
  const bool keyed = Row == FKeyedLine && Col == FKeyedPos;
  // Selected and keyed cancel each other, so the keyed symbol still stands out inside a selection
  // by showing unswapped colours.
  RadiogramSymbolColor(RadiogramColors(), line, static_cast<char>(Ch), Row, Col,
                       Selected != keyed, TextColor, BkColor);
  if (!FSymbolMarks.empty())
    if (const auto mark = FSymbolMarks.find({Row, Col}); mark != FSymbolMarks.end())
      BkColor = mark->second;
  // Must stay last, or a mark or the swap would show through. Row 0, the header, remains readable.
  if (FTextHidden && Row > 0)
    TextColor = BkColor = ColorOfWorkSpace;
}

void TFormChild::SetTextHidden(bool Hidden) {
  if (Hidden == FTextHidden)
    return;
  FTextHidden = Hidden;
  Memo->RepaintNow();
}

void TFormChild::SetKeyedSymbol(int Line, int Pos) {
  // An unchanged position costs no repaint, so callers may report it repeatedly.
  if (Line == FKeyedLine && Pos == FKeyedPos)
    return;
  FKeyedLine = Line;
  FKeyedPos = Pos;
  Memo->RepaintNow();
}

// Runs after the text is painted, so the line lies over the characters. Its place counts cells as
// wide as a blank, which matches the text columns only in a fixed-pitch font.
void TFormChild::MemoEndPaint(TObject* /*Sender*/) {
  TCanvas* canvas = Memo->Canvas();
  const int x = DevideLineX(canvas->TextWidth(" "), DevideLineLeft, Memo->HorzOffset());
  canvas->SetPenColor(ColorOfDevideLine);
  canvas->MoveTo(x, 0);
  canvas->LineTo(x, canvas->ClipRect().Bottom);
}

// The window title is the only store of the caption, converted from ANSI when set and back to ANSI
// here.
std::string TFormChild::Caption() const {
  return QStringToAnsi(windowTitle());
}

void TFormChild::SetCaption(const std::string& Value) {
  setWindowTitle(Q(Value));
}
