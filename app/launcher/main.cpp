#include "host/launcher/nexador.h"
#include "profile/profile.h"

int main(int argc, char** argv) {
    // Without WINDIR, the per-user folder of the programs it starts.
    profile::SetDefaultSubfolder("form0787");
    profile::AnchorWindowsDirectory();
    return launcher::Main(argc, argv);
}
