// Command$: the command line a program was started with, after its name.
#pragma once

#include <optional>
#include <string>

namespace vb {

// The line the host hands a companion program as its one argument (empty
// without arguments). The host passes the line whole, but a line typed at a
// shell without quotes reaches the program split at its blanks, and with them
// go the runs of blanks that pad its fixed-position fields: every field after
// the first run would move. Such a line is refused: nullopt, with `aviso` set
// to the message for the user (ending in a line end).
std::optional<std::string> Command(int argc, const char* const* argv, std::string& aviso);

}  // namespace vb
