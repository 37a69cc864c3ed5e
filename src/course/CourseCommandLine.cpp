/*
 * Produces one lesson of the Morse course without a window: a radiogram as a text file and, on
 * request, its keying as a WAV file. Values from the settings file come first, the arguments are
 * laid over them, and the resulting order, speeds and sign shares feed the text generator. The
 * refusals decided here all come before the first write. The same generated lines then go to the
 * text file and to the WAV export, whose status becomes the result.
 */
#include "CourseCommandLine.h"

#include "CodePages.h"
#include "CourseSettings.h"
#include "Errors.h"
#include "FileWrite.h"
#include "IniFile.h"
#include "LessonText.h"
#include "MorseCommandLine.h"
#include "WordLists.h"

#include <climits>
#include <ostream>

namespace {

const char* const Usage =
    "Usage: Tumbel2 --lesson N [--order latin|latin2|ru|SIGNS] [--minutes M] [--seed S]\n"
    "               --text OUT.txt [--export-wav OUT.wav] [options]\n"
    "Writes lesson N of the course as a radiogram (a text file in code page 866) and, with\n"
    "--export-wav, its keying as a WAV file. The defaults are the course's and the transmission\n"
    "settings of the settings file.\n"
    "\n"
    "  --order ORDER   latin (Koch), latin2, ru, or the signs of an order of your own\n"
    "  --minutes M     the length of the text at the lesson's speeds (1-10)\n"
    "  --seed S        the same seed gives the same text and the same sound\n"
    "  the transmission options of Tumbel2 --help (--speed, --overall-speed, --noise, ...)\n"
    "\n"
    "Exit status: 0 when the files are complete, 2 for a bad option or an order refused, 1 when\n"
    "a file cannot be written.\n";

// Empty strings and zeros mean that the option was not given, so the caller can tell when to keep
// the value of the settings file.
struct TLessonRequest {
  bool Help = false;
  QString Order = "";
  int Lesson = 0;
  int Minutes = 0; // 0: the settings file's
  bool Seeded = false;
  uint32_t Seed = 0;
  QString Text, Wav;
  TMorseOptions Options;
};

// Both limits are allowed values. The parse is tested first, so a text that is no number never
// reaches the range test; both failures end in the same message.
int WholeNumber(const QString& Option, const QString& Value, int Min, int Max) {
  int number = 0;
  if (!TryStrToInt(Value.trimmed().toStdString(), number) || number < Min || number > Max)
    throw EBadMorseOption(Option.toStdString() + " wants " + std::to_string(Min) + ".." +
                          std::to_string(Max) + ", not '" + Value.toStdString() + "'");
  return number;
}

// Starts from Defaults and overwrites field by field, so an option given twice takes its last
// value. Faults are thrown as EBadMorseOption for the caller to turn into an exit status.
TLessonRequest ParseArguments(const QStringList& Arguments, const TMorseOptions& Defaults) {
  TLessonRequest request;
  request.Options = Defaults;
  for (qsizetype i = 0; i < Arguments.size(); ++i) {
    const QString& argument = Arguments[i];
    // Takes the argument after the option and moves i onto it, so that the loop's own ++i then
    // steps past it: with --lesson 5 at 0 and 1, the next round starts at 2. The reference
    // argument was bound before the move and still names the option in messages.
    const auto value = [&]() {
      if (i + 1 >= Arguments.size())
        throw EBadMorseOption(argument.toStdString() + " wants a value");
      return Arguments[++i];
    };
    // Returns before the test for --text, so help can be had without an output file. What follows
    // --help is not looked at, but a fault in front of it is still thrown.
    if (argument == "--help") {
      request.Help = true;
      return request;
    }
    if (argument == "--lesson")
      request.Lesson = WholeNumber(argument, value(), 1, INT_MAX);
    else if (argument == "--order")
      request.Order = value();
    else if (argument == "--minutes")
      request.Minutes = WholeNumber(argument, value(), MinLessonMinutes, MaxLessonMinutes);
    else if (argument == "--text")
      request.Text = value();
    else if (argument == "--export-wav")
      request.Wav = value();
    else if (argument.startsWith("--")) {
      // Comes after the course's own options, which the shared transmission parser would otherwise
      // be handed. It gets the lambda itself and so can fetch a value when an option has one.
      ApplyMorseOption(argument, value, request.Options);
      // The seed also stays in Options for the keying. The flag is needed because 0 is a seed like
      // another and could not mark a missing one.
      if (argument == "--seed") {
        request.Seeded = true;
        request.Seed = static_cast<uint32_t>(request.Options.Seed);
      }
    } else
      throw EBadMorseOption("unexpected argument '" + argument.toStdString() + "'");
  }
  if (request.Text.isEmpty())
    throw EBadMorseOption("--lesson wants --text and the radiogram file to write");
  return request;
}

// A built-in order by its name, or the signs of the trainee's own.
TOrderCheck OrderOf(const QString& Name, TCourseSettings& Settings) {
  if (Name == "latin")
    Settings.Order = TCourseOrderKind::Latin;
  else if (Name == "latin2")
    Settings.Order = TCourseOrderKind::Latin2;
  else if (Name == "ru")
    Settings.Order = TCourseOrderKind::Russian;
  else if (!Name.isEmpty()) {
    // Anything but the three exact names is read as signs, so "Latin" with a capital is an order
    // of five signs. An empty name skips this branch and leaves the order of the settings file in
    // force.
    Settings.Order = TCourseOrderKind::Own;
    Settings.OwnOrder.clear();
    for (const QChar ch : Name)
      Settings.OwnOrder += static_cast<char>(UnicodeToOemChar(ch.unicode()));
  }
  return CourseOrder(Settings);
}

// Each line, the last one included, ends in CR LF; the bytes of the lines themselves are passed on
// unchanged.
QByteArray RadiogramBytes(const std::vector<std::string>& Lines) {
  QByteArray bytes;
  for (const std::string& line : Lines)
    bytes += QByteArray::fromStdString(line) + "\r\n";
  return bytes;
}

} // namespace

bool IsCourseCommandLine(const QStringList& Arguments) {
  return Arguments.contains("--lesson");
}

int RunCourseCommandLine(const QStringList& Arguments, const std::string& IniFileName,
                         const std::string& ProgramFolder, std::ostream& Out, std::ostream& Err,
                         bool ErrIsTerminal) {
  const TIniFile ini(IniFileName);
  TCourseSettings settings;
  CourseSettingsRead(ini, "Course", settings);
  TMorseOptions transmission;
  MorseOptionsRead(ini, "Morse", transmission);
  const TCourseTexts texts =
      ReadCourseTexts(ProgramFolder + ini.ReadString("Paths", "Language", "Rus.lng"));
  const auto bad = [&Err](const std::string& Message) {
    Err << "Tumbel2: " << Message << "\n"
        << "Try 'Tumbel2 --lesson 1 --help'.\n";
    return 2;
  };
  TLessonRequest request;
  try {
    // The lesson's speeds replace those of the transmission settings before the arguments are
    // applied, so a speed option on the command line still wins over both.
    request = ParseArguments(Arguments, WithSpeeds(transmission, LessonTiming(settings)));
  } catch (const EBadMorseOption& error) {
    return bad(error.what());
  }
  if (request.Help) {
    Out << Usage;
    return 0;
  }
  // A character the radiogram's code page lacks would turn into "?", which has a sign.
  for (const QChar ch : request.Order)
    if (OemCharToUnicode(UnicodeToOemChar(ch.unicode())) != ch)
      return bad("--order: " + AnsiToQString(CourseText(texts, "OrderNoCode", {"%s"}))
                                   .replace("%s", ch)
                                   .toLocal8Bit()
                                   .toStdString());
  const TOrderCheck order = OrderOf(request.Order, settings);
  if (!order.Valid())
    return bad("--order: " +
               AnsiToQString(OrderFaultMessage(order, texts)).toLocal8Bit().toStdString());
  // The upper limit can be tested only now, because it depends on the order: 40 signs make 39
  // lessons. The parser let through numbers up to INT_MAX.
  if (request.Lesson > LessonCount(order.Signs))
    return bad("--lesson wants 1.." + std::to_string(LessonCount(order.Signs)) +
               " for this order, not " + std::to_string(request.Lesson));
  if (!request.Wav.isEmpty() && SameFile(request.Wav, request.Text))
    return bad("the WAV file would replace the radiogram " + request.Text.toStdString());

  settings.Lesson = request.Lesson;
  if (request.Minutes > 0)
    settings.Minutes = request.Minutes;
  const TMorseOptions& o = request.Options;
  // The speeds go back into the course settings, so that the text is made for the same speeds at
  // which the export keys it.
  settings.CharSpeed = o.CharSpeed;
  settings.OverallSpeed = o.OverallSpeed;
  settings.Farnsworth = o.Farnsworth;
  // The word lists are read from disk only for a lesson of words; other kinds get an empty list.
  const std::vector<std::string> words = settings.Kind == TLessonTextKind::Words
                                             ? ReadWordLists(ProgramFolder + CourseDataFolder)
                                             : std::vector<std::string>{};
  // Uses the plain shares, with the newest sign doubled, since no trainee's samples are at hand
  // here. Without --seed the time of day varies the text from run to run.
  const TLessonText text =
      MakeLessonText(settings, order.Signs, LessonShares(order.Signs, settings.Lesson), words,
                     request.Seeded ? request.Seed : TimeOfDaySeed(), texts);
  if (!text.Valid())
    return bad(AnsiToQString(text.Message).toLocal8Bit().toStdString());

  // The radiogram is written first, and a failure ends the run before the export starts. A failure
  // of the later export does not take the radiogram back.
  if (!ReplaceFileContent(request.Text, RadiogramBytes(text.Lines))) {
    Err << "Tumbel2: cannot write the radiogram " << request.Text.toStdString() << "\n";
    return 1;
  }
  if (request.Wav.isEmpty())
    return 0;
  return ExportMorseWav(std::make_shared<TRadiogramLines>(text.Lines), o, request.Wav, Err,
                        ErrIsTerminal);
}
