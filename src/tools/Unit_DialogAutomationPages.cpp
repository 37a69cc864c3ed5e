// What the window's two tabs do: the weights page of the generator's symbol table, the
// generator's command and the analyser's report and hand-over.
#include "Unit_DialogAutomation.h"

#include "Application.h"
#include "CodePages.h"
#include "ColorMem.h"
#include "Commands.h"
#include "FormMainShared.h"
#include "ModalUI.h"

#include <QCheckBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QProgressDialog>
#include <QScrollBar>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cctype>
#include <memory>

namespace {

// The Base colour is set for all three colour groups, so the field keeps it when the window loses
// focus or the control is disabled.
void SetBaseColor(QWidget* Control, TColor Color) {
  QPalette palette = Control->palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    palette.setColor(group, QPalette::Base, ToQColor(Color));
  Control->setPalette(palette);
}

// The cast matters for codes 128 to 255: a negative char passed to isdigit is undefined behaviour.
bool IsDigit(char C) {
  return std::isdigit(static_cast<unsigned char>(C)) != 0;
}

} // namespace

void TDialogAutomation::SetCheckBoxes(const TGenerateAnalizeData& Data) {
  // Setting a box is not the user's click: it selects nothing by itself.
  const QSignalBlocker quiet(CheckListBoxSetSymbols);
  // Item 0 stands for code 32 and item 223 for code 255; codes below 32 have no box, so the list
  // must already hold 224 items here.
  for (int code = 32; code <= 255; ++code)
    CheckListBoxSetSymbols->item(code - 32)->setCheckState(
        Data.Symbols[static_cast<size_t>(code)].IsSelected ? Qt::Checked : Qt::Unchecked);
}

// The boxes and the table must agree before the grid is filled, because the grid is built from
// GenerateData alone and a later click copies every box back into it.
void TDialogAutomation::SetGenerateData(const TGenerateAnalizeData& Data) {
  SetCheckBoxes(Data);
  GenerateData = Data;
  FillSymbolGrid();
}

void TDialogAutomation::SetKeyedSymbols(TIsKeyed IsKeyed) {
  // An empty function is allowed: it disables the two marks commands and makes the pass below
  // remove all greying.
  FIsKeyed = std::move(IsKeyed);
  NSelectMarks->setEnabled(static_cast<bool>(FIsKeyed));
  NClearMarks->setEnabled(static_cast<bool>(FIsKeyed));
  MarkKeyedSymbols();
}

// A symbol the keyer has no sign for is greyed and says so; it is checked and weighted as any.
void TDialogAutomation::MarkKeyedSymbols() {
  const QSignalBlocker quiet(CheckListBoxSetSymbols);
  const QColor grey = CheckListBoxSetSymbols->palette().color(QPalette::Disabled, QPalette::Text);
  // The count check lets this run on a list that is still empty or only partly filled.
  for (int code = 32; code <= 255 && code - 32 < CheckListBoxSetSymbols->count(); ++code) {
    QListWidgetItem* item = CheckListBoxSetSymbols->item(code - 32);
    const bool unkeyed = FIsKeyed && !FIsKeyed(static_cast<unsigned char>(code));
    // An invalid QVariant removes the item's own colour, so a symbol that becomes keyed again
    // returns to the list's normal text colour.
    item->setData(Qt::ForegroundRole, unkeyed ? QVariant(grey) : QVariant());
    item->setToolTip(unkeyed ? HintNotKeyed : QString());
    item->setData(Qt::AccessibleDescriptionRole, unkeyed ? HintNotKeyed : QString());
  }
}

// The signals are blocked only inside the inner block; the click handler then runs once for the
// whole set instead of rebuilding the grid for each symbol.
void TDialogAutomation::SetSymbolSetChecked(TSymbolSet Set, bool Checked) {
  {
    const QSignalBlocker quiet(CheckListBoxSetSymbols);
    for (int code = 32; code <= 255; ++code)
      if (InSymbolSet(Set, static_cast<unsigned char>(code), FIsKeyed))
        CheckListBoxSetSymbols->item(code - 32)->setCheckState(Checked ? Qt::Checked
                                                                       : Qt::Unchecked);
  }
  CheckListBoxSetSymbolsClickCheck();
}

// Copies the boxes into GenerateData. Clearing a box also drops the symbol's count and weight, so
// a symbol of weight 5 that is cleared and checked again comes back with 0. Symbols that stay
// checked keep their weights, and entries below code 32 are left alone.
void TDialogAutomation::CheckListBoxSetSymbolsClickCheck() {
  for (int code = 32; code <= 255; ++code) {
    TSymbolEntry& entry = GenerateData.Symbols[static_cast<size_t>(code)];
    if (CheckListBoxSetSymbols->item(code - 32)->checkState() == Qt::Checked) {
      entry.IsSelected = true;
    } else {
      entry.IsSelected = false;
      entry.Count = 0;
      entry.Weight = 0;
    }
  }
  FillSymbolGrid();
}

void TDialogAutomation::FillSymbolGrid() {
  // Row 1 may now belong to another symbol, so the flag makes the next SelectWeightRow reload the
  // edit even when the row number is unchanged.
  FGridRefilled = true;
  bool any = false;
  for (const TSymbolEntry& entry : GenerateData.Symbols)
    any = any || entry.IsSelected;
  // With nothing selected the old rows stay in the hidden grid; binding the edit to row 0 keeps
  // them from being written to.
  if (!any) {
    StringGridSymbols->hide();
    SelectWeightRow(0);
    UpdateVolume();
    return;
  }
  {
    // Rebuilding rows is no choice of a row by the user.
    const QSignalBlocker quiet(StringGridSymbols);
    StringGridSymbols->show();
    // Shrinking to the heading row discards the old symbols before the new ones are appended.
    StringGridSymbols->SetRowCount(1);
    StringGridSymbols->SetCell(0, 0, FormMain()->OtherText("013"));
    StringGridSymbols->SetCell(1, 0, FormMain()->OtherText("014"));
    StringGridSymbols->SetCell(2, 0, FormMain()->OtherText("016"));
    for (int code = 0; code < 256; ++code) {
      const TSymbolEntry& entry = GenerateData.Symbols[static_cast<size_t>(code)];
      if (!entry.IsSelected)
        continue;
      // The count includes the heading, so it is also the index of the row about to be added: with
      // only the heading it is 1, and the first selected symbol lands in row 1.
      const int row = StringGridSymbols->RowCount();
      StringGridSymbols->SetRowCount(row + 1);
      // This decimal code is the row's only link to its table entry; EditWeightChange parses it
      // back.
      StringGridSymbols->SetCell(0, row, std::to_string(code));
      StringGridSymbols->SetCell(1, row, std::string(1, static_cast<char>(code)));
      if (const QString spoken = SpokenSymbol(static_cast<unsigned char>(code)); !spoken.isEmpty())
        StringGridSymbols->item(row - 1, 1)->setData(Qt::AccessibleTextRole, spoken);
      StringGridSymbols->SetCell(2, row, WeightToStr(entry.Weight));
    }
    StringGridSymbols->SetRow(1);
  }
  // The grid's signals were blocked while row 1 was chosen, so the edit has to be bound here
  // explicitly.
  SelectWeightRow(1);
  UpdateVolume();
}

void TDialogAutomation::SelectWeightRow(int Row) {
  // Moving to another column of the same row leaves the edit's text as it is.
  if (Row == CurrentWeightRow && !FGridRefilled)
    return;
  FGridRefilled = false;
  // Disabled while its text is set, the edit writes nothing back into the table.
  EditWeight->setEnabled(false);
  // Row 0 is the heading and lower values mean no row; in both cases the edit stays disabled, grey
  // and empty.
  if (Row < 1) {
    SetBaseColor(EditWeight, clBtnFace);
    EditWeight->setText(QString());
  } else {
    EditWeight->setText(QString::fromStdString(StringGridSymbols->Cell(2, Row)));
    EditWeight->setEnabled(true);
    SetBaseColor(EditWeight, clWindow);
  }
  // Updated last: while the new text was being set this still named the previous row, and only the
  // disabled edit kept the new weight out of that row's symbol.
  CurrentWeightRow = Row;
}

void TDialogAutomation::StringGridSymbolsSelectCell(int /*ACol*/, int ARow) {
  SelectWeightRow(ARow);
}

// Shows either the gauge or the label with the excess, never both; the gauge drops the fraction of
// the percentage.
void TDialogAutomation::UpdateVolume() {
  const TVolume volume = SelectedVolume(GenerateData);
  if (!volume.Over()) {
    Gauge->setValue(static_cast<int>(volume.Percent));
    Gauge->show();
    LabelOverVolume->hide();
    return;
  }
  Gauge->setValue(100);
  Gauge->hide();
  LabelOverVolume->setText(
      AnsiToQString(FormMain()->OtherText("017") + std::to_string(volume.Excess()) + "%"));
  PlaceOverVolumeLabel();
  LabelOverVolume->show();
}

// Setting Key to 0 swallows the key. The point becomes a comma first, so both separators share the
// check for a second one: after "1,5" a typed point is dropped. Control characters such as
// Backspace pass through.
void TDialogAutomation::EditWeightKeyPress(char& Key) {
  if (Key == '.')
    Key = ',';
  if (Key == ',' && EditWeight->text().contains(QLatin1Char(','))) {
    Key = 0;
  } else if (Key == '\r') {
    EditWeight->selectAll();
    Key = 0;
  } else if (static_cast<unsigned char>(Key) > 31 && !IsDigit(Key) && Key != ',') {
    Key = 0;
  }
}

// Also covers text that did not come through the key handler, such as a paste.
void TDialogAutomation::EditWeightChange() {
  const std::string text = QStringToAnsi(EditWeight->text());
  const std::string kept = WeightDigits(text);
  if (kept != text) {
    // Putting the kept text back changes the text again; that change does the rest.
    EditWeight->setText(QString::fromStdString(kept));
    return;
  }
  const double value = StrToWeight(kept, 0, 100);
  // The enabled check skips changes made by SelectWeightRow, and the row check keeps the heading
  // from being parsed as a code.
  if (EditWeight->isEnabled() && CurrentWeightRow >= 1) {
    const int code = std::stoi(StringGridSymbols->Cell(0, CurrentWeightRow));
    GenerateData.Symbols[static_cast<size_t>(code)].Weight = value;
    StringGridSymbols->SetCell(2, CurrentWeightRow, WeightToStr(value));
  }
  UpdateVolume();
}

void TDialogAutomation::ButtonSetWeightAutoClick() {
  if (EqualiseWeights(GenerateData))
    FillSymbolGrid();
}

void TDialogAutomation::ButtonSetDeafultOptionsClick() {
  ResetSymbols(GenerateData);
  // The boxes are set from the table after the reset; left stale, they would bring the old
  // selection back at the next click.
  SetCheckBoxes(GenerateData);
  FillSymbolGrid();
}

TGeneratorParameters TDialogAutomation::GeneratorParameters() const {
  TGeneratorParameters parameters;
  parameters.TextVolume = SpinEditTextVolume->Value();
  parameters.GroupsInRow = SpinEditGroupsInRow->Value();
  parameters.Formating = CheckBoxFormating->isChecked();
  // The edits come row by row, so index 5 (Edit23) goes to Formats[1][2]. They are read even when
  // formatting is off.
  const std::vector<TOemEdit*> edits = FormatEdits();
  for (size_t i = 0; i < edits.size(); ++i)
    parameters.Formats[i / 3][i % 3] = edits[i]->OemText();
  return parameters;
}

namespace {

// The progress dialog's bar runs 0 .. ProgressScale.
constexpr int ProgressScale = 1000;
constexpr int ProgressTickMilliseconds = 50;
// Wide enough for the window's caption in the title bar.
constexpr int ProgressMinimumWidth = 320;

} // namespace

// The controls are read and the table is copied before the thread starts, so the worker touches
// neither widgets nor GenerateData. It holds references to these locals, so both paths wait for it
// to end before returning.
std::optional<std::string> TDialogAutomation::GenerateText() {
  const TGeneratorParameters parameters = GeneratorParameters();
  TGenerateAnalizeData data = GenerateData;
  TRandomSource random(RandomSeed());
  // The worker writes done and reads stop while the interface thread does the reverse, hence the
  // atomics.
  std::atomic<double> done{0};
  std::atomic<bool> stop{false};
  std::optional<std::string> text;
  // The text is built beside the interface; the window waits for it a second without taking
  // any input, so that short work looks as it always did and nothing is pressed twice.
  std::unique_ptr<QThread> worker(QThread::create([&] {
    text = ::GenerateText(data, parameters, random, [&](double Done) {
      done = Done;
      return !stop;
    });
  }));
  // Connected before the start: the end of the work, whenever it comes, ends the loop below.
  QEventLoop loop;
  // Quitting a loop that is not yet running has no effect, so the call is queued to the loop's
  // thread instead of being made directly from the worker.
  connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
  worker->start();
  if (!worker->wait(static_cast<unsigned long>(QuietMilliseconds))) {
    QProgressDialog progress(MsgGenerating, AnsiToQString(FormMain()->OtherText("ButtonCancel")), 0,
                             ProgressScale, this);
    progress.setObjectName(QStringLiteral("ProgressGenerate"));
    SetDialogBorder(&progress);
    progress.setMinimumWidth(ProgressMinimumWidth);
    progress.setWindowTitle(windowTitle());
    progress.setAccessibleName(MsgGenerating);
    progress.setWindowModality(Qt::ApplicationModal);
    // Otherwise the dialog would reset and hide itself on reaching its maximum, while the worker
    // might still be running.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setMinimumDuration(0);
    // Cancel only raises the flag; the loop runs on until the worker ends. The flag is read only
    // in the progress callback, so a Cancel after the last callback still yields the text.
    connect(&progress, &QProgressDialog::canceled, &loop, [&] { stop = true; });
    QTimer tick;
    // The timer polls because the worker may not touch widgets; a done of 0.25 shows as 250 of
    // 1000.
    connect(&tick, &QTimer::timeout, &progress,
            [&] { progress.setValue(static_cast<int>(done * ProgressScale)); });
    tick.start(ProgressTickMilliseconds);
    progress.setValue(static_cast<int>(done * ProgressScale));
    loop.exec();
    // The thread must have fully ended before its results are read and the QThread object is
    // destroyed.
    worker->wait();
  }
  // Only the symbol count returns from the worker's copy, and it does so after a cancel as well.
  GenerateData.SymbolCount = data.SymbolCount;
  return text;
}

void TDialogAutomation::ButtonCreateClick() {
  // Refused before any document opens, so that no empty radiogram is left behind; for the
  // same reason the document opens only once the text is there, not when it is cancelled.
  const TGeneratorParameters parameters = GeneratorParameters();
  const TGenerationRefusal refusal = CheckGeneration(GenerateData, parameters);
  if (refusal != TGenerationRefusal::None) {
    const QString& message = refusal == TGenerationRefusal::NoRowLength      ? MsgGroupsInRow
                             : refusal == TGenerationRefusal::VolumeTooLarge ? MsgTextVolume
                                                                             : MsgPoolSize;
    ModalUI().ErrorBox(this, Application().Title, QStringToAnsi(message));
    return;
  }
  const std::optional<std::string> text = GenerateText();
  if (!text)
    return;
  // The new document must be opened before the active memo is asked for, or the text would replace
  // the contents of the previous one.
  if (FrameFileNew)
    FrameFileNew->Execute();
  if (TColorMemo* memo = FrameActiveMemo ? FrameActiveMemo() : nullptr)
    memo->Lines()->SetText("\r" + *text);
}

void TDialogAutomation::CheckBoxFormatingClick() {
  const bool enabled = CheckBoxFormating->isChecked();
  for (TOemEdit* edit : FormatEdits()) {
    edit->setEnabled(enabled);
    SetBaseColor(edit, enabled ? clWindow : clBtnFace);
  }
}

void TDialogAutomation::SpinEditKeyPress(char& Key) {
  if (static_cast<unsigned char>(Key) >= 32 && !IsDigit(Key))
    Key = 0;
}

// Catches pasted text too: "1a2" becomes "12". If setting the text raises another change, that
// pass finds only digits and stops.
void TDialogAutomation::SpinEditChange(TSpinEdit* Sender) {
  const std::string text = Sender->Text().toStdString();
  std::string digits;
  for (char c : text)
    if (IsDigit(c))
      digits += c;
  if (digits != text)
    Sender->SetText(QString::fromStdString(digits));
}

// Without an active memo the selection stays unset, which differs from a memo with an empty
// selection.
void TDialogAutomation::CollectStatistics() {
  std::optional<TSelection> selection;
  if (TColorMemo* memo = FrameActiveMemo ? FrameActiveMemo() : nullptr)
    selection = TSelection{memo->GetSelText(), memo->GetSelLength()};
  ::CollectStatistics(AnalizeData, selection, MemoDevideSymbols->OemText());
}

void TDialogAutomation::ButtonAnalizeClick() {
  CollectStatistics();
  const std::vector<std::string> report = AnalysisReport(
      AnalizeData, [](const std::string& Key) { return FormMain()->OtherText(Key); });
  MemoStatistic->clear();
  if (AnalizeData.TextLength <= 0) {
    MemoStatistic->SetOemLines(report);
    return;
  }
  // Hidden while it is written, the window repaints once.
  MemoStatistic->hide();
  MemoStatistic->SetOemLines(report);
  MemoStatistic->verticalScrollBar()->setValue(0);
  MemoStatistic->moveCursor(QTextCursor::Start);
  MemoStatistic->show();
}

void TDialogAutomation::ButtonSendDataClick() {
  SetCheckBoxes(AnalizeData);
  GenerateData = AnalizeData;
  // Dividing by 5.0 keeps the fraction for rounding: 123 symbols give 24.6 and so 25, where
  // integer division would give 24.
  SpinEditTextVolume->SetValue(static_cast<int>(RoundHalfEven(AnalizeData.SymbolCount / 5.0)));
  SpinEditGroupsInRow->SetValue(AnalizeData.RowGroupCount);
  FillSymbolGrid();
  if (FrameServiceGenerator)
    FrameServiceGenerator->Execute();
}
