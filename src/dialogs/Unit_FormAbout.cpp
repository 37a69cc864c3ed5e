#include "Unit_FormAbout.h"

#include "Application.h"
#include "CodePages.h"
#include "FormMainShared.h"
#include "Placement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormAbout::TFormAbout(QWidget* Parent) : QDialog(Parent) {
  setObjectName("FormAbout");
  setWindowTitle(QString::fromUtf8("О программе"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  move(260, 200);
  resize(420, 260);

  ImageAbout = new QLabel(this);
  ImageAbout->setObjectName("ImageAbout");
  ImageAbout->setPixmap(QPixmap(":/images/about.png"));
  ImageAbout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

  LabelTitle = new QLabel(this);
  LabelTitle->setObjectName("LabelTitle");
  LabelTitle->setText(QString::fromUtf8("<b style='font-size:16pt'>Tumbel 2.0</b><br>"
                                        "Рабочее место для обучения радистов"));

  MemoCredits = new QPlainTextEdit(this);
  MemoCredits->setObjectName("MemoCredits");
  MemoCredits->setReadOnly(true);
  MemoCredits->setPlainText(QString::fromUtf8(
      "Радиограммы в кодировке DOS (866) с цветной разметкой: заголовок, командные строки, "
      "латинские буквы и линия раздела.\n\n"
      "Генератор учебных текстов из пятизнаковых групп с заданными весами символов, "
      "анализатор частот символов выделенного текста, вставка символа по коду.\n\n"
      "Построено на Qt 6."));

  auto* ok = new QPushButton(QString::fromUtf8("OK"), this);
  ok->setObjectName("ButtonOk");
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  auto* text = new QVBoxLayout;
  text->addWidget(LabelTitle);
  text->addWidget(MemoCredits, 1);
  auto* top = new QHBoxLayout;
  top->addWidget(ImageAbout);
  top->addLayout(text, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addLayout(buttons);

  PlacementRead(FormMain()->IniFileName, this, "FormAbout");
}

void TFormAbout::FormDestroy() {
  Application().Run([this] { PlacementWrite(FormMain()->IniFileName, this, "FormAbout"); }, this);
}
