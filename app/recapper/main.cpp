// recapper: writes the summary of one generated declaration. The host passes
// the companion command line as one argument.
#include <cstdio>
#include <optional>
#include <string>

#include "profile/profile.h"
#include "tools/recapper/resumen.h"
#include "vb/command.h"

int main(int argc, char** argv) {
    profile::AnchorWindowsDirectory();
    // The settings folder when WINDIR is unset, shared with the other programs.
    profile::SetDefaultSubfolder("form0787");
    std::string aviso;
    const std::optional<std::string> linea = vb::Command(argc, argv, aviso);
    if (!linea) {
        std::fputs(aviso.c_str(), stderr);  // nothing checked, nothing written
        return 1;
    }
    recapper::Resumidor resumidor;
    return resumidor.Main(*linea);
}
