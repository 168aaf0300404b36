#include "ui/display.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace ui {

namespace {

std::string PlataformaQt() {
    const char* p = std::getenv("QT_QPA_PLATFORM");
    return p ? std::string(p) : std::string();
}

bool EmpiezaCon(const std::string& s, const char* prefijo) {
    return s.rfind(prefijo, 0) == 0;
}

bool ServidorXResponde() {
    const char* d = std::getenv("DISPLAY");
    if (!d || !*d) return false;
    // The answer for the display last asked, so that deciding and then
    // telling why does not wait twice.
    static std::string preguntada;
    static bool respondio = false;
    if (preguntada == d) return respondio;
    // A server that is still starting (a virtual display just launched, a
    // loaded machine) refuses the first connections: give it two seconds
    // before saying there is no display.
    bool ok = false;
    for (int intento = 0; intento < 20 && !ok; ++intento) {
        if (intento > 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        xcb_connection_t* c = xcb_connect(d, nullptr);
        ok = c && !xcb_connection_has_error(c);
        if (c) xcb_disconnect(c);
    }
    preguntada = d;
    respondio = ok;
    return ok;
}

// What the README says for a person: a desktop session or, on a server
// reached by ssh, the VNC display of its section "Without a desktop session".
constexpr const char* kComoEjecutar =
    "Abra el launcher en una sesión gráfica o, sin ella, en la pantalla VNC que describe el "
    "README (\"Without a desktop session\": Xvnc con openbox, vista con vncviewer), y formdesk "
    "desde su botón \"Formulario 0787\".";

bool Definida(const char* variable) {
    const char* v = std::getenv(variable);
    return v && *v;
}

std::string Variable(const char* variable) {
    const char* v = std::getenv(variable);
    return v ? std::string(v) : std::string();
}

std::string Minusculas(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The platforms Qt will try, in order, with their arguments dropped: the
// list QT_QPA_PLATFORM gives ("name[:arguments]" separated by ";"), else
// what Qt tries by itself on a desktop: Wayland first when the session
// offers it, then X.
std::vector<std::string> PlataformasATratar() {
    std::vector<std::string> v;
    const std::string pedida = PlataformaQt();
    if (pedida.empty()) {
        if (Definida("WAYLAND_DISPLAY") || Variable("XDG_SESSION_TYPE") == "wayland") {
            v.emplace_back("wayland");
        }
        v.emplace_back("xcb");
        return v;
    }
    std::size_t desde = 0;
    while (desde <= pedida.size()) {
        std::size_t hasta = pedida.find(';', desde);
        if (hasta == std::string::npos) hasta = pedida.size();
        const std::string entrada = pedida.substr(desde, hasta - desde);
        const std::string nombre = Minusculas(entrada.substr(0, entrada.find(':')));
        if (!nombre.empty()) v.push_back(nombre);
        desde = hasta + 1;
    }
    return v;
}

// The platform plugins Qt can load, by their keys in lower case: those of the
// folders Qt looks in (QT_QPA_PLATFORM_PLUGIN_PATH, the "platforms" folder
// of each QT_PLUGIN_PATH entry, of Qt's own plugin folder and of the
// program's folder). Read from the files' metadata, nothing is loaded.
const std::set<std::string>& PlataformasInstaladas() {
    static const std::set<std::string> claves = [] {
        std::set<std::string> c;
        QStringList carpetas;
        if (Definida("QT_QPA_PLATFORM_PLUGIN_PATH")) {
            carpetas << QString::fromLocal8Bit(std::getenv("QT_QPA_PLATFORM_PLUGIN_PATH"));
        }
        const QString rutas = QString::fromLocal8Bit(Variable("QT_PLUGIN_PATH").c_str());
        for (const QString& r : rutas.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
            carpetas << r + QStringLiteral("/platforms");
        }
        carpetas << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
        carpetas << QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() +
                        QStringLiteral("/platforms");
        for (const QString& carpeta : carpetas) {
            const QFileInfoList archivos = QDir(carpeta).entryInfoList(QDir::Files);
            for (const QFileInfo& a : archivos) {
                if (!QLibrary::isLibrary(a.fileName())) continue;
                const QJsonObject datos = QPluginLoader(a.absoluteFilePath()).metaData();
                if (!datos.value(QStringLiteral("IID"))
                         .toString()
                         .startsWith(QLatin1String(
                             "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface"))) {
                    continue;
                }
                const QJsonArray nombres = datos.value(QStringLiteral("MetaData"))
                                               .toObject()
                                               .value(QStringLiteral("Keys"))
                                               .toArray();
                for (const QJsonValue& n : nombres)
                    c.insert(Minusculas(n.toString().toStdString()));
            }
        }
        return c;
    }();
    return claves;
}

bool EsWayland(const std::string& plataforma) {
    return EmpiezaCon(plataforma, "wayland");
}

// The compositor's socket takes a connection (the one WAYLAND_DISPLAY names,
// in XDG_RUNTIME_DIR unless it is a path; "wayland-0" when unset), or the
// program was handed an open one (WAYLAND_SOCKET).
bool CompositorResponde() {
    if (Definida("WAYLAND_SOCKET")) return true;
    const std::string nombre =
        Definida("WAYLAND_DISPLAY") ? Variable("WAYLAND_DISPLAY") : "wayland-0";
    std::string ruta = nombre;
    if (nombre.front() != '/') {
        if (!Definida("XDG_RUNTIME_DIR")) return false;
        ruta = Variable("XDG_RUNTIME_DIR") + "/" + nombre;
    }
    sockaddr_un direccion{};
    direccion.sun_family = AF_UNIX;
    if (ruta.size() >= sizeof(direccion.sun_path)) return false;
    std::memcpy(direccion.sun_path, ruta.c_str(), ruta.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    const int r = ::connect(fd, reinterpret_cast<const sockaddr*>(&direccion), sizeof(direccion));
    const bool ok = r == 0 || errno == EAGAIN || errno == EINPROGRESS;
    ::close(fd);
    return ok;
}

// Why Qt cannot use the platform: "" when it can, as far as can be told
// without starting it (a platform other than X and Wayland that is
// installed is taken as usable).
std::string PorQueNoSirve(const std::string& plataforma) {
    if (!PlataformasInstaladas().contains(plataforma)) {
        std::string quien;
        if (EsWayland(plataforma) && Definida("WAYLAND_DISPLAY")) {
            quien = "la pantalla Wayland WAYLAND_DISPLAY=" + Variable("WAYLAND_DISPLAY") +
                    " no se puede usar: ";
        } else if (!PlataformaQt().empty()) {
            quien = "QT_QPA_PLATFORM=" + PlataformaQt() + ": ";
        }
        return quien + "Qt no tiene instalada la plataforma \"" + plataforma + "\"";
    }
    if (plataforma == "xcb") {
        if (!Definida("DISPLAY")) return "no hay pantalla: la variable DISPLAY no está definida";
        return ServidorXResponde() ? "" : "no responde la pantalla DISPLAY=" + Variable("DISPLAY");
    }
    if (EsWayland(plataforma) && !CompositorResponde()) {
        return Definida("WAYLAND_DISPLAY")
                   ? "no responde la pantalla Wayland WAYLAND_DISPLAY=" +
                         Variable("WAYLAND_DISPLAY")
                   : "no hay pantalla: la variable WAYLAND_DISPLAY no está definida";
    }
    return "";
}

// Qt's headless platforms, for tests and batch runs: they show nothing.
bool SinVentanas(const std::string& plataforma) {
    return EmpiezaCon(plataforma, "offscreen") || EmpiezaCon(plataforma, "minimal");
}

// Qt's VNC platform is no display in front of a person: never taken for one.
bool EsVnc(const std::string& plataforma) {
    return EmpiezaCon(plataforma, "vnc");
}

// The platform Qt will start on ("" when none of those it tries can be
// used), and why each one tried before it cannot.
std::string PlataformaUsable(std::vector<std::string>* motivos = nullptr) {
    for (const std::string& p : PlataformasATratar()) {
        const std::string motivo = PorQueNoSirve(p);
        if (motivo.empty()) return p;
        if (motivos) motivos->push_back(motivo);
    }
    return "";
}

}  // namespace

bool HayPantalla() {
    const std::string p = PlataformaUsable();
    return !p.empty() && !SinVentanas(p) && !EsVnc(p);
}

bool QtPuedeArrancar() {
    const std::string p = PlataformaUsable();
    return !p.empty() && !EsVnc(p);
}

void PrefiereX11() {
    if (!PlataformaQt().empty()) return;
    if (Definida("DISPLAY")) {
        setenv("QT_QPA_PLATFORM", "xcb", 0);
    } else if (Definida("WAYLAND_DISPLAY") || Variable("XDG_SESSION_TYPE") == "wayland") {
        // Every version of Qt then tries what the display checks weigh.
        setenv("QT_QPA_PLATFORM", "wayland;xcb", 0);
    }
}

std::string MensajeSinPantalla(const std::string& programa) {
    std::vector<std::string> motivos;
    if (EsVnc(PlataformaUsable(&motivos))) {
        motivos.push_back("la plataforma \"vnc\" de Qt no es una pantalla");
    }
    std::string falta;
    for (const std::string& m : motivos) {
        if (falta.find(m) != std::string::npos) continue;
        falta += (falta.empty() ? "" : "; ") + m;
    }
    return programa + ": " + falta + ". " + kComoEjecutar;
}

bool HayAplicacion() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

}  // namespace ui
