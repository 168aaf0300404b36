// The host launcher: a window titled "Telvarin" from which the main program
// of form 0787 is started.
#include "host/launcher/nexador.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "profile/profile.h"
#include "ui/display.h"
#include "ui/msgbox.h"
#include "ui/programa.h"
#include "ui/windows.h"
#include "vb/files.h"

namespace launcher {

namespace {

constexpr const char* kTitulo = "Telvarin";
constexpr const char* kTituloFormdesk = "0787 Olvarico v 1.9";

QString RutaFormdesk() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/formdesk");
}

void AbreFormdesk() {
    const QString programa = RutaFormdesk();
    if (!QFileInfo(programa).isExecutable()) {
        ui::MsgBox("No se encuentra el programa " + programa.toStdString() + ".", ui::vbCritical,
                   kTitulo);
        return;
    }
    if (!QProcess::startDetached(programa, {}, QDir::currentPath())) {
        ui::MsgBox("No se pudo iniciar " + programa.toStdString() + ".", ui::vbCritical, kTitulo);
    }
}

// The top-level window titled `titulo` that is on the screen now (under a
// window manager, the frame that holds it).
std::optional<ui::VentanaX> VentanaEnPantalla(const std::string& titulo) {
    for (const ui::VentanaX& v : ui::VentanasDelEscritorio()) {
        if (v.mapeada && v.titulo == titulo) return v;
    }
    return std::nullopt;
}

// The picture of that window alone: the part of the screen it covers, with
// the frame and title bar when a window manager draws them; a part outside
// the screen is left out.
int Captura(const QString& archivo, const QString& titulo, int segundos) {
    const std::string t = titulo.toStdString();
    for (int i = 0; !VentanaEnPantalla(t); ++i) {
        if (i >= segundos * 10) {
            std::fprintf(stderr, "launcher: no apareció la ventana \"%s\"\n", t.c_str());
            return 1;
        }
        QThread::msleep(100);
    }
    // Let the window paint itself (and a window manager frame and place it)
    // before the picture is taken; then find it again, in its frame.
    QThread::msleep(1500);
    const std::optional<ui::VentanaX> v = VentanaEnPantalla(t);
    if (!v) {
        std::fprintf(stderr, "launcher: la ventana \"%s\" ya no está en pantalla\n", t.c_str());
        return 1;
    }
    QScreen* pantalla = QGuiApplication::primaryScreen();
    if (!pantalla) {
        std::fprintf(stderr, "launcher: no se pudo guardar %s\n", qPrintable(archivo));
        return 1;
    }
    // The window's place is in the display's pixels; Qt takes its own units.
    const qreal escala = pantalla->devicePixelRatio();
    const QRect ventana(qRound(v->x / escala), qRound(v->y / escala), qRound(v->ancho / escala),
                        qRound(v->alto / escala));
    const QRect zona = ventana & pantalla->virtualGeometry();
    const QPixmap foto =
        zona.isEmpty() ? QPixmap()
                       : pantalla->grabWindow(0, zona.x(), zona.y(), zona.width(), zona.height());
    if (foto.isNull() || !foto.save(archivo, "PNG")) {
        std::fprintf(stderr, "launcher: no se pudo guardar %s\n", qPrintable(archivo));
        return 1;
    }
    return 0;
}

// The programs started from here read their settings from KV000.INI in the
// folder WINDIR names: said at once when it is not there or cannot be read,
// naming the file and WINDIR, before the main program finds its keys empty.
void AvisaSinConfiguracion() {
    constexpr const char* kArchivo = "KV000.INI";
    const std::string ruta = profile::ProfilePath(kArchivo);
    const char* windir = std::getenv("WINDIR");
    const std::string carpeta =
        windir && *windir ? "WINDIR=" + std::string(windir) : "la variable WINDIR no está definida";
    const std::string motivo = profile::UnreadableReason(kArchivo);
    if (!motivo.empty()) {
        std::fprintf(stderr, "launcher: no se puede leer el archivo de configuración %s (%s; %s)\n",
                     ruta.c_str(), motivo.c_str(), carpeta.c_str());
    } else if (!vb::FileExists(ruta)) {
        std::fprintf(stderr, "launcher: no se encontró el archivo de configuración %s (%s)\n",
                     ruta.c_str(), carpeta.c_str());
    }
}

}  // namespace

int Main(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "--screenshot") != 0) AvisaSinConfiguracion();
    // Its window must be one the family's programs can find on the X server.
    ui::PrefiereX11();
    if (!ui::QtPuedeArrancar()) {
        std::fprintf(stderr, "%s\n", ui::MensajeSinPantalla("launcher").c_str());
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("launcher"));
    ui::SetProgramName("launcher");
    ui::SetAppTitle(kTitulo);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() >= 3 && args[1] == QLatin1String("--screenshot")) {
        const QString titulo = args.size() >= 4 ? args[3] : QString::fromUtf8(kTituloFormdesk);
        const int segundos = args.size() >= 5 ? args[4].toInt() : 30;
        return Captura(args[2], titulo, segundos > 0 ? segundos : 30);
    }

    QWidget ventana;
    ventana.setObjectName(QStringLiteral("Nexador"));
    ventana.setWindowTitle(QString::fromUtf8(kTitulo));
    auto* caja = new QVBoxLayout(&ventana);
    auto* rotulo = new QLabel(QStringLiteral("Nexador del QVX"), &ventana);
    QFont f = rotulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    rotulo->setFont(f);
    caja->addWidget(rotulo);
    auto* boton = new QPushButton(QStringLiteral("Formulario &0787"), &ventana);
    boton->setObjectName(QStringLiteral("cmdFormdesk"));
    caja->addWidget(boton);
    QObject::connect(boton, &QPushButton::clicked, &AbreFormdesk);
    ventana.resize(320, 120);
    ventana.move(700, 40);
    ventana.show();
    return app.exec();
}

}  // namespace launcher
