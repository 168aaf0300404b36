// The start of every test program that opens windows: before any test can
// make the application object, the machine's printers are put out of reach,
// so that no print of any test, present or added later, reaches one.
#include <gtest/gtest.h>

#include "pruebas/impresoras.h"

int main(int argc, char** argv) {
    pruebas::SinImpresoras();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
