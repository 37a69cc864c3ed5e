/*
 * Shows a window with a picture, a title and a read-only text of credits. The constructor creates
 * the controls without texts, arranges them in nested layouts, restores the stored placement and
 * then calls InitLanguage, which can be run again with another file to replace the texts.
 * FormDestroy writes the placement back under the section name it was read from.
 */
#include "Unit_FormAbout.h"

#include "AccessibleNames.h"
#include "AnsiText.h"
#include "Application.h"
#include "CodePages.h"
#include "FormMainShared.h"
#include "IniFile.h"
#include "ModalUI.h"
#include "Placement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const char* const Section = "FormAbout";
}

TFormAbout::TFormAbout(QWidget* Parent) : QDialog(Parent) {
  setObjectName("FormAbout");
  SetDialogBorder(this);
  move(260, 200);
  resize(460, 300);

  ImageAbout = new QLabel(this);
  ImageAbout->setObjectName("ImageAbout");
  ImageAbout->setPixmap(QPixmap(":/images/about.png"));
  ImageAbout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

  LabelTitle = new QLabel(this);
  LabelTitle->setObjectName("LabelTitle");
  LabelTitle->setWordWrap(true);

  MemoCredits = new QPlainTextEdit(this);
  MemoCredits->setObjectName("MemoCredits");
  // Must come before the flags below: setReadOnly sets the interaction flags itself and would drop
  // selection by keyboard.
  MemoCredits->setReadOnly(true);
  // A caret the arrows move shows where the focus is and reads the text line by line.
  MemoCredits->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

  ButtonOk = new QPushButton(this);
  ButtonOk->setObjectName("ButtonOk");
  ButtonOk->setDefault(true);
  connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);

  auto* text = new QVBoxLayout;
  text->addWidget(LabelTitle);
  text->addWidget(MemoCredits, 1);
  auto* top = new QHBoxLayout;
  top->addWidget(ImageAbout);
  top->addLayout(text, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ButtonOk);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addLayout(buttons);

  // Read after the default move and resize, so that stored values win over them.
  PlacementRead(FormMain()->IniFileName, this, Section);
  InitLanguage(FormMain()->LanguageFileName);
}

// The credits are three paragraphs, one key each, since a value of the file is one line.
void TFormAbout::InitLanguage(const std::string& FileName) {
  const TIniFile language(FileName);
  const auto text = [&](const char* Key, const char* Utf8Default) {
    return AnsiToQString(language.ReadString(Section, Key, AnsiText(Utf8Default)));
  };
  setWindowTitle(text("Caption", "О программе"));
  // The tags make the label show rich text, so the translated part is escaped: a text with < or &
  // appears as written instead of being read as markup.
  LabelTitle->setText(QStringLiteral("<b style='font-size:16pt'>Tumbel 2.0</b><br>") +
                      text("LabelTitle", "Рабочее место для обучения радистов").toHtmlEscaped());
  MemoCredits->setPlainText(
      text("Credits1", "Радиограммы в кодировке DOS (866) с цветной разметкой: заголовок, "
                       "командные строки, латинские буквы и линия раздела.") +
      "\n\n" +
      text("Credits2", "Генератор учебных текстов из пятизнаковых групп с заданными весами "
                       "символов, анализатор частот символов выделенного текста, вставка "
                       "символа по коду.") +
      "\n\n" + text("Credits3", "Построено на Qt 6."));
  ButtonOk->setText(text("ButtonOk", "&OK"));
  // The memo has no label as its buddy, so it is named directly with the title's text. The default
  // repeats the one given for LabelTitle above; change both together.
  NameControl(MemoCredits, text("LabelTitle", "Рабочее место для обучения радистов"));
}

void TFormAbout::FormDestroy() {
  Application().Run([this] { PlacementWrite(FormMain()->IniFileName, this, Section); }, this);
}
