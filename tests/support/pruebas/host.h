// Test helpers (never linked by the programs) for tests that work on a host
// installation: a temporary folder, the message boxes recorded instead of
// shown, and another process holding the database exclusively.
#pragma once

#include <sys/types.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "host/hostkit.h"
#include "shell/avisos.h"

namespace jet {
class Database;
}
namespace validator {
class cValidador;
}

namespace pruebas {

using hostkit::Instalacion;

// A fresh folder under the system's temporary folder, removed with its
// contents at the end.
class CarpetaTemporal {
  public:
    CarpetaTemporal();
    ~CarpetaTemporal();
    CarpetaTemporal(const CarpetaTemporal&) = delete;
    CarpetaTemporal& operator=(const CarpetaTemporal&) = delete;
    const std::string& Ruta() const { return ruta_; }

  private:
    std::string ruta_;
};

struct AvisoGrabado {
    std::string texto;
    int estilo = 0;
    std::string titulo;
};

// Records every message box (answering OK or Yes) and the end of the program
// (which then does not happen); installed for its lifetime.
class AvisosGrabados : public shell::Avisos {
  public:
    AvisosGrabados();
    ~AvisosGrabados() override;
    int MsgBox(const std::string& texto, int estilo, const std::string& titulo) override;
    void Termina(int codigo) override;

    std::vector<AvisoGrabado> avisos;
    int codigoFin = -1;  // -1 while the program was not ended
};

// Points the Windows directory (WINDIR) at the installation's windows folder.
void FijaWindir(const Instalacion& inst);

// A host installation made in `carpeta`, prepared by the installer and opened,
// with WINDIR pointed at it and the program state started afresh over it
// (database, validation component, form "0787", week 0). Throws when the
// installer fails.
struct HostPreparado {
    Instalacion inst;
    std::unique_ptr<jet::Database> db;
};
HostPreparado PreparaHost(const std::string& carpeta, validator::cValidador& validador);

// Who a started program runs as.
enum class Usuario {
    Mismo,           // the test's own user
    SinPrivilegios,  // as root, uid and gid 65534 (root reads any file whatever its mode)
};
inline constexpr uid_t kSinPrivilegios = 65534;

// Starts the program at `programa` with these arguments, its standard error
// written to the file `errores`; does not wait (waitpid the result). The
// program and the folders it uses must be reachable by the user it runs as.
pid_t LanzaPrograma(const std::string& programa, const std::vector<std::string>& argumentos,
                    const std::string& errores, Usuario usuario = Usuario::Mismo);

// How a program's run ended.
struct Corrida {
    int codigo = -1;       // exit status; -1 when it did not exit (killed, or stopped at the limit)
    std::string errores;   // its standard error
    bool agotado = false;  // still running after the limit: it was killed
};

// Runs the program as LanzaPrograma does and waits for it at most `limite`
// seconds, so that a program waiting on something fails the test instead of
// blocking it.
Corrida CorrePrograma(const std::string& programa, const std::vector<std::string>& argumentos,
                      const std::string& errores, Usuario usuario = Usuario::Mismo,
                      int limite = 120);

// The bytes of a file ("" when it cannot be read).
std::string LeeTodo(const std::string& ruta);

// The names of the entries of a folder.
std::set<std::string> Archivos(const std::string& carpeta);

// A companion line as a shell hands it over when it is typed without quotes:
// split at its blanks, which are lost.
std::vector<std::string> TrozosSinComillas(const std::string& linea);

// Companion command lines a program refuses before it does anything, each
// with a part of what it then says: none at all, an empty one, one holding a
// line end, a tab or a byte outside printable ASCII, and `linea` typed
// without quotes (shown whole, with its blanks put back, after `programa`).
struct LineaRechazada {
    std::vector<std::string> argumentos;
    std::string dice;
};
std::vector<LineaRechazada> LineasRechazadas(const std::string& linea, const std::string& programa);

// Another process that opens the database exclusively and holds it until
// this object ends.
class BloqueoExclusivo {
  public:
    explicit BloqueoExclusivo(const Instalacion& inst);
    ~BloqueoExclusivo();
    BloqueoExclusivo(const BloqueoExclusivo&) = delete;
    BloqueoExclusivo& operator=(const BloqueoExclusivo&) = delete;
    bool Activo() const { return activo_; }

  private:
    int hijo_ = -1;
    int aviso_[2] = {-1, -1};  // child -> parent: locked
    int fin_[2] = {-1, -1};    // parent -> child: let go
    bool activo_ = false;
};

}  // namespace pruebas
