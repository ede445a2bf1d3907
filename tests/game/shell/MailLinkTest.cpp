// The feedback mail link: only one plain address passes, and nothing in the parts can change the mail.
#include <gtest/gtest.h>

#include "game/shell/MailLink.h"

namespace {

TEST(MailLinkTest, AcceptsPlainAddressesOnly) {
    struct Case {
        const char* address;
        bool ok;
    };
    const Case cases[] = {
        {"support@finmerry.example", true},
        {"first.last+tag@mail.example.co", true},
        {"a_b-c@x-y.example", true},
        {"", false},
        {"nobody", false},
        {"@example.com", false},
        {"a@b", false},
        {"a@@example.com", false},
        {"a@example.com,evil@x.com", false},
        {"a@example.com?cc=evil@x.com", false},
        {"a@example.com&bcc=evil@x.com", false},
        {"a@example.com\r\nBcc: evil@x.com", false},
        {"a b@example.com", false},
        {"a%0A@example.com", false},
        {".a@example.com", false},
        {"a..b@example.com", false},
        {"a@-example.com", false},
        {"a@example.c0m", false},
        {"a@example..com", false},
        {"mailto:a@example.com", false},
        {"javascript:alert(1)//@x.com", false},
        {"\"quoted\"@example.com", false},
    };
    for (const Case& c : cases) EXPECT_EQ(MailLink::IsPlainAddress(c.address), c.ok) << c.address;
}

TEST(MailLinkTest, EncodesEveryPart) {
    EXPECT_EQ(MailLink::PercentEncode("a b&c=d?e#f\n"), "a%20b%26c%3Dd%3Fe%23f%0A");
    EXPECT_EQ(MailLink::PercentEncode("AZaz09-._~"), "AZaz09-._~");
    EXPECT_EQ(MailLink::PercentEncode("（"), "%EF%BC%88");

    auto link = MailLink::Build("me+x@example.com", "Hi & bye", "line1\nbcc=evil@x.com");
    ASSERT_TRUE(link);
    EXPECT_EQ(*link, "mailto:me%2Bx@example.com?subject=Hi%20%26%20bye&body=line1%0Abcc%3Devil%40x.com");
    EXPECT_EQ(link->find('&'), link->find("&body="));  // the only separator left is our own
}

TEST(MailLinkTest, RefusesToBuildForAHostileAddress) {
    EXPECT_FALSE(MailLink::Build("a@example.com?body=x", "s", "b"));
    EXPECT_FALSE(MailLink::Build("", "s", "b"));
}

}  // namespace
