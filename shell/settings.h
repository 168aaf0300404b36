// The host's settings file KV000.INI (section "Options"): where the programs
// find their folders, the database and the host user.
#pragma once

#include <string>
#include <string_view>

namespace shell {

inline constexpr std::string_view kArchivoIni = "KV000.INI";
inline constexpr std::string_view kSeccionOpciones = "Options";
// The title of the messages about the settings themselves.
inline constexpr const char* kTituloConfiguracion = "Error de Configuración";

// What the user is told of a settings file that is there but cannot be read
// (no permission, a folder or a FIFO in its place): its path and the reason.
// "" when the file can be read or is not there at all. Every program asks
// before it reads a key: such a file reads as empty, and its keys would seem
// missing.
std::string ConfiguracionIlegible();

// One key of section "Options": a 255-character buffer, the characters the
// profile function copied, blanks trimmed at both ends. A missing key or file
// gives "".
std::string LeeOpcion(std::string_view clave);

// Fills gsSysPath, gsRutaBase (DBPath & DBName, nothing between), gsRutaRpt
// (gsSysPath & "RPT") and gsUsuario, and makes gsSysPath the current folder.
// A settings file that cannot be read, an empty SysPath, or one that names no
// folder: the user is told so (title kTituloConfiguracion) and the program
// ends with status 1; the result is then false (seen only when the message
// interface does not end the process).
bool LeeConfiguracion();

}  // namespace shell
