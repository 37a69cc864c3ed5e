#pragma once
// What can go wrong with the course's database, in terms the user is told, and the texts that
// tell it (section Store of the language file).
#include <map>
#include <stdexcept>
#include <string>

enum class TStoreProblemKind {
  CannotOpen,   // the database cannot be opened or started
  NotStored,    // a write did not reach the database; nothing of it was kept
  NotRead,      // the records cannot be read
  PutAside,     // a damaged file was renamed and a new database started (a notice)
  TooNew,       // written by a newer program; left as it is
  NameEmpty,    // a trainee without a name
  NameTaken,    // a trainee of that name exists
  NoSuchTrainee // the trainee is not (or no longer) in the database
};

enum class TStoreReason { None, ReadOnly, DiskFull, Busy, Corrupt, Other };

struct TStoreProblem {
  TStoreProblemKind Kind = TStoreProblemKind::CannotOpen;
  TStoreReason Reason = TStoreReason::None;
  std::string File;   // the database file (ANSI)
  std::string Aside;  // where a damaged file went
  std::string Name;   // the trainee's name
  std::string Detail; // the database's own words, for a reason of no other kind
  int Version = 0;    // of the file
  int KnownVersion = 0;
};

// The interface texts of the database's messages: the built-in Russian ones, or those of a
// language file.
class TStoreTexts {
public:
  TStoreTexts();
  void Read(const std::string& LanguageFile);
  std::string Text(const std::string& Key) const;
  // The message for the user, every placeholder filled in.
  std::string Message(const TStoreProblem& Problem) const;

private:
  std::map<std::string, std::string> FTexts;
};

// Raised by the store; what() is the message in the built-in texts.
class EStoreError : public std::runtime_error {
public:
  explicit EStoreError(const TStoreProblem& Problem);
  const TStoreProblem& Problem() const { return FProblem; }

private:
  TStoreProblem FProblem;
};
