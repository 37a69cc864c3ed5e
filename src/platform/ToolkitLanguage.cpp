/*
 * Sets the default QLocale and swaps in the matching Qt translation, holding the translator
 * between calls because installing it does not pass ownership to Qt.
 */
#include "ToolkitLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace {

std::unique_ptr<QTranslator> ToolkitTexts;

} // namespace

bool SetToolkitLanguage(const QString& LocaleName) {
  const QLocale locale(LocaleName);
  QLocale::setDefault(locale);
  // The old translator is uninstalled before the assignment below destroys it.
  if (ToolkitTexts)
    QCoreApplication::removeTranslator(ToolkitTexts.get());
  ToolkitTexts = std::make_unique<QTranslator>();
  if (!ToolkitTexts->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    ToolkitTexts.reset();
    return false;
  }
  return QCoreApplication::installTranslator(ToolkitTexts.get());
}
