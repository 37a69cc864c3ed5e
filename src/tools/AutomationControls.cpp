/*
 * Widgets whose contents are OEM bytes while Qt holds and paints them as glyph characters;
 * OemDisplay and DisplayToOem convert wherever text enters or leaves. A typed character becomes an
 * ANSI byte, passes the owner's OnKeyPress and is then inserted, discarded or left to the Qt base
 * class. The edits carry clipboard text as bytes, not as glyphs. The grid keeps each cell's bytes
 * beside the shown text and counts its header as row 0, one off from Qt's own row numbers.
 */
#include "AutomationControls.h"

#include "Application.h"
#include "Clipboard.h"
#include "CodePages.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>

#include <array>
#include <charconv>
#include <climits>

QString OemDisplay(const std::string& Oem) {
  return OemToDisplayQString(Oem);
}

// Gives one byte for each UTF-16 unit, so byte positions match positions in the shown text. The
// table is built once, on the first call.
std::string DisplayToOem(const QString& Text) {
  // Every byte's glyph leads back to that byte; other characters take the code page's choice.
  static const std::array<unsigned char, 65536> table = [] {
    // Filled in two passes whose order matters: the glyphs of the 256 bytes must overwrite what
    // the code page conversion chose for the same characters.
    std::array<unsigned char, 65536> reverse{};
    for (int ch = 0; ch < 65536; ++ch)
      reverse[static_cast<size_t>(ch)] = UnicodeToOemChar(static_cast<char16_t>(ch));
    // Ascending, so that a blank is the space (32) rather than the NUL (0) shown blank too.
    for (int byte = 0; byte < 256; ++byte)
      reverse[OemCharToGlyph(static_cast<unsigned char>(byte))] = static_cast<unsigned char>(byte);
    return reverse;
  }();
  std::string oem;
  oem.reserve(static_cast<size_t>(Text.size()));
  for (QChar ch : Text)
    oem += static_cast<char>(table[ch.unicode()]);
  return oem;
}

char TypedAnsiChar(const QKeyEvent* Event) {
  // Tested before the modifiers, so Enter gives 13 even with Ctrl held.
  if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter)
    return '\r';
  if (Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
    return 0;
  const QString text = Event->text();
  // Control characters and 127 count as no character, which leaves keys such as Backspace and
  // Delete to the control.
  if (text.size() != 1 || text[0].unicode() < 32 || text[0].unicode() == 127)
    return 0;
  return static_cast<char>(UnicodeToAnsiChar(text[0].unicode()));
}

namespace {

// Runs a typed character through the owner's handler; true when the key was dealt with
// (inserted as its OEM glyph, or discarded), false when the control handles the key itself.
bool TypeThrough(QWidget* Control, const TCharKeyEvent& Handler, QKeyEvent* Event,
                 const std::function<void(const QString&)>& Insert) {
  char key = TypedAnsiChar(Event);
  if (key == 0 || !Handler)
    return false;
  Handler(Control, key);
  if (key == 0)
    return true;
  // Enter goes on to the control after the handler has seen it, so that a memo still breaks the
  // line.
  if (key == '\r')
    return false;
  // The handler may have replaced the key; the byte it left is what gets inserted, read as OEM.
  Insert(OemDisplay(std::string(1, key)));
  return true;
}

} // namespace

TOemEdit::TOemEdit(QWidget* Parent) : QLineEdit(Parent) {}

std::string TOemEdit::OemText() const {
  return DisplayToOem(text());
}

void TOemEdit::SetOemText(const std::string& Oem) {
  setText(OemDisplay(Oem));
}

void TOemEdit::CopyOem() {
  if (hasSelectedText())
    Application().Run([this] { Clipboard().SetAsText(DisplayToOem(selectedText())); }, window());
}

void TOemEdit::CutOem() {
  // Without a selection del() would remove the character right of the cursor, so this check has to
  // come first.
  if (!hasSelectedText() || isReadOnly())
    return;
  CopyOem();
  del();
}

void TOemEdit::PasteOem() {
  // insert() works on a read-only edit as well, so the state is checked here.
  if (isReadOnly())
    return;
  Application().Run([this] { insert(OemDisplay(Clipboard().GetAsText())); }, window());
}

void TOemEdit::keyPressEvent(QKeyEvent* Event) {
  // The three clipboard keys are caught before the base class, whose own versions would exchange
  // glyph characters instead of bytes.
  if (Event->matches(QKeySequence::Paste)) {
    PasteOem();
    return;
  }
  if (Event->matches(QKeySequence::Copy)) {
    CopyOem();
    return;
  }
  if (Event->matches(QKeySequence::Cut)) {
    CutOem();
    return;
  }
  if (!TypeThrough(this, OnKeyPress, Event, [this](const QString& S) { insert(S); }))
    QLineEdit::keyPressEvent(Event);
}

// Replaces Qt's standard menu, whose clipboard entries would bypass CopyOem, CutOem and PasteOem.
// The captions are looked up in Qt's own "QLineEdit" context, so its translations apply as long as
// the source strings match exactly.
void TOemEdit::contextMenuEvent(QContextMenuEvent* Event) {
  QMenu menu(this);
  const auto caption = [](const char* Source) {
    return QCoreApplication::translate("QLineEdit", Source);
  };
  const bool editable = !isReadOnly();
  menu.addAction(caption("&Undo"), this, &QLineEdit::undo)
      ->setEnabled(editable && isUndoAvailable());
  menu.addSeparator();
  menu.addAction(caption("Cu&t"), this, [this] { CutOem(); })
      ->setEnabled(editable && hasSelectedText());
  menu.addAction(caption("&Copy"), this, [this] { CopyOem(); })->setEnabled(hasSelectedText());
  menu.addAction(caption("&Paste"), this, [this] { PasteOem(); })
      ->setEnabled(editable && Clipboard().HasText());
  menu.addAction(caption("Delete"), this, &QLineEdit::del)
      ->setEnabled(editable && hasSelectedText());
  menu.addSeparator();
  menu.addAction(caption("Select All"), this, &QLineEdit::selectAll)->setEnabled(!text().isEmpty());
  menu.exec(Event->globalPos());
}

TOemMemo::TOemMemo(QWidget* Parent) : QPlainTextEdit(Parent) {}

// Block by block: the plain text turns the glyph of byte 255 (a no-break space) into a space.
std::string TOemMemo::OemText() const {
  std::string joined;
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
    if (block != document()->begin())
      joined += "\r\n";
    joined += DisplayToOem(block.text());
  }
  return joined;
}

// The list starts with one empty line and each break opens another: "A\r\n\nB" gives "A", "" and
// "B". A break at the end leaves an empty last line, which OemText gives back as a closing CR LF.
void TOemMemo::SetOemText(const std::string& Oem) {
  // CR LF, CR and LF each break a line; every other byte becomes its glyph.
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < Oem.size(); ++i) {
    if (Oem[i] != '\r' && Oem[i] != '\n') {
      lines.back() += Oem[i];
      continue;
    }
    if (Oem[i] == '\r' && i + 1 < Oem.size() && Oem[i + 1] == '\n')
      ++i;
    lines.emplace_back();
  }
  SetOemLines(lines);
}

void TOemMemo::SetOemLines(const std::vector<std::string>& Lines) {
  QStringList shown;
  for (const std::string& line : Lines)
    shown << OemDisplay(line);
  setPlainText(shown.join('\n'));
}

// The clipboard keys need no case here: the base class copies and pastes through the two MIME
// overrides below.
void TOemMemo::keyPressEvent(QKeyEvent* Event) {
  if (!TypeThrough(this, OnKeyPress, Event, [this](const QString& S) { insertPlainText(S); }))
    QPlainTextEdit::keyPressEvent(Event);
}

// The clipboard carries the bytes unconverted, as ANSI text, like the documents' memo.
QMimeData* TOemMemo::createMimeDataFromSelection() const {
  QString selected = textCursor().selectedText();
  // Qt separates selected paragraphs with U+2029. It must be replaced before the conversion, which
  // would turn it into a single byte.
  selected.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
  auto* data = new QMimeData;
  data->setText(AnsiToQString(DisplayToOem(selected)));
  return data;
}

void TOemMemo::insertFromMimeData(const QMimeData* Source) {
  if (Source->hasText())
    insertPlainText(OemDisplay(QStringToAnsi(Source->text())));
}

TSpinEdit::TSpinEdit(QWidget* Parent) : QAbstractSpinBox(Parent) {
  setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
  // textChanged also fires for changes made by SetValue, SetText and the arrows, so an OnChange
  // that sets a different text is entered again.
  connect(lineEdit(), &QLineEdit::textChanged, this, [this] {
    if (OnChange)
      OnChange();
  });
}

int TSpinEdit::Value() const {
  const std::string text = lineEdit()->text().toStdString();
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must fill the whole text: "12a" gives 0, as does "4294967296", which overflows,
  // while "-5" gives -5.
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

void TSpinEdit::SetValue(int Value) {
  SetText(QString::number(Value));
}

QString TSpinEdit::Text() const {
  return lineEdit()->text();
}

void TSpinEdit::SetText(const QString& Text) {
  lineEdit()->setText(Text);
}

void TSpinEdit::stepBy(int Steps) {
  // Added in 64 bits so that a step up near INT_MAX cannot overflow before the clamp; 3 stepped by
  // -10 gives 0. A text that is no number steps from 0.
  const long long next = static_cast<long long>(Value()) + Steps;
  SetValue(static_cast<int>(std::min<long long>(std::max<long long>(next, 0), INT_MAX)));
  lineEdit()->selectAll();
}

QAbstractSpinBox::StepEnabled TSpinEdit::stepEnabled() const {
  StepEnabled enabled = StepNone;
  // The same limits as in stepBy, so an arrow that could not change the value is disabled.
  if (Value() < INT_MAX)
    enabled |= StepUpEnabled;
  if (Value() > 0)
    enabled |= StepDownEnabled;
  return enabled;
}

// Any text is taken; the owner's change handler decides what stays.
QValidator::State TSpinEdit::validate(QString& /*Input*/, int& /*Pos*/) const {
  return QValidator::Acceptable;
}

// Unlike in the OEM edits, the handler can only discard a character: any other change to key is
// lost, since the base class gets the original event. Enter does not reach the handler.
void TSpinEdit::keyPressEvent(QKeyEvent* Event) {
  char key = TypedAnsiChar(Event);
  if (key != 0 && key != '\r' && OnKeyPress) {
    OnKeyPress(this, key);
    if (key == 0)
      return;
  }
  QAbstractSpinBox::keyPressEvent(Event);
}

TStringGrid::TStringGrid(QWidget* Parent, int ColCount) : QTableWidget(0, ColCount, Parent) {
  verticalHeader()->hide();
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setSectionsClickable(false);
  horizontalHeader()->setHighlightSections(false);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The arrows move between the cells; Tab leaves the grid.
  setTabKeyNavigation(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setShowGrid(true);
  // The header items must exist from the start: SetCell would otherwise try to create one for row
  // 0 at Qt row -1.
  for (int col = 0; col < ColCount; ++col)
    setHorizontalHeaderItem(col, new QTableWidgetItem);
  connect(this, &QTableWidget::currentCellChanged, this, [this](int Row, int Col, int, int) {
    // A negative row means that no cell is current, as after the rows are removed; the owner is
    // not told of it.
    if (Row >= 0 && OnSelectCell)
      OnSelectCell(Col < 0 ? 0 : Col, Row + 1);
  });
}

void TStringGrid::SetRowCount(int Rows) {
  // Rows includes the header, so 5 makes four data rows, and 1 or less leaves the header alone.
  setRowCount(Rows > 1 ? Rows - 1 : 0);
}

std::string TStringGrid::Cell(int Col, int Row) const {
  const QTableWidgetItem* cell = Row == 0 ? horizontalHeaderItem(Col) : item(Row - 1, Col);
  // Reads the stored bytes, not the shown text, so no glyph has to be converted back. A cell never
  // set gives an empty string.
  return cell ? cell->data(Qt::UserRole).toByteArray().toStdString() : std::string();
}

void TStringGrid::SetCell(int Col, int Row, const std::string& Oem) {
  QTableWidgetItem* cell = Row == 0 ? horizontalHeaderItem(Col) : item(Row - 1, Col);
  if (!cell) {
    cell = new QTableWidgetItem;
    // The table takes ownership of the new item.
    setItem(Row - 1, Col, cell);
  }
  cell->setData(Qt::UserRole, QByteArray::fromStdString(Oem));
  cell->setText(OemDisplay(Oem));
}

void TStringGrid::SetRow(int Row) {
  // Rows outside the data, the header included, are ignored. The current column is kept, or the
  // first one taken when there is none.
  if (Row >= 1 && Row < RowCount())
    setCurrentCell(Row - 1, currentColumn() < 0 ? 0 : currentColumn());
}

void TStringGrid::SetRowHeight(int Height) {
  // Lowered first, because Qt raises a default section size to the minimum.
  verticalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setDefaultSectionSize(Height);
  horizontalHeader()->setFixedHeight(Height);
}

THatchShape::THatchShape(QWidget* Parent, TColor Color) : QWidget(Parent), FColor(Color) {}

void THatchShape::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The pattern brush paints only the lines, so the widget's background shows between them.
  painter.fillRect(rect(), QBrush(ToQColor(FColor), Qt::DiagCrossPattern));
}
