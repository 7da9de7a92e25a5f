// Which free fields hold e-mail and web addresses, and the links built from
// what the user typed there: nothing typed can turn into another kind of
// link, a header of the mail or a local file.

#include "addresses/LinkFields.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace orvita;

namespace {

// The labels differ in capitals, in a trailing colon and in added words ("E-Mail:", "eMail
// privat"), so the lookup has to tolerate all three. An empty label, like a birthday label, gives
// None and no link.
TEST(LinkFields, LabelsSayWhatAFieldHolds) {
    EXPECT_EQ(LinkKindOfLabel("E-Mail:"), LinkKind::Mail);
    EXPECT_EQ(LinkKindOfLabel("eMail privat"), LinkKind::Mail);
    EXPECT_EQ(LinkKindOfLabel("Internet:"), LinkKind::Web);
    EXPECT_EQ(LinkKindOfLabel("Homepage"), LinkKind::Web);
    EXPECT_EQ(LinkKindOfLabel("Geburtstag:"), LinkKind::None);
    EXPECT_EQ(LinkKindOfLabel(""), LinkKind::None);
}

// One typed text with its expected link. A url of std::nullopt means the text is refused, which
// differs from an empty link.
struct LinkCase {
    const char* name;
    bool mail;
    std::string typed;
    std::optional<std::string> url;
};

class Links : public ::testing::TestWithParam<LinkCase> {};

// The mail flag picks the builder, so one body covers both kinds, and comparing optionals checks
// refusal and exact text together.
TEST_P(Links, AreBuiltOnlyFromWhatTheyCanBe) {
    const LinkCase& c = GetParam();
    EXPECT_EQ(c.mail ? MailUrl(c.typed) : WebUrl(c.typed), c.url);
}

// The name field becomes the test name, so it must be unique and made of letters and digits. Typed
// text holds one byte per character, links hold percent-encoded UTF-8: the byte FC (ü) becomes
// %C3%BC. A question mark before the at sign is encoded as %3F, while "?bcc=" after the domain
// refuses the whole address. A web address without scheme gets https, but a typed http stays.
INSTANTIATE_TEST_SUITE_P(
    Typed, Links,
    ::testing::Values(LinkCase{"MailAddress", true, "anna@example.de", "mailto:anna@example.de"},
                      LinkCase{"MailWithBlanksAround", true, "  anna@example.de ", "mailto:anna@example.de"},
                      LinkCase{"MailWithUmlautIsUtf8", true, "j\xFCrgen@example.de", "mailto:j%C3%BCrgen@example.de"},
                      LinkCase{"MailCannotAddHeaders", true, "a@example.de?bcc=b@example.de", std::nullopt},
                      LinkCase{"MailQuestionMarkIsEncoded", true, "a?b@example.de", "mailto:a%3Fb@example.de"},
                      LinkCase{"MailWithoutAt", true, "anna.example.de", std::nullopt},
                      LinkCase{"MailWithoutDomainDot", true, "anna@localhost", std::nullopt},
                      LinkCase{"MailWithABlank", true, "anna @example.de", std::nullopt},
                      LinkCase{"WebWithoutScheme", false, "www.example.de", "https://www.example.de"},
                      LinkCase{"WebAsTyped", false, "http://example.de/a?b=1#c", "http://example.de/a?b=1#c"},
                      LinkCase{"WebSchemeInCapitals", false, "HTTPS://example.de", "https://example.de"},
                      LinkCase{"WebWithPort", false, "www.example.de:8080/x", "https://www.example.de:8080/x"},
                      LinkCase{"WebUmlautDomainIsUtf8", false, "www.m\xFCller.de", "https://www.m%C3%BCller.de"},
                      LinkCase{"WebFileIsRefused", false, "file:///etc/passwd", std::nullopt},
                      LinkCase{"WebScriptIsRefused", false, "javascript:alert(1)", std::nullopt},
                      LinkCase{"WebWithABlank", false, "www.example.de/a b", std::nullopt},
                      LinkCase{"WebEmpty", false, "   ", std::nullopt}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

} // namespace
