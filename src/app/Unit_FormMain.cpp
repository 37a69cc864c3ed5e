#include "Unit_FormMain.h"

#include "AnsiText.h"
#include "Application.h"
#include "Clipboard.h"
#include "CodePages.h"
#include "IniFile.h"
#include "LiveRegion.h"
#include "ModalUI.h"
#include "Placement.h"
#include "ProgramFolder.h"
#include "ToolkitLanguage.h"
#include "Unit_FormHelp.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

namespace {

constexpr int BackgroundTileSize = 76;
constexpr int ImageCount = 24;

QString Q(const std::string& Ansi) { return AnsiToQString(Ansi); }

// A flat toolbar with a line along its left edge, drawn by hand: a style sheet would give the
// frame a style of its own to build and polish before its first picture.
class TInnerToolBar : public QToolBar {
public:
  explicit TInnerToolBar(QWidget* Parent) : QToolBar(Parent) {}

protected:
  void paintEvent(QPaintEvent* /*Event*/) override {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, 0, 0, height() - 1);
  }
};

// The picture drawn when the program folder lacks its background: a plain green tile.
QPixmap FallbackTile() {
  QPixmap tile(BackgroundTileSize, BackgroundTileSize);
  tile.fill(QColor(0x2E, 0x6B, 0x3A));
  return tile;
}

// "NN-Name.png": the picture's place in the image list, or -1.
int ImageIndex(const QString& FileName) {
  auto digit = [&FileName](int At) { return FileName[At] >= '0' && FileName[At] <= '9'; };
  const bool named = FileName.size() >= 7 && digit(0) && digit(1) && FileName[2] == '-' &&
                     FileName.endsWith(QLatin1String(".png"), Qt::CaseInsensitive);
  return named ? FileName.left(2).toInt() : -1;
}

} // namespace

QIcon PngIcon(const QString& FileName) {
  return QIcon(QPixmap::fromImage(QImage(FileName, "PNG")));
}

// A name without any dot, as Linux programs are named, gets ".ini" appended.
std::string SettingsFileName(const std::string& ProgramFileName) {
  if (ProgramFileName.find('.') == std::string::npos)
    return ProgramFileName + ".ini";
  const size_t keep = ProgramFileName.size() >= 3 ? ProgramFileName.size() - 3 : 0;
  return ProgramFileName.substr(0, keep) + "ini";
}

TMdiClientArea::TMdiClientArea(TFormMain* Frame) : QMdiArea(Frame), FFrame(Frame) {}

void TMdiClientArea::paintEvent(QPaintEvent* /*Event*/) {
  QPainter painter(viewport());
  FFrame->TileBackground(painter, FFrame->width(), FFrame->height());
}

TFormMain::TFormMain(QWidget* Parent) : QMainWindow(Parent) {
  setObjectName("FormMain");
  setWindowTitle(Q(Application().Title));
  move(195, 174);
  resize(783, 400);
  setMinimumSize(620, 400);
  LoadImages();
  ClientArea = new TMdiClientArea(this);
  ClientArea->setObjectName("ClientArea");
  ClientArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ClientArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setCentralWidget(ClientArea);
  CreateActions();
  CreateMenus();
  CreateToolBars();
  CreateStatusBar();
  CreateDocumentCommands();
  CreatePrintCommands();
  CreateTransmissionCommands();
  CreateCopyCheckCommand();
  CreateCourseCommand();
  CreateSendingCommand();
  ApplyOptionsToWindows = [this] { ApplyOptionsToChildren(); };
  KeepModalWindowsAbove();
  SetFormMain(this);
}

TFormMain::~TFormMain() {
  // The client area announces its windows going as it is destroyed, when the frame is no more.
  disconnect(ClientArea, nullptr, this, nullptr);
  if (FormMain() == this)
    SetFormMain(nullptr);
}

void TFormMain::LoadImages() {
  ImageList.assign(ImageCount, QIcon());
  // The names are told apart by hand: a name filter compiles a regular expression, about half
  // a millisecond of the first frame.
  const QStringList files = QDir(":/images").entryList(QDir::Files, QDir::Name);
  for (const QString& file : files) {
    const int index = ImageIndex(file);
    if (index >= 0 && index < ImageCount)
      ImageList[static_cast<size_t>(index)] = PngIcon(":/images/" + file);
  }
  ImageBG = QPixmap(":/images/background.png", "PNG");
  if (ImageBG.isNull())
    ImageBG = FallbackTile();
  setWindowIcon(PngIcon(":/images/tumbel-32.png"));
}

TAction* TFormMain::NewAction(const char* Name, const char* Utf8Caption,
                              const QKeySequence& Shortcut, int Image) {
  auto* action = new TAction(this, Name);
  action->setText(QString::fromUtf8(Utf8Caption));
  action->setShortcut(Shortcut);
  action->setShortcutContext(Qt::WindowShortcut);
  if (Image >= 0)
    action->setIcon(ImageList[static_cast<size_t>(Image)]);
  addAction(action);
  ActionList->Add(action);
  return action;
}

void TFormMain::CreateActions() {
  ActionList = new TActionList(this);
  FileNew = NewAction("FileNew", "Созд&ать", QKeySequence("Ctrl+N"), 0);
  FileOpen = NewAction("FileOpen", "&Открыть ...", QKeySequence("Ctrl+O"), 1);
  FileSave = NewAction("FileSave", "&Сохранить", QKeySequence("Shift+F12"), 2);
  // Ctrl+S is where a newcomer looks for saving first.
  FileSave->setShortcuts({QKeySequence("Shift+F12"), QKeySequence("Ctrl+S")});
  FileSaveAs = NewAction("FileSaveAs", "Сохранить &как...", QKeySequence(), 3);
  FileClose = NewAction("FileClose", "&Закрыть", QKeySequence("Ctrl+W"), 4);
  FileExit = NewAction("FileExit", "В&ыход", QKeySequence("Alt+Q"), 5);
  EditUndo = NewAction("EditUndo", "&Отменить", QKeySequence("Ctrl+Z"), 6);
  EditCut = NewAction("EditCut", "Вы&резать", QKeySequence("Shift+Del"), 7);
  EditCopy = NewAction("EditCopy", "&Копировать", QKeySequence("Ctrl+Ins"), 8);
  EditPaste = NewAction("EditPaste", "&Вставить", QKeySequence("Shift+Ins"), 9);
  EditDelete = NewAction("EditDelete", "&Удалить", QKeySequence(), 10);
  EditSelectAll = NewAction("EditSelectAll", "В&ыделить все", QKeySequence("Ctrl+A"), 11);
  ServiceGenerator = NewAction("ServiceGenerator", "&Генератор...", QKeySequence(), 13);
  ServiceAnalizator = NewAction("ServiceAnalizator", "&Анализатор...", QKeySequence(), 14);
  ServicePasteSymbol = NewAction("ServicePasteSymbol", "Вставить &символ...", QKeySequence(), 15);
  ServiceSettings = NewAction("ServiceSettings", "&Настройки...", QKeySequence(), 16);
  WindowsMenu = NewAction("WindowsMenu", "&Окна", QKeySequence(), -1);
  WindowsMsg = NewAction("WindowsMsg", "&Выберите окно из списка:", QKeySequence(), 17);
  HelpContent = NewAction("HelpContent", "&Содержание", QKeySequence("F1"), 18);
  HelpOnline = NewAction("HelpOnline", "&Интернет справка", QKeySequence(), 19);
  HelpAbout = NewAction("HelpAbout", "&О программе...", QKeySequence(), 20);

  // The built-in captions double as hints until the language file replaces both.
  for (TAction* action : ActionList->Actions())
    if (action != EditDelete && action != EditSelectAll && action != WindowsMenu)
      action->SetHint(action->text());

  FileExit->OnExecute = [this] { FileExitExecute(); };
  HelpContent->OnExecute = [this] { HelpContentExecute(); };
  HelpOnline->OnExecute = [this] { HelpOnlineExecute(); };
  HelpOnline->OnUpdate = [this](TAction* action) { HelpOnlineUpdate(action); };
  HelpAbout->OnExecute = [this] { HelpAboutExecute(); };
  WindowsMenu->OnExecute = [this] { WindowsMenuExecute(); };
  WindowsMenu->OnUpdate = [this](TAction* action) { WindowsMenuUpdate(action); };
  WindowsMsg->OnExecute = [this] { WindowsMsgExecute(); };
}

void TFormMain::CreateMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName("MainMenu");
  auto addMenu = [bar](const char* Name, const char* Utf8Title) {
    QMenu* menu = bar->addMenu(QString::fromUtf8(Utf8Title));
    menu->setObjectName(Name);
    return menu;
  };
  NFile = addMenu("NFile", "&Файл");
  NFile->addActions({FileNew, FileOpen});
  NFile->addSeparator();
  NFile->addActions({FileSave, FileSaveAs, FileClose});
  NFile->addSeparator();
  NFile->addAction(FileExit);

  NEdit = addMenu("NEdit", "&Правка");
  NEdit->addAction(EditUndo);
  NEdit->addSeparator();
  NEdit->addActions({EditCut, EditCopy, EditPaste, EditDelete});
  NEdit->addSeparator();
  NEdit->addAction(EditSelectAll);

  NService = addMenu("NService", "&Сервис");
  NService->addActions({ServiceGenerator, ServiceAnalizator, ServicePasteSymbol});
  NService->addSeparator();
  NService->addAction(ServiceSettings);

  NWindows = addMenu("NWindows", "&Окна");
  NWindows->addAction(WindowsMsg);
  NWindows->addSeparator();
  // The menu's title and visibility follow the WindowsMenu command.
  auto followWindowsMenu = [this] {
    NWindows->menuAction()->setText(WindowsMenu->text());
    NWindows->menuAction()->setVisible(WindowsMenu->isVisible());
    NWindows->menuAction()->setEnabled(WindowsMenu->isEnabled());
  };
  connect(WindowsMenu, &QAction::changed, this, followWindowsMenu);
  followWindowsMenu();

  NHelp = addMenu("NHelp", "Спр&авка");
  NHelp->addActions({HelpContent, HelpOnline});
  NHelp->addSeparator();
  NHelp->addAction(HelpAbout);

  // F10 opens the menu bar at its first menu, from the frame and from every radiogram in it.
  auto* openMenuBar = new QAction(this);
  openMenuBar->setObjectName("OpenMenuBar");
  openMenuBar->setShortcut(QKeySequence(Qt::Key_F10));
  openMenuBar->setShortcutContext(Qt::WindowShortcut);
  addAction(openMenuBar);
  connect(openMenuBar, &QAction::triggered, bar, [bar] {
    for (QAction* menu : bar->actions())
      if (menu->isVisible() && menu->isEnabled()) {
        bar->setActiveAction(menu);
        return;
      }
  });

  EmptyPopupMenu = new QMenu(this);
  EmptyPopupMenu->setObjectName("EmptyPopupMenu");
  EmptyPopupMenu->addAction(EditUndo);
  EmptyPopupMenu->addSeparator();
  EmptyPopupMenu->addActions({EditCut, EditCopy, EditPaste});
}

QToolBar* TFormMain::NewInnerToolBar(const char* Name, const std::vector<TAction*>& Buttons,
                                     QToolBar* Before) {
  auto* bar = new TInnerToolBar(ToolBar);
  bar->setObjectName(Name);
  bar->setIconSize(QSize(16, 16));
  bar->setMovable(false);
  bar->setFloatable(false);
  // The edge line and two pixels of room on the left; as much room on the other sides.
  bar->layout()->setContentsMargins(3, 3, 3, 3);
  for (TAction* action : Buttons) {
    if (!action) {
      bar->addSeparator();
      continue;
    }
    bar->addAction(action);
    bar->widgetForAction(action)->installEventFilter(this);
  }
  QAction* before = nullptr;
  for (QAction* action : ToolBar->actions())
    if (Before && ToolBar->widgetForAction(action) == Before)
      before = action;
  ToolBar->insertWidget(before, bar);
  return bar;
}

void TFormMain::CreateToolBars() {
  ToolBar = new QToolBar(this);
  ToolBar->setObjectName("ToolBar");
  ToolBar->setMovable(false);
  ToolBar->setFloatable(false);
  ToolBar->toggleViewAction()->setEnabled(false);
  addToolBar(Qt::TopToolBarArea, ToolBar);
  // nullptr stands for a separator bar.
  ToolBar1 = NewInnerToolBar("ToolBar1", {FileNew, FileOpen, nullptr, FileSave, FileSaveAs,
                                          FileClose});
  ToolBar2 = NewInnerToolBar("ToolBar2", {EditUndo, nullptr, EditCut, EditCopy, EditPaste,
                                          EditDelete, nullptr, EditSelectAll});
  ToolBar3 = NewInnerToolBar("ToolBar3", {ServiceGenerator, ServiceAnalizator, nullptr,
                                          ServicePasteSymbol, nullptr, ServiceSettings});
  ToolBar4 = NewInnerToolBar("ToolBar4", {HelpContent, HelpOnline, nullptr, HelpAbout});
}

void TFormMain::CreateStatusBar() {
  StatusBar = new QStatusBar(this);
  StatusBar->setObjectName("StatusBar");
  setStatusBar(StatusBar);
  for (int i = 0; i < 3; ++i) {
    auto* panel = new QLabel(StatusBar);
    panel->setObjectName(QString("StatusPanel%1").arg(i));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    StatusPanels.push_back(panel);
  }
  StatusPanels[0]->setAlignment(Qt::AlignCenter);
  StatusPanels[1]->setAlignment(Qt::AlignCenter);
  StatusPanels[0]->setFixedWidth(0);
  StatusPanels[1]->setFixedWidth(0);
  StatusPanels[0]->hide();
  StatusPanels[1]->hide();
  StatusLive = new TLiveRegion(StatusPanels[2]);
  StatusLive->SetText(QString::fromUtf8("Tumbel 2.0 — рабочее место для обучения радистов"));
  StatusBar->addWidget(StatusPanels[0]);
  StatusBar->addWidget(StatusPanels[1]);
  StatusBar->addWidget(StatusPanels[2], 1);

  Timer_sbUpdate = new QTimer(this);
  Timer_sbUpdate->setObjectName("Timer_sbUpdate");
  Timer_sbUpdate->setInterval(10);
  connect(Timer_sbUpdate, &QTimer::timeout, this, [this] { Timer_sbUpdateTimer(); });
  Timer_sbUpdate->start();
}

void TFormMain::FormCreate(const QString& ProgramFile) {
  const QFileInfo program(ProgramFile);
  ExeDir = QStringToAnsi(QDir::toNativeSeparators(program.absolutePath())) + "/";
  IniFileName = SettingsFolder(ExeDir) + SettingsFileName(QStringToAnsi(program.fileName()));
  SettingsRead();
  // The program hooks the application's activation once the frame is on the screen, so that
  // the clipboard's first conversion does not hold up the first picture.
  Application().OnActivate = [this] { AppActivate(); };
  Application().OnDeactivate = [this] { AppDeActivate(); };
  // The background take-over is the client area's own paint (TMdiClientArea).
}

void TFormMain::SettingsRead() {
  const TIniFile ini(IniFileName);
  LanguageFileName = ExeDir + ini.ReadString("Paths", "Language", "Rus.lng");
  OnlineHelpAddress = ini.ReadString("Paths", "OnlineHelpAddress", "");
  InitialDir = ini.ReadString("Paths", "InitialDir", DefaultInitialDir(ExeDir));
  PlacementRead(IniFileName, this, "FormMain");
  InitLanguage(LanguageFileName);
}

void TFormMain::SettingsWrite() {
  TIniFile ini(IniFileName);
  ini.WriteString("Paths", "InitialDir", InitialDir);
  ini.UpdateFile();
  PlacementWrite(IniFileName, this, "FormMain");
}

void TFormMain::InitLanguage(const std::string& FileName) {
  const TIniFile ini(FileName);
  auto text = [&ini](const char* Section, const char* Key, const QString& Default) {
    return Q(ini.ReadString(Section, Key, QStringToAnsi(Default)));
  };
  auto command = [&text](TAction* Action, const char* Section, const char* Key) {
    const QString value = text(Section, Key, Action->text());
    Action->setText(value);
    Action->SetHint(value);
  };
  auto menuTitle = [&text](QMenu* Menu, const char* Section) {
    Menu->setTitle(text(Section, "Caption", Menu->title()));
  };

  LanguageCaption = ini.ReadString("LanguageFile", "Caption", "");
  LanguageLocale = ini.ReadString("LanguageFile", "Locale", "ru");
  // The toolkit's own dialogs, buttons and dates speak the language of the file too.
  SetToolkitLanguage(Q(LanguageLocale));

  menuTitle(NFile, "File");
  command(FileNew, "File", "New");
  command(FileOpen, "File", "Open");
  command(FileSave, "File", "Save");
  command(FileSaveAs, "File", "SaveAs");
  command(FileClose, "File", "Close");
  command(FileExit, "File", "Exit");

  menuTitle(NEdit, "Edit");
  command(EditUndo, "Edit", "Undo");
  command(EditCut, "Edit", "Cut");
  command(EditCopy, "Edit", "Copy");
  command(EditPaste, "Edit", "Paste");
  // Delete and Select all take a caption only, so that a translation leaves no text behind;
  // they keep showing no hint.
  EditDelete->setText(text("Edit", "Delete", EditDelete->text()));
  EditSelectAll->setText(text("Edit", "SelectAll", EditSelectAll->text()));

  menuTitle(NService, "Service");
  command(ServiceGenerator, "Service", "Generator");
  command(ServiceAnalizator, "Service", "Analizator");
  command(ServicePasteSymbol, "Service", "PasteSymbol");
  command(ServiceSettings, "Service", "Settings");

  WindowsMenu->setText(text("Windows", "Caption", WindowsMenu->text()));
  command(WindowsMsg, "Windows", "Msg");

  menuTitle(NHelp, "Help");
  command(HelpContent, "Help", "Content");
  command(HelpOnline, "Help", "Online");
  command(HelpAbout, "Help", "About");
  InitHelpLanguage(ini);
  InitPrintLanguage(ini);

  InitTransmissionLanguage(FileName);
  InitCopyCheckLanguage(FileName);
  InitCourseLanguage(FileName);
  InitSendingLanguage(FileName);

  for (const TOtherTextDefault& d : OtherTextDefaults()) {
    const std::string value = ini.ReadString("Other", d.Key, AnsiText(d.Utf8Default));
    SetOtherText(d.Key, d.Oem ? ConvertToOem(value) : value);
  }

  StatusLive->SetText(text("StatusBar", "Panel2", StatusPanels[2]->text()));
  RadiogramFileFilter = ini.ReadString("FormChild", "FileFilter", RadiogramFileFilter);
  ChildCaption = ini.ReadString("FormChild", "Caption", AnsiText("Окно радиограммы"));
}

void TFormMain::ConvertClipboard(bool ToOem) {
  TClipboard& clipboard = Clipboard();
  clipboard.SetHoldsOem(ToOem);
  if (!clipboard.HasText())
    return;
  const std::string text = clipboard.GetAsText();
  const std::string converted = ToOem ? ConvertToOem(text) : ConvertToAnsi(text);
  // Text the conversion leaves as it is stays with its owner: taking the clipboard over for
  // nothing would empty it when this program ends on a desktop without a clipboard keeper.
  if (converted != text)
    clipboard.SetAsText(converted);
}

void TFormMain::AppActivate() { ConvertClipboard(true); }

void TFormMain::AppDeActivate() { ConvertClipboard(false); }

void TFormMain::FormDestroy() {
  if (FDestroyed)
    return;
  FDestroyed = true;
  Timer_sbUpdate->stop();
  Application().Run([this] { SettingsWrite(); }, this);
  if (FormHelp)
    Application().Run([this] { FormHelp->FormDestroy(); }, this);
  // An inactive program already gave the clipboard back in ANSI when it was left; converting
  // it again would garble the text.
  if (Application().Active())
    Application().Run([this] { AppDeActivate(); }, this);
  Application().OnActivate = nullptr;
  Application().OnDeactivate = nullptr;
}

void TFormMain::TileBackground(QPainter& Painter, int W, int H) {
  const int w = ImageBG.width();
  const int h = ImageBG.height();
  // Whole tiles from the corner, as many as reach the far edges; one call draws them all.
  Painter.drawTiledPixmap(0, 0, (W / w + 1) * w, (H / h + 1) * h, ImageBG);
}

void TFormMain::SetStatusPanels(const std::string& Panel0, const std::string& Panel1) {
  StatusPanels[0]->setText(Q(Panel0));
  StatusPanels[1]->setText(Q(Panel1));
  const bool shown = !Panel0.empty();
  StatusPanels[0]->setFixedWidth(shown ? 100 : 0);
  StatusPanels[1]->setFixedWidth(shown ? 120 : 0);
  StatusPanels[0]->setVisible(shown);
  StatusPanels[1]->setVisible(shown);
}

void TFormMain::WindowsMenuUpdate(TAction* Action) {
  Action->setVisible(ClientArea->subWindowList().size() > 1);
}

void TFormMain::HelpContentExecute() {
  Application().HelpFile = ExeDir + "Tumbel2.hlp";
  const QString path = Q(Application().HelpFile);
  if (QFileInfo::exists(path))
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
  else
    ShowManual();
}

void TFormMain::HelpOnlineExecute() {
  // Handed to the desktop as an address, never through a shell, so the settings file cannot
  // make it run a command.
  // A relative document path names a file in the program's folder.
  QDesktopServices::openUrl(
      QUrl::fromUserInput(Q(OnlineHelpAddress), Q(ExeDir), QUrl::AssumeLocalFile));
}

void TFormMain::HelpOnlineUpdate(TAction* Action) { Action->setEnabled(!OnlineHelpAddress.empty()); }

void TFormMain::HelpAboutExecute() {
  if (FormAbout)
    ModalUI().ShowModal(FormAbout);
}

void TFormMain::FileExitExecute() { close(); }

void TFormMain::WindowsMenuExecute() {}

void TFormMain::WindowsMsgExecute() {}

// A toolbar button shows its command's hint; a command without one shows no tooltip at all.
bool TFormMain::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::ToolTip)
    if (auto* button = qobject_cast<QToolButton*>(Watched))
      if (auto* action = qobject_cast<TAction*>(button->defaultAction()))
        return action->Hint().isEmpty();
  return QMainWindow::eventFilter(Watched, Event);
}

void TFormMain::closeEvent(QCloseEvent* Event) {
  // A save that fails during the exit check keeps the frame open as a refusal does.
  bool mayClose = false;
  Application().Run([&] { mayClose = FormClose(); }, this);
  if (!mayClose) {
    Event->ignore();
    return;
  }
  Event->accept();
  TransmissionStopExecute();
  QCoreApplication::quit();
}
