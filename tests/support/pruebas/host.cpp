#include "pruebas/host.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "jet/database.h"
#include "shell/state.h"
#include "tools/seeder/instalador.h"
#include "validator/validator.h"

namespace fs = std::filesystem;

namespace pruebas {

CarpetaTemporal::CarpetaTemporal() {
    std::random_device azar;
    for (int intento = 0; intento < 100; ++intento) {
        fs::path p = fs::temp_directory_path() /
                     ("qvx-" + std::to_string(::getpid()) + "-" + std::to_string(azar() % 1000000));
        if (fs::create_directory(p)) {
            ruta_ = p.string();
            return;
        }
    }
    throw std::runtime_error("no se pudo crear una carpeta temporal");
}

CarpetaTemporal::~CarpetaTemporal() {
    std::error_code ec;
    fs::remove_all(ruta_, ec);
}

AvisosGrabados::AvisosGrabados() {
    shell::FijaAvisos(this);
}
AvisosGrabados::~AvisosGrabados() {
    shell::FijaAvisos(nullptr);
}

int AvisosGrabados::MsgBox(const std::string& texto, int estilo, const std::string& titulo) {
    avisos.push_back({texto, estilo, titulo});
    int botones = estilo & 7;
    return (botones == shell::vbYesNo || botones == 3) ? shell::vbYes : shell::vbOK;
}

void AvisosGrabados::Termina(int codigo) {
    codigoFin = codigo;
}

void FijaWindir(const Instalacion& inst) {
    ::setenv("WINDIR", inst.windows.c_str(), 1);
}

BloqueoExclusivo::BloqueoExclusivo(const Instalacion& inst) {
    if (::pipe(aviso_) != 0 || ::pipe(fin_) != 0) return;
    hijo_ = ::fork();
    if (hijo_ == 0) {
        char ok = 0;
        try {
            auto db = hostkit::AbreHostExclusivo(inst);
            // Touch the file so the lock is really taken.
            auto rs = db->OpenRecordset("SELECT * FROM PARAM", jet::dbOpenSnapshot);
            rs->Close();
            ok = 1;
            (void)!::write(aviso_[1], &ok, 1);
            char fin;
            (void)!::read(fin_[0], &fin, 1);
            db->Close();
        } catch (...) {
            (void)!::write(aviso_[1], &ok, 1);
        }
        ::_exit(0);
    }
    if (hijo_ < 0) return;
    char ok = 0;
    if (::read(aviso_[0], &ok, 1) == 1) activo_ = ok == 1;
}

BloqueoExclusivo::~BloqueoExclusivo() {
    if (hijo_ > 0) {
        char fin = 1;
        (void)!::write(fin_[1], &fin, 1);
        int estado = 0;
        ::waitpid(hijo_, &estado, 0);
    }
    for (int fd : {aviso_[0], aviso_[1], fin_[0], fin_[1]}) {
        if (fd >= 0) ::close(fd);
    }
}

HostPreparado PreparaHost(const std::string& carpeta, validator::cValidador& validador) {
    HostPreparado h;
    h.inst = hostkit::CreaHost(carpeta);
    FijaWindir(h.inst);
    if (seeder::Instalador().Main() != 0)
        throw std::runtime_error("el instalador no preparó la base");
    h.db = hostkit::AbreHost(h.inst);
    shell::ResetState();
    auto& g = shell::G();
    g.gdbBase = h.db.get();
    g.goValidador = &validador;
    g.gsFormulario = "0787";
    g.gnSemana = 0;
    return h;
}

pid_t LanzaPrograma(const std::string& programa, const std::vector<std::string>& argumentos,
                    const std::string& errores, Usuario usuario) {
    std::vector<char*> argv{const_cast<char*>(programa.c_str())};
    for (const auto& a : argumentos) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t hijo = ::fork();
    if (hijo == 0) {
        const int fd = ::open(errores.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 2);
        if (usuario == Usuario::SinPrivilegios && ::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kSinPrivilegios) != 0 ||
             ::setuid(kSinPrivilegios) != 0)) {
            ::_exit(126);
        }
        ::execv(programa.c_str(), argv.data());
        ::_exit(127);
    }
    return hijo;
}

Corrida CorrePrograma(const std::string& programa, const std::vector<std::string>& argumentos,
                      const std::string& errores, Usuario usuario, int limite) {
    Corrida c;
    const pid_t hijo = LanzaPrograma(programa, argumentos, errores, usuario);
    if (hijo < 0) return c;
    const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(limite);
    int estado = 0;
    pid_t visto = 0;
    while ((visto = ::waitpid(hijo, &estado, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < fin) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (visto == 0) {
        c.agotado = true;
        ::kill(hijo, SIGKILL);
        ::waitpid(hijo, &estado, 0);
    }
    c.codigo = visto == hijo && WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    c.errores = LeeTodo(errores);
    return c;
}

std::string LeeTodo(const std::string& ruta) {
    std::ifstream in(ruta, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::set<std::string> Archivos(const std::string& carpeta) {
    std::set<std::string> n;
    for (const auto& e : fs::directory_iterator(carpeta)) n.insert(e.path().filename());
    return n;
}

std::vector<std::string> TrozosSinComillas(const std::string& linea) {
    std::vector<std::string> trozos;
    std::istringstream partes(linea);
    for (std::string t; partes >> t;) trozos.push_back(t);
    return trozos;
}

std::vector<LineaRechazada> LineasRechazadas(const std::string& linea, const std::string& programa) {
    const std::string noSeAdmite = "La línea de órdenes tiene un carácter que no se admite";
    const std::string falta = "Falta la línea de órdenes. Escríbala como un solo argumento";
    return {
        {{}, falta},
        {{""}, falta},
        {{linea.substr(0, 27) + "\n" + linea.substr(28)}, noSeAdmite + " (byte 0x0A)"},
        {{linea.substr(0, 17) + "\t" + linea.substr(18)}, noSeAdmite + " (byte 0x09)"},
        {{linea.substr(0, 17) + "\xc3\xb1" + linea.substr(19)}, noSeAdmite + " (byte 0xC3)"},
        {TrozosSinComillas(linea),
         "como un solo argumento, entre comillas, con sus blancos: " + programa + " \"" + linea +
             "\"\n"},
    };
}

}  // namespace pruebas
