// Arrangements the import tests make for the length of one case: a file
// system of their own (a small disk that fills up, one that counts no
// blocks), mounted where only this test process sees it.
#pragma once

#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace pruebas {

// Something a case arranges for the length of a test and undoes at its end.
class Arreglo {
  public:
    virtual ~Arreglo() = default;
    virtual bool Activo() const = 0;  // false: it could not be made here
};

// Writes a whole small file; false when it cannot.
inline bool EscribeArchivo(const char* ruta, const std::string& texto) {
    const int fd = ::open(ruta, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::write(fd, texto.data(), texto.size()) == static_cast<ssize_t>(texto.size());
    return ::close(fd) == 0 && ok;
}

// The process's effective capabilities: all it is permitted, or none (it then
// meets permissions as an ordinary user does).
inline bool Capacidades(bool todas) {
    __user_cap_header_struct cabecera{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct datos[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &cabecera, datos) != 0) return false;
    for (auto& d : datos) d.effective = todas ? d.permitted : 0;
    return ::syscall(SYS_capset, &cabecera, datos) == 0;
}

// Moves this process into a mount namespace of its own, where it may mount
// what nobody else sees. Root takes a plain one; an ordinary user (or root
// where even that is refused) one owned by a new user namespace in which the
// process keeps its user and group. "" when done, else why not.
inline std::string EspacioDeMontajePropio(bool& usuario) {
    usuario = false;
    if (::geteuid() != 0 || ::unshare(CLONE_NEWNS) != 0) {
        const uid_t u = ::geteuid();
        const gid_t g = ::getegid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return std::string("the kernel gives this user no namespace of its own: ") +
                   std::strerror(errno);
        usuario = true;
        if (!EscribeArchivo("/proc/self/setgroups", "deny") ||
            !EscribeArchivo("/proc/self/uid_map",
                            std::to_string(u) + " " + std::to_string(u) + " 1") ||
            !EscribeArchivo("/proc/self/gid_map",
                            std::to_string(g) + " " + std::to_string(g) + " 1"))
            return std::string("the user namespace keeps no user: ") + std::strerror(errno);
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("the mounts cannot be made private: ") + std::strerror(errno);
    return {};
}

// A file system of its own (`tipo`, mounted with `opciones`) on a new folder
// for the length of a test; nothing where this process may not mount one.
// In a user namespace the process holds its powers there only while it
// mounts and unmounts: in between it meets permissions as before.
class Montaje : public Arreglo {
  public:
    Montaje(const std::string& carpeta, const char* tipo, const std::string& opciones)
        : carpeta_(carpeta) {
        std::filesystem::create_directories(carpeta);
        motivo_ = EspacioDeMontajePropio(usuario_);
        if (!motivo_.empty()) return;
        if (::mount("pruebas", carpeta.c_str(), tipo, MS_NOSUID | MS_NODEV, opciones.c_str()) !=
            0) {
            motivo_ = std::string("cannot mount ") + tipo + ": " + std::strerror(errno);
            return;
        }
        activo_ = true;
        if (usuario_) Capacidades(false);
    }
    ~Montaje() override {
        if (!activo_) return;
        if (usuario_) Capacidades(true);
        ::umount2(carpeta_.c_str(), MNT_DETACH);
        if (usuario_) Capacidades(false);
    }
    bool Activo() const override { return activo_; }
    const std::string& Motivo() const { return motivo_; }

  private:
    std::string carpeta_;
    std::string motivo_;
    bool usuario_ = false;
    bool activo_ = false;
};

}  // namespace pruebas
