// The frame's Transmission menu: keying the active radiogram to the audio output, pausing and
// stopping it, keying with the text hidden beside a copy window, writing the same keying to a
// WAV file, and the transmission settings window.
#include "Unit_FormMain.h"

#include "AnsiText.h"
#include "Application.h"
#include "FileWrite.h"
#include "IniFile.h"
#include "LiveRegion.h"
#include "ModalUI.h"
#include "MorsePlayer.h"
#include "Unit_DialogMorse.h"
#include "Unit_FormChild.h"
#include "WavFile.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>

namespace {

// Pairs a key of the language file with its built-in text. The text is UTF-8 and has to pass
// through AnsiText before it joins the program's ANSI strings.
struct TTransmissionTextDefault {
  const char* Key;
  const char* Utf8Default;
};

// Section Transmission of the language file: the menu, its commands and the messages of keying.
constexpr TTransmissionTextDefault TransmissionTextDefaults[] = {
    {"Caption", "Пе&редача"},
    {"Start", "&Передать"},
    {"Stop", "&Остановить"},
    {"Pause", "П&ауза"},
    {"HideText", "Скрывать &текст при передаче"},
    {"Wav", "&Записать в файл WAV..."},
    {"Settings", "Пара&метры передачи..."},
    {"NoAudio", "Нет устройства вывода звука: передать радиограмму нельзя."},
    {"Progress", "Передача: %speed% зн/мин, группа %group% из %groups%"},
    {"BadSpeed", "строка %line%: скорость не изменена"},
    {"Paused", "пауза"},
    {"Copy", "Приём: %name%"},
    {"Failed", "Передача прервана: %error%."},
    {"ErrorOpen", "устройство вывода звука не открылось"},
    {"ErrorIO", "устройство вывода звука не принимает звук"},
    {"ErrorUnderrun", "звук не успевал поступать на устройство вывода"},
    {"ErrorFatal", "звуковой сервер или устройство вывода звука пропали"},
    {"WavTitle", "Записать передачу в файл WAV"},
    {"WavFilter", "Звуковые файлы WAV (*.wav)|*.wav"},
    {"WavProgress", "Запись в файл WAV..."},
    {"WavTooLong", "Передача длиннее, чем вмещает файл WAV."},
    {"WavOverRadiogram", "Файл %file% открыт как радиограмма: записать в него WAV нельзя."},
    {"WavWritten", "Записан файл %file%"},
};

// Audio of more than this many seconds is written with a progress dialog.
constexpr int QuietWavSeconds = 3;

QString Q(const std::string& Ansi) {
  return AnsiToQString(Ansi);
}

std::string Replace(std::string Text, const std::string& Field, const std::string& Value) {
  // Only the first occurrence is replaced, and a text without the field comes back unchanged, so a
  // translation may leave a field out.
  const size_t at = Text.find(Field);
  if (at != std::string::npos)
    Text.replace(at, Field.size(), Value);
  return Text;
}

TMorseOptions CurrentMorseOptions() {
  // Until the settings dialog exists, default options stand in, so callers need no null test.
  return DialogMorse() ? DialogMorse()->Options() : TMorseOptions();
}

// The language key naming an error of the audio output.
const char* OutputErrorKey(QAudio::Error Error) {
  switch (Error) {
  case QAudio::OpenError:
    return "ErrorOpen";
  case QAudio::IOError:
    return "ErrorIO";
  case QAudio::UnderrunError:
    return "ErrorUnderrun";
  // Everything else lands here, QAudio::FatalError included, so the failure message always has a
  // reason to show.
  default:
    return "ErrorFatal";
  }
}

// The radiogram's lines as they are now, and the part to key: the selection when there is one,
// else everything from the caret's line on.
std::shared_ptr<const TRadiogramLines> KeyedText(TColorMemo* Memo, TKeyRange& Range) {
  // The lines are copied into a vector of their own, so editing the radiogram during keying does
  // not change what is keyed. The shared pointer keeps the copy alive for as long as a user of it
  // holds on.
  auto lines = std::make_shared<TRadiogramLines>();
  TStrings* source = Memo->Lines();
  lines->reserve(static_cast<size_t>(source->Count()));
  for (int i = 0; i < source->Count(); ++i)
    lines->push_back(source->Get(i));
  Range = TKeyRange{};
  if (Memo->GetSelLength() > 0) {
    int firstRow, lastRow, firstCol, lastCol;
    // The arguments are both rows first and then both columns, not two row and column pairs.
    Memo->GetOrderedSel(firstRow, lastRow, firstCol, lastCol);
    int lastPos = 0;
    Memo->RowColToLineChar(firstRow, firstCol, Range.FirstLine, Range.FirstPos);
    Memo->RowColToLineChar(lastRow, lastCol, Range.EndLine, lastPos);
    // EndPos is one past the position found for the selection's last column: a lastPos of 5 gives
    // 6.
    Range.EndPos = lastPos + 1;
  } else {
    // The caret's position within the line is fetched but dropped. Only FirstLine is set, so
    // keying starts at the beginning of the caret's line, and the end keeps its default.
    int pos = 1;
    Memo->RowColToLineChar(Memo->GetCaretPos().Y, Memo->GetCaretPos().X, Range.FirstLine, pos);
  }
  return lines;
}

} // namespace

void TFormMain::CreateTransmissionCommands() {
  // Their pictures follow the frame's image list without joining it.
  const auto command = [this](const char* Name, const char* Utf8Caption, const char* Shortcut,
                              const char* Image) {
    TAction* action = NewAction(Name, Utf8Caption, QKeySequence(Shortcut), -1);
    action->setIcon(PngIcon(QString(":/images/%1.png").arg(Image)));
    return action;
  };
  TransmissionStart = command("TransmissionStart", "&Передать", "F9", "24-TransmissionStart");
  TransmissionStop = command("TransmissionStop", "&Остановить", "Esc", "25-TransmissionStop");
  TransmissionPause = command("TransmissionPause", "П&ауза", "Pause", "28-TransmissionPause");
  TransmissionPause->setCheckable(true);
  // This command has no picture, so it is made by NewAction directly and not through the lambda.
  TransmissionHideText =
      NewAction("TransmissionHideText", "Скрывать &текст при передаче", QKeySequence(), -1);
  TransmissionHideText->setCheckable(true);
  // An empty shortcut string makes an empty QKeySequence, which leaves the command without a key.
  TransmissionWav = command("TransmissionWav", "&Записать в файл WAV...", "", "26-TransmissionWav");
  TransmissionSettings =
      command("TransmissionSettings", "Пара&метры передачи...", "", "27-TransmissionSettings");
  for (TAction* action : {TransmissionStart, TransmissionStop, TransmissionPause,
                          TransmissionHideText, TransmissionWav, TransmissionSettings})
    action->SetHint(action->text());
  TransmissionStart->OnExecute = [this] { TransmissionStartExecute(); };
  TransmissionStart->OnUpdate = [this](TAction* action) { TransmissionStartUpdate(action); };
  TransmissionStop->OnExecute = [this] { TransmissionStopExecute(); };
  TransmissionStop->OnUpdate = [this](TAction* action) { TransmissionStopUpdate(action); };
  TransmissionPause->OnExecute = [this] { TransmissionPauseExecute(); };
  TransmissionPause->OnUpdate = [this](TAction* action) { TransmissionPauseUpdate(action); };
  TransmissionHideText->OnExecute = [this] { TransmissionHideTextExecute(); };
  // The tick is read from the current options, so it follows a change made in the settings window
  // as well as one made by this command.
  TransmissionHideText->OnUpdate = [](TAction* action) {
    action->setChecked(CurrentMorseOptions().HideText);
  };
  TransmissionWav->OnExecute = [this] { TransmissionWavExecute(); };
  TransmissionWav->OnUpdate = [this](TAction* action) { FileSaveAsCloseSelectAllUpdate(action); };
  TransmissionSettings->OnExecute = [this] { TransmissionSettingsExecute(); };

  NTransmission = new QMenu(QString::fromUtf8("Пе&редача"), this);
  NTransmission->setObjectName("NTransmission");
  NTransmission->addActions({TransmissionStart, TransmissionPause, TransmissionStop});
  NTransmission->addSeparator();
  NTransmission->addAction(TransmissionHideText);
  NTransmission->addSeparator();
  NTransmission->addAction(TransmissionWav);
  NTransmission->addSeparator();
  NTransmission->addAction(TransmissionSettings);
  menuBar()->insertMenu(NWindows->menuAction(), NTransmission);
  ToolBar5 = NewInnerToolBar("ToolBar5", {TransmissionStart, TransmissionPause, TransmissionStop},
                             ToolBar4);

  // The frame is the player's Qt parent and deletes it.
  MorsePlayer = new TMorsePlayer(this);
  connect(MorsePlayer, &TMorsePlayer::ProgressChanged, this, [this] { ShowKeyingProgress(); });
  connect(MorsePlayer, &TMorsePlayer::BadSpeedLine, this, [this](int Line) {
    FBadSpeedNote +=
        AnsiText(" — ") + Replace(TransmissionText("BadSpeed"), "%line%", std::to_string(Line + 1));
    ShowKeyingProgress();
  });
  connect(MorsePlayer, &TMorsePlayer::Finished, this, [this] { KeyingFinished(); });
  // A pause change reported while nothing is playing is ignored, so that progress text does not
  // overwrite what the panel shows then.
  connect(MorsePlayer, &TMorsePlayer::PausedChanged, this, [this] {
    if (MorsePlayer->Playing())
      ShowKeyingProgress();
  });
  // Told once the output's own signal has returned.
  connect(
      MorsePlayer, &TMorsePlayer::Failed, this,
      [this](QAudio::Error Error) {
        ModalUI().ErrorBox(this, Application().Title,
                           Replace(TransmissionText("Failed"), "%error%",
                                   TransmissionText(OutputErrorKey(Error))));
      },
      Qt::QueuedConnection);
}

// Must run after CreateTransmissionCommands, whose menu and actions it renames. A key missing from
// the file gets its built-in text, so afterwards the map holds an entry for each key of the table.
void TFormMain::InitTransmissionLanguage(const std::string& FileName) {
  const TIniFile ini(FileName);
  for (const TTransmissionTextDefault& d : TransmissionTextDefaults)
    FTransmissionTexts[d.Key] = ini.ReadString("Transmission", d.Key, AnsiText(d.Utf8Default));
  NTransmission->setTitle(Q(FTransmissionTexts["Caption"]));
  const std::pair<TAction*, const char*> commands[] = {
      {TransmissionStart, "Start"}, {TransmissionStop, "Stop"},
      {TransmissionPause, "Pause"}, {TransmissionHideText, "HideText"},
      {TransmissionWav, "Wav"},     {TransmissionSettings, "Settings"}};
  for (const auto& [action, key] : commands) {
    action->setText(Q(FTransmissionTexts[key]));
    // The menu text keeps the ampersand that marks its access letter; the hint is shown without
    // it.
    action->SetHint(QString(action->text()).remove(QChar('&')));
  }
}

std::string TFormMain::TransmissionText(const std::string& Key) const {
  const auto found = FTransmissionTexts.find(Key);
  // The map is empty until the language is read; the table then supplies the text. A key found in
  // neither gives an empty string.
  if (found != FTransmissionTexts.end())
    return found->second;
  for (const TTransmissionTextDefault& d : TransmissionTextDefaults)
    if (Key == d.Key)
      return AnsiText(d.Utf8Default);
  return std::string();
}

void TFormMain::TransmissionStartUpdate(TAction* Action) {
  // The command stays enabled during keying even with no document active, because the same command
  // then stops or resumes it.
  Action->setEnabled(MorsePlayer->Playing() || ActiveChild() != nullptr);
}

void TFormMain::TransmissionStopUpdate(TAction* Action) {
  Action->setEnabled(MorsePlayer->Playing());
}

void TFormMain::TransmissionPauseUpdate(TAction* Action) {
  Action->setEnabled(MorsePlayer->Playing());
  Action->setChecked(MorsePlayer->Paused());
}

void TFormMain::TransmissionPauseExecute() {
  if (MorsePlayer->Paused())
    MorsePlayer->Resume();
  else
    MorsePlayer->Pause();
  // The tick is set from the player's state after the call, not assumed from the click, so it
  // stays right if the call changed nothing.
  TransmissionPause->setChecked(MorsePlayer->Paused());
}

void TFormMain::TransmissionHideTextExecute() {
  if (!DialogMorse())
    return;
  // The whole set of options is read, one flag flipped and the set written back, so the other
  // settings survive. TransmissionStartExecute reads the flag when keying starts, so a change made
  // during keying counts from the next start.
  TMorseOptions options = DialogMorse()->Options();
  options.HideText = !options.HideText;
  DialogMorse()->SetOptions(options);
  TransmissionHideText->setChecked(options.HideText);
}

void TFormMain::TransmissionStartExecute() {
  // F9 again goes on after a pause, and stops otherwise, as Esc does.
  if (MorsePlayer->Paused()) {
    MorsePlayer->Resume();
    return;
  }
  // Paused has to be tested before this; otherwise the key would stop a paused keying instead of
  // resuming it.
  if (MorsePlayer->Playing()) {
    TransmissionStopExecute();
    return;
  }
  TFormChild* child = ActiveChild();
  if (!child)
    return;
  const QAudioDevice device = TMorsePlayer::OutputDevice();
  if (device.isNull()) {
    ModalUI().ErrorBox(this, Application().Title, TransmissionText("NoAudio"));
    return;
  }
  TKeyRange range;
  auto lines = KeyedText(child->Memo, range);
  range.Framing = GeneratorFraming();
  // Cleared before Start, so that bad speed lines reported from then on are added to an empty
  // note.
  FBadSpeedNote.clear();
  FKeyedChild = child;
  // The destroyed signal comes when the child is already being torn down. The pointer is therefore
  // cleared before Stop, so that KeyingFinished does not touch the dying window. KeyingFinished
  // removes this connection when keying ends first.
  connect(child, &QObject::destroyed, MorsePlayer, [this] {
    FKeyedChild = nullptr;
    MorsePlayer->Stop();
  });
  // Progress will overwrite the panel, so its text is kept for KeyingFinished to put back.
  FStatusNotice = StatusPanels[2]->text();
  const TMorseOptions options = CurrentMorseOptions();
  if (!MorsePlayer->Start(lines, range, options, device)) {
    FKeyedChild = nullptr;
    ModalUI().ErrorBox(this, Application().Title, TransmissionText("NoAudio"));
    return;
  }
  if (options.HideText) {
    // The sent text is hidden before the copy window opens and becomes the place to type. Keying
    // is not affected, as it reads the copied lines.
    child->SetTextHidden(true);
    // The header handed over is the radiogram's first line even when keying began further down; an
    // empty radiogram gives an empty header.
    OpenCopyWindow(Replace(TransmissionText("Copy"), "%name%", child->Caption()),
                   lines->empty() ? std::string() : lines->front());
  }
  ShowKeyingProgress();
}

// An ordinary new radiogram for the trainee's copy, holding the sent one's header line, with the
// caret on the line after it.
TFormChild* TFormMain::OpenCopyWindow(const std::string& Caption, const std::string& Header) {
  TFormChild* copy = NewChild();
  copy->NewRadiogram();
  copy->SetCaption(Caption);
  // The first line break ends the header and the second ends an empty line below it, so CaretDown
  // from the top has a line to land on.
  copy->Memo->Lines()->SetText(Header + "\r\n\r\n");
  copy->Memo->TextHome();
  copy->Memo->CaretDown();
  // Cleared last, because filling in the header is not the trainee's work; Save stays disabled
  // until the copy is really changed.
  copy->Modified = false;
  return copy;
}

void TFormMain::TransmissionStopExecute() {
  // Nothing is restored here. That is left to KeyingFinished, which is connected to the player's
  // Finished signal.
  MorsePlayer->Stop();
}

void TFormMain::ShowKeyingProgress() {
  // Builds the panel text from the player's state at each call. With 5 groups, group 0 is shown as
  // 1 of 5; with no groups the upper limit wins and it is 0 of 0.
  const TKeyingProgress& progress = MorsePlayer->Progress();
  std::string text = TransmissionText("Progress");
  text = Replace(text, "%speed%", std::to_string(progress.CharSpeed));
  // Before the first character is heard the first group is coming; a text of no groups has none.
  text = Replace(text, "%group%",
                 std::to_string(std::min(std::max(progress.Group, 1), progress.Groups)));
  text = Replace(text, "%groups%", std::to_string(progress.Groups));
  if (MorsePlayer->Paused())
    text += AnsiText(" — ") + TransmissionText("Paused");
  StatusLive->SetText(Q(text + FBadSpeedNote));
  // A course lesson is keyed through KeyHiddenLines, which sets no keyed child, so no window marks
  // the symbol being sent.
  if (FKeyedChild)
    FKeyedChild->SetKeyedSymbol(progress.Line, progress.Pos);
}

void TFormMain::KeyingFinished() {
  if (FKeyedChild) {
    // Drops the destroyed connection made at the start; left in place, closing this window later
    // would stop the keying of another radiogram.
    FKeyedChild->disconnect(MorsePlayer);
    FKeyedChild->SetKeyedSymbol(-1, 0);
    FKeyedChild->SetTextHidden(false);
  }
  FKeyedChild = nullptr;
  // This is the text saved at the start, or the note of a WAV file written in the meantime.
  StatusLive->SetText(FStatusNotice);
  // Comes last, so the panel and the child are restored before the course's callback is queued and
  // may start the next keying.
  HiddenKeyingFinished();
}

void TFormMain::TransmissionWavExecute() {
  TFormChild* child = ActiveChild();
  if (!child)
    return;
  TFileDialogOptions dialog;
  dialog.Title = TransmissionText("WavTitle");
  dialog.InitialDir = InitialDir;
  dialog.Filter = TransmissionText("WavFilter");
  if (!child->FileName.empty()) {
    const std::string name = ExtractFileName(child->FileName);
    // The proposed name changes what follows the last dot: a.b.txt is offered as a.b.wav. With no
    // dot, rfind returns npos and substr keeps the whole name.
    dialog.FileName = name.substr(0, name.rfind('.')) + ".wav";
  }
  std::string path;
  if (!ModalUI().SaveFileDialog(this, dialog, path))
    return;
  // The extension is added before the comparison with the open radiograms, so that the check sees
  // the path that will really be written.
  if (!HasExtension(path))
    path += ".wav";
  // The file dialog's "replace?" knows nothing of the radiograms open here.
  for (TFormChild* open : Children())
    if (!open->FileName.empty() && SameFile(Q(path), Q(open->FileName))) {
      ModalUI().ErrorBox(this, Application().Title,
                         Replace(TransmissionText("WavOverRadiogram"), "%file%", path));
      return;
    }

  TKeyRange range;
  auto lines = KeyedText(child->Memo, range);
  const TMorseOptions options = CurrentMorseOptions();
  // The length is counted ahead from the same lines, range and options the keyer gets. It decides
  // on the dialog and gives the progress its total.
  const int64_t total = KeyedSampleCount(lines, range, options);
  TKeyer keyer(lines, range, options);
  std::unique_ptr<QProgressDialog> progress;
  // At 8000 samples a second the limit is 24000: exactly three seconds are written without a
  // dialog, one sample more brings it up. The product is taken in 64 bits to match the total.
  if (total > int64_t{QuietWavSeconds} * ValidMorseOptions(options).SampleRate) {
    progress = std::make_unique<QProgressDialog>(Q(TransmissionText("WavProgress")),
                                                 Q(OtherText("ButtonCancel")), 0, 1000, this);
    progress->setObjectName("WavProgress");
    progress->setWindowTitle(Q(Application().Title));
    progress->setWindowModality(Qt::WindowModal);
    // Qt normally holds a progress dialog back for some seconds; zero makes it appear at once.
    progress->setMinimumDuration(0);
    progress->setValue(0);
  }
  const TWavResult result =
      WriteMorseWav(AnsiToQString(path), keyer, total, [&progress](int64_t Done, int64_t Total) {
        if (!progress)
          return true;
        // Progress is scaled to the dialog's 1000 steps: 6000 of 24000 samples give 250. For a
        // window modal dialog setValue also processes events, which lets the Cancel button work
        // during the writing. Returning false tells the writer that the user cancelled.
        progress->setValue(static_cast<int>(Done * 1000 / std::max<int64_t>(Total, 1)));
        return !progress->wasCanceled();
      });
  if (result == TWavResult::TooLong)
    ModalUI().ErrorBox(this, Application().Title, TransmissionText("WavTooLong"));
  // The note gives the file name without its folder. A result other than these two, such as after
  // a cancel, brings no message here.
  if (result == TWavResult::Written)
    ShowWavWritten(Q(Replace(TransmissionText("WavWritten"), "%file%", ExtractFileName(path))));
}

// While a radiogram is keyed the panel shows its progress; the note waits for its end.
void TFormMain::ShowWavWritten(const QString& Note) {
  // KeyingFinished writes FStatusNotice to the panel, so a note stored there appears when the
  // keying ends.
  if (MorsePlayer->Playing())
    FStatusNotice = Note;
  else
    StatusLive->SetText(Note);
}

void TFormMain::TransmissionSettingsExecute() {
  if (DialogMorse())
    DialogMorse()->ShowModal();
}
