// The language file: every key of the frame, the settings dialog, the About box, the
// paste-symbol window and the generator/analyser window reaching its text, the built-in texts
// without a file, the value rules, and the two language files shipped with the program.
#include "AnsiText.h"
#include "Clipboard.h"
#include "ScriptedModalUI.h"
#include "Unit_DialogAutomation.h"
#include "Unit_DialogPasteSymbol.h"
#include "Unit_DialogSettings.h"
#include "Unit_FormAbout.h"
#include "Unit_FormHelp.h"
#include "Unit_FormMain.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

namespace {

// A failed comparison of std::string prints as text, and the result compares byte for byte with
// the UTF-8 literals written in the tests.
std::string Utf8(const QString& Text) {
  return Text.toUtf8().toStdString();
}

// A file that cannot be opened and an empty file both give an empty string, so a test has to
// assert that the result is not empty before it relies on the contents.
std::string ReadBytes(const QString& Path) {
  QFile file(Path);
  if (!file.open(QIODevice::ReadOnly))
    return std::string();
  const QByteArray bytes = file.readAll();
  // The size is passed along with the data, so a zero byte does not cut the text short. The file
  // is opened without text mode, so its line ends and its code page reach the test unchanged.
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// The macro is a string literal joined to "/resources/" when compiled; the slash at the end lets a
// test append a bare file name.
const QString ShippedFolder = QStringLiteral(TUMBEL_SOURCE_DIR "/resources/");

// Every text a window shows, by the name of the control (or action, menu, tab) that shows it.
std::map<std::string, QString> InterfaceTexts(QWidget* Window) {
  std::map<std::string, QString> texts;
  // The window's name in front keeps apart controls of the same name in different windows once
  // AllTexts merges the maps: the File menu of the frame becomes "FormMain.NFile".
  const std::string prefix = Window->objectName().toStdString() + ".";
  texts[prefix + "title"] = Window->windowTitle();
  // The search goes down the whole tree, not just the direct children. Children without an object
  // name all fall on the bare prefix, where the last one that has a text replaces those before it.
  for (QWidget* w : Window->findChildren<QWidget*>()) {
    const std::string name = prefix + w->objectName().toStdString();
    // The first type that fits decides which property is read. A memo counts when it is read-only,
    // since what stands in an editable one is content to work on rather than a caption.
    if (auto* label = qobject_cast<QLabel*>(w))
      texts[name] = label->text();
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
      texts[name] = button->text();
    else if (auto* group = qobject_cast<QGroupBox*>(w))
      texts[name] = group->title();
    else if (auto* menu = qobject_cast<QMenu*>(w))
      texts[name] = menu->title();
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(w); memo && memo->isReadOnly())
      texts[name] = memo->toPlainText();
    // A page control has a caption for each page, so each gets an entry of its own, counted from
    // zero: the first page is the control's name followed by ".tab0".
    if (auto* tabs = qobject_cast<QTabWidget*>(w))
      for (int i = 0; i < tabs->count(); ++i)
        texts[name + ".tab" + std::to_string(i)] = tabs->tabText(i);
  }
  // Actions are not widgets, so the search above passes them by and they need one of their own.
  for (auto* action : Window->findChildren<TAction*>()) {
    const std::string name = prefix + action->objectName().toStdString();
    texts[name] = action->text();
    // The hint has its own entry beside the caption, so a change that reaches one and not the
    // other shows up when two maps are compared.
    texts[name + ".hint"] = action->Hint();
  }
  return texts;
}

// The program's long-lived windows, started from a temporary program folder in their order.
class LanguageTest : public ::testing::Test {
protected:
  // No window is made here. A test first writes the files it needs into Dir and then calls Start,
  // because the language is read as the windows start.
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    SetModalUI(&UI);
    SetClipboard(&Clip);
  }
  // The windows go in the reverse order of Start, the frame last, and the clipboard and the modal
  // UI are withdrawn after them, so a window that uses either while it is destroyed still finds
  // it. Resetting an empty pointer does nothing, so this also works for a test that has started no
  // windows or has just called Stop.
  void TearDown() override {
    Help.reset();
    Automation.reset();
    PasteSymbol.reset();
    About.reset();
    Settings.reset();
    Frame.reset();
    SetClipboard(nullptr);
    SetModalUI(nullptr);
  }
  // Writes the bytes as they are, replacing an earlier file of that name, so a test can give text
  // in Windows-1251 directly. A failed open ends this function alone: the failure is recorded, but
  // the calling test runs on.
  void WriteFile(const char* Name, const std::string& Bytes) {
    QFile file(Dir.filePath(Name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Bytes.data(), static_cast<qint64>(Bytes.size()));
  }
  // The frame comes first because its FormCreate is what receives the program folder; the other
  // windows are made without arguments, yet their texts follow the language file found there.
  // Files written after this call do not affect windows already made. With no Tumbel2.ini in the
  // folder the language file looked for is Rus.lng.
  void Start() {
    Frame = std::make_unique<TFormMain>();
    Frame->FormCreate(Dir.filePath("Tumbel2"));
    Settings = std::make_unique<TDialogSettings>();
    About = std::make_unique<TFormAbout>();
    PasteSymbol = std::make_unique<TDialogPasteSymbol>();
    Automation = std::make_unique<TDialogAutomation>();
    Help = std::make_unique<TFormHelp>();
  }
  // Ends one run of the program inside a test so that Start can begin another. Dir is kept, so
  // files written earlier are still there for the next run unless they are written over. The
  // framework calls TearDown once more at the end of the test.
  void Stop() {
    TearDown();
    SetUp();
  }
  // Takes a picture of the texts for comparing two runs name by name. It reads through the window
  // pointers, so Start must have been called.
  std::map<std::string, QString> AllTexts() const {
    std::map<std::string, QString> texts;
    // The list's type is spelled out because the windows are of different classes, from which no
    // common pointer type could be deduced. Merging keeps an entry already present, so a name met
    // twice would hold the text met first.
    for (QWidget* window : std::initializer_list<QWidget*>{Frame.get(), Settings.get(), About.get(),
                                                           PasteSymbol.get(), Automation.get()})
      texts.merge(InterfaceTexts(window));
    // These texts are held by the frame and need not be on any control, so they are fetched by key
    // from the table of defaults. Those kept in code page 866 come out garbled here, but alike in
    // each run, which is enough for a comparison.
    for (const TOtherTextDefault& d : OtherTextDefaults())
      texts[std::string("Other.") + d.Key] = AnsiToQString(Frame->OtherText(d.Key));
    texts["FormChild.FileFilter"] = AnsiToQString(Frame->RadiogramFileFilter);
    texts.merge(InterfaceTexts(Help.get()));
    // The help window's actions are added by name, with their captions and no hints.
    for (QAction* action : {Help->ActionContents, Help->ActionBack, Help->ActionForward,
                            Help->ActionFindNext, Help->ActionFindPrevious})
      texts["FormHelp." + action->objectName().toStdString()] = action->text();
    // These too are fields of the frame rather than captions of a control, so InterfaceTexts
    // cannot find them.
    texts["Help.ManualNotFound"] = AnsiToQString(Frame->HelpManualNotFound);
    texts["Print.ExportPdfTitle"] = AnsiToQString(Frame->PrintExportTitle);
    texts["Print.PdfFilter"] = AnsiToQString(Frame->PrintPdfFilter);
    texts["Print.Page"] = AnsiToQString(Frame->PrintPageFormat);
    return texts;
  }

  // The order of these members matters: they are destroyed from the last to the first, so the
  // folder, the modal UI and the clipboard outlive the windows declared below them.
  QTemporaryDir Dir;
  TScriptedModalUI UI;
  TMemoryClipboard Clip;
  std::unique_ptr<TFormMain> Frame;
  std::unique_ptr<TDialogSettings> Settings;
  std::unique_ptr<TFormAbout> About;
  std::unique_ptr<TDialogPasteSymbol> PasteSymbol;
  std::unique_ptr<TDialogAutomation> Automation;
  std::unique_ptr<TFormHelp> Help;
};

// The rows of KeyTable are read by lambdas outside the fixture, which cannot touch its protected
// members; these public accessors open the windows to them. Each dereferences its pointer, so a
// row may be read only between Start and Stop.
class LanguageKeysTest : public LanguageTest {
public:
  TFormMain& F() { return *Frame; }
  TDialogSettings& S() { return *Settings; }
  TDialogPasteSymbol& P() { return *PasteSymbol; }
  TFormAbout& A() { return *About; }
  TFormHelp& H() { return *Help; }
  TDialogAutomation& G() { return *Automation; }
};

// Reads the stored bytes as Windows-1251 whatever their code page. A text kept in 866 therefore
// looks garbled, and the expected value has to be garbled in the same way.
QString Other(LanguageKeysTest& T, const char* Key) {
  return AnsiToQString(T.F().OtherText(Key));
}

// One key of the file, its built-in text, where it shows and the command it names.
struct TKeyRow {
  const char* Section;
  const char* Key;
  // Written in UTF-8 like the source; the test converts it to the program's code page before
  // comparing.
  const char* Utf8Default;
  // Run at the time of the check, not when the table is built, so the table can be made before any
  // window exists.
  std::function<QString(LanguageKeysTest&)> Shown;
  // Null for a key that sets a caption alone. When given, the tests also check the hint of the
  // command.
  TAction* (*Command)(LanguageKeysTest&) = nullptr;
  // True for a text the frame keeps in code page 866, so that the expected text is converted
  // before the comparison.
  bool Oem = false;
};

// The last argument is the bare name of a member of the frame. It is pasted into two lambdas, one
// reading the caption and one giving the action itself, from which the tests read the hint.
#define COMMAND(section, key, utf8, action)                                                        \
  TKeyRow {                                                                                        \
    section, key, utf8, [](LanguageKeysTest& T) { return T.F().action->text(); },                  \
        [](LanguageKeysTest& T) -> TAction* { return T.F().action; }                               \
  }
// The expression is pasted into the lambda and so must reach the windows through its parameter T.
// Command and Oem keep their defaults.
#define TEXT(section, key, utf8, expr)                                                             \
  TKeyRow {                                                                                        \
    section, key, utf8, [](LanguageKeysTest& T) -> QString { return expr; }                        \
  }
// The key is pasted into the lambda as a literal, so nothing is captured. The fields are filled by
// position, which is why a null command has to stand before the code page flag.
#define OTHER(key, utf8, oem)                                                                      \
  TKeyRow {                                                                                        \
    "Other", key, utf8, [](LanguageKeysTest& T) { return Other(T, key); }, nullptr, oem            \
  }

// Every key of the frame, the settings dialog, the paste-symbol window and the About box, in
// the order the routines read them.
std::vector<TKeyRow> KeyTable() {
  // Rows of one section must stand together: EveryKeyOfTheFileReachesItsText writes a section
  // heading whenever the section changes from one row to the next, so a scattered section would be
  // written into its file twice.
  return {
      TEXT("LanguageFile", "Caption", "", AnsiToQString(T.F().LanguageCaption)),
      TEXT("LanguageFile", "Locale", "ru", AnsiToQString(T.F().LanguageLocale)),
      TEXT("File", "Caption", "&Файл", T.F().NFile->title()),
      COMMAND("File", "New", "Созд&ать", FileNew),
      COMMAND("File", "Open", "&Открыть ...", FileOpen),
      COMMAND("File", "Save", "&Сохранить", FileSave),
      COMMAND("File", "SaveAs", "Сохранить &как...", FileSaveAs),
      COMMAND("File", "Close", "&Закрыть", FileClose),
      COMMAND("File", "Exit", "В&ыход", FileExit),
      TEXT("Edit", "Caption", "&Правка", T.F().NEdit->title()),
      COMMAND("Edit", "Undo", "&Отменить", EditUndo),
      COMMAND("Edit", "Cut", "Вы&резать", EditCut),
      COMMAND("Edit", "Copy", "&Копировать", EditCopy),
      COMMAND("Edit", "Paste", "&Вставить", EditPaste),
      TEXT("Edit", "Delete", "&Удалить", T.F().EditDelete->text()),
      TEXT("Edit", "SelectAll", "В&ыделить все", T.F().EditSelectAll->text()),
      TEXT("Service", "Caption", "&Сервис", T.F().NService->title()),
      COMMAND("Service", "Generator", "&Генератор...", ServiceGenerator),
      COMMAND("Service", "Analizator", "&Анализатор...", ServiceAnalizator),
      COMMAND("Service", "PasteSymbol", "Вставить &символ...", ServicePasteSymbol),
      COMMAND("Service", "Settings", "&Настройки...", ServiceSettings),
      TEXT("Windows", "Caption", "&Окна", T.F().NWindows->menuAction()->text()),
      COMMAND("Windows", "Msg", "&Выберите окно из списка:", WindowsMsg),
      TEXT("Help", "Caption", "Спр&авка", T.F().NHelp->title()),
      COMMAND("Help", "Content", "&Содержание", HelpContent),
      COMMAND("Help", "Online", "&Интернет справка", HelpOnline),
      COMMAND("Help", "About", "&О программе...", HelpAbout),
      TEXT("Help", "ManualNotFound",
           "Руководство пользователя не найдено. Программа искала его здесь:",
           AnsiToQString(T.F().HelpManualNotFound)),
      COMMAND("Print", "Print", "&Печать...", FilePrint),
      COMMAND("Print", "Preview", "Пр&едварительный просмотр...", FilePrintPreview),
      COMMAND("Print", "ExportPdf", "&Экспорт в PDF...", FileExportPdf),
      TEXT("Print", "ExportPdfTitle", "Экспорт радиограммы в PDF",
           AnsiToQString(T.F().PrintExportTitle)),
      TEXT("Print", "PdfFilter", "Документы PDF (*.pdf)|*.pdf",
           AnsiToQString(T.F().PrintPdfFilter)),
      TEXT("Print", "Page", "стр. %d из %d", AnsiToQString(T.F().PrintPageFormat)),
      TEXT("Print", "ExportPdfDone", "Радиограмма сохранена в PDF: %s",
           AnsiToQString(T.F().PrintExportDone)),
      OTHER("ButtonYes", "&Да", false),
      OTHER("ButtonNo", "&Нет", false),
      OTHER("ButtonOk", "&Готово", false),
      OTHER("ButtonCancel", "О&тмена", false),
      OTHER("ButtonHelp", "&Справка", false),
      OTHER("ButtonAply", "&Применить", false),
      OTHER("ButtonPaste", "&Вставить", false),
      OTHER("ButtonClose", "&Закрыть", false),
      OTHER("WarningCaption", "Внимание", false),
      OTHER("000", "Новая радиограмма №", false),
      OTHER("001", "<-файл неопределен->", false),
      OTHER("002", "Открыть радиограмму", false),
      OTHER("003", "Сохранить новую радиограмму в файл", false),
      OTHER("004", "Сохранить радиограмму в файл", false),
      OTHER("005", "Текст радиограммы был изменен. Сохранить изменения?", false),
      OTHER("006", "есть изменения", false),
      OTHER("007", "знаков в тексте:", true),
      OTHER("008", "без разделителей:", true),
      OTHER("009", "или в группах:", true),
      OTHER("010", "групп в строке:", true),
      OTHER("011", "СООТНОШЕНИЕ СИМВОЛОВ", true),
      OTHER("012", "Выделите текст для анализа!", true),
      OTHER("013", "№", true),
      OTHER("014", "знак", true),
      OTHER("015", "количество", true),
      OTHER("016", "вес (%)", true),
      OTHER("017", "больше на ", false),
      TEXT("StatusBar", "Panel2", "Tumbel 2.0 — рабочее место для обучения радистов",
           T.F().StatusPanels[2]->text()),
      TEXT("FormChild", "FileFilter", "Текстовые документы (*.txt)|*.txt",
           AnsiToQString(T.F().RadiogramFileFilter)),
      TEXT("FormChild", "Caption", "Окно радиограммы", AnsiToQString(T.F().ChildCaption)),
      TEXT("DialogSettings", "Caption", "Настройки", T.S().windowTitle()),
      TEXT("DialogSettings", "Font", "&Шрифт окна радиограммы", T.S().LabelFont->text()),
      TEXT("DialogSettings", "ColorOfWorkspace", "Цвет &рабочей области окна",
           T.S().LabelColorOfWorkSpace->text()),
      TEXT("DialogSettings", "ColorOfSimpleText", "Цвет о&бычного текста",
           T.S().LabelColorOfSimpleText->text()),
      TEXT("DialogSettings", "ColorOfCaptionText", "Цвет &заголовка файла",
           T.S().LabelColorOfCaptionText->text()),
      TEXT("DialogSettings", "ColorOfCommandLine", "Цвет &командной строки",
           T.S().LabelColorOfCommandLine->text()),
      TEXT("DialogSettings", "ColorOfDevideLine", "Цвет &линии раздела",
           T.S().LabelColorOfDevideLine->text()),
      TEXT("DialogSettings", "DevideLineLeft", "&Число символов до линии раздела",
           T.S().LabelDevideLineLeft->text()),
      TEXT("DialogPasteSymbol", "Caption", "Вставить символ", T.P().windowTitle()),
      TEXT("FormAbout", "Caption", "О программе", T.A().windowTitle()),
      TEXT("FormAbout", "LabelTitle", "Рабочее место для обучения радистов",
           T.A().LabelTitle->text().section("<br>", 1)),
      TEXT("FormAbout", "Credits1",
           "Радиограммы в кодировке DOS (866) с цветной разметкой: заголовок, командные строки, "
           "латинские буквы и линия раздела.",
           T.A().MemoCredits->toPlainText().split("\n\n").value(0)),
      TEXT("FormAbout", "Credits2",
           "Генератор учебных текстов из пятизнаковых групп с заданными весами символов, "
           "анализатор частот символов выделенного текста, вставка символа по коду.",
           T.A().MemoCredits->toPlainText().split("\n\n").value(1)),
      TEXT("FormAbout", "Credits3", "Построено на Qt 6.",
           T.A().MemoCredits->toPlainText().split("\n\n").value(2)),
      TEXT("FormAbout", "ButtonOk", "&OK", T.A().ButtonOk->text()),
      TEXT("DialogAutomation", "Caption", "Автоматизация", T.G().windowTitle()),
      TEXT("DialogAutomation", "TabSheetGeneratorCaption", "&Генератор",
           T.G().PageControl->tabText(0)),
      TEXT("DialogAutomation", "TabSheetSetWeight", "&Установка весов",
           T.G().PageControl1->tabText(0)),
      TEXT("DialogAutomation", "TabSheetSelSymbols", "&Выбор знаков",
           T.G().PageControl1->tabText(1)),
      TEXT("DialogAutomation", "LabelSymbolWeight",
           "в&ес знака: ", T.G().LabelSymbolWeight->text()),
      TEXT("DialogAutomation", "LabelVolume", "объем: ", T.G().LabelVolume->text()),
      TEXT("DialogAutomation", "ButtonSetWeightsAuto", "Уров&нять веса выбранных символов",
           T.G().ButtonSetWeightAuto->text()),
      TEXT("DialogAutomation", "ButtonSetDeafultOptions", "С&бросить все установки",
           T.G().ButtonSetDeafultOptions->text()),
      TEXT("DialogAutomation", "GroupBoxParameters",
           " Параметры:  ", T.G().GroupBoxParameters->title()),
      TEXT("DialogAutomation", "CheckBoxFormating",
           " &Форматирование:", T.G().CheckBoxFormating->text()),
      TEXT("DialogAutomation", "LabelFirstLine", "&первая строка", T.G().LabelFirstLine->text()),
      TEXT("DialogAutomation", "LabelOtherLines", "пос&ледующие строки",
           T.G().LabelOtherLines->text()),
      TEXT("DialogAutomation", "LabelLastLine", "после&дняя строка", T.G().LabelLastLine->text()),
      TEXT("DialogAutomation", "ButtonCreate", "&СОЗДАТЬ", T.G().ButtonCreate->text()),
      TEXT("DialogAutomation", "TabSheetAnalizatorCaption", "&Анализатор",
           T.G().PageControl->tabText(1)),
      TEXT("DialogAutomation", "StatisticWindow",
           "&Окно статистики:", T.G().analizator_Label1->text()),
      TEXT("DialogAutomation", "DevideSymbols",
           "&Введите символы, которые в анализируемом тексте являются разделителями:",
           T.G().analizator_Label3->text()),
      TEXT("DialogAutomation", "ButtonSendData", "<= О&ТПРАВИТЬ ДАННЫЕ В ГЕНЕРАТОР",
           T.G().ButtonSendData->text()),
      TEXT("DialogAutomation", "ButtonAnalize", "А&НАЛИЗ", T.G().ButtonAnalize->text()),
      TEXT("DialogAutomation", "MsgGroupsInRow", "Число групп в строке должно быть больше нуля.",
           T.G().MsgGroupsInRow),
      TEXT("DialogAutomation", "MsgTextVolume", "Объем текста не может быть больше 1000000 групп.",
           T.G().MsgTextVolume),
      TEXT("DialogAutomation", "MsgPoolSize",
           "Веса знаков слишком велики для такого объема текста: в наборе было бы больше "
           "4294967295 знаков.",
           T.G().MsgPoolSize),
      TEXT("DialogAutomation", "MsgGenerating", "Создание текста...", T.G().MsgGenerating),
      TEXT("DialogAutomation", "MenuSelectRussian", "Выбрать все &русские буквы",
           T.G().NSelectRussian->text()),
      TEXT("DialogAutomation", "MenuSelectLatin", "Выбрать все &латинские буквы",
           T.G().NSelectLatin->text()),
      TEXT("DialogAutomation", "MenuSelectDigits", "Выбрать все &цифры",
           T.G().NSelectDigits->text()),
      TEXT("DialogAutomation", "MenuSelectMarks", "Выбрать все &знаки препинания азбуки Морзе",
           T.G().NSelectMarks->text()),
      TEXT("DialogAutomation", "MenuClearRussian", "Снять все р&усские буквы",
           T.G().NClearRussian->text()),
      TEXT("DialogAutomation", "MenuClearLatin", "Снять все л&атинские буквы",
           T.G().NClearLatin->text()),
      TEXT("DialogAutomation", "MenuClearDigits", "Снять все ц&ифры", T.G().NClearDigits->text()),
      TEXT("DialogAutomation", "MenuClearMarks", "Снять все з&наки препинания азбуки Морзе",
           T.G().NClearMarks->text()),
      TEXT("DialogAutomation", "HintNotKeyed", "В азбуке Морзе нет знака для этого символа",
           T.G().HintNotKeyed),
      TEXT("DialogAutomation", "LabelTextVolume", " &Объем текста (в группах)",
           T.G().LabelTextVolume->text()),
      TEXT("DialogAutomation", "LabelGroupsInRow", " &Число групп в строке",
           T.G().LabelGroupsInRow->text()),
      TEXT("FormHelp", "Caption", "Справка Tumbel 2.0", T.H().windowTitle()),
      TEXT("FormHelp", "Contents", "Содержание", T.H().ActionContents->text()),
      TEXT("FormHelp", "Back", "Назад", T.H().ActionBack->text()),
      TEXT("FormHelp", "Forward", "Вперед", T.H().ActionForward->text()),
      TEXT("FormHelp", "Find", "&Найти:", T.H().LabelFind->text()),
      TEXT("FormHelp", "FindNext", "Далее", T.H().ActionFindNext->text()),
      TEXT("FormHelp", "FindPrevious", "Ранее", T.H().ActionFindPrevious->text()),
  };
}

// The temporary folder holds neither an ini file nor a language file, so what the windows show can
// come from the program alone.
TEST_F(LanguageKeysTest, WithoutAFileEveryTextIsTheBuiltInOne) {
  Start();
  for (const TKeyRow& row : KeyTable()) {
    SCOPED_TRACE(std::string(row.Section) + "." + row.Key);
    const std::string ansi = AnsiText(row.Utf8Default);
    // The expected text takes the same way as the shown one. For "013" the sign № is byte 185 in
    // Windows-1251 and 252 in 866; read back as Windows-1251 that is the letter ь, on both sides
    // of the comparison.
    EXPECT_EQ(row.Shown(*this), AnsiToQString(row.Oem ? ConvertToOem(ansi) : ansi));
    if (TAction* command = row.Command ? row.Command(*this) : nullptr) {
      EXPECT_EQ(command->Hint(), QString(command->text()).remove('&'))
          << "a command's hint is its caption without the mnemonic mark";
    }
  }
  // The buttons that take the shared texts.
  EXPECT_EQ(Utf8(Settings->ButtonAply->text()), "&Применить");
  EXPECT_EQ(Utf8(Settings->ButtonOk->text()), "&Готово");
  EXPECT_EQ(Utf8(Settings->ButtonCancel->text()), "О&тмена");
  EXPECT_EQ(Utf8(PasteSymbol->ButtonPaste->text()), "&Вставить");
  EXPECT_EQ(Utf8(PasteSymbol->ButtonClose->text()), "&Закрыть");
  EXPECT_EQ(Utf8(Automation->ButtonClose1->text()), "&Закрыть") << "not its design ЗАКРЫТЬ";
  EXPECT_EQ(Utf8(Automation->ButtonClose2->text()), "&Закрыть");
  // These actions take a caption from their key but no hint. Their rows name no command, so the
  // loop above does not look at the hint.
  for (TAction* keyless : {Frame->EditDelete, Frame->EditSelectAll, Frame->WindowsMenu})
    EXPECT_TRUE(keyless->Hint().isEmpty()) << Utf8(keyless->objectName());
}

// The table is used twice: before Start for its sections and keys, which need no window, and after
// it for the texts shown. A text that lands on the wrong control names the key it came from.
TEST_F(LanguageKeysTest, EveryKeyOfTheFileReachesItsText) {
  // Each key gets a text of its own: its section and name.
  std::string file;
  std::string section;
  for (const TKeyRow& row : KeyTable()) {
    // The assignment inside the expression remembers the section just opened. Starting from an
    // empty name, the first row opens one too; later the rows File.Caption and File.New give
    // "[File]", "Caption=File.Caption" and "New=File.New".
    if (row.Section != section)
      file += "[" + (section = row.Section) + "]\r\n";
    file += std::string(row.Key) + "=" + row.Section + "." + row.Key + "\r\n";
  }
  WriteFile("Rus.lng", file);
  Start();
  for (const TKeyRow& row : KeyTable()) {
    SCOPED_TRACE(std::string(row.Section) + "." + row.Key);
    // Section and key are plain ASCII, which has the same bytes in Windows-1251 and 866, so rows
    // kept in 866 need no conversion here. There is no & in it either, so caption and hint are
    // expected to be equal.
    const QString expected = QString::fromLatin1(row.Section) + "." + row.Key;
    EXPECT_EQ(row.Shown(*this), expected);
    if (TAction* command = row.Command ? row.Command(*this) : nullptr) {
      EXPECT_EQ(command->Hint(), expected);
      EXPECT_EQ(command->toolTip(), expected);
    }
  }
  for (TAction* captionOnly : {Frame->WindowsMenu, Frame->EditDelete, Frame->EditSelectAll})
    EXPECT_TRUE(captionOnly->Hint().isEmpty()) << Utf8(captionOnly->objectName());
  EXPECT_EQ(Settings->ButtonAply->text(), "Other.ButtonAply");
  EXPECT_EQ(Settings->ButtonOk->text(), "Other.ButtonOk");
  EXPECT_EQ(Settings->ButtonCancel->text(), "Other.ButtonCancel");
  EXPECT_EQ(PasteSymbol->ButtonPaste->text(), "Other.ButtonPaste");
  EXPECT_EQ(PasteSymbol->ButtonClose->text(), "Other.ButtonClose");
  EXPECT_EQ(Automation->ButtonClose1->text(), "Other.ButtonClose");
  EXPECT_EQ(Automation->ButtonClose2->text(), "Other.ButtonClose");
  EXPECT_EQ(Frame->windowTitle(), "Tumbel 2.0") << "the frame's title has no key";
}

// The section and the key are written in small letters, unlike in KeyTable, so the test also shows
// that they are found whatever their case.
TEST_F(LanguageTest, AFileThatSetsOneKeyChangesOnlyThatText) {
  Start();
  const auto builtIn = AllTexts();
  // The first run is over before the file is written, so the picture in builtIn holds the built-in
  // texts.
  Stop();
  WriteFile("Rus.lng", "[file]\r\ncaption=Document\r\n");
  Start();
  const auto texts = AllTexts();
  // The loop below goes over the new texts and would not notice one that has gone missing; the
  // equal count guards against that.
  ASSERT_EQ(texts.size(), builtIn.size());
  for (const auto& [name, text] : texts)
    EXPECT_EQ(text, name == "FormMain.NFile" ? QString("Document") : builtIn.at(name)) << name;
}

// The toolkit's own texts, as its file dialog shows them.
QString FileListColumn() {
  // The lookup goes through the translators installed in the application. Where none has the text,
  // Qt returns the source text, here "Date Modified".
  return QCoreApplication::translate("QFileSystemModel", "Date Modified");
}

TEST_F(LanguageTest, LocaleChoosesTheToolkitsOwnTexts) {
  // The runs follow one another in the same process, so English after Russian also shows that the
  // Russian texts do not linger. The last file gives no Locale and expects Russian, in line with
  // the built-in "ru".
  for (const auto& [file, column] : std::vector<std::pair<std::string, const char*>>{
           {"[LanguageFile]\r\nLocale=ru\r\n", "Дата изменения"},
           {"[LanguageFile]\r\nLocale=en\r\n", "Date Modified"},
           {"[LanguageFile]\r\nCaption=Russian\r\n", "Дата изменения"},
       }) {
    WriteFile("Rus.lng", file);
    Start();
    EXPECT_EQ(Utf8(FileListColumn()), column) << file;
    Stop();
  }
}

// The values are raw Windows-1251 bytes: B9 is №, and E2 E5 F1 spell "вес". One file carries each
// kind of value: converted to 866, empty, with blanks around it, and in double and single
// quotation marks.
TEST_F(LanguageTest, ValueRules) {
  WriteFile("Rus.lng", "[Other]\r\n013=\xB9\r\n016=\xE2\xE5\xF1\r\nButtonOk=\r\n"
                       "ButtonCancel=  Cancel  \r\nButtonAply=\" Apply \"\r\n"
                       "[Edit]\r\nCaption=\r\n[DialogSettings]\r\nFont='Font'\r\n"
                       "[DialogAutomation]\r\nGroupBoxParameters= Parameters:  \r\n");
  Start();
  // № is 185 in Windows-1251 and 252 in 866; "вес" keeps its letters in 866.
  EXPECT_EQ(Frame->OtherText("013"), "\xFC");
  EXPECT_EQ(Frame->OtherText("016"), "\xA2\xA5\xE1");
  // A key that is present but empty differs from a missing key, which would leave the built-in
  // "&Правка".
  EXPECT_EQ(Frame->NEdit->title(), "") << "an empty value is an empty caption";
  EXPECT_EQ(Settings->ButtonOk->text(), "");
  EXPECT_EQ(Settings->ButtonCancel->text(), "Cancel") << "blanks around a value are removed";
  EXPECT_EQ(Settings->ButtonAply->text(), " Apply ") << "quotation marks keep them";
  EXPECT_EQ(Settings->LabelFont->text(), "Font");
  EXPECT_EQ(Automation->GroupBoxParameters->title(), "Parameters:") << "unquoted, it loses them";
}

// The sections and keys of a language file, in its order.
std::vector<std::string> KeysOf(const std::string& Bytes) {
  // Names are kept as written, with their case, order and repeats, because the callers compare the
  // lists in order and count doubles.
  std::vector<std::string> keys;
  std::string section;
  // Latin-1 gives one character for each byte, so no byte of the Windows-1251 values can fail to
  // decode. The values come out wrong, but they are thrown away; names in ASCII come out right.
  for (const QString& raw : QString::fromLatin1(Bytes.data(), qsizetype(Bytes.size()))
                                .split(QRegularExpression("\r\n|\r|\n"))) {
    const QString line = raw.trimmed();
    // Cutting one character from each end turns "[File]" into "File". For the other lines the name
    // ends at the first equals sign, so a value may contain more of them: "ButtonSendData=<= ..."
    // gives ButtonSendData. Lines that begin with a semicolon are skipped.
    if (line.startsWith('[') && line.endsWith(']'))
      section = line.mid(1, line.size() - 2).toStdString();
    else if (line.contains('=') && !line.startsWith(';'))
      keys.push_back(section + "." + line.section('=', 0, 0).trimmed().toStdString());
  }
  return keys;
}

TEST_F(LanguageKeysTest, ShippedRussianFileHoldsEveryKeyWithTheBuiltInText) {
  const std::string rus = ReadBytes(ShippedFolder + "Rus.lng");
  ASSERT_FALSE(rus.empty());
  const std::vector<std::string> keys = KeysOf(rus);
  // This looks in one direction: each row of the table must be in the file, while the file may
  // hold further keys for windows the table does not cover.
  for (const TKeyRow& row : KeyTable())
    EXPECT_NE(std::find(keys.begin(), keys.end(), std::string(row.Section) + "." + row.Key),
              keys.end())
        << row.Section << "." << row.Key;
  // A set drops repeats, so a key written twice makes it smaller than the list.
  EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size()) << "no key twice";

  // The first run has no language file in its folder and gives the texts to compare with; the
  // shipped file is put there for the second run.
  Start();
  const auto builtIn = AllTexts();
  Stop();
  WriteFile("Rus.lng", rus);
  Start();
  // Compares names and texts together. Blanks at the ends count as well, so a text such as "
  // Параметры:  " must stand in quotation marks in the shipped file, or it would lose them when
  // read.
  EXPECT_EQ(AllTexts(), builtIn);
}

TEST_F(LanguageKeysTest, ShippedEnglishFileTranslatesEveryKey) {
  const std::string rus = ReadBytes(ShippedFolder + "Rus.lng");
  const std::string eng = ReadBytes(ShippedFolder + "Eng.lng");
  ASSERT_FALSE(eng.empty());
  EXPECT_EQ(KeysOf(eng), KeysOf(rus)) << "the same keys in the same order";

  // Without this setting the program would look for Rus.lng. The name is given without a folder,
  // and the file is written beside the ini file.
  WriteFile("Tumbel2.ini", "[Paths]\r\nLanguage=Eng.lng\r\n");
  WriteFile("Eng.lng", eng);
  Start();
  EXPECT_EQ(Frame->LanguageLocale, "en");
  EXPECT_EQ(Frame->LanguageCaption, "English");
  // Covers the Cyrillic block of Unicode. The sign № lies outside it and may stay in an English
  // text.
  const QRegularExpression cyrillic("[\\x{0400}-\\x{04FF}]");
  for (const auto& [name, text] : AllTexts()) {
    // Shown only with a caption built from "017".
    if (name == "DialogAutomation.LabelOverVolume")
      continue;
    // The analyser's texts are kept in the radiogram font's code page.
    const bool oem = name >= "Other.007" && name <= "Other.016";
    // Undoes the wrong reading: back to the stored bytes, from 866 to Windows-1251, then to
    // Unicode. Without it a № stored as byte 252 would read as the letter ь and be reported as
    // Cyrillic.
    const QString shown = oem ? AnsiToQString(ConvertToAnsi(QStringToAnsi(text))) : text;
    EXPECT_FALSE(shown.contains(cyrillic)) << name << ": " << Utf8(shown);
  }
  // The loop would also pass on empty texts, so one caption is checked for its English wording.
  EXPECT_EQ(Frame->NFile->title(), "&File");
  // The analyser's report right-aligns these in 20 characters and cuts a longer one.
  for (const char* key : {"007", "008", "009", "010"})
    EXPECT_LE(Frame->OtherText(key).size(), 20u) << key;
}

} // namespace
