/*
 * Finds how much each address field can hold and turns an address into the UTF-8 texts of a card.
 * An original kept in the note replaces the text of its field, and what remains of the note
 * becomes the card's note. Widths and texts are both indexed by field number.
 */
#include "exchange/core/VCardOriginals.h"

#include "database/AddressFields.h"
#include "engine/DbfTable.h"
#include "platform/Charset.h"
#include "util/NumberText.h"

#include <algorithm>

namespace orvita {

AddressFieldWidths StandardAddressFieldWidths() {
    // Fields whose code does not begin with A keep width 0.
    AddressFieldWidths widths{};
    for (const AddressField& f : AddressFields())
        if (f.code[0] == 'A')
            widths[static_cast<std::size_t>(f.number)] = TextNumber(f.code + 1);
    return widths;
}

AddressFieldWidths AddressFieldWidthsOf(const DbfTable& table) {
    AddressFieldWidths widths{};
    for (const AddressField& f : AddressFields())
        if (f.kind == AddressFieldKind::Text)
            // Values go in as zero-terminated texts of at most 255 characters.
            widths[static_cast<std::size_t>(f.number)] = std::min(255, table.FieldLength(table.FieldNumber(f.name)));
    return widths;
}

CardTexts CardTextsOf(const VCardAddress& address, const AddressFieldWidths& widths) {
    CardTexts texts;
    for (const AddressField& f : AddressFields())
        if (f.text)
            texts.fields[static_cast<std::size_t>(f.number)] = Win1252ToUtf8(address.record.*(f.text));
    if (address.note.empty())
        return texts;
    std::vector<KeptField> kept;
    // Grows in step with kept: numbers[i] is the field number of kept[i], needed because fields
    // without a text member are passed over.
    std::vector<std::size_t> numbers;
    for (const AddressField& f : AddressFields())
        if (f.text) {
            const auto number = static_cast<std::size_t>(f.number);
            kept.push_back({f.name, address.record.*(f.text), static_cast<std::size_t>(widths[number])});
            numbers.push_back(number);
        }
    const std::string rest = TakeKeptOriginals(address.note, kept);
    // Runs after TakeKeptOriginals, which sets taken; fields not taken keep the converted text
    // from the first loop.
    for (std::size_t i = 0; i < kept.size(); ++i)
        if (kept[i].taken)
            texts.fields[numbers[i]] = kept[i].original;
    texts.note = NoteText(rest);
    return texts;
}

} // namespace orvita
