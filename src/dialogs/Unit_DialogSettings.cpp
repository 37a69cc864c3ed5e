/*
 * Builds the settings window in fixed pixels and uses its controls as the store of the options: a
 * colour lives in its swatch, the column in its edit and the font in FontDialog. Construction
 * creates the controls, then reads placement, texts and options; destruction writes placement and
 * options back. Showing the dialog takes a snapshot, the handlers change the controls directly,
 * and OptionsApply has the windows take the values over. Closing runs through done and FormClose,
 * which puts the snapshot back unless OK was pressed.
 */
#include "Unit_DialogSettings.h"

#include "AccessibleNames.h"
#include "AnsiText.h"
#include "Application.h"
#include "CodePages.h"
#include "Errors.h"
#include "FormMainShared.h"
#include "IniFile.h"
#include "ModalUI.h"
#include "Placement.h"

#include <QAction>
#include <QFile>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

namespace {

// Set at the end of the constructor and cleared at the start of the destructor, so
// DialogSettings() does not hand out a dialog that is half built or already saving. It owns
// nothing.
TDialogSettings* GDialogSettings = nullptr;

const char* const Section = "DialogSettings";

// The layout, in client pixels.
constexpr int ClientWidth = 398;
constexpr int ClientHeight = 354;
constexpr int Margin = 8;
constexpr int SmallButtonSize = 26;
constexpr int ShapeSize = 38;
constexpr int ShapeFrame = (ShapeSize - SmallButtonSize) / 2;
constexpr int LabelLeft = 54;
constexpr int FontRowTop = 8;
constexpr int FirstShapeTop = 50;
// The five rows start at 50, 94, 138, 182 and 226, so the last swatch ends at 264, above the
// separator at EditTop - 10 = 272. Another row needs the constants below moved as well.
constexpr int ShapeRowStep = 44;
constexpr int EditTop = 282;
constexpr int EditWidth = 41;
constexpr int EditHeight = 21;
constexpr int ButtonTop = 321;
constexpr int ButtonWidth = 90;
constexpr int ButtonHeight = 25;
constexpr int ButtonGap = 8;
constexpr int LabelFontHeight = 21;

const char* const ButtonPicture = ":/images/16-ServiceSettings.png";

QFont LabelFontOfDialog() {
  QFont font;
  font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Arial"),
                    QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans"),
                    QStringLiteral("DejaVu Sans")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(LabelFontHeight);
  return font;
}

QPushButton* SmallButton(QWidget* Parent, const char* Name, int Left, int Top) {
  auto* button = new QPushButton(Parent);
  button->setObjectName(QString::fromLatin1(Name));
  button->setGeometry(Left, Top, SmallButtonSize, SmallButtonSize);
  // The pictures come with the program's resources; without them the button still says what
  // it does.
  if (QFile::exists(QString::fromLatin1(ButtonPicture)))
    button->setIcon(QIcon(QString::fromLatin1(ButtonPicture)));
  else
    button->setText(QStringLiteral("..."));
  return button;
}

QLabel* RowLabel(QWidget* Parent, const char* Name, const char* Utf8Caption, int Top, int Height) {
  auto* label = new QLabel(QString::fromUtf8(Utf8Caption), Parent);
  label->setObjectName(QString::fromLatin1(Name));
  label->setFont(LabelFontOfDialog());
  label->setGeometry(LabelLeft, Top, ClientWidth - LabelLeft - 4, Height);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return label;
}

// A label whose text is wider than its place gets a smaller font rather than losing its end:
// the desktop's sans-serif faces are wider than the ones the dialog's layout was drawn for, and a
// language file may bring longer texts.
void FitLabelFont(QLabel* Label) {
  QFont font = Label->font();
  // The text is measured with its &, so a caption with a mnemonic counts slightly wider than it is
  // drawn. The loop ends at 10 pixels even if the text is still too wide. It needs a font sized in
  // pixels, because pixelSize() is -1 for one sized in points.
  while (font.pixelSize() > 10 && QFontMetrics(font).horizontalAdvance(Label->text()) > Label->width())
    font.setPixelSize(font.pixelSize() - 1);
  Label->setFont(font);
}

void Separator(QWidget* Parent, int Top) {
  auto* line = new QFrame(Parent);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  line->setGeometry(Margin, Top, ClientWidth - 2 * Margin, 2);
}

// Index counts from the left, but the place is worked out from the right margin: Index 2 starts at
// 398 - 8 - 90 = 300, Index 1 at 202 and Index 0 at 104. The 3 and the 2 in the formula stand for
// three buttons and two gaps, so a fourth button changes both.
QPushButton* DialogButton(QWidget* Parent, const char* Name, const char* Utf8Caption, int Index) {
  auto* button = new QPushButton(QString::fromUtf8(Utf8Caption), Parent);
  button->setObjectName(QString::fromLatin1(Name));
  const int left = ClientWidth - Margin - (3 - Index) * ButtonWidth - (2 - Index) * ButtonGap;
  button->setGeometry(left, ButtonTop, ButtonWidth, ButtonHeight);
  button->setAutoDefault(false);
  return button;
}

} // namespace

TShape::TShape(QWidget* Parent) : QWidget(Parent) {}

void TShape::SetBrushColor(TColor Color) {
  if (Color == FBrushColor)
    return;
  FBrushColor = Color;
  update();
}

void TShape::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(Qt::black);
  painter.setBrush(ToQColor(FBrushColor));
  // A one-pixel outline reaches one pixel beyond the rectangle's width and height; without the -1
  // the right and bottom borders would fall outside the widget.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

bool TFontDialog::Execute(QWidget* Parent) {
  return ModalUI().FontDialog(Parent, Font);
}

bool TColorDialog::Execute(QWidget* Parent) {
  return ModalUI().ColorDialog(Parent, Color);
}

TDialogSettings::TDialogSettings(QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("DialogSettings"));
  // Must come first: the pointers to the controls have no value before it, and FormCreate writes
  // texts and options into those controls.
  CreateComponents();
  FormCreate();
  GDialogSettings = this;
}

TDialogSettings::~TDialogSettings() {
  if (GDialogSettings == this)
    GDialogSettings = nullptr;
  FormDestroy();
}

TDialogSettings* DialogSettings() {
  return GDialogSettings;
}

void TDialogSettings::CreateComponents() {
  setWindowTitle(QString::fromUtf8("Настройки"));
  setFixedSize(ClientWidth, ClientHeight);

  // OptionsLoad replaces only the name, so the charset, the height of 19 and the plain style set
  // here stay in force until the font dialog changes them.
  FontDialog.Font.SetName("Terminal");
  FontDialog.Font.SetCharset(OEM_CHARSET);
  FontDialog.Font.SetHeight(19);
  FontDialog.Font.SetColor(clWindowText);
  FontDialog.Font.SetStyle(0);

  BitBtnFont = SmallButton(this, "BitBtnFont", Margin + ShapeFrame, FontRowTop);
  LabelFont = RowLabel(this, "LabelFont", "Шрифт текста радиограммы", FontRowTop - 6, ShapeSize);
  Separator(this, FirstShapeTop - 8);

  // The references bind to the dialog's own pointer members, so the loop below fills those members
  // and not copies. A new colour needs a row here and entries in the click list, the buddy list,
  // SetTabOrder and Shapes().
  struct TRow {
    TShape*& Shape;
    QPushButton*& Button;
    QLabel*& Label;
    const char* ShapeName;
    const char* ButtonName;
    const char* LabelName;
    const char* Caption;
  };
  const TRow rows[] = {
      {ShapeColorOfWorkSpace, BitBtnColorOfWorkSpace, LabelColorOfWorkSpace,
       "ShapeColorOfWorkSpace", "BitBtnColorOfWorkSpace", "LabelColorOfWorkSpace",
       "Цвет &рабочей области окна"},
      {ShapeColorOfSimpleText, BitBtnColorOfSimpleText, LabelColorOfSimpleText,
       "ShapeColorOfSimpleText", "BitBtnColorOfSimpleText", "LabelColorOfSimpleText",
       "Цвет о&бычного текста"},
      {ShapeColorOfCaptionText, BitBtnColorOfCaptionText, LabelColorOfCaptionText,
       "ShapeColorOfCaptionText", "BitBtnColorOfCaptionText", "LabelColorOfCaptionText",
       "Цвет &заголовка файла"},
      {ShapeColorOfCommandLine, BitBtnColorOfCommandLine, LabelColorOfCommandLine,
       "ShapeColorOfCommandLine", "BitBtnColorOfCommandLine", "LabelColorOfCommandLine",
       "Цвет &командной строки"},
      {ShapeColorOfDevideLine, BitBtnColorOfDevideLine, LabelColorOfDevideLine,
       "ShapeColorOfDevideLine", "BitBtnColorOfDevideLine", "LabelColorOfDevideLine",
       "Цвет &линии раздела"},
  };
  int top = FirstShapeTop;
  for (const TRow& row : rows) {
    row.Shape = new TShape(this);
    row.Shape->setObjectName(QString::fromLatin1(row.ShapeName));
    row.Shape->setGeometry(Margin, top, ShapeSize, ShapeSize);
    // Created after its swatch, so the button lies on top and the swatch shows as its frame.
    row.Button = SmallButton(this, row.ButtonName, Margin + ShapeFrame, top + ShapeFrame);
    row.Label = RowLabel(this, row.LabelName, row.Caption, top, ShapeSize);
    top += ShapeRowStep;
  }
  Separator(this, EditTop - 10);

  EditDevideLineLeft = new QLineEdit(QStringLiteral("50"), this);
  EditDevideLineLeft->setObjectName(QStringLiteral("EditDevideLineLeft"));
  EditDevideLineLeft->setGeometry(Margin, EditTop, EditWidth, EditHeight);
  LabelDevideLineLeft = RowLabel(this, "LabelDevideLineLeft", "&Число символов до линии раздела",
                                 EditTop - 4, EditHeight + 8);
  Separator(this, ButtonTop - 9);

  ButtonAply = DialogButton(this, "ButtonAply", "&Применить", 0);
  ButtonOk = DialogButton(this, "ButtonOk", "&Готово", 1);
  ButtonCancel = DialogButton(this, "ButtonCancel", "О&тмена", 2);

  CloseWindow = new QAction(this);
  CloseWindow->setObjectName(QStringLiteral("CloseWindow"));
  CloseWindow->setShortcut(QKeySequence(Qt::Key_Escape));
  CloseWindow->setShortcutContext(Qt::WindowShortcut);
  addAction(CloseWindow);

  const std::pair<QPushButton*, void (TDialogSettings::*)()> clicks[] = {
      {BitBtnFont, &TDialogSettings::BitBtnFontClick},
      {BitBtnColorOfWorkSpace, &TDialogSettings::BitBtnColorOfWorkSpaceClick},
      {BitBtnColorOfSimpleText, &TDialogSettings::BitBtnColorOfSimpleTextClick},
      {BitBtnColorOfCaptionText, &TDialogSettings::BitBtnColorOfCaptionTextClick},
      {BitBtnColorOfCommandLine, &TDialogSettings::BitBtnColorOfCommandLineClick},
      {BitBtnColorOfDevideLine, &TDialogSettings::BitBtnColorOfDevideLineClick},
      {ButtonAply, &TDialogSettings::ButtonAplyClick},
      {ButtonOk, &TDialogSettings::ButtonOkClick},
      {ButtonCancel, &TDialogSettings::ButtonCancelClick},
  };
  // The handler is copied into the lambda because the array is gone once CreateComponents returns;
  // the explicit copy is also needed because C++17 does not let a lambda capture a structured
  // binding by name.
  for (const auto& [button, handler] : clicks)
    connect(button, &QPushButton::clicked, this,
            [this, handler = handler] { RunCommand(handler); });
  connect(CloseWindow, &QAction::triggered, this,
          [this] { RunCommand(&TDialogSettings::CloseWindowExecute); });

  SetTabOrder();
  // The picture buttons have no text: a reader names each after the label of its row.
  const std::pair<QLabel*, QWidget*> buddies[] = {
      {LabelFont, BitBtnFont},
      {LabelColorOfWorkSpace, BitBtnColorOfWorkSpace},
      {LabelColorOfSimpleText, BitBtnColorOfSimpleText},
      {LabelColorOfCaptionText, BitBtnColorOfCaptionText},
      {LabelColorOfCommandLine, BitBtnColorOfCommandLine},
      {LabelColorOfDevideLine, BitBtnColorOfDevideLine},
      {LabelDevideLineLeft, EditDevideLineLeft},
  };
  for (const auto& [label, control] : buddies)
    label->setBuddy(control);
}

void TDialogSettings::SetTabOrder() {
  QWidget* const order[] = {BitBtnFont,
                            BitBtnColorOfWorkSpace,
                            BitBtnColorOfSimpleText,
                            BitBtnColorOfCaptionText,
                            BitBtnColorOfCommandLine,
                            BitBtnColorOfDevideLine,
                            EditDevideLineLeft,
                            ButtonAply,
                            ButtonOk,
                            ButtonCancel};
  for (QWidget* widget : order)
    widget->setFocusPolicy(Qt::StrongFocus);
  for (size_t i = 1; i < std::size(order); ++i)
    setTabOrder(order[i - 1], order[i]);
}

// The order here is the index into SavedColors. OptionsGetCurrent and OptionsKickOff both go
// through it, so each colour returns to its own swatch; a sixth swatch needs both array sizes
// raised.
std::array<TShape*, 5> TDialogSettings::Shapes() const {
  return {ShapeColorOfWorkSpace, ShapeColorOfSimpleText, ShapeColorOfCaptionText,
          ShapeColorOfCommandLine, ShapeColorOfDevideLine};
}

std::string TDialogSettings::DevideLineLeftText() const {
  return QStringToAnsi(EditDevideLineLeft->text());
}

void TDialogSettings::ShowModal() {
  ModalUI().ShowModal(this);
}

// After a failed handler control comes back to the caller. The closing in done relies on this:
// even if restoring the options fails, QDialog::done still runs.
void TDialogSettings::RunCommand(void (TDialogSettings::*Handler)()) {
  Application().Run([this, Handler] { (this->*Handler)(); }, this);
}

void TDialogSettings::FormCreate() {
  // Until the settings file says otherwise, the dialog comes up in the middle of the screen.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  PlacementRead(FormMain()->IniFileName, this, Section);
  InitLanguage(FormMain()->LanguageFileName);
  OptionsLoad();
}

void TDialogSettings::FormDestroy() {
  // At exit the dialog is hidden: the error box, if any, stands on its own.
  Application().Run(
      [this] {
        PlacementWrite(FormMain()->IniFileName, this, Section);
        OptionsSave();
      },
      nullptr);
}

void TDialogSettings::InitLanguage(const std::string& Path) {
  const TIniFile language(Path);
  // ReadString works in ANSI, so the UTF-8 default is converted on the way in and the result
  // becomes a QString on the way out.
  const auto text = [&](const char* Key, const char* Utf8Default) {
    return AnsiToQString(language.ReadString(Section, Key, AnsiText(Utf8Default)));
  };
  setWindowTitle(text("Caption", "Настройки"));
  LabelFont->setText(text("Font", "&Шрифт окна радиограммы"));
  LabelColorOfWorkSpace->setText(text("ColorOfWorkspace", "Цвет &рабочей области окна"));
  LabelColorOfSimpleText->setText(text("ColorOfSimpleText", "Цвет о&бычного текста"));
  LabelColorOfCaptionText->setText(text("ColorOfCaptionText", "Цвет &заголовка файла"));
  LabelColorOfCommandLine->setText(text("ColorOfCommandLine", "Цвет &командной строки"));
  LabelColorOfDevideLine->setText(text("ColorOfDevideLine", "Цвет &линии раздела"));
  LabelDevideLineLeft->setText(text("DevideLineLeft", "&Число символов до линии раздела"));
  ButtonAply->setText(AnsiToQString(FormMain()->OtherText("ButtonAply")));
  ButtonOk->setText(AnsiToQString(FormMain()->OtherText("ButtonOk")));
  ButtonCancel->setText(AnsiToQString(FormMain()->OtherText("ButtonCancel")));
  for (QLabel* label : {LabelFont, LabelColorOfWorkSpace, LabelColorOfSimpleText,
                        LabelColorOfCaptionText, LabelColorOfCommandLine, LabelColorOfDevideLine,
                        LabelDevideLineLeft})
    FitLabelFont(label);
  NameFromBuddies(this);
}

void TDialogSettings::OptionsLoad() {
  const TIniFile ini(FormMain()->IniFileName);
  FontDialog.Font.SetName(ini.ReadString(Section, "Font", "Terminal"));
  ShapeColorOfWorkSpace->SetBrushColor(ini.ReadInteger(Section, "ColorOfWorkSpace", clWhite));
  ShapeColorOfSimpleText->SetBrushColor(ini.ReadInteger(Section, "ColorOfSimpleText", clBlack));
  ShapeColorOfCaptionText->SetBrushColor(ini.ReadInteger(Section, "ColorOfCaptionText", clRed));
  ShapeColorOfCommandLine->SetBrushColor(ini.ReadInteger(Section, "ColorOfCommandLine", clBlue));
  ShapeColorOfDevideLine->SetBrushColor(ini.ReadInteger(Section, "ColorOfDevideLine", clGreen));
  // The column stays text between the file and the edit: something that is not a number is
  // accepted here and fails only where it is converted.
  EditDevideLineLeft->setText(AnsiToQString(ini.ReadString(Section, "DevideLineLeft", "50")));
}

// FormDestroy calls this; the OK and Apply handlers do not, so their changes reach the file when
// the dialog is destroyed. The font is stored by name only, without its height, style and charset.
void TDialogSettings::OptionsSave() {
  TIniFile ini(FormMain()->IniFileName);
  ini.WriteString(Section, "Font", FontDialog.Font.Name());
  ini.WriteInteger(Section, "ColorOfWorkSpace", ColorOfWorkSpace());
  ini.WriteInteger(Section, "ColorOfSimpleText", ColorOfSimpleText());
  ini.WriteInteger(Section, "ColorOfCaptionText", ColorOfCaptionText());
  ini.WriteInteger(Section, "ColorOfCommandLine", ColorOfCommandLine());
  ini.WriteInteger(Section, "ColorOfDevideLine", ColorOfDevideLine());
  ini.WriteString(Section, "DevideLineLeft", DevideLineLeftText());
  ini.UpdateFile();
}

// The column goes last because its conversion may fail: by then the font and the five colours are
// already in the snapshot, and SavedDevideLineLeft keeps its former value.
void TDialogSettings::OptionsGetCurrent() {
  SavedFont.Assign(FontDialog.Font);
  const auto shapes = Shapes();
  for (size_t i = 0; i < shapes.size(); ++i)
    SavedColors[i] = shapes[i]->BrushColor();
  SavedDevideLineLeft = StrToInt(DevideLineLeftText());
}

// Restores the controls only; the windows follow when OptionsApply is called next, as in
// ButtonCancelClick. If the column was 50 at showing and 72 was typed since, the edit gets 50
// again.
void TDialogSettings::OptionsKickOff() {
  FontDialog.Font.Assign(SavedFont);
  const auto shapes = Shapes();
  for (size_t i = 0; i < shapes.size(); ++i)
    shapes[i]->SetBrushColor(SavedColors[i]);
  EditDevideLineLeft->setText(QString::number(SavedDevideLineLeft));
}

// The hook may be unset, hence the test. It takes no arguments, so the controls must hold their
// final values before the call.
void TDialogSettings::OptionsApply() {
  if (FormMain()->ApplyOptionsToWindows)
    FormMain()->ApplyOptionsToWindows();
}

// ColorDialog is shared by the five swatches, so it is first loaded with this one's colour;
// otherwise it would open with the colour chosen for another. The result is copied back only when
// confirmed.
void TDialogSettings::ChooseShapeColor(TShape* Shape) {
  ColorDialog.Color = Shape->BrushColor();
  if (ColorDialog.Execute(this))
    Shape->SetBrushColor(ColorDialog.Color);
}

void TDialogSettings::BitBtnFontClick() {
  FontDialog.Execute(this);
  // Confirmed or not, the ordinary text keeps the font's colour.
  ShapeColorOfSimpleText->SetBrushColor(FontDialog.Font.Color());
}

void TDialogSettings::BitBtnColorOfWorkSpaceClick() {
  ChooseShapeColor(ShapeColorOfWorkSpace);
}

void TDialogSettings::BitBtnColorOfSimpleTextClick() {
  ChooseShapeColor(ShapeColorOfSimpleText);
  // The ordinary text's colour is held twice, in the swatch and in the font. Without this line the
  // next BitBtnFontClick would put the font's older colour back on the swatch.
  FontDialog.Font.SetColor(ShapeColorOfSimpleText->BrushColor());
}

void TDialogSettings::BitBtnColorOfCaptionTextClick() {
  ChooseShapeColor(ShapeColorOfCaptionText);
}

void TDialogSettings::BitBtnColorOfCommandLineClick() {
  ChooseShapeColor(ShapeColorOfCommandLine);
}

void TDialogSettings::BitBtnColorOfDevideLineClick() {
  ChooseShapeColor(ShapeColorOfDevideLine);
}

// Takes no new snapshot, so Cancel after Apply still goes back to the options the dialog was shown
// with and applies those again.
void TDialogSettings::ButtonAplyClick() {
  OptionsApply();
}

void TDialogSettings::ButtonOkClick() {
  OptionsApply();
  // Set before done, where FormClose reads it, and after OptionsApply: if applying fails, the
  // command ends there, the dialog stays open and Cancel can still restore the snapshot.
  ClosedByOk = true;
  done(Accepted);
}

// Reached from the button and from FormClose. From the button, done calls FormClose, which runs
// this once more with the same snapshot; in that inner run done returns at once because FClosing
// is set.
void TDialogSettings::ButtonCancelClick() {
  OptionsKickOff();
  OptionsApply();
  done(Rejected);
}

void TDialogSettings::CloseWindowExecute() {
  done(Rejected);
}

void TDialogSettings::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  // A window brought back from the task bar is not shown anew.
  if (!Event->spontaneous())
    RunCommand(&TDialogSettings::FormShow);
}

void TDialogSettings::FormShow() {
  // Reset first: a column that fails to convert must not leave the flag of the last closing by
  // OK, which would keep Esc and the close button from restoring the snapshot.
  ClosedByOk = false;
  OptionsGetCurrent();
}

// ClosedByOk decides here, not the result passed to done: closing with Accepted by a way other
// than ButtonOkClick would still restore the snapshot.
void TDialogSettings::FormClose() {
  if (!ClosedByOk)
    ButtonCancelClick();
}

void TDialogSettings::done(int Result) {
  // Cancel closes from inside the closing steps; that inner request is the same closing.
  if (FClosing)
    return;
  FClosing = true;
  // Clears the flag on every way out, also when something throws. Left set, it would make each
  // later call of done return at once, and the dialog could not be closed again.
  struct TReset {
    bool& Flag;
    ~TReset() { Flag = false; }
  } reset{FClosing};
  RunCommand(&TDialogSettings::FormClose);
  QDialog::done(Result);
}
