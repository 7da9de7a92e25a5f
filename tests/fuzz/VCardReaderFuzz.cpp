// The vCard reader on arbitrary bytes: every card it hands on becomes an
// address whose fields fit their widths and whose note the memo file can
// hold; written out again and read back, that address comes back the same
// (fields, note, the values the fields could not hold whole). Every
// birthday read is a day that exists and gives a yearly appointment.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "database/AddressFields.h"
#include "database/PeriodicRules.h"
#include "exchange/core/VCardBirthdays.h"
#include "exchange/core/VCardExport.h"
#include "exchange/core/VCardImport.h"
#include "exchange/core/VCardText.h"

using namespace orvita;

namespace {

// The entry form's built-in labels, without reading a settings file.
VCardLabels builtInLabels() {
    VCardLabels labels;
    labels.privateLabels = {"NAME1", "NAME2", "NAME3", "TEL1", "TEL2", "TEL3", "TEL4", "Frei 1:", "Frei 2:", "Frei 3:"};
    labels.businessLabels = labels.privateLabels;
    return labels;
}

void check(const VCardCardAddress& read, const AddressFieldWidths& widths) {
    for (const AddressField& f : AddressFields())
        if (f.text && (read.address.record.*(f.text)).size() > static_cast<std::size_t>(widths[f.number]))
            std::abort();
    // A memo ends at its first 0x1A and is read up to a 0x00.
    if (read.address.note.find('\0') != std::string::npos || read.address.note.find('\x1A') != std::string::npos)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const VCardLabels labels = builtInLabels();
    static const AddressFieldWidths widths = StandardAddressFieldWidths();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ReadVCards(text, [&](VCardEntry& entry) {
        if (entry.endOffset > size)
            std::abort();
        if (!entry.readable)
            return;
        const VCardCardAddress first = ReadCardAddress(entry.card, labels, widths);
        check(first, widths);
        const std::string card = WriteVCard(first.address, labels, VCardVersion::V4, "urn:uuid:x", "20260101T000000Z");
        int cards = 0;
        ReadVCards(card, [&](VCardEntry& again) {
            ++cards;
            if (!again.readable)
                std::abort();
            const VCardCardAddress second = ReadCardAddress(again.card, labels, widths);
            check(second, widths);
            AddressRecord a = first.address.record, b = second.address.record;
            a.ErfDatum = b.ErfDatum = 0;
            // The second reading notes again only the originals the export gave back.
            if (!(a == b) || first.address.note != second.address.note || second.notedValues > first.notedValues)
                std::abort();
        });
        if (cards != 1)
            std::abort();
    });
    for (const CardBirthday& birthday : ReadCardBirthdays(text)) {
        const PeriodicAppointment p = BirthdayAppointment(birthday, DateToDayNumber(1, 1, 2027));
        if (!YearlyDayOf(p) || !RuleText(p) || p.Title.Text().size() > 40)
            std::abort();
    }
    return 0;
}
