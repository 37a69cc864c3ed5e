#pragma once
// A radiogram on paper: its text in the editor's font and colours, a line too wide for the page
// broken only between groups, and a footer on every page with the file name, the date and the
// page number.
#include <functional>
#include <string>
#include <vector>

class QPrinter;
class TFormChild;

// One printed line: the piece of text line Row (counted from 0) that starts at column FirstCol
// (counted from 1); OEM bytes.
struct TPrintedLine {
  int Row;
  int FirstCol;
  std::string Text;
};

// Breaks a text line into printed lines for which Fits holds. A line is broken after a blank,
// or else where a group begins after the characters that separate it from the one before (so
// "=|ABCDE|_|FGHIJ" may break before F); only a group wider than the page is broken inside.
std::vector<TPrintedLine> BreakLine(int Row, const std::string& Line,
                                    const std::function<bool(const std::string&)>& Fits);

// The page-number text: the language text with its first "%d" the page and its second the page
// count ("стр. %d из %d" gives "стр. 2 из 5"). Nothing else of the text is interpreted.
std::string PageNumberText(const std::string& Format, int Page, int Pages);

struct TPrintFooter {
  std::string Title;      // ANSI: the radiogram's file name, or its caption when it has none
  std::string Date;       // ANSI
  std::string PageFormat; // ANSI, see PageNumberText
};

// Prints the radiogram of the document window on the printer (a PDF file or a real printer) and
// returns the number of pages. A printer or file that cannot be opened raises "Cannot create
// file %s" with the file's or the printer's name.
int PrintRadiogram(QPrinter& Printer, TFormChild& Child, const TPrintFooter& Footer);
