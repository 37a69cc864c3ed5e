/*
 * Shows the OEM codes 32 to 255 as a grid of glyphs and inserts the chosen one into the focused
 * control of the window activated last. An item's row plus FirstCode is its code, so filling,
 * label and paste all rely on the same order of items. The constructor builds the controls before
 * it reads placement, texts, symbols and fonts, and the destructor writes the placement back.
 * Double click, Enter, Space and the button all end in ButtonPasteClick. The close button and
 * Escape only hide the window, so the choice outlives them.
 */
#include "Unit_DialogPasteSymbol.h"

#include "AccessibleNames.h"
#include "AnsiText.h"
#include "Application.h"
#include "CodePages.h"
#include "ColorMem.h"
#include "FormMainShared.h"
#include "IniFile.h"
#include "Placement.h"
#include "Unit_DialogSettings.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>

#include <cmath>

namespace {

TDialogPasteSymbol* GDialogPasteSymbol = nullptr;

const char* const Section = "DialogPasteSymbol";

constexpr int FirstCode = 32;
constexpr int LastCode = 255;
constexpr int ColumnWidth = 25;

// The layout, in client pixels; the list and the buttons follow the window's size.
constexpr int DesignWidth = 312;
constexpr int DesignHeight = 200;
constexpr int Margin = 8;
constexpr int RightMargin = 17;
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 25;
constexpr int LabelWidth = 100;
constexpr int LabelFontHeight = 19;

// What the radiogram font shows for a code; the list and the edits both show this.
QString SymbolGlyph(unsigned char Code) {
  return QString(QChar(OemCharToGlyph(Code)));
}

QPushButton* BottomButton(QWidget* Parent, const char* Name, const char* Utf8Caption) {
  auto* button = new QPushButton(QString::fromUtf8(Utf8Caption), Parent);
  button->setObjectName(QString::fromLatin1(Name));
  // QDialog makes its push buttons auto-default, which would let Enter press one of them while
  // another control has the focus.
  button->setAutoDefault(false);
  return button;
}

} // namespace

TSymbolListBox::TSymbolListBox(QWidget* Parent) : QListWidget(Parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  // Items fill one column downwards and wrap into the next, so the list grows sideways and needs
  // the horizontal scroll bar only.
  setFlow(QListView::TopToBottom);
  setWrapping(true);
  setResizeMode(QListView::Adjust);
  setUniformItemSizes(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TSymbolListBox::SetColumns(int Value) {
  // At least one column, because UpdateGrid divides by this number. An unchanged value needs no
  // new grid here, as resizeEvent follows changes of the width.
  Value = std::max(Value, 1);
  if (Value == FColumns)
    return;
  FColumns = Value;
  UpdateGrid();
}

int TSymbolListBox::ItemAtPos(const QPoint& Pos) const {
  const QModelIndex index = indexAt(Pos);
  return index.isValid() ? index.row() : -1;
}

// Keeps a choice once it is made: a click beside the items changes nothing, and Ctrl+click on the
// chosen item, which would deselect it, selects it again.
QItemSelectionModel::SelectionFlags TSymbolListBox::selectionCommand(const QModelIndex& Index,
                                                                     const QEvent* Event) const {
  if (!Index.isValid())
    return QItemSelectionModel::NoUpdate;
  const QItemSelectionModel::SelectionFlags command = QListWidget::selectionCommand(Index, Event);
  if (command & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle))
    return QItemSelectionModel::ClearAndSelect;
  return command;
}

void TSymbolListBox::resizeEvent(QResizeEvent* Event) {
  QListWidget::resizeEvent(Event);
  UpdateGrid();
}

// Each column takes an equal share of the client width; a row is one line of the font.
void TSymbolListBox::UpdateGrid() {
  // The division rounds down: 285 pixels in 11 columns give 25 each and leave 10 over. The lower
  // bound of 1 matters because an empty grid size would switch the grid off.
  const int width = std::max(viewport()->width() / FColumns, 1);
  setGridSize(QSize(width, fontMetrics().height()));
}

TDialogPasteSymbol::TDialogPasteSymbol(QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
  setObjectName(QString::fromLatin1(Section));
  CreateComponents();
  FormCreate();
  // Set last, so that DialogPasteSymbol() does not hand out a window whose controls are still
  // being built.
  GDialogPasteSymbol = this;
}

TDialogPasteSymbol::~TDialogPasteSymbol() {
  // If a later dialog has taken over the pointer, it must stay as it is.
  if (GDialogPasteSymbol == this)
    GDialogPasteSymbol = nullptr;
  FormDestroy();
}

TDialogPasteSymbol* DialogPasteSymbol() {
  return GDialogPasteSymbol;
}

void TDialogPasteSymbol::CreateComponents() {
  setWindowTitle(QString::fromUtf8("Вставить символ"));
  setMinimumSize(250, 200);

  ListBoxOfSymbols = new TSymbolListBox(this);
  ListBoxOfSymbols->setObjectName(QStringLiteral("ListBoxOfSymbols"));
  // Both objects are watched because mouse events arrive at the viewport and key presses at the
  // list itself.
  ListBoxOfSymbols->viewport()->installEventFilter(this);
  ListBoxOfSymbols->installEventFilter(this);

  LabelSymbolIndex = new QLabel(QStringLiteral("---"), this);
  LabelSymbolIndex->setObjectName(QStringLiteral("LabelSymbolIndex"));
  LabelSymbolIndex->setAlignment(Qt::AlignCenter);
  QFont labelFont(QStringLiteral("Times New Roman"));
  labelFont.setStyleHint(QFont::Serif);
  labelFont.setPixelSize(LabelFontHeight);
  LabelSymbolIndex->setFont(labelFont);

  ButtonPaste = BottomButton(this, "ButtonPaste", "&Вставить");
  ButtonClose = BottomButton(this, "ButtonClose", "&Закрыть");

  CloseWindow = new QAction(this);
  CloseWindow->setObjectName(QStringLiteral("CloseWindow"));
  CloseWindow->setShortcut(QKeySequence(Qt::Key_Escape));
  CloseWindow->setShortcutContext(Qt::WindowShortcut);
  addAction(CloseWindow);

  // The selection signal, unlike a click, also reports a choice moved with the arrow keys or
  // cleared.
  connect(ListBoxOfSymbols, &QListWidget::itemSelectionChanged, this,
          [this] { ListBoxOfSymbolsClick(); });
  connect(ButtonPaste, &QPushButton::clicked, this,
          [this] { Application().Run([this] { ButtonPasteClick(); }, this); });
  connect(ButtonClose, &QPushButton::clicked, this, [this] { ButtonCloseClick(); });
  connect(CloseWindow, &QAction::triggered, this, [this] { CloseWindowExecute(); });

  resize(DesignWidth, DesignHeight);
}

void TDialogPasteSymbol::FormCreate() {
  // This position and the size set in CreateComponents are what PlacementRead falls back to for
  // keys the section lacks, so both must be in place before it runs.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  PlacementRead(FormMain()->IniFileName, this, Section);
  InitLanguage(FormMain()->LanguageFileName);
  FillSymbols();
  UpdateFonts();
}

// Called from the destructor's body, while the widget can still tell its bounds. PlacementWrite
// raises an exception when the file cannot be written, and one leaving a destructor would end the
// program, so it is not called directly.
void TDialogPasteSymbol::FormDestroy() {
  Application().Run([this] { PlacementWrite(FormMain()->IniFileName, this, Section); }, nullptr);
}

void TDialogPasteSymbol::InitLanguage(const std::string& FileName) {
  const TIniFile language(FileName);
  setWindowTitle(
      AnsiToQString(language.ReadString(Section, "Caption", AnsiText("Вставить символ"))));
  // The button captions come from the shared texts, not from FileName, so a change of language
  // must fill those before this method is called.
  ButtonPaste->setText(AnsiToQString(FormMain()->OtherText("ButtonPaste")));
  ButtonClose->setText(AnsiToQString(FormMain()->OtherText("ButtonClose")));
  NameControl(ListBoxOfSymbols,
              AnsiToQString(language.ReadString(Section, "ListBoxOfSymbols", AnsiText("Символы"))));
}

void TDialogPasteSymbol::FillSymbols() {
  ListBoxOfSymbols->clear();
  // Row 0 is code 32 and row 223 is code 255. Sorting the list or leaving out a code would make
  // the label and the paste yield wrong codes.
  for (int code = FirstCode; code <= LastCode; ++code) {
    ListBoxOfSymbols->addItem(SymbolGlyph(static_cast<unsigned char>(code)));
    // A reader hears the code the label beside the list shows, blanks and glyphs alike.
    ListBoxOfSymbols->item(ListBoxOfSymbols->count() - 1)
        ->setData(Qt::AccessibleDescriptionRole, QString::fromUtf8("№ ") + QString::number(code));
  }
}

void TDialogPasteSymbol::UpdateFonts() {
  TFont font;
  font.SetCharset(OEM_CHARSET);
  if (const TDialogSettings* settings = DialogSettings()) {
    font.SetName(settings->OptionsFont().Name());
    font.SetSize(settings->OptionsFont().Size());
  }
  ListBoxOfSymbols->setFont(font.ToQFont());
}

void TDialogPasteSymbol::resizeEvent(QResizeEvent* Event) {
  QDialog::resizeEvent(Event);
  const int w = width();
  const int h = height();
  // At the design size of 312 by 200 the buttons start at 167, the list is 287 wide and 151 high,
  // Close stands at 220 and Paste at 137.
  const int buttonTop = h - Margin - ButtonHeight;
  ListBoxOfSymbols->setGeometry(Margin, Margin, w - Margin - RightMargin, buttonTop - 2 * Margin);
  LabelSymbolIndex->setGeometry(Margin, buttonTop, LabelWidth, ButtonHeight);
  ButtonClose->setGeometry(w - RightMargin - ButtonWidth, buttonTop, ButtonWidth, ButtonHeight);
  ButtonPaste->setGeometry(w - RightMargin - 2 * ButtonWidth - Margin, buttonTop, ButtonWidth,
                           ButtonHeight);
  // Must follow the setGeometry calls, since the column count is taken from the list's new width.
  FormResize();
}

void TDialogPasteSymbol::FormResize() {
  // Rounds to the nearest count: a list 287 wide gives 11.48, so 11 columns.
  ListBoxOfSymbols->SetColumns(
      static_cast<int>(std::lround(ListBoxOfSymbols->width() / double(ColumnWidth))));
}

bool TDialogPasteSymbol::eventFilter(QObject* Watched, QEvent* Event) {
  // Enter or Space on the chosen symbol does what a double click does.
  if (Watched == ListBoxOfSymbols && Event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(Event);
    // Enter on the numeric pad carries KeypadModifier and must still count; with Shift, Ctrl or
    // Alt held the key goes on to the list.
    if (key->modifiers() & ~Qt::KeypadModifier)
      return false;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
        key->key() == Qt::Key_Space) {
      Application().Run([this] { ButtonPasteClick(); }, this);
      // Ends the event here, so that neither the list nor the dialog acts on the same key again.
      return true;
    }
    return false;
  }
  if (Watched == ListBoxOfSymbols->viewport()) {
    if (Event->type() == QEvent::MouseButtonRelease) {
      const QPoint pos = static_cast<QMouseEvent*>(Event)->position().toPoint();
      ListBoxOfSymbolsMouseUp(pos.x(), pos.y());
    } else if (Event->type() == QEvent::MouseButtonDblClick) {
      Application().Run([this] { ListBoxOfSymbolsDblClick(); }, this);
    }
  }
  return QDialog::eventFilter(Watched, Event);
}

// The label shows what Paste inserts, also when the choice is taken away.
void TDialogPasteSymbol::ListBoxOfSymbolsClick() {
  const QList<QListWidgetItem*> chosen = ListBoxOfSymbols->selectedItems();
  if (chosen.isEmpty()) {
    LabelSymbolIndex->setText(QStringLiteral("---"));
    return;
  }
  const int code = ListBoxOfSymbols->row(chosen.front()) + FirstCode;
  LabelSymbolIndex->setText(QString::fromUtf8("№ ") + QString::number(code));
}

// Qt sends press, release, double click, release, so at the double click MouseUpItem still holds
// the item under the first release. On empty space it is -1, which stops ListBoxOfSymbolsDblClick
// from pasting the older choice that selectionCommand has kept.
void TDialogPasteSymbol::ListBoxOfSymbolsMouseUp(int X, int Y) {
  MouseUpItem = ListBoxOfSymbols->ItemAtPos(QPoint(X, Y));
}

void TDialogPasteSymbol::ListBoxOfSymbolsDblClick() {
  if (MouseUpItem >= 0)
    ButtonPasteClick();
}

void TDialogPasteSymbol::ButtonPasteClick() {
  const QList<QListWidgetItem*> chosen = ListBoxOfSymbols->selectedItems();
  if (chosen.isEmpty())
    return;
  const int code = ListBoxOfSymbols->row(chosen.front()) + FirstCode;
  QWidget* target = FormMain()->LastActiveForm;
  if (!target)
    return;
  // focusWidget() names the control last focused inside that window, even while this dialog has
  // the keyboard. If there is none, the null pointer fails each cast in PasteSymbolInto and
  // nothing is inserted.
  PasteSymbolInto(target->focusWidget(), static_cast<unsigned char>(code));
}

void TDialogPasteSymbol::ButtonCloseClick() {
  hide();
}

void TDialogPasteSymbol::CloseWindowExecute() {
  hide();
}

// A read-only edit is left alone, as typing into it would be.
bool PasteSymbolInto(QWidget* Control, unsigned char Code) {
  if (auto* memo = qobject_cast<TColorMemo*>(Control)) {
    // The memo is given the code itself as one OEM byte; the Qt edits below hold Unicode and get
    // the glyph the list shows for that code.
    memo->InsertText(std::string(1, static_cast<char>(Code)));
    return true;
  }
  if (auto* edit = qobject_cast<QLineEdit*>(Control)) {
    if (edit->isReadOnly())
      return false;
    edit->insert(SymbolGlyph(Code));
    return true;
  }
  if (auto* edit = qobject_cast<QPlainTextEdit*>(Control)) {
    if (edit->isReadOnly())
      return false;
    edit->insertPlainText(SymbolGlyph(Code));
    return true;
  }
  return false;
}
