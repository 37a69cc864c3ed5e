/*
 * Cuts text into words byte by byte and joins the words of a folder's *.txt files into one list.
 * Bytes are not converted, repeated words stay, and a file that cannot be opened is skipped
 * without a message.
 */
#include "WordLists.h"

#include "CodePages.h"

#include <QDir>
#include <QFile>

std::vector<std::string> WordsOfList(const std::string& Content) {
  std::vector<std::string> words;
  bool lineStart = true, note = false;
  std::string word;
  // The added line break flushes a last word that has none after it; in "ab\r\ncd" the empty word
  // between the two breaks is dropped.
  for (const char ch : Content + "\n") {
    const bool lineBreak = ch == '\r' || ch == '\n';
    if (lineStart && ch == ';')
      note = true;
    if (lineBreak || ch == ' ' || ch == '\t') {
      if (!word.empty() && !note)
        words.push_back(word);
      word.clear();
    } else
      word += ch;
    if (lineBreak)
      note = false;
    lineStart = lineBreak;
  }
  return words;
}

std::vector<std::string> ReadWordLists(const std::string& Folder) {
  const QDir folder(AnsiToQString(Folder));
  std::vector<std::string> words;
  for (const QString& name : folder.entryList({"*.txt"}, QDir::Files, QDir::Name)) {
    QFile file(folder.filePath(name));
    if (!file.open(QIODevice::ReadOnly))
      continue;
    const QByteArray bytes = file.readAll();
    const std::vector<std::string> list =
        WordsOfList(std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
    words.insert(words.end(), list.begin(), list.end());
  }
  return words;
}
