// Whole files written so that no reader ever sees half of one and no two
// writers share a file: a new file is created exclusively (its name must not
// exist yet) and a file replaced whole is written under a temporary name of
// its own folder and renamed into place. Paths go through ResolvePath.
// Nothing here waits on a FIFO or takes over what lies at a name: a file the
// user may not read or write is refused, not replaced.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vb {

// The lines joined as a text file holds them: Windows-1252, CR LF after each.
std::string TextFileBytes(const std::vector<std::string>& lines);

// Creates a file that did not exist in `folder`, under the first name given
// by `name` (called again while the name is taken), writes `bytes` and
// returns its path. The file gets the permissions the umask leaves of 0666. Errors: 76 folder missing, 70 refused, 61 disk full,
// 75 other failures; nothing is left behind on an error.
std::string CreateNewFile(const std::string& folder, const std::function<std::string()>& name,
                          const std::string& bytes);

// What a replacement does with a symbolic link lying at its name.
enum class Links {
    Refuse,  // a file of the program's own naming: never written through one
    Follow,  // a file the user placed (the settings): the file it names is rewritten, the link stays
};

// Replaces (or creates) `path` with `bytes`: written to a new temporary file
// of the same folder, then renamed over it. A file that existed keeps its
// permissions, and its owner and group where they can be kept; where they
// cannot (a file of another user that this one may write), it is rewritten
// in place instead. A new file gets the permissions the umask leaves of
// 0666. Refused, changing nothing: a file the user cannot read or may not
// write (70), a folder, FIFO, device or socket at the name, or a link when
// `links` refuses them (75); these errors name the file and the reason.
// Other errors: 76 folder missing, 61 disk full, 75 other failures. On any
// error the old file stays as it was and no temporary file is left.
void ReplaceWholeFile(const std::string& path, const std::string& bytes,
                      Links links = Links::Refuse);

// The file a path names once its symbolic links are followed (the name a
// dangling link points to when it names nothing); the path itself when it
// is no link. Paths go through ResolvePath.
std::string FollowLinks(const std::string& path);

// The bytes of a file; 53 when it does not exist; anything but a regular
// file there is refused at once (75, naming it).
std::string ReadWholeFile(const std::string& path);

}  // namespace vb
