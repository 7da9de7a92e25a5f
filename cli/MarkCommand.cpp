/*
 * Sets or clears the marks of an address table and prints how many are marked afterwards. The
 * shape of the arguments is checked before the directory is locked, but a criterion can only be
 * parsed against the opened table, so a bad one shows up later, though still before the first mark
 * is written. Writing is followed by a sync, the count and the close. Success needs all three:
 * marks written, table synced and no engine message.
 */
#include "cli/AddressDirectory.h"
#include "cli/CliOutput.h"
#include "cli/ExchangeCommands.h"

#include "exchange/core/MarkingQuery.h"
#include "platform/Charset.h"
#include "platform/SystemError.h"

namespace orvita::cli {

namespace {
const char* const Usage = "Aufruf: orvita-cli mark VERZ KRITERIUM... | orvita-cli mark VERZ --clear";
} // namespace

// mark DIR CRITERION... marks the addresses meeting all criteria (marks set
// before stay, as after a query in the program); mark DIR --clear removes
// every mark. Either way the number marked afterwards is printed.
int RunMark(const Arguments& args, std::ostream& out, std::ostream& err) {
    // "--clear" counts only as the second of exactly two arguments. In "mark DIR --clear PLZ"
    // clear stays false, and the loop below refuses the mixture.
    const bool clear = args.size() == 2 && args[1] == "--clear";
    for (std::size_t i = 1; !clear && i < args.size(); ++i)
        if (args[i] == "--clear") {
            err << Say("--clear steht allein, ohne Kriterien.") << '\n' << Say(Usage) << '\n';
            return ExitUsage;
        }
    if (args.size() < 2 || (!clear && args[1].rfind("--", 0) == 0)) {
        err << Say(Usage) << '\n';
        return ExitUsage;
    }
    EngineMessagePrinter messages(err);
    // Declared before the table, so on every return the table is destroyed first and the lock goes
    // after it.
    DataDirectoryLock lock;
    auto table = OpenAddressDirectory(args[0], lock, out, err);
    if (!table)
        return ExitFailed;

    bool written = true;
    if (clear) {
        written = ClearAllMarks(*table);
    } else {
        std::vector<QueryCriterion> criteria;
        for (std::size_t i = 1; i < args.size(); ++i) {
            QueryCriterion criterion;
            std::string text, problem;
            // Typed in UTF-8; the table holds Windows-1252.
            if (!Utf8ToWin1252(args[i], text))
                problem = "Kriterium \"" + args[i] + "\": kein Text, den Windows-1252 fassen kann";
            if (problem.empty())
                ParseCriterion(*table, text, criterion, problem);
            if (!problem.empty()) {
                err << ForTerminal(MixedTextToUtf8(problem)) << '\n' << Say(Usage) << '\n';
                return ExitUsage;
            }
            // All criteria are gathered before the query runs: a bad third one leaves the table as
            // it was.
            criteria.push_back(criterion);
        }
        written = RunMarkingQuery(*table, criteria);
    }
    if (!written)
        err << About(table->FileName(), "Fehler beim Schreiben der Tabelle; nicht alle Markierungen sind ge\xE4ndert")
            << '\n';
    if (written && !table->Sync()) {
        written = false;
        err << About(table->FileName(), "die Markierungen lassen sich nicht auf den Datentr\xE4ger schreiben (" +
                                            SystemErrorText(table->LastWriteStatus()) + ")")
            << '\n';
    }
    // Counted after a failed write too, and before Close, because the count reads the open table.
    const std::int32_t marked = CountMarked(*table);
    table->Close();
    out << Say(std::to_string(marked) + (marked == 1 ? " Adresse" : " Adressen") + " markiert") << '\n';
    return written && messages.Count() == 0 ? ExitOk : ExitFailed;
}

} // namespace orvita::cli
