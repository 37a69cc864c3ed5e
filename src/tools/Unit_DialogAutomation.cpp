// The window itself: its controls and their places, creation and destruction with the
// settings, the language texts, the editor font, the key handling of its text fields, the focus
// order and closing.
#include "Unit_DialogAutomation.h"

#include "AccessibleNames.h"
#include "AnsiText.h"
#include "Application.h"
#include "CodePages.h"
#include "FormMainShared.h"
#include "IniFile.h"
#include "Placement.h"
#include "Unit_DialogSettings.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

namespace {

// Set by the constructor and cleared by the destructor; DialogAutomation() hands it out, so its
// callers get null before the window is created and after it is destroyed.
TDialogAutomation* GDialogAutomation = nullptr;

// Names the section in two files: the ini file with the settings and the placement, and the
// language file with the texts. A new name here would lose both.
const char* const Section = "DialogAutomation";

constexpr int ClientWidth = 512;
constexpr int ClientHeight = 428;
constexpr int SymbolColumns = 10;
// Three columns take 450 of the 496 pixels that the grid is wide.
constexpr int GridColumnWidth = 150;

// Places on a page of the window, in pixels.
constexpr int PageWidth = 504;
constexpr int ButtonHeight = 25;
constexpr int BottomButtonTop = 366;
constexpr int BottomButtonWidth = 95;
constexpr int WeightsTop = 4;
constexpr int WeightsHeight = 166;
constexpr int WeightToolBarHeight = 28;
constexpr int FormatBoxTop = 246;
constexpr int FormatBoxHeight = 114;
constexpr int FormatRowTop = 14;
constexpr int FormatEditWidth = 54;
// The samples stand in the gaps between the edits. The first edit ends at 124 + 54 = 178, its
// sample starts at 180 and stops 4 pixels short of the next edit at 248, so a wider edit needs new
// places for the samples.
constexpr int FormatEditLeft[3] = {124, 248, 418};
constexpr int SampleLeft[2] = {180, 304};

// The size is in pixels because the window is laid out in fixed pixel places; a size in points
// would grow with the screen's resolution and leave them.
QFont FontOf(const QStringList& Families, QFont::StyleHint Hint, int PixelSize) {
  QFont font;
  font.setFamilies(Families);
  font.setStyleHint(Hint);
  font.setPixelSize(PixelSize);
  return font;
}

// "MS Sans Serif" and "Courier" are not installed here; the nearest faces stand in.
QFont SansSerif(int PixelSize) {
  return FontOf({"MS Sans Serif", "Arial", "Liberation Sans", "Nimbus Sans", "DejaVu Sans"},
                QFont::SansSerif, PixelSize);
}

QFont BoldCourier(int PixelSize) {
  QFont font =
      FontOf({"Courier", "Courier New", "Liberation Mono", "Nimbus Mono PS", "DejaVu Sans Mono"},
             QFont::TypeWriter, PixelSize);
  font.setBold(true);
  return font;
}

// Returns the same pointer with its own type, so that a control can be created, named and stored
// in its field in one expression without a cast.
template <class T> T* Named(T* Widget, const char* Name) {
  Widget->setObjectName(QString::fromLatin1(Name));
  return Widget;
}

// Sizes the label to its caption at once, as no layout manager does so later; whoever changes the
// text must call adjustSize again, as InitLanguage does. An ampersand in the caption works as an
// Alt key only after SetBuddies has given the label its control.
QLabel* NewLabel(QWidget* Parent, const char* Name, const char* Utf8Caption, int Left, int Top) {
  auto* label = Named(new QLabel(QString::fromUtf8(Utf8Caption), Parent), Name);
  label->move(Left, Top);
  label->adjustSize();
  return label;
}

QPushButton* NewButton(QWidget* Parent, const char* Name, const char* Utf8Caption,
                       const QRect& Place) {
  auto* button = Named(new QPushButton(QString::fromUtf8(Utf8Caption), Parent), Name);
  button->setGeometry(Place);
  // Enter in a field of the window moves the focus; it never presses a default button.
  button->setAutoDefault(false);
  return button;
}

// The places of the buttons at the bottom right of a page, the last one rightmost.
QRect BottomButton(int FromRight, int Width = BottomButtonWidth) {
  // The right edge starts at 504 - 8 = 496 and moves left by 95 + 6 for each button passed:
  // FromRight 1 gives 395 and a left edge of 300. Width counts for the button itself but not for
  // those passed, so a wider one must be the leftmost; 226 wide at FromRight 2, it runs from 68 to
  // 294.
  int right = PageWidth - 8;
  for (int i = 0; i < FromRight; ++i)
    right -= BottomButtonWidth + 6;
  return QRect(right - Width, BottomButtonTop, Width, ButtonHeight);
}

} // namespace

TDialogAutomation* DialogAutomation() {
  return GDialogAutomation;
}

// The controls come first, because FormCreate writes the texts and the settings into them. The
// global pointer is already set while FormCreate runs, so code called from there can find the
// window.
TDialogAutomation::TDialogAutomation(QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("DialogAutomation"));
  setModal(false);
  CreateComponents();
  GDialogAutomation = this;
  FormCreate();
}

// Clears the global pointer only when it still names this window, so that the end of an older
// window does not hide a newer one. Settings are not saved here but in FormDestroy, which needs
// the controls alive.
TDialogAutomation::~TDialogAutomation() {
  if (GDialogAutomation == this)
    GDialogAutomation = nullptr;
}

// Builds both tabs before it connects the handlers, the tab order and the buddies, since those
// three steps use the pointers to the controls. The captions given here are starting values that
// InitLanguage replaces.
void TDialogAutomation::CreateComponents() {
  setWindowTitle(QString::fromUtf8("Автоматизация"));
  setFixedSize(ClientWidth, ClientHeight);
  // Set before the child controls exist: they inherit the window's font, and NewLabel measures its
  // caption with that font at the moment of creation.
  setFont(SansSerif(11));
  PageControl = Named(new QTabWidget(this), "PageControl");
  PageControl->setGeometry(0, 0, ClientWidth, ClientHeight);
  PageControl->tabBar()->setMouseTracking(true); // hot-tracking tabs
  PageControl->setIconSize(QSize(16, 16));
  CreateGeneratorTab();
  CreateAnalyserTab();
  ConnectHandlers();
  SetTabOrder();
  SetBuddies();
  // The filter waits for the Alt keys of the tabs; the symbol list and the weight field get the
  // same filter where they are set up.
  for (QTabWidget* pages : {PageControl, PageControl1})
    pages->tabBar()->installEventFilter(this);
}

// A reader names each field after the label beside it, and the label's Alt key leads to it; a
// row of formats is led to at its first.
void TDialogAutomation::SetBuddies() {
  const std::pair<QLabel*, QWidget*> buddies[] = {
      {LabelSymbolWeight, EditWeight},
      {LabelTextVolume, SpinEditTextVolume},
      {LabelGroupsInRow, SpinEditGroupsInRow},
      {analizator_Label1, MemoStatistic},
      {analizator_Label3, MemoDevideSymbols},
      {LabelFirstLine, Edit11},
      {LabelOtherLines, Edit21},
      {LabelLastLine, Edit31},
  };
  for (const auto& [label, control] : buddies)
    label->setBuddy(control);
}

// The page is added to the page control before it gets its controls, so that they inherit the font
// through it. The order of the addTab calls fixes the indices: InitLanguage sets the caption of
// tab 0 for the generator and of tab 1 for the analyser.
void TDialogAutomation::CreateGeneratorTab() {
  TabSheetGenerator = Named(new QWidget, "TabSheetGenerator");
  PageControl->addTab(TabSheetGenerator, QIcon(QStringLiteral(":/images/13-ServiceGenerator.png")),
                      QString::fromUtf8("&Генератор"));
  QWidget* tab = TabSheetGenerator;
  CreateWeightsPages(tab);

  // This is 4 + 166 + 8 = 178, so the second button starts at 209 and ends at 234. The parameters
  // box runs from 172 to 238 and leaves 8 pixels above the format box at 246; a change of height
  // in one place has to be carried through the others.
  const int buttonsTop = WeightsTop + WeightsHeight + 8;
  ButtonSetWeightAuto = NewButton(tab, "ButtonSetWeightAuto", "Уров&нять веса выбранных символов",
                                  QRect(4, buttonsTop, 236, ButtonHeight));
  ButtonSetDeafultOptions = NewButton(tab, "ButtonSetDeafultOptions", "С&бросить все установки",
                                      QRect(4, buttonsTop + ButtonHeight + 6, 236, ButtonHeight));

  GroupBoxParameters =
      Named(new QGroupBox(QString::fromUtf8(" Параметры:  "), tab), "GroupBoxParameters");
  GroupBoxParameters->setGeometry(248, buttonsTop - 6, PageWidth - 4 - 248, 66);
  LabelTextVolume =
      NewLabel(GroupBoxParameters, "LabelTextVolume", " &Объем текста (в группах)", 6, 21);
  LabelGroupsInRow =
      NewLabel(GroupBoxParameters, "LabelGroupsInRow", " &Число групп в строке", 6, 44);
  SpinEditTextVolume = Named(new TSpinEdit(GroupBoxParameters), "SpinEditTextVolume");
  SpinEditTextVolume->setGeometry(176, 17, 66, 21);
  SpinEditGroupsInRow = Named(new TSpinEdit(GroupBoxParameters), "SpinEditGroupsInRow");
  SpinEditGroupsInRow->setGeometry(176, 40, 66, 21);

  CreateFormatBox(tab);
  ButtonCreate = NewButton(tab, "ButtonCreate", "&СОЗДАТЬ", BottomButton(1));
  ButtonClose1 = NewButton(tab, "ButtonClose1", "ЗАКРЫТЬ", BottomButton(0));
}

// Makes the controls of both pages with provisional places only. Their final places depend on the
// translated captions and on the tab bar's height, so LayOutWeightToolBar sets them at the end of
// InitLanguage.
void TDialogAutomation::CreateWeightsPages(QWidget* Tab) {
  PageControl1 = Named(new QTabWidget(Tab), "PageControl1");
  PageControl1->setGeometry(4, WeightsTop, PageWidth - 8, WeightsHeight);
  PageControl1->setDocumentMode(true); // flat-button tabs
  TabSheetSetWeight = Named(new QWidget, "TabSheetSetWeight");
  TabSheetSelSymbols = Named(new QWidget, "TabSheetSelSymbols");
  PageControl1->addTab(TabSheetSetWeight, QString::fromUtf8("&Установка весов"));
  PageControl1->addTab(TabSheetSelSymbols, QString::fromUtf8("&Выбор знаков"));

  QWidget* page = TabSheetSetWeight;
  LabelSymbolWeight = NewLabel(page, "LabelSymbolWeight", "в&ес знака: ", 2, 3);
  EditWeight = Named(new QLineEdit(page), "EditWeight");
  LabelVolume = NewLabel(page, "LabelVolume", "объем: ", 0, 3);
  Gauge = Named(new QProgressBar(page), "Gauge");
  Gauge->setRange(0, 100);
  Gauge->setTextVisible(true);
  Gauge->setFormat(QStringLiteral("%p%"));
  Gauge->setAlignment(Qt::AlignCenter);
  QPalette gaugeColours = Gauge->palette();
  gaugeColours.setColor(QPalette::Highlight, ToQColor(clHighlight));
  gaugeColours.setColor(QPalette::Base, ToQColor(clHighlightText));
  gaugeColours.setColor(QPalette::Window, ToQColor(clHighlightText));
  Gauge->setPalette(gaugeColours);
  LabelOverVolume = NewLabel(page, "LabelOverVolume", "перебор ", 0, 3);
  // The label lies over the gauge, and a plain label is transparent: without a background of its
  // own the gauge would show through the warning.
  LabelOverVolume->setAutoFillBackground(true);
  QPalette tooltipColours = LabelOverVolume->palette();
  tooltipColours.setColor(QPalette::Window, ToQColor(clInfoBk));
  tooltipColours.setColor(QPalette::WindowText, ToQColor(clInfoText));
  LabelOverVolume->setPalette(tooltipColours);
  LabelOverVolume->hide();
  // The larger font comes after NewLabel has measured the captions, so these sizes are out of date
  // until InitLanguage adjusts the first two and PlaceOverVolumeLabel works out the third.
  for (QLabel* label : {LabelSymbolWeight, LabelVolume, LabelOverVolume})
    label->setFont(SansSerif(19));

  // Created before the grid, and so beneath it: LayOutWeightToolBar gives both the same rectangle,
  // and the hatching is seen where the grid does not cover it.
  Shape1 = Named(new THatchShape(page, clAppWorkSpace), "Shape1");
  StringGridSymbols = Named(new TStringGrid(page, 3), "StringGridSymbols");
  for (int col = 0; col < 3; ++col)
    StringGridSymbols->setColumnWidth(col, GridColumnWidth);

  CheckListBoxSetSymbols = Named(new QListWidget(TabSheetSelSymbols), "CheckListBoxSetSymbols");
  // Items run down a column and wrap into the next one to the right, so the list grows sideways;
  // that is why it has a horizontal scroll bar and no vertical one. The cell size that makes the
  // columns comes from UpdateFonts.
  CheckListBoxSetSymbols->setFlow(QListView::TopToBottom);
  CheckListBoxSetSymbols->setWrapping(true);
  CheckListBoxSetSymbols->setResizeMode(QListView::Adjust);
  CheckListBoxSetSymbols->setUniformItemSizes(true);
  CheckListBoxSetSymbols->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  CheckListBoxSetSymbols->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  CheckListBoxSetSymbols->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
  CreateSymbolsMenu();
}

// The actions are made without texts, which InitLanguage fills in from the language file. The list
// box is the menu's parent and deletes it.
void TDialogAutomation::CreateSymbolsMenu() {
  PopupMenuSymbols = Named(new QMenu(CheckListBoxSetSymbols), "PopupMenuSymbols");
  // Set and Checked are captured by value in the inner function, because it runs long after this
  // call has returned, when the user picks the item.
  const auto item = [this](const char* Name, TSymbolSet Set, bool Checked) {
    QAction* action = Named(PopupMenuSymbols->addAction(QString()), Name);
    connect(action, &QAction::triggered, this, [this, Set, Checked] {
      RunCommand([this, Set, Checked] { SetSymbolSetChecked(Set, Checked); });
    });
    return action;
  };
  NSelectRussian = item("NSelectRussian", TSymbolSet::RussianLetters, true);
  NSelectLatin = item("NSelectLatin", TSymbolSet::LatinLetters, true);
  NSelectDigits = item("NSelectDigits", TSymbolSet::Digits, true);
  NSelectMarks = item("NSelectMarks", TSymbolSet::KeyedMarks, true);
  PopupMenuSymbols->addSeparator();
  NClearRussian = item("NClearRussian", TSymbolSet::RussianLetters, false);
  NClearLatin = item("NClearLatin", TSymbolSet::LatinLetters, false);
  NClearDigits = item("NClearDigits", TSymbolSet::Digits, false);
  NClearMarks = item("NClearMarks", TSymbolSet::KeyedMarks, false);
  // Without the keyer's table there are no keyed marks to pick.
  NSelectMarks->setEnabled(false);
  NClearMarks->setEnabled(false);
  CheckListBoxSetSymbols->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(CheckListBoxSetSymbols, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& Pos) { PopupSymbolsMenu(Pos); });
  CheckListBoxSetSymbols->installEventFilter(this);
}

// By the mouse, the menu opens at the pointer; by the keyboard, at the current item.
void TDialogAutomation::PopupSymbolsMenu(const QPoint& ViewportPos) {
  // Both callers give viewport coordinates: for a scroll area Qt reports the context menu's
  // position that way, and visualRect uses the same system. popup returns at once; the choice
  // arrives later through the action's triggered signal.
  PopupMenuSymbols->popup(CheckListBoxSetSymbols->viewport()->mapToGlobal(ViewportPos));
}

void TDialogAutomation::CreateFormatBox(QWidget* Tab) {
  GroupBoxFormating = Named(new QGroupBox(Tab), "GroupBoxFormating");
  GroupBoxFormating->setGeometry(4, FormatBoxTop, PageWidth - 8, FormatBoxHeight);
  // The check box stands in the group box's title place, over its frame line.
  CheckBoxFormating =
      Named(new QCheckBox(QString::fromUtf8(" &Форматирование:"), Tab), "CheckBoxFormating");
  // The box is a child of the page, not of the group box, and is created after it, so it lies on
  // top; its filled background hides the frame line behind the caption.
  CheckBoxFormating->setAutoFillBackground(true);
  CheckBoxFormating->adjustSize();
  // Centres the box on the frame's top edge: 16 pixels high, it would start at 246 - 8 = 238.
  CheckBoxFormating->move(12, FormatBoxTop - CheckBoxFormating->height() / 2);

  const char* const lineLabels[3][2] = {{"LabelFirstLine", "&первая строка"},
                                        {"LabelOtherLines", "пос&ледующие строки"},
                                        {"LabelLastLine", "после&дняя строка"}};
  // These tables hold the addresses of the member pointers, so that the loops can create a control
  // and store it in its field. Rows and positions follow TGeneratorParameters::Formats: the kind
  // of line, then prefix, separator and suffix.
  QLabel** labels[3] = {&LabelFirstLine, &LabelOtherLines, &LabelLastLine};
  TOemEdit** edits[3][3] = {
      {&Edit11, &Edit12, &Edit13}, {&Edit21, &Edit22, &Edit23}, {&Edit31, &Edit32, &Edit33}};
  const char* const samples[2] = {"*****", "... *****"};
  for (int row = 0; row < 3; ++row) {
    *labels[row] = NewLabel(GroupBoxFormating, lineLabels[row][0], lineLabels[row][1], 10, 0);
    for (int position = 0; position < 3; ++position) {
      const std::string name = "Edit" + std::to_string(row + 1) + std::to_string(position + 1);
      auto* edit = new TOemEdit(GroupBoxFormating);
      edit->setObjectName(QString::fromStdString(name));
      *edits[row][position] = edit;
    }
    for (int sample = 0; sample < 2; ++sample) {
      auto* label = new QLabel(QString::fromLatin1(samples[sample]), GroupBoxFormating);
      label->setObjectName(QString("LabelSample%1%2").arg(row + 1).arg(sample + 1));
      label->setFont(BoldCourier(19));
      label->setAlignment(Qt::AlignCenter);
      // Two samples are added for each row, so sample s of row r is at index r x 2 + s;
      // LayOutFormatBox counts on that order.
      SampleLabels.push_back(label);
    }
  }
}

// The three lines of formats, each as high as its edits are with the editor font.
void TDialogAutomation::LayOutFormatBox() {
  const std::vector<TOemEdit*> edits = FormatEdits();
  // UpdateFonts gives the nine edits the same face and size, so the hint of the first serves for
  // them all. The hint follows the font, which must therefore be set before this call.
  const int height = edits[0]->sizeHint().height();
  QLabel* const labels[3] = {LabelFirstLine, LabelOtherLines, LabelLastLine};
  for (int row = 0; row < 3; ++row) {
    // With edits 21 pixels high, the rows start at 14, 38 and 62, and the last one ends at 83,
    // within the box's 114. A much larger editor font would use up that reserve.
    const int top = FormatRowTop + row * (height + 3);
    labels[row]->move(labels[row]->x(), top + (height - labels[row]->height()) / 2);
    for (int position = 0; position < 3; ++position)
      edits[static_cast<size_t>(row * 3 + position)]->setGeometry(FormatEditLeft[position], top,
                                                                  FormatEditWidth, height);
    // The widths come from the gaps between the edits: 248 - 180 - 4 = 64 for the first sample and
    // 418 - 304 - 4 = 110 for the second.
    for (int sample = 0; sample < 2; ++sample)
      SampleLabels[static_cast<size_t>(row * 2 + sample)]->setGeometry(
          SampleLeft[sample], top, FormatEditLeft[sample + 1] - SampleLeft[sample] - 4, height);
  }
}

void TDialogAutomation::CreateAnalyserTab() {
  TabSheetAnalizator = Named(new QWidget, "TabSheetAnalizator");
  PageControl->addTab(TabSheetAnalizator,
                      QIcon(QStringLiteral(":/images/14-ServiceAnalizator.png")),
                      QString::fromUtf8("&Анализатор"));
  QWidget* tab = TabSheetAnalizator;
  analizator_Label1 = NewLabel(tab, "analizator_Label1", "&Окно статистики:", 8, 6);
  MemoStatistic = Named(new TOemMemo(tab), "MemoStatistic");
  MemoStatistic->setGeometry(8, 22, PageWidth - 16, 262);
  // Must come before setTextInteractionFlags: setReadOnly sets those flags itself and would take
  // the selection by keyboard away again.
  MemoStatistic->setReadOnly(true);
  // A caret the arrows move shows where the focus is and reads the text line by line.
  MemoStatistic->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  MemoStatistic->setTabChangesFocus(true);
  MemoStatistic->setLineWrapMode(QPlainTextEdit::NoWrap);
  MemoStatistic->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  MemoStatistic->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QPalette buttonFace = MemoStatistic->palette();
  buttonFace.setColor(QPalette::Base, ToQColor(clBtnFace));
  MemoStatistic->setPalette(buttonFace);

  analizator_Label3 =
      NewLabel(tab, "analizator_Label3",
               "&Введите символы, которые в анализируемом тексте являются разделителями:", 8, 294);
  MemoDevideSymbols = Named(new TOemMemo(tab), "MemoDevideSymbols");
  MemoDevideSymbols->setGeometry(8, 312, PageWidth - 16, 44);
  MemoDevideSymbols->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // Tab leaves the field, as Enter does: a divider is typed, never a tab.
  MemoDevideSymbols->setTabChangesFocus(true);

  ButtonSendData =
      NewButton(tab, "ButtonSendData", "<= О&ТПРАВИТЬ ДАННЫЕ В ГЕНЕРАТОР", BottomButton(2, 226));
  ButtonAnalize = NewButton(tab, "ButtonAnalize", "А&НАЛИЗ", BottomButton(1));
  ButtonClose2 = NewButton(tab, "ButtonClose2", "ЗАКРЫТЬ", BottomButton(0));
}

// Buttons, menu items and check marks in the symbol list go through RunCommand; the format check
// box, the weight field and the spin edits call their handlers directly. The controls and their
// callbacks belong to this window, so capturing this is enough.
void TDialogAutomation::ConnectHandlers() {
  const std::pair<QPushButton*, void (TDialogAutomation::*)()> clicks[] = {
      {ButtonSetWeightAuto, &TDialogAutomation::ButtonSetWeightAutoClick},
      {ButtonSetDeafultOptions, &TDialogAutomation::ButtonSetDeafultOptionsClick},
      {ButtonCreate, &TDialogAutomation::ButtonCreateClick},
      {ButtonClose1, &TDialogAutomation::ButtonCloseClick},
      {ButtonAnalize, &TDialogAutomation::ButtonAnalizeClick},
      {ButtonSendData, &TDialogAutomation::ButtonSendDataClick},
      {ButtonClose2, &TDialogAutomation::ButtonCloseClick},
  };
  // A structured binding cannot be captured by its bare name before C++20, hence handler =
  // handler. The copy is needed in any case, as clicks is gone when this method returns.
  for (const auto& [button, handler] : clicks)
    connect(button, &QPushButton::clicked, this,
            [this, handler = handler] { RunCommand([this, handler] { (this->*handler)(); }); });
  connect(CheckBoxFormating, &QCheckBox::clicked, this, [this] { CheckBoxFormatingClick(); });
  // itemChanged reports any change of an item's data, the accessible text included, so the handler
  // must not assume that a check mark was what changed.
  connect(CheckListBoxSetSymbols, &QListWidget::itemChanged, this,
          [this] { RunCommand([this] { CheckListBoxSetSymbolsClickCheck(); }); });
  StringGridSymbols->OnSelectCell = [this](int ACol, int ARow) {
    StringGridSymbolsSelectCell(ACol, ARow);
  };
  // textChanged also comes when the program sets the text, unlike textEdited, so EditWeightChange
  // runs for both and has to cope with either.
  connect(EditWeight, &QLineEdit::textChanged, this, [this] { EditWeightChange(); });
  EditWeight->installEventFilter(this);
  SpinEditTextVolume->OnKeyPress = [this](QWidget*, char& Key) { SpinEditKeyPress(Key); };
  for (TSpinEdit* spin : {SpinEditTextVolume, SpinEditGroupsInRow})
    spin->OnChange = [this, spin] { SpinEditChange(spin); };
  // One handler serves the dividers' field and the nine format edits; the Sender passed along
  // tells FocusNext which control to move on from.
  const auto dividersKey = [this](QWidget* Sender, char& Key) {
    MemoDevideSymbolsKeyPress(Sender, Key);
  };
  MemoDevideSymbols->OnKeyPress = dividersKey;
  for (TOemEdit* edit : FormatEdits())
    edit->OnKeyPress = dividersKey;
}

// This is the order for the Tab key, one chain for each tab of the window. Enter follows
// FocusOrder instead, where PageControl1 stands for the three controls on its pages; a control
// added to one list belongs in the other too.
void TDialogAutomation::SetTabOrder() {
  const std::vector<std::vector<QWidget*>> chains = {
      {EditWeight, StringGridSymbols, CheckListBoxSetSymbols, ButtonSetWeightAuto,
       ButtonSetDeafultOptions, SpinEditTextVolume, SpinEditGroupsInRow, CheckBoxFormating, Edit11,
       Edit12, Edit13, Edit21, Edit22, Edit23, Edit31, Edit32, Edit33, ButtonCreate, ButtonClose1},
      {MemoStatistic, MemoDevideSymbols, ButtonSendData, ButtonAnalize, ButtonClose2},
  };
  for (const auto& chain : chains)
    for (size_t i = 1; i < chain.size(); ++i)
      setTabOrder(chain[i - 1], chain[i]);
}

// Row by row, so the edit of row r and position p is at index r x 3 + p: Edit23 is at 1 x 3 + 2 =
// 5. The settings' keys, the layout and the accessible names work back from this index with / 3
// and % 3, so the order must not change.
std::vector<TOemEdit*> TDialogAutomation::FormatEdits() const {
  return {Edit11, Edit12, Edit13, Edit21, Edit22, Edit23, Edit31, Edit32, Edit33};
}

// The tab on which Sender lies chooses the list; a control that is not on the analyser's page gets
// the generator's list, whether it is in it or not.
std::vector<QWidget*> TDialogAutomation::FocusOrder(const QWidget* Sender) const {
  if (TabSheetAnalizator->isAncestorOf(Sender))
    return {MemoStatistic, MemoDevideSymbols, ButtonSendData, ButtonAnalize, ButtonClose2};
  return {PageControl1,
          ButtonSetWeightAuto,
          ButtonSetDeafultOptions,
          SpinEditTextVolume,
          SpinEditGroupsInRow,
          CheckBoxFormating,
          Edit11,
          Edit12,
          Edit13,
          Edit21,
          Edit22,
          Edit23,
          Edit31,
          Edit32,
          Edit33,
          ButtonCreate,
          ButtonClose1};
}

// The next control that can take the focus, after the last one the first.
void TDialogAutomation::FocusNext(QWidget* Sender) {
  const std::vector<QWidget*> order = FocusOrder(Sender);
  const auto at = std::find(order.begin(), order.end(), Sender);
  // A control outside the list has no successor, so the focus stays where it is.
  if (at == order.end())
    return;
  size_t i = static_cast<size_t>(at - order.begin());
  // Steps 1 to size - 1 try each other control once and never come back to Sender. From
  // ButtonClose1, index 16 of 17, the first step gives (16 + 1) % 17 = 0, which is PageControl1.
  // If no control can take the focus, nothing happens.
  for (size_t step = 1; step < order.size(); ++step) {
    QWidget* next = order[(i + step) % order.size()];
    // isVisibleTo leaves out controls on a page that is not the current one, yet does not depend
    // on the window itself being shown.
    if (next->isEnabled() && next->isVisibleTo(this)) {
      if (next == PageControl1)
        PageControl1->currentWidget()->setFocus(Qt::TabFocusReason);
      next->setFocus(Qt::TabFocusReason);
      return;
    }
  }
}

// Hands the handler to the application together with this window. FormDestroy calls Run itself
// with a null pointer, since the window may be hidden by then.
void TDialogAutomation::RunCommand(const std::function<void()>& Handler) {
  Application().Run(Handler, this);
}

// The order of the steps counts. The texts come before the list, which needs the spoken names, and
// before UpdateFonts, which needs the list's width from LayOutWeightToolBar; the grid is filled
// last, when settings and row height are in place.
void TDialogAutomation::FormCreate() {
  // Comes before PlacementRead, so that centring cannot undo a restored placement. On a free area
  // of 1920 x 1040 the centre is (959, 519) and the window's own is (255, 213), which puts the
  // corner at (704, 306).
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  PlacementRead(FormMain()->IniFileName, this, Section);
  InitLanguage(FormMain()->LanguageFileName);
  // The item of a code is in row code - 32, which gives 224 rows from 0 to 223. NameControls finds
  // the two blanks by this rule, so no code may be skipped and the list must not be sorted.
  for (int code = 32; code <= 255; ++code) {
    auto* item = new QListWidgetItem(OemDisplay(std::string(1, static_cast<char>(code))));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    if (const QString spoken = SpokenSymbol(static_cast<unsigned char>(code)); !spoken.isEmpty())
      item->setData(Qt::AccessibleTextRole, spoken);
    // Keeps the list's signals off while the item goes in, so that the handler connected to
    // itemChanged does not run for a half-filled list. The blocker ends with each pass of the
    // loop.
    QSignalBlocker quiet(CheckListBoxSetSymbols);
    CheckListBoxSetSymbols->addItem(item);
  }
  const TIniFile ini(FormMain()->IniFileName);
  MemoDevideSymbols->SetOemText(ini.ReadString(Section, "DevideSymbols", ""));
  // The defaults 20, 5 and true repeat those of TGeneratorParameters, while the formats below are
  // taken from it directly; a change there has to be repeated here.
  SpinEditTextVolume->SetValue(ini.ReadInteger(Section, "TextVolume", 20));
  SpinEditGroupsInRow->SetValue(ini.ReadInteger(Section, "GroupsInRow", 5));
  CheckBoxFormating->setChecked(ini.ReadBool(Section, "Formating", true));
  const TGeneratorParameters defaults;
  const std::vector<TOemEdit*> edits = FormatEdits();
  for (size_t i = 0; i < edits.size(); ++i) {
    // Index 5 gives the key Format23 and the default Formats[1][2], the suffix of the following
    // lines. FormDestroy writes under the same keys.
    const std::string key = "Format" + std::to_string(i / 3 + 1) + std::to_string(i % 3 + 1);
    edits[i]->SetOemText(ini.ReadString(Section, key, defaults.Formats[i / 3][i % 3]));
  }
  // setChecked does not send the clicked signal to which the handler is connected, so the handler
  // is called here to bring the window in line with the value just read.
  CheckBoxFormatingClick();
  UpdateFonts();
  // Minus one is no row of the grid, so no row counts as current before the grid is filled.
  CurrentWeightRow = -1;
  FillSymbolGrid();
}

// Saves the placement and the settings once; later calls return at once. The flag is set before
// the work starts, so a write that fails is not tried again by a second call. It reads the
// controls and must run before they are destroyed.
void TDialogAutomation::FormDestroy() {
  if (FDestroyed)
    return;
  FDestroyed = true;
  // At exit the window may be hidden: the error box, if any, stands on its own.
  Application().Run(
      [this] {
        const std::string& path = FormMain()->IniFileName;
        PlacementWrite(path, this, Section);
        // Created after PlacementWrite, which is given the same path, so the two do not have the
        // file in hand at the same time.
        TIniFile ini(path);
        // The quotes matter for blanks: the default prefix " |" begins with a space, which an ini
        // value without quotes can lose at its ends.
        ini.WriteQuotedString(Section, "DevideSymbols", MemoDevideSymbols->OemText());
        ini.WriteInteger(Section, "TextVolume", SpinEditTextVolume->Value());
        ini.WriteInteger(Section, "GroupsInRow", SpinEditGroupsInRow->Value());
        ini.WriteBool(Section, "Formating", CheckBoxFormating->isChecked());
        const std::vector<TOemEdit*> edits = FormatEdits();
        for (size_t i = 0; i < edits.size(); ++i)
          ini.WriteQuotedString(Section,
                                "Format" + std::to_string(i / 3 + 1) + std::to_string(i % 3 + 1),
                                edits[i]->OemText());
        ini.UpdateFile();
      },
      nullptr);
}

// Takes each text from the language file, or the Russian one given here when the key is absent.
// New texts have new widths, so the steps at the end follow in a fixed order: fit the labels, lay
// out the tool bar that builds on their widths, then derive the accessible names.
void TDialogAutomation::InitLanguage(const std::string& FileName) {
  const TIniFile language(FileName);
  // ReadString works with ANSI bytes, so the UTF-8 default is converted before the call and the
  // result is turned into a QString afterwards, whichever of the two it was.
  const auto text = [&](const char* Key, const char* Utf8Default) {
    return AnsiToQString(language.ReadString(Section, Key, AnsiText(Utf8Default)));
  };
  // Both close buttons share a caption that comes from the main window's texts, not from this
  // window's section.
  const QString closeText = AnsiToQString(FormMain()->OtherText("ButtonClose"));
  setWindowTitle(text("Caption", "Автоматизация"));
  PageControl->setTabText(0, text("TabSheetGeneratorCaption", "&Генератор"));
  PageControl1->setTabText(0, text("TabSheetSetWeight", "&Установка весов"));
  PageControl1->setTabText(1, text("TabSheetSelSymbols", "&Выбор знаков"));
  LabelSymbolWeight->setText(text("LabelSymbolWeight", "в&ес знака: "));
  LabelVolume->setText(text("LabelVolume", "объем: "));
  // The key is ButtonSetWeightsAuto, which differs from the control's name; the language file is
  // searched for the key as it is spelled here.
  ButtonSetWeightAuto->setText(text("ButtonSetWeightsAuto", "Уров&нять веса выбранных символов"));
  ButtonSetDeafultOptions->setText(text("ButtonSetDeafultOptions", "С&бросить все установки"));
  GroupBoxParameters->setTitle(text("GroupBoxParameters", " Параметры:  "));
  CheckBoxFormating->setText(text("CheckBoxFormating", " &Форматирование:"));
  LabelFirstLine->setText(text("LabelFirstLine", "&первая строка"));
  LabelOtherLines->setText(text("LabelOtherLines", "пос&ледующие строки"));
  LabelLastLine->setText(text("LabelLastLine", "после&дняя строка"));
  ButtonCreate->setText(text("ButtonCreate", "&СОЗДАТЬ"));
  ButtonClose1->setText(closeText);
  PageControl->setTabText(1, text("TabSheetAnalizatorCaption", "&Анализатор"));
  analizator_Label1->setText(text("StatisticWindow", "&Окно статистики:"));
  analizator_Label3->setText(text(
      "DevideSymbols", "&Введите символы, которые в анализируемом тексте являются разделителями:"));
  ButtonSendData->setText(text("ButtonSendData", "<= О&ТПРАВИТЬ ДАННЫЕ В ГЕНЕРАТОР"));
  ButtonAnalize->setText(text("ButtonAnalize", "А&НАЛИЗ"));
  ButtonClose2->setText(closeText);
  MsgGroupsInRow = text("MsgGroupsInRow", "Число групп в строке должно быть больше нуля.");
  // The numbers in this text and the next are MaxTextVolume and MaxPoolSize written out; when a
  // limit changes, the messages and their translations must change with it.
  MsgTextVolume = text("MsgTextVolume", "Объем текста не может быть больше 1000000 групп.");
  MsgPoolSize = text("MsgPoolSize", "Веса знаков слишком велики для такого объема текста: в наборе "
                                    "было бы больше 4294967295 знаков.");
  MsgGenerating = text("MsgGenerating", "Создание текста...");
  const std::pair<QAction*, std::pair<const char*, const char*>> menuTexts[] = {
      {NSelectRussian, {"MenuSelectRussian", "Выбрать все &русские буквы"}},
      {NSelectLatin, {"MenuSelectLatin", "Выбрать все &латинские буквы"}},
      {NSelectDigits, {"MenuSelectDigits", "Выбрать все &цифры"}},
      {NSelectMarks, {"MenuSelectMarks", "Выбрать все &знаки препинания азбуки Морзе"}},
      {NClearRussian, {"MenuClearRussian", "Снять все р&усские буквы"}},
      {NClearLatin, {"MenuClearLatin", "Снять все л&атинские буквы"}},
      {NClearDigits, {"MenuClearDigits", "Снять все ц&ифры"}},
      {NClearMarks, {"MenuClearMarks", "Снять все з&наки препинания азбуки Морзе"}},
  };
  for (const auto& [action, key] : menuTexts)
    action->setText(text(key.first, key.second));
  HintNotKeyed = text("HintNotKeyed", "В азбуке Морзе нет знака для этого символа");
  MarkKeyedSymbols();
  // The spin edits' labels too, so that a translation leaves no text of the window behind.
  LabelTextVolume->setText(text("LabelTextVolume", " &Объем текста (в группах)"));
  LabelGroupsInRow->setText(text("LabelGroupsInRow", " &Число групп в строке"));
  // A label keeps its old size when its text changes, so a longer translation would be cut off.
  // LabelOverVolume is not in the list because PlaceOverVolumeLabel works out its size.
  for (QLabel* label :
       {LabelSymbolWeight, LabelVolume, LabelFirstLine, LabelOtherLines, LabelLastLine,
        analizator_Label1, analizator_Label3, LabelTextVolume, LabelGroupsInRow})
    label->adjustSize();
  CheckBoxFormating->adjustSize();
  LayOutWeightToolBar();
  NameControls(text);
}

// Builds the names for screen readers from captions that are already translated, so it must run
// after they are set. Text is InitLanguage's own reader, which makes the additional words come
// from the same file and section.
void TDialogAutomation::NameControls(const std::function<QString(const char*, const char*)>& Text) {
  NameFromBuddies(this);
  // The page controls are named by what they hold: the window's two tools, the weights' pages.
  NameControl(PageControl, windowTitle());
  NameControl(PageControl1, AccessibleText(PageControl1->tabText(0)) + QStringLiteral(", ") +
                                AccessibleText(PageControl1->tabText(1)));
  // These four controls are no label's buddy in SetBuddies, so they take their names from the
  // caption that belongs to them on the screen.
  NameControl(Gauge, LabelVolume->text());
  NameControl(StringGridSymbols, PageControl1->tabText(0));
  NameControl(CheckListBoxSetSymbols, PageControl1->tabText(1));
  NameControl(CheckBoxFormating, CheckBoxFormating->text());
  // A format edit is named by its line and its place among the groups.
  const QString places[3] = {Text("FormatBefore", "перед группами"),
                             Text("FormatBetween", "между группами"),
                             Text("FormatAfter", "после групп")};
  const QLabel* const lines[3] = {LabelFirstLine, LabelOtherLines, LabelLastLine};
  const std::vector<TOemEdit*> edits = FormatEdits();
  // Index 5, Edit23, joins lines[1] and places[2]: the following lines, after the groups.
  for (size_t i = 0; i < edits.size(); ++i)
    NameControl(edits[i],
                AccessibleText(lines[i / 3]->text()) + QStringLiteral(", ") + places[i % 3]);
  SpaceName = Text("SymbolSpace", "пробел");
  NoBreakSpaceName = Text("SymbolNoBreakSpace", "неразрывный пробел");
  // Codes 32 and 255 are rows 0 and 223. The first call comes from FormCreate before the list is
  // filled, when item returns null; the loop in FormCreate then sets the names itself.
  for (int code : {32, 255})
    if (QListWidgetItem* item = CheckListBoxSetSymbols->item(code - 32))
      item->setData(Qt::AccessibleTextRole, SpokenSymbol(static_cast<unsigned char>(code)));
}

// The symbols that show as blanks are read by name.
QString TDialogAutomation::SpokenSymbol(unsigned char Code) const {
  if (Code == ' ')
    return SpaceName;
  if (Code == 255)
    return NoBreakSpaceName;
  // An empty string means that the symbol needs no name of its own; FormCreate then leaves the
  // item's accessible text unset.
  return QString();
}

// The tool bar of the weights page: each piece directly right of the one before.
void TDialogAutomation::LayOutWeightToolBar() {
  const int barHeight = WeightToolBarHeight;
  LabelSymbolWeight->move(2, (barHeight - LabelSymbolWeight->height()) / 2);
  // QRect::right is the last pixel inside the rectangle, so + 1 starts directly beside it: a label
  // at 2 that is 100 wide has its right at 101, and the edit starts at 102.
  EditWeight->setGeometry(LabelSymbolWeight->geometry().right() + 1, 3, 70, barHeight - 6);
  LabelVolume->move(EditWeight->geometry().right() + 8, (barHeight - LabelVolume->height()) / 2);
  const int gaugeLeft = LabelVolume->geometry().right() + 1;
  Gauge->setGeometry(gaugeLeft, 3, 160, barHeight - 6);
  // Follows the gauge's placing, because the label takes its left edge from the gauge.
  PlaceOverVolumeLabel();
  // The flat tabs draw no frame: a page is as wide as the page control, below its tab bar.
  const int pageHeight = PageControl1->height() - PageControl1->tabBar()->sizeHint().height();
  const QRect gridPlace(0, barHeight, PageControl1->width(), pageHeight - barHeight);
  Shape1->setGeometry(gridPlace);
  StringGridSymbols->setGeometry(gridPlace);
  CheckListBoxSetSymbols->setGeometry(0, 0, PageControl1->width(), pageHeight);
}

// In the gauge's place, one line of its font high and centred in the tool bar: a label sized to
// its own hint stood taller than the bar and the grid covered its lower part.
void TDialogAutomation::PlaceOverVolumeLabel() {
  constexpr int Padding = 2;
  const QFontMetrics metrics(LabelOverVolume->font());
  const int height = std::min(metrics.height(), WeightToolBarHeight);
  LabelOverVolume->setContentsMargins(Padding, 0, Padding, 0);
  LabelOverVolume->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // The padding counts twice, as the contents margins and in the width; if one changed alone, the
  // text would be cut or stand off centre. The width is measured from the present text, so a new
  // text or font calls for a new placing.
  LabelOverVolume->setGeometry(Gauge->x(), (WeightToolBarHeight - height) / 2,
                               metrics.horizontalAdvance(LabelOverVolume->text()) + 2 * Padding,
                               height);
}

// Carries the editor's face, style hint, pitch and pixel size over to the controls that show
// symbols, then sets the sizes that depend on them. Each control's own font is the starting point,
// so that its other attributes, such as weight, remain.
void TDialogAutomation::UpdateFonts() {
  TFont fallback;
  // The settings window may not exist yet; a default TFont then serves in its place.
  const TFont& editorFont = DialogSettings() ? DialogSettings()->OptionsFont() : fallback;
  const QFont editor = editorFont.ToQFont();
  std::vector<QWidget*> controls = {MemoDevideSymbols, MemoStatistic, CheckListBoxSetSymbols,
                                    StringGridSymbols};
  for (TOemEdit* edit : FormatEdits())
    controls.push_back(edit);
  for (QWidget* control : controls) {
    QFont font = control->font();
    font.setFamilies(editor.families().isEmpty() ? QStringList{editor.family()}
                                                 : editor.families());
    font.setFamily(editor.family());
    font.setStyleHint(editor.styleHint());
    font.setFixedPitch(editor.fixedPitch());
    font.setPixelSize(editor.pixelSize());
    control->setFont(font);
  }
  // An edit's height follows its font, as the grid's rows follow the edit's.
  LayOutFormatBox();
  // Edit11 has its new height only after LayOutFormatBox, so this call must not move above it.
  StringGridSymbols->SetRowHeight(Edit11->height());
  const int listWidth = CheckListBoxSetSymbols->width() - 2 * CheckListBoxSetSymbols->frameWidth();
  // Whole-number division keeps ten columns within the list: with a frame of 1 pixel, 496 - 2 =
  // 494 gives cells 49 wide. The width must already be set by LayOutWeightToolBar.
  CheckListBoxSetSymbols->setGridSize(
      QSize(listWidth / SymbolColumns, QFontMetrics(CheckListBoxSetSymbols->font()).height() + 2));
}

void TDialogAutomation::FormActivate() {
  FormMain()->LastActiveForm = this;
}

// Watches the two tab bars, the symbol list and the weight field. Returning true ends the event
// here; false lets the watched control handle it as usual.
bool TDialogAutomation::eventFilter(QObject* Watched, QEvent* Event) {
  // A page chosen by its tab's Alt key takes the focus to its row of tabs, from where Tab goes on
  // into the page.
  if (Event->type() == QEvent::Shortcut &&
      (Watched == PageControl->tabBar() || Watched == PageControl1->tabBar())) {
    static_cast<QWidget*>(Watched)->setFocus(Qt::ShortcutFocusReason);
    // The tab bar still has to receive the shortcut, as it is the one that changes the page.
    return false;
  }
  if (Watched == CheckListBoxSetSymbols && Event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(Event);
    // Only F10 with Shift and no other modifier opens the menu; other keys go on to the list, so
    // that the arrows and the space bar keep working.
    if (key->key() != Qt::Key_F10 || key->modifiers() != Qt::ShiftModifier)
      return false;
    // Without a current item there is no rectangle to aim at, and the menu opens at the viewport's
    // top left corner.
    const QModelIndex current = CheckListBoxSetSymbols->currentIndex();
    PopupSymbolsMenu(current.isValid() ? CheckListBoxSetSymbols->visualRect(current).center()
                                       : QPoint(0, 0));
    return true;
  }
  if (Watched != EditWeight || Event->type() != QEvent::KeyPress)
    return QDialog::eventFilter(Watched, Event);
  const char typed = TypedAnsiChar(static_cast<QKeyEvent*>(Event));
  if (typed == 0)
    return false;
  char key = typed;
  // The handler answers through the reference: 0 refuses the key, another character replaces it,
  // and an unchanged one is left to the field. The typed character is kept apart so that the three
  // cases can be told from each other.
  EditWeightKeyPress(key);
  if (key == 0)
    return true;
  if (key != typed) {
    // insert replaces the selected text, just as typing would; the event is then ended, or the
    // original character would be added too.
    EditWeight->insert(QString(QChar(key)));
    return true;
  }
  return false;
}

bool TDialogAutomation::event(QEvent* Event) {
  // The activation is noted first and then passed to the base class, which still needs the event
  // for its own work.
  if (Event->type() == QEvent::WindowActivate)
    FormActivate();
  return QDialog::event(Event);
}

// OemKeyPress may change Key through the reference, so the test for Enter looks at its result.
// Enter moves the focus on and is then set to 0, which keeps a line break out of the dividers and
// the formats.
void TDialogAutomation::MemoDevideSymbolsKeyPress(QWidget* Sender, char& Key) {
  FormMain()->OemKeyPress(nullptr, Key);
  if (Key == '\r') {
    FocusNext(Sender);
    Key = 0;
  }
}

// Hides the window and leaves the object alive, so its fields keep their contents for the next
// showing; the settings are written by FormDestroy, not at this point.
void TDialogAutomation::ButtonCloseClick() {
  hide();
}
