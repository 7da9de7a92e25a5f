// A helper for the secret store tests: puts a password into the desktop's
// secret store as the settings dialog does ("write KEY PASSWORD"), or
// prints the one stored ("read KEY").

#include "sync/SecretStore.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "write") == 0) {
        const orvita::SecretResult written = orvita::WriteSecret(argv[2], QString::fromUtf8(argv[3]));
        if (!written.ok)
            std::fprintf(stderr, "%s\n", written.error.toUtf8().constData());
        return written.ok ? 0 : 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "read") == 0) {
        const orvita::SecretResult read = orvita::ReadSecret(argv[2]);
        if (read.ok)
            std::printf("%s\n", read.password.toUtf8().constData());
        return read.ok ? 0 : 1;
    }
    std::fprintf(stderr, "usage: sync-secret-tool write KEY PASSWORD | read KEY\n");
    return 2;
}
