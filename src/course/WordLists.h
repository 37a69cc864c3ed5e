#pragma once
// The word lists of the word lessons: text files (code page 866) in the folder "course" of the
// program folder, every *.txt file there, replaceable by the user. Words stand a blank or a line
// apart; a line that begins with ";" is a note.
#include <string>
#include <vector>

// The folder's name inside the program folder.
constexpr const char* CourseDataFolder = "course";

// The words of one list's content, in their order.
std::vector<std::string> WordsOfList(const std::string& Content);
// The words of every list in Folder (an ANSI path), the files in the order of their names; none
// when the folder is missing.
std::vector<std::string> ReadWordLists(const std::string& Folder);
