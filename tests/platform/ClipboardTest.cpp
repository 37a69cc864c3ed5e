#include "Clipboard.h"
#include "CodePages.h"
#include "Errors.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

TEST(MemoryClipboardTest, HoldsTextOrSomethingElse) {
  TMemoryClipboard clipboard;
  EXPECT_FALSE(clipboard.HasText());
  EXPECT_EQ(clipboard.GetAsText(), "");
  clipboard.SetAsText("");
  EXPECT_TRUE(clipboard.HasText());
  clipboard.SetAsText("\x8F\xE0\xA8");
  EXPECT_EQ(clipboard.GetAsText(), "\x8F\xE0\xA8");
  EXPECT_EQ(clipboard.WriteCount, 2);
  clipboard.SetNonText();
  EXPECT_FALSE(clipboard.HasText());
  EXPECT_EQ(clipboard.GetAsText(), "");
  clipboard.FailOpen = true;
  EXPECT_THROW(clipboard.GetAsText(), EClipboardException);
  EXPECT_THROW(clipboard.SetAsText("x"), EClipboardException);
  EXPECT_EQ(clipboard.WriteCount, 2);
}

TEST(MemoryClipboardTest, ReplacesTheSystemClipboardUntilRestored) {
  TMemoryClipboard memory;
  SetClipboard(&memory);
  Clipboard().SetAsText("abc");
  SetClipboard(nullptr);
  EXPECT_EQ(memory.GetAsText(), "abc");
  EXPECT_NE(&Clipboard(), &memory);
}

TEST(SystemClipboardTest, CyrillicTextCrossesAsAnsi) {
  QClipboard* system = QGuiApplication::clipboard();
  Clipboard().SetAsText("\xCF\xF0\xE8\xE2\xE5\xF2 \xB9\x35");
  EXPECT_EQ(system->text(), QString::fromUtf8("Привет №5"));
  EXPECT_TRUE(Clipboard().HasText());

  system->setText(QString::fromUtf8("Ёлка ёж"));
  EXPECT_EQ(Clipboard().GetAsText(), "\xA8\xEB\xEA\xE0 \xB8\xE6");
}

// While the program is active its text is OEM: other programs are offered it as the switch to
// ANSI will make it, and the program gets its own bytes back, even those ANSI has no place for.
TEST(SystemClipboardTest, OemTextIsOfferedAsTheSwitchWillMakeIt) {
  QClipboard* system = QGuiApplication::clipboard();
  Clipboard().SetHoldsOem(true);
  const std::string oem = "\x81\x84\x8F\x82\x84 \xF0\xF1 \xC4"; // БДПВД Ёё and a box line
  Clipboard().SetAsText(oem);
  const QString offered = system->text();
  EXPECT_EQ(offered, AnsiToQString(OemToAnsi(oem)));
  EXPECT_TRUE(offered.startsWith(QString::fromUtf8("БДПВД Ёё "))) << offered.toStdString();
  EXPECT_EQ(Clipboard().GetAsText(), oem);

  system->setText(QString::fromUtf8("Ёж"));
  EXPECT_EQ(Clipboard().GetAsText(), "\xA8\xE6") << "another program's text comes as ANSI";
  Clipboard().SetHoldsOem(false);
}

TEST(SystemClipboardTest, TextReplacesEveryOtherFormat) {
  QClipboard* system = QGuiApplication::clipboard();
  auto* data = new QMimeData;
  data->setText(QStringLiteral("text"));
  data->setHtml(QStringLiteral("<b>text</b>"));
  system->setMimeData(data);
  Clipboard().SetAsText("plain");
  EXPECT_FALSE(system->mimeData()->hasHtml());
  EXPECT_EQ(system->text(), QStringLiteral("plain"));
}

// Whether the clipboard holds text follows its change notices, also when another program (here
// Qt directly) changes it.
TEST(SystemClipboardTest, HasTextFollowsTheClipboard) {
  QClipboard* system = QGuiApplication::clipboard();
  Clipboard().SetAsText("x");
  QImage image(4, 4, QImage::Format_RGB32);
  image.fill(Qt::red);
  system->setImage(image);
  EXPECT_FALSE(Clipboard().HasText());
  system->setText(QString());
  EXPECT_TRUE(Clipboard().HasText());
  system->clear();
  EXPECT_FALSE(Clipboard().HasText());
  EXPECT_EQ(Clipboard().GetAsText(), "");
}

} // namespace
