/*
 * Checks that SetToolkitLanguage switches both Qt's own translated texts and the dates written by
 * the default QLocale, to Russian and then to English.
 */
#include "ToolkitLanguage.h"

#include <QCoreApplication>
#include <QDate>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

QString FileListColumn() {
  return QCoreApplication::translate("QFileSystemModel", "Date Modified");
}

QString Date() {
  return QLocale().toString(QDate(2026, 3, 15), QStringLiteral("d MMMM"));
}

// The toolkit's own texts and dates follow the language chosen, and change with it.
TEST(ToolkitLanguageTest, TextsAndDatesFollowTheLanguageChosen) {
  const QString before = QLocale().name();
  EXPECT_TRUE(SetToolkitLanguage(QStringLiteral("ru"))) << "the toolkit's Russian is installed";
  EXPECT_EQ(FileListColumn(), QString::fromUtf8("Дата изменения"));
  EXPECT_EQ(Date(), QString::fromUtf8("15 марта"));

  SetToolkitLanguage(QStringLiteral("en"));
  EXPECT_EQ(FileListColumn(), QStringLiteral("Date Modified")) << "the Russian texts are gone";
  EXPECT_EQ(Date(), QStringLiteral("15 March"));
  // The default locale is shared by the whole process, so the language found at the start is put
  // back for later tests.
  SetToolkitLanguage(before);
}

} // namespace
