// Command$: the command line a program was started with, after its name.
#pragma once

#include <optional>
#include <string>

namespace vb {

// The line the host hands a companion program as its one argument. Refused,
// with nullopt and `aviso` set to the message for the user (ending in a line
// end), when there is nothing to check or to name files from:
// - no argument, or one that is empty or blank: the line is missing;
// - a control character or a byte outside printable ASCII anywhere: such a
//   line names no declaration and would end up in file names;
// - more than one argument: a line typed at a shell without quotes reaches
//   the program split at its blanks, and with them go the runs of blanks
//   that pad its fixed-position fields, so every field after the first run
//   would move. The message shows the line with its blanks put back (the
//   first piece padded to the 17 places of document type and number, then
//   the rest), in quotes, as it should be typed.
std::optional<std::string> Command(int argc, const char* const* argv, std::string& aviso);

}  // namespace vb
