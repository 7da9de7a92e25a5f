/*
 * Builds the note stored with an imported event and later splits it back into the texts for an
 * export. EventNote puts free text first and closing lines after it, and those lines get their
 * share of the byte limit before the free text does. EventTextsOf takes the closing lines off from
 * the end in reverse order, so order and wording must stay the same in both functions.
 */
#include "appointments/core/ICalendarNote.h"

#include "platform/Charset.h"
#include "util/KeptOriginals.h"

namespace orvita {
namespace {

constexpr std::string_view PlacePrefix = "Ort: ";

// Drops a CR only where an LF follows; a lone CR stays.
std::string withLf(std::string text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            out += text[i];
    return out;
}

} // namespace

// EventTextsOf compares this line whole, so notes already stored stop matching if the wording or
// date format changes.
std::string AllDayLine(DayNumber first, DayNumber last) {
    return "Ganzt\xE4gig: " + FormatDate(first) + " bis " + FormatDate(last);
}

std::string EventNote(const EventNoteParts& parts, std::size_t limit, bool& shortened) {
    shortened = false;
    std::string head = parts.head;
    const auto appendTo = [](std::string& text, const std::string& piece) {
        if (!piece.empty())
            text += (text.empty() ? "" : "\r\n") + piece;
    };
    appendTo(head, NoteForm(parts.description));
    for (const std::string& link : parts.links)
        appendTo(head, NoteForm(link));

    // The closing lines, each whole or not at all, in the order they stand.
    struct Line {
        std::string text;
        int priority; // lower: kept first
    };
    std::vector<Line> tail;
    if (parts.titleLossy)
        tail.push_back({KeptOriginalLine(TitleFieldName, parts.title), 2});
    if (!parts.location.empty()) {
        // One line, so that the export finds it again.
        std::string place = parts.location;
        for (char& c : place)
            if (c == '\r' || c == '\n')
                c = ' ';
        tail.push_back({std::string(PlacePrefix) + NoteForm(place), 1});
    }
    if (parts.allDayFirst != 0)
        tail.push_back({AllDayLine(parts.allDayFirst, parts.allDayLast), 0});
    // Room is given out by priority, but the kept lines are joined in the order of tail, so the
    // span stays last although it is placed first.
    std::vector<bool> keep(tail.size(), false);
    const std::size_t keptPrefix = KeptOriginalLine(TitleFieldName, "").size();
    std::size_t used = 0;
    for (int priority = 0; priority <= 2; ++priority)
        for (std::size_t i = 0; i < tail.size(); ++i) {
            if (tail[i].priority != priority)
                continue;
            // Two bytes for the CR LF between closing lines. With limit 100, a span of 36 and a
            // place of 30 give used = 36, then 68, which leaves 30 for the title's line.
            const std::size_t separator = used > 0 ? 2 : 0;
            if (used + separator + tail[i].text.size() > limit) {
                shortened = true;
                // The second test also keeps the unsigned subtraction below from wrapping.
                if (priority != 2 || used + separator >= limit)
                    continue;
                // A long title's original, cut, still gives back more than the field holds.
                std::string cut = CutNoteForm(tail[i].text, limit - used - separator);
                const std::string rest = NoteText(std::string_view(cut).substr(std::min(cut.size(), keptPrefix)));
                bool lossy = false;
                // A cut original is worth keeping only while it still yields the same field text
                // as the whole title.
                if (cut.size() <= keptPrefix ||
                    FieldForm(rest, parts.titleWidth, lossy) != FieldForm(parts.title, parts.titleWidth, lossy))
                    continue;
                tail[i].text = std::move(cut);
            }
            keep[i] = true;
            used += separator + tail[i].text.size();
        }
    std::string closing;
    for (std::size_t i = 0; i < tail.size(); ++i)
        if (keep[i])
            appendTo(closing, tail[i].text);

    if (!head.empty()) {
        const std::size_t separator = closing.empty() ? 0 : 2;
        // With limit 100 and used 99 the separator no longer fits: room is 0, the head becomes
        // empty and the closing lines stand alone.
        const std::size_t room = limit >= used + separator ? limit - used - separator : 0;
        std::string cut = CutNoteForm(head, room);
        // A cut right after a line break would otherwise leave a blank line before the closing
        // lines.
        while (cut.ends_with("\r\n"))
            cut.resize(cut.size() - 2);
        if (cut.size() < head.size())
            shortened = true;
        head = std::move(cut);
    }
    std::string note = head;
    appendTo(note, closing);
    return note;
}

EventTexts EventTextsOf(std::string_view title, std::string_view note, std::size_t titleWidth,
                        std::optional<std::pair<DayNumber, DayNumber>> allDaySpan) {
    EventTexts texts;
    std::vector<std::string> lines = NoteLines(note);
    if (allDaySpan && !lines.empty() && lines.back() == AllDayLine(allDaySpan->first, allDaySpan->second)) {
        texts.allDay = true;
        lines.pop_back();
    }
    // Looks at the last line only, so a span line that was not taken above hides the place before
    // it.
    if (!lines.empty() && lines.back().starts_with(PlacePrefix)) {
        texts.location = NoteText(std::string_view(lines.back()).substr(PlacePrefix.size()));
        lines.pop_back();
    }
    KeptField kept[] = {{TitleFieldName, title, titleWidth}};
    const std::string rest = TakeKeptOriginals(JoinedNoteLines(lines), kept);
    texts.title = kept[0].taken ? kept[0].original : Win1252ToUtf8(title);
    texts.description = withLf(NoteText(rest));
    return texts;
}

} // namespace orvita
