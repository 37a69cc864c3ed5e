#pragma once
// The course's interface texts: section Course of the language file, with built-in Russian
// defaults. Texts are ANSI bytes; "%s" stands for each value in turn.
#include <initializer_list>
#include <map>
#include <string>

using TCourseTexts = std::map<std::string, std::string>;

// The built-in texts, every key the course uses.
TCourseTexts DefaultCourseTexts();
// The texts of the language file FileName, the built-in one for each key it lacks.
TCourseTexts ReadCourseTexts(const std::string& FileName);

// The text of Key with each "%s" replaced by the next value; "%%" stands for "%".
std::string CourseText(const TCourseTexts& Texts, const std::string& Key,
                       std::initializer_list<std::string> Values = {});
