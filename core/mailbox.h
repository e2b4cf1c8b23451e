#pragma once
// The one rule for an e-mail address that the mailer can put in a header, shared by the app (it
// checks what the broker types before anything is sent) and the service (it checks every address
// it is given). Plain C++: the service has no Qt.
#include <optional>
#include <string>
#include <string_view>

namespace brellow {

// Why an address cannot be used.
enum class AddressProblem { LineBreak, NotOneMailbox };

// One mailbox as a bare address (local@domain), without white space around it. Refused: any CR
// or LF (they would start a header of the sender's choosing), and anything that is not exactly one
// plain ASCII address with a domain of at least two labels: lists, display names, angle brackets,
// comments, quoted local parts, address literals, more than 254 bytes.
struct ParsedAddress
{
    std::optional<std::string> address;
    AddressProblem problem = AddressProblem::NotOneMailbox;
};
ParsedAddress parseMailbox(std::string_view text);

}  // namespace brellow
