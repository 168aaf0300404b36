#include "vb/command.h"

#include <string_view>

namespace vb {

namespace {

// Document type (2) and document number (15): the first run of blanks pads
// the number up to here.
constexpr std::size_t kTipoYNumero = 17;

bool Imprimible(unsigned char c) {
    return c >= 0x20 && c <= 0x7e;
}

bool EnBlanco(std::string_view s) {
    return s.find_first_not_of(' ') == std::string_view::npos;
}

}  // namespace

std::optional<std::string> Command(int argc, const char* const* argv, std::string& aviso) {
    std::string programa = argc > 0 && argv[0] != nullptr ? argv[0] : "";
    programa = programa.substr(programa.rfind('/') + 1);
    if (argc <= 1 || (argc == 2 && EnBlanco(argv[1]))) {
        aviso =
            "Falta la línea de órdenes. Escríbala como un solo argumento, entre comillas, "
            "con sus blancos: " +
            programa +
            " \"<tipo de documento (2)><número de documento (15)><formulario (4)>"
            "<periodo (6)><semana (1)><número (8)>\"\n";
        return std::nullopt;
    }
    for (int i = 1; i < argc; ++i) {
        const std::string_view trozo(argv[i]);
        for (std::size_t k = 0; k < trozo.size(); ++k) {
            const auto c = static_cast<unsigned char>(trozo[k]);
            if (Imprimible(c)) continue;
            static constexpr char kHex[] = "0123456789ABCDEF";
            aviso = "La línea de órdenes tiene un carácter que no se admite (byte 0x" +
                    std::string{kHex[c >> 4], kHex[c & 15]} +
                    "): solo se admiten letras, dígitos, signos y blancos del ASCII "
                    "imprimible.\n";
            return std::nullopt;
        }
    }
    if (argc == 2) return std::string(argv[1]);
    std::string linea = argv[1];
    if (linea.size() < kTipoYNumero) linea.resize(kTipoYNumero, ' ');
    for (int i = 2; i < argc; ++i) linea += argv[i];
    aviso = "La línea de órdenes llegó en " + std::to_string(argc - 1) +
            " partes y sus blancos se perdieron. Escríbala como un solo argumento, entre "
            "comillas, con sus blancos: " +
            programa + " \"" + linea + "\"\n";
    return std::nullopt;
}

}  // namespace vb
