// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Address labels on A4 sheets and what they keep in the settings file.
//
// A sheet holds columns x rows labels of one size. The first label's
// top-left corner lies at the left and top margins, each next one across
// pitchX further and each next one down pitchY further (a label's size plus
// the gap). Labels are used row by row, left to right, from the first free
// one on; a full sheet is followed by a fresh one.
//
// The program knows the common sheets (LabelSheets); each one's figures are
// a setting of its own in "ETIKETTEN", keyed by the sheet's name, in mm:
//
//   3x8=3;8;70;36;0;4,5;70;36     columns;rows;width;height;left;top;pitchX;pitchY
//
// and "BOGEN" names the sheet chosen last. Each label holds a recipient
// block (printing/EnvelopeLayout.h) in the font of "ETIKETTENSCHRIFT",
// vertically centred, 5 mm in from the label's left edge; a block too big
// for its label is printed smaller until it fits, never cut. No widgets
// here: orvita-cli prints labels with this too.

#include "printing/PrintJob.h"
#include "util/SettingsFile.h"

#include <optional>
#include <string>
#include <vector>

namespace orvita {

inline constexpr const char* LabelSection = "ETIKETTEN";
inline constexpr const char* LabelFontSection = "ETIKETTENSCHRIFT";
inline constexpr const char* LabelDocumentTitle = "Adressetiketten";

inline constexpr double SheetWidthMm = 210;
inline constexpr double SheetHeightMm = 297;

struct LabelSheet {
    std::string name;        // the key in the settings and orvita-cli's --sheet
    std::string description; // as the dialog lists it (Windows-1252)
    int columns = 0;
    int rows = 0;
    double width = 0, height = 0; // of one label
    double left = 0, top = 0;     // margins to the first label
    double pitchX = 0, pitchY = 0;

    int labelsPerSheet() const { return columns * rows; }
    friend bool operator==(const LabelSheet&, const LabelSheet&) = default;
};

// The sheets as the program ships them.
const std::vector<LabelSheet>& DefaultLabelSheets();
// The same sheets with the figures the settings hold for them; a stored
// line that does not read as eight numbers keeps the shipped figures.
std::vector<LabelSheet> ReadLabelSheets();
void WriteLabelSheet(const LabelSheet& sheet);

// The sheet of that name (letters in either case), nullptr when none.
const LabelSheet* FindLabelSheet(const std::vector<LabelSheet>& sheets, const std::string& name);
// The sheet chosen last; the first sheet when none was or the name is gone.
std::string ReadChosenLabelSheet();
void WriteChosenLabelSheet(const std::string& name);

// The eight figures as stored: "3;8;70;36;0;4,5;70;36"; parsing accepts a
// decimal point or comma and gives false on anything else.
std::string LabelSheetFigures(const LabelSheet& sheet);
bool ParseLabelSheetFigures(const std::string& text, LabelSheet& sheet);
// One figure: a number with a decimal point or comma, blanks around it.
bool ParseMillimetres(const std::string& text, double& value);

// Why the sheet cannot be printed: "" when its labels lie on A4 and do not
// overlap, else a German message naming the figure at fault.
std::string LabelSheetProblem(const LabelSheet& sheet);

// The top-left corner in mm of label `index` (0-based, across the sheet).
struct LabelPlace {
    double x = 0, y = 0;
};
LabelPlace LabelPosition(const LabelSheet& sheet, int index);

// How many sheets that many labels take from label firstLabel (1-based) on.
int LabelSheetCount(const LabelSheet& sheet, int firstLabel, std::size_t labels);

// One document on A4, one page per sheet, the blocks (Windows-1252, CR LF
// line breaks) from label firstLabel of the first sheet on. The printout
// stops at the next sheet once the job is stopped.
void PrintAddressLabels(PrintJob& job, const LabelSheet& sheet, int firstLabel, const std::vector<std::string>& blocks,
                        LOGFONT font);

} // namespace orvita
