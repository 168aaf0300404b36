// Numbered text files (Open / Line Input / Print / Close), file operations,
// and the case-insensitive path resolution of a Windows file system.
// Lines are read and written in Windows-1252 and handed out as UTF-8.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace vb {

enum class OpenMode { Input, Output, Append, Binary };

// Resolves a path as a case-insensitive file system would: each component is
// taken as written when it exists, else the entry that matches without regard
// to case (of several, the first in byte order). "\" separators become "/".
// Components that do not exist are kept as written.
std::string ResolvePath(std::string_view path);

// Opens `path` (already resolved) with `flags`, never waiting on what lies
// there: the open does not block, and anything but a regular file (a folder,
// a FIFO, a device, a socket, and a symbolic link when `flags` hold
// O_NOFOLLOW) is refused. The descriptor, blocking from then on; or -1 with
// errno set, and `refusal` (when given) the words for what lies there, such
// as "una FIFO" ("" when the path holds no such thing).
int OpenRegular(const std::string& path, int flags, mode_t mode = 0666,
                std::string* refusal = nullptr);

// What lies at a path instead of a regular file, in words: "una carpeta",
// "una FIFO", "un dispositivo", "un socket", "un enlace simbólico"; "" for a
// regular file.
std::string NotAFileWords(mode_t mode);

// Why an operation on a file failed, as the user reads it: the words for
// what lies there instead of a file ("es una FIFO, no un archivo") when
// `refusal` holds them, else the reason for the system's errno `err`
// ("Permiso denegado").
std::string FileErrorReason(int err, const std::string& refusal = "");

// Raises run-time error `number` for a failed operation on `path`: the
// description is the run-time's text, the path and the reason (the
// system's errno `err`, or `refusal`: what lies there instead of a file).
[[noreturn]] void RaiseFileError(int number, const std::string& path, int err,
                                 const std::string& refusal = "");

// An error's description for a message that names `path` itself: one that
// names it too ("<text>: <path> (<reason>)", as RaiseFileError makes them)
// gives "<text> (<reason>)"; any other is kept whole.
std::string DescriptionWithoutPath(const std::string& description, const std::string& path);

int FreeFile();                                                   // 1..255; none -> 67
int FreeFile(int range);                                          // range 1: 256..511
// 53, 76, 55, 70, 75. Never waits on the path: anything but a regular file
// there is refused (75), and Output and Append never write through a
// symbolic link (75). A refusal and a denied permission (75) name the path
// and the reason in the description.
void Open(std::string_view path, OpenMode mode, int fileNumber);
// Line Input #: ends at CR LF, CR or LF; the final line needs no ending.
// Reading past the end raises 62.
std::string LineInput(int fileNumber);
// Same, handing back the raw 1252 bytes of the line (hot loops).
const std::string& LineInputRaw(int fileNumber);
bool Eof(int fileNumber);
std::int64_t Lof(int fileNumber);
// Print #n, text   (writes text & CR LF)
void PrintLine(int fileNumber, std::string_view text);
// Print #n, text;  (no line end)
void PrintText(int fileNumber, std::string_view text);
void Close(int fileNumber);
void CloseAll();

bool FileExists(std::string_view path);  // a regular file
bool DirExists(std::string_view path);
std::int64_t FileLen(std::string_view path);                // 53 when missing
void FileCopy(std::string_view from, std::string_view to);  // overwrites; 53 when missing
void Kill(std::string_view path);                           // 53 when missing
void MkDir(std::string_view path);
void ChDir(std::string_view path);  // 76 when missing
std::string CurDir();

}  // namespace vb
