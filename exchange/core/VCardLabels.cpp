/*
 * Folds each field label to plain lower-case letters and digits and searches it for German and
 * English keywords to decide what the field holds. FromSettings fills both label sets; the queries
 * only read them, so one VCardLabels gives the same answers as long as its labels stay unchanged.
 * Keyword tests run in a fixed order and the first hit wins, so moving a test can change how a
 * label is read.
 */
#include "exchange/core/VCardLabels.h"

#include "database/FieldLabels.h"

#include <initializer_list>

namespace orvita {

namespace {

// Lower case, umlauts spelt out, only letters and digits: "Geb.-Datum:" is "gebdatum".
std::string folded(const std::string& label) {
    // Reads Windows-1252 bytes; one that matches no branch, such as a space, a dot or é, is
    // dropped. "Büro-Tel. 2" becomes "buerotel2", so keywords must be written in this folded form.
    std::string out;
    for (char c : label) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 'A' && b <= 'Z')
            out += static_cast<char>(b - 'A' + 'a');
        else if ((b >= 'a' && b <= 'z') || (b >= '0' && b <= '9'))
            out += c;
        else if (b == 0xC4 || b == 0xE4)
            out += "ae";
        else if (b == 0xD6 || b == 0xF6)
            out += "oe";
        else if (b == 0xDC || b == 0xFC)
            out += "ue";
        else if (b == 0xDF)
            out += "ss";
    }
    return out;
}

bool hasAny(const std::string& text, std::initializer_list<const char*> words) {
    for (const char* word : words)
        if (text.find(word) != std::string::npos)
            return true;
    return false;
}

// The role a name label names; Other when it names none.
NameRole roleOfLabel(const std::string& label) {
    const std::string f = folded(label);
    // Has to precede the test for "vorname", which "zweitervorname" and "2vorname" also contain.
    if (hasAny(f, {"zweitervorname", "2vorname", "weiterevorname", "middle"}))
        return NameRole::Additional;
    if (hasAny(f, {"vorname", "rufname", "first", "given"}))
        return NameRole::Given;
    // Plain "name" must match the whole label: "NAME1" folds to "name1" and stays Other, to be
    // given a role by its position.
    if (hasAny(f, {"nachname", "familienname", "zuname", "surname", "lastname"}) || f == "name")
        return NameRole::Family;
    if (hasAny(f, {"firma", "company", "unternehmen", "organisation", "organization", "betrieb"}))
        return NameRole::Org;
    if (hasAny(f, {"abteilung", "department", "bereich"}))
        return NameRole::OrgUnit;
    if (hasAny(f, {"ansprechpartner", "kontakt", "contact", "zhd", "zuhaenden", "person"}))
        return NameRole::Contact;
    if (hasAny(f, {"titel", "title"}))
        return NameRole::Prefix;
    return NameRole::Other;
}

} // namespace

VCardLabels VCardLabels::FromSettings() {
    VCardLabels labels;
    labels.privateLabels = ReadFieldLabels(false);
    labels.businessLabels = ReadFieldLabels(true);
    return labels;
}

std::array<NameRole, 3> VCardLabels::NameRoles(bool business) const {
    const auto& labels = business ? businessLabels : privateLabels;
    std::array<NameRole, 3> roles{};
    // Indexed by the value of a NameRole, so the size has to cover the whole enum.
    bool taken[8] = {};
    for (std::size_t i = 0; i < 3; ++i) {
        roles[i] = roleOfLabel(labels[i]);
        // A role named twice goes to its first field; the second is a further line.
        if (roles[i] != NameRole::Other && taken[static_cast<int>(roles[i])])
            roles[i] = NameRole::Other;
        taken[static_cast<int>(roles[i])] = true;
    }
    const NameRole first = business ? NameRole::Org : NameRole::Family;
    const NameRole second = business ? NameRole::Contact : NameRole::Given;
    // Second pass, once the labels have claimed their roles: business labels "NAME1", "Firma",
    // "NAME3" give Contact, Org, OrgUnit, since Org is already taken when the first field is
    // reached.
    for (NameRole& role : roles) {
        if (role != NameRole::Other)
            continue;
        if (!taken[static_cast<int>(first)]) {
            role = first;
            taken[static_cast<int>(first)] = true;
        } else if (!taken[static_cast<int>(second)]) {
            role = second;
            taken[static_cast<int>(second)] = true;
        } else {
            role = business ? NameRole::OrgUnit : NameRole::Additional;
        }
    }
    return roles;
}

PhoneKind VCardLabels::PhoneKindOf(bool business, int phone) const {
    const std::string f = folded((business ? businessLabels : privateLabels)[static_cast<std::size_t>(3 + phone)]);
    // Device words go before place words: "Fax privat" is Fax, not Home, and "Handy Büro" is Cell,
    // not Work.
    if (hasAny(f, {"fax"}))
        return PhoneKind::Fax;
    if (hasAny(f, {"mobil", "handy", "funk", "cell", "natel"}))
        return PhoneKind::Cell;
    if (hasAny(f, {"mail"}))
        return PhoneKind::Mail;
    if (hasAny(f, {"privat", "home", "zuhause", "wohnung"}))
        return PhoneKind::Home;
    if (hasAny(f, {"geschaeft", "gesch", "buero", "dienst", "work", "arbeit", "firma"}))
        return PhoneKind::Work;
    return PhoneKind::Plain;
}

FreeKind VCardLabels::FreeKindOf(int free) const {
    // Free fields follow three names and four phones, hence 7; the private labels decide for
    // business addresses too.
    const std::string f = folded(privateLabels[static_cast<std::size_t>(7 + free)]);
    // "geb" counts only at the start, so "Geb.-Datum" is a birthday but "Angebot" is not.
    if (hasAny(f, {"geburt", "birthday", "bday"}) || f.rfind("geb", 0) == 0)
        return FreeKind::Birthday;
    if (hasAny(f, {"mail"}))
        return FreeKind::Mail;
    if (hasAny(f, {"internet", "www", "homepage", "url", "web"}))
        return FreeKind::Url;
    return FreeKind::Plain;
}

} // namespace orvita
