// Writes the Access 97 database the Access fuzz targets start from: the sample
// the tests read (tests/testsupport/AccessSample.h), made from data of our own.
//   dorvane-access-seed FILE
#include <QString>
#include <cstdio>

#include "tests/testsupport/AccessSample.h"

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 64;
    }
    if (!testsupport::WriteSampleAccessDatabase(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
