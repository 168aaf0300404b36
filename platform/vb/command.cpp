#include "vb/command.h"

namespace vb {

std::optional<std::string> Command(int argc, const char* const* argv, std::string& aviso) {
    if (argc <= 1) return std::string();
    if (argc == 2) return std::string(argv[1]);
    std::string programa = argv[0] != nullptr ? argv[0] : "";
    programa = programa.substr(programa.rfind('/') + 1);
    aviso = "La línea de órdenes llegó en " + std::to_string(argc - 1) +
            " partes y sus blancos se perdieron. Escríbala como un solo argumento, entre "
            "comillas, con sus blancos: " +
            programa + " \"0620100123453    0787201501012345678\"\n";
    return std::nullopt;
}

}  // namespace vb
