#pragma once
// The feedback mail link. The address comes from outside (the remote configuration), so it is accepted
// only as one plain address, and every part of the link is percent-encoded: nothing in the subject, the
// body or the address can add recipients, headers or other parameters to the mail.
#include <optional>
#include <string>
#include <string_view>

namespace MailLink {

// One plain address "local@domain.tld": letters, digits and . _ + - before the "@"; dot-separated
// labels of letters, digits and inner "-" after it, ending in a label of two or more letters.
bool IsPlainAddress(std::string_view address);
// Every byte but A-Z a-z 0-9 - . _ ~ becomes %XX (upper-case hex); UTF-8 text is encoded byte by byte.
std::string PercentEncode(std::string_view text);
// "mailto:" + address + "?subject=" + subject + "&body=" + body, each part encoded; none (and a log line
// that does not repeat the address) when the address is not one plain address.
std::optional<std::string> Build(std::string_view address, std::string_view subject, std::string_view body);

}  // namespace MailLink
