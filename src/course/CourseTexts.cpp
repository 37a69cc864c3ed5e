/*
 * Supplies the course's texts and fills values into their patterns. The built-in table is UTF-8
 * and is converted to ANSI as the maps are built, with the language file's entry taking precedence
 * where there is one. CourseText works on either map and falls back on the built-in texts for a
 * key the map lacks.
 */
#include "CourseTexts.h"

#include "AnsiText.h"
#include "IniFile.h"

#include <utility>
#include <vector>

namespace {

const char* const Section = "Course";

// The number and order of the "%s" marks in a pattern must match the values its callers pass. The
// table is built on the first call and reused.
const std::vector<std::pair<const char*, const char*>>& TextDefaults() {
  static const std::vector<std::pair<const char*, const char*>> texts = {
      {"OrderLatin", "латиница, порядок Коха"},
      {"OrderLatin2", "латиница, порядок веб-курса"},
      {"OrderRussian", "кириллица"},
      {"OrderOwn", "свой порядок"},
      {"OrderRepeats", "Знак «%s» встречается в порядке дважды."},
      {"OrderSameSign", "Знак «%s» передаётся так же, как «%s»."},
      {"OrderNoCode", "Для знака «%s» нет кода Морзе."},
      {"OrderTooShort", "В порядке должно быть не меньше двух знаков."},
      {"LessonHeader", "УРОК %s: %s"},
      {"TestHeader", "ЗАЧЁТ, УРОК %s: %s"},
      {"IntroductionHeader", "НОВЫЙ ЗНАК: %s"},
      {"NoWords", "Из знаков урока %s не складывается ни одно слово."},
      {"NoCallsigns", "Для позывных в уроке %s нужны хотя бы одна буква и одна цифра."},
      {"HowFarNoAttempts", "Попыток ещё не было; для перехода нужно %s %% знаков без ошибок."},
      {"HowFarAttempts", "Последние попытки: %s; для перехода нужно %s %%."},
      {"HowFarPassed", "Урок сдан: можно переходить к следующему."},
      {"HowFarShort", "До перехода не хватает %s %%."},
      {"HowFarWeakest", "Слабые знаки: %s."},
      {"TestRuleErrors", "Зачёт по числу ошибок: %s ош., допускается не больше %s."},
      {"TestRuleSolid",
       "Зачёт по слитному приёму: %s знаков подряд без ошибок, нужно не меньше %s."},
      {"TestPassed", "Зачёт сдан."},
      {"TestFailed", "Зачёт не сдан."},
      {"SpeedCpm", "%s зн/мин"},
      {"SpeedWpm", "%s сл/мин"},
  };
  return texts;
}

} // namespace

TCourseTexts DefaultCourseTexts() {
  TCourseTexts texts;
  for (const auto& [key, utf8] : TextDefaults())
    texts[key] = AnsiText(utf8);
  return texts;
}

TCourseTexts ReadCourseTexts(const std::string& FileName) {
  const TIniFile language(FileName);
  TCourseTexts texts;
  for (const auto& [key, utf8] : TextDefaults())
    texts[key] = language.ReadString(Section, key, AnsiText(utf8));
  return texts;
}

std::string CourseText(const TCourseTexts& Texts, const std::string& Key,
                       std::initializer_list<std::string> Values) {
  const auto found = Texts.find(Key);
  // The pattern is a copy because the fallback map is a temporary. A key unknown there too is
  // inserted as an empty string, so the result is empty.
  const std::string pattern = found != Texts.end() ? found->second : DefaultCourseTexts()[Key];
  std::string text;
  auto value = Values.begin();
  // "%s %%" with the value "90" gives "90 %". Inserted values are not scanned for marks, and a
  // "%s" left over when the values run out stays in the text.
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == '%') {
      text += '%';
      ++i;
    } else if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's' &&
               value != Values.end()) {
      text += *value++;
      ++i;
    } else
      text += pattern[i];
  }
  return text;
}
